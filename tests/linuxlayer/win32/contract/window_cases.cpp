// The window class and the program's window: registration, by name in any case, the
// window's creation with the program's styles and what its procedure receives, its areas,
// and DefWindowProcA's answers for the messages the program passes on.
#include "tests/linuxlayer/win32/contract/probe.h"

namespace {

// The fields not set here stay zero, the cursor among them, so WM_SETCURSOR reaches the default
// procedure for a class without a cursor of its own. The structure keeps only the pointer to the
// name, which must stay valid until the class is registered.
WNDCLASSEXA ProgramClass(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = name;
    wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    return wc;
}

// Tells only whether there is an atom, since its value may differ from run to run. The
// registration is the argument, so it has finished before the last error is read here.
std::string AtomText(ATOM atom) {
    return (atom != 0 ? "an atom" : "0") + std::string("; ") + LastErrorText();
}

// The default procedure's answer for a message, with what it posted and sent.
void DefaultAnswer(Answers& answers, HWND hWnd, const std::string& what, UINT message,
                   WPARAM wParam, LPARAM lParam) {
    Fresh();
    const LRESULT result = DefWindowProcA(hWnd, message, wParam, lParam);
    // Read before Pump runs, because the calls made while pumping could replace the last error.
    const std::string error = LastErrorText();
    answers.Add("DefWindowProcA(" + what + ")",
                Hex(static_cast<uintptr_t>(result)) + "; " + error + "; " + Pump());
}

} // namespace

// Registers the program's class for good, so it has to run before WindowCases, which creates
// windows of that class.
void ClassCases(Answers& answers) {
    answers.BeginCase("class");
    Fresh();
    // Asks twice and compares the handles, as the handle's value itself would mean nothing on
    // another machine.
    answers.Add("LoadIconA(null, IDI_APPLICATION)",
                LoadIconA(nullptr, IDI_APPLICATION) == LoadIconA(nullptr, IDI_APPLICATION)
                    ? "the same icon each time"
                    : "another icon each time");
    answers.Add("GetStockObject(BLACK_BRUSH)",
                GetStockObject(BLACK_BRUSH) != nullptr ? "a brush" : "null");
    answers.Add("GetSystemMetrics(SM_CXSCREEN, SM_CYSCREEN)",
                std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                    std::to_string(GetSystemMetrics(SM_CYSCREEN)));

    WNDCLASSEXA wc = ProgramClass(ProbeClass);
    Fresh();
    answers.Add("RegisterClassExA(the program's class)", AtomText(RegisterClassExA(&wc)));
    Fresh();
    answers.Add("RegisterClassExA(the same name again)", AtomText(RegisterClassExA(&wc)));
    // Class names are compared without regard to case, so this registration meets the one above.
    WNDCLASSEXA upper = ProgramClass("WIN32PROBECLASS");
    Fresh();
    answers.Add("RegisterClassExA(the same name in capitals)",
                AtomText(RegisterClassExA(&upper)));
    // A name not used before, so that the size alone decides the answer and not a class that
    // exists already.
    WNDCLASSEXA small = ProgramClass("Win32ProbeSmall");
    small.cbSize = sizeof small - 4;
    Fresh();
    answers.Add("RegisterClassExA(cbSize too small)", AtomText(RegisterClassExA(&small)));
}

