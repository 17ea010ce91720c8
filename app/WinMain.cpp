#include "app/Application.h"
#include "app/EntryPoint.h"
#include "Unit1.h"

// The name the program goes by (in the files of its pictures and on standard error) and the
// desktop entry it is installed under.
const tw::ProgramIdentity tw::TheProgram{"Tiltwriter", "org.tiltwriter.Tiltwriter"};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        Application->CreateForm<TForm1>(&Form1);
        Application->Run();
    } catch (Exception &exception) {
        Application->ShowException(&exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception &exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
