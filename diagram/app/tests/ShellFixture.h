#pragma once
// A Dorvik application on the offscreen platform with its settings in memory, its
// per-user folder in a temporary directory, messages recorded and the model dialog
// answered by the test.
#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/model/Commands.h"
#include "relaylink/SerialPortPaths.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace dorvik {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userDir.isValid());
        // Nothing of the test reaches the user's own folders.
        qputenv("XDG_CONFIG_HOME", userDir.path().toUtf8());
        qputenv("XDG_DATA_HOME", userDir.path().toUtf8());
        settings.setValue("Path", userDir.path().toStdString());
        app = std::make_unique<DorvikApplication>(&settings);
        app->setMessageSink(&messages);
        app->setModelChooser([this](const ModelChoice& choice) -> std::optional<int> {
            ++modelQuestions;
            lastChoice = choice;
            if (!answer) return std::nullopt;
            return choice.ModelAt(*answer);
        });
        app->setSaveChooser([this](const QString& suggested) {
            saveSuggestions.push_back(suggested);
            return saveAnswer;
        });
        app->setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { app.reset(); }

    // Dorvik started on the model at list position 4, its main window shown at 1280x900.
    void ShowMainWindow()
    {
        answer = 4;
        ASSERT_TRUE(app->InitInstance({}));
        app->frame()->resize(1280, 900);
        app->frame()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->frame()));
    }

    // Dorvik started with COM1 on `devicePath` (a relay of the test's), on the model at list
    // position 4 (model code 0x10), its main window shown.
    void StartWithCom1(const std::string& devicePath)
    {
        settings.setValue(relaylink::portSettingKey(1), devicePath);
        answer = 4;
        ASSERT_TRUE(app->InitInstance({}));
        app->frame()->show();
    }
    // Chooses a command of the main window as the user does.
    void trigger(int command) { app->frame()->action(command)->trigger(); }
    // Connect, answered in the port dialog with OK (with the automatic search when
    // `search`); returns when the command is over.
    void ConnectThroughPortDialog(bool search = false)
    {
        QTimer::singleShot(0, [search] {
            auto* dlg = qobject_cast<CComPortDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (search) dlg->autoSearch()->click();
            dlg->OnOK();
        });
        trigger(cmd::DeviceConnect);
    }

    QTemporaryDir userDir;
    platform::MemorySettingsStore settings;
    platform::RecordingMessageSink messages;
    std::unique_ptr<DorvikApplication> app;
    std::optional<int> answer = 0; // list position the model dialog answers with
    int modelQuestions = 0;
    std::optional<ModelChoice> lastChoice;
    std::vector<QUrl> opened;
    QString saveAnswer; // the file the save dialog answers with; empty: cancelled
    std::vector<QString> saveSuggestions;
};

// A diagram file form that only records what it is asked to read.
class RecordingFileFormat : public DiagramFileFormat {
public:
    platform::FileStatus Read(const std::filesystem::path& file, CMirelPCDoc& doc) override
    {
        reads.push_back(file.string());
        if (fail) return platform::FileStatus::failure("damaged");
        platform::RecordingMessageSink quiet;
        doc.m_nModelIndex = 4;
        return doc.LoadModelFiles({modelDir, "Hurvel.dll"}, quiet) ? platform::FileStatus{}
                                                                   : platform::FileStatus::failure("no models");
    }
    platform::FileStatus Write(const std::filesystem::path& file, const CMirelPCDoc&) override
    {
        writes.push_back(file.string());
        return {};
    }
    std::filesystem::path modelDir;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    bool fail = false;
};

} // namespace dorvik
