/*
 * Carries a block's values into its parameter dialog and the accepted result back into the
 * diagram. EditBlockParameters snapshots the editable state, lets RunBlockDialog pick the dialog
 * by block type, and compares a second snapshot to tell a real edit from an empty one. In between,
 * the dialog works on a copy of the values, so a Cancel writes nothing to the block. Mode changes
 * of placed timers, counters and comparators go through ctx.pins, and the timer numbers and the
 * diagram's high-speed counter count are kept in step with them. RunPlacementDialog shares the
 * Fill functions but stores the mode directly.
 */
#include "diagram/dialogs/BlockEditing.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/VfxFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dorvik {

namespace {


void show(platform::MessageSink& messages, int text)
{
    platform::Message m;
    m.textId = text;
    m.icon = platform::MessageIcon::Warning;
    messages.show(m);
}

} // namespace

// ----- pin operations on the diagram: the editor's -----

bool DiagramPinOps::IsInputLinked(const std::string& label, int n) const { return editor::IsInputLinked(d_, label, n); }

// ClampCounterCount is not overridden in this class, so with these operations the base's empty
// body runs and a counter keeps the count that ApplyCounter stored.
bool DiagramPinOps::ChangeMode(CItemBase& block, int mode) { return editor::ChangeBlockMode(d_, block, mode); }

void DiagramPinOps::RenameBlockReferences(const std::string& oldLabel, const std::string& newLabel)
{
    editor::RenameBlockReferences(d_, oldLabel, newLabel);
}

// ----- applying the dialogs -----

namespace {

// Moves the block to the chosen name: references renamed, the old name freed (only
// when the pool holds it) and the new one marked.
void applyLabel(BlockEditContext& ctx, CItemBase& block, NameKind kind, const std::string& chosen)
{
    CNamePool* pool = ctx.diagram.m_pNamePool.get();
    // Without a name pool there is nothing to check the choice against, so the block keeps its
    // label.
    if (!pool || chosen.empty()) return;
    const int s = GetNameIndex(*pool, kind, block.m_strLabel);
    const int p = GetNameIndex(*pool, kind, chosen);
    // An unchanged name stops here, and so does one the pool has no index for, before any
    // reference has been touched.
    if (p == s || p < 0) return;
    // A copy, because SetLabel overwrites m_strLabel while the old name is still needed for the
    // release below.
    const std::string old = block.m_strLabel;
    ctx.pins.RenameBlockReferences(old, chosen);
    block.SetLabel(chosen);
    pool->Release(kind, old);
    pool->MarkUsed(kind, chosen);
}

// Without a pool the dialog gets an empty choice; applyLabel would refuse a new name in that case
// as well.
LabelChoice labelsFor(const BlockEditContext& ctx, NameKind kind, const std::string& label)
{
    return ctx.diagram.m_pNamePool ? BuildLabelChoice(*ctx.diagram.m_pNamePool, kind, label) : LabelChoice{};
}

} // namespace

// Stores comment, value and label of an operand block. The label goes last, through applyLabel,
// which leaves the block alone when the name is unchanged or unknown to the pool.
void ApplyOperand(BlockEditContext& ctx, CItemBase& block, const OperandDlgData& data)
{
    block.SetComment(data.comment);
    // The index comes from the label chosen in the dialog, not the block's present one, so a value
    // entered together with a new name lands in the simulated input of the new name. With no pool
    // it is -1 and only the block itself takes the value.
    const int index = ctx.diagram.m_pNamePool ? GetNameIndex(*ctx.diagram.m_pNamePool, data.kind, data.label) : -1;
    VisitBlock(block, Overloaded{
        [&](CAinput& a) {
            a.m_fValue = static_cast<float>(data.value);
            // The index counts names in the pool, whose number need not match the size of the
            // simulated input array, hence the check at both ends.
            if (index >= 0 && index < static_cast<int>(ctx.diagram.m_fAnalog.size()))
                ctx.diagram.m_fAnalog[static_cast<std::size_t>(index)] = a.m_fValue;
        },
        [&](CHSInput& h) {
            h.m_nFrequency = data.frequency;
            if (index >= 0 && index < static_cast<int>(ctx.diagram.m_nHsFreq.size()))
                ctx.diagram.m_nHsFreq[static_cast<std::size_t>(index)] = h.m_nFrequency;
        },
        [](auto&) {}});
    applyLabel(ctx, block, data.kind, data.label);
}

