// Control of the Linux layer's current directory, for tests. The model keeps a Windows
// path of its own as the current directory, which GetCurrentDirectoryA answers and
// against which GetFullPathNameA resolves names as Windows does. The files themselves are
// the host's, opened relative to the host's working directory, which stands for it.
#pragma once

#include <string>

namespace layer {

inline constexpr const char* CurrentDirectory = "C:\\lumwick";

struct PathSettings {
    // A full path: a drive and a folder ("C:\\lumwick"), a drive's root ("C:\\") or a
    // share ("\\\\server\\share\\folder").
    std::string currentDirectory = CurrentDirectory;
};
PathSettings& Paths();

void ResetPaths();

} // namespace layer
