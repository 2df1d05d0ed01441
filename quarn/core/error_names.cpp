// The table of result codes that Direct3D 8 documents for its calls. Direct3D's own
// codes are MAKE_HRESULT(1, 0x876, n); the COM codes are those its calls pass through.
#include "quarn/core/error_names.h"

#include <cstdint>

namespace quarn {
namespace {

struct NamedResult {
    uint32_t code;
    const char* name;
};

constexpr uint32_t D3dResult(uint32_t n) {
    return 0x88760000u | n;
}

constexpr NamedResult ResultNames[] = {
    {D3dResult(380), "D3DERR_OUTOFVIDEOMEMORY"},
    {D3dResult(2072), "D3DERR_WRONGTEXTUREFORMAT"},
    {D3dResult(2073), "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {D3dResult(2074), "D3DERR_UNSUPPORTEDCOLORARG"},
    {D3dResult(2075), "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {D3dResult(2076), "D3DERR_UNSUPPORTEDALPHAARG"},
    {D3dResult(2077), "D3DERR_TOOMANYOPERATIONS"},
    {D3dResult(2078), "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {D3dResult(2079), "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {D3dResult(2081), "D3DERR_CONFLICTINGRENDERSTATE"},
    {D3dResult(2082), "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {D3dResult(2086), "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {D3dResult(2087), "D3DERR_DRIVERINTERNALERROR"},
    {D3dResult(2150), "D3DERR_NOTFOUND"},
    {D3dResult(2151), "D3DERR_MOREDATA"},
    {D3dResult(2152), "D3DERR_DEVICELOST"},
    {D3dResult(2153), "D3DERR_DEVICENOTRESET"},
    {D3dResult(2154), "D3DERR_NOTAVAILABLE"},
    {D3dResult(2155), "D3DERR_INVALIDDEVICE"},
    {D3dResult(2156), "D3DERR_INVALIDCALL"},
    {D3dResult(2157), "D3DERR_DRIVERINVALIDCALL"},
    {0x80004001u, "E_NOTIMPL"},
    {0x80004002u, "E_NOINTERFACE"},
    {0x80004003u, "E_POINTER"},
    {0x80004005u, "E_FAIL"},
    {0x8007000Eu, "E_OUTOFMEMORY"},
    {0x80070057u, "E_INVALIDARG"},
};

} // namespace

const char* ResultName(long code) {
    // long is 32 bits on Windows and 64 on Linux; the code is an HRESULT either way.
    const auto bits = static_cast<uint32_t>(code);
    for (const NamedResult& entry : ResultNames) {
        if (entry.code == bits) {
            return entry.name;
        }
    }
    return nullptr;
}

} // namespace quarn
