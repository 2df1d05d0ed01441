// Textures as the engine makes and fills them: each format and size it may ask for, the
// pitch LockRect gives, its flags and its refusals; and the reference counts of textures,
// bound and unbound, and of the device and the Direct3D object that they hold.
#include "tests/linuxlayer/d3d8/contract/probe.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The name goes into the key of the answer, so an answer reads as the call was written and not as
// a number.
struct LockFlag {
    DWORD flags;
    const char* name;
};

// Each flag is tried alone, over the whole of level 0; combinations are not asked. The first
// entry, no flag at all, is the plain lock that the others can be held against.
const LockFlag LockFlags[] = {
    {0, "0"},
    {D3DLOCK_READONLY, "READONLY"},
    {D3DLOCK_NOSYSLOCK, "NOSYSLOCK"},
    {D3DLOCK_NO_DIRTY_UPDATE, "NO_DIRTY_UPDATE"},
    {D3DLOCK_DISCARD, "DISCARD"},
    {D3DLOCK_NOOVERWRITE, "NOOVERWRITE"},
};

// The key under which a creation is recorded. Its "1, 0" is fixed text for one level and no usage,
// so it has to stay in step with the arguments that MadeTexture passes to CreateTexture.
std::string CreateCall(UINT width, UINT height, D3DFORMAT format, const char* pool) {
    return "CreateTexture(" + std::to_string(width) + ", " + std::to_string(height) +
           ", 1, 0, " + FormatText(format) + ", " + pool + ")";
}

// Creates the texture and answers with the result, its level count and its pitch.
IDirect3DTexture8* MadeTexture(Probe& probe, IDirect3DDevice8* device, UINT width, UINT height,
                               D3DFORMAT format, D3DPOOL pool = D3DPOOL_MANAGED) {
    IDirect3DTexture8* texture = nullptr;
    const HRESULT hr = device->CreateTexture(width, height, 1, 0, format, pool, &texture);
    // Any pool but the managed one is written as DEFAULT, so a caller that passes a third pool
    // needs a name for it here first.
    const char* poolName = pool == D3DPOOL_MANAGED ? "MANAGED" : "DEFAULT";
    std::string answer = ResultText(hr);
    if (SUCCEEDED(hr)) {
        D3DLOCKED_RECT locked{};
        // The pitch can be learnt only from a lock, so the texture is locked once just to read it.
        // If the lock is refused, its result stands in the answer where the pitch would be, and
        // the creation still counts as a success.
        const HRESULT lock = texture->LockRect(0, &locked, nullptr, 0);
        answer =
            WithOutputs(answer, std::to_string(texture->GetLevelCount()) + " level, lock " +
                                    (SUCCEEDED(lock) ? "pitch " + std::to_string(locked.Pitch)
                                                     : ResultText(lock)));
        // Unlocked before it is handed out, so that a caller's first lock does not meet one left
        // over from here.
        if (SUCCEEDED(lock)) {
            texture->UnlockRect(0);
        }
    }
    // Refused creations are recorded too, with the result alone.
    probe.answers.Add(CreateCall(width, height, format, poolName), answer);
    // The caller owns the one reference, and gets null for a refused creation whatever the call
    // left in the pointer.
    return SUCCEEDED(hr) ? texture : nullptr;
}

// Records the count that Release itself returns, the references left after the call. A null object
// is passed over and leaves no answer. The name is only text for the key, so one name can serve
// for several objects.
void Release(Probe& probe, const char* name, IUnknown* object) {
    if (object != nullptr) {
        probe.answers.Add(std::string("Release(") + name + ")",
                          std::to_string(object->Release()));
    }
}

