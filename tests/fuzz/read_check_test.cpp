// The fuzzer's check of one input, on files made here and whole reads of them made wrong
// as a faulty reader would make them: each is rejected with its fault, and the reads that
// the reader gives pass.
#include "fuzz/read_check.h"
#include "tests/support/picture_file.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

const std::vector<uint32_t> Pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0x80A0B0C0};

struct WrongRead {
    const char* name;
    bool ofAPicture; // else of an empty file
    std::function<void(WholeRead&)> makeWrong;
    const char* fault;
};

} // namespace

TEST(ReadCheck, PassesWhatTheReaderGives) {
    for (const std::vector<uint8_t>& file : {bmptest::PictureFile(2, Pixels), {}}) {
        EXPECT_EQ(ReadFault(file, ReadWhole(file)), "");
    }
}

TEST(ReadCheck, RejectsEachWrongWholeRead) {
    const std::vector<WrongRead> reads = {
        {"another pixel", true, [](WholeRead& r) { r.image.pixels[3] = 0x80A0B0C1; },
         "row 1 differs from the whole read at x 1"},
        {"another width", true,
         [](WholeRead& r) {
             r.image.width = 1;
             r.image.height = 4;
         },
         "of another size"},
        {"another height", true,
         [](WholeRead& r) {
             r.image.height = 1;
             r.image.pixels = bmptest::Pixels(2, 0xFF102030);
         },
         "of another size"},
        {"fewer pixels than its size", true,
         [](WholeRead& r) { r.image.pixels = bmptest::Pixels(3, 0); },
         "beyond the limits or of another size"},
        {"refused what loads", true,
         [](WholeRead& r) {
             r = {false, {}, "no"};
         },
         "the piecewise read's headers say \"\", the whole read's \"no\""},
        {"loaded what is refused", false, [](WholeRead& r) { r.loaded = true; },
         "beyond the limits"},
        {"another reason", false, [](WholeRead& r) { r.reason = "empty"; },
         "the whole read's \"empty\""},
        {"no reason", false, [](WholeRead& r) { r.reason.clear(); }, "without a reason"},
    };
    for (const WrongRead& read : reads) {
        SCOPED_TRACE(read.name);
        const std::vector<uint8_t> file =
            read.ofAPicture ? bmptest::PictureFile(2, Pixels) : std::vector<uint8_t>{};
        WholeRead whole = ReadWhole(file);
        read.makeWrong(whole);
        EXPECT_THAT(ReadFault(file, whole), HasSubstr(read.fault));
    }
}
