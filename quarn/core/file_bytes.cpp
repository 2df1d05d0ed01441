// File reading for the texture loader, with the C library: the C++ streams would bring
// their locale machinery into the engine for this one use.
#include "quarn/core/file_bytes.h"

#include "quarn/core/joined_text.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#endif

namespace quarn {

namespace {

constexpr const char* CannotBeOpened = "cannot be opened";
constexpr const char* CannotBeRead = "cannot be read";

// The size of the open file; false when it has none, being no plain file (a directory, a
// pipe or a device: Windows does not open a directory, and its C library gives no size
// for a pipe). Windows' C library is asked in 64 bits, since its offsets stop at 2 GiB.
bool PlainFileSize(std::FILE* file, uint64_t& size) {
#if defined(_WIN32)
    const __int64 length = _filelengthi64(_fileno(file));
    size = static_cast<uint64_t>(length);
    return length >= 0;
#else
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    size = static_cast<uint64_t>(status.st_size);
    return true;
#endif
}

} // namespace

FileBytes::~FileBytes() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

OpenResult FileBytes::Open(const char* path, size_t maxBytes, std::string& reason) {
    m_file = std::fopen(path, "rb");
    if (m_file == nullptr) {
        reason = CannotBeOpened;
        return OpenResult::CannotBeOpened;
    }
    uint64_t size = 0;
    if (!PlainFileSize(m_file, size)) {
        reason = CannotBeRead;
        return OpenResult::Refused;
    }
    if (size > maxBytes) {
        reason = JoinText({"larger than ", maxBytes, " bytes"});
        return OpenResult::Refused;
    }
    // Every read fills the buffer itself, so the C library keeps none of its own.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_size = static_cast<size_t>(size);
    m_bufferBytes = m_size < BufferBytes ? m_size : BufferBytes;
    // Written once here, zeroed, before the system reads into it: under Wine a read into
    // fresh pages that nothing has written costs about 4 us a KiB, seventy times more
    // than into pages already written.
    m_buffer.reset(new uint8_t[m_bufferBytes]());
    return OpenResult::Opened;
}

bool FileBytes::Read(size_t offset, size_t count, std::span<const uint8_t>& bytes,
                     std::string& reason) {
    const size_t available = m_size - offset;
    const size_t wanted = count < available ? count : available;
    // A file that the buffer holds whole is read whole at the first read, its headers and
    // rows with one system call, and every read after is a view of the buffer.
    if (m_bufferBytes == m_size) {
        if (!m_whole) {
            if (m_size > 0 && std::fread(m_buffer.get(), 1, m_size, m_file) != m_size) {
                reason = CannotBeRead;
                return false;
            }
            m_whole = true;
        }
        bytes = std::span<const uint8_t>(m_buffer.get() + offset, wanted);
        return true;
    }
    // Offsets stay within maxBytes, far below the 2 GiB of a long.
    if (wanted > m_bufferBytes ||
        (offset != m_position &&
         std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0)) {
        reason = CannotBeRead;
        return false;
    }
    const size_t got = wanted > 0 ? std::fread(m_buffer.get(), 1, wanted, m_file) : 0;
    m_position = offset + got;
    if (got != wanted) {
        reason = CannotBeRead;
        return false;
    }
    bytes = std::span<const uint8_t>(m_buffer.get(), wanted);
    return true;
}

} // namespace quarn
