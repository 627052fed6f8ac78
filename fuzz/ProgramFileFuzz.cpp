// The ".lqd" reader on any bytes. A file the reader accepts must be one the writer can
// save, and writing it and reading that back must give the same tables (compared
// through the file image, which holds every saved table).
#include "ladder/program/ProgramFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace selvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto tables = std::make_unique<ProgramTables>();
    InitStartValues(*tables);
    if (!DecodeProgramFile({data, size}, *tables)) return 0;

    if (ProgramFileResult r = CheckSavable(*tables); !r) {
        std::fprintf(stderr, "an accepted file cannot be saved: %s\n", r.detail.c_str());
        std::abort();
    }
    const std::vector<std::uint8_t> written = EncodeProgramFile(*tables);
    auto readBack = std::make_unique<ProgramTables>();
    InitStartValues(*readBack);
    if (ProgramFileResult r = DecodeProgramFile(written, *readBack); !r) {
        std::fprintf(stderr, "a written file is refused: %s\n", r.detail.c_str());
        std::abort();
    }
    if (EncodeProgramFile(*readBack) != written) {
        std::fprintf(stderr, "the tables read back differ from the tables written\n");
        std::abort();
    }
    return 0;
}
