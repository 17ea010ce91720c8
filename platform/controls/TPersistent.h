#pragma once

#include "TObject.h"

// Objects whose properties can be stored in a layout.
class TPersistent : public TObject {
public:
    AnsiString ClassName() const override { return "TPersistent"; }
};
