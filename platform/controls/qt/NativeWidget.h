#pragma once

class QWidget;

namespace tw {

// What a control's peer shows itself with in the Qt backend: a widget, owned by the peer.
using NativeWidget = QWidget *;

} // namespace tw
