#pragma once
// The diagram file (".vfx"): a byte stream of little-endian ints and floats and
// length-prefixed strings. It holds the header string, the relay settings, the model
// index, the station number, the analog channel settings and the 40 user glyphs, then
// the comments, the blocks by type code, the wires and the link table. Files of the
// first version ("KDV Ver:0.1") carry a parameter text per block and one more word per
// pin; everything is written in the current version.
//
// Reading takes the whole file before anything is handed over, and content as stored:
// labels and resource numbers the model does not offer, the station number, screen
// bytes and bytes after the last section. A record of a type without a block class is
// passed over. Refused, with the reason, is a file that ends early (also a count or
// length that runs past its end) and one holding what no diagram can: a model index
// outside the table, a page count outside 1 to 8, a field outside its block class's
// values (a mode, a time base, a pin direction or number, a glyph slot) or a position
// beyond the canvas of eight pages.
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelFiles.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::string_view VfxHeader = "KDV Ver:0.3";
inline constexpr std::string_view VfxHeaderFirstVersion = "KDV Ver:0.1";
// The built-in 16 by 16 glyphs a screen may name: 6 rows of 16 slots.
inline constexpr int BuiltInGlyphSlots = 96;
// Bytes of a text-display screen that start a two-cell glyph.
inline constexpr std::uint8_t ScreenBuiltInGlyph = 0xFF;
inline constexpr std::uint8_t ScreenUserGlyph = 0xFE;
inline constexpr int UserGlyphByteOffset = 5; // a user glyph n is stored as n + 5

// Everything a diagram file holds.
struct VfxContent {
    std::string header{VfxHeader};
    int modelIndex = 0;
    Diagram diagram;
};

struct VfxStatus {
    bool ok = true;
    std::string error; // the reason a file was refused, for the user
    explicit operator bool() const { return ok; }
};

// The whole file of a diagram, in the current version.
std::vector<std::uint8_t> WriteVfx(const Diagram& diagram, int modelIndex);

// Reads a whole file into `out`, which is touched only when the file is sound; the
// model table only bounds the model index. Simulated analog values and frequencies of the analog
// and high-speed input blocks are set in out.diagram as the blocks are read.
VfxStatus ReadVfx(std::span<const std::uint8_t> bytes, const std::vector<CModelInfo>& models, VfxContent& out);

// The string forms of the file, for the tests and the tools that share them: a length
// prefix of 1, 3 or 7 bytes and the bytes; a reader also takes the 16-bit character
// form, which it turns into UTF-8.
void AppendVfxString(std::vector<std::uint8_t>& out, std::string_view text);

} // namespace dorvik
