// The string tables ("number<TAB>text" lines) on any text.
#include "platform/StringTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::StringTable table;
    std::vector<int> repeated;
    table.loadText({reinterpret_cast<const char*>(data), size}, &repeated);
    for (int number : repeated)
        if (!table.contains(number)) std::abort();   // a repeated number was read
    (void)table.text(0);
    (void)table.text(-1);
    return 0;
}
