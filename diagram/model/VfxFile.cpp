#include "diagram/model/VfxFile.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>

namespace dorvik {

namespace {

// ---------------------------------------------------------------- writing

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void str(std::string_view s) { AppendVfxString(out_, s); }

private:
    std::vector<std::uint8_t>& out_;
};

void writeComment(ByteWriter& w, const CTextLabel& c)
{
    w.i32(c.m_x);
    w.i32(c.m_y);
    w.str(c.m_strText);
    w.i32(c.m_rcText.left);
    w.i32(c.m_rcText.top);
    w.i32(c.m_rcText.right);
    w.i32(c.m_rcText.bottom);
    w.i32(c.m_nWord1);
    w.i32(c.m_nWord2);
    w.i32(c.m_nPage);
    w.f32(c.m_fZoom);
}

// Writes one field of a block class's list.
struct FieldWriter {
    ByteWriter& w;
    void operator()(const FieldRule&, int v) const { w.i32(v); }
    void operator()(const FieldRule&, float v) const { w.f32(v); }
    void operator()(const FieldRule&, std::uint8_t v) const { w.u8(v); }
    void operator()(const FieldRule&, const std::string& v) const { w.str(v); }
    template <class T, std::size_t N>
    void operator()(const FieldRule& rule, const std::array<T, N>& values) const
    {
        for (const T& v : values) (*this)(rule, v);
    }
};

void writeBlockFields(ByteWriter& w, const CItemBase& b)
{
    WithFieldList(b, [&](const auto& block) { std::remove_cvref_t<decltype(block)>::Fields(FieldWriter{w}, block); });
}

void writeWire(ByteWriter& w, const CWire& wire, const CPinList& pins, const LogicalRect& canvas)
{
    // A wire never routed has no route yet: it gets the route it is drawn along.
    std::vector<LogicalPoint> route = wire.m_route;
    if (route.size() < 2) {
        if (const auto path = wire.RoutedPath(pins, canvas); path && path->points.size() >= 4)
            route = {path->points[1], path->points[2]};
    }
    route.resize(std::max<std::size_t>(route.size(), 2));
    w.str(wire.m_strTo);
    w.i32(wire.m_nEndPin);
    w.str(wire.m_strFrom);
    w.i32(wire.m_nStartPin);
    w.i32(route[0].x);
    w.i32(route[0].y);
    w.i32(route[1].x);
    w.i32(route[1].y);
}

void writePin(ByteWriter& w, const CPin& p)
{
    w.i32(p.PinDirection);
    w.str(p.m_strLabel);
    w.str(p.PinNumber);
    w.str(p.DriverLabel);
    w.i32(p.m_bConnected);
    w.i32(p.m_nId);
    w.i32(p.m_x);
    w.i32(p.m_y);
    w.i32(p.FanOut);
    w.i32(p.m_nDriverPin);
}

// ---------------------------------------------------------------- reading

// Why a file is refused; thrown inside the reader only and turned into its status.
struct Damage {
    std::string why;
};

std::string num(int v) { return std::to_string(v); }

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    std::string endsEarly() const { return "the file ends early at byte " + std::to_string(bytes_.size()); }
    void need(std::size_t n, std::string_view what) const
    {
        if (n > remaining()) throw Damage{endsEarly() + " (reading " + std::string(what) + ")"};
    }
    std::uint8_t u8(std::string_view what)
    {
        need(1, what);
        return bytes_[pos_++];
    }
    std::uint16_t u16(std::string_view what)
    {
        need(2, what);
        const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t u32(std::string_view what)
    {
        need(4, what);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        return v;
    }
    int i32(std::string_view what) { return static_cast<int>(u32(what)); }
    float f32(std::string_view what) { return std::bit_cast<float>(u32(what)); }

    std::string str(std::string_view what)
    {
        bool wide = false;
        std::uint32_t length = u8(what);
        if (length == 0xFF) {
            length = u16(what);
            if (length == 0xFFFE) {
                // 16-bit characters; their own length prefix follows.
                wide = true;
                length = u8(what);
                if (length == 0xFF) length = u16(what);
            }
            if (length == 0xFFFF) length = u32(what);
        }
        if (length == 0xFFFFFFFFu)
            throw Damage{"a text of " + std::string(what) + " has a length the file form does not allow"};
        const std::size_t bytes = wide ? std::size_t{length} * 2 : std::size_t{length};
        if (bytes > remaining())
            throw Damage{endsEarly() + ": a text of " + std::string(what) + " is longer (" + std::to_string(bytes) +
                         " bytes) than the rest of the file"};
        std::string out;
        if (!wide) {
            out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), bytes);
            pos_ += bytes;
            return out;
        }
        for (std::uint32_t i = 0; i < length; ++i) {
            std::uint32_t unit = u16(what);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
                const std::uint16_t low = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
                if (low >= 0xDC00 && low < 0xE000) {
                    pos_ += 2;
                    ++i;
                    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00u));
                    continue;
                }
            }
            // A lone surrogate has no character: it becomes '?' as any unmappable one.
            appendUtf8(out, (unit >= 0xD800 && unit < 0xE000) ? '?' : unit);
        }
        return out;
    }

    // A count of records that each take at least `minBytes` bytes.
    int count(std::string_view what, std::size_t minBytes)
    {
        const int n = i32(what);
        if (n < 0) throw Damage{"the " + std::string(what) + " is negative (" + num(n) + ")"};
        if (static_cast<std::size_t>(n) > remaining() / minBytes)
            throw Damage{endsEarly() + ": the " + std::string(what) + " " + num(n) + " runs past its end"};
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Smallest records, to bound a count by the bytes left: each of its words, with every
// text empty (one byte). A comment: x, y, its text, the rectangle, two reserved words,
// page and zoom. A block: page, type, pin count, scale, x, y, label and comment (one
// more text in first-version files) and nothing of its own, as an input has. A wire:
// two labels, two pin ids and two points. A pin: direction, three texts and six words
// (one more word in first-version files).
constexpr std::size_t MinCommentBytes = 41;
constexpr std::size_t MinBlockBytes = 26;
constexpr std::size_t MinWireBytes = 26;
constexpr std::size_t MinPinBytes = 31;

// The reader takes the whole file first and judges its content afterwards, so that a
// file cut short is reported as such and not by a value that happened to come first.
// Content is taken as stored (labels, resource numbers, pin ids, the station number,
// screen bytes, bytes after the last section); refused are only values the diagram
// cannot hold: a model index outside the table, a page count outside 1 to 8, a field
// outside the values its block class has (a mode, a time base, a pin direction) and a
// position that no diagram of eight pages reaches.
class VfxReader {
public:
    VfxReader(std::span<const std::uint8_t> bytes, const std::vector<CModelInfo>& models, VfxContent& out)
        : in_(bytes), models_(models), out_(out)
    {
    }

    void Read()
    {
        out_.header = in_.str("the header");
        firstVersion_ = out_.header == VfxHeaderFirstVersion;
        Diagram& d = out_.diagram;
        DeviceSettings& s = d.m_settings;
        s.m_nPassword = in_.i32("the password");
        d.m_nPages = in_.i32("the page count");
        s.m_bRetainCounters = in_.i32("the settings");
        s.m_nExpUnits = in_.i32("the settings");
        s.m_bExpOption = in_.i32("the settings");
        out_.modelIndex = in_.i32("the model index");
        d.m_nIdNumber = in_.i32("the station number");
        s.m_nSysMode = in_.i32("the settings");
        s.m_bSysOption2 = in_.i32("the settings");
        for (std::size_t k = 0; k < 4; ++k) {
            s.m_nAnaGain[k] = in_.i32("the analog channels");
            s.m_nAnaOffset[k] = in_.i32("the analog channels");
            s.m_nAnaOffsetSign[k] = in_.i32("the analog channels");
        }
        for (UserGlyph& g : d.m_glyphs)
            for (std::uint8_t& b : g) b = in_.u8("the user glyphs");

        inRange(s.m_nPassword, 0, 9999, "The password");
        inRange(d.m_nPages, MinPages, MaxPages, "The page count");
        inRange(s.m_nExpUnits, 0, 3, "The expansion selection");
        if (models_.empty()) refuse("there is no model table to read the diagram with");
        else inRange(out_.modelIndex, 0, static_cast<int>(models_.size()) - 1, "The model index");

        ReadComments();
        ReadBlocks();
        ReadWires();
        ReadLinks();
        // Bytes after the link table belong to no section: they are left unread.
        if (!problem_.empty()) throw Damage{problem_};
    }

private:
    // Records the first reason to refuse the file; it is given once the whole file has
    // been read.
    void refuse(std::string why)
    {
        if (problem_.empty()) problem_ = std::move(why);
    }
    void inRange(int value, int low, int high, const std::string& what)
    {
        if (value < low || value > high) refuse(what + " " + num(value) + " is outside " + num(low) + " to " + num(high));
    }
    // A position any diagram of up to eight pages can hold: the canvas with one page of
    // margin around it.
    void checkPosition(int x, int y, const std::string& what)
    {
        if (x < -PageWidth || x > 2 * PageWidth || y < -PageHeight || y > (MaxPages + 1) * PageHeight)
            refuse("the position (" + num(x) + ", " + num(y) + ") of " + what + " lies outside any diagram");
    }

    void ReadComments()
    {
        const int n = in_.count("comment count", MinCommentBytes);
        for (int i = 0; i < n; ++i) {
            CTextLabel c;
            c.m_x = in_.i32("a comment");
            c.m_y = in_.i32("a comment");
            c.m_strText = in_.str("a comment");
            c.m_rcText.left = in_.i32("a comment");
            c.m_rcText.top = in_.i32("a comment");
            c.m_rcText.right = in_.i32("a comment");
            c.m_rcText.bottom = in_.i32("a comment");
            c.m_nWord1 = in_.i32("a comment");
            c.m_nWord2 = in_.i32("a comment");
            c.m_nPage = in_.i32("a comment");
            c.m_fZoom = in_.f32("a comment");
            checkPosition(c.m_x, c.m_y, "comment " + num(i + 1));
            out_.diagram.m_commentList.Append(std::move(c));
        }
    }

    void ReadBlocks()
    {
        const int n = in_.count("block count", MinBlockBytes + (firstVersion_ ? 1 : 0));
        for (int i = 0; i < n; ++i) {
            const std::string where = "block " + num(i + 1);
            const int page = in_.i32(where);
            const int type = in_.i32(where);
            const int pins = in_.i32(where);
            const float scale = in_.f32(where);
            const int x = in_.i32(where);
            const int y = in_.i32(where);
            std::string label = in_.str(where);
            std::string comment = in_.str(where);
            std::string param = firstVersion_ ? in_.str(where) : std::string();
            // A type without a block class (32 to 35, or none of the known codes) has no
            // fields of its own: its common part is read and nothing is added.
            std::unique_ptr<CItemBase> block = IsBlockType(type) ? MakeBlock(type) : nullptr;
            if (!block) continue;
            const std::string named = where + " (" + label + ")";
            inRange(pins, 0, 7, "The pin count of " + named);
            checkPosition(x, y, named);
            ReadFields(*block, label, named);
            block->m_nPage = page;
            block->m_nType = type;
            block->m_nPins = pins;
            block->m_fScale = scale;
            block->m_x = x;
            block->m_y = y;
            block->m_strLabel = std::move(label);
            block->m_strComment = std::move(comment);
            block->m_strParam = std::move(param);
            out_.diagram.m_blockList.Append(std::move(block));
        }
    }

    // Reads one field of a block class's list and checks it against its rule.
    struct FieldReader {
        VfxReader& r;
        const std::string& named;
        void operator()(const FieldRule& rule, int& v) const
        {
            v = r.in_.i32(named);
            if (rule.Checked()) r.inRange(v, rule.low, rule.high, std::string(rule.what) + " of " + named);
        }
        void operator()(const FieldRule&, float& v) const { v = r.in_.f32(named); }
        void operator()(const FieldRule&, std::uint8_t& v) const { v = r.in_.u8(named); }
        void operator()(const FieldRule&, std::string& v) const { v = r.in_.str(named); }
        template <class T, std::size_t N>
        void operator()(const FieldRule& rule, std::array<T, N>& values) const
        {
            for (T& v : values) (*this)(rule, v);
        }
    };

    void ReadFields(CItemBase& b, const std::string& label, const std::string& named)
    {
        WithFieldList(b, [&](auto& block) { std::remove_cvref_t<decltype(block)>::Fields(FieldReader{*this, named}, block); });
        if (b.m_nType == ItemType::AnalogInput) {
            // The simulated analog input of the label's number takes the value; a number
            // beyond the simulated inputs sets none.
            const float value = BlockAs<CAinput>(&b)->m_fValue;
            const int n = label.empty() ? 0 : ParseLabelNumber(label.substr(label.size() - 1));
            if (n >= 1 && n <= static_cast<int>(out_.diagram.m_fAnalog.size()))
                out_.diagram.m_fAnalog[static_cast<std::size_t>(n - 1)] = value;
        } else if (b.m_nType == ItemType::HsInput) {
            const int frequency = BlockAs<CHSInput>(&b)->m_nFrequency;
            const int n = label.empty() ? 0 : label.back() - '0';
            if (n >= 1 && n <= static_cast<int>(out_.diagram.m_nHsFreq.size()))
                out_.diagram.m_nHsFreq[static_cast<std::size_t>(n - 1)] = frequency;
        } else if (b.m_nType == ItemType::Hmi) {
            CheckScreen(*BlockAs<CHMI>(&b), named);
        }
    }

    // A screen's bytes are read as stored; a two-cell glyph must name a slot of its
    // table. One that starts in the last column is kept as stored: it has no second cell
    // in its row, and the displays and the printout leave it blank.
    void CheckScreen(const CHMI& h, const std::string& named)
    {
        for (std::size_t i = 0; i + 1 < ScreenCells; ++i) {
            const std::uint8_t c = h.m_chCells[i];
            if (c != ScreenBuiltInGlyph && c != ScreenUserGlyph) continue;
            if (i % 12 == 11) continue;
            const std::string cell = "the screen of " + named + " at row " + num(static_cast<int>(i / 12) + 1) +
                                     ", column " + num(static_cast<int>(i % 12) + 1);
            const int second = h.m_chCells[i + 1];
            if (c == ScreenBuiltInGlyph && second >= BuiltInGlyphSlots)
                refuse("the built-in glyph " + num(second) + " of " + cell + " does not exist");
            if (c == ScreenUserGlyph &&
                (second < UserGlyphByteOffset || second >= UserGlyphByteOffset + static_cast<int>(UserGlyphCount)))
                refuse("the user glyph " + num(second - UserGlyphByteOffset) + " of " + cell + " does not exist");
            ++i; // the second byte is the glyph's number, not a character
        }
    }

    void ReadWires()
    {
        const int n = in_.count("wire count", MinWireBytes);
        for (int i = 0; i < n; ++i) {
            CWire w;
            w.m_strTo = in_.str("a wire");
            w.m_nEndPin = in_.i32("a wire");
            w.m_strFrom = in_.str("a wire");
            w.m_nStartPin = in_.i32("a wire");
            LogicalPoint a;
            LogicalPoint b;
            a.x = in_.i32("a wire");
            a.y = in_.i32("a wire");
            b.x = in_.i32("a wire");
            b.y = in_.i32("a wire");
            const std::string named = "wire " + num(i + 1) + " (" + w.m_strFrom + " to " + w.m_strTo + ")";
            checkPosition(a.x, a.y, "the first route point of " + named);
            checkPosition(b.x, b.y, "the second route point of " + named);
            w.m_route = {a, b};
            out_.diagram.m_wireList.Append(std::move(w));
        }
    }

    void ReadLinks()
    {
        const int n = in_.count("pin count", MinPinBytes + (firstVersion_ ? 4 : 0));
        for (int i = 0; i < n; ++i) {
            const std::string where = "pin record " + num(i + 1);
            CPin p;
            p.PinDirection = in_.i32(where);
            p.m_strLabel = in_.str(where);
            p.PinNumber = in_.str(where);
            p.DriverLabel = in_.str(where);
            p.m_bConnected = in_.i32(where);
            p.m_nId = in_.i32(where);
            p.m_x = in_.i32(where);
            p.m_y = in_.i32(where);
            p.FanOut = in_.i32(where);
            p.m_nDriverPin = in_.i32(where);
            if (firstVersion_) p.m_nSpare = in_.i32(where);
            inRange(p.PinDirection, 0, 1, "The direction of " + where);
            // The pin number picks the pin's place on its block: "0" to "5", or no text
            // at all for the output of a split pair's second block.
            if (p.PinNumber.size() > 1 || (p.PinNumber.size() == 1 && (p.PinNumber[0] < '0' || p.PinNumber[0] > '5')))
                refuse("the pin number \"" + p.PinNumber + "\" of " + where + " is not one of 0 to 5");
            checkPosition(p.m_x, p.m_y, where + " (" + p.m_strLabel + ")");
            out_.diagram.m_linkList.Append(std::move(p));
        }
    }

    ByteReader in_;
    const std::vector<CModelInfo>& models_;
    VfxContent& out_;
    bool firstVersion_ = false;
    std::string problem_;
};

} // namespace

