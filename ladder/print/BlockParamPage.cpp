// The function-block parameter pages: one table of every block of each section the
// model has, with its mode, decoded parameters and whether the program uses it.
#include "ladder/print/BlockParamText.h"
#include "ladder/print/PageContext.h"
#include "ladder/print/PageGeometry.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"

#include <cstdio>
#include <functional>

namespace selvan {

namespace {

// Horizontal positions, in page units, that differ between preview and printer, with the number of
// pieces each vertical rule is drawn in. `rowStep` and `sectionGap` are fractions of a 24-unit
// row.
struct Layout {
    int heading12, heading13, rule4, rule5, pieces, paramX;
    double rowStep, sectionGap;
};
constexpr Layout PreviewLayout{576, 816, 468, 807, 29, 480, 0.65, 0.65};
constexpr Layout PrinterLayout{606, 810, 522, 795, 40, 534, 0.9, 0.5};

struct Row {
    std::string label;
    std::string mode;
    std::string params;
    bool used = false;
};

// Draws one page from top to bottom. `rowF_` is the running row position: each section starts
// where the one before left it, so the order of the calls in compose() is the order on paper.
class ParamComposer {
public:
    ParamComposer(PageDc& dc, const PageContext& ctx, int page)
        : dc_(dc), ctx_(ctx), t_(ctx.tables), c_(dc.canvas()), page_(page),
          layout_(c_.preview() ? PreviewLayout : PrinterLayout)
    {
    }

    void compose()
    {
        rowF_ = c_.RowBase;
        dc_.selectFont(PageFont::F10);
        dc_.setTextColour(PageBlack);
        const int y = rowY(rowF_);
        dc_.textOut(LineX(c_, 6), y, label(7009));
        dc_.textOut(LineX(c_, 108), y, label(7010));
        dc_.textOut(LineX(c_, 300), y, label(7011));
        dc_.textOut(LineX(c_, layout_.heading12), y, label(7012));
        dc_.textOut(LineX(c_, layout_.heading13), y, label(7013));

        dc_.selectPenWidth(PenWidth(c_, 3));
        // Text of this row starts at 24 * rowF_ - 24, which puts the rule 18 units further on,
        // below the headings.
        rule(24.0 * rowF_ - 6.0);
        const double l = c_.RowBase;
        for (int x : {0, 102, 168, layout_.rule4, layout_.rule5, 864}) {
            // Each piece is 126 units long but starts 24 after the one before, so the pieces
            // overlap into an unbroken line. In the preview it is 28 * 24 + 126 = 798 units long,
            // on the printer 39 * 24 + 126 = 1062. The length does not depend on how many sections
            // follow.
            for (int i = 1; i <= layout_.pieces; ++i) {
                const double from = (l + i) * 24.0 - 51.0;
                dc_.line(LineX(c_, x), PageY(c_, c_.top(), from), LineX(c_, x), PageY(c_, c_.top(), from + 126.0));
            }
        }
        // Steps past the heading row before anything of the table body is placed.
        rowF_ = static_cast<float>(rowF_ + 1.0);
        dc_.selectPenWidth(PenWidth(c_, 2));
        if (page_ == 1) FrameClockLine(dc_, ctx_, rowF_);

        const int model = t_.ModelCode();
        const UsedBlockTable& used = ctx_.plan.UsedBlocks;
        // Just the value 1 counts as used; any other value in the table prints as not used.
        const auto usedMark = [&used](UsedKind k, int n) {
            return used[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)] == 1;
        };
        // Timers and counters have no model test and go on page 1. The sections after them need
        // both a model that has the block and a plan that puts it on this page.
        if (page_ == 1) {
            section(7017, 0, 15, true, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::T, n);
                return Row{blockLabel('T', n), modeName('T', r), TimerParamText(r, ctx_.labels), usedMark(UsedKind::T, n)};
            });
            section(7030, 0, 15, true, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::C, n);
                return Row{blockLabel('C', n), modeName('C', r), CounterParamText(r, ctx_.labels), usedMark(UsedKind::C, n)};
            });
        }
        if (isClockSwitchModel(model) && ctx_.plan.PageR == page_) {
            section(7036, 0, 15, false, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::R, n);
                return Row{blockLabel('R', n), modeName('R', r), ClockSwitchParamText(r, t_.DeviceLanguage),
                           usedMark(UsedKind::R, n)};
            });
        }
        if (isAnalogModel(model) && ctx_.plan.PageG == page_) {
            // The closing rule is drawn just when the section falls on page 2. The text-display
            // section below does the same.
            section(7039, 0, 15, page_ == 2, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::G, n);
                return Row{blockLabel('G', n), modeName('G', r), ComparatorParamText(r), usedMark(UsedKind::G, n)};
            });
        }
        if (isTextDisplayModel(model) && ctx_.plan.PageH == page_) {
            section(7047, 0, 15, page_ == 2, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::H, n);
                // These blocks have no parameter text, so that column stays empty.
                return Row{blockLabel('H', n), modeName('H', r), {}, usedMark(UsedKind::H, n)};
            });
        }
        if (isPwmModel(model) && ctx_.plan.PageP == page_) {
            // There is a single block, so the row function ignores its number and names P1
            // outright.
            section(7060, 0, 1, true, [&](int) {
                return Row{"P1", PwmModeText(t_, ctx_.labels), PwmParamText(t_), usedMark(UsedKind::P, 1)};
            });
        }
        if (isDataLinkModel(model) && ctx_.plan.PageL == page_) {
            // The one section with a second title line and with 8 blocks instead of 15.
            section(7061, 7062, 8, true, [&](int n) {
                const BlockRecord& r = t_.block(BlockKind::L, n);
                return Row{blockLabel('L', n), DataLinkModeText(r, ctx_.labels), DataLinkParamText(r, t_.StationId),
                           usedMark(UsedKind::L, n)};
            });
        }
        dc_.selectPenWidth(PenWidth(c_, 3));
    }

