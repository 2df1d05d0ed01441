// The device's own calls: what it says of itself, the program's frame on the full-screen
// and on the windowed device, the pairing of BeginScene and EndScene, and Clear's flags
// against the depth buffer the device has or lacks.
#include "scene/shader_data.h"
#include "tests/linuxlayer/d3d8/contract/probe.h"

namespace {

// Sixteen floats fill four shader constants of four floats each, so one upload from register 4
// covers registers 4 to 7. The identity reads the same by rows or by columns, so the matrix order
// does not matter here.
constexpr float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Goes to register 8, the first one after the matrix. DrawFrame's label spells out these values,
// so the two change together.
constexpr float SpareConstant[4] = {0, 1, 0, 0};

// Joins the names of the set flags with '|' in the table's order: TARGET with ZBUFFER gives
// "TARGET|ZBUFFER", and no flag at all gives "0". A bit outside the table leaves no trace in the
// text.
std::string ClearFlagsText(DWORD flags) {
    std::string text;
    // The first entry names std::pair and so fixes the element type; the braced entries after it
    // convert to that type.
    for (const auto& [flag, name] : {std::pair{DWORD{D3DCLEAR_TARGET}, "TARGET"},
                                     {DWORD{D3DCLEAR_ZBUFFER}, "ZBUFFER"},
                                     {DWORD{D3DCLEAR_STENCIL}, "STENCIL"}}) {
        if ((flags & flag) == 0) {
            continue;
        }
        if (!text.empty()) {
            text += '|';
        }
        text += name;
    }
    return text.empty() ? "0" : text;
}

// Zero rectangles with a null pointer mean the whole target. The colour, depth and stencil values
// are repeated as text in ClearCall, which must change with them.
HRESULT ClearAll(IDirect3DDevice8* device, DWORD flags) {
    return device->Clear(0, nullptr, flags, 0xFF000032, 1.0f, 0);
}

std::string ClearCall(DWORD flags) {
    return "Clear(0, null, " + ClearFlagsText(flags) + ", 0xFF000032, 1, 0)";
}

// The 24 is the stride, which Draw takes from sizeof(ShaderVertex). A vertex of another size needs
// this text changed as well.
std::string DrawCall() {
    return "DrawPrimitiveUP(TRIANGLEFAN, 2, QuadVertices, 24)";
}

// A fan of two triangles reads four vertices, as 0, 1, 2 and 0, 2, 3. They come straight from the
// array, so no vertex buffer has to be made or set.
HRESULT Draw(IDirect3DDevice8* device) {
    return device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, QuadVertices, sizeof(ShaderVertex));
}

void DeviceQueries(Probe& probe) {
    Answers& answers = probe.answers;
    answers.BeginCase("device");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    IDirect3DDevice8* device = made.device;
    if (device == nullptr) {
        return;
    }
    D3DCAPS8 caps{};
    HRESULT hr = device->GetDeviceCaps(&caps);
    answers.Add("GetDeviceCaps()", ResultText(hr));
    // The fields are reported only after a success; otherwise they would be just the zeros set
    // above.
    if (SUCCEEDED(hr)) {
        CapsAnswers(answers, "GetDeviceCaps()", caps);
    }
    D3DDISPLAYMODE mode{};
    hr = device->GetDisplayMode(&mode);
    answers.Add("GetDisplayMode()",
                SUCCEEDED(hr) ? WithOutputs(ResultText(hr), ModeText(mode)) : ResultText(hr));
    D3DDEVICE_CREATION_PARAMETERS creation{};
    hr = device->GetCreationParameters(&creation);
    // The outputs are written whatever the result, and the zeroed structure keeps them defined if
    // the call fails. The focus window is compared, not printed, because a handle's value can
    // differ from run to run.
    answers.Add(
        "GetCreationParameters()",
        WithOutputs(ResultText(hr),
                    "adapter " + std::to_string(creation.AdapterOrdinal) + ", " +
                        DeviceTypeText(creation.DeviceType) + ", focus " +
                        (creation.hFocusWindow == made.window ? "the window" : "another") +
                        ", flags " + HexText(creation.BehaviorFlags)));
    answers.Add("SetRenderState(CULLMODE, NONE)",
                ResultText(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)));
    answers.Add("Present(null, null, null, null)",
                ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
    ReleaseDevice(probe, made);
}

// The program's frame, from the clear to the present, and its tear-down.
void Frame(Probe& probe, const char* name,
           D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND)) {
    probe.answers.BeginCase(name);
    ProbeDevice made = CreateProbeDevice(probe, parameters);
    if (made.device == nullptr) {
        return;
    }
    FrameObjects objects = CreateFrameObjects(probe, made.device);
    DrawFrame(probe, made.device, objects, "");
    probe.answers.Add("Present(null, null, null, null)",
                      ResultText(made.device->Present(nullptr, nullptr, nullptr, nullptr)));
    // This releases the device too, so no ReleaseDevice follows.
    ReleaseFrameObjects(probe, made, objects);
}

