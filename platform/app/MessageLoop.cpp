#include "MessageLoop.h"

#include "win32/WinUser.h"

#include <QEventLoop>

namespace {

// The quit message: posted once, taken by the loop that runs (or the next one to start).
struct QuitMessage {
    bool Posted = false;
    int Code = 0;
    QEventLoop *Loop = nullptr;
};

QuitMessage &Quit() {
    static QuitMessage quit;
    return quit;
}

} // namespace

namespace tw {

int RunMessageLoop() {
    QuitMessage &quit = Quit();
    if (quit.Posted) {
        quit.Posted = false;
        return quit.Code;
    }
    QEventLoop loop;
    QEventLoop *outer = quit.Loop;
    quit.Loop = &loop;
    const int code = loop.exec();
    quit.Loop = outer;
    quit.Posted = false;
    return code;
}

} // namespace tw

void PostQuitMessage(int nExitCode) {
    QuitMessage &quit = Quit();
    quit.Posted = true;
    quit.Code = nExitCode;
    if (quit.Loop != nullptr) quit.Loop->exit(nExitCode);
}
