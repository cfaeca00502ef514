#pragma once

#include "platform/MessageSink.h"

namespace lv {

// Shows each message as a real QMessageBox (through execDialog, so tests can
// drive it): the title (the application's when empty), the text as plain text,
// the icon, the buttons and the default button; returns the button clicked.
// Esc and the close button answer Cancel (or Ok for a lone Ok button); Yes/No
// and Abort/Retry/Ignore boxes cannot be closed that way.
class WidgetMessageSink : public MessageSink {
public:
    MsgAnswer show(const Message& message) override;
};

// Installs one program-wide WidgetMessageSink (the program's start does this).
void installWidgetMessageSink();

} // namespace lv
