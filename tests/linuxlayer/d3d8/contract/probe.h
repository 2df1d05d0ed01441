// What the probe's cases share: the Direct3D object they ask, the screen the answers
// were taken on, the windows they create devices for, and the ways of putting a device,
// a reference count or a window into an answer. Each group of cases is a function.
#pragma once

#include "tests/linuxlayer/d3d8/contract/answers.h"

#include <string>

struct Probe {
    Answers& answers;
    IDirect3D8* d3d = nullptr;
    // The adapter's display mode as the probe starts: the screen's.
    D3DDISPLAYMODE desktop = {};
    // A window manager runs on the screen (--window-manager), which moves the focus itself.
    bool windowManager = false;
};

// A new topmost popup over the whole screen, shown: the window the program makes. The
// windows stay until the probe ends: Wine takes two seconds to close one on a screen
// without a window manager, as it waits for the window to be withdrawn.
HWND ScreenWindow();
// "window 0,0 800x600, client 800x600"
std::string WindowText(HWND window);

// The object's public reference count, read by an AddRef and the Release after it.
ULONG References(IUnknown* object);
std::string ReferencesText(const char* name, IUnknown* object);

// Presentation parameters on the window: full screen in the screen's own mode, or
// windowed in the desktop's format at the window's size; one back buffer, DISCARD, a
// 16-bit depth buffer and, full screen, the interval the engine asks for (IMMEDIATE).
D3DPRESENT_PARAMETERS FullScreenParameters(const Probe& probe, HWND window);
D3DPRESENT_PARAMETERS WindowedParameters(const Probe& probe, HWND window);
// "{800x600 R5G6B5 x1, DISCARD, window, full screen 0 Hz, interval 0x80000000, depth
// D16, flags 0x0}"
std::string ParametersText(const D3DPRESENT_PARAMETERS& parameters);

// A device for the cases of device calls, on its own window, or null after an answer that
// says why. Release it with ReleaseDevice, which answers with the count it leaves.
struct ProbeDevice {
    IDirect3DDevice8* device = nullptr;
    HWND window = nullptr;
};
ProbeDevice CreateProbeDevice(Probe& probe,
                              D3DPRESENT_PARAMETERS (*parameters)(const Probe&, HWND),
                              D3DFORMAT depth = D3DFMT_D16);
void ReleaseDevice(Probe& probe, ProbeDevice& device);

// What the program's frame draws with, made as the program makes them; and the frame from
// its Clear to its EndScene, each answer's key followed by `when` (for none, "").
struct FrameObjects {
    IDirect3DTexture8* texture = nullptr;
    DWORD shader = 0;
};
FrameObjects CreateFrameObjects(Probe& probe, IDirect3DDevice8* device);
void DrawFrame(Probe& probe, IDirect3DDevice8* device, const FrameObjects& objects,
               const std::string& when);
// The objects as the program's shutdown releases them, then the device.
void ReleaseFrameObjects(Probe& probe, ProbeDevice& device, FrameObjects& objects);

// "HAL", "REF", "SW"
std::string DeviceTypeText(D3DDEVTYPE type);
// The fields of the record that the program and the engine read, each an answer of its
// own: "call.MaxTextureWidth -> 16384".
void CapsAnswers(Answers& answers, const std::string& call, const D3DCAPS8& caps);

// d3d8.dll loaded from the system directory, as the engine loads it, or null.
HMODULE ModuleCases(Answers& answers);
void AdapterCases(Probe& probe);
void CheckCases(Probe& probe);
void CreationCases(Probe& probe);
void SceneCases(Probe& probe);
void ClearCases(Probe& probe);
void ShaderCases(Probe& probe);
void TextureCases(Probe& probe);
void DeviceLossCases(Probe& probe);
void StartCases(Probe& probe);

// Another application takes the focus, and the probe handles the messages that this sent
// it; then the window gets it back, and the same.
void FocusToAnotherApplication();
void FocusBack(HWND window);
// The messages that came for the probe's thread, handled as a program's loop handles them;
// on Windows, for as long as the system and the runtime take to send them all.
void HandleMessages();
// Another application is active before the probe makes its next window: another process's
// window, or another thread's; false when it could not be started. The other process goes
// when it ends; the other thread's window stays.
bool AnotherApplicationInFront(bool otherProcess);
// It takes the focus again, from the window the probe made since.
void OtherApplicationTakesFocus(bool otherProcess);
void OtherApplicationEnds();
// Under Windows, the other process's side: its window takes the focus and stays until
// told to go.
int OtherApplicationProcess();

// Whether the WM_ACTIVATEAPP messages that the probe's windows hear are kept from now on,
// each as "WM_ACTIVATEAPP(1)".
void WatchActivation(bool watch);
// What they heard since the last call: "nothing", or the messages in order.
std::string ActivationsHeard();
// Whether the last WM_ACTIVATEAPP that a probe's window heard said the application is
// active; NoteActivationHeard keeps the time it came.
bool LastHeardActive();
void NoteActivationHeard();
// "active" or "inactive", as the last WM_ACTIVATEAPP that a probe's window heard said,
// once none has come for a while (within a deadline a loaded machine can stretch).
std::string ActivationOnceSettled();
void ReferenceCases(Probe& probe);
