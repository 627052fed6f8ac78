#pragma once
// The Dorvik application: texts in the chosen language, the shared installation
// settings, the message dialogs, the main window, and the application's commands
// (new diagram, open, close all, language, about, help). Start-up reads the settings,
// loads the texts, builds the main window, processes the command line and finally
// opens the diagram that the hand-off file "curfile.ini" names.
#include "diagram/editor/DiagramClipboard.h"
#include "diagram/model/DiagramFile.h"
#include "diagram/model/GlyphFont.h"
#include "diagram/model/MessageDialogs.h"
#include "diagram/model/ModelChoice.h"
#include "diagram/model/QtMessageDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"

#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace dorvik {

class MainWindow;
class DiagramWindow;
class DiagramView;

class DorvikApplication {
public:
    // Chooses a model from a list (the model dialog; tests answer directly).
    using ModelChooser = std::function<std::optional<int>(const ModelChoice&)>;
    // Asks for a diagram file to open; empty: cancelled.
    using FileChooser = std::function<QString()>;
    // Asks for the file to save a diagram in, offering a name; empty: cancelled.
    using SaveChooser = std::function<QString(const QString& suggested)>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `settings`: the installation settings ("Path", "LanguageName"); null: the
    // programs' INI file. Needs a QApplication.
    explicit DorvikApplication(platform::SettingsStore* settings = nullptr);
    ~DorvikApplication();

    // The start-up steps; false when the program must end (texts not loadable). The
    // arguments are the command line's names as their bytes, which need not be UTF-8.
    bool InitInstance(const std::vector<std::string>& arguments);
    // InitInstance, the maximized main window and the event loop.
    int run(const std::vector<std::string>& arguments);

    // Commands.
    void OnNewDiagram();
    // A new diagram of the connected relay's model, without the model choice; null when
    // the model files cannot be read.
    DiagramWindow* OnNewDiagramOfModel(int modelIndex, int station);
    void OnFileNew();
    void OnFileOpen();
    // Opens the diagram file named by `path`, the bytes of its name (absolute, or relative
    // to the folder the program started in).
    void OpenDocumentFile(const std::string& path);
    // Save writes a titled diagram at once and asks an untitled one for a name; Save As
    // always asks. A failed write says why and keeps the diagram modified. True when
    // the diagram was written.
    bool OnFileSave(DiagramWindow& child);
    bool OnFileSaveAs(DiagramWindow& child);
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The recent-file list, most recent first.
    std::vector<std::string> RecentFiles() const;
    void OnCloseAll();
    void OnLanguage(int command);
    void OnAppAbout();
    void OnHelp();
    void OnChangeModel();
    void OnPageCount();
    void OnProgramInfo();
    // Every block, or only the selected ones (the view's context menu).
    void OnBlockList(bool selectionOnly = false);
    void OnNameTable();
    // The text-display screen editor on the active diagram.
    void OnScreenEditor();
    // The save question of a diagram window; false when the user cancelled.
    bool CloseWithPrompt(DiagramWindow& child);
    // The questions before a diagram window closes (simulation, monitor, save).
    bool CanCloseChild(DiagramWindow& child);

    // State for the command updates.
    bool CanReadDiagrams() const { return fileFormat_ != nullptr; }
    platform::SettingsStore& profile() { return *profile_; }
    bool LanguageAvailable(int command) const;
    const std::string& LanguageLibrary() const { return m_strLanguageLib; }

    const platform::StringTable& strings() const { return strings_; }
    platform::SettingsStore& settings() { return *settings_; }
    platform::MessageSink& messages() { return *messageSwitch_; }
    MainWindow* frame() { return frame_.get(); }
    const std::filesystem::path& modelDir() const { return m_modelDir; }
    const std::filesystem::path& userDir() const { return m_userDir; }
    // The glyph font "CHS16.FON", open for the whole run; null when it could not be
    // read (the glyph pages are then disabled and the Chinese glyphs stay blank).
    const GlyphFont* glyphFont() const { return glyphFont_.get(); }
    // The emulated LCD's built-in Chinese glyphs, filled from the font when it opens.
    const BuiltinGlyphTable& builtinGlyphs() const { return m_cjkGlyphs; }
    DiagramView* lastView() const;
    // The diagram clipboard of the whole program: every diagram window copies into it
    // and pastes from it, and it outlives the window it was filled from.
    editor::DiagramClipboard& clipboard() { return clipboard_; }

    // Replacements for tests.
    void setMessageSink(platform::MessageSink* sink) { messageSwitch_->replaceWith(sink); }
    void setModelChooser(ModelChooser chooser) { modelChooser_ = std::move(chooser); }
    void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    void setDiagramFileFormat(DiagramFileFormat* format) { fileFormat_ = format; }
    void setModelDir(const std::filesystem::path& dir) { m_modelDir = dir; }

private:
    bool loadStrings();
    bool writeDocument(DiagramWindow& child, const std::filesystem::path& file);
    void rememberFile(const std::string& path);
    // What the file system refused of `file`: a name that is not a regular file in the
    // program's texts, anything else as the system said it.
    std::string fileProblem(const platform::FileStatus& st, const std::string& file) const;
    void showMessage(int text, const std::string& detail = {}, int caption = 0);
    std::unique_ptr<CMirelPCDoc> NewDocument();
    DiagramWindow& AddDocumentWindow(std::unique_ptr<CMirelPCDoc> doc);
    std::string nextUntitledName();

    platform::StringTable strings_;
    std::unique_ptr<platform::SettingsStore> ownSettings_;
    platform::SettingsStore* settings_;
    // The program's own profile (the recent files): the installation settings in tests.
    std::unique_ptr<platform::SettingsStore> ownProfile_;
    platform::SettingsStore* profile_;
    // Qt's own texts in the chosen language while the application lives (none in English).
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<DorvikMessageSink> messageSink_;
    std::unique_ptr<MessageSinkSwitch> messageSwitch_;
    ModelChooser modelChooser_;
    FileChooser fileChooser_;
    SaveChooser saveChooser_;
    UrlOpener urlOpener_;
    VfxFileFormat vfxFormat_;
    DiagramFileFormat* fileFormat_ = &vfxFormat_;
    // Before the frame: the diagram windows point to it until they go.
    editor::DiagramClipboard clipboard_;
    std::unique_ptr<MainWindow> frame_;
    QPointer<QDialog> about_;
    QPointer<DiagramView> lastView_;
    std::unique_ptr<GlyphFont> glyphFont_;
    BuiltinGlyphTable m_cjkGlyphs{};

    std::string m_strLanguageLib;
    std::filesystem::path m_modelDir; // the shipped model files and texts
    std::filesystem::path m_userDir;  // the hand-off file's folder
    int untitledCount_ = 0;
};

// The string table file of a language library in the shipped folder; empty when the
// library names no language or its file is missing.
std::filesystem::path StringsFileFor(const std::filesystem::path& dir, std::string_view languageLibrary);

} // namespace dorvik
