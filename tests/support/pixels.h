// The pixels of a decoded image in memory, allocated in one block that is not first set:
// the reader writes every pixel before anything reads them, so zeros would only be written
// over, and a vector's allocator would set (and later destroy) them one at a time, which
// instrumented builds such as the fuzzer's keep as a loop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace bmptest {

class Pixels {
public:
    Pixels() = default;
    // `count` pixels, each of `value`.
    Pixels(size_t count, uint32_t value) : Pixels(Unset(count)) {
        std::fill_n(m_pixels.get(), count, value);
    }
    template <std::input_iterator Iterator>
    Pixels(Iterator first, Iterator last)
        : Pixels(Unset(static_cast<size_t>(std::distance(first, last)))) {
        std::copy(first, last, m_pixels.get());
    }
    Pixels(const Pixels& other) : Pixels(other.begin(), other.end()) {}
    Pixels(Pixels&&) noexcept = default;
    Pixels& operator=(const Pixels& other) { return *this = Pixels(other); }
    Pixels& operator=(Pixels&&) noexcept = default;

    // `count` pixels whose values are whatever the memory held.
    static Pixels Unset(size_t count) {
        Pixels pixels;
        pixels.m_pixels.reset(new uint32_t[count]);
        pixels.m_size = count;
        return pixels;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint32_t* data() { return m_pixels.get(); }
    const uint32_t* data() const { return m_pixels.get(); }
    uint32_t* begin() { return data(); }
    uint32_t* end() { return data() + m_size; }
    const uint32_t* begin() const { return data(); }
    const uint32_t* end() const { return data() + m_size; }
    uint32_t& operator[](size_t i) { return m_pixels[i]; }
    uint32_t operator[](size_t i) const { return m_pixels[i]; }
    uint32_t front() const { return m_pixels[0]; }
    uint32_t back() const { return m_pixels[m_size - 1]; }

    friend bool operator==(const Pixels& a, const Pixels& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::unique_ptr<uint32_t[]> m_pixels;
    size_t m_size = 0;
};

} // namespace bmptest