// Each answer depends on the scene state left by the calls before it, so the order is the test and
// a call put in between changes what the later ones ask.
void ScenePairing(Probe& probe) {
    Answers& answers = probe.answers;
    answers.BeginCase("scene");
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters);
    IDirect3DDevice8* device = made.device;
    if (device == nullptr) {
        return;
    }
    DWORD shader = 0;
    // Setup for the draw below, so its results are not recorded; CreateFrameObjects and DrawFrame
    // record the same calls.
    device->CreateVertexShader(VertexDecl, VertexShaderCode, &shader, 0);
    device->SetVertexShader(shader);
    answers.Add("EndScene() before any BeginScene", ResultText(device->EndScene()));
    answers.Add(DrawCall() + " outside a scene", ResultText(Draw(device)));
    answers.Add("BeginScene()", ResultText(device->BeginScene()));
    answers.Add("BeginScene() in the scene", ResultText(device->BeginScene()));
    answers.Add(ClearCall(D3DCLEAR_TARGET) + " in the scene",
                ResultText(ClearAll(device, D3DCLEAR_TARGET)));
    answers.Add("Present(null, null, null, null) in the scene",
                ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
    answers.Add("EndScene()", ResultText(device->EndScene()));
    // Two BeginScene calls came before the one EndScene above, so this second one shows whether
    // the nested BeginScene counted.
    answers.Add("EndScene() after the scene ended", ResultText(device->EndScene()));
    answers.Add("BeginScene() again", ResultText(device->BeginScene()));
    // The program's VS_Main failing leaves its scene open; the device goes all the same.
    device->DeleteVertexShader(shader);
    ReleaseDevice(probe, made);
}

// Runs the same clears for each depth format, so differing answers come down to the format: D16
// has no stencil bits, D24S8 has eight, and D3DFMT_UNKNOWN serves for the case without a depth
// buffer.
void ClearsWithDepth(Probe& probe, const char* name, D3DFORMAT depth) {
    Answers& answers = probe.answers;
    answers.BeginCase(name);
    ProbeDevice made = CreateProbeDevice(probe, WindowedParameters, depth);
    if (made.device == nullptr) {
        return;
    }
    for (const DWORD flags :
         {DWORD{D3DCLEAR_TARGET}, DWORD{D3DCLEAR_ZBUFFER}, DWORD{D3DCLEAR_STENCIL},
          DWORD{D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER},
          DWORD{D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL}, DWORD{0}}) {
        answers.Add(ClearCall(flags), ResultText(ClearAll(made.device, flags)));
    }
    // The right and bottom edges are exclusive, so this covers 16 by 16 pixels.
    const D3DRECT corner = {0, 0, 16, 16};
    answers.Add(
        "Clear(1, {0, 0, 16, 16}, TARGET, 0xFF000032, 1, 0)",
        ResultText(made.device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF000032, 1.0f, 0)));
    ReleaseDevice(probe, made);
}

} // namespace

// A failed creation is recorded and does not stop the case; ReleaseFrameObjects checks the texture
// for null later.
FrameObjects CreateFrameObjects(Probe& probe, IDirect3DDevice8* device) {
    FrameObjects objects;
    // The runtime keeps a system memory copy of a managed texture, so it may stay alive across the
    // Reset calls of the device loss cases. One in the default pool would have to be released
    // first.
    probe.answers.Add("CreateTexture(4, 2, 1, 0, A8R8G8B8, MANAGED)",
                      ResultText(device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8,
                                                       D3DPOOL_MANAGED, &objects.texture)));
    probe.answers.Add("CreateVertexShader(VertexDecl, VertexShaderCode, handle, 0)",
                      ResultText(device->CreateVertexShader(VertexDecl, VertexShaderCode,
                                                            &objects.shader, 0)));
    return objects;
}

void DrawFrame(Probe& probe, IDirect3DDevice8* device, const FrameObjects& objects,
               const std::string& when) {
    Answers& answers = probe.answers;
    // With "while away" the label becomes "BeginScene() while away". This keeps the labels apart
    // when one case draws the frame more than once.
    const std::string suffix = when.empty() ? "" : " " + when;
    answers.Add(ClearCall(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) + suffix,
                ResultText(ClearAll(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)));
    // No result stops the frame, so a device that refuses one call is still asked all the others.
    answers.Add("BeginScene()" + suffix, ResultText(device->BeginScene()));
    answers.Add("SetVertexShaderConstant(4, matrix, 4)" + suffix,
                ResultText(device->SetVertexShaderConstant(4, Identity, 4)));
    answers.Add("SetVertexShaderConstant(8, {0, 1, 0, 0}, 1)" + suffix,
                ResultText(device->SetVertexShaderConstant(8, SpareConstant, 1)));
    answers.Add("SetTexture(0, texture)" + suffix,
                ResultText(device->SetTexture(0, objects.texture)));
    answers.Add("SetVertexShader(shader)" + suffix,
                ResultText(device->SetVertexShader(objects.shader)));
    answers.Add(DrawCall() + suffix, ResultText(Draw(device)));
    answers.Add("EndScene()" + suffix, ResultText(device->EndScene()));
}

void ReleaseFrameObjects(Probe& probe, ProbeDevice& device, FrameObjects& objects) {
    Answers& answers = probe.answers;
    answers.Add("DeleteVertexShader(shader)",
                ResultText(device.device->DeleteVertexShader(objects.shader)));
    // A device holds a reference to the texture set on it. Unsetting it first keeps that reference
    // out of the count that Release answers below.
    answers.Add("SetTexture(0, null)", ResultText(device.device->SetTexture(0, nullptr)));
    if (objects.texture != nullptr) {
        answers.Add("Release(texture)", std::to_string(objects.texture->Release()));
    }
    // Blanks the caller's copy, so the released texture and deleted shader cannot be used through
    // it again.
    objects = FrameObjects{};
    ReleaseDevice(probe, device);
}

void SceneCases(Probe& probe) {
    DeviceQueries(probe);
    Frame(probe, "frame.full_screen", FullScreenParameters);
    Frame(probe, "frame.windowed", WindowedParameters);
    ScenePairing(probe);
}

void ClearCases(Probe& probe) {
    ClearsWithDepth(probe, "clear.depth_d16", D3DFMT_D16);
    ClearsWithDepth(probe, "clear.depth_d24s8", D3DFMT_D24S8);
    ClearsWithDepth(probe, "clear.depth_none", D3DFMT_UNKNOWN);
}
