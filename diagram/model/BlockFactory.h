#pragma once
// Making blocks by type code.
#include "diagram/model/CItemBase.h"

#include <memory>

namespace dorvik {

// A block of the class of a type code 2..31 or 36 with its type and pin count set;
// nothing for any other code. The file reader, the upload and panel editing use it.
std::unique_ptr<CItemBase> MakeBlock(int type);

// The editor's factory: like MakeBlock for 2..31; every other code (the split block
// included, which the split tool makes itself) gives nothing.
std::unique_ptr<CItemBase> CreateBlock(int type);

} // namespace dorvik
