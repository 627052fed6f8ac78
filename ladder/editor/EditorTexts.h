#pragma once
// String numbers of the editor's messages (texts in the language resources).
namespace selvan {

namespace EditorText {
constexpr int Caption = 1011;
constexpr int DeleteRowQuestion = 1022;     // "%d": the display row number
constexpr int DeleteRowCaption = 1016;
constexpr int NoRoomToPaste = 6001;
constexpr int BlocksAlreadyUsed = 6002;     // "%s": the list of used blocks ("T3 C1 ")
constexpr int ModelLacksBlock = 6003;       // "%c": the block letter
constexpr int ModelLacksOperand = 6004;     // "%c": the operand letter
} // namespace EditorText

} // namespace selvan
