// Where an image's rows go as a reader decodes them: straight into a locked texture,
// through a resampler, or into a whole image in memory.
#pragma once

#include <cstdint>

namespace quarn {

// Rows hold the image's width of 0xAARRGGBB pixels. Each row comes once, one after
// another from the top row down or from the bottom row up; the first says which.
class RowSink {
public:
    // Where row `y` (0 is the top) is to be written, until EndRow.
    virtual uint32_t* BeginRow(uint32_t y) = 0;
    // The row that BeginRow gave is written.
    virtual void EndRow(uint32_t y) = 0;
    // After the last row: the image's alpha channel turned out to be unused, so every
    // pixel is opaque, alpha 0xFF.
    virtual void MakeOpaque() = 0;

protected:
    ~RowSink() = default;
};

} // namespace quarn