// The run-time words of a block as the dialogs read them: at rest without a table.
BlockRunState RunWordsOf(const BlockEditContext& ctx, const CItemBase& block)
{
    // Returns a copy, so the Fill functions can read from it without altering the table; changes
    // go through SetRunWords.
    return ctx.run ? ctx.run->Of(block) : BlockRunState{};
}

// Sets run-time words of a block; nothing without a table.
template <class Change>
void SetRunWords(const BlockEditContext& ctx, const CItemBase& block, Change change)
{
    // The change gets a reference into the table, so what it assigns stays there.
    if (ctx.run) change(ctx.run->Of(block));
}

// Builds the timer dialog's data from the block, its run-time words and its wiring. The mode can
// only be chosen while neither simulating nor monitoring.
TimerDlgData FillTimer(const BlockEditContext& ctx, const CTimer& t)
{
    TimerDlgData d;
    d.modeEnabled = !ctx.simulating && !ctx.monitoring;
    const BlockRunState run = RunWordsOf(ctx, t);
    d.current1 = run.m_fCurrent1;
    d.current2 = run.m_fCurrent2;
    d.preset1 = t.m_fPreset1;
    d.preset2 = t.m_fPreset2;
    d.timeBase1 = t.m_nTimeBase1;
    d.timeBase2 = t.m_nTimeBase2;
    d.mode = t.m_nMode;
    d.comment = t.m_strComment;
    // A lock is set when the input pin belonging to that value is already driven. Which pin that
    // is depends on the block's present mode: pin 2 in modes 0 and 4, pins 2 and 3 in mode 6 for
    // the first and second value, pin 3 in the others. A linked pin 3 thus sets lock1 in mode 1
    // but lock2 in mode 6.
    switch (t.m_nMode) {
    case 0:
    case 4: d.lock1 = ctx.pins.IsInputLinked(t.m_strLabel, 2); break;
    case 6:
        d.lock1 = ctx.pins.IsInputLinked(t.m_strLabel, 2);
        d.lock2 = ctx.pins.IsInputLinked(t.m_strLabel, 3);
        break;
    default: d.lock1 = ctx.pins.IsInputLinked(t.m_strLabel, 3); break;
    }
    return d;
}

// Stores the plain values first, then changes the mode. Mode 6 owns a second timer number,
// m_nTimerNo2, which is taken from the pool on entry and given back on leaving. False is returned
// only when that number cannot be had.
bool ApplyTimer(BlockEditContext& ctx, CTimer& t, const TimerDlgData& d)
{
    t.SetComment(d.comment);
    SetRunWords(ctx, t, [&d](BlockRunState& run) {
        run.m_fCurrent1 = static_cast<float>(d.current1);
        run.m_fCurrent2 = static_cast<float>(d.current2);
    });
    t.m_fPreset1 = static_cast<float>(d.preset1);
    t.m_fPreset2 = static_cast<float>(d.preset2);
    t.m_nTimeBase1 = d.timeBase1;
    t.m_nTimeBase2 = d.timeBase2;

    const int oldMode = t.m_nMode;
    const int newMode = d.mode;
    CNamePool* pool = ctx.diagram.m_pNamePool.get();
    std::vector<int> second;
    // The number is reserved before ChangeMode runs, so that running out of timers leaves mode and
    // pins as they were. Staying in mode 6 takes no further number, and a diagram without a pool
    // counts as having none free.
    if (newMode == 6 && oldMode != 6) {
        if (pool && pool->FreeCount(NumberKind::T) >= 1) second = pool->TakeNumbers(NumberKind::T, 1);
        if (second.empty()) {
            show(ctx.messages, MsgNoFreeTimer);
            return false;
        }
    }
    if (!ctx.pins.ChangeMode(t, newMode)) {
        // The mode was not accepted, so the number reserved above goes back; otherwise it would
        // stay taken with no timer using it.
        if (!second.empty() && pool) pool->ReleaseNumber(NumberKind::T, std::array<int, 1>{second.front()});
        return true;
    }
    if (newMode == 6 && oldMode != 6) {
        // One number is present here, since an empty result has already returned false.
        t.m_nTimerNo2 = second.front();
    } else if (oldMode == 6 && newMode != 6) {
        // The number is released before the field is reset to -1, which would otherwise lose it.
        if (pool) pool->ReleaseNumber(NumberKind::T, std::array<int, 1>{t.m_nTimerNo2});
        t.m_nTimerNo2 = -1;
    }
    return true;
}

