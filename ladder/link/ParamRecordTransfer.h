#pragma once
// The function-block parameter records on the link: an "FW" frame carries one record
// (kind letter, number as two hex digits, the kind's text) and the "FR" reply has the
// same layout. Kinds: 'T' timers, 'C' counters, 'G' comparators, 'R' clock switches,
// 'H' text displays (mode and the 48 characters of the screen), 'L' data links (1..8)
// and 'P' the pulse-width block (record 1: PwmParams).
//
// A write sends only the records that differ from their defaults. A read changes only
// the record bytes the kind's text carries, and nothing when a field is wrong.
#include "ladder/link/TransferFields.h"
#include "ladder/program/ProgramTables.h"

#include <string>
#include <string_view>

namespace selvan {

// The kinds that "FR"/"FW" carry, in the order of a program transfer.
constexpr std::string_view ParamRecordKinds = "TCGRHPL";
// Records of a kind: 15; L 8; P 1; 0 for a letter that is no kind.
int ParamRecordCount(char kind);
// Kind letter and number as two hex digits: the "FR" parameters ("T01").
std::string ParamRecordTag(char kind, int number);

// "FW" parameters of record `number` of `kind`. For 'H' the screen's 0 bytes are first
// replaced by ' ' in TextScreens itself, as they are sent.
std::string EncodeParamRecord(ProgramTables& t, char kind, int number);
// Stores the data of an "FR" reply (from byte 7) into record `number` of `kind`. 'H'
// stores the screen text (0 and 0xFF as ' '); the caller renders the screens again.
TransferCheck DecodeParamRecord(ProgramTables& t, char kind, int number, std::string_view replyData);

// Whether the "FW" parameters `text` of record `number` of `kind` come back from the
// relay as the record holds it: no byte that cuts a frame, a text the reader accepts,
// and the reader storing the same bytes. A blank read back for a 0 (an empty operand),
// weekday 7 for 0 (both Sunday), and the bytes the reader sets by rule where the mode
// does not use them (counter byte 9 outside mode 8, bytes 4 and 5 in mode 7) count as
// the same. `scratch` is working space of the caller's; its contents do not matter.
TransferCheck CheckParamRecordCarried(const ProgramTables& t, ProgramTables& scratch, char kind, int number,
                                      std::string_view text);
// The record's name as a detail: "timer T3", "text display H12", "pulse-width block P1", ...
DetailText ParamRecordName(char kind, int number);

// True when the record equals its kind's default in the bytes that count.
bool ParamRecordIsDefault(const ProgramTables& t, char kind, int number);

} // namespace selvan
