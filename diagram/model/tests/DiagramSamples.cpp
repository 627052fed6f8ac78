/*
 * Builds diagrams in memory for tests, and loads the model tables from the source tree. AddBlock
 * puts a block and its pins into a diagram, with pin ids counted up from the highest one present,
 * and Connect then joins two existing pins by id, so blocks must be added before their wires.
 * FullDiagram uses both to cover many block types and modes with recognisable values, LargeDiagram
 * to chain 99 blocks over eight pages. ShortBlocks fills only the block list and creates no pins.
 */
#include "diagram/model/tests/DiagramSamples.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace dorvik::samples {

std::filesystem::path ShippedModelDir()
{
    // The environment variable wins when it is set; otherwise the path compiled in as
    // LRT_SOURCE_DIR_DEFAULT is used.
    const char* dir = std::getenv("LRT_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik";
}

ModelTables ShippedModels()
{
    ModelTables tables;
    LoadModelTables(ShippedModelDir(), "Hurvel.dll", tables);
    return tables;
}

// Creates the block, its output pin 0 and then its input pins from 1 up. A block at (20, 20) gets
// its output at (80, 50) and input 1 at (20, 30). The returned reference lets the caller set the
// words of the class.
CItemBase& AddBlock(Diagram& d, int type, const std::string& label, int x, int y, int inputs)
{
    std::unique_ptr<CItemBase> block = MakeBlock(type);
    block->m_strLabel = label;
    block->m_x = x;
    block->m_y = y;
    block->m_nPage = PageOfY(y);
    // Taken before the move below, which leaves the local pointer empty; the block itself stays
    // where it is on the heap.
    CItemBase& ref = *block;
    d.m_blockList.Append(std::move(block));
    const auto addPin = [&](int direction, int number, int px, int py) {
        CPin pin;
        // Counting from the current maximum gives the pins of one block consecutive ids, output
        // first. LargeDiagram depends on this order.
        pin.m_nId = d.m_linkList.GetMaxId() + 1;
        pin.PinDirection = direction;
        pin.m_strLabel = label;
        pin.PinNumber = std::to_string(number);
        pin.m_x = px;
        pin.m_y = py;
        d.m_linkList.Append(std::move(pin));
    };
    // A PWM block gets no output pin, so its first pin is input 1.
    if (type != static_cast<int>(ItemType::Pwm)) addPin(PinOutput, 0, x + 60, y + 30);
    for (int i = 1; i <= inputs; ++i) addPin(PinInput, i, x, y + 10 * i);
    return ref;
}

void Connect(Diagram& d, int fromPinId, int toPinId)
{
    // Both will point into the pin list, so no pin may be added while they are in use.
    CPin* from = nullptr;
    CPin* to = nullptr;
    for (CPin& p : d.m_linkList) {
        if (p.m_nId == fromPinId) from = &p;
        if (p.m_nId == toPinId) to = &p;
    }
    // An unknown id is a mistake in the sample itself, so the program stops rather than building
    // half a wire.
    if (!from || !to) std::abort();
    // The link is recorded on both sides: the output counts one more reader, and the input
    // remembers the label and pin id of its driver.
    ++from->FanOut;
    to->m_bConnected = 1;
    to->DriverLabel = from->m_strLabel;
    to->m_nDriverPin = fromPinId;
    CWire w;
    w.m_strFrom = from->m_strLabel;
    w.m_nStartPin = fromPinId;
    w.m_strTo = to->m_strLabel;
    w.m_nEndPin = toPinId;
    w.Route(d.m_linkList, d.Canvas());
    d.m_wireList.Append(std::move(w));
}

namespace {

// snprintf cuts the result to 31 characters plus the closing zero.
std::string numbered(const char* format, int n)
{
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), format, n);
    return buf.data();
}

// Returns the label for the current number and moves the counter on: 1 gives "B01" and leaves 2.
std::string functionLabel(int& next) { return numbered("B%02d", next++); }

} // namespace

