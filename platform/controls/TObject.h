#pragma once

#include "runtime/AnsiString.h"

#include <functional>

class TObject;

// The closure type of the notification events (OnClick, OnCreate): the object that raised the
// event is passed as Sender.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// The root of the component classes. ClassName names the class as the layout spells it.
class TObject {
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;

    virtual AnsiString ClassName() const { return "TObject"; }

    // Called by whoever creates the object once its constructors have all returned: the place for
    // work that needs the complete object, such as the checks and the creation event of a form.
    virtual void AfterConstruction() {}
};
