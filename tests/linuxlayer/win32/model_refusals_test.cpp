// Every call the Win32 model refuses, made once: each answers with its model error named,
// so that a refusal narrowed or dropped shows here, not as a host test that passes on an
// answer nobody asked of the runtime.
#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/output_handles_control.h"
#include "linuxlayer/control/windows_control.h"
#include "tests/support/named_cases.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

// The least a class needs to be registered. The cases below start from it and spoil one field, so
// that the refusal can come from that field alone.
WNDCLASSEXA ClassNamed(const char* name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name;
    return windowClass;
}

// Creates a visible popup of the plain class unless told otherwise, and returns null when the
// classes could not be registered. Each call makes another window and nothing here destroys it,
// which matters to cases that depend on which windows are visible.
HWND NewWindow(const char* className = "RefusalsClass", DWORD style = WS_POPUP | WS_VISIBLE,
               HWND parent = nullptr) {
    // The initialiser of a static runs once, on the first call. Registering at every call would
    // fail from the second one on, as the names would be taken.
    static const bool registered = [] {
        const WNDCLASSEXA plain = ClassNamed("RefusalsClass");
        WNDCLASSEXA withCursor = ClassNamed("RefusalsCursorClass");
        // Its address only serves as a cursor handle that is not null. Being static, it stays
        // valid for as long as the class exists.
        static int cursor;
        withCursor.hCursor = reinterpret_cast<HCURSOR>(&cursor);
        return RegisterClassExA(&plain) != 0 && RegisterClassExA(&withCursor) != 0;
    }();
    return registered ? CreateWindowExA(0, className, "", style, 0, 0, 640, 480, parent,
                                        nullptr, nullptr, nullptr)
                      : nullptr;
}

// The window minimised as a full-screen device's window is when its application is
// deactivated, and the application active again.
HWND MinimisedWindow() {
    // The device has to exist while the application is deactivated, since it is the full-screen
    // device that gets its window minimised. It is released only after the activation has come
    // back, and the window is returned still minimised.
    const HWND window = NewWindow();
    const HMODULE module = LoadLibraryExA("d3d8.dll", nullptr, 0);
    using Create = IDirect3D8* (*)(UINT);
    // The cast goes through void (*)() because compilers that warn about casts between unlike
    // function types accept that one as a neutral step.
    const auto create = reinterpret_cast<Create>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "Direct3DCreate8")));
    IDirect3D8* d3d = create(D3D_SDK_VERSION);
    // Zeroed, so Windowed stays FALSE and the device is a full-screen one. That is also why the
    // size and the format are given in full.
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 640;
    parameters.BackBufferHeight = 480;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    IDirect3DDevice8* device = nullptr;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                      &parameters, &device);
    // Each change of activation is followed by a peek, during which the window's procedure
    // receives it. Without the first peek the application would be active again before the window
    // had heard that it was not. PM_NOREMOVE leaves posted messages in the queue.
    layer::SetApplicationActive(false);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    layer::SetApplicationActive(true);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // The pointer is still null when CreateDevice failed, and then there is nothing to release.
    if (device != nullptr) {
        device->Release();
    }
    // The module goes last, as Release runs code that lives in it.
    d3d->Release();
    FreeLibrary(module);
    return window;
}

constexpr WPARAM Shift = 0x10;
constexpr WPARAM Ctrl = 0x11;
constexpr WPARAM CapsLock = 0x14;
// Shared by the four cases that translate A with a modifier on. 0x41 is the code of 'A', the key
// TranslateAAfter sends.
constexpr const char* WithModifier =
    "TranslateMessage of the key 0x41 with Shift, Ctrl or a lock on";

struct Stroke {
    WPARAM key;
    bool up;
};

// The order counts: the keyboard's state carries over from one stroke to the next, and after the
// last one to whatever runs next.
void Strokes(const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
        layer::StrokeKey(stroke.key, stroke.up);
    }
}

