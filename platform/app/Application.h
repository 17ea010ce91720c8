#pragma once

#include "TApplication.h"

// The one application object of the process: made before WinMain runs, freed after it returns.
extern TApplication *Application;
