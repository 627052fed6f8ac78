/*
 * Decides what each page of a print job holds. MakePrintPlan copies the diagram's flags, gathers
 * the operands by looking up their labels, and cuts that list into pages by the lines each entry
 * needs. Afterwards the plan answers by page number: SectionOf finds the section, PageInSection
 * the position within it, and ListRange the entries to print. The operands are indices into the
 * block list, so a plan holds only until blocks are added, removed or reordered.
 */
#include "diagram/print/PrintPlan.h"

#include "diagram/model/Diagram.h"
#include "diagram/model/ItemType.h"
#include "diagram/print/OperandTexts.h"

#include <algorithm>
#include <array>

namespace dorvik {

namespace {

constexpr std::size_t CommentLineChars = 60;

struct Family {
    int kind;
    // Points at the model's count that limits the family, so one loop serves them all. Kinds 2 and
    // 4 share the count of inputs.
    int CModelInfo::*count;
};

// Families 1 to 12 of the operand list, in print order.
constexpr std::array<Family, 12> NumberedFamilies = {{
    {2, &CModelInfo::m_nInputs},
    {3, &CModelInfo::m_nAnalogInputs},
    {4, &CModelInfo::m_nInputs},
    {5, &CModelInfo::m_nOutputs},
    {6, &CModelInfo::m_nXInputs},
    {7, &CModelInfo::m_nYOutputs},
    {13, &CModelInfo::m_nLinks},
    {10, &CModelInfo::m_nTextDisplays},
    {8, &CModelInfo::m_nMarkers},
    {9, &CModelInfo::m_nNMarkers},
    {11, &CModelInfo::m_nPwm},
    {12, &CModelInfo::m_nShift},
}};

} // namespace

std::string OperandLabel(int kind, int number)
{
    // One hex digit: 9 gives "9" and 12 gives "C". Outside 0 to 15 it stays empty.
    std::string digit;
    if (number >= 0 && number <= 9) digit = std::string(1, static_cast<char>('0' + number));
    else if (number >= 10 && number <= 15) digit = std::string(1, static_cast<char>('A' + number - 10));
    const char* prefix = "";
    switch (kind) {
    case 2: prefix = "I0"; break;
    case 3: prefix = "Ai0"; break;
    case 4: prefix = "HS-I0"; break;
    case 5: prefix = "Q0"; break;
    case 6: prefix = "X0"; break;
    case 7: prefix = "Y0"; break;
    case 8: prefix = "M0"; break;
    case 9: prefix = "N0"; break;
    case 10: prefix = "H0"; break;
    case 11: prefix = "P0"; break;
    case 12: prefix = "S0"; break;
    case 13: prefix = "L0"; break;
    default: break;
    }
    return prefix + digit;
}

int FindBlockByLabel(const CItemList& blocks, std::string_view label)
{
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        const CItemBase* b = blocks.At(static_cast<std::ptrdiff_t>(i));
        // Split points can carry a label too, so they are passed over to reach the real block.
        // Among several blocks of one label, the lowest index wins.
        if (b && b->m_strLabel == label && b->m_nType != ItemType::Split) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> BuildOperandList(const CItemList& blocks, const CModelInfo& model)
{
    std::vector<int> list;
    const auto add = [&](std::string_view label) {
        // Operands of the model that the diagram does not use are left out silently.
        if (const int i = FindBlockByLabel(blocks, label); i >= 0) list.push_back(i);
    };
    for (const Family& f : NumberedFamilies)
        for (int n = 1; n <= model.*(f.count); ++n) add(OperandLabel(f.kind, n));
    for (const char* prefix : {"High", "Low"}) {
        for (const std::size_t i : ConstantBlocksInOrder(blocks, prefix)) {
            const CItemBase* b = blocks.At(static_cast<std::ptrdiff_t>(i));
            // A split point bearing the label is never listed: the search by label skips it.
            if (b && b->m_nType != ItemType::Split) add(b->m_strLabel);
        }
    }
    // These labels are decimal with two digits, unlike the hex digit of OperandLabel, and so are
    // built here.
    for (int n = 1; n <= 99; ++n) add((n < 10 ? "B0" : "B") + std::to_string(n));
    // Function blocks numbered beyond 99, by their whole number, each label once.
    std::string last;
    for (const std::size_t i : ConstantBlocksInOrder(blocks, "B")) {
        const std::string& label = blocks.At(static_cast<std::ptrdiff_t>(i))->m_strLabel;
        // Numbers below 100 were added by the loop above. The comparison sees only the label
        // before, so it relies on equal labels following one another.
        if (LabelNumberAfter(label, 1) < 100 || label == last) continue;
        last = label;
        add(label);
    }
    return list;
}

int OperandListCost(const CItemBase& block)
{
    // 59 characters cost 0 + 2 = 2 lines, 60 cost 3 and 130 cost 4; a PWM block with 130
    // characters costs 11.
    int cost = block.m_strComment.empty() ? 1 : static_cast<int>(CommentLength(block.m_strComment) / CommentLineChars) + 2;
    if (block.m_nType == ItemType::Pwm) cost += 7;
    return cost;
}

std::vector<int> PaginateOperandList(const CItemList& blocks, const std::vector<int>& operands)
{
    std::vector<int> breaks;
    int sum = 0;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const CItemBase* b = blocks.At(operands[i]);
        const int cost = b ? OperandListCost(*b) : 1;
        sum += cost;
        // Costs of 10, 10 and 4 reach 24 at the third entry, so the page closes at index 1 and the
        // sum restarts at 4; the breaks become 1 and 2. Without i > 0, an oversized first entry
        // would close a page before it at index -1. An entry is never divided.
        if (sum > OperandLinesPerPage && i > 0) {
            breaks.push_back(static_cast<int>(i) - 1);
            sum = cost;
        }
    }
    // The last page is closed here, so the breaks are empty only when there are no operands.
    if (!operands.empty()) breaks.push_back(static_cast<int>(operands.size()) - 1);
    return breaks;
}

int PrintPlan::pageCount() const
{
    return (printDiagram ? diagramPages : 0) + (printOperands ? listPages() : 0) + (printHmi ? hmiPages : 0);
}

PrintSection PrintPlan::SectionOf(int page) const
{
    if (page < 1) return PrintSection::None;
    // A section that is switched off counts as zero pages and the later ones move up. With 3
    // diagram pages, 2 list pages and 1 display page, page 5 is a list page and page 6 the
    // displays.
    const int d = printDiagram ? diagramPages : 0;
    if (page <= d) return PrintSection::Diagram;
    const int l = printOperands ? listPages() : 0;
    if (page <= d + l) return PrintSection::OperandList;
    if (printHmi && page <= d + l + hmiPages) return PrintSection::TextDisplays;
    return PrintSection::None;
}

int PrintPlan::PageInSection(int page) const
{
    const int d = printDiagram ? diagramPages : 0;
    const int l = printOperands ? listPages() : 0;
    switch (SectionOf(page)) {
    case PrintSection::Diagram: return page;
    case PrintSection::OperandList: return page - d;
    case PrintSection::TextDisplays: return page - d - l;
    case PrintSection::None: break;
    }
    return 0;
}

std::pair<int, int> PrintPlan::ListRange(int page) const
{
    if (SectionOf(page) != PrintSection::OperandList) return {0, 0};
    const int k = PageInSection(page);
    // The section test above keeps k between 1 and listPages(), so both indices are valid. With
    // breaks 1 and 2, list page 2 starts at 1 + 1 = 2 and ends before 3.
    const int first = k == 1 ? 0 : pageBreaks[static_cast<std::size_t>(k - 2)] + 1;
    return {first, pageBreaks[static_cast<std::size_t>(k - 1)] + 1};
}

PrintPlan MakePrintPlan(const Diagram& diagram, const CModelInfo* model)
{
    PrintPlan plan;
    plan.printDiagram = diagram.m_info.printDiagram;
    plan.printOperands = diagram.m_info.printOperands;
    plan.printHmi = diagram.m_info.printHmi;
    plan.diagramPages = diagram.m_nPages;
    // Without a model the operands and breaks stay empty, and the list section takes no pages even
    // when its flag is set.
    if (model) plan.operands = BuildOperandList(diagram.m_blockList, *model);
    plan.pageBreaks = PaginateOperandList(diagram.m_blockList, plan.operands);
    return plan;
}

} // namespace dorvik
