// Reading files whole and reading only their start, as the program's own
// files are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WholeFile.h"
#include "tests/support/Scratch.h"

namespace {

// Each case writes the same ten-byte start, stretches the file to its size, and expects
// ReadFileStart to return min(size, limit) bytes, both into a string and into a byte vector.
TEST(WholeFileTest, OnlyTheStartOfAFileIsReadUpToTheLimit) {
    ScratchDir dir("whole-file");
    const std::string path = dir.Path("file.bin");
    const std::string start = "0123456789";
    const struct {
        const char* name;
        uintmax_t size;  // the start, then a hole up to this size
        size_t limit;
        size_t read;
    } cases[] = {
        {"shorter than the limit", 10, 16, 10},
        {"as long as the limit", 10, 10, 10},
        {"one byte longer", 10, 9, 9},
        {"a limit of 0", 10, 0, 0},
        {"64 MiB against a limit of 4 KiB", uintmax_t(64) << 20, 4096, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again in every case, so each case begins from the same ten bytes whatever length
        // the last case left.
        WriteFileBytes(path, start);
        SetFileLength(path, c.size);
        std::string text;
        ASSERT_TRUE(platform::ReadFileStart(path, text, c.limit));
        EXPECT_EQ(text.size(), c.read);
        // substr(0, 10) of a shorter text yields all of it, so a limit of 9 compares "012345678"
        // with the nine bytes read.
        EXPECT_EQ(text.substr(0, 10), start.substr(0, c.read));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ReadFileStart(path, bytes, c.limit));
        EXPECT_EQ(bytes.size(), c.read);
    }
    // For a missing file only the false result is checked, not what happens to the text.
    std::string text = "old";
    EXPECT_FALSE(platform::ReadFileStart(dir.Path("missing.bin"), text, 10));
}

}  // namespace
