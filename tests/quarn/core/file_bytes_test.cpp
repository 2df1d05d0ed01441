// Reading the texture file a piece at a time.
#include "quarn/core/file_bytes.h"
#include "tests/support/temp_file_path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace quarn {
namespace {

class FileBytesTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = TempFilePath(
            "quarn_file_bytes_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { std::filesystem::remove_all(m_path); }

    // A file of that many bytes, each its offset's low byte and a step apart, so that
    // a piece read twice or left out changes the contents.
    std::vector<uint8_t> WriteFile(size_t size) {
        std::vector<uint8_t> contents(size);
        for (size_t i = 0; i < size; ++i) {
            contents[i] = static_cast<uint8_t>(i * 7 + i / 65536);
        }
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (size > 0) { // an empty vector's data() may be null, which fwrite must not get
            EXPECT_EQ(std::fwrite(contents.data(), 1, size, file), size);
        }
        std::fclose(file);
        return contents;
    }

    std::vector<uint8_t> ReadBytes(FileBytes& file, size_t offset, size_t count) {
        std::span<const uint8_t> bytes;
        EXPECT_TRUE(file.Read(offset, count, bytes, m_reason)) << m_reason;
        return {bytes.begin(), bytes.end()};
    }

    std::string m_path;
    std::string m_reason;
};

// Sizes around the buffer's, each read at its exact limit in pieces of the capacity, then
// a piece from before where the reads stand and one from the end; and refused at one byte
// less.
TEST_F(FileBytesTest, ReadsAFileInPiecesUpToItsLimitAndRefusesItOneByteBelow) {
    for (const size_t size : {size_t{0}, size_t{4}, size_t{65535}, size_t{65536}, size_t{65537},
                              size_t{3 * 65536 + 5}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> contents = WriteFile(size);
        FileBytes file;
        ASSERT_EQ(file.Open(m_path.c_str(), size, m_reason), OpenResult::Opened) << m_reason;
        ASSERT_EQ(file.Size(), size);
        std::vector<uint8_t> read;
        for (size_t offset = 0; offset < size; offset += file.Capacity()) {
            const std::vector<uint8_t> piece = ReadBytes(file, offset, file.Capacity());
            read.insert(read.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(read, contents);
        if (size > 10) {
            EXPECT_EQ(ReadBytes(file, 3, 7),
                      std::vector<uint8_t>(contents.begin() + 3, contents.begin() + 10));
        }
        EXPECT_TRUE(ReadBytes(file, size, file.Capacity()).empty());

        if (size > 0) {
            FileBytes larger;
            EXPECT_EQ(larger.Open(m_path.c_str(), size - 1, m_reason), OpenResult::Refused);
            EXPECT_EQ(m_reason, "larger than " + std::to_string(size - 1) + " bytes");
        }
    }
}

// Where the file stands after a read that is not the next in sequence, in a file of three
// buffers and more: back into the piece before, forward past a piece, and back again to
// where the reads would have stood had they gone on in sequence. Every piece is the file's.
TEST_F(FileBytesTest, ReadsOutOfSequenceGiveTheBytesAskedFor) {
    constexpr size_t Buffer = FileBytes::BufferBytes;
    struct Read {
        size_t offset;
        size_t count;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"back into the piece before, then on from there",
         {{0, Buffer}, {3, 7}, {Buffer + 7, 100}, {10, Buffer}}},
        {"forward past a piece, then back to the one skipped",
         {{0, Buffer}, {2 * Buffer, Buffer}, {Buffer, Buffer}, {2 * Buffer, 5}}},
        {"the same piece twice", {{Buffer, Buffer}, {Buffer, Buffer}, {2 * Buffer, Buffer}}},
        {"from the end back to the start", {{3 * Buffer, Buffer}, {0, 16}, {16, Buffer}}},
    };
    const std::vector<uint8_t> contents = WriteFile(3 * Buffer + 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileBytes file;
        ASSERT_EQ(file.Open(m_path.c_str(), contents.size(), m_reason), OpenResult::Opened)
            << m_reason;
        for (const Read& read : c.reads) {
            SCOPED_TRACE(read.offset);
            const size_t end = std::min(contents.size(), read.offset + read.count);
            EXPECT_EQ(
                ReadBytes(file, read.offset, read.count),
                std::vector<uint8_t>(contents.begin() + read.offset, contents.begin() + end));
        }
    }
}

// The size taken at Open holds: what a file gains later is not read, and a read of what
// it lost fails, in a file that the buffer holds whole (read at the first read) as in a
// longer one (read a piece at a time).
TEST_F(FileBytesTest, AFileThatChangesAfterOpeningIsReadAsItWasOrNotAtAll) {
    const std::vector<uint8_t> contents = WriteFile(1000);
    FileBytes file;
    ASSERT_EQ(file.Open(m_path.c_str(), 100000, m_reason), OpenResult::Opened) << m_reason;
    std::filesystem::resize_file(m_path, 5000);
    EXPECT_EQ(ReadBytes(file, 0, file.Capacity()), contents);

    for (const size_t size : {size_t{1000}, 3 * FileBytes::BufferBytes}) {
        SCOPED_TRACE(size);
        WriteFile(size);
        FileBytes shrunk;
        ASSERT_EQ(shrunk.Open(m_path.c_str(), size, m_reason), OpenResult::Opened) << m_reason;
        if (size > FileBytes::BufferBytes) {
            ReadBytes(shrunk, 0, shrunk.Capacity());
        }
        std::filesystem::resize_file(m_path, size - 600);
        std::span<const uint8_t> bytes;
        m_reason.clear();
        EXPECT_FALSE(shrunk.Read(size - 800, 400, bytes, m_reason));
        EXPECT_EQ(m_reason, "cannot be read");
    }
}

// Past 2 GiB a 32-bit C library's file offsets no longer hold the size. The file is
// sparse, so it costs no disk.
TEST_F(FileBytesTest, RefusesAFileLargerThan2GiB) {
    WriteFile(4);
    std::filesystem::resize_file(m_path, (uintmax_t{1} << 31) + 4096);
    FileBytes file;
    EXPECT_EQ(file.Open(m_path.c_str(), 100, m_reason), OpenResult::Refused);
    EXPECT_EQ(m_reason, "larger than 100 bytes");
}

TEST_F(FileBytesTest, AMissingFileCannotBeOpened) {
    FileBytes file;
    EXPECT_EQ(file.Open((m_path + ".missing").c_str(), 100, m_reason),
              OpenResult::CannotBeOpened);
    EXPECT_EQ(m_reason, "cannot be opened");
}

// Linux opens a directory, which is no plain file; Windows refuses to open it.
TEST_F(FileBytesTest, ADirectoryIsRefused) {
    std::filesystem::create_directory(m_path);
#if defined(_WIN32)
    const OpenResult expected = OpenResult::CannotBeOpened;
    const char* expectedReason = "cannot be opened";
#else
    const OpenResult expected = OpenResult::Refused;
    const char* expectedReason = "cannot be read";
#endif
    FileBytes file;
    EXPECT_EQ(file.Open(m_path.c_str(), 100, m_reason), expected);
    EXPECT_EQ(m_reason, expectedReason);
}

} // namespace
} // namespace quarn
