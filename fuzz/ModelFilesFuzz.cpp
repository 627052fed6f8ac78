// Dorvik's model files on any text: the description file and the model table. The
// first byte chooses the file and, for the table, how many records are asked for.
#include "diagram/model/ModelFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace dorvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) {
        std::vector<std::string> descriptions;
        if (ParseModelDescriptions(text, descriptions)) {
            if (descriptions.empty() || descriptions.size() > static_cast<std::size_t>(MaxModels)) std::abort();
        } else if (!descriptions.empty()) {
            std::abort();   // a refused file leaves what the caller holds
        }
    } else {
        const int count = data[0] % (MaxModels + 2);
        std::vector<CModelInfo> models;
        if (ParseModelTable(text, count, models)) {
            if (models.size() < static_cast<std::size_t>(count)) std::abort();
        } else if (!models.empty()) {
            std::abort();
        }
    }
    return 0;
}
