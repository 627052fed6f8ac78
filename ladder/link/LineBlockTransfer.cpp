/*
 * Turns four ladder lines of the program grid into the fixed-position text that travels to and
 * from the relay, and back. Encoding copies contact and operand bytes as they are, maps coil bytes
 * to code characters and packs the junction glyphs after each contact column into one hex digit.
 * Decoding checks the whole text before it stores a byte, and puts the links in LinkPlane, not in
 * the grid. The carried check joins both directions: it decodes an encoded text into a scratch
 * table and compares the result with the source grid.
 */
#include "ladder/link/LineBlockTransfer.h"

#include "ladder/program/Operands.h"
#include "relaylink/DeviceFrame.h"

#include <array>
#include <stdexcept>

namespace selvan {

namespace {

// Positions count from the start of the frame, whose bytes 7 and 8 hold the block number. Contact
// column 2 therefore starts at 18 and column 3 at 27.
constexpr int ContactPos = 9;     // frame byte of line 1, contact column 1
constexpr int ColumnStride = 9;   // contact columns are 9 frame bytes apart
constexpr int NibblePos = 17;     // LinkNibble after column 1
constexpr int CoilPos = 36;       // line 1's coil
// Three columns of 8 contact bytes and a link digit, then four coils of 3 bytes: 27 + 12 = 39.
constexpr int TextBytes = 39;

std::size_t gridIndex(int block, int line, int column)
{
    return static_cast<std::size_t>((block - 1) * LineBlockBytes + line * LadderLineBytes + column);
}

void checkBlock(int block)
{
    if (block < 1 || block > LineBlockCount) throw std::out_of_range("line block out of range");
}

// Two digits are enough because callers run checkBlock first: block 7 gives "07".
std::string blockNumber(int block)
{
    return {static_cast<char>('0' + block / 10), static_cast<char>('0' + block % 10)};
}

} // namespace

char CoilCodeCharacter(std::uint8_t coil)
{
    switch (coil) {
    case CoilPlain: return '1';
    case CoilSet: return '2';
    case CoilReset: return '3';
    case CoilPulse: return '4';
    default: return ' ';
    }
}

std::optional<std::uint8_t> CoilCodeOfCharacter(char c)
{
    switch (c) {
    case '1': return CoilPlain;
    case '2': return CoilSet;
    case '3': return CoilReset;
    case '4': return CoilPulse;
    // A blank is a valid "no coil", kept apart from nullopt so that the decoder can reject unknown
    // characters.
    case ' ': return static_cast<std::uint8_t>(' ');
    default: return std::nullopt;
    }
}

char LinkNibble(const ProgramTables& t, int block, int column)
{
    checkBlock(block);
    int value = 0;
    for (int line = 0; line < GroupLines; ++line) {
        const std::uint8_t glyph = t.LadderGrid[gridIndex(block, line, JunctionColumn[column])];
        if (glyph == GlyphLinkUp || glyph == GlyphLinkThrough) value |= 8 >> line;
    }
    return relaylink::hexDigit(value);
}

bool LineBlockIsBlank(const ProgramTables& t, int block)
{
    checkBlock(block);
    for (int i = 0; i < LineBlockBytes; ++i) {
        // The column argument runs past the first line on purpose: the four lines lie one after
        // another, so i covers the whole block.
        const std::uint8_t b = t.LadderGrid[gridIndex(block, 0, i)];
        if (b != ' ' && b != 0) return false;
    }
    return true;
}

std::string EncodeLineBlock(const ProgramTables& t, int block)
{
    checkBlock(block);
    FieldWriter w(LinesWriteFrameBytes);
    const std::string number = blockNumber(block);
    w.raw(7, static_cast<std::uint8_t>(number[0]));
    w.raw(8, static_cast<std::uint8_t>(number[1]));
    for (int c = 0; c < 3; ++c) {
        for (int l = 0; l < GroupLines; ++l) {
            w.raw(ContactPos + ColumnStride * c + 2 * l, t.LadderGrid[gridIndex(block, l, ContactColumn[c])]);
            w.raw(ContactPos + ColumnStride * c + 2 * l + 1, t.LadderGrid[gridIndex(block, l, ContactColumn[c] + 1)]);
        }
        w.raw(NibblePos + ColumnStride * c, static_cast<std::uint8_t>(LinkNibble(t, block, c)));
    }
    for (int l = 0; l < GroupLines; ++l) {
        w.raw(CoilPos + 3 * l, static_cast<std::uint8_t>(CoilCodeCharacter(t.LadderGrid[gridIndex(block, l, CoilColumn)])));
        w.raw(CoilPos + 3 * l + 1, t.LadderGrid[gridIndex(block, l, CoilColumn + 1)]);
        w.raw(CoilPos + 3 * l + 2, t.LadderGrid[gridIndex(block, l, CoilColumn + 2)]);
    }
    return std::move(w).text();
}

namespace {

// A contact cell on the line: blank, a connecting line "--", 'D' or 'd' with '-', or an
// operand with its number.
void checkContact(FieldReader& r, int pos)
{
    const char letter = static_cast<char>(r.raw(pos));
    const char number = static_cast<char>(r.raw(pos + 1));
    if ((letter == ' ' && number == ' ') || (letter == '-' && number == '-')
        || ((letter == 'D' || letter == 'd') && number == '-'))
        return;
    // A bad operand is recorded in the reader, and DecodeLineBlock asks for it once all fields are
    // read.
    r.operand(pos, 1, AnyOperandLetters, false, DetailId::Contact);
}

} // namespace

TransferCheck DecodeLineBlock(ProgramTables& t, int block, std::string_view data)
{
    // A block number out of range throws, while faults in the received data are returned as a
    // TransferCheck.
    checkBlock(block);
    FieldReader r(data);
    if (data.size() != 2 + TextBytes)
        r.fail(DetailText::text(DetailId::LineBlockLength, {DetailText::value(static_cast<int>(data.size()))}));
    else if (data.substr(0, 2) != blockNumber(block))
        r.fail(DetailText::text(DetailId::OtherBlock, {DetailText::value(std::string(data.substr(0, 2)))}));
    // Length and block number must hold before any field is read at its fixed position.
    if (!r.ok()) return r.check();

    std::array<int, 3> nibbles{};
    for (int c = 0; c < 3; ++c) {
        for (int l = 0; l < GroupLines; ++l) checkContact(r, ContactPos + ColumnStride * c + 2 * l);
        const auto v = hexDigitValue(r.raw(NibblePos + ColumnStride * c));
        if (!v) r.fail(DetailText::text(DetailId::NoLinkDigit, {DetailText::value(NibblePos + ColumnStride * c)}));
        // The 0 only stands in so that checking can go on; after a failure nothing is stored.
        nibbles[static_cast<std::size_t>(c)] = v.value_or(0);
    }
    std::array<std::uint8_t, GroupLines> coils{};
    for (int l = 0; l < GroupLines; ++l) {
        const int pos = CoilPos + 3 * l;
        const auto code = CoilCodeOfCharacter(static_cast<char>(r.raw(pos)));
        if (!code) r.fail(DetailText::text(DetailId::UnknownCoilCode, {DetailText::value(pos)}));
        coils[static_cast<std::size_t>(l)] = code.value_or(' ');
        const char letter = static_cast<char>(r.raw(pos + 1));
        if (!(letter == ' ' && r.raw(pos + 2) == ' ')) r.operand(pos + 1, 1, AnyOperandLetters, false, DetailId::Coil);
    }
    if (!r.ok()) return r.check();

    // Block 1 has to be decoded first, since it wipes whatever other blocks have already stored.
    if (block == 1) {
        t.LadderGrid.fill(' ');
        t.LinkPlane.fill(0);
    }
    for (int c = 0; c < 3; ++c) {
        for (int l = 0; l < GroupLines; ++l) {
            const int pos = ContactPos + ColumnStride * c + 2 * l;
            t.LadderGrid[gridIndex(block, l, ContactColumn[c])] = r.raw(pos);
            t.LadderGrid[gridIndex(block, l, ContactColumn[c] + 1)] = r.raw(pos + 1);
            const bool linked = (nibbles[static_cast<std::size_t>(c)] & (8 >> l)) != 0;
            t.LinkPlane[gridIndex(block, l, JunctionColumn[c])] = linked ? LinkStored : 0;
        }
    }
    for (int l = 0; l < GroupLines; ++l) {
        t.LadderGrid[gridIndex(block, l, CoilColumn)] = coils[static_cast<std::size_t>(l)];
        t.LadderGrid[gridIndex(block, l, CoilColumn + 1)] = r.raw(CoilPos + 3 * l + 1);
        t.LadderGrid[gridIndex(block, l, CoilColumn + 2)] = r.raw(CoilPos + 3 * l + 2);
    }
    return {};
}

TransferCheck CheckLineBlockCarried(const ProgramTables& t, ProgramTables& scratch, int block, std::string_view text)
{
    checkBlock(block);
    if (TransferCheck c = CheckFrameCharacters(text); !c) return c;
    if (TransferCheck c = DecodeLineBlock(scratch, block, text); !c) return c;
    for (int l = 0; l < GroupLines; ++l)
        for (int i = 0; i < LadderLineBytes; ++i) {
            // Junction cells are skipped because decoding leaves the scratch grid's glyphs alone
            // and writes links to LinkPlane.
            if (i == JunctionColumn[0] || i == JunctionColumn[1] || i == JunctionColumn[2]) continue;
            const std::uint8_t written = t.LadderGrid[gridIndex(block, l, i)];
            const std::uint8_t read = scratch.LadderGrid[gridIndex(block, l, i)];
            // A coil byte 0 is sent as a blank and so reads back as one, which counts as equal.
            // Any other coil byte without a code also returns as a blank, but is reported here.
            if (written != read && !(written == 0 && read == ' '))
                return {DetailText::text(DetailId::LineByteComesBack,
                                         {DetailText::value(4 * block - 3 + l), DetailText::value(i),
                                          DetailText::value(written), DetailText::value(read)})};
        }
    return {};
}

} // namespace selvan
