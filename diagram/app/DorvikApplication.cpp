/*
 * Holds the program together: it loads settings and texts, creates the main window, and carries
 * out the file, undo, model, language and help commands. Start-up runs in a fixed order in
 * InitInstance, as later steps need the texts and the window. Documents are built or read first,
 * then handed to AddDocumentWindow, whose window owns them from then on. Saving runs through
 * writeDocument, and closing through CanCloseChild and CloseWithPrompt. File, model and web
 * dialogs are reached through replaceable function members set in the constructor.
 */
#include "diagram/app/DorvikApplication.h"

#include "diagram/app/SimulatingPinOps.h"
#include "diagram/app/SimulationController.h"
#include "diagram/app/PanelController.h"
#include "diagram/editor/LinkChecks.h"

#include "diagram/app/AboutDialog.h"
#include "diagram/app/BlockDialogBinder.h"
#include "diagram/view/DiagramWindow.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/dialogs/CModelSelectDlg.h"
#include "diagram/model/Commands.h"
#include "diagram/dialogs/BlockDialogs.h"
#include "diagram/dialogs/BlockListDialog.h"
#include "diagram/dialogs/DiagramDialogs.h"
#include "diagram/dialogs/NameGridDialog.h"
#include "platform/QtTranslations.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/ScreenBinding.h"
#include "diagram/dialogs/screens/ScreenEditorDialog.h"
#include "diagram/model/Big5Table.h"
#include "diagram/model/DorvikPictures.h"
#include "diagram/app/ShellRegistration.h"
#include "diagram/app/Startup.h"
#include "diagram/model/ModelFit.h"
#include "diagram/model/StringIds.h"
#include "platform/FileAccess.h"
#include "platform/QtSettingsStore.h"
#include "platform/ResourcePaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStandardPaths>

#include <fstream>
#include <sstream>

namespace dorvik {

namespace {
// The settings group of the installation entry that both programs share.
const QString InstallationGroup = QStringLiteral("Selvan");
// Dorvik's own profile.
const QString ProfileGroup = QStringLiteral("Tarvel");
constexpr std::string_view HelpFile = "help/index.html";
constexpr int StrHelpNotOpened = 62250;

// Replaces a file by `text` unless it holds exactly that already.
void writeIfChanged(const std::filesystem::path& file, const std::string& text)
{
    // Binary mode keeps the comparison exact to the byte. A file that cannot be opened skips the
    // comparison and is written.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream old;
    if (in) old << in.rdbuf();
    if (in && old.str() == text) return;
    std::error_code ec;
    // An error here is dropped: if the folder is still missing, the write below fails without a
    // message.
    std::filesystem::create_directories(file.parent_path(), ec);
    platform::ReplaceFile(file, text);
}

// Tells the desktop that Dorvik opens ".vfx" files: its desktop entry, the file type and
// the icon, in the user's data folder. Written at every start; failures change nothing.
void RegisterWithDesktop()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return;
    const std::filesystem::path base = data.toStdString();
    const std::filesystem::path icon = base / "icons/hicolor/64x64/apps/dorvik.png";
    std::error_code ec;
    std::filesystem::create_directories(icon.parent_path(), ec);
    // For the icon only its existence is checked, whereas the two text files below are compared by
    // content.
    if (!std::filesystem::exists(icon, ec))
        ApplicationIcon().pixmap(64, 64).save(QString::fromStdString(icon.string()), "PNG");
    const auto entry = DesktopEntryText(QCoreApplication::applicationFilePath().toStdString(), icon.string());
    // Without an entry text the file type is not registered either.
    if (!entry) return;
    writeIfChanged(base / "applications" / DesktopFileName, *entry);
    writeIfChanged(base / "mime/packages" / MimePackageFileName, MimePackageText());
}
} // namespace