// TranslateMessage of A's key-down between the strokes before, which leave a modifier on,
// and those after, which take it off again.
void TranslateAAfter(const std::vector<Stroke>& before, const std::vector<Stroke>& after) {
    Strokes(before);
    // The message is built by hand and not taken from the queue, so that only TranslateMessage is
    // put to the test.
    const MSG msg{NewWindow(), WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    TranslateMessage(&msg);
    Strokes(after);
}

// Shift is released again at the end, or the cases that run after this one would find it down. The
// lParam of 1 leaves the Alt bit clear, so Shift is the only modifier.
void SystemKeyWithShift(WPARAM key) {
    layer::StrokeKey(Shift, false);
    DefWindowProcA(NewWindow(), WM_SYSKEYDOWN, key, 1);
    layer::StrokeKey(Shift, true);
}

// One refused call. It has to leave exactly one model error, so any preparation inside the call
// must itself be something the model answers.
struct Refusal {
    const char* name;
    std::function<void()> call;
    // What the model error says, in part.
    const char* error;
};

// Every name becomes part of a test's name, so it must be unique and made of letters and digits
// only.
const Refusal Refusals[] = {
    {"RegisterClassExAWithoutAProcedure",
     [] {
         WNDCLASSEXA windowClass = ClassNamed("RefusalsNoProcedure");
         windowClass.lpfnWndProc = nullptr;
         RegisterClassExA(&windowClass);
     },
     "RegisterClassExA of a class without a procedure"},
    {"RegisterClassExAByAtom",
     [] {
         WNDCLASSEXA windowClass = ClassNamed(nullptr);
         // A value below 0x10000 in place of the name's pointer stands for an atom and not for a
         // string, so it is never read as an address.
         windowClass.lpszClassName = reinterpret_cast<LPCSTR>(uintptr_t{0xC001});
         RegisterClassExA(&windowClass);
     },
     "RegisterClassExA of a class without a procedure or a class name string"},
    {"ChildWindow", [] { NewWindow("RefusalsClass", WS_POPUP, NewWindow()); },
     "CreateWindowExA of a child or overlapped window"},
    {"OverlappedWindow", [] { NewWindow("RefusalsClass", WS_VISIBLE); },
     "CreateWindowExA of a child or overlapped window"},
    {"LoadIconAWithAModule",
     [] { LoadIconA(reinterpret_cast<HINSTANCE>(uintptr_t{0x400000}), IDI_APPLICATION); },
     "LoadIconA of an icon other than the system's IDI_APPLICATION"},
    {"LoadIconAOfAnotherIcon", [] { LoadIconA(nullptr, reinterpret_cast<LPCSTR>(32513)); },
     "LoadIconA of an icon other than the system's IDI_APPLICATION"},
    {"GetStockObjectOfAWhiteBrush", [] { GetStockObject(0); }, "GetStockObject(0)"},
    {"GetSystemMetricsOfAScrollBar", [] { GetSystemMetrics(2); }, "GetSystemMetrics(2)"},
    {"SystemCommandMinimise", [] { DefWindowProcA(NewWindow(), WM_SYSCOMMAND, 0xF020, 0); },
     "WM_SYSCOMMAND 0xf020, a system command that is not modelled"},
    {"SetCursorMessageForAClassWithACursor",
     [] {
         // The class is the one NewWindow registers with a cursor; with the plain class there
         // would be no cursor for the model to refuse.
         const HWND window = NewWindow("RefusalsCursorClass");
         DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT);
     },
     "WM_SETCURSOR for a class with a cursor"},
    {"MessageSentToNoWindow",
     [] { layer::SendNow(reinterpret_cast<HWND>(uintptr_t{0x1234}), WM_CLOSE, 0, 0); },
     "which is no window"},
    {"PeekMessageANoYield",
     [] {
         MSG msg;
         // 0x2 is PM_NOYIELD, added to a flag that is accepted on its own.
         PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | 0x2);
     },
     "PeekMessageA with PM_NOYIELD"},
    {"PeekMessageAQueueStatusFlags",
     [] {
         MSG msg;
         // The queue status flags sit in the high word of the remove flags, hence the shift by 16.
         PeekMessageA(&msg, nullptr, 0, 0, 0x1 << 16);
     },
     "PeekMessageA with PM_NOYIELD, PM_QS_*"},
    {"PeekMessageAThreadOnly",
     [] {
         MSG msg;
         // A window handle of -1 asks for thread messages only, unlike null, which takes those of
         // the windows as well.
         PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE);
     },
     "the thread-only filter"},
    {"DispatchMessageAOfAThreadMessage",
     [] {
         // Without a window there is no procedure to hand the message to.
         const MSG msg{nullptr, WM_CLOSE, 0, 0, 0, {0, 0}};
         DispatchMessageA(&msg);
     },
     "DispatchMessageA of a thread message"},
    {"TranslateMessageOfNoKey",
     [] {
         const MSG msg{NewWindow(), WM_KEYDOWN, 0x07, 1, 0, {0, 0}};
         TranslateMessage(&msg);
     },
     "TranslateMessage of the key 0x7, which is no key"},
    {"TranslateMessageWithShiftDown",
     [] {
         TranslateAAfter({{Shift, false}}, {{Shift, true}});
     },
     WithModifier},
    {"TranslateMessageWithCtrlDown",
     [] {
         TranslateAAfter({{Ctrl, false}}, {{Ctrl, true}});
     },
     WithModifier},
    {"TranslateMessageWithCapsLockOn",
     [] {
         // A press switches the lock and the release leaves it as it is, so one press and release
         // turns it on before the translation and another pair turns it off after.
         TranslateAAfter({{CapsLock, false}, {CapsLock, true}},
                         {{CapsLock, false}, {CapsLock, true}});
     },
     WithModifier},
    // Held down, the lock turns on once.
    {"TranslateMessageAfterCapsLockHeldUntilItRepeats",
     [] {
         // The second press comes without a release between, as a key held down repeats. Were it
         // to switch the lock again, the lock would be off by the translation, no error would be
         // recorded and the case would fail.
         TranslateAAfter({{CapsLock, false}, {CapsLock, false}, {CapsLock, true}},
                         {{CapsLock, false}, {CapsLock, true}});
     },
     WithModifier},
    {"StrokeOfAMouseButton", [] { layer::StrokeKey(0x01, false); },
     "a stroke of the key 0x1, which is no key"},
    {"ShiftF10", [] { SystemKeyWithShift(VK_F10); }, "WM_SYSKEYDOWN 0x79 with Shift down"},
    {"ShiftEscape", [] { SystemKeyWithShift(VK_ESCAPE); },
     "WM_SYSKEYDOWN 0x1b with Shift down"},
    {"AltEnterOnAMinimisedWindow",
     [] { DefWindowProcA(MinimisedWindow(), WM_SYSCHAR, '\r', 1 | LPARAM(1) << 29); },
     "WM_SYSCHAR Enter on a minimised window"},
    {"GetStdHandleOfStandardOutput", [] { GetStdHandle(DWORD(-11)); },
     "GetStdHandle of standard input or output"},
    {"GetStdHandleOfStandardInput", [] { GetStdHandle(DWORD(-10)); },
     "GetStdHandle of standard input or output"},
    {"WriteFileWithoutACount",
     [] { WriteFile(GetStdHandle(STD_ERROR_HANDLE), "x", 1, nullptr, nullptr); },
     "WriteFile without a count of the bytes written"},
    {"DestroyWindowBesideAnotherVisibleWindow",
     [] {
         // The first window stays visible while the second is closed, which is the situation that
         // is refused.
         NewWindow();
         DefWindowProcA(NewWindow(), WM_CLOSE, 0, 0);
     },
     "beside another visible window"},
};

