#pragma once
// String numbers of the editor's messages (texts in the language resources).
#include "platform/Messages.h"

#include <string>
#include <utility>
#include <vector>

namespace selvan {

namespace EditorText {
constexpr int Caption = 1011;
constexpr int DeleteRowQuestion = 1022;     // "%d": the display row number
constexpr int DeleteRowCaption = 1016;
constexpr int NoRoomToPaste = 6001;
constexpr int BlocksAlreadyUsed = 6002;     // "%s": the list of used blocks ("T3 C1 ")
constexpr int ModelLacksBlock = 6003;       // "%c": the block letter
constexpr int ModelLacksOperand = 6004;     // "%c": the operand letter
// Find and replace.
constexpr int UsedMoreThanOnce = 5003;
constexpr int OperandNotFound = 6005;       // "%s": the operand
constexpr int SymbolNotFound = 6006;        // "%s": the symbol name
constexpr int FindCaption = 6007;
constexpr int ReplaceQuestion = 6008;       // "%s", "%s": operand, replacement
constexpr int ReplaceAllQuestion = 6009;
constexpr int ReplaceCaption = 6010;
constexpr int FieldNotAnOperand = 6011;     // "%s": the field
constexpr int FieldBadNumber = 6012;        // "%s", "%c", "%c": the field, lowest and highest number
constexpr int FieldKindMissing = 6013;      // "%s", "%c": the field, its letter
constexpr int FindFieldCaption = 6014;
constexpr int ReplacementFieldCaption = 6015;
constexpr int ReplaceConflict = 6016;       // "%s", "%s": operand, replacement
constexpr int ReplaceConflictSkip = 6017;
} // namespace EditorText

// A notice of the editor: warning beep, the text, caption 1011 and the information icon.
inline platform::Message EditorNotice(int textId, std::vector<std::string> args = {})
{
    platform::Message m;
    m.textId = textId;
    m.captionId = EditorText::Caption;
    m.icon = platform::MessageIcon::Information;
    m.beep = true;
    m.args = std::move(args);
    return m;
}

} // namespace selvan
