/*
 * Checks the readers of the two model files: a description text with eleven lines per model, and a
 * table of named counts. Small texts built by the helpers drive the parsers directly, and the last
 * tests load files from the resource folder and from a temporary one. A refused text must give a
 * reason and leave the caller's old data alone. The shipped data is also compared with the model
 * codes held in the program, because both are matched by position.
 */
#include "diagram/model/ModelFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace dorvik;

namespace {

std::string record(const std::string& name, int inputs, int analog = 2)
{
    return "Mode=" + name + "\nInput=" + std::to_string(inputs) + "\nAnalog input=" + std::to_string(analog) +
           "\nOutput=4\nMarker=15\nN Marker=15\nX=0\nY=0\nL=0\nH=15\nPWM=2\nShift=1\nRTC=15\nTimer=15\nCounter=15\n"
           "Comparator Analog=15\n1KHz Input=2\n";
}

std::string elevenLines(const std::string& tag)
{
    std::string s;
    for (int i = 1; i <= 11; ++i) s += tag + " line " + std::to_string(i) + "\n";
    return s;
}

std::filesystem::path shippedDir() { return std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik"; }

} // namespace

TEST(ModelDescriptions, ReadsCountAndElevenLinesPerModel)
{
    std::vector<std::string> d;
    ASSERT_TRUE(ParseModelDescriptions("Total=2\n\n  " + elevenLines("a") + elevenLines("b"), d));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], elevenLines("a")); // blank lines and blanks before the first line are skipped
    EXPECT_EQ(d[1], elevenLines("b"));
}

TEST(ModelDescriptions, LongLinesAreReadAsLinesOf42Characters)
{
    // A piece holds at most 42 characters including its line feed. The x line with its feed fills
    // one, the y line and its feed take two, and eight z lines bring the total to 1 + 2 + 8 = 11.
    const std::string line41(41, 'x');
    const std::string line42(42, 'y');
    std::string text = "Total=1\n" + line41 + "\n" + line42 + "\n";
    for (int i = 0; i < 9; ++i) text += "z\n";
    std::vector<std::string> d;
    ASSERT_TRUE(ParseModelDescriptions(text, d));
    // 41 + line feed is one line; 42 characters and then a line holding only the line
    // feed; the last "z" line is left over.
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += "z\n";
    EXPECT_EQ(d[0], line41 + "\n" + line42 + "\n" + eight);
}

TEST(ModelDescriptions, FileEndingInsideADescriptionReadsBlankLines)
{
    std::vector<std::string> d;
    ASSERT_TRUE(ParseModelDescriptions("Total=2\n" + elevenLines("a") + "b1\nb2\nb3", d));
    ASSERT_EQ(d.size(), 2u);
    // Three of the eleven lines are present, and each of the eight missing ones is read as a
    // single blank. No line feed is added after "b3".
    EXPECT_EQ(d[1], "b1\nb2\nb3" + std::string(8, ' '));
}

TEST(ModelDescriptions, DamagedFilesAreRefusedAndLeaveTheOldTexts)
{
    // The second entry is a part of the message to look for, so the words around it may change
    // without breaking the test.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Models=2\n" + elevenLines("a"), "\"Total=\" expected"},
        {"Total=\n" + elevenLines("a"), "count is missing"},
        {"Total=0\n", "not between 1 and 8"},
        {"Total=9\n" + elevenLines("a"), "not between 1 and 8"},
        {"Total=-1\n", "not between 1 and 8"},
    };
    for (const auto& [text, why] : cases) {
        std::vector<std::string> d = {"kept"};
        const ModelFileStatus st = ParseModelDescriptions(text, d);
        EXPECT_FALSE(st) << text;
        EXPECT_NE(st.error.find(why), std::string::npos) << st.error;
        EXPECT_EQ(d, std::vector<std::string>{"kept"});
    }
}

TEST(ModelTable, ReadsRecordsInFileOrderWithIndices)
{
    std::vector<CModelInfo> m;
    // Blank between "N" and "Marker=" in the pattern also matches a line break.
    std::string second = record("B-12", 12, 4);
    // Turns "N Marker=15" into two lines, "N" and "Marker=15".
    second.replace(second.find("N Marker"), 8, "N\nMarker");
    ASSERT_TRUE(ParseModelTable(record("A-8", 8) + second, 2, m));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].m_strName, "A-8");
    EXPECT_EQ(m[0].m_nInputs, 8);
    EXPECT_EQ(m[1].m_strName, "B-12");
    EXPECT_EQ(m[1].m_nAnalogInputs, 4);
    EXPECT_EQ(m[1].m_nMarkers, 15);
    EXPECT_EQ(m[1].m_nPwm, 2);
    EXPECT_EQ(m[1].m_nHsInputs, 2);
    // The index is the zero-based place in the file, so the second record has 1.
    EXPECT_EQ(m[1].m_nIndex, 1);
}