void AppendVfxString(std::vector<std::uint8_t>& out, std::string_view text)
{
    ByteWriter w(out);
    const std::size_t n = text.size();
    if (n < 0xFF) {
        w.u8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        w.u8(0xFF);
        w.u16(static_cast<std::uint16_t>(n));
    } else {
        w.u8(0xFF);
        w.u16(0xFFFF);
        w.u32(static_cast<std::uint32_t>(n));
    }
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> WriteVfx(const Diagram& d, int modelIndex)
{
    std::vector<std::uint8_t> out;
    out.reserve(4096 + d.m_blockList.Count() * 64 + d.m_linkList.Count() * 48 + d.m_wireList.Count() * 40);
    ByteWriter w(out);
    const DeviceSettings& s = d.m_settings;
    w.str(VfxHeader);
    w.i32(s.m_nPassword);
    w.i32(d.m_nPages);
    w.i32(s.m_bRetainCounters);
    w.i32(s.m_nExpUnits);
    w.i32(s.m_bExpOption);
    w.i32(modelIndex);
    w.i32(d.m_nIdNumber);
    w.i32(s.m_nSysMode);
    w.i32(s.m_bSysOption2);
    for (std::size_t k = 0; k < 4; ++k) {
        w.i32(s.m_nAnaGain[k]);
        w.i32(s.m_nAnaOffset[k]);
        w.i32(s.m_nAnaOffsetSign[k]);
    }
    for (const UserGlyph& g : d.m_glyphs)
        for (std::uint8_t b : g) w.u8(b);

    w.i32(static_cast<int>(d.m_commentList.Count()));
    for (const CTextLabel& c : d.m_commentList) writeComment(w, c);

    w.i32(static_cast<int>(d.m_blockList.Count()));
    for (const CItemBase& b : d.m_blockList) {
        w.i32(b.m_nPage);
        w.i32(b.m_nType);
        w.i32(b.m_nPins);
        w.f32(b.m_fScale);
        w.i32(b.m_x);
        w.i32(b.m_y);
        w.str(b.m_strLabel);
        w.str(b.m_strComment);
        writeBlockFields(w, b);
    }

    w.i32(static_cast<int>(d.m_wireList.Count()));
    const LogicalRect canvas = d.Canvas();
    for (const CWire& wire : d.m_wireList) writeWire(w, wire, d.m_linkList, canvas);

    w.i32(static_cast<int>(d.m_linkList.Count()));
    for (const CPin& p : d.m_linkList.Pins()) writePin(w, p);
    return out;
}

VfxStatus ReadVfx(std::span<const std::uint8_t> bytes, const std::vector<CModelInfo>& models, VfxContent& out)
{
    VfxContent staged;
    try {
        VfxReader(bytes, models, staged).Read();
    } catch (const Damage& d) {
        return {false, d.why};
    }
    out = std::move(staged);
    return {};
}

} // namespace dorvik
