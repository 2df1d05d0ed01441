// Whole-file reading for the texture loader, with the C library: the C++ streams would
// bring their locale machinery into the engine for this one use.
#include "quarn/core/file_bytes.h"

#include <cstdio>

namespace quarn {

namespace {

constexpr size_t kChunkBytes = size_t{1} << 16;

// Reads until the end of the file or until one byte more than maxBytes has arrived,
// whichever comes first, so that a file of any size costs at most the limit. The file's
// size is never asked for: on 32-bit Windows the C library's offsets stop at 2 GiB. The
// vector grows geometrically, so the chunks cost few reallocations.
bool ReadAtMost(std::FILE* file, size_t maxBytes, std::vector<uint8_t>& bytes) {
    const size_t wanted = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    bytes.clear();
    while (bytes.size() < wanted) {
        const size_t had = bytes.size();
        const size_t asked = kChunkBytes < wanted - had ? kChunkBytes : wanted - had;
        bytes.resize(had + asked);
        const size_t got = std::fread(bytes.data() + had, 1, asked, file);
        bytes.resize(had + got);
        if (got < asked) {
            break;
        }
    }
    return std::ferror(file) == 0;
}

} // namespace

bool ReadFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& reason) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        reason = kCannotBeOpened;
        return false;
    }
    const bool read = ReadAtMost(file, maxBytes, bytes);
    std::fclose(file);
    if (!read) {
        bytes.clear();
        reason = "cannot be read";
        return false;
    }
    if (bytes.size() > maxBytes) {
        bytes.clear();
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

} // namespace quarn
