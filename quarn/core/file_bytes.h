// Reads a whole file into memory, refusing files too large to be what is expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn {

// The reason for a file that cannot be opened.
inline constexpr const char* kCannotBeOpened = "cannot be opened";

// The file's bytes; false with a short reason for the log (kCannotBeOpened, "cannot be
// read", "larger than 100 bytes") when it cannot be had whole.
bool ReadFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& reason);

} // namespace quarn
