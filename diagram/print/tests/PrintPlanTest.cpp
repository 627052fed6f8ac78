// The operand list, its order and filter, the pagination and the page count of a job.
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Diagram.h"
#include "diagram/print/PrintPlan.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// The reference is taken before the move, because b is empty afterwards. It stays usable while the
// list keeps the block, so callers can go on reading or changing it.
CItemBase& add(CItemList& list, int type, std::string label, std::string comment = {})
{
    auto b = MakeBlock(type);
    b->m_strLabel = std::move(label);
    b->m_strComment = std::move(comment);
    CItemBase& ref = *b;
    list.Append(std::move(b));
    return ref;
}

// Turns list positions into labels, so a failed comparison names the blocks instead of showing
// bare indices.
std::vector<std::string> labelsOf(const CItemList& list, const std::vector<int>& indices)
{
    std::vector<std::string> out;
    for (int i : indices) out.push_back(list.At(i)->m_strLabel);
    return out;
}

// The counts limit which numbered operands may be listed: with 8 outputs, Q02 is listed and Q0A,
// number 10, is not.
CModelInfo model8()
{
    CModelInfo m;
    m.m_nInputs = 12;
    m.m_nAnalogInputs = 2;
    m.m_nOutputs = 8;
    m.m_nXInputs = 4;
    m.m_nYOutputs = 4;
    m.m_nLinks = 2;
    m.m_nTextDisplays = 15;
    m.m_nMarkers = 15;
    m.m_nNMarkers = 15;
    m.m_nPwm = 2;
    m.m_nShift = 1;
    return m;
}

// The number is written as 0 and one hex digit, so 12 gives "I0C" and 15 gives "L0F". 16 no longer
// fits one digit and leaves "H0". A type without a prefix, such as 99, gives the plain number.
TEST(OperandLabel, PrefixAndHexDigit)
{
    EXPECT_EQ(OperandLabel(2, 1), "I01");
    EXPECT_EQ(OperandLabel(2, 12), "I0C");
    EXPECT_EQ(OperandLabel(4, 3), "HS-I03");
    EXPECT_EQ(OperandLabel(13, 15), "L0F");
    EXPECT_EQ(OperandLabel(10, 16), "H0");
    EXPECT_EQ(OperandLabel(99, 5), "5");
}

TEST(OperandList, FamilyOrderModelFilterAndSplitPoints)
{
    CItemList list;
    add(list, 24, "B02");
    add(list, 5, "Q0A");          // above the model's 8 outputs: not listed
    add(list, 5, "Q02");
    add(list, 36, "I01");         // a split point bearing an input's label is skipped ...
    add(list, 2, "I01");          // ... and the input itself is found
    add(list, 14, "High03");
    add(list, 14, "High01");
    add(list, 14, "High02");
    add(list, 15, "Low01");
    add(list, 8, "M01");
    add(list, 10, "H0F");
    add(list, 13, "L01");
    add(list, 28, "B10");
    add(list, 3, "Ai02");
    add(list, 11, "P01");
    add(list, 6, "X01");
    add(list, 12, "S01");
    add(list, 36, "B03");         // a split point alone is never listed
    // The blocks were added in mixed order, so the expected order has to come from the families
    // and, within High, from the numbers.
    const std::vector<int> ops = BuildOperandList(list, model8());
    EXPECT_EQ(labelsOf(list, ops),
              (std::vector<std::string>{"I01", "Ai02", "Q02", "X01", "L01", "H0F", "M01", "P01", "S01", "High01",
                                        "High02", "High03", "Low01", "B02", "B10"}));
    // I01 is the label of both a split point and an input, so the labels alone cannot tell which
    // of them was listed; the type can.
    for (int i : ops) EXPECT_NE(list.At(i)->m_nType, 36);
}

TEST(OperandList, ConstantsOrderedByTheirLeadingDigits)
{
    CItemList list;
    add(list, 14, "High1A"); // the number ends at the letter: 1
    add(list, 14, "High0A"); // 0
    add(list, 14, "High01"); // 1, after High1A in list order
    // High1A and High01 both count as 1 and keep their order in the block list, so the sort has to
    // be stable. The model is a default one, and the constants are listed all the same.
    EXPECT_EQ(labelsOf(list, BuildOperandList(list, CModelInfo{})),
              (std::vector<std::string>{"High0A", "High1A", "High01"}));
}

TEST(OperandList, NumbersFromHundredOnSortByTheWholeNumber)
{
    CItemList list;
    for (const auto& [type, label] : std::vector<std::pair<int, std::string>>{
             {14, "High100"}, {24, "B100"}, {15, "Low101"}, {14, "High02"}, {24, "B02"}, {15, "Low03"},
             {14, "High10"}, {25, "B99"}, {14, "High101"}})
        add(list, type, label);
    // Compared as text, "High100" would come before "High02". B99 is of another type than B02 and
    // B100 but is sorted among them by number, so function blocks form one family.
    EXPECT_EQ(labelsOf(list, BuildOperandList(list, CModelInfo{})),
              (std::vector<std::string>{"High02", "High10", "High100", "High101", "Low03", "Low101", "B02", "B99",
                                        "B100"}));
}

