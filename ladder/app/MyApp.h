#pragma once
// The Selvan application: texts, settings, the program tables and the main frame.
#include "ladder/app/ProgramTables.h"
#include "platform/QtMessageSink.h"
#include "platform/QtSettingsStore.h"
#include "platform/StringTable.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace selvan {

class MyFrame;

class MyApp {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Needs a QApplication to exist; main() makes it and keeps it.
    MyApp();
    ~MyApp();

    // Builds and shows the main window and runs the event loop.
    int run();
    // Builds the main window without showing it (tests, and run()).
    MyFrame& InitMainWindow();

    ProgramTables& tables() { return tables_; }
    const ProgramTables& tables() const { return tables_; }
    const platform::StringTable& strings() const { return strings_; }
    platform::SettingsStore& settings() { return *settings_; }
    platform::MessageSink& messages() { return messageOverride_ ? *messageOverride_ : *messages_; }
    MyFrame* frame() { return frame_.get(); }

    // Shows messages through `sink` in place of message boxes (tests); null restores them.
    void setMessageSink(platform::MessageSink* sink) { messageOverride_ = sink; }
    // Opens a web page or the help file on the desktop.
    bool openUrl(const QUrl& url) const { return urlOpener_ ? urlOpener_(url) : false; }
    // Replaces the desktop's opener (tests).
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

private:
    platform::StringTable strings_;
    std::unique_ptr<platform::QtSettingsStore> settings_;
    std::unique_ptr<platform::QtMessageSink> messages_;
    platform::MessageSink* messageOverride_ = nullptr;
    UrlOpener urlOpener_;
    ProgramTables tables_;
    std::unique_ptr<MyFrame> frame_;
};

// Loads Selvan's texts for a language ("en") from the shipped resources.
void LoadSelvanStrings(platform::StringTable& strings, const QString& language = QStringLiteral("en"));

} // namespace selvan
