#pragma once
// The Selvan application: texts, settings, the program tables and the main frame.
#include "ladder/editor/EditorState.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/QtMessageSink.h"
#include "platform/QtSettingsStore.h"
#include "platform/StringTable.h"

#include <QString>
#include <QTranslator>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace selvan {

class MainWindow;

// The one message sink of the application: message boxes, or a replacement (tests).
using platform::MessageSinkSwitch;

class SelvanApplication {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Needs a QApplication to exist; main() makes it and keeps it.
    SelvanApplication();
    ~SelvanApplication();

    // Builds and shows the main window and runs the event loop.
    int run();
    // Builds the main window without showing it (tests, and run()).
    MainWindow& InitMainWindow();

    ProgramTables& tables() { return tables_; }
    const ProgramTables& tables() const { return tables_; }
    EditorState& editorState() { return editorState_; }
    RunTimeTables& runTables() { return runTables_; }
    PanelState& panelState() { return panelState_; }
    const platform::StringTable& strings() const { return strings_; }
    platform::SettingsStore& settings() { return *settings_; }
    platform::MessageSink& messages() { return *messageSwitch_; }
    MainWindow* frame() { return frame_.get(); }

    // A program named on the command line, opened at start in place of the hand-off
    // program; a relative path is taken from the working directory.
    void setStartProgram(const std::string& path) { startProgram_ = path; }
    const std::string& startProgram() const { return startProgram_; }

    // Shows messages through `sink` in place of message boxes (tests); null restores them.
    void setMessageSink(platform::MessageSink* sink) { messageSwitch_->replaceWith(sink); }
    // Opens a web page or the help file on the desktop.
    bool openUrl(const QUrl& url) const { return urlOpener_ ? urlOpener_(url) : false; }
    // Replaces the desktop's opener (tests).
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

private:
    platform::StringTable strings_;
    std::unique_ptr<platform::QtSettingsStore> settings_;
    // Qt's own texts in the chosen language while the application lives (none in English).
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<platform::QtMessageSink> messages_;
    std::unique_ptr<MessageSinkSwitch> messageSwitch_;
    UrlOpener urlOpener_;
    std::string startProgram_;
    ProgramTables tables_;
    EditorState editorState_;
    RunTimeTables runTables_;
    PanelState panelState_;
    std::unique_ptr<MainWindow> frame_;
};

// Loads Selvan's texts for a language ("en", "zh-CN", "zh-TW") from the shipped
// resources, over the English ones.
void LoadSelvanStrings(platform::StringTable& strings, const QString& language = QStringLiteral("en"));
// The language of the installation setting "LanguageName" ("Hurvel.dll",
// "Hurvel_Simplified.dll", "Hurvel_Traditional.dll"); English for any other.
QString SelvanLanguageOf(const platform::SettingsStore& settings);

} // namespace selvan
