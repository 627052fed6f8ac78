#include "ladder/app/SelvanApplication.h"

#include "ladder/app/MainWindow.h"
#include "ladder/app/ShellPictures.h"
#include "ladder/editor/EditorGeometry.h"
#include "platform/FileAccess.h"
#include "platform/QtTranslations.h"
#include "platform/ResourcePaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>

namespace selvan {

QString SelvanLanguageOf(const platform::SettingsStore& settings)
{
    // The installation's "LanguageName", which Dorvik's language menu writes; Selvan
    // follows it.
    const std::optional<std::string> name = settings.value("LanguageName");
    if (name == "Hurvel_Simplified.dll") return QStringLiteral("zh-CN");
    if (name == "Hurvel_Traditional.dll") return QStringLiteral("zh-TW");
    return QStringLiteral("en");
}

void LoadSelvanStrings(platform::StringTable& strings, const QString& language)
{
    const QString dir = platform::programResourceDir(QStringLiteral("selvan"));
    const auto load = [&](const QString& lang) {
        const QString file = dir + QStringLiteral("/strings-") + lang + QStringLiteral(".txt");
        std::string error;
        if (dir.isEmpty() || !strings.loadFile(file.toStdString(), &error))
            qWarning("Selvan: texts not found (%s); numbers will be shown instead", qPrintable(file));
    };
    // English first: a text that the language's table does not have yet stays readable.
    load(QStringLiteral("en"));
    if (language != QStringLiteral("en")) load(language);
}

SelvanApplication::SelvanApplication() : urlOpener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    // A save or a print that outgrows the user's file-size limit fails as on a full disk.
    platform::TreatFileSizeLimitAsWriteError();
    settings_ = std::make_unique<platform::QtSettingsStore>(platform::settingsFile(), QStringLiteral("Selvan"));
    const QString language = SelvanLanguageOf(*settings_);
    LoadSelvanStrings(strings_, language);
    qtTexts_ = platform::InstallQtTranslations(language);
    messages_ = std::make_unique<platform::QtMessageSink>(strings_);
    messageSwitch_ = std::make_unique<MessageSinkSwitch>(*messages_);
    InitStartValues(tables_);
}

SelvanApplication::~SelvanApplication() = default;

MainWindow& SelvanApplication::InitMainWindow()
{
    if (!frame_) {
        // Large fonts: the screen's logical resolution is above 96 dots per inch.
        const QScreen* screen = QGuiApplication::primaryScreen();
        tables_.Mode.LargeFonts = screen && LargeFontsForDpi(screen->logicalDotsPerInchX());
        QApplication::setWindowIcon(applicationIcon());
        frame_ = std::make_unique<MainWindow>(*this);
        messages_->setParent(frame_.get());
    }
    return *frame_;
}

int SelvanApplication::run()
{
    MainWindow& frame = InitMainWindow();
    // The frame covers the screen. Size it first, so that it does so also where no
    // window manager honours the maximized state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    return QApplication::exec();
}

} // namespace selvan
