#pragma once
// What one print job or preview prints: the operand list (the blocks the operand-list
// pages show, in print order), its division into pages, and the sections of the
// printout: the diagram pages, the operand-list pages and the text-display page, in
// this order, each only when its flag is set.
#include "diagram/model/CItemList.h"
#include "diagram/model/DiagramInfo.h"
#include "diagram/model/ModelInfo.h"

#include <string>
#include <vector>

namespace dorvik {

class Diagram;

// The label of an operand: the prefix of the kind and the number as one hex digit
// ("I0" and 12 give "I0C"); a number above 15 gives the prefix alone, and a kind
// without a prefix the digit alone.
std::string OperandLabel(int kind, int number);
// The index of the first block with exactly this label that is not a split point; -1.
int FindBlockByLabel(const CItemList& blocks, std::string_view label);
// The operand list: indices into `blocks`, family by family (inputs, analog inputs,
// high-speed inputs, outputs, X, Y, links, text displays, markers, N markers, PWM,
// shift registers, the High and the Low constants, B01 to B99), each family's numbers
// held to the model's count of its kind.
std::vector<int> BuildOperandList(const CItemList& blocks, const CModelInfo& model);

// Printed lines of one entry: 1 without a comment, else the comment's length / 60 + 2;
// a PWM block 7 more for its eight rows of settings.
int OperandListCost(const CItemBase& block);
inline constexpr int OperandLinesPerPage = 22;
// One entry per operand-list page: the index in `operands` of the page's last entry.
std::vector<int> PaginateOperandList(const CItemList& blocks, const std::vector<int>& operands);

enum class PrintSection { None, Diagram, OperandList, TextDisplays };

struct PrintPlan {
    bool printDiagram = true;
    bool printOperands = true;
    bool printHmi = true;
    int diagramPages = 1;
    std::vector<int> operands;   // indices into the block list
    std::vector<int> pageBreaks; // per operand-list page, its last entry in `operands`
    int hmiPages = 1;

    int listPages() const { return static_cast<int>(pageBreaks.size()); }
    int pageCount() const;
    // The section of printed page p (1-based) and, for an operand-list page, the range
    // [first, end) of `operands` it shows.
    PrintSection SectionOf(int page) const;
    std::pair<int, int> ListRange(int page) const;
    // The page's number within its section, 1-based; 0 outside every section.
    int PageInSection(int page) const;
};

// The plan of a job for the diagram as it stands: its flags, its page count and the
// operand list of the model (no model: no operand list).
PrintPlan MakePrintPlan(const Diagram& diagram, const CModelInfo* model);

} // namespace dorvik
