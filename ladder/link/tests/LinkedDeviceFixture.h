#pragma once
// The device operations of a whole program through the real windows, linked to station 01
// of the virtual relay on a pseudo-terminal, with the message sink the test watches.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/QtDeviceUi.h"
#include "LinkTestPrograms.h"
#include "platform/SettingsStore.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

template <class Sink>
struct LinkedDeviceFixture : ::testing::Test {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    std::unique_ptr<selvan::ProgramTables> tables = selvan::linktest::FullProgram();
    selvan::ProgramTables& t = *tables;
    selvan::RunTimeTables run;
    selvan::PanelState panel;
    selvan::EditorState editor;
    selvan::DeviceLinkState link;
    platform::StringTable strings;
    Sink messages;
    platform::MemorySettingsStore settings;
    QWidget window;
    selvan::QtDeviceUi ui{
        selvan::QtDeviceContext{&window, t, run, link, strings, messages, settings, line},
        selvan::DeviceShellHooks{[](selvan::DevicePane, const std::string&) {}, [](int) {}, [](selvan::EditorCode) {},
                                 [] {}, [] { return true; }, [] {}, [] {}}};
    selvan::DeviceOperations ops{selvan::DeviceContext{t, run, panel, editor, link, strings, messages, ui, line}};

    void SetUp() override
    {
        const auto r = line.open(relay.devicePath(), "COM1");
        ASSERT_TRUE(r) << r;
        t.setting(selvan::Setting::ModelCode) = 4; // with analog inputs
        t.StationId = {'0', '1'};
        t.Mode.ProgramOpen = true;
        t.Mode.Linked = true;
    }
};