// Gives an empty path both for an unknown language library and for a table that is not on disk, so
// callers need one test, empty(), for either case.
std::filesystem::path StringsFileFor(const std::filesystem::path& dir, std::string_view languageLibrary)
{
    const auto language = LanguageOfLibrary(languageLibrary);
    if (!language) return {};
    const std::filesystem::path file = dir / language->stringsFile;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

DorvikApplication::DorvikApplication(platform::SettingsStore* settings) : settings_(settings), profile_(settings)
{
    // A save or a print that outgrows the user's file-size limit fails as on a full disk.
    platform::TreatFileSizeLimitAsWriteError();
    // A store passed in serves as both the installation settings and the profile. Otherwise two
    // stores are opened on the same file, each with its own group, and the application owns them.
    if (!settings_) {
        ownSettings_ = std::make_unique<platform::QtSettingsStore>(platform::settingsFile(), InstallationGroup);
        settings_ = ownSettings_.get();
        ownProfile_ = std::make_unique<platform::QtSettingsStore>(platform::settingsFile(), ProfileGroup);
        profile_ = ownProfile_.get();
    }
    messageSink_ = std::make_unique<DorvikMessageSink>(strings_);
    // The switch is built on the sink, so the sink has to exist first.
    messageSwitch_ = std::make_unique<MessageSinkSwitch>(*messageSink_);
    m_modelDir = platform::programResourceDir(QStringLiteral("dorvik")).toStdString();
    // The choosers read frame_ when they are called, not here, so they can be set before the main
    // window exists. An empty optional means that the user cancelled.
    modelChooser_ = [this](const ModelChoice& choice) -> std::optional<int> {
        CModelSelectDlg dlg(choice, strings_, frame_.get());
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.SelectedModel();
    };
    fileChooser_ = [this] {
        const QString filter = QString::fromStdString(strings_.text(StrFileFilter)) + QStringLiteral(";;*");
        return QFileDialog::getOpenFileName(frame_.get(), QString(), QString(), filter);
    };
    saveChooser_ = [this](const QString& suggested) {
        QFileDialog dlg(frame_.get());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(QStringLiteral("vfx"));
        dlg.setNameFilter(QString::fromStdString(strings_.text(StrFileFilter)));
        dlg.selectFile(suggested);
        // A cancelled dialog gives an empty string, which OnFileSaveAs takes as no save.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front()
                                                                                   : QString();
    };
    urlOpener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

DorvikApplication::~DorvikApplication()
{
    if (about_) about_->deleteLater();
    // The diagram windows go before the application's texts and settings.
    frame_.reset();
}

bool DorvikApplication::loadStrings()
{
    // English first: a text that the chosen language's table does not have yet stays
    // readable, and a language that cannot be loaded is reported in English.
    const std::filesystem::path english = StringsFileFor(m_modelDir, DefaultLanguageLibrary);
    // The result is ignored on purpose of the fallback: only the chosen language, loaded next,
    // decides whether start-up goes on. When English is the choice, the same file is loaded twice
    // and the second load counts.
    if (!english.empty()) strings_.loadFile(english);
    const std::filesystem::path file = StringsFileFor(m_modelDir, m_strLanguageLib);
    std::string error;
    if (!file.empty() && strings_.loadFile(file, &error)) return true;
    // The detail tells the two failures apart: no table found for the language, or a table that
    // was found but did not load.
    const std::string what = file.empty() ? "no texts for the language \"" + m_strLanguageLib + "\"" : error;
    showMessage(StrFileMissing, what);
    return false;
}

void DorvikApplication::showMessage(int text, const std::string& detail, int caption)
{
    CMessageDlg dlg;
    dlg.m_nText = text;
    dlg.m_nCaption = caption;
    dlg.m_strDetail = detail;
    dlg.DoModal(messages());
}

// Brings the program up step by step and returns false only when the texts of the chosen language
// cannot be loaded; run() then ends with exit code 1. A missing glyph font or an unreadable
// diagram is reported, and start-up goes on.
bool DorvikApplication::InitInstance(const std::vector<std::string>& arguments)
{
    // Installation settings: the language and the folder of the per-user files.
    m_strLanguageLib = LanguageLibraryFromSettings(*settings_);
    m_userDir = UserDirFromSettings(*settings_, platform::userDataDir().toStdString());
    // The language has to be read before this call, because loadStrings picks the table by
    // m_strLanguageLib.
    if (!loadStrings()) return false;
    // Qt's own texts follow the same choice; a library other than the two Chinese ones gets
    // English.
    qtTexts_ = platform::InstallQtTranslations(m_strLanguageLib == "Hurvel_Simplified.dll"    ? QStringLiteral("zh-CN")
                                               : m_strLanguageLib == "Hurvel_Traditional.dll" ? QStringLiteral("zh-TW")
                                                                                               : QStringLiteral("en"));

    QApplication::setWindowIcon(ApplicationIcon());
    // The window comes before any document is opened, since AddDocumentWindow adds its windows to
    // frame_ without testing it.
    frame_ = std::make_unique<MainWindow>(*this);
    RegisterWithDesktop();
    // A failed language load is reported before this point, while there is no main window to serve
    // as parent.
    messageSink_->setParent(frame_.get());

    // The command line: a file name opens it; without one a new diagram is made.
    if (arguments.empty()) OnFileNew();
    else OpenDocumentFile(arguments.front());

    // The glyph font, for the whole run. Its built-in glyphs are taken at once, so that
    // every diagram window shows them, the first one too. Without the font the run goes on.
    std::string fontError;
    glyphFont_ = GlyphFont::Open(m_modelDir / GlyphFontFileName, &fontError);
    if (glyphFont_) m_cjkGlyphs = LoadBuiltinGlyphs(*glyphFont_);
    else showMessage(StrFileMissing, fontError);

    // Last, the hand-off file: it is read, deleted, and the diagram it names opened.
    std::string removeError;
    const std::optional<std::string> named = ConsumeHandOffFile(m_userDir, &removeError);
    // A file that could not be removed is only logged, and the diagram it names is still opened.
    if (!removeError.empty())
        qWarning("Dorvik: the hand-off file %s could not be removed: %s",
                 (m_userDir / HandOffFileName).string().c_str(), removeError.c_str());
    // Only the last extension counts, in any case: "plan.VFX" is opened, "plan.vfx.bak" is passed
    // over.
    if (named && QFileInfo(QFile::decodeName(QByteArray::fromStdString(*named))).suffix().compare(QStringLiteral("vfx"), Qt::CaseInsensitive) == 0)
        OpenDocumentFile(*named);
    frame_->UpdateRecentFiles();
    frame_->UpdateCommands();
    return true;
}

int DorvikApplication::run(const std::vector<std::string>& arguments)
{
    if (!InitInstance(arguments)) return 1;
    // The plain geometry is set before the window is maximised, so that it has a size that fits
    // the screen when it is restored.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    return QApplication::exec();
}

std::string DorvikApplication::nextUntitledName()
{
    // The counter is raised before use: at 2, the next name ends in 3. NewDocument and
    // OnNewDiagramOfModel draw from the same counter, so their names do not collide.
    return strings_.text(StrUntitled) + std::to_string(++untitledCount_);
}

std::unique_ptr<CMirelPCDoc> DorvikApplication::NewDocument()
{
    auto doc = std::make_unique<CMirelPCDoc>();
    // This must come first, as the model choice below is made from the tables it fills.
    if (!doc->LoadModelFiles({m_modelDir, m_strLanguageLib}, messages())) return nullptr;
    const ModelChoice choice = ModelChoice::Plain(doc->Tables().models, doc->Tables().texts, 0);
    // Without a chooser the first model, index 0, is taken.
    const std::optional<int> chosen = modelChooser_ ? modelChooser_(choice) : std::optional<int>(0);
    if (!chosen || !doc->SetModel(*chosen)) return nullptr;
    // The name is drawn last, so a cancelled choice uses up no number.
    doc->m_strTitle = nextUntitledName();
    return doc;
}

// Wraps a finished document in a window and connects it to the shared services. Ownership passes
// to the window, and the returned reference is good only while that window lives. frame_ must
// exist.
DiagramWindow& DorvikApplication::AddDocumentWindow(std::unique_ptr<CMirelPCDoc> doc)
{
    // The window gets CanCloseChild as its close question, so stopping a run and offering to save
    // are handled in one place.
    auto* child = new DiagramWindow(std::move(doc), strings_, [this](DiagramWindow& c) { return CanCloseChild(c); });
    child->View().SetMessageSink(&messages());
    // Not a leak: the binder is a QObject child of the window and is deleted with it.
    new BlockDialogBinder(child->View(), strings_, messages(), child);
    // All windows share one clipboard, which lets a copy in one diagram be pasted into another.
    child->View().SetClipboard(&clipboard_);
    frame_->AddChild(child);
    // The first update comes last, when messages, dialogs, clipboard and main window are all
    // connected.
    child->View().OnInitialUpdate();
    return *child;
}

// Makes a diagram for a given model without asking the user, and stores the station as the
// diagram's id number. Returns null if the model files do not load or the index is refused; no
// window is opened then.
DiagramWindow* DorvikApplication::OnNewDiagramOfModel(int modelIndex, int station)
{
    auto doc = std::make_unique<CMirelPCDoc>();
    if (!doc->LoadModelFiles({m_modelDir, m_strLanguageLib}, messages()) || !doc->SetModel(modelIndex)) return nullptr;
    doc->m_strTitle = nextUntitledName();
    doc->m_diagram.m_nIdNumber = station;
    return &AddDocumentWindow(std::move(doc));
}

void DorvikApplication::OnFileNew()
{
    if (auto doc = NewDocument()) AddDocumentWindow(std::move(doc));
}

void DorvikApplication::OnNewDiagram()
{
    // Checked ahead of NewDocument so that missing files are reported here and no model is asked
    // for.
    if (!ModelFilesPresent(m_modelDir)) {
        showMessage(StrFileMissing);
        return;
    }
    // Noted before OnFileNew, because the new window may become the active one.
    lastView_ = frame_ ? frame_->ActiveView() : nullptr;
    OnFileNew();
}

DiagramView* DorvikApplication::lastView() const { return lastView_.data(); }

void DorvikApplication::OnFileOpen()
{
    const QString path = fileChooser_ ? fileChooser_() : QString();
    if (path.isEmpty()) return;
    // The test ignores case, so "a.Vfx" passes. It applies to the file dialog only;
    // OpenDocumentFile itself takes a name with any extension.
    if (QFileInfo(path).suffix().toUpper() != QStringLiteral("VFX")) {
        showMessage(StrNotDiagramFile, {}, StrNotDiagramCaption);
        return;
    }
    OpenDocumentFile(QFile::encodeName(path).toStdString());
}

void DorvikApplication::OpenDocumentFile(const std::string& named)
{
    // A name from the command line may be relative to the folder the program started in.
    // The name stays as its bytes all the way to the file, into the recent list and back.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(named, error);
    // Normalising makes different spellings of one path equal: "/d/x/../a.vfx" becomes "/d/a.vfx",
    // which the search for an open diagram compares as text. Symbolic links are not resolved. If
    // no absolute path can be formed, the given name is used unchanged.
    const std::string file = error ? named : absolute.lexically_normal().string();
    const std::string fileName = std::filesystem::path(file).filename().string();
    if (frame_) {
        // A diagram that is open already is brought to the top; nothing is read.
        for (DiagramWindow* child : frame_->Children()) {
            if (child->Document().m_strPathName == file) {
                frame_->mdiArea()->setActiveSubWindow(child);
                frame_->SetPaneZero(QFile::decodeName(QByteArray::fromStdString(fileName)));
                return;
            }
        }
    }
    auto doc = std::make_unique<CMirelPCDoc>();
    vfxFormat_.source = {m_modelDir, m_strLanguageLib};
    // Starts out as a failure, so that running without a file format ends in the message below and
    // not in an empty diagram.
    platform::FileStatus st = platform::FileStatus::failure("");
    if (fileFormat_) st = fileFormat_->Read(file, *doc);
    if (!st) {
        CMessageDlg dlg;
        dlg.m_nText = StrDiagramUnreadable;
        dlg.m_args = {file};
        dlg.m_strDetail = fileProblem(st, file);
        dlg.DoModal(messages());
        return;
    }
    // With a path set and the untitled mark cleared, a later OnFileSave writes straight back to
    // this file without asking for a name.
    doc->m_strPathName = file;
    doc->m_strTitle = fileName;
    doc->m_bUntitled = 0;
    doc->m_bModified = false;
    rememberFile(file);
    // Blocks the model does not offer are kept as stored; the user is told once.
    std::vector<std::string> outside = std::move(doc->m_blocksOutsideModel);
    // Both this name and the block list are taken out now, because the document is moved into its
    // window below and doc is null afterwards.
    const std::string modelName = doc->Model() ? doc->Model()->m_strName : std::string();
    if (frame_) {
        AddDocumentWindow(std::move(doc));
        frame_->SetPaneZero(QFile::decodeName(QByteArray::fromStdString(fileName)));
    }
    if (!outside.empty()) {
        CMessageDlg dlg;
        dlg.m_nText = StrBlocksOutsideModel;
        dlg.m_args = {modelName, JoinLabels(outside)};
        dlg.DoModal(messages());
    }
}

std::string DorvikApplication::fileProblem(const platform::FileStatus& st, const std::string& file) const
{
    // For a regular file the status carries its own error text; for a folder, pipe, device or
    // other kind the text is chosen by that kind.
    if (st.kind == platform::FileKind::Regular) return st.error;
    return platform::NotRegularFileText(st.kind, file, strings_,
                                        {StrNotRegularFolder, StrNotRegularPipe, StrNotRegularDevice, StrNotRegularOther});
}

void DorvikApplication::rememberFile(const std::string& path)
{
    // Stored first, as the window's list is refreshed from the profile afterwards.
    AddRecentFile(*profile_, path);
    if (frame_) frame_->UpdateRecentFiles();
}

std::vector<std::string> DorvikApplication::RecentFiles() const { return ReadRecentFiles(*profile_); }

// Shared end of Save and Save As. It returns true only after the file is written; on failure the
// user has been told and OnSaved is not called, so the document does not count as saved.
bool DorvikApplication::writeDocument(DiagramWindow& child, const std::filesystem::path& file)
{
    CMirelPCDoc& doc = child.Document();
    // Links made on the panel get their wires before the diagram is written.
    if (child.Modes().panelView) editor::SyncWiresWithLinks(doc.m_diagram);
    // A missing format is turned into a failed status, which takes the same message path as a
    // write error.
    const platform::FileStatus st = fileFormat_ ? fileFormat_->Write(file, doc)
                                                : platform::FileStatus::failure("no diagram file form");
    if (!st) {
        CMessageDlg dlg;
        dlg.m_nText = StrDiagramUnwritable;
        dlg.m_args = {file.string()};
        dlg.m_strDetail = fileProblem(st, file.string());
        dlg.DoModal(messages());
        return false;
    }
    // Comes before the lines below, which use the document's own path and title.
    doc.OnSaved(file);
    rememberFile(doc.m_strPathName);
    if (frame_) {
        frame_->SetPaneZero(QString::fromStdString(doc.m_strTitle));
        frame_->OnTitleChanged();
    }
    return true;
}

bool DorvikApplication::OnFileSave(DiagramWindow& child)
{
    CMirelPCDoc& doc = child.Document();
    // Either sign is enough to ask for a name: the untitled mark or an empty path.
    if (doc.m_bUntitled != 0 || doc.m_strPathName.empty()) return OnFileSaveAs(child);
    return writeDocument(child, doc.m_strPathName);
}

bool DorvikApplication::OnFileSaveAs(DiagramWindow& child)
{
    CMirelPCDoc& doc = child.Document();
    const QString chosen = saveChooser_ ? saveChooser_(QString::fromStdString(doc.m_strTitle)) : QString();
    if (chosen.isEmpty()) return false;
    QString path = QFileInfo(chosen).absoluteFilePath();
    // Only a name without an extension gets one: "plan" becomes "plan.vfx", while "plan.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".vfx");
    return writeDocument(child, QFile::encodeName(path).toStdString());
}

bool DorvikApplication::CanUndo() const
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    // History is closed in panel view and during simulation or monitoring; CanRedo has the same
    // conditions.
    return view && !view->Modes().panelView && !view->Modes().simulating && !view->Modes().monitoring &&
           view->GetDocument().CanUndo();
}

bool DorvikApplication::CanRedo() const
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    return view && !view->Modes().panelView && !view->Modes().simulating && !view->Modes().monitoring &&
           view->GetDocument().CanRedo();
}

