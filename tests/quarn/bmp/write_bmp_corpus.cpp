// Writes every file of the BMP reader's case tables into a folder, one file a case named
// after it: the seed corpus of the BMP fuzzer.
#include "tests/quarn/bmp/bmp_cases.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bmp_corpus_writer FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "bmp_corpus_writer: cannot create %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    size_t written = 0;
    for (const auto& table : {bmptest::ValidBmpCases(), bmptest::HostileBmpCases()}) {
        for (const bmptest::BmpCase& bmpCase : table) {
            const std::filesystem::path path = folder / (bmpCase.name + ".bmp");
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bmpCase.file.data()),
                      static_cast<std::streamsize>(bmpCase.file.size()));
            if (!out) {
                std::fprintf(stderr, "bmp_corpus_writer: cannot write %s\n",
                             path.string().c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("bmp_corpus_writer: %zu files in %s\n", written, argv[1]);
    return 0;
}
