// CreateDevice with each presentation parameter, behaviour flag, device type, adapter and
// window that the engine could pass, and one wrong in each way: the result, what it did to
// the focus window and, when a device was made, what it wrote back into the parameters,
// its display mode and the count its release leaves. Full screen, a mode the adapter lacks
// together with each other fault, for the order of the checks. Then the engine's fallback
// from a full-screen device to a windowed one.
#include "tests/linuxlayer/d3d8/contract/probe.h"

namespace {

// CreateDevice's arguments besides the presentation parameters. The defaults are what a case
// leaves alone, except focus, which Create and Fallback set to their new window before use.
struct CreateArguments {
    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    HWND focus = nullptr;
    DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
};

// One table entry. The change is a plain function pointer, so it takes a named function, a
// template instance or a lambda without captures; a value such as a depth format therefore comes
// in as a template argument.
struct Creation {
    // Joined to the group with a dot, as in "create.full_screen.refresh_60", so a name has to be
    // unique within its table.
    const char* name;
    // Changes the case's base parameters (full screen or windowed, on a new screen-sized
    // window that is also the focus window) in the case's one way.
    void (*change)(D3DPRESENT_PARAMETERS&, CreateArguments&);
};

using Parameters = D3DPRESENT_PARAMETERS;
using Arguments = CreateArguments;

// The changes that both kinds of device are tried with.
void Unchanged(Parameters&, Arguments&) {}
void SmallerSize(Parameters& p, Arguments&) {
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
}
// The other of the two formats of the screens: R5G6B5 and X8R8G8B8.
void OtherFormat(Parameters& p, Arguments&) {
    // Any format but R5G6B5 turns into R5G6B5, so an X8R8G8B8 screen is tried with 16-bit colour
    // and an R5G6B5 screen with 32-bit.
    p.BackBufferFormat = p.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
}
void AlphaFormat(Parameters& p, Arguments&) {
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
}
// Sets the format alone. The full-screen case puts 800x600 in first, while the windowed table uses
// this directly and keeps the base size.
void A1R5G5B5Format(Parameters& p, Arguments&) {
    p.BackBufferFormat = D3DFMT_A1R5G5B5;
}
void Refresh60(Parameters& p, Arguments&) {
    p.FullScreen_RefreshRateInHz = 60;
}
// The depth format stays as the base set it; only the request for an automatic depth buffer is
// dropped.
void NoDepth(Parameters& p, Arguments&) {
    p.EnableAutoDepthStencil = FALSE;
}
template <D3DFORMAT depth> void Depth(Parameters& p, Arguments&) {
    p.AutoDepthStencilFormat = depth;
}
template <UINT interval> void Interval(Parameters& p, Arguments&) {
    p.FullScreen_PresentationInterval = interval;
}
// Direct3D 8 takes counts from 0 to 3, so BackBuffers<3> is the highest allowed and BackBuffers<4>
// the first beyond it.
template <UINT count> void BackBuffers(Parameters& p, Arguments&) {
    p.BackBufferCount = count;
}
// The named effects run from 1 (DISCARD) to 4 (COPY_VSYNC), so the cases with 0 and 5 lie just
// outside on either side.
template <D3DSWAPEFFECT effect> void Swap(Parameters& p, Arguments&) {
    p.SwapEffect = effect;
}
// Replaces the whole flags word instead of adding to it. CreateDevice wants exactly one kind of
// vertex processing: 0 names none, and Hardware | Software, 0x40 | 0x20 = 0x60, names two.
template <DWORD flags> void VertexProcessing(Parameters&, Arguments& a) {
    a.flags = flags;
}
void Multisample2(Parameters& p, Arguments&) {
    p.MultiSampleType = D3DMULTISAMPLE_TYPE(2);
}
// The focus window stays, so this shows what the runtime does when it has just that one to go by;
// NoWindow takes away both.
void NoDeviceWindow(Parameters& p, Arguments&) {
    p.hDeviceWindow = nullptr;
}
void NoWindow(Parameters& p, Arguments& a) {
    p.hDeviceWindow = nullptr;
    a.focus = nullptr;
}
void NoFocusWindow(Parameters&, Arguments& a) {
    a.focus = nullptr;
}
// A mode that neither screen has, and the other change as well.
template <void (*change)(Parameters&, Arguments&)>
void SmallerSizeAnd(Parameters& p, Arguments& a) {
    // The size goes first, so a change that also wrote the size would win. With two faults in one
    // call, the result tells which check comes first: it matches the code of either the
    // smaller_size case or the other fault's own case.
    SmallerSize(p, a);
    change(p, a);
}

constexpr DWORD Hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD Software = D3DCREATE_SOFTWARE_VERTEXPROCESSING;

// Cases run, and their answers are recorded, in table order. Each starts again from fresh base
// parameters and a fresh window, so no entry depends on the one before it.
const Creation FullScreenCases[] = {
    {"screen_mode", Unchanged},
    {"program_mode",
     [](Parameters& p, Arguments&) {
         p.BackBufferWidth = 800;
         p.BackBufferHeight = 600;
         p.BackBufferFormat = D3DFMT_R5G6B5;
     }},
    {"program_size_x1r5g5b5",
     [](Parameters& p, Arguments&) {
         p.BackBufferWidth = 800;
         p.BackBufferHeight = 600;
         p.BackBufferFormat = D3DFMT_X1R5G5B5;
     }},
    {"smaller_size", SmallerSize},
    {"other_format", OtherFormat},
    {"alpha_format", AlphaFormat},
    {"a1r5g5b5_format",
     [](Parameters& p, Arguments& a) {
         // The same size as program_size_x1r5g5b5, so the two cases differ only in whether the
         // format's top bit is alpha.
         p.BackBufferWidth = 800;
         p.BackBufferHeight = 600;
         A1R5G5B5Format(p, a);
     }},
    {"refresh_60", Refresh60},
    {"depth_none", NoDepth},
    {"depth_d15s1", Depth<D3DFMT_D15S1>},
    {"depth_d24x8", Depth<D3DFMT_D24X8>},
    {"depth_d24s8", Depth<D3DFMT_D24S8>},
    {"depth_d24x4s4", Depth<D3DFMT_D24X4S4>},
    {"depth_d32", Depth<D3DFMT_D32>},
    {"depth_colour_format", Depth<D3DFMT_R5G6B5>},
    {"interval_default", Interval<D3DPRESENT_INTERVAL_DEFAULT>},
    {"interval_one", Interval<D3DPRESENT_INTERVAL_ONE>},
    {"interval_two", Interval<2>},
    {"back_buffers_0", BackBuffers<0>},
    {"back_buffers_3", BackBuffers<3>},
    {"back_buffers_4", BackBuffers<4>},
    {"swap_flip", Swap<D3DSWAPEFFECT_FLIP>},
    {"swap_copy", Swap<D3DSWAPEFFECT_COPY>},
    {"swap_copy_two_back_buffers",
     [](Parameters& p, Arguments&) {
         // The copy effect allows a single back buffer, so this pairs it with a count that is
         // valid for other effects.
         p.SwapEffect = D3DSWAPEFFECT_COPY;
         p.BackBufferCount = 2;
     }},
    {"swap_copy_vsync", Swap<D3DSWAPEFFECT_COPY_VSYNC>},
    {"swap_0", Swap<D3DSWAPEFFECT(0)>},
    {"swap_5", Swap<D3DSWAPEFFECT(5)>},
    {"multisample_2", Multisample2},
    {"lockable_back_buffer", [](Parameters& p, Arguments&) { p.Flags = 1; }},
    {"unknown_flag", [](Parameters& p, Arguments&) { p.Flags = 0x100; }},
    {"no_vertex_processing", VertexProcessing<0>},
    {"software_vertex_processing", VertexProcessing<Software>},
    {"mixed_vertex_processing", VertexProcessing<D3DCREATE_MIXED_VERTEXPROCESSING>},
    {"two_vertex_processings", VertexProcessing<Hardware | Software>},
    {"reference_device", [](Parameters&, Arguments& a) { a.type = D3DDEVTYPE_REF; }},
    {"software_device", [](Parameters&, Arguments& a) { a.type = D3DDEVTYPE_SW; }},
    {"adapter_1", [](Parameters&, Arguments& a) { a.adapter = 1; }},
    {"adapter_1_software_device",
     [](Parameters&, Arguments& a) {
         // Both changes at once, to set beside adapter_1 and software_device, which make them
         // singly.
         a.adapter = 1;
         a.type = D3DDEVTYPE_SW;
     }},
    {"no_focus_window", NoFocusWindow},
    {"no_device_window", NoDeviceWindow},
    {"no_window", NoWindow},
    {"smaller_size_depth_d32", SmallerSizeAnd<Depth<D3DFMT_D32>>},
    {"smaller_size_depth_d24x4s4", SmallerSizeAnd<Depth<D3DFMT_D24X4S4>>},
    {"smaller_size_interval_two", SmallerSizeAnd<Interval<2>>},
    {"smaller_size_back_buffers_4", SmallerSizeAnd<BackBuffers<4>>},
    {"smaller_size_swap_0", SmallerSizeAnd<Swap<D3DSWAPEFFECT(0)>>},
    {"smaller_size_multisample_2", SmallerSizeAnd<Multisample2>},
    {"smaller_size_no_vertex_processing", SmallerSizeAnd<VertexProcessing<0>>},
};

const Creation WindowedCases[] = {
    {"desktop_format", Unchanged},
    {"zero_size",
     [](Parameters& p, Arguments&) {
         // For a windowed device, zero asks the runtime to take the size from the window's client
         // area; the size it chose shows in the parameters that MadeDevice reports.
         p.BackBufferWidth = 0;
         p.BackBufferHeight = 0;
     }},
    {"smaller_size", SmallerSize},
    {"other_format", OtherFormat},
    {"alpha_format", AlphaFormat},
    {"a1r5g5b5_format", A1R5G5B5Format},
    {"unknown_format", [](Parameters& p, Arguments&) { p.BackBufferFormat = D3DFMT_UNKNOWN; }},
    {"refresh_60", Refresh60},
    {"interval_one", Interval<D3DPRESENT_INTERVAL_ONE>},
    {"interval_immediate", Interval<D3DPRESENT_INTERVAL_IMMEDIATE>},
    {"back_buffers_2", BackBuffers<2>},
    {"swap_flip", Swap<D3DSWAPEFFECT_FLIP>},
    {"swap_copy", Swap<D3DSWAPEFFECT_COPY>},
    {"swap_copy_vsync", Swap<D3DSWAPEFFECT_COPY_VSYNC>},
    {"depth_none", NoDepth},
    {"depth_d24s8", Depth<D3DFMT_D24S8>},
    {"depth_d24x4s4", Depth<D3DFMT_D24X4S4>},
    {"software_vertex_processing", VertexProcessing<Software>},
    {"no_focus_window", NoFocusWindow},
    {"no_device_window", NoDeviceWindow},
    {"no_window", NoWindow},
};

// The device's answers after a creation, on the creation's line: what CreateDevice wrote
// back into the parameters, the display mode and the count its release leaves.
std::string MadeDevice(IDirect3DDevice8* device, const D3DPRESENT_PARAMETERS& parameters) {
    D3DDISPLAYMODE mode{};
    const HRESULT hr = device->GetDisplayMode(&mode);
    // A failed query puts its result's name where the mode would stand, so the answer still has
    // all its parts.
    const std::string displayMode = SUCCEEDED(hr) ? ModeText(mode) : ResultText(hr);
    // This gives up the caller's reference, so it comes after the last use of the device, and
    // callers must not touch the pointer afterwards. A count of 0 means that nothing else held the
    // device.
    const ULONG left = device->Release();
    return "parameters now " + ParametersText(parameters) + "; display mode " + displayMode +
           "; Release " + std::to_string(left);
}

// Windows appear as "window" or "null", since a handle's value would differ from run to run.
std::string CreateCall(const CreateArguments& arguments, const D3DPRESENT_PARAMETERS& p) {
    return "CreateDevice(" + std::to_string(arguments.adapter) + ", " +
           DeviceTypeText(arguments.type) + ", " +
           (arguments.focus != nullptr ? "window" : "null") + ", " + HexText(arguments.flags) +
           ", " + ParametersText(p) + ")";
}

void Create(Probe& probe, const std::string& group, const Creation& creation,
            D3DPRESENT_PARAMETERS (*base)(const Probe&, HWND)) {
    Answers& answers = probe.answers;
    answers.BeginCase(group + "." + creation.name);
    // A window for each case, because creating a full-screen device can resize the one it is
    // given.
    const HWND window = ScreenWindow();
    D3DPRESENT_PARAMETERS p = base(probe, window);
    CreateArguments arguments;
    // Set before the change runs, so that NoFocusWindow and NoWindow can clear it again.
    arguments.focus = window;
    creation.change(p, arguments);

    // Written before the call, because CreateDevice may alter p and the text has to show what was
    // asked for.
    const std::string call = CreateCall(arguments, p);
    IDirect3DDevice8* device = nullptr;
    const HRESULT hr = probe.d3d->CreateDevice(arguments.adapter, arguments.type,
                                               arguments.focus, arguments.flags, &p, &device);
    // The window is read while a new device still exists, before MadeDevice releases it, so this
    // shows the effect of the creation and not of the release. It is the case's own window even
    // when the call was given none.
    std::string answer = WithOutputs(ResultText(hr), WindowText(window));
    if (SUCCEEDED(hr)) {
        answer = WithOutputs(answer, MadeDevice(device, p));
    }
    answers.Add(call, answer);
}

// The engine's fallback: the program's full-screen mode tried first, then the window put
// back over the screen and a windowed device of its client area.
void Fallback(Probe& probe) {
    Answers& answers = probe.answers;
    answers.BeginCase("create.fallback");
    const HWND window = ScreenWindow();
    RECT screen{};
    // Taken before the full-screen attempt, which may change the rectangle that MoveWindow has to
    // restore.
    GetWindowRect(window, &screen);
    D3DPRESENT_PARAMETERS p = FullScreenParameters(probe, window);
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_R5G6B5;
    // Used for the text of both calls. The calls themselves pass adapter 0, HAL and hardware
    // processing as literals, equal to the defaults here; change one and the other must follow, or
    // the recorded call is no longer the one made.
    CreateArguments arguments;
    arguments.focus = window;
    IDirect3DDevice8* device = nullptr;
    std::string call = CreateCall(arguments, p);
    HRESULT hr = probe.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    std::string answer = WithOutputs(ResultText(hr), WindowText(window));
    if (SUCCEEDED(hr)) {
        // The full-screen device is released here, before the window is moved and the windowed
        // device is created. The later steps run whether or not this attempt succeeded.
        answer = WithOutputs(answer, MadeDevice(device, p));
    }
    answers.Add(call, answer);

    // MoveWindow takes a width and height where RECT holds edges: left 0 and right 1280 give 1280.
    const BOOL moved = MoveWindow(window, screen.left, screen.top, screen.right - screen.left,
                                  screen.bottom - screen.top, TRUE);
    answers.Add("MoveWindow(window, the rectangle it had)",
                WithOutputs(moved ? "TRUE" : "FALSE", WindowText(window)));
    // Built anew after the move, so nothing that the first call wrote into p carries over.
    p = WindowedParameters(probe, window);
    call = CreateCall(arguments, p);
    hr = probe.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &p, &device);
    answer = WithOutputs(ResultText(hr), WindowText(window));
    if (SUCCEEDED(hr)) {
        answer = WithOutputs(answer, MadeDevice(device, p));
    }
    answers.Add(call, answer);
}

} // namespace

void CreationCases(Probe& probe) {
    probe.answers.BeginCase("create");
    // The window with no device made on it, as a baseline for the window text in the answers that
    // follow.
    probe.answers.Add("a new window over the screen", WindowText(ScreenWindow()));
    for (const Creation& creation : FullScreenCases) {
        Create(probe, "create.full_screen", creation, FullScreenParameters);
    }
    for (const Creation& creation : WindowedCases) {
        Create(probe, "create.windowed", creation, WindowedParameters);
    }
    Fallback(probe);
}
