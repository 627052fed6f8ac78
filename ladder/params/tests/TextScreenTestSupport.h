#pragma once
// Programs and screen rows for the text-screen editor's tests.
#include "ladder/params/CharPalette.h"
#include "ladder/params/TextFieldForm.h"
#include "ladder/params/TextScreenEditorGrids.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/program/tests/TextScreenRows.h"

#include <memory>
#include <string>

namespace selvan::test {

// A new program as File New leaves it: blank screens, default block records.
inline std::unique_ptr<ProgramTables> NewProgram(int model = 0)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    t->setting(Setting::ModelCode) = model;
    ResetForNewProgram(*t, "/");
    LoadDefaultParams(*t);
    return t;
}

// A screen of blank rows with the given rows (each padded to 12 cells) from row 0.
inline TextScreenCellsArray Screen(std::initializer_list<std::string> rows)
{
    TextScreenCellsArray s{};
    s.fill(' ');
    int r = 0;
    for (const std::string& row : rows) {
        const std::string cells = Plain(row);
        for (int c = 0; c < TextScreenColumns; ++c)
            s[static_cast<std::size_t>(r * TextScreenColumns + c)] = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(c)]);
        ++r;
    }
    return s;
}

inline std::string RowText(const TextScreenCellsArray& s, int r)
{
    return std::string(s.begin() + r * TextScreenColumns, s.begin() + (r + 1) * TextScreenColumns);
}

// A stored screen of the program tables set from rows, as Screen() builds them.
inline void SetStoredScreen(ProgramTables& t, int n, const TextScreenCellsArray& cells)
{
    std::copy(cells.begin(), cells.end(), t.textScreen(n).begin());
}


// An inline field: the inline marker, then the field's letter, number and placeholders.
inline std::string Inline(const std::string& field) { return std::string(1, F2) + field; }

// The palette cell that offers `code`; the empty cell for a code the palette lacks.
inline GridCell PaletteCellOf(std::uint8_t code)
{
    const auto& codes = CharPaletteCodes();
    for (int i = 0; i < CharPaletteUsedCells; ++i)
        if (codes[static_cast<std::size_t>(i)] == code) return GridCell{i % CharPaletteColumns, i / CharPaletteColumns};
    return GridCell{CharPaletteColumns - 1, CharPaletteRows - 1};
}

} // namespace selvan::test
