// The fuzzer's check of a piecewise read against the whole one, fed by stand-ins for a
// reader: one that reads as it should, and readers that each break one rule the check
// holds. A fault the check let through would pass every input the fuzzer tries.
#include "fuzz/rows_of_image.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using testing::HasSubstr;

namespace {

constexpr uint32_t Teal = 0xFF008080;

// A whole read's image of one column, rows top to bottom.
bmptest::Image Column(const std::vector<uint32_t>& pixels) {
    return {1, static_cast<uint32_t>(pixels.size()),
            bmptest::Pixels(pixels.begin(), pixels.end())};
}

// A reader's rows: each (row, pixel) in turn, the pixel written unless `written` is false.
struct Row {
    uint32_t y;
    uint32_t pixel;
    bool written = true;
};

std::string FaultOfRead(const bmptest::Image& whole, const std::vector<Row>& rows,
                        bool makeOpaque = false) {
    RowsOfImage sink(whole);
    for (const Row& row : rows) {
        uint32_t* pixels = sink.BeginRow(row.y);
        if (row.written) {
            pixels[0] = row.pixel;
        }
        sink.EndRow(row.y);
    }
    if (makeOpaque) {
        sink.MakeOpaque();
    }
    return sink.Fault();
}

struct FaultyReader {
    const char* name;
    bmptest::Image whole;
    std::vector<Row> rows;
    bool makeOpaque;
    const char* fault;
};

} // namespace

TEST(RowsOfImage, PassesAReadThatGivesTheWholeImage) {
    EXPECT_EQ(FaultOfRead(Column({Teal, 0xFF000000}), {{0, Teal}, {1, 0xFF000000}}), "");
    EXPECT_EQ(FaultOfRead(Column({Teal, 0xFF000000}), {{1, 0xFF000000}, {0, Teal}}), "");
    // The alpha that MakeOpaque sets afterwards, in an image that the whole read made opaque.
    EXPECT_EQ(FaultOfRead(Column({Teal, Teal}), {{0, 0x00008080}, {1, Teal}}, true), "");
}

TEST(RowsOfImage, RejectsEachFaultyReader) {
    const std::vector<FaultyReader> readers = {
        // Both reads left the second row's pixel unwritten; the whole image happened to hold
        // the first row's pixel there, as the one row of the piecewise read did.
        {"a pixel left unwritten",
         Column({Teal, Teal}),
         {{0, Teal}, {1, 0, false}},
         false,
         "row 1 differs from the whole read at x 0"},
        {"another pixel",
         Column({Teal, Teal}),
         {{0, Teal}, {1, 0xFF008081}},
         false,
         "row 1 differs from the whole read at x 0"},
        {"a row twice",
         Column({Teal, Teal}),
         {{0, Teal}, {0, Teal}},
         false,
         "row 0 came as row 1 of 2"},
        {"a row left out",
         Column({Teal, Teal, Teal}),
         {{0, Teal}, {2, Teal}},
         false,
         "row 2 came as row 1 of 3"},
        {"a row too many",
         Column({Teal}),
         {{0, Teal}, {1, Teal}},
         false,
         "row 1 came as row 1 of 1"},
        {"the last row missing", Column({Teal, Teal}), {{0, Teal}}, false, "1 of 2 rows came"},
        {"the alpha another",
         Column({Teal}),
         {{0, 0x80008080}},
         false,
         "the alpha differs from the whole read's"},
        {"made opaque, but not",
         Column({0x00008080}),
         {{0, 0x00008080}},
         true,
         "the image was made opaque, and is not"},
    };
    for (const FaultyReader& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_THAT(FaultOfRead(reader.whole, reader.rows, reader.makeOpaque),
                    HasSubstr(reader.fault));
    }
}
