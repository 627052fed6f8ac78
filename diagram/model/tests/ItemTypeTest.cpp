/*
 * Checks what the model answers for each numeric block type code: the block the factory builds,
 * operand prefix, device codes, families, pictures, palette places, name kinds and pins. Codes
 * travel as plain ints, and several tests feed in numbers outside the table to see that they get
 * the neutral answer. The first tests look at one kind of fact at a time. The last one joins the
 * answers of many lookups into one string per code and compares it with a stored map, so a change
 * in any of those tables shows up as a changed string.
 */
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/PinLayout.h"

#include <map>
#include <vector>
#include <string>

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

struct TypeCase {
    int type;
    int pins;
    std::string_view prefix;
    char deviceCode; // 0: none
    char frame;      // 0: none
};

class ItemTypeTable : public ::testing::TestWithParam<TypeCase> {};

// Runs once per row of the table below, so a wrong fact is reported for its own type code and the
// other rows still run.
TEST_P(ItemTypeTable, FactoryPrefixAndDeviceCode)
{
    const TypeCase c = GetParam();
    auto block = CreateBlock(c.type);
    // Must stop the test here, because the next lines dereference the block.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_nType, c.type);
    EXPECT_EQ(block->m_nPins, c.pins);
    EXPECT_EQ(GetOperandPrefix(c.type), c.prefix);
    // An empty optional becomes the number 0, which a row uses for "none". The character '0' is
    // another value, so type 16 with frame '0' has a frame and type 18 with 0 has none.
    EXPECT_EQ(DeviceBlockCode(c.type).value_or(0), c.deviceCode);
    EXPECT_EQ(DeviceFrameKind(c.type).value_or(0), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ItemTypeTable,
    ::testing::Values(TypeCase{2, 1, "I", 0, 0}, TypeCase{3, 1, "Ai", 0, 0},
                      TypeCase{4, 1, "HS-I", 0, 0}, TypeCase{5, 2, "Q", 0, 0},
                      TypeCase{6, 1, "X", 0, 0}, TypeCase{7, 2, "Y", 0, 0},
                      TypeCase{8, 2, "M", 0, 0}, TypeCase{9, 2, "N", 0, 0},
                      TypeCase{10, 1, "H", 0, 0}, TypeCase{11, 4, "P", 0, 0},
                      TypeCase{12, 2, "S", 0, 0}, TypeCase{13, 1, "L", 0, 0},
                      TypeCase{14, 1, "High", 0, 0}, TypeCase{15, 1, "Low", 0, 0},
                      TypeCase{16, 2, "B", 'A', '0'}, TypeCase{17, 3, "B", '8', '0'},
                      TypeCase{18, 2, "B", 0, 0}, TypeCase{19, 2, "B", 0, 0},
                      TypeCase{20, 2, "B", 'T', '1'}, TypeCase{21, 4, "B", 'C', '1'},
                      TypeCase{22, 2, "B", 'R', '1'}, TypeCase{23, 4, "B", 'G', '1'},
                      TypeCase{24, 4, "B", '1', '0'}, TypeCase{25, 4, "B", '2', '0'},
                      TypeCase{26, 4, "B", '3', '0'}, TypeCase{27, 4, "B", '4', '0'},
                      TypeCase{28, 4, "B", '5', '0'}, TypeCase{29, 4, "B", '6', '0'},
                      TypeCase{30, 3, "B", '7', '0'}, TypeCase{31, 2, "B", '9', '0'}),
    [](const ::testing::TestParamInfo<TypeCase>& p) {
        // The test name comes from the code alone, as in "Type20". Test names in a suite must be
        // unique, so a second row for the same code would need another naming rule.
        return "Type" + std::to_string(p.param.type);
    });

TEST(ItemTypeFactory, CodesOutsideTheTableMakeNothing)
{
    // 1 and 32 are the direct neighbours of the table's range 2 to 31. 36 is listed because the
    // split block must not come out of CreateBlock.
    for (int type : {-1, 0, 1, 32, 33, 34, 35, 36, 37, 1000}) {
        EXPECT_EQ(CreateBlock(type), nullptr) << type;
        // "B" is also the answer for an unknown code, so the prefix alone does not tell that a
        // function block exists.
        EXPECT_EQ(GetOperandPrefix(type), "B") << type;
        EXPECT_FALSE(DeviceBlockCode(type)) << type;
    }
    // The split block is made only where it is asked for by its own code.
    auto split = MakeBlock(36);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->m_nType, 36);
    EXPECT_EQ(split->m_nPins, 1);
    EXPECT_EQ(MakeBlock(35), nullptr);
    EXPECT_EQ(MakeBlock(1), nullptr);
}

// A stored type code compares with a named type as with its number, either way round.
TEST(ItemTypeCodes, StoredCodesCompareWithNamedTypes)
{
    const int timer = 20;
    EXPECT_TRUE(timer == ItemType::Timer);
    EXPECT_TRUE(ItemType::Timer == timer);
    EXPECT_TRUE(timer != ItemType::Counter);
    EXPECT_FALSE(21 == ItemType::Timer);
    EXPECT_TRUE(36 == ItemType::Split);
}