// Fills the counter dialog. The model code and the current number of high-speed counters go along
// as they concern the whole document rather than this block.
CounterDlgData FillCounter(const BlockEditContext& ctx, const CCounter& c)
{
    CounterDlgData d;
    d.modeEnabled = !ctx.simulating && !ctx.monitoring;
    d.modelCode = ctx.modelCode;
    d.hsCounters = ctx.diagram.m_nHsCounters;
    d.comment = c.m_strComment;
    d.mode = c.m_nMode;
    d.count = RunWordsOf(ctx, c).m_nCount;
    d.preset = c.m_nPreset;
    d.fixedTime = c.m_fFixedTime;
    d.upper = c.m_nUpper;
    d.lower = c.m_nLower;
    if (c.m_nMode == 7) {
        // In mode 7 the three locks stand for input pins 3, 4 and 5, in that order; in the other
        // modes just the first is used, for pin 4.
        for (int i = 0; i < 3; ++i) d.locks[static_cast<std::size_t>(i)] = ctx.pins.IsInputLinked(c.m_strLabel, 3 + i);
    } else {
        d.locks[0] = ctx.pins.IsInputLinked(c.m_strLabel, 4);
    }
    return d;
}

// Writes the values, switches the mode and then adjusts the count. The order matters: the count
// adjustment reads the new preset, and the final clamp has to see the block in its new mode.
void ApplyCounter(BlockEditContext& ctx, CCounter& c, const CounterDlgData& d)
{
    c.SetComment(d.comment);
    SetRunWords(ctx, c, [&d](BlockRunState& run) { run.m_nCount = d.count; });
    c.m_nPreset = d.preset;
    c.m_fFixedTime = static_cast<float>(d.fixedTime);
    c.m_nUpper = d.upper;
    c.m_nLower = d.lower;
    const int oldMode = c.m_nMode;
    const int newMode = d.mode;
    // The pins (input "1" unlinked on entering or leaving high-speed counting, input "5"
    // with mode 7) follow the mode.
    if (ctx.pins.ChangeMode(c, newMode)) {
        const bool wasHs = oldMode == 6 || oldMode == 7;
        const bool isHs = newMode == 6 || newMode == 7;
        // Modes 6 and 7 both count as high-speed. Going from 0 to 6 adds one, from 7 to 1 takes
        // one off, and from 6 to 7 changes nothing. This is done only after ChangeMode succeeded,
        // so the total follows the modes the blocks really have.
        if (wasHs != isHs) ctx.diagram.m_nHsCounters += isHs ? 1 : -1;
    }
    // With retained counters, leaving mode 2, 3 or 5 decides what becomes of the count. Mode 2
    // caps it at the preset just stored (count 25 with preset 10 becomes 10), modes 3 and 5 keep
    // it, and the rest start from 0. An edit that stays in mode 2 passes through here too.
    if (ctx.diagram.m_settings.m_bRetainCounters == 1 && (oldMode == 2 || oldMode == 3 || oldMode == 5)) {
        SetRunWords(ctx, c, [&c, newMode](BlockRunState& run) {
            if (newMode == 2) {
                if (run.m_nCount > c.m_nPreset) run.m_nCount = c.m_nPreset;
            } else if (newMode != 3 && newMode != 5) {
                run.m_nCount = 0;
            }
        });
    }
    ctx.pins.ClampCounterCount(c.m_strLabel);
}