private:
    std::string label(int n) const { return std::string(ctx_.labels(n)); }
    // Rows count from 1 and are 24 units high: row 1 is at 0, row 2.5 at 36. Fractions are allowed
    // because rows advance by less than a whole one.
    int rowY(float rowF) const { return PageY(c_, c_.top(), 24.0 * rowF - 24.0); }
    void rule(double yu)
    {
        const int y = PageY(c_, c_.top(), yu);
        dc_.line(LineX(c_, 0), y, LineX(c_, 864), y);
    }

    // The number is a hex digit, as in the ladder itself, so timer 15 prints as "TF".
    static std::string blockLabel(char kind, int n)
    {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%1X", kind, static_cast<unsigned>(n));
        return buf;
    }

    // ModeNameString gives 0 for a mode without a name, and the cell is then left empty instead of
    // looking up label 0.
    std::string modeName(char kind, const BlockRecord& r) const
    {
        const int n = ModeNameString(kind, RecordView{r}.mode());
        return n == 0 ? std::string() : label(n);
    }

    // Prints the title on the same line as block 1, then one row for each block from 1 to `count`,
    // and leaves `rowF_` at the start of the next section. `rowOf` is called once for each block
    // and supplies the texts; it does not draw.
    void section(int title, int secondTitle, int count, bool closingRule, const std::function<Row(int)>& rowOf)
    {
        dc_.selectFont(PageFont::F10);
        dc_.textOut(LineX(c_, 6), rowY(rowF_), label(title));
        // The 0.65 is fixed, so the second title lines up with the second block in the preview but
        // not on the printer, where rows are 0.9 apart.
        if (secondTitle != 0) dc_.textOut(LineX(c_, 6), rowY(static_cast<float>(rowF_ + 0.65)), label(secondTitle));
        for (int n = 1; n <= count; ++n) {
            const Row row = rowOf(n);
            const int y = rowY(rowF_);
            dc_.selectFont(PageFont::F10);
            dc_.textOut(LineX(c_, 123), y, row.label);
            // The mode name alone uses this font, so F10 has to be selected again for the
            // parameters and for the next row's label.
            dc_.selectFont(PageFont::TNR12);
            dc_.textOut(LineX(c_, 174), y, row.mode);
            dc_.selectFont(PageFont::F10);
            dc_.textOut(LineX(c_, layout_.paramX), y, row.params);
            dc_.textOut(LineX(c_, 816), y, label(row.used ? 7028 : 7029));
            rowF_ = static_cast<float>(rowF_ + layout_.rowStep);
        }
        // Must come before the gap is added: `rowF_` is now the row after the last block, and the
        // rule belongs to that end, not to the next title.
        if (closingRule) rule(24.0 * rowF_ - 18.0);
        rowF_ = static_cast<float>(rowF_ + layout_.sectionGap);
    }

    PageDc& dc_;
    const PageContext& ctx_;
    const ProgramTables& t_;
    const PageCanvas& c_;
    int page_;
    // Chosen in the constructor by asking `c_`, so it must stay declared after `c_`: members are
    // initialised in the order of declaration.
    Layout layout_;
    float rowF_ = 0.0f;
};

} // namespace

// A new composer for each page, so no row position carries over from one page to the next.
void BlockParamPageBody(PageDc& dc, const PageContext& ctx, int page)
{
    ParamComposer(dc, ctx, page).compose();
}

} // namespace selvan
