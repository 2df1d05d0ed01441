// A file read a piece at a time through one buffer, refusing files too large to be what is
// expected.
#pragma once

#include "quarn/core/byte_source.h"

#include <cstdio>
#include <memory>

namespace quarn {

// What Open made of a file: opened; not opened by the system (missing, out of reach, or on
// Windows a directory), where the caller may say where it was looked for; or opened and
// refused.
enum class OpenResult { Opened, CannotBeOpened, Refused };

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

    // Opens the file and takes its size, which the reads then keep to. Otherwise sets a
    // short reason for the log: "cannot be opened" when the system does not open it;
    // "cannot be read" or "larger than 100 bytes", refused, when it is no plain file or
    // is larger than maxBytes.
    OpenResult Open(const char* path, size_t maxBytes, std::string& reason);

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
    bool m_whole = false; // the buffer holds the whole file
};

} // namespace quarn