// Copies just the fields that the present mode uses: dates for mode 2, weekdays and times for the
// others. The rest of the data keeps its defaults, which the dialog then starts from if the user
// switches between the two groups.
RtcDlgData FillRtc(const BlockEditContext& ctx, const CRTC& r)
{
    RtcDlgData d;
    d.modeEnabled = !ctx.simulating && !ctx.monitoring;
    d.comment = r.m_strComment;
    d.mode = r.m_nMode;
    if (r.m_nMode == 2) {
        d.onYear = r.m_strOnYear;
        d.offYear = r.m_strOffYear;
        d.onMonth = r.m_nOnMonth;
        d.onDay = r.m_nOnDay;
        d.offMonth = r.m_nOffMonth;
        d.offDay = r.m_nOffDay;
    } else {
        d.dayFrom = r.m_nDayFrom;
        d.dayTo = r.m_nDayTo;
        d.onHour = r.m_nOnHour;
        d.onMinute = r.m_nOnMinute;
        d.offHour = r.m_nOffHour;
        d.offMinute = r.m_nOffMinute;
    }
    return d;
}

// Writes back the group of fields belonging to the chosen mode and leaves the other group on the
// block as it was. It needs no context, because a clock's mode is stored here without any call to
// ChangeMode.
void ApplyRtc(CRTC& r, const RtcDlgData& d)
{
    r.SetComment(d.comment);
    r.m_nMode = d.mode;
    if (d.mode == 2) {
        r.m_strOnYear = d.onYear;
        r.m_strOffYear = d.offYear;
        r.m_nOnMonth = d.onMonth;
        r.m_nOnDay = d.onDay;
        r.m_nOffMonth = d.offMonth;
        r.m_nOffDay = d.offDay;
    } else {
        r.m_nDayFrom = d.dayFrom;
        r.m_nDayTo = d.dayTo;
        r.m_nOnHour = d.onHour;
        r.m_nOnMinute = d.onMinute;
        r.m_nOffHour = d.offHour;
        r.m_nOffMinute = d.offMinute;
    }
}

// Fills the comparator dialog, including the two current values from the run-time table, which
// read as 0 when there is none.
ComparatorDlgData FillComparator(const BlockEditContext& ctx, const CComparator& c)
{
    ComparatorDlgData d;
    d.modeEnabled = !ctx.simulating && !ctx.monitoring;
    d.comment = c.m_strComment;
    const BlockRunState run = RunWordsOf(ctx, c);
    d.current1 = run.m_fCurrent1;
    d.current2 = run.m_fCurrent2;
    d.reference = c.m_fReference;
    d.mode = c.m_nMode;
    d.param = c.m_nParam;
    // The pin that locks the reference depends on the mode the block has now: 4 up to mode 2, 3
    // above it.
    d.lock = ctx.pins.IsInputLinked(c.m_strLabel, c.m_nMode <= 2 ? 4 : 3);
    return d;
}

void ApplyComparator(BlockEditContext& ctx, CComparator& c, const ComparatorDlgData& d)
{
    c.m_nParam = d.param;
    c.SetComment(d.comment);
    SetRunWords(ctx, c, [&d](BlockRunState& run) {
        run.m_fCurrent1 = static_cast<float>(d.current1);
        run.m_fCurrent2 = static_cast<float>(d.current2);
    });
    c.m_fReference = static_cast<float>(d.reference);
    // The mode is not assigned here; ChangeMode sets it together with the pins. The values above
    // are stored whatever it returns.
    ctx.pins.ChangeMode(c, d.mode);
}

