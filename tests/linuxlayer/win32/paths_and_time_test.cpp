// GetCurrentDirectoryA, GetFullPathNameA and GetLocalTime as the engine relies on them:
// the answers that Windows documents, the same from the host's model as from Wine.
#include <chrono>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length < MAX_PATH ? std::string(buffer, length) : std::string();
}

TEST(GetCurrentDirectoryA, AnswersTheLengthOrForABufferTooSmallTheSizeItNeeds) {
    const std::string current = CurrentDirectory();
    ASSERT_GE(current.size(), 3u);
    EXPECT_EQ(current.substr(1, 2), ":\\") << current;

    const auto length = static_cast<DWORD>(current.size());
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    std::string buffer(length, '#');
    EXPECT_EQ(GetCurrentDirectoryA(length, buffer.data()), length + 1);
    EXPECT_EQ(buffer, std::string(length, '#')) << "the buffer is left alone";
}

struct FullPath {
    std::string name;
    std::string expected;
};

// Names of every form, against the current directory wherever it is (a folder below a
// drive's root): relative, rooted on the current drive, on another drive, on a share.
TEST(GetFullPathNameA, ResolvesEachFormOfNameAsWindowsDoes) {
    const std::string current = CurrentDirectory();
    ASSERT_GT(current.size(), 3u) << "a folder below the root: " << current;
    const std::string drive = current.substr(0, 2);
    const std::string parent = current.substr(0, current.rfind('\\'));
    const FullPath cases[] = {
        {"texture.bmp", current + "\\texture.bmp"},
        {".\\texture.bmp", current + "\\texture.bmp"},
        {"a/b\\..\\texture.bmp", current + "\\a\\texture.bmp"},
        {"a//b", current + "\\a\\b"},
        {"..\\texture.bmp",
         parent.size() > 2 ? parent + "\\texture.bmp" : drive + "\\texture.bmp"},
        {".", current},
        {"a\\", current + "\\a\\"},
        {"a. . ", current + "\\a"},
        {drive + "foo", current + "\\foo"},
        {"\\games\\texture.bmp", drive + "\\games\\texture.bmp"},
        {"/games/texture.bmp", drive + "\\games\\texture.bmp"},
        {"Q:\\x\\..\\y.bmp", "Q:\\y.bmp"},
        {"Q:\\a\\..\\..\\b", "Q:\\b"},
        {"Q:\\", "Q:\\"},
        {"Q:foo", "Q:\\foo"},
        {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
    };
    for (const FullPath& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[MAX_PATH];
        char* filePart = buffer + 1; // any pointer that the call must replace
        EXPECT_EQ(GetFullPathNameA(c.name.c_str(), MAX_PATH, buffer, &filePart),
                  c.expected.size());
        EXPECT_EQ(std::string(buffer), c.expected);
        const size_t name = c.expected.rfind('\\') + 1;
        EXPECT_EQ(filePart, name < c.expected.size() ? buffer + name : nullptr);
    }
}

TEST(GetFullPathNameA, ForABufferTooSmallAnswersTheSizeItNeedsAndLeavesTheBufferAlone) {
    char buffer[8] = "#######";
    char* filePart = nullptr;
    EXPECT_EQ(GetFullPathNameA("Q:\\ab", 5, buffer, &filePart), 6u);
    EXPECT_STREQ(buffer, "#######");
    EXPECT_EQ(filePart, nullptr);
    EXPECT_EQ(GetFullPathNameA("Q:\\ab", 0, nullptr, nullptr), 6u);
    EXPECT_EQ(GetFullPathNameA("Q:\\ab", 6, buffer, &filePart), 5u);
    EXPECT_STREQ(buffer, "Q:\\ab");
    EXPECT_EQ(filePart, buffer + 3);
    EXPECT_EQ(GetFullPathNameA("", MAX_PATH, buffer, nullptr), 0u);
}

// The system clock's seconds, from the clock GetLocalTime reads; not std::time, which on
// Linux reads a coarser clock that can still be in the second before.
std::time_t SystemSeconds() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// The C library's local time is the same clock's: the answer lies between two readings
// of it, with the day of the week of its date.
TEST(GetLocalTime, AnswersTheLocalTimeWithItsDayOfTheWeek) {
    const std::time_t before = SystemSeconds();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::time_t after = SystemSeconds();

    std::tm local{};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    local.tm_isdst = -1;
    const std::time_t answered = std::mktime(&local);
    EXPECT_GE(answered, before);
    EXPECT_LE(answered, after);
    EXPECT_EQ(now.wDayOfWeek, local.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
}

} // namespace