TEST(OperandList, CostOfAnEntry)
{
    CItemList list;
    struct Case {
        int type;
        std::size_t commentLength;
        int cost;
    };
    // A block costs one line, a PWM block eight. A comment adds one line plus one for each full 60
    // characters: 59 characters bring the total to 2, 60 bring it to 3.
    for (const Case& c : {Case{24, 0, 1}, Case{24, 59, 2}, Case{24, 60, 3}, Case{11, 0, 8}, Case{11, 30, 9}}) {
        CItemBase& b = add(list, c.type, "B01", std::string(c.commentLength, 'c'));
        EXPECT_EQ(OperandListCost(b), c.cost) << c.type << " " << c.commentLength;
    }
}

// A break is the position of the last entry on a page. The last page has one too, so there are as
// many breaks as pages and an empty list has none.
struct PaginationCase {
    const char* name;
    std::vector<int> costs; // 1: no comment; 2: comment of 30; 8: PWM; 24: comment of 1320
    std::vector<int> breaks;
};

class Pagination : public testing::TestWithParam<PaginationCase> {};

TEST_P(Pagination, BreaksAfterTheLastEntryThatFits)
{
    CItemList list;
    std::vector<int> ops;
    // Builds a block that has the wanted cost. For 24 the comment gets (24 - 2) x 60 = 1320
    // characters, which cost 1 + 1 + 22 lines.
    for (int cost : GetParam().costs) {
        if (cost == 8) add(list, 11, "P01");
        else add(list, 24, "B01", cost == 1 ? std::string() : std::string(static_cast<std::size_t>((cost - 2) * 60), 'c'));
        ops.push_back(static_cast<int>(list.Count()) - 1);
    }
    EXPECT_EQ(PaginateOperandList(list, ops), GetParam().breaks);
}

// A page holds 22 lines. Of the PWM entries two fit (16), a third would make 24, so the break
// falls after position 1 and the rest share the next page. An entry of 24 lines fits no page; it
// gets one to itself, and the entries before and after it go on other pages.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pagination,
    testing::Values(PaginationCase{"Empty", {}, {}},
                    PaginationCase{"ExactFit", std::vector<int>(22, 1), {21}},
                    PaginationCase{"OneLineOver", std::vector<int>(23, 1), {21, 22}},
                    PaginationCase{"PwmEntries", {8, 8, 8, 1}, {1, 3}},
                    PaginationCase{"OversizeFirst", {24, 1}, {0, 1}},
                    PaginationCase{"OversizeInside", {1, 1, 24, 1}, {1, 2, 3}}),
    [](const testing::TestParamInfo<PaginationCase>& p) { return std::string(p.param.name); });

TEST(PrintPlan, PageCountPerSectionFlags)
{
    Diagram d;
    d.m_nPages = 3;
    // Alternates inputs (type 2) and outputs (type 5), numbered 1 to 15 in both families, so both
    // run past what the model has and the filter takes part in the count.
    for (int i = 0; i < 30; ++i) add(d.m_blockList, 2 + (i % 2) * 3, OperandLabel(2 + (i % 2) * 3, i / 2 + 1));
    const CModelInfo m = model8();
    struct Case {
        bool diagram, operands, hmi;
        int pages;
    };
    // 12 inputs and 8 outputs listed: 20 lines, one list page.
    for (const Case& c : {Case{true, true, true, 5}, Case{false, false, false, 0}, Case{true, false, false, 3},
                          Case{false, true, false, 1}, Case{false, false, true, 1}, Case{false, true, true, 2}}) {
        d.m_info.printDiagram = c.diagram;
        d.m_info.printOperands = c.operands;
        d.m_info.printHmi = c.hmi;
        const PrintPlan plan = MakePrintPlan(d, &m);
        // The list is paginated even when its section is switched off; the flags change the page
        // count, not the breaks.
        EXPECT_EQ(plan.listPages(), 1);
        EXPECT_EQ(plan.pageCount(), c.pages) << c.diagram << c.operands << c.hmi;
    }
}

TEST(PrintPlan, SectionsFollowEachOther)
{
    PrintPlan plan;
    plan.diagramPages = 2;
    plan.operands = {0, 1, 2, 3};
    // Entries 0 and 1 are on the first list page, 2 and 3 on the second. ListRange takes the job's
    // page number and gives a half-open range, so page 3 yields 0 to 2 with 2 excluded.
    plan.pageBreaks = {1, 3};
    EXPECT_EQ(plan.pageCount(), 5);
    EXPECT_EQ(plan.SectionOf(2), PrintSection::Diagram);
    EXPECT_EQ(plan.SectionOf(3), PrintSection::OperandList);
    EXPECT_EQ(plan.ListRange(3), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(plan.ListRange(4), (std::pair<int, int>{2, 4}));
    EXPECT_EQ(plan.SectionOf(5), PrintSection::TextDisplays);
    EXPECT_EQ(plan.SectionOf(6), PrintSection::None);
    // Changing the flag on the finished plan is enough, because sections are worked out on each
    // call. The two list pages move to 1 and 2 and the text displays to 3.
    plan.printDiagram = false; // the list starts at page 1, the text displays follow it
    EXPECT_EQ(plan.SectionOf(1), PrintSection::OperandList);
    EXPECT_EQ(plan.SectionOf(3), PrintSection::TextDisplays);
}

TEST(PrintPlan, WithoutBlocksNoListPages)
{
    Diagram d;
    const CModelInfo m = model8();
    const PrintPlan plan = MakePrintPlan(d, &m);
    EXPECT_EQ(plan.listPages(), 0);
    // An empty list adds no page, not even one with just a header. What remains is one diagram
    // page and the page of text displays.
    EXPECT_EQ(plan.pageCount(), 2);
}

} // namespace
} // namespace dorvik