void Creations(Probe& probe, IDirect3DDevice8* device) {
    // Three texels make a row of 6 bytes in the 16-bit formats and 12 in A8R8G8B8 and X8R8G8B8. In
    // the first case a pitch rounded up to four bytes shows as 8, and a side of 3 also asks
    // whether sizes other than powers of two are taken.
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
        if (IDirect3DTexture8* texture = MadeTexture(probe, device, 3, 3, format)) {
            texture->Release();
        }
    }
    struct Size {
        UINT width;
        UINT height;
        D3DFORMAT format;
    };
    // The smallest texture, odd and even rows, both sides of a limit of 16384 texels, and sizes
    // with one or both sides zero. The 5x3 texture has rows of 10 bytes, which again lets rounding
    // of the pitch be seen.
    const Size sizes[] = {
        {1, 1, D3DFMT_R5G6B5},       {5, 3, D3DFMT_R5G6B5},       {4, 2, D3DFMT_A8R8G8B8},
        {256, 256, D3DFMT_R5G6B5},   {16384, 1, D3DFMT_A8R8G8B8}, {1, 16384, D3DFMT_A8R8G8B8},
        {16385, 1, D3DFMT_A8R8G8B8}, {0, 0, D3DFMT_A8R8G8B8},     {4, 0, D3DFMT_A8R8G8B8}};
    for (const Size& size : sizes) {
        if (IDirect3DTexture8* texture =
                MadeTexture(probe, device, size.width, size.height, size.format)) {
            texture->Release();
        }
    }
    // The one creation here outside the managed pool. Its lock may be answered otherwise than a
    // managed texture's, and MadeTexture records either outcome.
    if (IDirect3DTexture8* texture =
            MadeTexture(probe, device, 3, 3, D3DFMT_R5G6B5, D3DPOOL_DEFAULT)) {
        texture->Release();
    }
}

void Locks(Probe& probe, IDirect3DDevice8* device) {
    Answers& answers = probe.answers;
    IDirect3DTexture8* texture = MadeTexture(probe, device, 3, 3, D3DFMT_R5G6B5);
    if (texture == nullptr) {
        return;
    }
    D3DLOCKED_RECT locked{};
    // Every lock that succeeds is undone before the next flag is tried; otherwise the next answer
    // would be that of a texture already locked.
    for (const LockFlag& flag : LockFlags) {
        const HRESULT hr = texture->LockRect(0, &locked, nullptr, flag.flags);
        answers.Add(std::string("LockRect(0, rect, null, ") + flag.name + ")",
                    SUCCEEDED(hr)
                        ? WithOutputs(ResultText(hr), "pitch " + std::to_string(locked.Pitch))
                        : ResultText(hr));
        if (SUCCEEDED(hr)) {
            texture->UnlockRect(0);
        }
    }
    // The texture has a single level, number 0, so this names the first level it does not have.
    answers.Add("LockRect(1, rect, null, 0)",
                ResultText(texture->LockRect(1, &locked, nullptr, 0)));
    answers.Add("UnlockRect(0) unlocked", ResultText(texture->UnlockRect(0)));

    // What is written through a lock is there at the next.
    HRESULT hr = texture->LockRect(0, &locked, nullptr, 0);
    answers.Add("LockRect(0, rect, null, 0) to write", ResultText(hr));
    if (FAILED(hr)) {
        Release(probe, "texture", texture);
        return;
    }
    answers.Add("LockRect(0, rect, null, 0) locked",
                ResultText(texture->LockRect(0, &locked, nullptr, 0)));
    std::vector<uint8_t> written;
    // Three rows of three 2-byte texels. The bytes are 0x01 to 0x06, 0x11 to 0x16 and 0x21 to
    // 0x26, all different, so a row or byte out of place is noticed later. Rows are found by the
    // pitch, which may be more than 6.
    for (int y = 0; y < 3; ++y) {
        auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
        for (int x = 0; x < 6; ++x) {
            written.push_back(row[x] = static_cast<uint8_t>(0x10 * y + x + 1));
        }
    }
    // Unlocks a level that does not exist while level 0 is locked. The lock tried next, into a
    // record of its own, tells whether level 0 stayed locked.
    answers.Add("UnlockRect(1)", ResultText(texture->UnlockRect(1)));
    D3DLOCKED_RECT again{};
    answers.Add("LockRect(0, rect, null, 0) after UnlockRect(1)",
                ResultText(texture->LockRect(0, &again, nullptr, 0)));
    answers.Add("UnlockRect(0)", ResultText(texture->UnlockRect(0)));
    hr = texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    std::vector<uint8_t> read;
    if (SUCCEEDED(hr)) {
        for (int y = 0; y < 3; ++y) {
            // The address and the pitch are taken from the new lock, as nothing promises that they
            // are those of the lock written through. Bytes between the rows are left out of the
            // comparison.
            const auto* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
            read.insert(read.end(), row, row + 6);
        }
        texture->UnlockRect(0);
    }
    answers.Add("LockRect(0, rect, null, READONLY) to read",
                SUCCEEDED(hr)
                    ? WithOutputs(ResultText(hr),
                                  read == written ? "the texels written" : "other texels")
                    : ResultText(hr));
    Release(probe, "texture", texture);
}

