// A file name in the system's temporary directory that no other test process takes at the
// same time: the host presets run the same tests side by side, so a name made from the
// test's name alone would be shared by their runs.
#pragma once

#include <filesystem>
#include <random>
#include <string>

inline std::string TempFilePath(const std::string& stem) {
    return (std::filesystem::temp_directory_path() /
            (stem + "_" + std::to_string(std::random_device{}())))
        .string();
}
