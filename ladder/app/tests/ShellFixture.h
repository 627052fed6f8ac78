#pragma once
// A Selvan main window on the offscreen platform, with its own settings and data
// folders, a message hook in place of message boxes and scripted file dialogs.
#include "ladder/app/FileCommandHost.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace selvan::test {

// File dialogs that answer from queues and count what was asked.
class ScriptedFileDialogs : public FileCommandDialogs {
public:
    FileChoice ChooseOpenFile() override { return next(openChoices, ++openAsked); }
    FileChoice ChooseSaveFile() override { return next(saveChoices, ++saveAsked); }
    bool RunModelDialog() override
    {
        ++modelRuns;
        return modelAnswer;
    }
    void ShowWaitDialog() override { ++waitShown; }
    void CloseWaitDialog() override { ++waitClosed; }
    void ShowSavedDialog() override { ++savedNotices; }

    std::deque<FileChoice> openChoices, saveChoices;   // empty: Cancel
    bool modelAnswer = false;
    int openAsked = 0, saveAsked = 0, modelRuns = 0, waitShown = 0, waitClosed = 0, savedNotices = 0;

private:
    static FileChoice next(std::deque<FileChoice>& queue, int)
    {
        if (queue.empty()) return FileChoice::cancel();
        FileChoice c = queue.front();
        queue.pop_front();
        return c;
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    }

    // Builds the application and its window (reading the hand-off file and the lists).
    void start()
    {
        app = std::make_unique<SelvanApplication>();
        app->setStartProgram(startProgram);
        app->setMessageSink(&messages);
        app->setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        frame = &app->InitMainWindow();
        frame->client()->setFileDialogs(&dialogs);
        frame->resize(1024, 768);
        frame->show();
        QApplication::processEvents();
    }

    // Runs `act` on the next modal dialog of type T, once it shows; a dialog that never
    // shows fails the test after a few seconds.
    template <typename T>
    void onModal(const std::function<void(T&)>& act)
    {
        auto* poll = new QTimer(frame);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act, tries] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog && ++*tries < 300) return;
            poll->stop();
            poll->deleteLater();
            ASSERT_NE(dialog, nullptr) << "the dialog did not open";
            act(*dialog);
        });
        poll->start(10);
    }

    ProgramTables& tables() { return app->tables(); }
    ClientArea& client() { return *frame->client(); }
    // The per-user folder that holds the list and hand-off files.
    QString dataDir() const { return home.path() + "/data/logicrelay"; }

    QTemporaryDir home;
    platform::RecordingMessageSink messages;
    ScriptedFileDialogs dialogs;
    std::vector<QUrl> opened;
    std::string startProgram;          // the program named on the command line
    std::unique_ptr<SelvanApplication> app;
    MainWindow* frame = nullptr;
};

} // namespace selvan::test