// The two constant inputs get their level in front of a shared text. Other blocks are named only
// if the type is known, has a text, and is a function block without being a settings block; for
// the rest the name stays empty and the result ends in a blank.
std::string PlainBlockInfo(const CItemBase& block, const platform::StringTable& strings)
{
    std::string name;
    if (block.m_nType == ItemType::HighInput) name = "1 " + strings.text(62232);
    else if (block.m_nType == ItemType::LowInput) name = "0 " + strings.text(62232);
    else if (const auto info = FindItemType(block.m_nType);
             info && info->kindText != 0 && (info->families & family::FunctionBlock) && !(info->families & family::SettingsBlock))
        name = strings.text(info->kindText);
    return block.m_strLabel + " " + name;
}

namespace {

// What a parameter edit can change: the diagram as its file holds it, and the values
// the dialogs set that the file does not hold (current values and counts). The
// simulated analog and frequency inputs follow the blocks' values, the high-speed
// counter count their modes.
std::vector<std::uint8_t> EditableState(const BlockEditContext& ctx)
{
    const Diagram& d = ctx.diagram;
    std::vector<std::uint8_t> out = WriteVfx(d, 0);
    // Appends the raw bytes of a single value. It is called per field rather than with a whole
    // BlockRunState, as padding bytes in a struct could differ between two equal states and make
    // them look changed.
    const auto put = [&out](const auto& value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof value);
    };
    // Blocks are visited in list order both before and after the edit, so equal states give equal
    // bytes. A new kind of run-time value set by a dialog has to be added below, or an edit of it
    // alone would be reported as Unchanged.
    for (const CItemBase& b : d.m_blockList) {
        const auto putCurrents = [&] {
            const BlockRunState run = RunWordsOf(ctx, b);
            put(run.m_fCurrent1);
            put(run.m_fCurrent2);
        };
        VisitBlock(b, Overloaded{[&](const CTimer&) { putCurrents(); },
                                 [&](const CComparator&) { putCurrents(); },
                                 [&](const CCounter&) { put(RunWordsOf(ctx, b).m_nCount); },
                                 [](const auto&) {}});
    }
    return out;
}

// The dialog and its application: Finished after OK and Cancel alike.
BlockEditResult RunBlockDialog(BlockEditContext& ctx, int blockIndex, BlockDialogRunner& runner);

} // namespace

// Decides between Unchanged and Finished by comparing the state on both sides of the dialog, so
// pressing OK without a change costs the caller no undo step.
BlockEditResult EditBlockParameters(BlockEditContext& ctx, int blockIndex, BlockDialogRunner& runner)
{
    const CItemBase* target = ctx.diagram.m_blockList.At(blockIndex);
    if (!target || target->m_nType == SplitBlockType) return BlockEditResult::None;
    // Must be taken before the dialog runs, since the Apply functions write straight into the
    // diagram.
    const std::vector<std::uint8_t> before = EditableState(ctx);
    const BlockEditResult result = RunBlockDialog(ctx, blockIndex, runner);
    if (result != BlockEditResult::Finished) return result;
    return EditableState(ctx) == before ? BlockEditResult::Unchanged : BlockEditResult::Finished;
}