// Fills settings, glyphs, comments, blocks and wires mostly with values that differ from each
// other, so a word lost or swapped on the way through a file can be noticed.
Diagram FullDiagram()
{
    Diagram d;
    d.m_nPages = 3;
    d.m_nIdNumber = 42;
    d.m_settings.m_nPassword = 1234;
    d.m_settings.m_bRetainCounters = 0;
    d.m_settings.m_nExpUnits = 2;
    d.m_settings.m_bExpOption = 0;
    d.m_settings.m_nSysMode = 3;
    d.m_settings.m_bSysOption2 = 0;
    d.m_settings.m_nAnaGain = {11, 12, 13, 14};
    d.m_settings.m_nAnaOffset = {1, 2, 3, 4};
    d.m_settings.m_nAnaOffsetSign = {1, 0, 1, 0};
    // Neighbouring glyphs start 7 apart and values wrap at 256: glyph 39 starts at 273, stored as
    // 17.
    for (std::size_t g = 0; g < UserGlyphCount; ++g)
        for (std::size_t b = 0; b < UserGlyphBytes; ++b) d.m_glyphs[g][b] = static_cast<std::uint8_t>(g * 7 + b);

    CTextLabel note;
    note.m_x = 100;
    note.m_y = 50;
    note.m_strText = "Pump control";
    note.m_rcText = {80, 40, 200, 56};
    note.m_nWord1 = 7;
    note.m_nWord2 = -3;
    note.m_nPage = 1;
    note.m_fZoom = 0.8f;
    // The same note is changed and appended again, so words not set anew, such as 7 and -3, are
    // equal in all three comments.
    d.m_commentList.Append(note);
    note.m_strText = std::string(300, 'x'); // a length in the three-byte form
    note.m_y = 700;
    note.m_nPage = 2;
    d.m_commentList.Append(note);
    // The literal is split because a hex escape takes in every hex digit that follows, and the b
    // and e of "ber" would count as such.
    note.m_strText = "Pumpe \xC3\xBC"
                     "ber 3 \xE2\x84\x83";
    d.m_commentList.Append(note);

    int x = 20;
    int y = 20;
    // Moves to the next place in a row of 13, from x 20 to 980; the step to 1060 passes 1000 and
    // starts a new row 120 lower.
    const auto next = [&] {
        x += 80;
        if (x > 1000) {
            x = 20;
            y += 120;
        }
    };
    // Shared by all function blocks below, so their labels run on from loop to loop and depend on
    // the order of the loops.
    int b = 1;
    // Operand and constant blocks.
    AddBlock(d, 2, "I01", x, y, 0);
    next();
    AddBlock(d, 2, "I0C", x, y, 0);
    next();
    // The static_cast is unchecked: the class must be the one MakeBlock creates for the type code,
    // here and in the casts below.
    static_cast<CAinput&>(AddBlock(d, 3, "Ai02", x, y, 0)).m_fValue = 3.5f;
    next();
    static_cast<CHSInput&>(AddBlock(d, 4, "HS-I02", x, y, 0)).m_nFrequency = 250;
    next();
    AddBlock(d, 5, "Q01", x, y);
    next();
    AddBlock(d, 6, "X03", x, y, 0);
    next();
    AddBlock(d, 7, "Y0C", x, y);
    next();
    AddBlock(d, 8, "M0A", x, y);
    next();
    AddBlock(d, 9, "N0F", x, y);
    next();
    auto& hmi = static_cast<CHMI&>(AddBlock(d, 10, "H01", x, y));
    hmi.m_bHidden = 1;
    hmi.m_chCells[0] = 0xF1; // a value row: input 1
    hmi.m_chCells[1] = 'I';
    hmi.m_chCells[2] = '1';
    hmi.m_chCells[12] = 0xFF; // built-in glyph slot 4
    hmi.m_chCells[13] = 4;
    hmi.m_chCells[22] = 0xFE; // user glyph 39, the last one
    // Glyph 39 plus UserGlyphByteOffset of 5 gives the stored 44.
    hmi.m_chCells[23] = 44;
    hmi.m_chCells[24] = 0xF3;
    for (std::size_t i = 0; i < ScreenCells; ++i) hmi.m_nCellGlyph[i] = 279 + static_cast<int>(i);
    next();
    auto& pwm = static_cast<CPWM&>(AddBlock(d, 11, "P02", x, y, 4));
    for (std::size_t i = 0; i < 8; ++i) {
        pwm.m_nWidth[i] = static_cast<int>(i * 10);
        pwm.m_nPeriod[i] = static_cast<int>(100 + i);
    }
    next();
    auto& shift = static_cast<CShift&>(AddBlock(d, 12, "S01", x, y));
    shift.m_nOutputKind = 1;
    shift.m_nOutputs = 3;
    next();
    auto& link = static_cast<CLink&>(AddBlock(d, 13, "L08", x, y, 0));
    link.m_nMode = 1;
    link.m_nItemKind = 4;
    link.m_nFirstItem = 5;
    link.m_nStationSlot = 2;
    link.m_nLength = 6;
    link.m_nFirstWord = 17;
    next();
    AddBlock(d, 14, "High", x, y, 0);
    next();
    AddBlock(d, 15, "Low", x, y, 0);
    next();
    for (int type = 16; type <= 19; ++type) {
        AddBlock(d, type, functionLabel(b), x, y, type == 17 ? 2 : 1).m_fScale = 1.5f;
        next();
    }
    int timerNo = 1;
    // One timer per mode. Modes 0 to 5 take the numbers 1 to 6 and mode 6 takes both 7 and 8. The
    // second number is -1 in mode 5 and 0 in the modes below it, so both forms of an unused number
    // occur.
    for (int mode = 0; mode <= 6; ++mode) {
        auto& t = static_cast<CTimer&>(AddBlock(d, 20, functionLabel(b), x, y, mode == 6 ? 3 : 2));
        t.m_nMode = mode;
        t.m_nTimeBase1 = mode % 4;
        t.m_nTimeBase2 = 3 - mode % 4;
        t.m_fPreset1 = 12.34f + static_cast<float>(mode);
        t.m_fPreset2 = mode == 6 ? 7.5f : 0.0f;
        t.m_nTimerNo1 = timerNo++;
        t.m_nTimerNo2 = mode == 6 ? timerNo++ : (mode == 5 ? -1 : 0);
        t.m_strComment = numbered("timer %d", mode + 1);
        next();
    }
    // Counter numbers fall from 15 to 8 while the modes rise, so number and mode cannot be
    // confused. Only mode 7 has a fifth input.
    for (int mode = 0; mode <= 7; ++mode) {
        auto& c = static_cast<CCounter&>(AddBlock(d, 21, functionLabel(b), x, y, mode == 7 ? 5 : 4));
        c.m_nMode = mode;
        c.m_nPreset = 1000 + mode;
        c.m_nUpper = 500 + mode;
        c.m_nLower = 10 + mode;
        c.m_fFixedTime = 0.5f * static_cast<float>(mode);
        c.m_nCounterNo = 15 - mode;
        next();
    }
    for (int mode = 0; mode <= 2; ++mode) {
        auto& r = static_cast<CRTC&>(AddBlock(d, 22, functionLabel(b), x, y));
        r.m_nMode = mode;
        r.m_nDayFrom = 1;
        r.m_nDayTo = 5;
        r.m_nOnHour = 7;
        r.m_nOnMinute = 5;
        r.m_nOffHour = 18;
        r.m_nOffMinute = 30;
        r.m_strOnYear = "04";
        r.m_strOffYear = "05";
        r.m_nOnMonth = 2;
        // 29 February goes with the year "04" set above, which is a leap year.
        r.m_nOnDay = 29;
        r.m_nOffMonth = 12;
        r.m_nOffDay = 31;
        r.m_nRtcNo = mode + 1;
        next();
    }
    for (int mode = 0; mode <= 4; ++mode) {
        auto& g = static_cast<CComparator&>(AddBlock(d, 23, functionLabel(b), x, y, mode <= 2 ? 4 : 3));
        g.m_nMode = mode;
        g.m_fReference = 1.25f * static_cast<float>(mode + 1);
        g.m_nParam = 100 + mode;
        g.m_nComparatorNo = mode + 1;
        next();
    }
    for (int type = 24; type <= 31; ++type) {
        AddBlock(d, type, functionLabel(b), x, y, type == 31 ? 1 : (type == 30 ? 2 : 3));
        next();
    }
    auto& split = static_cast<CSplitBlock&>(AddBlock(d, 36, "101", x, y));
    split.m_bSecond = 1;
    split.m_strComment = "B01/0";

    // Wires: input I01 into Q01, B01 (pulse) into the first timer; and one wire that was
    // never drawn (no route yet).
    const auto pinOf = [&](const std::string& label, const std::string& number) {
        for (const CPin& p : d.m_linkList.Pins())
            if (p.m_strLabel == label && p.PinNumber == number) return p.m_nId;
        std::abort();
    };
    Connect(d, pinOf("I01", "0"), pinOf("Q01", "1"));
    // B05 is the first timer because types 16 to 19 took B01 to B04.
    Connect(d, pinOf("B01", "0"), pinOf("B05", "1"));
    Connect(d, pinOf("M0A", "0"), pinOf("Y0C", "1"));
    // Index 2 is the third wire connected above, so the order of the Connect calls matters.
    d.m_wireList.At(2)->m_route.clear();
    return d;
}

