#pragma once
// The initial contents of a new program: the default record of every function block,
// the PWM record, an empty grid, no links and no comment rows.
#include "ladder/program/ProgramTables.h"

namespace selvan {

// Bytes 1..9 of the default record of a kind (byte 0 is 0x80 + number).
BlockRecord DefaultBlockRecord(BlockKind kind, int number);
std::array<std::uint8_t, PwmParamsBytes> DefaultPwmParams();

// Whether a record holds its kind's default in the bytes that the default fixes, from
// byte 1 on: T bytes 1..5, C 1..9, G and R 1..7, H byte 1, L and A 1..4 (the others are
// not compared). A program write leaves such records out.
bool BlockRecordIsDefault(BlockKind kind, int number, const BlockRecord& r);
// The same for the PWM record: bytes 1..55.
bool PwmParamsAreDefault(const std::array<std::uint8_t, PwmParamsBytes>& p);
// Writes the kind's default into those same bytes of `r`; the others are kept.
void RestoreDefaultRecord(BlockKind kind, int number, BlockRecord& r);

// What the panel emulation does on every program set-up (its text tables, the texts of
// the current device language and the home screen on the emulated LCD). The panel
// subsystem implements it; LoadDefaultParams calls it at the right moments.
class PanelSetup {
public:
    virtual ~PanelSetup() = default;
    virtual void WritePanelTextTables() = 0;     // every text table, English into the current buffers
    virtual void LoadDeviceLanguageTexts() = 0;  // current DeviceLanguage; resets an unknown one to 0
    virtual void ShowHomeScreen() = 0;           // weekday abbreviation, then the home screen on the LCD
};

// Writes the defaults when LoadedFromFile is clear: every block record of every kind,
// PwmParams, a blank LadderGrid, zero LinkPlane and CommentRowFlags, empty comments.
// A program that was read from a file keeps all of that. The panel steps run always,
// in their order, when a PanelSetup is given. Returns true when the defaults were
// written (the caller then resets its scroll range and comment link flags).
bool LoadDefaultParams(ProgramTables& t, PanelSetup* panel = nullptr);

} // namespace selvan
