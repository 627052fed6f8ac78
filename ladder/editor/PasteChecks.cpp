/*
 * Decides whether held rows may go into a program. A single pass over the rows collects the coil
 * blocks that the program already uses and notes the model-dependent kinds the rows name. The
 * messages are chosen only after that pass, so one notice can list all the clashing blocks, and a
 * clash is reported before a kind the model lacks.
 */
#include "ladder/editor/PasteChecks.h"

#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/program/Operands.h"

#include <string>

namespace selvan {

std::optional<platform::Message> CheckPasteBlocks(const ProgramTables& t, const RowClipboard& clip)
{
    const BlockUsageMarks used = MarkProgramBlocks(t);
    bool comparators = false, textDisplays = false, pwm = false, dataLinks = false;
    std::string list;
    const auto appendIfUsed = [&](UsageKind kind, int number) {
        if (!used.IsMarked(kind, number)) return;
        list += UsageKindLetter[static_cast<int>(kind)];
        list += numberCharacter(number);
        list += ' ';
    };

    for (const HeldRow& row : clip.Rows) {
        if (row.Flag == 1) continue;
        // Contacts are searched for G alone, in either case of the letter; H, P and L are looked
        // for only in the coil's second byte.
        for (int c : ContactColumn) {
            const std::uint8_t letter = row.Grid[static_cast<std::size_t>(c)];
            if (letter == 'G' || letter == 'g') comparators = true;
        }
        const std::uint8_t letter = row.Grid[CoilColumn + 1];
        switch (letter) {
        case 'G': comparators = true; break;
        case 'H': textDisplays = true; break;
        case 'P': pwm = true; break;
        case 'L': dataLinks = true; break;
        default: break;
        }
        if (const auto block = CoilBlockOf(row.Grid[CoilColumn], letter, row.Grid[CoilColumn + 2])) {
            appendIfUsed(block->Kind, block->Number);
            // A paired coil takes two neighbouring numbers: for number 3 both 3 and 4 are tested,
            // and each is listed only if the program uses it.
            if (block->Paired) appendIfUsed(block->Kind, block->Number + 1);
        }
    }

    if (!list.empty()) return EditorNotice(EditorText::BlocksAlreadyUsed, {list});

    const int model = t.ModelCode();
    if (comparators && !ModelHasComparators(model)) return EditorNotice(EditorText::ModelLacksBlock, {"G"});
    if (textDisplays && !ModelHasTextDisplays(model)) return EditorNotice(EditorText::ModelLacksBlock, {"H"});
    if (pwm && !ModelHasPwm(model)) return EditorNotice(EditorText::ModelLacksBlock, {"P"});
    if (dataLinks && !ModelHasDataLinks(model)) return EditorNotice(EditorText::ModelLacksBlock, {"L"});
    return std::nullopt;
}

} // namespace selvan
