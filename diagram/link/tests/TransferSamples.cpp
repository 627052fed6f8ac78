/*
 * Builds sample diagrams in code and turns a diagram into text, so that transfer tests can compare
 * what was sent with what was read back. Document makes an empty document with its model tables;
 * Place then adds blocks with their pins, and Wire joins pins that already exist, so a block must
 * be placed before it is wired. A sample that cannot be built as written throws instead of coming
 * out incomplete. ProgramText works the other way: it walks the finished diagram, with SourceOf
 * tracing each input to its source, and leaves out the layout.
 */
#include "TransferSamples.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ModelFiles.h"
#include "diagram/model/PinLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace dorvik::transfertest {

namespace {

// The environment variable wins over the directory compiled in, so the tests can run against
// another source tree without a rebuild.
std::filesystem::path ModelDir()
{
    const char* dir = std::getenv("LRT_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik";
}

// Makes a block, gives it pins and hands it to the diagram, which then owns it; the returned
// reference is for filling in further fields. T must be the class that MakeBlock creates for the
// type, or the dynamic_cast throws std::bad_cast. mode counts for types 20, 21 and 23 only as a
// field, but it goes into the pin layout for each type.
template <class T = CItemBase>
T& Place(Diagram& d, int type, const std::string& label, int mode = 0)
{
    std::unique_ptr<CItemBase> block = MakeBlock(type);
    block->m_strLabel = label;
    // Blocks fill a grid of twelve per row, 70 apart. The fourteenth block finds a count of 13 and
    // goes to x = 100 + 70 * 1 = 170, y = 40 + 70 * 1 = 110.
    block->m_x = 100 + 70 * static_cast<int>(d.m_blockList.Count() % 12);
    block->m_y = 40 + 70 * static_cast<int>(d.m_blockList.Count() / 12);
    if (type == 20) static_cast<CTimer&>(*block).m_nMode = mode;
    if (type == 21) static_cast<CCounter&>(*block).m_nMode = mode;
    if (type == 23) static_cast<CComparator&>(*block).m_nMode = mode;
    block->m_nPins = PinCountOf(type, mode).value_or(0);
    // The label is already set at this point because Wire looks pins up by their block's label.
    if (!MakeBlockPins(*block, mode, d.m_linkList)) throw std::logic_error("no pins for " + label);
    // Taken before the move: afterwards block is empty, but the object itself stays where it is.
    T& ref = dynamic_cast<T&>(*block);
    d.m_blockList.Append(std::move(block));
    return ref;
}

// Connects an output pin to an input pin, both named by block label and pin number. A negative
// index means that the pin was not found, and the exception names the pair, which helps when a
// label in a sample is mistyped.
void Wire(Diagram& d, const std::string& from, const std::string& fromPin, const std::string& to,
          const std::string& toPin)
{
    const int out = editor::FindBlockPin(d.m_linkList, from, fromPin, PinOutput);
    const int in = editor::FindBlockPin(d.m_linkList, to, toPin, PinInput);
    if (out < 0 || in < 0) throw std::logic_error("no pin for " + from + " -> " + to + "/" + toPin);
    // Copies, since ConnectPins is given the whole diagram to change as well, and references into
    // its pin list could change during the call.
    const CPin o = *d.m_linkList.At(out);
    const CPin i = *d.m_linkList.At(in);
    if (!editor::ConnectPins(d, o, i, true)) throw std::logic_error("not linked: " + from + " -> " + to);
}

// Short form for output pin "0". The number of strings decides how a call reads: "B03", "B06", "3"
// goes from B03's output 0 to input 3, while "B04", "2", "B06", "4" starts at B04's output 2.
void Wire(Diagram& d, const std::string& from, const std::string& to, const std::string& toPin = "1")
{
    Wire(d, from, "0", to, toPin);
}

// The common start of the samples. The tables are handed over before SetModel chooses a model, and
// the diagram gets station number 1.
std::unique_ptr<CMirelPCDoc> Document()
{
    auto doc = std::make_unique<CMirelPCDoc>();
    ModelTables tables;
    LoadModelTables(ModelDir(), "Hurvel.dll", tables);
    doc->SetModelTables(std::move(tables));
    doc->SetModel(SampleModel);
    doc->m_diagram.m_nIdNumber = 1;
    return doc;
}

// The source of an input and the number of the output it comes from, through split pairs.
std::string SourceOf(const Diagram& d, const CPin& input)
{
    const CPin* cur = &input;
    // Each turn passes one split pair. The limit of 100 ends the walk with "?" if the pairs lead
    // back to themselves.
    for (int guard = 0; guard < 100; ++guard) {
        // An input that nothing drives gives "-", so a lost connection differs from a wrong one in
        // the text.
        if (cur->DriverLabel.empty()) return "-";
        if (!editor::IsSplitLabel(cur->DriverLabel)) {
            // The driver is stored twice, as a pin id and as a label, and both must agree. If the
            // id leads to no pin or to another block's, or the input is not marked connected, the
            // answer is the label with ":?", which makes a comparison with a sound diagram fail.
            const CPin* out = d.m_linkList.At(editor::FirstPinIndexById(d.m_linkList, cur->m_nDriverPin));
            if (!out || out->m_strLabel != cur->DriverLabel || !cur->m_bConnected) return cur->DriverLabel + ":?";
            return cur->DriverLabel + ":" + out->PinNumber;
        }
        // A split label is one half of a pair; the signal enters at input 1 of the other half, so
        // the walk goes on from there. B13's second input thus gives "B10:0", as if the wire were
        // whole.
        const int next = editor::FindBlockPin(d.m_linkList, *editor::PartnerLabel(cur->DriverLabel), "1", PinInput);
        if (next < 0) return "?";
        cur = d.m_linkList.At(next);
    }
    return "?";
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    // Two digits for each byte, with a leading zero, so cells stay aligned and cannot run into
    // each other. The buffer holds the digits and the closing zero.
    std::string s;
    char buf[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

// Rounds to whole hundredths, so that tiny float differences do not show. 2.3f is stored slightly
// below 2.3: times 100 it would be cut to 229, but with 0.5 added it gives 230. Rounding this way
// suits values from zero up.
int Hundredths(float v) { return static_cast<int>(static_cast<double>(v) * 100 + 0.5); }

} // namespace

std::unique_ptr<CMirelPCDoc> EmptyDocument() { return Document(); }

// A diagram with many block types, each filled with telling values. Presets and limits come from
// constants, analog inputs and the outputs of other timers and counters, so a transfer has to
// carry each of these forms.
std::unique_ptr<CMirelPCDoc> RealisticDocument()
{
    auto doc = Document();
    Diagram& d = doc->m_diagram;
    for (const char* l : {"I01", "I02", "I03"}) Place(d, 2, l);
    Place(d, 6, "X01");
    Place(d, 4, "HS-I02");
    Place(d, 3, "Ai01");
    Place(d, 3, "Ai02");
    Place(d, 14, "High01");
    Place(d, 15, "Low01");

    Place(d, 24, "B01");                                  // AND
    Place(d, 28, "B02");                                  // OR
    auto& t1 = Place<CTimer>(d, 20, "B03", 1);
    t1.m_nTimerNo1 = 1;
    t1.m_nTimeBase1 = 1;
    t1.m_fPreset1 = 1.5f;
    // Mode 6 uses two timer numbers, here 2 and 3, each with a time base of its own. The mode is
    // passed to Place, not set afterwards, because the pins depend on it.
    auto& t2 = Place<CTimer>(d, 20, "B04", 6);
    t2.m_nTimerNo1 = 2;
    t2.m_nTimerNo2 = 3;
    t2.m_nTimeBase1 = 2;
    t2.m_fPreset1 = 45.0f;
    t2.m_nTimeBase2 = 0;       // the second preset comes from analog input 2
    auto& c1 = Place<CCounter>(d, 21, "B05", 0);
    c1.m_nCounterNo = 1;
    c1.m_nPreset = 250;
    // Device numbers do not follow the labels: B06 is counter 3 and B07 is counter 2. A transfer
    // that mixed up the order would show in the text.
    auto& c2 = Place<CCounter>(d, 21, "B06", 6);
    c2.m_nCounterNo = 3;
    auto& c3 = Place<CCounter>(d, 21, "B07", 7);
    c3.m_nCounterNo = 2;
    c3.m_fFixedTime = 1.2f;
    c3.m_nLower = 120;
    auto& g1 = Place<CComparator>(d, 23, "B08", 0);
    g1.m_nComparatorNo = 1;
    g1.m_fReference = 5.0f;
    auto& g2 = Place<CComparator>(d, 23, "B09", 3);
    g2.m_nComparatorNo = 2;
    g2.m_fReference = 2.5f;
    // Mode 1 goes by weekdays and times; ProgramText gives "days 1-5 7:30-18:45" for this block.
    auto& r1 = Place<CRTC>(d, 22, "B10");
    r1.m_nRtcNo = 1;
    r1.m_nMode = 1;
    r1.m_nDayFrom = 1;
    r1.m_nDayTo = 5;
    r1.m_nOnHour = 7;
    r1.m_nOnMinute = 30;
    r1.m_nOffHour = 18;
    r1.m_nOffMinute = 45;
    auto& r2 = Place<CRTC>(d, 22, "B11");
    r2.m_nRtcNo = 2;
    r2.m_nMode = 2;
    // Years are kept as text. The second has a single digit, and ProgramText compares both as
    // numbers, so "5" and "05" count as equal.
    r2.m_strOnYear = "24";
    r2.m_strOffYear = "5";
    r2.m_nOnMonth = 3;
    r2.m_nOnDay = 1;
    r2.m_nOffMonth = 11;
    r2.m_nOffDay = 30;
    Place(d, 31, "B12");                                  // NOT
    Place(d, 30, "B13");                                  // XOR
    Place(d, 17, "B14");                                  // RS
    Place(d, 16, "B15");                                  // pulse
    Place(d, 26, "B16");                                  // NAND
    Place(d, 29, "B17");                                  // NOR
    Place(d, 25, "B18");                                  // AND with edge
    Place(d, 27, "B19");                                  // NAND with edge
    auto& t3 = Place<CTimer>(d, 20, "B20", 0);
    t3.m_nTimerNo1 = 4;
    t3.m_nTimeBase1 = 3;

    Place(d, 5, "Q01");
    Place(d, 5, "Q02");
    Place(d, 5, "Q03");
    Place(d, 7, "Y01");
    Place(d, 8, "M01");
    Place(d, 8, "M02");
    Place(d, 9, "N01");
    auto& h = Place<CHMI>(d, 10, "H01");
    h.m_bHidden = 1;
    const std::string text = "Pump  on    ";
    // The twelve characters fill cells 0 to 11, so the glyph pair that follows touches the text.
    for (std::size_t i = 0; i < text.size(); ++i) h.m_chCells[i] = static_cast<std::uint8_t>(text[i]);
    h.m_chCells[12] = 0xFE;          // user glyph 3
    // A glyph takes two cells, a marker and a number. For a user glyph the second cell is the
    // number plus 5, here 8; a built-in glyph carries its number as it is.
    h.m_chCells[13] = 5 + 3;
    h.m_chCells[20] = 0xFF;          // built-in glyph 17
    h.m_chCells[21] = 17;
    auto& l = Place<CLink>(d, 13, "L01");
    l.m_nMode = 1;
    l.m_nItemKind = 4;
    l.m_nFirstItem = 2;
    l.m_nLength = 4;
    l.m_nFirstWord = 9;
    l.m_nStationSlot = 1;
    auto& p = Place<CPWM>(d, 11, "P01");
    p.m_nSetting = 2;
    // All eight pairs differ, from 100/1000 to 800/1007, so a swapped or shifted pair is noticed.
    for (std::size_t k = 0; k < 8; ++k) {
        p.m_nWidth[k] = 100 * static_cast<int>(k + 1);
        p.m_nPeriod[k] = 1000 + static_cast<int>(k);
    }
    auto& s = Place<CShift>(d, 12, "S01");
    s.m_nOutputKind = 1;
    s.m_nOutputs = 6;

    // Inputs missing from this list stay open on purpose of the sample's text: they appear as "-"
    // in ProgramText. Adding a block means adding its Place call above this point.
    Wire(d, "I01", "B01", "1");
    Wire(d, "I02", "B01", "2");
    Wire(d, "High01", "B01", "3");
    Wire(d, "B01", "B02", "1");
    Wire(d, "X01", "B02", "2");
    Wire(d, "M01", "B02", "3");
    Wire(d, "B02", "B03", "1");
    Wire(d, "I03", "B03", "2");
    Wire(d, "I01", "B04", "1");
    Wire(d, "Ai02", "B04", "3");
    Wire(d, "B03", "B05", "1");
    Wire(d, "I02", "B05", "2");
    Wire(d, "Low01", "B05", "3");
    Wire(d, "I03", "B06", "2");
    Wire(d, "HS-I02", "B06", "1");
    Wire(d, "B03", "B06", "3");
    Wire(d, "B04", "2", "B06", "4");                      // preset from timer 3 (B04's second time)
    Wire(d, "HS-I02", "B07", "1");
    Wire(d, "I01", "B07", "2");
    Wire(d, "B03", "1", "B07", "4");                      // upper limit from timer 1
    Wire(d, "I02", "B08", "1");
    Wire(d, "Ai01", "B08", "2");
    Wire(d, "Ai02", "B08", "3");
    Wire(d, "I03", "B09", "1");
    Wire(d, "B06", "1", "B09", "2");                      // counter 3's count against the reference
    Wire(d, "I02", "B10", "1");
    Wire(d, "B08", "B12", "1");
    Wire(d, "B09", "B13", "1");
    Wire(d, "B10", "B13", "2");
    Wire(d, "B11", "B14", "1");
    Wire(d, "B12", "B14", "2");
    Wire(d, "B13", "B15", "1");
    Wire(d, "B14", "B16", "1");
    Wire(d, "B15", "B16", "2");
    Wire(d, "B07", "B16", "3");
    Wire(d, "B16", "B17", "1");
    Wire(d, "B06", "B18", "1");
    Wire(d, "B17", "B18", "2");
    Wire(d, "B18", "B19", "1");
    Wire(d, "B19", "Q01", "1");
    Wire(d, "B14", "Q02", "1");
    Wire(d, "B04", "Q03", "1");
    Wire(d, "B05", "Y01", "1");
    Wire(d, "I03", "M01", "1");
    Wire(d, "B11", "N01", "1");
    Wire(d, "B02", "H01", "1");
    Wire(d, "B01", "L01", "1");
    Wire(d, "I01", "P01", "1");
    Wire(d, "I02", "P01", "2");
    Wire(d, "N01", "P01", "3");
    Wire(d, "B15", "P01", "4");
    Wire(d, "I01", "B20", "1");
    Wire(d, "B05", "1", "B20", "2");                      // the preset is counter 1's count
    Wire(d, "B20", "M02", "1");
    Wire(d, "I02", "S01", "1");
    Wire(d, "Q02", "S01", "2");
    // One wire goes through a split pair: B13's second input.
    for (std::size_t w = 0; w < d.m_wireList.Count(); ++w) {
        const CWire& wire = *d.m_wireList.At(static_cast<std::ptrdiff_t>(w));
        // The labels must match the Wire call above for B10 and B13. If they do not, the loop runs
        // to its end and the sample simply has no split pair.
        if (wire.m_strFrom == "B10" && wire.m_strTo == "B13") {
            if (!editor::SplitWire(d, static_cast<int>(w))) throw std::logic_error("split failed");
            // SplitWire alters the list being walked, so neither wire nor the loop may be used
            // after it.
            break;
        }
    }
    // Three glyphs spread over the table get different patterns: 0 counts up from 0x81 to 0xA0, 39
    // alternates 0x0F and 0xF0, and 7 rises in steps of 7 to 217, which still fits in a byte.
    for (std::size_t i = 0; i < 32; ++i) {
        d.m_glyphs[0][i] = static_cast<std::uint8_t>(0x81 + i);
        d.m_glyphs[39][i] = static_cast<std::uint8_t>(i % 2 ? 0xF0 : 0x0F);
        d.m_glyphs[7][i] = static_cast<std::uint8_t>(i * 7);
    }
    DeviceSettings& set = d.m_settings;
    // The four channels differ so that an exchange between them shows. The sign field is 0 beside
    // the offset -7 and 1 beside 0 and 50, and the last channel is left at zero throughout.
    set.m_nAnaGain = {10, 250, 999, 0};
    set.m_nAnaOffset = {0, -7, 50, 0};
    set.m_nAnaOffsetSign = {1, 0, 1, 0};
    set.m_nPassword = 1234;
    set.m_nSysMode = 2;
    set.m_bSysOption1 = 1;
    set.m_bSysOption2 = 0;
    set.m_bRetainCounters = 1;
    set.m_nExpUnits = 2;
    set.m_bExpOption = 1;
    // Place appends straight to the block list, so the record of used names has to be rebuilt from
    // it. Clearing the undo history afterwards makes the finished sample the starting point.
    doc->RebuildNamePoolUsage();
    doc->ResetUndoHistory();
    return doc;
}

// A large diagram: 187 blocks and 280 connections. The B blocks form one chain from B01 to B99,
// and B99 drives the wired inputs of everything placed after it.
std::unique_ptr<CMirelPCDoc> FullDocument()
{
    auto doc = Document();
    Diagram& d = doc->m_diagram;
    auto input = [](int n) { return std::string(1, 'I').append(FormatLabelNumber(n)); };
    for (int n = 1; n <= 12; ++n) Place(d, 2, input(n));
    for (int n = 1; n <= 99; ++n) {
        // Room for the letter, two digits and the closing zero, so 99 is the highest number that
        // fits.
        char label[4];
        std::snprintf(label, sizeof label, "B%02d", n);
        Place(d, n % 2 ? 24 : 28, label);
        // The twelve inputs are used in turn: block 12 gets I12, block 13 starts again at I01, and
        // block 99 ends on I03.
        Wire(d, input((n - 1) % 12 + 1), label, "1");
        // B01 has no block before it, so its second input stays open.
        if (n > 1) {
            char before[4];
            std::snprintf(before, sizeof before, "B%02d", n - 1);
            Wire(d, before, label, "2");
        }
    }
    // Places count blocks of one kind and drives inputs 1 to inputs of each from B99, which is why
    // it can be used only after the chain is complete. P blocks have four inputs wired, S blocks
    // two, the others one.
    auto item = [&](char letter, int type, int count, int inputs = 1) {
        for (int n = 1; n <= count; ++n) {
            const std::string label = std::string(1, letter) + FormatLabelNumber(n);
            Place(d, type, label);
            for (int k = 1; k <= inputs; ++k) Wire(d, "B99", label, std::to_string(k));
        }
    };
    item('Q', 5, 8);
    item('Y', 7, 12);
    item('M', 8, 15);
    item('N', 9, 15);
    item('H', 10, 15);
    item('L', 13, 8);
    item('P', 11, 2, 4);
    item('S', 12, 1, 2);
    doc->RebuildNamePoolUsage();
    return doc;
}

// Two diagrams with equal text hold the same program as far as it is printed here. Blocks are kept
// in a map by label, so their order in the list does not count, but labels must be unique or a
// later block replaces an earlier one. Positions, the password and the station number are not
// printed.
std::string ProgramText(const CMirelPCDoc& doc)
{
    const Diagram& d = doc.m_diagram;
    std::map<std::string, std::string> blocks;
    for (const CItemBase& b : d.m_blockList) {
        // Blocks of these types get no line of their own, so a difference in them shows only
        // through the inputs they feed.
        if (b.m_nType == 36 || b.m_nType == 18 || b.m_nType == 19) continue;
        std::ostringstream o;
        o << "type " << b.m_nType;
        switch (b.m_nType) {
        case 20: {
            const auto& t = static_cast<const CTimer&>(b);
            o << " mode " << t.m_nMode << " no " << t.m_nTimerNo1 << " base " << t.m_nTimeBase1 << " preset "
              << Hundredths(t.m_fPreset1);
            // The second timer's fields have a meaning in mode 6 alone; in other modes, leftover
            // values there must not make two programs differ.
            if (t.m_nMode == 6) o << " no2 " << t.m_nTimerNo2 << " base2 " << t.m_nTimeBase2 << " preset2 " << Hundredths(t.m_fPreset2);
            break;
        }
        case 21: {
            const auto& c = static_cast<const CCounter&>(b);
            o << " mode " << c.m_nMode << " no " << c.m_nCounterNo << " preset " << c.m_nPreset << " gate "
              << Hundredths(c.m_fFixedTime) << " upper " << c.m_nUpper << " lower " << c.m_nLower;
            break;
        }
        case 22: {
            const auto& r = static_cast<const CRTC&>(b);
            o << " mode " << r.m_nMode << " no " << r.m_nRtcNo;
            // Mode 2 prints dates, as in "24.3.1-5.11.30" for B11. std::stoi throws on text that
            // does not start with a number, so both years must be filled in for this mode.
            if (r.m_nMode == 2)
                o << " " << std::stoi(r.m_strOnYear) << "." << r.m_nOnMonth << "." << r.m_nOnDay << "-" << std::stoi(r.m_strOffYear)
                  << "." << r.m_nOffMonth << "." << r.m_nOffDay;
            else
                o << " days " << r.m_nDayFrom << "-" << r.m_nDayTo << " " << r.m_nOnHour << ":" << r.m_nOnMinute << "-"
                  << r.m_nOffHour << ":" << r.m_nOffMinute;
            break;
        }
        case 23: {
            const auto& g = static_cast<const CComparator&>(b);
            o << " mode " << g.m_nMode << " no " << g.m_nComparatorNo << " ref " << Hundredths(g.m_fReference);
            break;
        }
        case 10: {
            const auto& h = static_cast<const CHMI&>(b);
            o << " hidden " << h.m_bHidden << " cells " << Hex(h.m_chCells);
            break;
        }
        case 11: {
            const auto& p = static_cast<const CPWM&>(b);
            o << " setting " << p.m_nSetting;
            for (std::size_t k = 0; k < 8; ++k) o << " " << p.m_nWidth[k] << "/" << p.m_nPeriod[k];
            break;
        }
        case 12: {
            const auto& s = static_cast<const CShift&>(b);
            o << " kind " << s.m_nOutputKind << " outputs " << s.m_nOutputs;
            break;
        }
        case 13: {
            // The station slot is not part of the text, so a difference in it has to be checked
            // separately.
            const auto& l = static_cast<const CLink&>(b);
            o << " mode " << l.m_nMode << " kind " << l.m_nItemKind << " first " << l.m_nFirstItem << " length "
              << l.m_nLength << " word " << l.m_nFirstWord;
            break;
        }
        default: break;
        }
        std::vector<std::pair<std::string, std::string>> inputs;
        for (const CPin& p : d.m_linkList.Pins())
            if (!p.IsOutput() && p.m_strLabel == b.m_strLabel) inputs.emplace_back(p.PinNumber, SourceOf(d, p));
        // Sorted by pin number as text, so the order of the pin list does not count. B13's line
        // contains "in1=B09:0 in2=B10:0", with no trace of the split pair.
        std::sort(inputs.begin(), inputs.end());
        for (const auto& [pin, source] : inputs) o << " in" << pin << "=" << source;
        blocks[b.m_strLabel] = o.str();
    }
    std::ostringstream out;
    for (const auto& [label, text] : blocks) out << label << ": " << text << "\n";
    const DeviceSettings& s = d.m_settings;
    for (std::size_t c = 0; c < 4; ++c)
        out << "analog " << c + 1 << ": " << s.m_nAnaGain[c] << " " << s.m_nAnaOffset[c] << " " << s.m_nAnaOffsetSign[c] << "\n";
    // The digits are joined in the order that the system write frame takes them. The realistic
    // sample gives "system: 0211 expansion: 21".
    out << "system: " << s.m_bSysOption2 << s.m_nSysMode << s.m_bSysOption1 << s.m_bRetainCounters << " expansion: "
        << s.m_nExpUnits << s.m_bExpOption << "\n";
    // Each glyph has a line of its own, so a failed comparison points to the glyph that differs.
    for (std::size_t g = 0; g < UserGlyphCount; ++g) out << "glyph " << g << ": " << Hex(d.m_glyphs[g]) << "\n";
    return out.str();
}

} // namespace dorvik::transfertest
