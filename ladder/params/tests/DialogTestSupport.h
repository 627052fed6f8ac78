#pragma once
// Strings, a message recorder and a new program for the dialog tests.
#include "ladder/app/SelvanApplication.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "TextScreenTestSupport.h"

#include <gtest/gtest.h>

namespace selvan::test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSelvanStrings(strings); }

    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    std::unique_ptr<ProgramTables> t = NewProgram(16);
};

} // namespace selvan::test
