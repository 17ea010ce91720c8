#pragma once

// The application shell's toolkit parts beside the message box (MessageBox.h), the message loop
// (MessageLoop.h) and the process start-up (ProcessStartup.h): one backend each, chosen at build
// time (a folder of platform/app: qt/).

#include <optional>
#include <string>

namespace tw {

// The path of the running executable (UTF-8), or nothing before the toolkit is set up.
std::optional<std::string> ExecutablePath();

// Gives every window of the program the icon of the resource MAINICON; an executable without
// one, or a process without the toolkit, has no icon.
void LoadApplicationIcon();

// The status to return from main, or, where the toolkit had to be left standing at the end, the
// end of the process with that status after standard output and error are flushed; after a
// signal that ends the program (SIGTERM, SIGHUP, SIGINT), the end of the process by that signal.
int EndProcess(int status);

} // namespace tw
