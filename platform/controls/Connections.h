#pragma once

#include <QMetaObject>

#include <vector>

namespace tw {

// Connections from a control's widgets into the control, each ended when this object goes. A
// control that connects holds one as its last member: members go in the reverse order of their
// declaration, so the connections end as soon as the control's own destructor has run, before its
// other members and long before its widget (which the base control owns) is destroyed, and no
// signal of a dying widget reaches a half-destroyed control.
class Connections {
public:
    Connections() = default;
    ~Connections();
    Connections(const Connections &) = delete;
    Connections &operator=(const Connections &) = delete;

    Connections &operator+=(QMetaObject::Connection connection) {
        connections_.push_back(std::move(connection));
        return *this;
    }

private:
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace tw
