// Random and mutated ".lqd" images: the reader never crashes, never reads outside the
// image, and a refused file leaves the tables as they were.
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace selvan;
using namespace selvan::testing;

namespace {

using Image = std::vector<std::uint8_t>;

// One random change of a valid image: bytes flipped, the image cut short, bytes
// inserted or removed, a string length byte changed.
Image mutate(Image image, std::mt19937& random)
{
    auto at = [&](std::size_t size) { return size == 0 ? 0 : static_cast<std::size_t>(random() % size); };
    switch (random() % 5) {
    case 0:
        for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n) image[at(image.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        break;
    case 1: image.resize(at(image.size())); break;
    case 2: {
        const auto pos = static_cast<std::ptrdiff_t>(at(image.size() + 1));
        Image bytes(1 + random() % 16);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        image.insert(image.begin() + pos, bytes.begin(), bytes.end());
        break;
    }
    case 3: {
        const auto pos = at(image.size());
        const auto count = std::min<std::size_t>(1 + random() % 16, image.size() - pos);
        image.erase(image.begin() + static_cast<std::ptrdiff_t>(pos), image.begin() + static_cast<std::ptrdiff_t>(pos + count));
        break;
    }
    default:
        // Inside the fixed part, where every field has a meaning.
        image[at(ProgramFileFixedBytes)] = static_cast<std::uint8_t>(random());
        break;
    }
    return image;
}

} // namespace

TEST(ProgramFileRandom, RandomBytesAreRefused)
{
    std::mt19937 random(1207);
    auto staged = EmptyProgram();
    for (int round = 0; round < 300; ++round) {
        Image image(random() % (ProgramFileFixedBytes + 600));
        for (auto& b : image) b = static_cast<std::uint8_t>(random());
        // Half of them carry the right header, so the reader goes past it.
        if (round % 2 == 1 && image.size() >= ProgramFileHeader.size())
            std::copy(ProgramFileHeader.begin(), ProgramFileHeader.end(), image.begin());
        const ProgramFileResult r = DecodeProgramFile(image, *staged);
        EXPECT_FALSE(r) << "round " << round;
        EXPECT_NE(r.error, ProgramFileError::None);
    }
}

TEST(ProgramFileRandom, MutatedFilesDecodeToTablesTheWriterTakes)
{
    auto full = EmptyProgram();
    FillEveryTable(*full);
    const Image valid = EncodeProgramFile(*full);
    std::mt19937 random(4411);
    int accepted = 0;
    for (int round = 0; round < 80; ++round) {
        const Image image = mutate(valid, random);
        auto staged = EmptyProgram();
        const ProgramFileResult r = DecodeProgramFile(image, *staged);
        if (!r) {
            EXPECT_FALSE(r.detail.empty()) << "round " << round;
            continue;
        }
        ++accepted;
        // What the reader took in, the writer can store again, and reads back the same.
        ASSERT_TRUE(CheckSavable(*staged)) << "round " << round << ": " << CheckSavable(*staged).detail;
        auto again = EmptyProgram();
        ASSERT_TRUE(DecodeProgramFile(EncodeProgramFile(*staged), *again)) << "round " << round;
        EXPECT_EQ(EncodeProgramFile(*again), EncodeProgramFile(*staged)) << "round " << round;
    }
    EXPECT_GT(accepted, 0);
}

TEST(ProgramFileRandom, RefusedFilesLeaveTheTablesUntouched)
{
    TempDir dir;
    auto full = EmptyProgram();
    FillEveryTable(*full);
    const Image valid = EncodeProgramFile(*full);
    auto t = EmptyProgram();
    t->ProgramPassword = 4321;
    t->LadderGrid[7] = 'M';
    const Image before = EncodeProgramFile(*t);
    std::mt19937 random(90);
    int refused = 0;
    for (int round = 0; round < 60 && refused < 25; ++round) {
        const Image image = mutate(valid, random);
        writeBytes(dir / "damaged.lqd", image);
        const ProgramFileResult r = LoadProgramFile(dir / "damaged.lqd", *t);
        if (r) {
            // A change the format cannot see: start again from the untouched program.
            t = EmptyProgram();
            t->ProgramPassword = 4321;
            t->LadderGrid[7] = 'M';
            continue;
        }
        ++refused;
        EXPECT_FALSE(t->Mode.LoadedFromFile) << "round " << round;
        EXPECT_TRUE(EncodeProgramFile(*t) == before) << "round " << round;
    }
    EXPECT_GT(refused, 0);
}
