#pragma once
// The block list without its window: which blocks it lists and in what order, one row
// per listed block with its texts already formatted, the list item text and icon, and
// the description shown for a selected item.
#include "diagram/model/CItemList.h"
#include "diagram/model/ModelInfo.h"
#include "platform/StringTable.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dorvik {

struct BlockListRow {
    int m_nModeNo = 0;
    int m_nType = 0;
    int m_nBlockIndex = 0;
    std::string m_strModeNo;
    std::string m_strTimeBase1;
    std::string m_strTimeBase2;
    std::string m_strValue1;
    std::string m_strValue2;
    std::string m_strComment;
    std::array<std::string, 8> m_strPeriod;
    std::array<std::string, 8> m_strWidth;
    std::string m_strTypeName;
    std::string m_strLinkCount;
    std::string m_strLinkOperand;
    std::string m_strLinkFirstBit;
    std::string m_strFixedTime;
    std::string m_strUpper;
    std::string m_strLower;
    std::string m_strDays;
    std::string m_strOnTime;
    std::string m_strOffTime;
    std::string m_strYears;
    std::string m_strOnDate;
    std::string m_strOffDate;
    std::string m_strShiftKind;
    std::string m_strShiftSteps;
    // The list item: its text and the index of its 48-pixel icon.
    std::string m_strItemText;
    int m_nImage = 0;
};

// The operand label of number n (1 to 15) with a kind prefix ("I0" + 'A' = "I0A");
// larger numbers add nothing to the prefix.
std::string MakeOperandLabel(int n, int itemType);

// The index of the first block (of `among`, in that order) with exactly this label that
// is not a split block; -1 when none.
int FindListedBlock(const CItemList& blocks, const std::vector<int>& among, const std::string& label);

// The listed blocks in list order: operand kinds by number up to the model's counts,
// then the constants by number, then B01 to B99. `among`: the blocks searched (every
// block, or the selection in selection order).
std::vector<int> BuildRowOrder(const CItemList& blocks, const std::vector<int>& among, const CModelInfo& model);

// The labels of the listed blocks, in order, and the same labels found again in the
// blocks after an edit that may have removed blocks (split pairs) and so moved indices;
// a label no block bears any more is left out.
std::vector<std::string> OrderLabels(const CItemList& blocks, const std::vector<int>& order);
std::vector<int> ResolveOrder(const CItemList& blocks, const std::vector<std::string>& labels);

// The row of one block; nothing for the types the list leaves out.
std::optional<BlockListRow> BuildRow(const CItemBase& block, int blockIndex, const platform::StringTable& strings);
// The rows of the order, in order.
std::vector<BlockListRow> BuildRows(const CItemList& blocks, const std::vector<int>& order,
                                    const platform::StringTable& strings);
// The description of a row, lines joined by a line feed.
std::string RowDetails(const BlockListRow& row, const platform::StringTable& strings);

// Number texts of the rows.
std::string FormatTimerPreset(double preset, int base);
std::string FormatPwmColumn(int value);

} // namespace dorvik