void DorvikApplication::OnEditUndo()
{
    // This guard also proves that frame_ and its active view exist, which the next lines rely on
    // without a test of their own. OnEditRedo works alike.
    if (!CanUndo()) return;
    DiagramView* view = frame_->ActiveView();
    view->GetDocument().OnEditUndo();
    // The view has to be told, since undo changes the diagram beneath it.
    view->OnDiagramReplaced();
}

void DorvikApplication::OnEditRedo()
{
    if (!CanRedo()) return;
    DiagramView* view = frame_->ActiveView();
    view->GetDocument().OnEditRedo();
    view->OnDiagramReplaced();
}

// Asks about unsaved changes and returns whether the window may close. It does not stop a running
// simulation or monitor; CanCloseChild does that before calling here.
bool DorvikApplication::CloseWithPrompt(DiagramWindow& child)
{
    // A drag still held is kept as a step, so that the question knows of it.
    child.View().Editor().EndGesture();
    CMirelPCDoc& doc = child.Document();
    if (!doc.m_bModified) return true;
    CYesNoCancelDlg ask;
    ask.m_nText = StrSaveChanges;
    ask.DoModal(messages());
    // Result 0 keeps the window, 2 saves first, and any other answer closes it and gives up the
    // changes.
    if (ask.m_nResult == 0) return false;
    if (ask.m_nResult == 2) {
        // The return value is not needed: a cancelled Save As also leaves the modified mark set,
        // and so keeps the window open.
        OnFileSave(child);
        return !doc.m_bModified; // a failed save keeps the window and the diagram
    }
    return true;
}

