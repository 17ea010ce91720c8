// A window program that does nothing, given the window program's resources as Tiltwriter.exe has
// them, so that the resource tests read a manifest made the same way.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
