// The device-acceptance rule: hardware or mixed vertex processing needs vs.1.1 on the
// device; software vertex processing takes any device. The format never matters.
#include "app/game.h"

#include <gtest/gtest.h>

namespace {

// One row of the rule's table: the flags and shader version offered, and the one answer expected
// for every format in Formats.
struct Candidate {
    DWORD behaviorFlags;
    DWORD vertexShaderVersion;
    bool accepted;
};

void PrintTo(const Candidate& c, std::ostream* os) {
    *os << std::hex << "flags 0x" << c.behaviorFlags << ", vs 0x" << c.vertexShaderVersion;
}

constexpr DWORD Software = 0x20; // D3DCREATE_SOFTWARE_VERTEXPROCESSING
constexpr DWORD Hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD Mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
constexpr DWORD FpuPreserve = 0x02; // D3DCREATE_FPU_PRESERVE, a bit that does not matter

// A vertex shader version is 0xFFFE in the high word, then a byte each for major and minor, so
// 0xFFFE0101 is 1.1 and later versions compare greater as plain numbers.
constexpr DWORD NoShaders = 0;
constexpr DWORD Vs10 = 0xFFFE0100;
constexpr DWORD Vs11 = 0xFFFE0101;
constexpr DWORD Vs20 = 0xFFFE0200;

// D3DFMT_UNKNOWN, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5 and D16.
const D3DFORMAT Formats[] = {D3DFORMAT(0),  D3DFORMAT(21), D3DFORMAT(22),
                             D3DFORMAT(23), D3DFORMAT(24), D3DFORMAT(80)};

class AcceptDeviceRule : public testing::TestWithParam<Candidate> {};

TEST_P(AcceptDeviceRule, AcceptsWhatTheShaderCanRunOnWhateverTheFormat) {
    const Candidate& candidate = GetParam();
    // All other capabilities stay zero, so the rule can only be answering to the shader version,
    // the flags and the format.
    D3DCAPS8 caps{};
    caps.VertexShaderVersion = candidate.vertexShaderVersion;
    for (D3DFORMAT format : Formats) {
        EXPECT_EQ(AcceptDevice(&caps, candidate.behaviorFlags, format), candidate.accepted)
            << "format " << format;
    }
}

// The edge rows: flags of 0 ask for neither hardware nor mixed processing, so no shader support is
// needed; with Hardware and Software both set, the hardware bit decides and vs.1.0 is refused.
INSTANTIATE_TEST_SUITE_P(
    Candidates, AcceptDeviceRule,
    testing::Values(Candidate{Software, NoShaders, true}, Candidate{Software, Vs10, true},
                    Candidate{0, NoShaders, true},
                    Candidate{Software | FpuPreserve, NoShaders, true},
                    Candidate{Hardware, NoShaders, false}, Candidate{Hardware, Vs10, false},
                    Candidate{Hardware, Vs11, true}, Candidate{Hardware, Vs20, true},
                    Candidate{Hardware, 0xFFFFFFFF, true}, Candidate{Mixed, Vs10, false},
                    Candidate{Mixed, Vs11, true}, Candidate{Mixed, Vs20, true},
                    Candidate{Hardware | FpuPreserve, Vs10, false},
                    Candidate{Hardware | Software, Vs10, false}));

} // namespace