// Two questions in order: first whether to stop a simulation or monitor, then whether to save. A
// cancel at the second keeps the window open, but the run has been stopped by then.
bool DorvikApplication::CanCloseChild(DiagramWindow& child)
{
    DiagramView& view = child.View();
    if (view.Modes().simulating || view.Modes().monitoring) {
        CConfirmDlg ask;
        ask.m_nText = view.Modes().simulating ? StrStopSimulation : StrStopMonitor;
        SimulationController* sim = SimulationController::Find(child);
        MonitorCommands* monitor = view.Modes().monitoring && frame_ ? &frame_->relay().monitorOf(child) : nullptr;
        // The question runs its own event loop, in which timers would go on firing, so both are
        // paused until it is answered. A refusal must resume them, or the run would stand still.
        if (sim) sim->PauseTimers();
        if (monitor) monitor->PauseTimers();
        if (ask.DoModal(messages()) != IdOk) {
            if (sim) sim->ResumeTimers();
            if (monitor) monitor->ResumeTimers();
            return false;
        }
        // The controllers are stopped before the window's mode flags are cleared, and both before
        // the save question.
        if (sim) sim->OnStop();
        if (monitor) monitor->OnClose();
        child.SetSimulating(false);
        child.SetMonitoring(false);
    }
    return CloseWithPrompt(child);
}