class Win32Refusal : public testing::TestWithParam<Refusal> {};

} // namespace

// ElementsAre with a single matcher asks for exactly one error, so a call that is refused twice
// fails as well as one that is answered. The errors are cleared first so that older ones do not
// count, and again at the end so that the expected one is not left for the next test.
TEST_P(Win32Refusal, IsAModelErrorThatNamesTheCall) {
    layer::ResetModelErrors();
    GetParam().call();
    EXPECT_THAT(layer::ModelErrors(), ElementsAre(HasSubstr(GetParam().error)));
    layer::ResetModelErrors();
}

INSTANTIATE_TEST_SUITE_P(Win32Model, Win32Refusal, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             // Names a case after its entry and not its index, so a failure reads
                             // as .../ShiftF10.
                             return std::string(info.param.name);
                         });

// The same calls a step inside what the model answers are no model errors.
TEST(Win32Model, TheNeighboursOfTheRefusalsAreAnswered) {
    layer::ResetModelErrors();
    // Hidden: closing it leaves the activation alone.
    const HWND window = NewWindow("RefusalsClass", WS_POPUP);
    LoadIconA(nullptr, IDI_APPLICATION);
    GetStockObject(BLACK_BRUSH);
    GetSystemMetrics(SM_CYSCREEN);
    // The low four bits of a system command are the system's own and have to be masked off: 0xF06F
    // & 0xFFF0 is 0xF060, SC_CLOSE.
    DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE | 0xF, 0);
    GetStdHandle(STD_ERROR_HANDLE);
    // VK_F1 + 11 is VK_F12, 0x7B, translated here with no modifier down.
    const MSG key{NewWindow(), WM_KEYDOWN, VK_F1 + 11, 1, 0, {0, 0}};
    TranslateMessage(&key);
    layer::StrokeKey(0xDE, false);
    layer::StrokeKey(0xDE, true);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    // One check for the whole sequence: an error from any of the calls above fails it, and its
    // text tells which one it was.
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}
