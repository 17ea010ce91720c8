#pragma once

#include "TPersistent.h"
#include "runtime/Property.h"

#include <string_view>
#include <vector>

enum TOperation { opInsert, opRemove };

// A named object with an owner. The owner frees the components it owns when it is freed itself;
// a component freed earlier leaves its owner's list. That is the only ownership among components:
// a parent control does not own its children (the form owns them all).
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    AnsiString ClassName() const override { return "TComponent"; }

    TComponent *GetOwner() const { return owner_; }
    AnsiString GetName() const { return name_; }
    void SetName(const AnsiString &value);
    int GetComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent *GetComponent(int index) const;

    // The owned component of that name (compared without regard to case), or null.
    TComponent *FindComponent(std::string_view name) const;

    // While a layout is being applied to the component, settings that depend on each other (a
    // label's size and its AutoSize) wait; Loaded runs once everything has been set. A component
    // made while its owner is loading (a control of the owner's layout) is loading from the start.
    bool IsLoading() const { return loading_; }
    void SetLoading(bool value) { loading_ = value; }
    virtual void Loaded() {}

    // Asks to be told (Notification with opRemove) when the other component is freed; the request
    // holds both ways, so whichever of the two goes first tells the other.
    void FreeNotification(TComponent *other);
    void RemoveFreeNotification(TComponent *other);

    Property<&TComponent::GetOwner> Owner{this};
    Property<&TComponent::GetName, &TComponent::SetName> Name{this};
    Property<&TComponent::GetComponentCount> ComponentCount{this};

protected:
    // Frees every owned component, the most recently added first.
    void DestroyComponents();
    // Told when an owned component leaves this owner (being freed).
    virtual void ComponentRemoved(TComponent *) {}
    // Told that a component this one asked about (FreeNotification) is being freed.
    virtual void Notification(TComponent *, TOperation) {}

private:
    void Remove(TComponent *component);

    TComponent *owner_;
    AnsiString name_;
    std::vector<TComponent *> components_;
    std::vector<TComponent *> freeNotifies_;
    bool loading_ = false;
};
