#pragma once
// The Selvan application: texts, settings, the program tables and the main frame.
#include "ladder/app/ProgramTables.h"
#include "platform/QtMessageSink.h"
#include "platform/QtSettingsStore.h"
#include "platform/StringTable.h"

#include <QString>
#include <memory>

namespace selvan {

class MyFrame;

class MyApp {
public:
    // Needs a QApplication to exist; main() makes it.
    MyApp();
    ~MyApp();

    // Builds and shows the main window and runs the event loop.
    int run();
    // Builds the main window without showing it (tests, and run()).
    MyFrame& InitMainWindow();

    ProgramTables& tables() { return tables_; }
    const platform::StringTable& strings() const { return strings_; }
    platform::SettingsStore& settings() { return *settings_; }
    platform::MessageSink& messages() { return *messages_; }
    MyFrame* frame() { return frame_.get(); }

private:
    platform::StringTable strings_;
    std::unique_ptr<platform::QtSettingsStore> settings_;
    std::unique_ptr<platform::QtMessageSink> messages_;
    ProgramTables tables_;
    std::unique_ptr<MyFrame> frame_;
};

// Loads Selvan's texts for a language ("en") from the shipped resources.
void LoadSelvanStrings(platform::StringTable& strings, const QString& language = QStringLiteral("en"));

} // namespace selvan
