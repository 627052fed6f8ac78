// The LCD cell writers and the menu words that every screen family of the panel uses.
#include "diagram/panel/PanelScreenBase.h"

#include "diagram/model/CItemBase.h"
#include "diagram/model/GlyphFont.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace dorvik {

namespace {

constexpr std::array<MenuWords, 7> Words{{
    {"PROGRAM", "PARAMETER", "RUN", "STOP", "CLEAR PROG.", "WRITE", "READ", "SET", "CLOCK",
     "ANALOG", "PASSWORD", "LANGUAGE", "INITIAL", "YES", "NO", "PROG.", "LADDER", "ENGLISH",
     {"SU", "MO", "TU", "WE", "TH", "FR", "SA"}},
    {"PROGRAMME", "PARAMETRE", "RUN", "STOP", "EFFACE PRG.", "ECRIRE", "LIRE", "CONFIG.", "HORLOGE",
     "ANALOG.", "MOT PASSE", "LANGUE", "INITIAL", "OUI", "NON", "PRG.", "LADDER", "FRANCAIS",
     {"DI", "LU", "MA", "ME", "JE", "VE", "SA"}},
    {"PROGRAMA", "PARAMETRO", "RUN", "STOP", "BORRAR PRG.", "ESCRIBIR", "LEER", "AJUSTE", "RELOJ",
     "ANALOGICO", "CONTRASENA", "IDIOMA", "INICIAL", "SI", "NO", "PRG.", "LADDER", "ESPANOL",
     {"DO", "LU", "MA", "MI", "JU", "VI", "SA"}},
    {"PROGRAMMA", "PARAMETRO", "RUN", "STOP", "CANC. PRG.", "SCRIVERE", "LEGGERE", "IMPOSTA", "OROLOGIO",
     "ANALOGICO", "PASSWORD", "LINGUA", "INIZIALE", "SI", "NO", "PRG.", "LADDER", "ITALIANO",
     {"DO", "LU", "MA", "ME", "GI", "VE", "SA"}},
    {"PROGRAMM", "PARAMETER", "RUN", "STOP", "LOESCH PRG.", "SCHREIBEN", "LESEN", "EINSTELL.", "UHR",
     "ANALOG", "PASSWORT", "SPRACHE", "INITIAL", "JA", "NEIN", "PRG.", "LADDER", "DEUTSCH",
     {"SO", "MO", "DI", "MI", "DO", "FR", "SA"}},
    {"PROGRAMA", "PARAMETRO", "RUN", "STOP", "APAGAR PRG", "ESCREVER", "LER", "AJUSTE", "RELOGIO",
     "ANALOGICO", "SENHA", "IDIOMA", "INICIAL", "SIM", "NAO", "PRG.", "LADDER", "PORTUGUES",
     {"DO", "SE", "TE", "QU", "QU", "SE", "SA"}},
    // The initial program mode is the choice between the ladder and the block program
    // ("program choice"); the block program is named by the program word, as item 0.
    {"程序", "参数", "运行", "停止", "清除程序", "写入", "读入", "系统设置", "时钟",
     "模拟量", "密码", "语言", "程序选择", "是", "否", "程序", "梯形图", "简体中文",
     {"日", "一", "二", "三", "四", "五", "六"}},
}};


} // namespace

const MenuWords& WordsFor(int language)
{
    if (language < 1 || language > 7) return Words[0];
    return Words[static_cast<std::size_t>(language - 1)];
}

int PanelScreenBase::Cursor() const { return std::clamp(s_.m_nLcdCursor, 0, LcdCells - 1); }

void PanelScreenBase::Blank(int from, int to)
{
    for (int i = std::max(from, 0); i <= std::min(to, LcdCells - 1); ++i)
        s_.m_lcd[static_cast<std::size_t>(i)] = Glyph::Blank;
}

void PanelScreenBase::Put(int cell, int glyph)
{
    if (cell >= 0 && cell < LcdCells) s_.m_lcd[static_cast<std::size_t>(cell)] = glyph;
}

void PanelScreenBase::PutText(int cell, std::string_view text)
{
    for (char ch : text) {
        Put(cell++, ch == ' ' ? Glyph::Blank : LcdGlyphFromCharCode(static_cast<std::uint8_t>(ch)));
    }
}

void PanelScreenBase::PutTwoDigits(int cell, int value)
{
    value = std::clamp(value, 0, 99);
    Put(cell, DigitGlyph(value / 10));
    Put(cell + 1, DigitGlyph(value % 10));
}

namespace {
// The length in bytes of the UTF-8 character that starts with `lead`.
std::size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

int PanelScreenBase::PutWord(int cell, std::string_view word, int cells)
{
    return PutWordIn(Language() == ChineseLanguage, cell, word, cells);
}

int PanelScreenBase::PutWordIn(bool chinese, int cell, std::string_view word, int cells)
{
    if (cell < 0 || cell >= LcdCells || cells <= 0) return 0;
    // A word never runs into the next line.
    const int end = std::min(cell + cells, (cell / 12 + 1) * 12);
    if (!chinese) {
        const auto text = word.substr(0, static_cast<std::size_t>(end - cell));
        PutText(cell, text);
        return static_cast<int>(text.size());
    }
    int at = cell;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(word[i]));
        const int slot = BuiltinGlyphSlot(word.substr(i, length));
        i += length;
        if (slot < 0) continue;
        // Only whole pairs: a character that would leave its second cell outside the
        // word's cells is left out, with the rest of the word.
        if (at + 2 > end) break;
        Put(at, Glyph::BuiltinPair);
        Put(at + 1, slot);
        at += 2;
    }
    return at - cell;
}

void PanelScreenBase::WriteWeekdayLetters(int weekday, int cellA, int cellB)
{
    if (weekday < 0 || weekday > 6) return;
    const auto w = WordsFor(Language()).weekdays[static_cast<std::size_t>(weekday)];
    if (Language() == ChineseLanguage) {
        // One character in two cells; a pair whose cells are not side by side on one
        // line is not written.
        if (cellB == cellA + 1 && cellA / 12 == cellB / 12) PutWord(cellA, w, 2);
        return;
    }
    Put(cellA, LcdGlyphFromChar(w[0]));
    Put(cellB, LcdGlyphFromChar(w[1]));
}

const CItemBase* PanelScreenBase::FindBlock(std::string_view label) const
{
    const int i = d_.m_blockList.FindLabel(label);
    return i < 0 ? nullptr : d_.m_blockList.At(i);
}

bool PanelScreenBase::HasBlock(std::string_view label, int type) const
{
    for (const CItemBase& b : d_.m_blockList) {
        if (b.m_strLabel == label && b.m_nType == type) return true;
    }
    return false;
}

} // namespace dorvik
