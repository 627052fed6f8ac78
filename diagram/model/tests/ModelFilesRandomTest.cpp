// Damaged model files and hand-off texts: the readers never crash, refuse what they
// cannot take without touching what the caller holds, and take only values in range.
#include "diagram/model/ModelFiles.h"
#include "diagram/app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace dorvik;

namespace {

// Reads in binary so the line ends arrive as stored. A file that cannot be opened gives an empty
// string, which the callers assert against before using it.
std::string shipped(const char* name)
{
    std::ifstream in(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with a few characters changed, removed or added, or cut short.
std::string damage(std::string text, std::mt19937& random)
{
    // Characters that matter to the file formats. Three of four picks come from here, so the
    // damage often hits counts, signs and line ends; the fourth is an arbitrary byte.
    static constexpr std::string_view Common = "=\n\r0123456789-+ MTa";
    auto pick = [&] { return random() % 4 == 0 ? static_cast<char>(random()) : Common[random() % Common.size()]; };
    // One to four changes. The empty check is needed because the position is taken modulo the text
    // size, and a cut at position 0 leaves nothing.
    for (int n = 1 + static_cast<int>(random() % 4); n > 0 && !text.empty(); --n) {
        const auto pos = random() % text.size();
        switch (random() % 4) {
        case 0: text[pos] = pick(); break;
        case 1: text.erase(pos, 1 + random() % 20); break;
        // pick() runs once per insertion, so this adds a run of 1 to 30 equal characters. A run of
        // digits makes a number far too large for an int.
        case 2: text.insert(pos, std::string(1 + random() % 30, pick())); break;
        default: text.resize(pos); break;
        }
    }
    return text;
}

} // namespace

TEST(ModelFilesRandom, DamagedDescriptionsAreRefusedOrWhole)
{
    const std::string valid = shipped("KDV.spe");
    ASSERT_FALSE(valid.empty());
    // A fixed seed brings the same damage on the next run, so the round number in a failure
    // message is enough to find the text again.
    std::mt19937 random(1601);
    const std::vector<std::string> held{"held"};
    for (int round = 0; round < 400; ++round) {
        const std::string text = damage(valid, random);
        std::vector<std::string> d = held;
        if (!ParseModelDescriptions(text, d)) {
            EXPECT_EQ(d, held) << "round " << round;
            continue;
        }
        // Damage inside a description can leave a valid file, so an accepted text is no failure.
        // Only the number of descriptions is bounded here.
        EXPECT_GE(d.size(), 1u);
        EXPECT_LE(d.size(), static_cast<std::size_t>(MaxModels));
    }
}

TEST(ModelFilesRandom, DamagedModelTablesAreRefusedOrInRange)
{
    const std::string valid = shipped("KDV.typ");
    ASSERT_FALSE(valid.empty());
    std::mt19937 random(1602);
    for (int round = 0; round < 400; ++round) {
        const std::string text = damage(valid, random);
        // The single record named "held" shows whether a refused table has touched the caller's
        // vector.
        std::vector<CModelInfo> models(1);
        models[0].m_strName = "held";
        // Drawn apart from the text, from 1 to MaxModels, so the count asked for can differ from
        // the number of records in the file.
        const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(MaxModels));
        const ModelFileStatus status = ParseModelTable(text, count, models);
        if (!status) {
            EXPECT_FALSE(status.error.empty());
            ASSERT_EQ(models.size(), 1u) << "round " << round;
            EXPECT_EQ(models[0].m_strName, "held");
            continue;
        }
        ASSERT_EQ(models.size(), static_cast<std::size_t>(count));
        for (const CModelInfo& m : models) {
            EXPECT_LE(m.m_strName.size(), MaxModelNameLength);
            for (int v : {m.m_nInputs, m.m_nAnalogInputs, m.m_nOutputs, m.m_nXInputs, m.m_nYOutputs, m.m_nLinks,
                          m.m_nTextDisplays, m.m_nMarkers, m.m_nNMarkers, m.m_nPwm, m.m_nShift, m.m_nRtc, m.m_nTimers,
                          m.m_nCounters, m.m_nComparators, m.m_nHsInputs}) {
                // A changed digit may pass as another count, but the parser must keep it between 0
                // and MaxOperandCount.
                EXPECT_GE(v, 0) << "round " << round;
                EXPECT_LE(v, MaxOperandCount) << "round " << round;
            }
        }
    }
}

TEST(ModelFilesRandom, HandOffTextNamesOneLineOrNothing)
{
    std::mt19937 random(1603);
    for (int round = 0; round < 2000; ++round) {
        std::string text = damage("1\n/work/diagrams/plant.vfx\n", random);
        // A refusal is a valid outcome. When a name is accepted, inserted line feeds must not have
        // become part of it.
        if (const auto named = ParseHandOff(text)) {
            EXPECT_EQ(named->find('\n'), std::string::npos) << text;
        }
    }
}
