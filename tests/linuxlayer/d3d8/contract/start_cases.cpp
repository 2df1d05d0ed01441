// A program started while another application is active, as a user starts one from a
// terminal or a launcher whose window keeps the focus: its window, made without the
// activation, and a full-screen or windowed CreateDevice on it, with the WM_ACTIVATEAPP
// that the window hears during each call and after it, and once the focus is given back.
// The other application is another process and, apart, another thread's window. Then the
// devices whose window changes under them: a window destroyed under its device, and a
// second full-screen device made on the window that the first one's loss minimised.
#include "tests/linuxlayer/d3d8/contract/probe.h"

namespace {

// What the window heard, where the runtime and not a window manager decides it.
void Heard(Probe& probe, const std::string& when) {
    const std::string heard = ActivationsHeard();
    if (!probe.windowManager) {
        probe.answers.Add("heard " + when, heard);
    }
}

// The program's window made while the other application is in front, which then takes the
// activation back as a terminal's or a launcher's window does; the device made meanwhile,
// the activation it brings, and the focus given back. Then the window closed as the
// program's is, by the default procedure, under the device, which lives on.
void StartBehind(Probe& probe, bool otherProcess,
                 D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND)) {
    Answers& answers = probe.answers;
    WatchActivation(true);
    const HWND window = ScreenWindow();
    answers.Add("CreateWindowExA", WindowText(window) + "; heard " + ActivationsHeard());
    OtherApplicationTakesFocus(otherProcess);
    Heard(probe, "once the other application takes the focus");
    D3DPRESENT_PARAMETERS p = parameters(probe, window);
    IDirect3DDevice8* device = nullptr;
    const HRESULT hr = probe.d3d->CreateDevice(
        0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    const std::string heard = ActivationsHeard();
    answers.Add("CreateDevice(" + ParametersText(p) + ")",
                ResultText(hr) + (probe.windowManager ? "" : "; heard " + heard));
    // Whichever brought it, a full-screen device's application is active once it is made;
    // a windowed one's is what the window manager, if any, left it.
    const std::string activation = ActivationOnceSettled();
    if (!probe.windowManager || !p.Windowed) {
        answers.Add("application once its activation settled after CreateDevice", activation);
    }
    Heard(probe, "after CreateDevice");
    if (device == nullptr) {
        return;
    }
    answers.Add("window after CreateDevice", WindowText(window));
    answers.Add("TestCooperativeLevel()", ResultText(device->TestCooperativeLevel()));
    FocusBack(window);
    Heard(probe, "once the focus is given back");
    answers.Add("TestCooperativeLevel() once the focus is given back",
                ResultText(device->TestCooperativeLevel()));
    DefWindowProcA(window, WM_CLOSE, 0, 0);
    HandleMessages();
    answers.Add("DefWindowProcA(WM_CLOSE)",
                WindowText(window) + "; heard " + ActivationsHeard());
    answers.Add("TestCooperativeLevel() after WM_CLOSE",
                ResultText(device->TestCooperativeLevel()));
    answers.Add("Present(null, null, null, null) after WM_CLOSE",
                ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
    answers.Add("TestCooperativeLevel() after that Present",
                ResultText(device->TestCooperativeLevel()));
    answers.Add("Release(device)", std::to_string(device->Release()));
    WatchActivation(false);
}

void StartCase(Probe& probe, const char* name, bool otherProcess,
               D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND)) {
    probe.answers.BeginCase(name);
    if (!AnotherApplicationInFront(otherProcess)) {
        probe.answers.Add("another application", "did not start");
        return;
    }
    StartBehind(probe, otherProcess, parameters);
    OtherApplicationEnds();
}

// The window that the first device's loss minimised, given a second full-screen device
// while the application is away and a third once it is back.
void MadeAgainOnTheMinimisedWindow(Probe& probe, const ProbeDevice& first) {
    Answers& answers = probe.answers;
    const HWND window = first.window;
    WatchActivation(true);
    FocusToAnotherApplication();
    Heard(probe, "while away");
    answers.Add("window while away", WindowText(window));
    answers.Add("Release(first device)", std::to_string(first.device->Release()));
    D3DPRESENT_PARAMETERS p = FullScreenParameters(probe, window);
    IDirect3DDevice8* device = nullptr;
    HRESULT hr = probe.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    HandleMessages();
    answers.Add("CreateDevice(the same) while away",
                ResultText(hr) + "; " + WindowText(window) + "; heard " + ActivationsHeard());
    if (device != nullptr) {
        answers.Add("TestCooperativeLevel() of the second device",
                    ResultText(device->TestCooperativeLevel()));
        answers.Add("Present(null, null, null, null) of the second device",
                    ResultText(device->Present(nullptr, nullptr, nullptr, nullptr)));
    }
    FocusBack(window);
    answers.Add("window once back", WindowText(window) + "; heard " + ActivationsHeard());
    if (device != nullptr) {
        answers.Add("TestCooperativeLevel() of the second device once back",
                    ResultText(device->TestCooperativeLevel()));
        answers.Add("Release(second device)", std::to_string(device->Release()));
    }
    p = FullScreenParameters(probe, window);
    hr = probe.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &p, &device);
    HandleMessages();
    answers.Add("CreateDevice(the same) once back", ResultText(hr) + "; " + WindowText(window));
    if (SUCCEEDED(hr)) {
        answers.Add("TestCooperativeLevel() of the third device",
                    ResultText(device->TestCooperativeLevel()));
        answers.Add("Release(third device)", std::to_string(device->Release()));
    }
    WatchActivation(false);
}

void MinimisedWindow(Probe& probe) {
    probe.answers.BeginCase("window.minimised");
    const ProbeDevice first = CreateProbeDevice(probe, FullScreenParameters);
    if (first.device != nullptr) {
        MadeAgainOnTheMinimisedWindow(probe, first);
    }
}

} // namespace

void StartCases(Probe& probe) {
    StartCase(probe, "start.other_process.full_screen", true, FullScreenParameters);
    StartCase(probe, "start.other_process.windowed", true, WindowedParameters);
    StartCase(probe, "start.other_thread.full_screen", false, FullScreenParameters);
    MinimisedWindow(probe);
}
