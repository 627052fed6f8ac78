#pragma once
// One function block drives one coil: the check the coil dialog makes before it writes.
#include "ladder/program/ProgramTables.h"

#include <optional>

namespace selvan {

struct CoilIdentity {
    char Kind = ' ';
    int Number = 0;
    int Function = 0;      // 4 on a timer: the paired timers n and n + 1
};

struct BlockInUse {
    char Kind;
    int Number;
};

// The block that the coil `edited` would drive a second time, counting the coil cells
// of all 200 lines of `t` (a paired T coil counts for n + 1 as well) plus the edited
// coil. `initial` is the coil the dialog was opened on when it edits that coil (then an
// unchanged coil passes, and a timer's own old numbers are not counted twice). Kinds
// that drive no block always pass. For a paired timer whose partner is the block in use
// the result names the partner.
std::optional<BlockInUse> FindBlockUsedTwice(const ProgramTables& t, const CoilIdentity& edited,
                                             const std::optional<CoilIdentity>& initial);

} // namespace selvan
