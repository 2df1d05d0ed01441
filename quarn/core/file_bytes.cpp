// Whole-file reading for the texture loader.
#include "quarn/core/file_bytes.h"

#include <fstream>

namespace quarn {

bool ReadFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& reason) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        reason = "cannot be opened";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        reason = "cannot be read";
        return false;
    }
    if (static_cast<uintmax_t>(size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

} // namespace quarn
