// A device whose application loses the focus to another and gets it back, full screen and
// windowed, holding what the engine holds (a managed texture and a vertex shader): what
// happens to its window, and what TestCooperativeLevel, Present and Reset answer while the
// application is away, once it is back, and after a Reset. Then Reset with a texture in
// the default pool, which a Reset cannot keep. Wine answers these the same with a window
// manager (openbox) and without one, so they run on the bare screens of the other cases.
#include "tests/linuxlayer/d3d8/contract/probe.h"

namespace {

void States(Probe& probe, IDirect3DDevice8* device, HWND window, const std::string& when) {
    Answers& answers = probe.answers;
    answers.Add("window " + when, WindowText(window));
    answers.Add("TestCooperativeLevel() " + when, ResultText(device->TestCooperativeLevel()));
    answers.Add("Present(null, null, null, null) " + when,
                ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
}

std::string ResetText(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS p) {
    return ResultText(device->Reset(&p));
}

void AwayAndBack(Probe& probe, const char* name,
                 D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND)) {
    Answers& answers = probe.answers;
    answers.BeginCase(name);
    ProbeDevice made = CreateProbeDevice(probe, parameters);
    IDirect3DDevice8* device = made.device;
    if (device == nullptr) {
        return;
    }
    const D3DPRESENT_PARAMETERS p = parameters(probe, made.window);
    FrameObjects objects = CreateFrameObjects(probe, device);
    States(probe, device, made.window, "before");

    FocusToAnotherApplication();
    DrawFrame(probe, device, objects, "while away");
    States(probe, device, made.window, "while away");
    answers.Add("Reset(the parameters) while away", ResetText(device, p));
    answers.Add("TestCooperativeLevel() after that Reset",
                ResultText(device->TestCooperativeLevel()));

    FocusBack(made.window);
    DrawFrame(probe, device, objects, "once back");
    States(probe, device, made.window, "once back");
    answers.Add("Reset(the parameters) once back", ResetText(device, p));
    States(probe, device, made.window, "after the Reset");
    ReleaseFrameObjects(probe, made, objects);
}

// A Reset cannot keep what lives in video memory alone: the application releases it first.
void ResetWithDefaultPoolTexture(Probe& probe) {
    Answers& answers = probe.answers;
    answers.BeginCase("loss.reset_default_pool");
    ProbeDevice made = CreateProbeDevice(probe, FullScreenParameters);
    IDirect3DDevice8* device = made.device;
    if (device == nullptr) {
        return;
    }
    const D3DPRESENT_PARAMETERS p = FullScreenParameters(probe, made.window);
    IDirect3DTexture8* texture = nullptr;
    answers.Add("CreateTexture(4, 2, 1, 0, A8R8G8B8, DEFAULT)",
                ResultText(device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                 &texture)));
    answers.Add("Reset(the parameters)", ResetText(device, p));
    answers.Add("TestCooperativeLevel() after that Reset",
                ResultText(device->TestCooperativeLevel()));
    answers.Add("Present(null, null, null, null) after that Reset",
                ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
    if (texture != nullptr) {
        answers.Add("Release(texture)", std::to_string(texture->Release()));
    }
    answers.Add("Reset(the parameters) without it", ResetText(device, p));
    answers.Add("TestCooperativeLevel() after the Reset without it",
                ResultText(device->TestCooperativeLevel()));
    ReleaseDevice(probe, made);
}

// A full-screen device released before its application loses the focus has no say in
// what happens to the window.
void ReleasedBeforeTheFocusGoes(Probe& probe) {
    probe.answers.BeginCase("loss.released_device");
    ProbeDevice made = CreateProbeDevice(probe, FullScreenParameters);
    const HWND window = made.window;
    if (made.device != nullptr) {
        ReleaseDevice(probe, made);
        FocusToAnotherApplication();
        probe.answers.Add("window while away", WindowText(window));
        FocusBack(window);
        probe.answers.Add("window once back", WindowText(window));
    }
}

} // namespace

void DeviceLossCases(Probe& probe) {
    ReleasedBeforeTheFocusGoes(probe);
    AwayAndBack(probe, "loss.full_screen", FullScreenParameters);
    AwayAndBack(probe, "loss.windowed", WindowedParameters);
    ResetWithDefaultPoolTexture(probe);
}