void DorvikApplication::OnCloseAll()
{
    if (!frame_) return;
    for (DiagramWindow* child : frame_->Children()) {
        // A window that is refused stays open and the loop goes on to the next. The question has
        // been asked here, so the close itself must not ask again.
        if (CloseWithPrompt(*child)) child->CloseWithoutAsking();
    }
}

bool DorvikApplication::LanguageAvailable(int command) const
{
    for (const Language& l : Languages()) {
        if (l.command != command) continue;
        // A language needs two files, its string table and its model descriptions; with either one
        // absent it is unavailable, as is a command that matches no language.
        if (StringsFileFor(m_modelDir, l.library).empty()) return false;
        // Its model descriptions must be there as well.
        const std::string text = GetModelTextFileName(l.library);
        std::error_code ec;
        return !text.empty() && std::filesystem::is_regular_file(m_modelDir / text, ec);
    }
    return false;
}

void DorvikApplication::OnLanguage(int command)
{
    CConfirmDlg ask;
    ask.m_nText = StrLanguageNextStart;
    if (ask.DoModal(messages()) != IdOk) {
        if (frame_) frame_->UpdateCommands();
        return;
    }
    // Only the library name is stored. InitInstance reads it back through
    // LanguageLibraryFromSettings when the program starts again.
    for (const Language& l : Languages())
        if (l.command == command) settings_->setValue(std::string(LanguageSetting), std::string(l.library));
    // The running program keeps its texts; the choice takes effect at the next start.
    if (frame_) frame_->UpdateCommands();
}

