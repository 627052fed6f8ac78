#pragma once
// Text numbers of Dorvik's printing.
namespace dorvik::PrintStr {

inline constexpr int ListHeaderLabel = 62195;
inline constexpr int ListHeaderKind = 62196;
inline constexpr int ListHeaderSettings = 62197;
inline constexpr int TitleProject = 62198;   // 62199 to 62201 the rows below, left column
inline constexpr int TitleDate = 62202;      // 62203 the row below, right column
inline constexpr int TitlePage = 62204;
inline constexpr int UnitSeconds = 61471;
inline constexpr int UnitMinutes = 61479;
inline constexpr int NoPrinter = 62245;
inline constexpr int PrinterUnavailable = 62105;
inline constexpr int PreviewFailed = 61705;
// Why a print job did not print.
inline constexpr int Caption = 40090;
inline constexpr int OutputNotWritable = 40091; // file, reason
inline constexpr int NotStarted = 40092;        // printer or file
inline constexpr int PrinterError = 40093;      // printer or file, pages sent, pages planned

} // namespace dorvik::PrintStr