// A texture bound to stage 0 of a new device, then both released, the texture or the
// device first, as the engine's Shutdown may find them: the device goes once nothing holds
// it, whatever was bound.
void ReleasedWhileBound(Probe& probe, const char* name, bool textureFirst) {
    Answers& answers = probe.answers;
    answers.BeginCase(name);
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    if (made.device == nullptr) {
        return;
    }
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(made.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          &texture))) {
        // Nothing is bound yet, so the device goes back the usual way and the case ends without
        // the answers about releasing.
        ReleaseDevice(probe, made);
        return;
    }
    made.device->SetTexture(0, texture);
    // Both are held as IUnknown pointers so that one loop can release them in either order. The
    // loop gives up the references made above, so ReleaseDevice is not called after it.
    const std::pair<const char*, IUnknown*> device{"device", made.device};
    const std::pair<const char*, IUnknown*> bound{"texture", texture};
    for (const auto& [object, pointer] :
         textureFirst ? std::array{bound, device} : std::array{device, bound}) {
        // The object may be gone after this call, so the answer reads only the returned count and
        // the Direct3D object, which the probe still holds.
        const ULONG left = pointer->Release();
        answers.Add(
            std::string("Release(") + object + ")",
            WithOutputs(std::to_string(left), ReferencesText("Direct3D object", probe.d3d)));
    }
}

} // namespace

void TextureCases(Probe& probe) {
    probe.answers.BeginCase("texture");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    if (made.device == nullptr) {
        return;
    }
    Creations(probe, made.device);
    probe.answers.BeginCase("texture.lock");
    Locks(probe, made.device);
    ReleaseDevice(probe, made);
}

void ReferenceCases(Probe& probe) {
    Answers& answers = probe.answers;
    answers.BeginCase("refs.device");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    if (made.device == nullptr) {
        return;
    }
    IDirect3DDevice8* device = made.device;
    // Counts are read when the lambda is called, not when it is made, so one lambda serves before
    // and after each step. It needs the device to be alive.
    const auto deviceAndD3d = [&] {
        return ReferencesText("device", device) + ", " +
               ReferencesText("Direct3D object", probe.d3d);
    };
    answers.Add("after CreateDevice", deviceAndD3d());
    IDirect3D8* d3d = nullptr;
    HRESULT hr = device->GetDirect3D(&d3d);
    // The count is taken while the reference from GetDirect3D is still held; the Release that
    // follows gives it back, so the cases after it start from the earlier count.
    answers.Add("GetDirect3D()",
                WithOutputs(ResultText(hr), (d3d == probe.d3d ? "the object, " : "another, ") +
                                                ReferencesText("Direct3D object", probe.d3d)));
    Release(probe, "Direct3D object from GetDirect3D", d3d);

    answers.BeginCase("refs.texture");
    IDirect3DTexture8* texture = nullptr;
    hr = device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    if (FAILED(hr)) {
        ReleaseDevice(probe, made);
        return;
    }
    // To be called only while the program holds its reference to the texture; after the release
    // below, deviceAndD3d takes its place.
    const auto textureAndDevice = [&] {
        return ReferencesText("texture", texture) + ", " + ReferencesText("device", device);
    };
    answers.Add("after CreateTexture", textureAndDevice());
    // Binding twice to one stage shows whether the second call adds a reference. Direct3D 8 has
    // eight texture stages, so 7 is the last and 8 is one past it.
    const std::pair<DWORD, const char*> bindings[] = {{0, "SetTexture(0, texture)"},
                                                      {0, "SetTexture(0, texture) again"},
                                                      {7, "SetTexture(7, texture)"},
                                                      {8, "SetTexture(8, texture)"}};
    for (const auto& [stage, call] : bindings) {
        hr = device->SetTexture(stage, texture);
        answers.Add(call, WithOutputs(ResultText(hr), textureAndDevice()));
    }
    // Leaves stage 0 as the one binding, so the next two steps show what that binding alone keeps
    // alive.
    answers.Add("SetTexture(7, null)", ResultText(device->SetTexture(7, nullptr)));
    ULONG left = texture->Release();
    answers.Add("Release(texture) while bound to stage 0",
                WithOutputs(std::to_string(left), deviceAndD3d()));
    // The last binding goes here. If the texture had lived on through it, a reference it held on
    // the device drops now, which the counts show against those of the step before.
    hr = device->SetTexture(0, nullptr);
    answers.Add("SetTexture(0, null) once released",
                WithOutputs(ResultText(hr), deviceAndD3d()));
    ReleaseDevice(probe, made);

    ReleasedWhileBound(probe, "refs.texture_released_first", true);
    ReleasedWhileBound(probe, "refs.device_released_first", false);
}