namespace {

BlockEditResult RunBlockDialog(BlockEditContext& ctx, int blockIndex, BlockDialogRunner& runner)
{
    CItemBase* block = ctx.diagram.m_blockList.At(blockIndex);
    if (!block || block->m_nType == SplitBlockType) return BlockEditResult::None;
    const bool nameEnabled = !ctx.simulating;
    const int type = block->m_nType;

    if (InFamily(type, family::Operand)) {
        OperandDlgData d;
        d.type = type;
        // Dereferenced without a check: each type in the operand family must have a name kind.
        // Keep this in mind when adding a type to that family.
        d.kind = *NameKindOfItemType(type);
        d.label = block->m_strLabel;
        d.labels = labelsFor(ctx, d.kind, d.label);
        d.comment = block->m_strComment;
        d.labelEnabled = nameEnabled;
        if (auto* a = BlockAs<CAinput>(block)) d.value = a->m_fValue;
        if (auto* h = BlockAs<CHSInput>(block)) d.frequency = h->m_nFrequency;
        if (runner.RunOperand(d)) ApplyOperand(ctx, *block, d);
        return BlockEditResult::Finished;
    }
    BlockEditResult result = BlockEditResult::Finished;
    // The exact block types win over the generic lambda at the end, which takes the blocks that
    // have no dialog of their own and lets only their comment be edited.
    VisitBlock(*block, Overloaded{
        [&](CHMI& hmi) {
            HmiDlgData d;
            d.label = hmi.m_strLabel;
            d.labels = labelsFor(ctx, NameKind::H, d.label);
            d.comment = hmi.m_strComment;
            d.labelEnabled = nameEnabled;
            d.option = hmi.m_bHidden;
            if (runner.RunHmi(d)) {
                hmi.SetComment(d.comment);
                hmi.m_bHidden = d.option;
                applyLabel(ctx, hmi, NameKind::H, d.label);
            }
        },
        [&](CPWM& pwm) {
            PwmDlgData d;
            d.label = pwm.m_strLabel;
            d.labels = labelsFor(ctx, NameKind::P, d.label);
            d.comment = pwm.m_strComment;
            d.labelEnabled = nameEnabled;
            d.widths = pwm.m_nWidth;
            d.periods = pwm.m_nPeriod;
            if (runner.RunPwm(d)) {
                pwm.SetComment(d.comment);
                pwm.m_nWidth = d.widths;
                pwm.m_nPeriod = d.periods;
                applyLabel(ctx, pwm, NameKind::P, d.label);
            }
        },
        [&](CShift& shift) {
            ShiftDlgData d;
            d.label = shift.m_strLabel;
            d.labels = labelsFor(ctx, NameKind::S, d.label);
            d.comment = shift.m_strComment;
            d.labelEnabled = nameEnabled;
            d.outputKind = shift.m_nOutputKind;
            d.steps = shift.m_nOutputs;
            if (runner.RunShift(d)) {
                shift.SetComment(d.comment);
                shift.m_nOutputKind = d.outputKind;
                shift.m_nOutputs = d.steps;
                applyLabel(ctx, shift, NameKind::S, d.label);
            }
        },
        [&](CLink& link) {
            LinkDlgData d;
            d.label = link.m_strLabel;
            d.labels = labelsFor(ctx, NameKind::L, d.label);
            d.comment = link.m_strComment;
            d.labelEnabled = nameEnabled;
            d.link.m_nGroupMode = link.m_nMode;
            d.link.m_nKindIndex = link.m_nItemKind;
            d.link.m_nFirstOperand = link.m_nFirstItem;
            d.link.m_nCount = link.m_nLength;
            d.link.m_nFirstBit = link.m_nFirstWord;
            // Maps the id number to 0..7 even when it is negative, as % keeps the sign in C++: 13
            // gives 5, and -3 gives -3, then 5 after adding 8. This value and m_nLargest only
            // inform the dialog and are not written back.
            d.link.m_nDefaultGroup = ((ctx.diagram.m_nIdNumber % 8) + 8) % 8;
            d.link.m_nLargest = LinkKindCount(ctx.model, link.m_nItemKind);
            if (runner.RunLink(d)) {
                link.SetComment(d.comment);
                link.m_nMode = d.link.m_nGroupMode;
                link.m_nItemKind = d.link.m_nKindIndex;
                link.m_nFirstItem = d.link.m_nFirstOperand;
                link.m_nLength = d.link.m_nCount;
                link.m_nFirstWord = d.link.m_nFirstBit;
                applyLabel(ctx, link, NameKind::L, d.label);
            }
        },
        [&](CTimer& timer) {
            TimerDlgData d = FillTimer(ctx, timer);
            // Refused arises only after an OK; a cancelled timer dialog keeps Finished, which the
            // caller's comparison then turns into Unchanged.
            if (runner.RunTimer(d) && !ApplyTimer(ctx, timer, d)) result = BlockEditResult::Refused;
        },
        [&](CCounter& counter) {
            CounterDlgData d = FillCounter(ctx, counter);
            if (runner.RunCounter(d)) ApplyCounter(ctx, counter, d);
        },
        [&](CRTC& rtc) {
            RtcDlgData d = FillRtc(ctx, rtc);
            if (runner.RunRtc(d)) ApplyRtc(rtc, d);
        },
        [&](CComparator& cmp) {
            ComparatorDlgData d = FillComparator(ctx, cmp);
            if (runner.RunComparator(d)) ApplyComparator(ctx, cmp, d);
        },
        [&](auto&) {
            PlainDlgData d;
            d.type = type == ItemType::HighInput || type == ItemType::LowInput ? type : -1;
            d.info = PlainBlockInfo(*block, ctx.strings);
            d.comment = block->m_strComment;
            if (runner.RunPlain(d)) block->SetComment(d.comment);
        }});
    return result;
}

} // namespace

