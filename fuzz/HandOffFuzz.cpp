// The start-up hand-off file ("curfile.ini") on any text: what it names, when anything,
// is a ".lqd" file with a name.
#include "ladder/app/StartupFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto named = selvan::ParseHandOff(text, "/work/dir")) (void)named;
    return 0;
}