TEST(ModelTable, DamagedTablesAreRefusedWithTheLineAndLeaveTheOldTable)
{
    std::string misspelled = record("A", 8) + record("B", 8);
    misspelled.replace(misspelled.rfind("Analog input="), 13, "Analog imput=");
    // 16 is the first count above the limit of 15. It stands in the second line of the second
    // record, 17 + 2 = 19.
    std::string bigCount = record("A", 8) + record("B", 16);
    std::string negative = record("A", -1);
    // Twenty letters, one more than a name may have.
    std::string longName = record("ABCDEFGHIJKLMNOPQRST", 8);
    std::string noNumber = record("A", 8);
    noNumber.replace(noNumber.find("Output=4"), 8, "Output=x");
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {misspelled, 2, "line 20: \"Analog input=\" expected"},
        {bigCount, 2, "line 19: count 16 is not between 0 and 15"},
        {negative, 1, "count -1"},
        {longName, 1, "longer than 19 characters"},
        {noNumber, 1, "line 4: a number is missing after \"Output=\""},
        {record("A", 8), 2, "1 model records, 2 expected"},
        {"", 1, "0 model records"},
    };
    for (const auto& [text, count, why] : cases) {
        // The parser gets a vector that already holds a record, to show that a refusal neither
        // clears nor overwrites it.
        std::vector<CModelInfo> m(1);
        m[0].m_strName = "kept";
        const ModelFileStatus st = ParseModelTable(text, count, m);
        EXPECT_FALSE(st);
        EXPECT_NE(st.error.find(why), std::string::npos) << st.error;
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].m_strName, "kept");
    }
}

TEST(ModelTable, TextFileNameFollowsTheLanguageExactly)
{
    EXPECT_EQ(GetModelTextFileName("Hurvel.dll"), "KDV.spe");
    EXPECT_EQ(GetModelTextFileName("Hurvel_Simplified.dll"), "KDV_Symplified.spe");
    EXPECT_EQ(GetModelTextFileName("Hurvel_Traditional.dll"), "KDV_Traditional.spe");
    // The library name is compared with upper and lower case kept apart, and an unknown name gives
    // an empty file name.
    EXPECT_EQ(GetModelTextFileName("hurvel.DLL"), "");
    EXPECT_EQ(GetModelCode(3), 24);
    EXPECT_EQ(GetModelCode(7), 52);
    // Indices run from 0 to 7, and one on either side of that range gives code 0.
    EXPECT_EQ(GetModelCode(8), 0);
    EXPECT_EQ(GetModelCode(-1), 0);
}

TEST(ModelTable, ShippedFilesHoldEightModelsInCodeOrder)
{
    ModelTables t;
    const ModelFileStatus st = LoadModelTables(shippedDir(), "Hurvel.dll", t);
    ASSERT_TRUE(st) << st.error;
    ASSERT_EQ(t.models.size(), 8u);
    for (std::size_t i = 0; i < t.models.size(); ++i) {
        const CModelInfo& m = t.models[i];
        const int code = GetModelCode(static_cast<int>(i));
        // This bit is set when the model has no analog inputs, the reverse of the bits below,
        // which are set when the feature is there.
        EXPECT_EQ((code & ModelBitNoAnalog) != 0, m.m_nAnalogInputs == 0) << m.m_strName;
        EXPECT_EQ((code & ModelBitPwm) != 0, m.m_nPwm > 0) << m.m_strName;
        EXPECT_EQ((code & ModelBitLinks) != 0, m.m_nLinks > 0) << m.m_strName;
        // The wide bit goes with exactly 12 inputs, so a shipped model with another large count
        // would need this rule changed too.
        EXPECT_EQ((code & ModelBitWide) != 0, m.m_nInputs == 12) << m.m_strName;
        // Kinds whose marks a model change carries over unchanged are alike in every model.
        EXPECT_EQ(m.m_nMarkers, t.models[0].m_nMarkers);
        EXPECT_EQ(m.m_nTimers, t.models[0].m_nTimers);
        EXPECT_EQ(m.m_nCounters, t.models[0].m_nCounters);
        EXPECT_EQ(m.m_nRtc, t.models[0].m_nRtc);
        EXPECT_EQ(m.m_nTextDisplays, t.models[0].m_nTextDisplays);
        EXPECT_EQ(m.m_nNMarkers, t.models[0].m_nNMarkers);
        // Each description begins with its model's name. This catches a description file whose
        // order differs from the table, since texts[i] belongs to models[i].
        EXPECT_EQ(t.texts[i].substr(0, m.m_strName.size()), m.m_strName);
    }
}

TEST(ModelTable, CarriageReturnsAndMissingFilesOnDisk)
{
    const auto dir = std::filesystem::temp_directory_path() / "dorvik-model-files-test";
    // Clears what a run that stopped early may have left, because the first checks need an empty
    // folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ModelTables t;
    EXPECT_FALSE(LoadModelTables(dir, "Hurvel.dll", t));
    EXPECT_FALSE(ModelFilesPresent(dir));
    std::string crlf;
    // Writes carriage returns by hand, and the files are opened in binary, so the bytes on disk
    // are the same on every platform.
    for (char c : "Total=1\n" + elevenLines("a")) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(dir / "KDV.spe", std::ios::binary) << crlf;
    std::string typ;
    for (char c : record("CR-1", 8)) typ += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(dir / "KDV.typ", std::ios::binary) << typ;
    EXPECT_TRUE(ModelFilesPresent(dir));
    ASSERT_TRUE(LoadModelTables(dir, "Hurvel.dll", t));
    // The carriage returns must be gone from the descriptions, and from the model name below.
    EXPECT_EQ(t.texts[0], elevenLines("a"));
    EXPECT_EQ(t.models[0].m_strName, "CR-1");
    // The Chinese description files are other files; they are missing here.
    EXPECT_FALSE(LoadModelTables(dir, "Hurvel_Simplified.dll", t));
    EXPECT_FALSE(LoadModelTables(dir, "Hurvel_Traditional.dll", t));
    std::filesystem::remove_all(dir);
}