void DorvikApplication::OnAppAbout()
{
    // At most one About box is kept: the old one closes, and deletes itself through the attribute
    // set below, before a new one is made.
    if (about_) about_->close();
    about_ = new AboutDialog(strings_, frame_.get());
    about_->setAttribute(Qt::WA_DeleteOnClose);
    // The size must be settled before centring, which uses it. On a 1920 by 1080 screen a box of
    // 400 by 200 is moved to 760, 440.
    about_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        about_->move(s.width() / 2 - about_->width() / 2, s.height() / 2 - about_->height() / 2);
    }
    about_->show();
}

void DorvikApplication::OnHelp()
{
    const std::filesystem::path help = m_modelDir / HelpFile;
    std::error_code ec;
    // The page is looked for first, so that a missing help file and a browser that does not start
    // give different messages, both naming the path.
    if (!std::filesystem::is_regular_file(help, ec))
        showMessage(StrFileMissing, help.string());
    else if (!urlOpener_(QUrl::fromLocalFile(QString::fromStdString(help.string()))))
        showMessage(StrHelpNotOpened, help.string());   // no web browser: say where the page is
}

void DorvikApplication::OnChangeModel()
{
    DiagramWindow* child = frame_ ? frame_->ActiveChild() : nullptr;
    if (!child) return;
    CMirelPCDoc& doc = child->Document();
    // The blocks of the diagram decide which models can hold it; a diagram without
    // blocks fits every model.
    const std::vector<BlockDemand> blocks = doc.m_diagram.BlockDemands();
    const ModelChoice choice = ModelChoice::Filtered(doc.Tables().models, doc.Tables().texts,
                                                     ModelsThatFit(doc.Tables().models, blocks), doc.m_nModelIndex);
    lastView_ = &child->View();
    // Without a chooser nothing changes, unlike in NewDocument, which falls back to the first
    // model.
    const std::optional<int> chosen = modelChooser_ ? modelChooser_(choice) : std::nullopt;
    // Picking the current model again is no change, and the diagram is not marked as modified.
    if (!chosen || *chosen == doc.m_nModelIndex) return;
    if (!doc.ChangeModel(*chosen)) return;
    // A model without expansion inputs has no expansion units either.
    if (doc.Model()->m_nXInputs == 0) doc.m_diagram.m_settings.m_nExpUnits = 0;
    frame_->SetStatusText(4, doc.Model()->m_strName);
    doc.m_bModified = true;
    child->View().viewport()->update();
}