// Each family holds the types it names, and no code outside the table is in any.
TEST(ItemTypeFamilies, EachFamilyHoldsItsTypes)
{
    // Both ends are included: codes(2, 9) gives the eight codes 2 to 9.
    const auto codes = [](int from, int to) {
        std::vector<int> out;
        for (int t = from; t <= to; ++t) out.push_back(t);
        return out;
    };
    // The parts must be joined in ascending order, because the loop below collects codes that way
    // and vectors compare element by element.
    const auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        unsigned family;
        std::vector<int> types;
    };
    // Families overlap. Type 5 is an Operand, an IoPage type, a NumberedPins type and Placeable,
    // while 14 and 15 are Placeable but not on the IoPage.
    const Case cases[] = {
        {family::Operand, codes(2, 9)},
        {family::ConstantInput, {14, 15}},
        {family::IoBlock, codes(10, 13)},
        {family::IoPage, codes(2, 13)},
        {family::FunctionBlock, codes(16, 31)},
        {family::SettingsBlock, codes(20, 23)},
        {family::NumberedPins, join({5, 7, 8, 9, 16, 18, 19}, codes(24, 31))},
        {family::Placeable, codes(2, 31)},
        {family::Split, {36}},
        {family::Switchable, {2, 6, 8, 9}},
    };
    for (const Case& c : cases) {
        std::vector<int> in;
        // The sweep goes past both ends of the table, so a stray member such as 1 or 33 makes the
        // collected list longer and fails the comparison.
        for (int type = -1; type <= 40; ++type)
            if (InFamily(type, c.family)) in.push_back(type);
        EXPECT_EQ(in, c.types) << c.family;
    }
}

TEST(ItemTypePictures, ChosenByValueAndMode)
{
    struct Case {
        int type, value;
        bool simulating;
        int picture; // 0: the class draws itself
    };
    // The same value can give different pictures by mode: type 2 with value 1 gives 534 while
    // simulating and 601 otherwise. Type 15 keeps 633 in the three combinations tried.
    const Case cases[] = {
        {2, 0, false, 205}, {2, 1, true, 534},  {2, 1, false, 601}, {14, 0, true, 630},
        {14, 1, true, 631}, {14, 1, false, 632}, {15, 0, false, 633}, {15, 1, true, 633},
        {15, 1, false, 633}, {31, 5, false, 616}, {9, 1, false, 744},
        {3, 0, false, 0},   {11, 1, true, 0},   {20, 0, false, 0},  {36, 0, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockPictureId(c.type, c.value, c.simulating).value_or(0), c.picture)
            << c.type << "/" << c.value << "/" << c.simulating;
    }
}

} // namespace

namespace {

// One line of every fact the model gives about a type code: prefix, relay code and
// frame kind, pictures, tool command and palette place, name or number kind, and the
// pins of mode 0.
std::string FactsOf(int type)
{
    // A missing code or frame kind prints as '-', so an unknown type starts with "B|--|".
    std::string s = std::string(GetOperandPrefix(type)) + "|" + DeviceBlockCode(type).value_or('-') +
                    DeviceFrameKind(type).value_or('-') + "|";
    // The three pictures are value 0 at rest, value 1 while simulating and value 1 at rest, in
    // that order. A class that draws itself gives 0.
    s += std::to_string(BlockPictureId(type, 0, false).value_or(0)) + "," +
         std::to_string(BlockPictureId(type, 1, true).value_or(0)) + "," +
         std::to_string(BlockPictureId(type, 1, false).value_or(0)) + "|";
    for (int palette = 0; palette < 3; ++palette) {
        const auto tools = PaletteTools(palette);
        for (std::size_t k = 0; k < tools.size(); ++k)
            if (tools[k].itemType == type) s += std::to_string(palette) + ":" + std::to_string(k) + ":" + std::to_string(tools[k].command);
    }
    s += "|";
    // The marks "n" and "#" keep a name kind apart from a number kind with the same enum value.
    if (const auto n = NameKindOfItemType(type)) s += "n" + std::to_string(static_cast<int>(*n));
    if (const auto n = NumberKindOfItemType(type)) s += "#" + std::to_string(static_cast<int>(*n));
    s += "|";
    // Pins are written in the order of the list, so reordering them changes the string even when
    // the set is the same.
    if (const auto pins = PinsOfType(type, 0))
        for (const PinSpec& p : *pins) s += (p.direction == PinOutput ? "o" : "i") + p.number;
    return s;
}

} // namespace

// Every code's facts at once, so that moving a fact from one table to another keeps
// what each caller is told, and unknown codes stay unknown.
TEST(ItemTypeFacts, EveryCodeKeepsItsFacts)
{
    // The preprocessor pastes the include between the braces, so that file may hold only
    // initializer pairs of code and string.
    const std::map<int, std::string> expected = {
#include "ItemTypeFacts.inc"
    };
    for (int type = -1; type <= 40; ++type) {
        const auto it = expected.find(type);
        // A code without an entry must give exactly the string of an unknown type: prefix "B", no
        // codes, three zero pictures, then empty palette, kind and pin fields. A new type
        // therefore needs its entry in the map.
        EXPECT_EQ(FactsOf(type), it == expected.end() ? std::string("B|--|0,0,0|||") : it->second) << type;
    }
    EXPECT_EQ(BlockTools.size(), 30u);
}