// A chain of 99 blocks, 13 to a page: the last one, i = 98, falls on page index 7, the eighth
// page, which holds 8 blocks.
Diagram LargeDiagram()
{
    Diagram d;
    d.m_nPages = 8;
    int previousOutput = 0;
    for (int i = 0; i < 99; ++i) {
        const int page = i / 13;
        const int slot = i % 13;
        // Five blocks to a row: slot 12 is column 2 of row 2, at x 440 and 440 below the top of
        // its page.
        const int x = 40 + (slot % 5) * 200;
        const int y = page * 680 + 40 + (slot / 5) * 200;
        const int type = 24 + i % 8;
        CItemBase& block = AddBlock(d, type, numbered("B%02d", i + 1), x, y, 2);
        block.m_strComment = numbered("step %d", i + 1);
        // With two inputs the block has just added three pins, so its output is the highest id
        // minus 2: of 4, 5 and 6 it is 4, and input 1 is 5.
        const int output = d.m_linkList.GetMaxId() - 2;
        // 0 means there is no block before this one, so the first block's inputs stay open.
        if (previousOutput != 0) Connect(d, previousOutput, output + 1);
        previousOutput = output;
    }
    return d;
}

Diagram ShortBlocks(int type, const std::string& prefix)
{
    Diagram d;
    for (int n = 1; n <= 15; ++n) {
        auto block = MakeBlock(type);
        // An empty prefix leaves the label empty instead of giving a bare number.
        block->m_strLabel = prefix.empty() ? std::string() : prefix + FormatLabelNumber(n);
        block->m_x = 10 * n;
        block->m_y = 20;
        d.m_blockList.Append(std::move(block));
    }
    return d;
}

} // namespace dorvik::samples