void DorvikApplication::OnPageCount()
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    if (!view) return;
    // One page count dialog per view: an open one is closed before the next is made.
    if (view->m_dlgPageCount) view->m_dlgPageCount->close();
    // A new page count is a change of the diagram: it is saved with it.
    auto* dlg = new CPageCountDlg(
        view->Pages(),
        [view](int pages) {
            // Confirming the same number must not mark the diagram as modified.
            if (pages == view->Pages()) return;
            view->SetPageCount(pages);
            view->GetDocument().m_bModified = true;
        },
        view->HighestUsedPage(), strings_, messages(), view);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowFlag(Qt::Dialog);
    view->m_dlgPageCount = dlg;
    dlg->show();
}

void DorvikApplication::OnProgramInfo()
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    if (!view) return;
    ProgramInfo& info = view->GetDocument().m_diagram.m_info;
    CProgramInfoDlg dlg(info, strings_, frame_.get());
    if (dlg.exec() != QDialog::Accepted) return;
    // info refers into the document's diagram, so this assignment stores the entries; a cancelled
    // dialog returns before it.
    info = dlg.Info();
    view->viewport()->update();
}

void DorvikApplication::OnBlockList(bool selectionOnly)
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    if (!view || !view->GetDocument().Model()) return;
    CMirelPCDoc& doc = view->GetDocument();
    std::optional<std::vector<int>> selection;
    // An optional left empty says that no selection was asked for, which is different from a
    // selection that contains no blocks.
    if (selectionOnly) selection = view->Editor().m_sel.m_selBlocks;
    DiagramWindow* child = frame_->ActiveChild();
    SimulationController* sim = child ? SimulationController::Find(*child) : nullptr;
    // If a simulation exists, the pins are given it, so block dialogs opened from the list work on
    // the same simulation as those opened from the diagram.
    SimulatingPinOps pins(doc.m_diagram, sim ? &sim->Simulation() : nullptr);
    BlockListDialog dlg(doc.m_diagram, *doc.Model(), std::move(selection), strings_,
                        [this, view, &doc, &pins](int index) {
                            if (OpenBlockDialog(doc, index, frame_.get(), strings_, messages(),
                                                {view->Modes().simulating, view->Modes().monitoring, &view->RunState()},
                                                &pins))
                                view->viewport()->update();
                        },
                        frame_.get());
    // The callback holds references to locals such as pins. They stay valid because exec() returns
    // only when the dialog is finished.
    dlg.exec();
}

