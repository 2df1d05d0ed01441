// What the engine's log file keeps of the lines logged: each run's part under its header,
// repeats counted, a size limit. On both builds, so that the Windows C library's text mode,
// which writes each newline as two bytes, is measured too.
#include "quarn/core/log_file.h"
#include "quarn/core/log_line.h"
#include "tests/support/temp_file_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace quarn {
namespace {

class LogFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = TempFilePath(
            "quarn_log_file_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_path);
    }
    void TearDown() override { std::filesystem::remove_all(m_path); }

    // One run of the program: its header names it, and says how often it was asked for.
    LogFile Run(const std::string& name, long maxBytes = 1L << 20) {
        return LogFile(m_path, maxBytes, [this, name] {
            ++m_headers;
            return "== " + name + " ==\n";
        });
    }

    // The file as text mode reads it back: with "\n" line ends on both builds.
    std::string Text() const {
        std::ostringstream text;
        text << std::ifstream(m_path).rdbuf();
        return text.str();
    }

    std::string m_path;
    int m_headers = 0;
};

TEST_F(LogFileTest,
       EachRunsPartAndEachNewFileStartWithTheHeaderAndARunThatLogsNothingWritesNoFile) {
    Run("quiet run");
    EXPECT_FALSE(std::filesystem::exists(m_path));

    LogFile first = Run("first run");
    first.Add("a\n");
    first.Add("b\n");
    LogFile second = Run("second run");
    second.Add("c\n");

    EXPECT_EQ(Text(), "== first run ==\na\nb\n== second run ==\nc\n");
    EXPECT_EQ(m_headers, 2);

    std::filesystem::remove(m_path); // by a user, while the second run goes on
    second.Add("d\n");
    EXPECT_EQ(Text(), "== second run ==\nd\n");
}

// Lines as added, with "|" for EndRepeats, and what the file then holds after its header.
TEST_F(LogFileTest, ALineThatComesAgainWithoutABreakIsWrittenOnceAndThenItsCount) {
    struct Case {
        std::vector<std::string> added;
        std::string expected;
    };
    const Case cases[] = {
        {{"a", "a", "a", "b"}, "a\n(repeated 2 more times)\nb\n"},
        {{"a", "b", "a", "b"}, "a\nb\na\nb\n"},
        {{"a", "a", "|", "a"}, "a\n(repeated 1 more time)\na\n"},
        {{"a", "|", "|"}, "a\n"},
        {{"a", "a", "b", "b"}, "a\n(repeated 1 more time)\nb\n"}, // b's count still to come
    };
    for (const Case& c : cases) {
        std::string sequence;
        for (const std::string& line : c.added) {
            sequence += line + " ";
        }
        SCOPED_TRACE(sequence);
        std::filesystem::remove(m_path);
        LogFile file = Run("run");
        for (const std::string& line : c.added) {
            if (line == "|") {
                file.EndRepeats();
            } else {
                file.Add(line + "\n");
            }
        }
        EXPECT_EQ(Text(), "== run ==\n" + c.expected);
    }
}

// Lines that could not reach the file are not counted as repeats of anything in it, and
// the header goes in with the first line that does.
TEST_F(LogFileTest, LinesThatCannotBeWrittenAreLostToTheFileAlone) {
    std::filesystem::create_directory(m_path); // in the way of the file
    LogFile file = Run("run");
    file.Add("a\n");
    file.Add("a\n");
    std::filesystem::remove(m_path);
    file.Add("b\n");
    file.EndRepeats();

    EXPECT_EQ(Text(), "== run ==\nb\n");
}

// The line that takes the file to its limit is the last one written, followed by the line
// that says so; nothing goes in after it, in this run or a later one.
TEST_F(LogFileTest, TheFileStopsGrowingAtItsLimitWithALastLineSayingSo) {
    constexpr long Limit = 64;
    LogFile file = Run("run", Limit);
    std::string expected = "== run ==\n";
    for (int line = 0; line < 20; ++line) {
        const std::string text = "line " + std::to_string(line) + "\n";
        if (std::filesystem::exists(m_path) && std::filesystem::file_size(m_path) >= Limit) {
            break;
        }
        file.Add(text);
        expected += text;
    }
    expected += m_path + " is full (64 bytes): nothing more is written to it until it is "
                         "deleted\n";
    EXPECT_EQ(Text(), expected);

    file.Add("after the limit\n");
    file.Add("after the limit\n"); // nor its count
    file.EndRepeats();
    LogFile later = Run("later run", Limit);
    later.Add("a later run's line\n");
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(m_headers, 1);
}

// The bytes that the text takes in the file: the Windows C library's text mode writes each
// newline as two.
long BytesInFile(const std::string& text) {
#if defined(_WIN32)
    return static_cast<long>(text.size() + std::count(text.begin(), text.end(), '\n'));
#else
    return static_cast<long>(text.size());
#endif
}

// The limit reached exactly counts as full, whether this run's line takes the file there
// or the file already stands there; one byte short of it, the next line still goes in.
TEST_F(LogFileTest, AFileExactlyAtItsLimitIsFullAndOneByteShortOfItIsNot) {
    const std::string header = "== run ==\n";
    const std::string first = "first\n";
    const std::string second = "second\n";
    const long reached = BytesInFile(header + first);
    struct Case {
        const char* name;
        long before; // bytes of another program's in the file before the run; -1: no file
        long limit;
        std::string added; // what the run adds to the file
    };
    const Case cases[] = {
        {"the first line reaches the limit", -1, reached, header + first},
        {"the first line stops a byte short", -1, reached + 1, header + first + second},
        {"the file stands at the limit", 40, 40, ""},
        {"the file stands a byte short", 39, 40, header + first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_path);
        const std::string before = c.before < 0 ? "" : std::string(c.before, 'x');
        if (c.before >= 0) {
            std::ofstream(m_path, std::ios::binary) << before;
        }
        LogFile file = Run("run", c.limit);
        file.Add(first);
        file.Add(second);
        const std::string full = c.added.empty() ? "" : FileFullLine(m_path.c_str(), c.limit);
        EXPECT_EQ(Text(), before + c.added + full);
    }
}

} // namespace
} // namespace quarn
