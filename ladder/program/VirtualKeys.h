#pragma once
// Virtual-key codes: the numbers by which the client hands keys to the editor (LastKey).
// Letters and digits are their upper-case ASCII codes.
namespace selvan::vk {

constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;          // Alt
constexpr int Pause = 19;
constexpr int Capital = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;         // Page Up
constexpr int Next = 34;          // Page Down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;        // '0'..'9' = 48..57
constexpr int LetterA = 65;       // 'A'..'Z' = 65..90
constexpr int Numpad0 = 96;       // 96..105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;           // F1..F12 = 112..123
constexpr int NumLock = 144;
constexpr int OemSemicolon = 186;
constexpr int OemPlus = 187;
constexpr int OemComma = 188;
constexpr int OemMinus = 189;
constexpr int OemPeriod = 190;
constexpr int OemSlash = 191;
constexpr int OemTilde = 192;
constexpr int OemOpenBracket = 219;
constexpr int OemBackslash = 220;
constexpr int OemCloseBracket = 221;
constexpr int OemQuote = 222;

constexpr int letter(char c) { return LetterA + (c - 'A'); }

} // namespace selvan::vk
