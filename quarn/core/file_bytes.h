// A file read a piece at a time through one buffer, refusing files too large to be what is
// expected.
#pragma once

#include "quarn/core/byte_source.h"

#include <cstdio>
#include <memory>

namespace quarn {

// The reason for a file that cannot be opened.
inline constexpr const char* CannotBeOpened = "cannot be opened";

class FileBytes final : public ByteSource {
public:
    // The buffer's size: a few rows of the widest image, small enough to stay in the
    // processor's cache while they are decoded.
    static constexpr size_t BufferBytes = size_t{64} << 10;
    static_assert(BufferBytes >= LongestPiece);

    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Opens the file and takes its size, which the reads then keep to. False with a short
    // reason for the log (CannotBeOpened, "cannot be read", "larger than 100 bytes")
    // when it is missing, not a plain file, or larger than maxBytes.
    bool Open(const char* path, size_t maxBytes, std::string& reason);

    size_t Size() const override { return m_size; }
    size_t Capacity() const override { return BufferBytes; }
    // Fails, "cannot be read", on an error or when the file has become shorter.
    bool Read(size_t offset, size_t count, std::span<const uint8_t>& bytes,
              std::string& reason) override;

private:
    std::FILE* m_file = nullptr;
    size_t m_size = 0;
    size_t m_position = 0; // where the file stands
    // Allocated once, at Open: as long as a read can be, or as the file if that is shorter.
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_bufferBytes = 0;
};

} // namespace quarn
