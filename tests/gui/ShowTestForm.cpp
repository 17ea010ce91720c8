// The hook form as a program: WinMain as the real program has it, for screenshots. With the
// argument "fail", FormCreate fails at its first step, to show the error box.
#include "HookForm.h"
#include "app/Application.h"
#include "app/EntryPoint.h"

#include <cstring>

const tw::ProgramIdentity tw::TheProgram{"Hook form", ""};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
    if (std::strcmp(lpCmdLine, "fail") == 0)
        THookForm::StartHook = [](THookForm &) { throw Exception("Out of system resources"); };
    try {
        Application->Initialize();
        Application->CreateForm<THookForm>(&HookForm1);
        Application->Run();
    } catch (Exception &exception) {
        Application->ShowException(&exception);
    }
    return 0;
}
