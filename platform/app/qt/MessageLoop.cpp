#include "app/MessageLoop.h"

#include "win32/WinUser.h"

#include <QEventLoop>

#include <functional>

namespace tw {

namespace {

// The quit message (PostQuitMessage), the loop's own, one per thread as the system's is: posted
// once, taken by the message loop that runs, or by the next one to start.
struct QuitMessage {
    bool Posted = false;
    int Code = 0;
    std::function<void(int code)> EndRunningLoop; // null while no loop runs
};

QuitMessage &Quit() {
    static thread_local QuitMessage quit;
    return quit;
}

} // namespace

int RunMessageLoop() {
    QuitMessage &quit = Quit();
    if (quit.Posted) {
        quit.Posted = false;
        return quit.Code;
    }
    QEventLoop loop;
    std::function<void(int)> outer = std::move(quit.EndRunningLoop);
    quit.EndRunningLoop = [&loop](int code) { loop.exit(code); };
    const int code = loop.exec();
    quit.EndRunningLoop = std::move(outer);
    quit.Posted = false;
    return code;
}

} // namespace tw

void PostQuitMessage(int nExitCode) {
    tw::QuitMessage &quit = tw::Quit();
    quit.Posted = true;
    quit.Code = nExitCode;
    if (quit.EndRunningLoop) quit.EndRunningLoop(nExitCode);
}
