#pragma once
// Numbers of the texts of the screen editor and the user glyph editor.
namespace dorvik {

inline constexpr int StrScreenEditorTitle = 40230;
inline constexpr int StrScreenChoice = 40231;
inline constexpr int StrScreenShown = 40232;
inline constexpr int StrScreenRowField = 40233;
inline constexpr int StrScreenFixedRow = 40234;
inline constexpr int StrScreenApplyText = 40235;
inline constexpr int StrScreenClear = 40236;
inline constexpr int StrPageCharacters = 40237;
inline constexpr int StrPageBuiltin = 40238;
inline constexpr int StrPageUser = 40239;
inline constexpr int StrEditUserGlyphs = 40240;
inline constexpr int StrAnalogSettings = 40241;
inline constexpr int StrScreenBlocks = 40242;
inline constexpr int StrScreenValues = 40243;
inline constexpr int StrGlyphEditorTitle = 40245;
inline constexpr int StrGlyphClear = 40246;
inline constexpr int StrGlyphFetch = 40247;
inline constexpr int StrGlyphText = 40248;
// The close question of the screen editor.
inline constexpr int StrScreensChanged = 62240;
// A character typed into the fixed text that no display cell shows: where the user
// glyph page is offered (a Chinese system), with the advice to put a Chinese character
// on another row as a user glyph; elsewhere with the characters the display has.
inline constexpr int StrFixedTextNoCell = 62247;
inline constexpr int StrFixedTextNoCellPlain = 62248;
// What a paste into the fixed text left out for want of cells.
inline constexpr int StrFixedTextLeftOut = 62249;

} // namespace dorvik
