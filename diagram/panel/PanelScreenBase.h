#pragma once
// What every screen family of the emulated panel works on: the diagram, the host and the
// shared panel state, with the writers of LCD cells and the menu words of the panel's
// language that all screens use. A family reaches another only through the references
// it is built with.
#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelHost.h"
#include "diagram/panel/PanelState.h"

#include <array>
#include <string_view>

namespace dorvik {

class CItemBase;

// The menu words of the relay in its seven menu languages (1 English, 2 French,
// 3 Spanish, 4 Italian, 5 German, 6 Portuguese, 7 Chinese). Latin item texts fit in 11
// cells. The Chinese words are written in the characters of the built-in glyph table:
// each character shows as a pair of cells, 1216 and its glyph number.
struct MenuWords {
    std::string_view program, param, run, stop, clear, write, read, set, clock, analog,
        password, language, initial, yes, no, progWord, ladder, ownName;
    std::array<std::string_view, 7> weekdays;
};

inline constexpr int ChineseLanguage = 7;

// The words of a menu language; a language outside 1..7 (only a relay's settings reply
// can bring one) takes the English words.
const MenuWords& WordsFor(int language);

class PanelScreenBase {
protected:
    PanelScreenBase(Diagram& diagram, PanelHost& host, PanelState& state)
        : d_(diagram), host_(host), s_(state)
    {
    }
    ~PanelScreenBase() = default;
    PanelScreenBase(const PanelScreenBase&) = delete;
    PanelScreenBase& operator=(const PanelScreenBase&) = delete;

public:
    bool Live() const { return host_.IsSimulating() || host_.IsMonitoring(); }
    bool Running() const { return host_.IsDeviceRun(); }
    int Language() const { return d_.m_settings.m_nLanguage; }
    int Password() const { return d_.m_settings.m_nPassword; }
    int Cursor() const;
    void RefreshGlyph() { s_.m_nGlyphUnderCursor = s_.m_lcd[static_cast<std::size_t>(Cursor())]; }
    void RestoreCursorCell() { s_.m_lcd[static_cast<std::size_t>(Cursor())] = s_.m_nGlyphUnderCursor; }

    void Blank(int from, int to);
    void Put(int cell, int glyph);
    void PutText(int cell, std::string_view text);
    void PutTwoDigits(int cell, int value);
    // A menu word of the panel's language from `cell` in at most `cells` cells and never
    // past the end of its line: Latin letters a cell each, Chinese characters as whole
    // pairs 1216 n. Returns the cells written.
    int PutWord(int cell, std::string_view word, int cells);
    int PutWordIn(bool chinese, int cell, std::string_view word, int cells);
    // The two letters (or the one Chinese character) of a weekday 0 Sunday .. 6.
    void WriteWeekdayLetters(int weekday, int cellA, int cellB);

    // The diagram's block of a label, or nullptr.
    const CItemBase* FindBlock(std::string_view label) const;
    // A block's words in the run-time table.
    BlockRunState& RunOf(const CItemBase& block) { return host_.RunState().Of(block); }
    int ValueOf(const CItemBase& block) const { return host_.RunState().Of(block).m_nValue; }
    const BlockRunState& RunWords(const CItemBase& block) const { return host_.RunState().Of(block); }
    bool HasBlock(std::string_view label, int type) const;

protected:
    Diagram& d_;
    PanelHost& host_;
    PanelState& s_;
};

} // namespace dorvik
