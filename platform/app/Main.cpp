// The process entry: sets up the platform, calls the program's WinMain, takes the platform down
// and exits with WinMain's result.
#include "ProcessStartup.h"

int main(int argc, char **argv) { return tw::RunWinMain(argc, argv); }
