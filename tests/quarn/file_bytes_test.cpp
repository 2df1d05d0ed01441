// Reading the texture file into memory.
#include "quarn/core/file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace quarn {
namespace {

class ReadFileBytesTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() /
                  ("quarn_file_bytes_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
                     .string();
    }
    void TearDown() override { std::filesystem::remove_all(m_path); }

    // A file of that many bytes, each its offset's low byte and a step apart, so that
    // a chunk read twice or left out changes the contents.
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

    std::string m_path;
    std::vector<uint8_t> m_bytes;
    std::string m_reason;
};

// Sizes around the reader's 64 KiB chunks, each read at its exact limit and refused at
// one byte less.
TEST_F(ReadFileBytesTest, ReadsAFileUpToItsLimitAndRefusesItOneByteBelow) {
    for (const size_t size : {size_t{0}, size_t{4}, size_t{65535}, size_t{65536}, size_t{65537},
                              size_t{3 * 65536 + 5}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> contents = WriteFile(size);
        ASSERT_TRUE(ReadFileBytes(m_path.c_str(), size, m_bytes, m_reason)) << m_reason;
        EXPECT_EQ(m_bytes, contents);
        if (size > 0) {
            EXPECT_FALSE(ReadFileBytes(m_path.c_str(), size - 1, m_bytes, m_reason));
            EXPECT_EQ(m_reason, "larger than " + std::to_string(size - 1) + " bytes");
            EXPECT_TRUE(m_bytes.empty());
        }
    }
}

// Past 2 GiB a 32-bit C library's file offsets no longer hold the size. The file is
// sparse, so it costs no disk.
TEST_F(ReadFileBytesTest, RefusesAFileLargerThan2GiB) {
    WriteFile(4);
    std::filesystem::resize_file(m_path, (uintmax_t{1} << 31) + 4096);
    EXPECT_FALSE(ReadFileBytes(m_path.c_str(), 100, m_bytes, m_reason));
    EXPECT_EQ(m_reason, "larger than 100 bytes");
}

TEST_F(ReadFileBytesTest, AMissingFileCannotBeOpened) {
    EXPECT_FALSE(ReadFileBytes((m_path + ".missing").c_str(), 100, m_bytes, m_reason));
    EXPECT_EQ(m_reason, "cannot be opened");
}

// Linux opens a directory and fails the read; Windows refuses to open it.
TEST_F(ReadFileBytesTest, ADirectoryIsRefused) {
    std::filesystem::create_directory(m_path);
#if defined(_WIN32)
    const char* expected = "cannot be opened";
#else
    const char* expected = "cannot be read";
#endif
    EXPECT_FALSE(ReadFileBytes(m_path.c_str(), 100, m_bytes, m_reason));
    EXPECT_EQ(m_reason, expected);
}

} // namespace
} // namespace quarn