// Unlike the edit of a placed block, this sets m_nMode directly and touches neither pins, timer
// numbers nor the high-speed counter count, which are left to the placing that follows. Using
// ApplyTimer or ApplyCounter here would claim those resources too early.
bool RunPlacementDialog(BlockEditContext& ctx, CItemBase& block, BlockDialogRunner& runner)
{
    return VisitBlock(block, Overloaded{
        [&](CTimer& t) {
            TimerDlgData d = FillTimer(ctx, t);
            if (!runner.RunTimer(d)) return false;
            t.SetComment(d.comment);
            t.m_nMode = d.mode;
            t.m_nTimeBase1 = d.timeBase1;
            t.m_nTimeBase2 = d.timeBase2;
            t.m_fPreset1 = static_cast<float>(d.preset1);
            t.m_fPreset2 = static_cast<float>(d.preset2);
            SetRunWords(ctx, t, [&d](BlockRunState& run) {
                run.m_fCurrent1 = static_cast<float>(d.current1);
                run.m_fCurrent2 = static_cast<float>(d.current2);
            });
            return true;
        },
        [&](CCounter& c) {
            CounterDlgData d = FillCounter(ctx, c);
            if (!runner.RunCounter(d)) return false;
            c.SetComment(d.comment);
            c.m_nMode = d.mode;
            SetRunWords(ctx, c, [&d](BlockRunState& run) { run.m_nCount = d.count; });
            c.m_nPreset = d.preset;
            c.m_fFixedTime = static_cast<float>(d.fixedTime);
            c.m_nUpper = d.upper;
            c.m_nLower = d.lower;
            return true;
        },
        [&](CRTC& r) {
            RtcDlgData d = FillRtc(ctx, r);
            if (!runner.RunRtc(d)) return false;
            // ApplyRtc can be shared with the normal edit because it touches nothing but the
            // block.
            ApplyRtc(r, d);
            return true;
        },
        [&](CComparator& g) {
            ComparatorDlgData d = FillComparator(ctx, g);
            if (!runner.RunComparator(d)) return false;
            g.SetComment(d.comment);
            g.m_nMode = d.mode;
            g.m_fReference = static_cast<float>(d.reference);
            g.m_nParam = d.param;
            SetRunWords(ctx, g, [&d](BlockRunState& run) {
                run.m_fCurrent1 = static_cast<float>(d.current1);
                run.m_fCurrent2 = static_cast<float>(d.current2);
            });
            return true;
        },
        [](auto&) { return true; }});
}

} // namespace dorvik
