#pragma once
// MessageSink that shows a modal QMessageBox with the texts looked up by number.
#include "platform/Messages.h"
#include "platform/StringTable.h"

class QWidget;

namespace platform {

class QtMessageSink : public MessageSink {
public:
    QtMessageSink(const StringTable& strings, QWidget* parent = nullptr)
        : strings_(strings), parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    MessageAnswer show(const Message& message) override;

private:
    const StringTable& strings_;
    QWidget* parent_;
};

} // namespace platform
