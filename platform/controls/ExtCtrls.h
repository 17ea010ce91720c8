#pragma once

// The further controls: panel, image, colour box.
#include "TColorBox.h"
#include "TImage.h"
#include "TPanel.h"
