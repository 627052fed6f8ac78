#pragma once
// A fresh program with the default block records, run-time tables and a recording
// message sink, and helpers that open the coil dialog and read records.
#include "ladder/editor/ElementPresets.h"
#include "ladder/params/CoilEditModel.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace selvan::test {

class CoilFixture : public ::testing::Test {
protected:
    explicit CoilFixture(int model = 52)
    {
        InitStartValues(t);
        t.setting(Setting::ModelCode) = model;
        LoadDefaultParams(t);
    }

    CoilEditModel Open(char kind, int number, int function = 1, bool existing = false)
    {
        return CoilEditModel({t, &run, strings, sink}, CoilTabIndex(t.ModelCode(), kind), number, function, existing);
    }

    // Bytes 1..9 of a record.
    std::array<std::uint8_t, 9> Bytes(BlockKind kind, int n) const
    {
        std::array<std::uint8_t, 9> b{};
        const auto& r = t.block(kind, n);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = r[i + 1];
        return b;
    }

    void SetRecord(BlockKind kind, int n, const std::array<std::uint8_t, 9>& b)
    {
        auto& r = t.block(kind, n);
        for (std::size_t i = 0; i < b.size(); ++i) r[i + 1] = b[i];
    }

    // Puts a coil into the coil cell of `line`.
    void SetCoil(int line, std::uint8_t code, char letter, char number)
    {
        const auto at = static_cast<std::size_t>(line * LadderLineBytes + CoilColumn);
        t.LadderGrid[at] = code;
        t.LadderGrid[at + 1] = static_cast<std::uint8_t>(letter);
        t.LadderGrid[at + 2] = static_cast<std::uint8_t>(number);
    }

    int LastMessage() const { return sink.shown.empty() ? 0 : sink.shown.back().textId; }

    ProgramTables t;
    RunTimeTables run;
    platform::StringTable strings;
    platform::RecordingMessageSink sink;
};

using Bytes9 = std::array<std::uint8_t, 9>;

} // namespace selvan::test
