/*
 * Runs Qt event loops that end on a quit message, sharing the flag, the code and the hook to the
 * running loop through the platform's QuitMessage.
 */
#include "app/MessageLoop.h"

#include "win32/PlatformContext.h"
#include "win32/WinUser.h"

#include <QEventLoop>

namespace tw {

int RunMessageLoop() {
    QuitMessage &quit = Platform().Quit();
    if (quit.Posted) {
        quit.Posted = false;
        return quit.Code;
    }
    QEventLoop loop;
    // A nested loop sets the outer hook aside; its own refers to a local.
    std::function<void(int)> outer = std::move(quit.EndRunningLoop);
    quit.EndRunningLoop = [&loop](int code) { loop.exit(code); };
    const int code = loop.exec();
    quit.EndRunningLoop = std::move(outer);
    quit.Posted = false;
    return code;
}

} // namespace tw

void PostQuitMessage(int nExitCode) {
    tw::QuitMessage &quit = tw::Platform().Quit();
    quit.Posted = true;
    quit.Code = nExitCode;
    if (quit.EndRunningLoop) quit.EndRunningLoop(nExitCode);
}
