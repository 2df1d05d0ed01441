// Reading the texture file into memory.
#include "quarn/core/file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
        std::ofstream(m_path, std::ios::binary).write("BM\0\x01", 4);
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    std::string m_path;
    std::vector<uint8_t> m_bytes;
    std::string m_reason;
};

TEST_F(ReadFileBytesTest, ReadsEveryByteOfAFileWithinTheLimit) {
    ASSERT_TRUE(ReadFileBytes(m_path.c_str(), 4, m_bytes, m_reason)) << m_reason;
    EXPECT_EQ(m_bytes, (std::vector<uint8_t>{'B', 'M', 0, 1}));
}

TEST_F(ReadFileBytesTest, RefusesAFileLargerThanTheLimit) {
    EXPECT_FALSE(ReadFileBytes(m_path.c_str(), 3, m_bytes, m_reason));
    EXPECT_EQ(m_reason, "larger than 3 bytes");
}

TEST_F(ReadFileBytesTest, AMissingFileCannotBeOpened) {
    EXPECT_FALSE(ReadFileBytes((m_path + ".missing").c_str(), 100, m_bytes, m_reason));
    EXPECT_EQ(m_reason, "cannot be opened");
}

} // namespace
} // namespace quarn
