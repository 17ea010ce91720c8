// The gui tests' main: a world of the tests' own (TestWorld), Qt's offscreen platform on a screen
// of a given size, the platform set up as for the program, and every message box recorded instead
// of shown.
#include "GuiTesting.h"

#include "TestPlatform.h"
#include "TestWorld.h"
#include "app/ProcessStartup.h"
#include "win32/Resources.h"

#include <string>

namespace {

// A 32 × 32 icon of two colours, in the image format the icon resource has.
const std::string &TestIcon() {
    static const std::string xpm = [] {
        std::string text = "/* XPM */\nstatic char *icon[] = {\n\"32 32 2 1\",\n\". c #FFFFFF\",\n\"# c #000080\",\n";
        for (int y = 0; y < 32; ++y) {
            text += '"';
            for (int x = 0; x < 32; ++x) text += (x == y || x == 31 - y) ? '#' : '.';
            text += y == 31 ? "\"\n" : "\",\n";
        }
        return text + "};\n";
    }();
    return xpm;
}

} // namespace

int main(int argc, char **argv) {
    tw::test::TestWorld world;
    tw::test::GiveTheOffscreenScreen();
    ::testing::InitGoogleTest(&argc, argv);
    RegisterResourceData("MAINICON", reinterpret_cast<const unsigned char *>(TestIcon().data()), TestIcon().size());
    tw::ControlsSettings controls;
    controls.MessageBox = RecordedBoxes().Reporter();
    tw::ProcessStartup startup(argc, argv, tw::test::TestSettings(), std::move(controls));
    return RUN_ALL_TESTS();
}