void DorvikApplication::OnNameTable()
{
    DiagramView* view = frame_ ? frame_->ActiveView() : nullptr;
    if (!view) return;
    // One grid per diagram window, closed with it.
    if (auto* open = view->findChild<NameGridDialog*>()) open->close();
    CMirelPCDoc& doc = view->GetDocument();
    // The grid is given the diagram's own block list, and its callback repaints the view. As a
    // child of the view it cannot outlive the list's window.
    auto* dlg = new NameGridDialog(doc.m_diagram.m_blockList, strings_, messages(),
                                   [view] { view->viewport()->update(); }, view);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowFlag(Qt::Dialog);
    doc.m_bModified = true;
    dlg->show();
}

void DorvikApplication::OnScreenEditor()
{
    DiagramWindow* child = frame_ ? frame_->ActiveChild() : nullptr;
    if (!child) return;
    DiagramView* view = &child->View();
    // Collects what the editor needs from the application and the window. Strings, messages and
    // glyphs are passed as pointers to the application's own objects, so nothing here is handed
    // over for deletion.
    ScreenEditorSupport support;
    support.strings = &strings_;
    support.messages = &messages();
    support.glyphFont = glyphFont();
    support.builtinGlyphs = &builtinGlyphs();
    // The same two library names as in InitInstance select the Chinese display languages; any
    // other means English.
    support.language = m_strLanguageLib == "Hurvel_Traditional.dll"  ? DisplayLanguage::Traditional
                       : m_strLanguageLib == "Hurvel_Simplified.dll" ? DisplayLanguage::Simplified
                                                                     : DisplayLanguage::English;
    support.big5Table = m_modelDir / Big5TableFileName;
    support.renderer = EditorScreenRenderer(child->Document().m_diagram, ScreenStateOf(*child));
    support.largeFonts = LargeFontsFor(view);
    support.analogSettings = [this, child](QWidget* parent) { return frame_->relay().OnAnalogSettings(*child, parent); };
    // Only a true result leads to a repaint and, if this window has a panel controller, to a
    // refresh of the panel.
    if (OpenScreenEditor(view->GetDocument(), nullptr, support, frame_.get())) {
        view->viewport()->update();
        // The shown panel takes the new screens at once.
        if (PanelController* panel = PanelController::Find(*child)) panel->Refresh();
    }
}

} // namespace dorvik
