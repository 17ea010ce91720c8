// The main of test builds of the whole program: the program as it runs, except that every message
// box is written to standard output as one line, "box|<caption>|<flags>|<text>|<windows shown>",
// instead of being shown, so that a test can read what a user would have seen.
#include "app/ProcessStartup.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

int Record(const std::string &text, const std::string &caption, UINT flags) {
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) shown += w->isVisible();
    std::printf("box|%s|%u|%s|%d\n", caption.c_str(), flags, text.c_str(), shown);
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    tw::ControlsSettings controls;
    controls.MessageBox = Record;
    return tw::RunWinMain(argc, argv, {}, std::move(controls));
}
