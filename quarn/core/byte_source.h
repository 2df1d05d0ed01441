// Where a reader takes a file's bytes from, a piece at a time: memory that holds the whole
// file, or the file itself through one buffer (quarn/core/file_bytes.h), so that a large
// file never needs to be in memory whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quarn {

class ByteSource {
public:
    // A piece that a reader cannot split, such as a row of the widest image at 32 bits,
    // may be asked for whatever the source's capacity; no such piece is longer.
    static constexpr size_t LongestPiece = size_t{8192} * 4;

    // The file's size in bytes.
    virtual size_t Size() const = 0;
    // How many bytes a reader asks for at a time: its pieces are this long, or one
    // unsplittable piece of up to LongestPiece when that is longer.
    virtual size_t Capacity() const = 0;
    // Sets `bytes` to the file's bytes from `offset` (at most Size()), `count` of them or
    // as many as the file holds from there; they stay valid until the next Read. False
    // with a short reason for the log when they cannot be read.
    virtual bool Read(size_t offset, size_t count, std::span<const uint8_t>& bytes,
                      std::string& reason) = 0;

protected:
    ~ByteSource() = default;
};

// A file already in memory. Its pieces are views of it; `capacity` only sets how long the
// pieces that a reader asks for are.
class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const uint8_t> file, size_t capacity = SIZE_MAX)
        : m_file(file), m_capacity(capacity) {}

    size_t Size() const override { return m_file.size(); }
    size_t Capacity() const override { return m_capacity; }
    bool Read(size_t offset, size_t count, std::span<const uint8_t>& bytes,
              std::string&) override {
        const size_t available = m_file.size() - offset;
        bytes = m_file.subspan(offset, count < available ? count : available);
        return true;
    }

private:
    std::span<const uint8_t> m_file;
    size_t m_capacity;
};

} // namespace quarn
