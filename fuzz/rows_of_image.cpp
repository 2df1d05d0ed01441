// RowsOfImage: each row of a piecewise read, as it ends, against the whole image's.
#include "fuzz/rows_of_image.h"

#include <cstring>

RowsOfImage::RowsOfImage(const bmptest::Image& image)
    : m_image(image), m_row(bmptest::Pixels::Unset(image.width)) {}

uint32_t* RowsOfImage::BeginRow(uint32_t y) {
    if (m_rows == 0) {
        m_upwards = m_image.height > 1 && y == m_image.height - 1;
    }
    if (m_fault.empty() &&
        (m_rows == m_image.height || y != (m_upwards ? m_image.height - 1 - m_rows : m_rows))) {
        m_fault = "row " + std::to_string(y) + " came as row " + std::to_string(m_rows) +
                  " of " + std::to_string(m_image.height);
    }
    // Each row starts as bytes of its own, so that a pixel that the reader leaves
    // unwritten cannot pass for the whole image's, which held something else.
    std::memset(m_row.data(), int(y & 0xFF) ^ 0xA5, m_row.size() * sizeof(uint32_t));
    return m_row.data();
}

void RowsOfImage::EndRow(uint32_t y) {
    ++m_rows;
    if (!m_fault.empty()) {
        return; // y may lie outside the image
    }
    const uint32_t* const whole = m_image.pixels.data() + size_t{y} * m_image.width;
    if (std::memcmp(m_row.data(), whole, m_row.size() * sizeof(uint32_t)) == 0) {
        return;
    }
    for (uint32_t x = 0; x < m_image.width; ++x) {
        if (m_row[x] == whole[x]) {
            continue;
        }
        if ((m_row[x] | 0xFF000000u) != (whole[x] | 0xFF000000u)) {
            m_fault = "row " + std::to_string(y) + " differs from the whole read at x " +
                      std::to_string(x);
            return;
        }
        m_alphaDiffers = true;
    }
}

void RowsOfImage::MakeOpaque() {
    m_opaque = true;
}

std::string RowsOfImage::Fault() const {
    if (!m_fault.empty()) {
        return m_fault;
    }
    if (m_rows != m_image.height) {
        return std::to_string(m_rows) + " of " + std::to_string(m_image.height) + " rows came";
    }
    if (!m_opaque) {
        return m_alphaDiffers ? "the alpha differs from the whole read's" : "";
    }
    for (uint32_t argb : m_image.pixels) {
        if (argb >> 24 != 0xFF) {
            return "the image was made opaque, and is not";
        }
    }
    return "";
}
