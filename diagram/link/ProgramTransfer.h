#pragma once
// What the program download and upload share: the progress they report, the captions
// of their steps and the relay's form of a user glyph.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvik {

// A user glyph (16 rows of two bytes, the leftmost dot in the high bit) as the relay
// keeps it: two bands of eight rows, top band first, one byte per dot column from the
// left with bit 0 the band's top row; written as 64 upper-case hex digits.
std::string PackGlyph(const std::array<std::uint8_t, 32>& glyph);
// The exact inverse; nothing when the text is not 64 hex digits.
std::optional<std::array<std::uint8_t, 32>> UnpackGlyph(std::string_view hex);

// The progress of a transfer: a caption per step, a range and a position. The window
// shows it in the progress dialog; tests record it.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // The dialog comes up (or takes the focus when it is up already).
    virtual void Show() = 0;
    virtual void SetCaption(int textId) = 0;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void Hide() = 0;
};

// A progress that shows nothing.
class NoProgress final : public TransferProgress {
public:
    void Show() override {}
    void SetCaption(int) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void Hide() override {}
};

// Captions of the steps.
inline constexpr int StrReadingBlocks = 62173;
inline constexpr int StrReadingOutputs = 62174;    // 62174..62181: Q, Y, M, N, H, L, P, S
inline constexpr int StrReadingGlyphs = 62182;
inline constexpr int StrWritingGlyphs = 62183;
inline constexpr int StrWritingOutputs = 62184;
inline constexpr int StrWritingYOutputs = 62185;
inline constexpr int StrWritingMarkers = 62186;
inline constexpr int StrWritingNMarkers = 62187;
inline constexpr int StrWritingDisplays = 62188;
inline constexpr int StrWritingLinks = 62189;
inline constexpr int StrWritingPwm = 62190;
inline constexpr int StrWritingShift = 62191;
inline constexpr int StrWritingBlocks = 62192;

// Texts of the transfers that no earlier version had.
inline constexpr int StrPartialProgram = 62800;    // the relay holds part of the program
inline constexpr int StrCannotWrite = 62801;       // %s: what of the diagram cannot be sent
inline constexpr int StrTransferTitle = 62802;
inline constexpr int StrTransferInterrupted = 62803; // the station search broke off the transfer
inline constexpr int StrNothingRead = 62804;       // the read ended: the diagram is as it was
inline constexpr int StrPasswordNotTaken = 62805;  // written, but the relay did not take the password
inline constexpr int StrAnalogNotTaken = 62806;    // written, but not the analog channel settings
// Written, but the relay's answer to the password or to an analog channel was lost.
inline constexpr int StrPasswordMaybeTaken = 62807;
inline constexpr int StrAnalogMaybeTaken = 62808;

} // namespace dorvik
