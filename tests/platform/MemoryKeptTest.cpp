// What the program's memory settings leave resident after large jobs. Built
// without the sanitizers: their allocator would stand in for the C library's.
#include "platform/FreshMemory.h"

#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Freer {
    void operator()(char* p) const { std::free(p); }
};
using Block = std::unique_ptr<char, Freer>;

// A block written whole, as a cipher result is. The empty asm may read every
// byte, so no optimiser can drop the block, its writes or its free: without
// it clang removes all three and the tests measure nothing.
Block written(std::size_t bytes)
{
    Block block(static_cast<char*>(std::malloc(bytes)));
    if (block)
        std::memset(block.get(), 'x', bytes);
    asm volatile("" : : "r"(block.get()) : "memory");
    return block;
}

using lv::test::inFreshProcess;
using lv::test::MiB;
using lv::test::nearBefore;

class MemoryKept : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MemoryKept, ALargeBlockGoesBackWhenFreedEvenWithALiveBlockAfterIt)
{
    EXPECT_EXIT(inFreshProcess(
                    [] {
                        static Block small;
                        Block large = written(96 * MiB);
                        small = written(64);
                    },
                    nearBefore),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoryKept, ALargeJobLeavesResidentMemoryNearWhatItWasBefore)
{
    // A 24 MiB text job: its texts, a whole byte buffer, pieces below the
    // large-block size, and a small block made during the job that lives on.
    EXPECT_EXIT(inFreshProcess(
                    [] {
                        static Block survivor;
                        lv::memory::LargeJob job(24 * MiB);
                        std::vector<Block> blocks;
                        for (const std::size_t size : {48 * MiB, 24 * MiB, 16 * MiB, 8 * MiB, 24 * MiB, 4 * MiB})
                            blocks.push_back(written(size));
                        survivor = written(64);
                        for (const std::size_t size : {12 * MiB, 20 * MiB})
                            blocks.push_back(written(size));
                    },
                    nearBefore),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoryKept, ASmallJobKeepsWhatItFreedForTheNext)
{
    const struct {
        const char* what;
        std::size_t job;
        std::size_t result;
    } cases[] = {
        {"a 1 MiB job's 8 MiB block", 1 * MiB, 8 * MiB},
        // The hex text of an 8 MiB text: 32 MiB and its header.
        {"an 8 MiB job's hex result", 8 * MiB, 32 * MiB + 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(inFreshProcess(
                        [&c] {
                            lv::memory::LargeJob job(c.job);
                            const Block block = written(c.result);
                        },
                        [&c](std::size_t before, std::size_t after) { return after >= before + c.result - 2 * MiB; }),
                    ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(MemoryKept, AResultFreedAfterItsJobEndsServesTheNextCallWarm)
{
    // An 8 MiB text in hex where the cipher works on its UTF-16: a job over
    // 16 MiB of bytes, a result of 64 MiB and a little, freed by the caller.
    EXPECT_EXIT(inFreshProcess(
                    [] {
                        Block result;
                        {
                            lv::memory::LargeJob job(16 * MiB + 32);
                            result = written(64 * MiB + 4096);
                        }
                        result.reset();
                    },
                    [](std::size_t before, std::size_t after) { return after >= before + 62 * MiB; }),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
