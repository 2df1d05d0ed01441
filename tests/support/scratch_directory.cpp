// Scratch directories made with mkdtemp, so that parallel tests never share one.
#include "tests/support/scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumwick-XXXXXX").string();
    // Without it no test that needs it could say anything true.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    m_path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchDirectory::Write(const std::string& name,
                                    const std::vector<uint8_t>& bytes) const {
    const std::string path = m_path + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}
