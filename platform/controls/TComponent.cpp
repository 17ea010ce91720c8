/*
 * Keeps the raw pointers between components consistent as they come and go: the owner's list of
 * what it owns, and the free-notification lists that two components hold on each other.
 * Destruction runs in a fixed order: notification partners are told first, then owned components
 * are freed, and last the component leaves its owner's list.
 */
#include "TComponent.h"

#include "runtime/Exception.h"
#include "runtime/SysUtils.h"

#include <algorithm>
#include <memory>

TComponent::TComponent(TComponent *owner) : owner_(owner), loading_(owner != nullptr && owner->IsLoading()) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // The list is read anew on each pass because Notification may itself change it. Both entries
    // of the pair are gone before the call, so neither side keeps a pointer to the other.
    while (!freeNotifies_.empty()) {
        TComponent *other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto &theirs = other->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_ != nullptr) owner_->Remove(this);
}

void TComponent::FreeNotification(TComponent *other) {
    if (other == nullptr || other == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end()) freeNotifies_.push_back(other);
    auto &theirs = other->freeNotifies_;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *other) {
    if (other == nullptr) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), other), freeNotifies_.end());
    auto &theirs = other->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last(components_.back());
        components_.pop_back();
        // With no owner, the component's destructor skips Remove. ComponentRemoved thus runs once,
        // while the component is still whole; it is freed at the end of the pass.
        last->owner_ = nullptr;
        ComponentRemoved(last.get());
    }
}

void TComponent::Remove(TComponent *component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    ComponentRemoved(component);
}

void TComponent::SetName(const AnsiString &value) { name_ = value; }

TComponent *TComponent::GetComponent(int index) const {
    if (index < 0 || index >= GetComponentCount()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)];
}

TComponent *TComponent::FindComponent(std::string_view name) const {
    // Unnamed components have an empty name, which an empty search would otherwise match.
    if (name.empty()) return nullptr;
    for (TComponent *c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}
