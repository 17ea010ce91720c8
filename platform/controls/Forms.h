#pragma once

// Forms and the component model under them.
#include "TComponent.h"
#include "TControl.h"
#include "TForm.h"
#include "TObject.h"
#include "TWinControl.h"
#include "graphics/TColor.h"
#include "graphics/Types.h"