// Creates the hidden and the visible window, records what each received, and then puts the default
// procedure's messages to them. Neither is closed directly here: both are handed back to the
// caller.
ProbeWindows WindowCases(Answers& answers) {
    answers.BeginCase("window");
    Fresh();
    // WS_EX_TOPMOST and WS_POPUP are a valid pair, so the unknown class name is the only reason to
    // fail.
    const HWND missing = CreateWindowExA(WS_EX_TOPMOST, "Win32ProbeNoSuchClass", "", WS_POPUP,
                                         0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    answers.Add("CreateWindowExA(a class never registered)",
                (missing != nullptr ? "a window; " : "null; ") + LastErrorText());

    // Hidden first: a window nobody sees does not make its application the active one.
    Fresh();
    const HWND hidden = ProgramWindow(false);
    answers.Add("CreateWindowExA(the program's class and styles but WS_VISIBLE)",
                WindowName(hidden) + "; " + LastErrorText() + "; received: " + Received());
    // The result is dropped on purpose: the call is made only for its effect, so that the answer
    // recorded after the visible window's creation does not include what came before it.
    ActivationMessages();
    Fresh();
    const HWND window = ProgramWindow(true);
    answers.Add("CreateWindowExA(the program's class and styles)",
                WindowName(window) + "; " + LastErrorText() + "; received: " + Received());
    answers.Add("CreateWindowExA(the program's class and styles), beside WM_ACTIVATEAPP",
                ActivationMessages());
    answers.Add("the program's window", AreaText(window));
    Fresh();
    const BOOL updated = UpdateWindow(window);
    // Kept in a variable because Received is called while the answer is put together, and the
    // error has to be the one from UpdateWindow.
    const std::string updateError = LastErrorText();
    answers.Add("UpdateWindow(the program's window)",
                std::to_string(updated) + "; " + updateError + "; received: " + Received());
    answers.Add("the program's window after its first messages", Pump());
    // Again called without using its result, before the cases that follow.
    ActivationMessages();
    answers.Add("the hidden window", AreaText(hidden));

    answers.BeginCase("default");
    // Bit 29 of a key message's lParam says that Alt is down and the low word is the repeat count,
    // which makes 0x20000001. Without that bit, as in the VK_F4 case below, the message says that
    // Alt is up.
    const LPARAM altDown = 1 | LPARAM(1) << 29;
    DefaultAnswer(answers, window, "WM_KEYDOWN 'A'", WM_KEYDOWN, 'A', 1);
    DefaultAnswer(answers, window, "WM_KEYDOWN VK_ESCAPE", WM_KEYDOWN, VK_ESCAPE, 1);
    DefaultAnswer(answers, window, "WM_SYSKEYDOWN VK_ESCAPE, Alt down", WM_SYSKEYDOWN,
                  VK_ESCAPE, altDown);
    DefaultAnswer(answers, window, "WM_SYSKEYDOWN VK_F4, Alt up", WM_SYSKEYDOWN, VK_F4, 1);
    // Bits 30 and 31 say that the key was down before and is now being released; the low word is a
    // repeat count of 1.
    DefaultAnswer(answers, window, "WM_KEYUP VK_APPS", WM_KEYUP, VK_APPS, LPARAM(0xC0000001));
    DefaultAnswer(answers, window, "WM_CHAR 0x1B", WM_CHAR, VK_ESCAPE, 1);
    DefaultAnswer(answers, window, "WM_CHAR 'a'", WM_CHAR, 'a', 1);
    DefaultAnswer(answers, window, "WM_SYSCHAR 0x1B, Alt down", WM_SYSCHAR, VK_ESCAPE, altDown);
    DefaultAnswer(answers, window, "WM_ACTIVATEAPP 1", WM_ACTIVATEAPP, TRUE, 0);
    DefaultAnswer(answers, window, "WM_MOUSEMOVE", WM_MOUSEMOVE, 0, 0);
    // The low word is the hit-test code and the high word the mouse message that led here: 1 |
    // 0x200 << 16 is 0x02000001. The shift binds tighter than the or.
    DefaultAnswer(answers, window, "WM_SETCURSOR over the client area", WM_SETCURSOR,
                  reinterpret_cast<WPARAM>(window), HTCLIENT | WM_MOUSEMOVE << 16);
    DefaultAnswer(answers, hidden, "WM_SETCURSOR, the hidden window", WM_SETCURSOR,
                  reinterpret_cast<WPARAM>(hidden), HTCLIENT | WM_MOUSEMOVE << 16);
    // The order has to match the members of ProbeWindows, since the values are assigned by
    // position.
    return {hidden, window};
}
