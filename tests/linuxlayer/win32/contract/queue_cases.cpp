// The thread's message queue: filters by window and by range, PM_NOREMOVE, WM_QUIT with
// and without filters; then the close path that the program leaves to the default
// procedure (Alt+F4, SC_CLOSE, WM_CLOSE) and the queue of a window it destroyed.
#include "tests/linuxlayer/win32/contract/probe.h"

namespace {

// PeekMessageA's answer and what it left as the last error.
std::string Peek(HWND hWnd, UINT first, UINT last, UINT remove) {
    MSG msg{};
    Fresh();
    const BOOL found = PeekMessageA(&msg, hWnd, first, last, remove);
    return PeekText(found, msg) + "; " + LastErrorText();
}

// lParam is 0 in each message posted through here. The callers give wParam the same number as the
// offset from WM_USER, so WM_USER+2 to the first window reads "window 1 WM_USER+2 0x2 0x0" when it
// is retrieved.
std::string Post(HWND hWnd, UINT message, WPARAM wParam) {
    Fresh();
    const BOOL posted = PostMessageA(hWnd, message, wParam, 0);
    return std::to_string(posted) + "; " + LastErrorText();
}

} // namespace

void QueueCases(Answers& answers, HWND window) {
    answers.BeginCase("queue");
    // One statement for each post: the operands of + may be evaluated in either order, and the
    // peeks below depend on the order in the queue.
    std::string posts = Post(window, WM_USER + 1, 1);
    posts += ", " + Post(window, WM_USER + 2, 2);
    posts += ", " + Post(nullptr, WM_USER + 3, 3);
    answers.Add("PostMessageA(window, WM_USER+1), (window, WM_USER+2), (null, WM_USER+3)",
                posts);
    answers.Add("PeekMessageA(window, WM_USER+2, WM_USER+2, PM_REMOVE)",
                Peek(window, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    // WM_USER+3 was posted to no window, so it belongs to the thread and a filter by window passes
    // over it. It stays queued for the peek with a null window further down.
    answers.Add("PeekMessageA(window, WM_USER+3, WM_USER+3, PM_REMOVE)",
                Peek(window, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    // The range runs backwards, its first number above its last. PM_NOREMOVE keeps the queue whole
    // for the next peeks, whatever the answer.
    answers.Add("PeekMessageA(null, WM_USER+2, WM_USER+1, PM_NOREMOVE)",
                Peek(nullptr, WM_USER + 2, WM_USER + 1, PM_NOREMOVE));
    answers.Add("PeekMessageA(window, 0, 0, PM_NOREMOVE)", Peek(window, 0, 0, PM_NOREMOVE));
    answers.Add("PeekMessageA(window, 0, 0, PM_NOREMOVE) again",
                Peek(window, 0, 0, PM_NOREMOVE));
    answers.Add("PeekMessageA(null, WM_USER+3, WM_USER+9, PM_REMOVE)",
                Peek(nullptr, WM_USER + 3, WM_USER + 9, PM_REMOVE));
    // WM_USER+1 was peeked at but not removed, so it comes out here. The translate case needs the
    // queue empty, as its peeks have no range and take the oldest message.
    answers.Add("the queue after", Drained());

    answers.BeginCase("translate");
    // TranslateMessage posts the character to the queue instead of changing msg, so the answer
    // drains the queue to show it. That also clears it for the next key.
    for (const WPARAM key : {WPARAM(VK_ESCAPE), WPARAM('A')}) {
        PostMessageA(window, WM_KEYDOWN, key, 1);
        MSG msg{};
        PeekMessageA(&msg, window, 0, 0, PM_REMOVE);
        Fresh();
        const BOOL translated = TranslateMessage(&msg);
        answers.Add("TranslateMessage(WM_KEYDOWN " + Hex(key) + ")",
                    std::to_string(translated) + "; " + LastErrorText() + "; queue " +
                        Drained());
    }
    struct SystemKey {
        const char* name;
        UINT message;
        WPARAM key;
        LPARAM lParam;
    };
    // The lParam of a key pressed with Alt held: repeat count 1 in the low bits and the context
    // code in bit 29, together 0x20000001.
    const LPARAM altDown = 1 | LPARAM(1) << 29;
    // 0xC0000001 is a key's release: repeat count 1, with bits 30 and 31 set. WM_USER+11 carries
    // VK_ESCAPE as its wParam, so a translation that looked at wParam without the message would
    // show up as a character. Nothing here is dispatched, so Alt+F4 does not close the window,
    // which later cases still use.
    for (const SystemKey& other :
         {SystemKey{"WM_SYSKEYDOWN VK_F4, Alt down", WM_SYSKEYDOWN, VK_F4, altDown},
          SystemKey{"WM_SYSKEYDOWN VK_ESCAPE, Alt down", WM_SYSKEYDOWN, VK_ESCAPE, altDown},
          SystemKey{"WM_KEYUP 'A'", WM_KEYUP, 'A', LPARAM(0xC0000001)},
          SystemKey{"WM_KEYUP VK_APPS", WM_KEYUP, VK_APPS, LPARAM(0xC0000001)},
          SystemKey{"WM_CHAR 'a'", WM_CHAR, 'a', 1},
          SystemKey{"WM_USER+11", WM_USER + 11, VK_ESCAPE, 1}}) {
        PostMessageA(window, other.message, other.key, other.lParam);
        MSG msg{};
        PeekMessageA(&msg, window, 0, 0, PM_REMOVE);
        Fresh();
        const BOOL translated = TranslateMessage(&msg);
        answers.Add(std::string("TranslateMessage(") + other.name + ")",
                    std::to_string(translated) + "; " + LastErrorText() + "; queue " +
                        Drained());
    }

    answers.BeginCase("quit");
    // WM_QUIT is produced once no posted message is left, so this one, posted first, comes out
    // before it. The quit is then still pending for the next two peeks: one leaves it, the other
    // removes it through a range that does not include WM_QUIT.
    PostMessageA(window, WM_USER + 4, 4, 0);
    PostQuitMessage(7);
    answers.Add("PostQuitMessage(7) after WM_USER+4, PeekMessageA(null, 0, 0, PM_REMOVE)",
                Peek(nullptr, 0, 0, PM_REMOVE));
    answers.Add("PeekMessageA(window, 0, 0, PM_NOREMOVE)", Peek(window, 0, 0, PM_NOREMOVE));
    answers.Add("PeekMessageA(window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)",
                Peek(window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    answers.Add("PeekMessageA(null, 0, 0, PM_REMOVE) once it was removed",
                Peek(nullptr, 0, 0, PM_REMOVE));
    // Two quits before any retrieval: the exit code travels in wParam, so the answer shows which
    // of them counts, and the drain at the end shows whether another was kept.
    PostQuitMessage(1);
    PostQuitMessage(2);
    answers.Add("PostQuitMessage(1), PostQuitMessage(2), PeekMessageA(window, 0, 0, PM_REMOVE)",
                Peek(window, 0, 0, PM_REMOVE));
    // The thread's own message does not match the window's filter, so this asks whether a message
    // the peek cannot return still holds the quit back.
    PostMessageA(nullptr, WM_USER + 10, 10, 0);
    PostQuitMessage(3);
    answers.Add("PostQuitMessage(3) after WM_USER+10 to the thread, PeekMessageA(window, 0, 0, "
                "PM_REMOVE)",
                Peek(window, 0, 0, PM_REMOVE));
    answers.Add("the queue after", Drained());
}

// Takes a live window and closes it; the dead case then works on the second window, created here.
void ClosePathCases(Answers& answers, HWND window) {
    answers.BeginCase("close");
    const LPARAM altDown = 1 | LPARAM(1) << 29;
    Fresh();
    // Called directly, so the probe's procedure does not record the key itself. The default
    // procedure answers Alt+F4 by posting WM_SYSCOMMAND with SC_CLOSE, which the next peek leaves
    // in the queue for Pump to dispatch.
    const LRESULT key = DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, altDown);
    answers.Add("DefWindowProcA(WM_SYSKEYDOWN VK_F4, Alt down)",
                Hex(static_cast<uintptr_t>(key)) + "; " + LastErrorText() +
                    "; received: " + Received());
    answers.Add("PeekMessageA(window, 0, 0, PM_NOREMOVE)", Peek(window, 0, 0, PM_NOREMOVE));
    // Dispatched as the program's loop dispatches it: the procedure passes WM_SYSCOMMAND
    // on, and the default procedure's WM_CLOSE destroys the window.
    answers.Add("the loop's next turns", Pump());
    answers.Add("the window", AreaText(window));

    // A second window, closed by SC_CLOSE as a window manager closes it, with messages of
    // its own still queued.
    const HWND second = ProgramWindow(true);
    answers.Add("CreateWindowExA(the program's class and styles), a second window",
                WindowName(second) + "; received: " + Received());
    // One message for the window and one for the thread, both queued when the window goes: the
    // drain in the dead case tells which of them outlives it.
    std::string secondPosts = Post(second, WM_USER + 5, 5);
    secondPosts += ", " + Post(nullptr, WM_USER + 6, 6);
    answers.Add("PostMessageA(second, WM_USER+5), (null, WM_USER+6)", secondPosts);
    Fresh();
    // Unlike Alt+F4, this closes within the call: the default procedure sends WM_CLOSE, and the
    // window is destroyed before it returns. Received can therefore be read at once, without a
    // Pump.
    const LRESULT command = DefWindowProcA(second, WM_SYSCOMMAND, SC_CLOSE, 0);
    answers.Add("DefWindowProcA(second, WM_SYSCOMMAND SC_CLOSE)",
                Hex(static_cast<uintptr_t>(command)) + "; " + LastErrorText() +
                    "; received: " + Received());
    answers.Add("the second window", AreaText(second));

    answers.BeginCase("dead");
    // The handle's number stays in WindowNumbers after the window is destroyed, so answers can
    // still name it.
    answers.Add("PeekMessageA(second, 0, 0, PM_NOREMOVE)", Peek(second, 0, 0, PM_NOREMOVE));
    answers.Add("PeekMessageA(second, WM_USER+5, WM_USER+5, PM_REMOVE)",
                Peek(second, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    answers.Add("PostMessageA(second, WM_USER+7)", Post(second, WM_USER + 7, 7));
    answers.Add("the queue", Drained());
    // Filled in by hand, as a post to a dead window does not reach the queue. It is what a loop
    // would hold if the window went between retrieving a message and dispatching it.
    MSG stale{second, WM_USER + 8, 8, 0, 0, {0, 0}};
    Fresh();
    const LRESULT dispatched = DispatchMessageA(&stale);
    answers.Add("DispatchMessageA(second, WM_USER+8)", Hex(static_cast<uintptr_t>(dispatched)) +
                                                           "; " + LastErrorText() +
                                                           "; received: " + Received());
    Fresh();
    const LRESULT dead = DefWindowProcA(second, WM_CLOSE, 0, 0);
    answers.Add("DefWindowProcA(second, WM_CLOSE)", Hex(static_cast<uintptr_t>(dead)) + "; " +
                                                        LastErrorText() +
                                                        "; received: " + Received());
    // Fresh comes before each call on the dead handle, so that an error left by the previous one
    // is not taken for this one's.
    Fresh();
    const BOOL updated = UpdateWindow(second);
    answers.Add("UpdateWindow(second)", std::to_string(updated) + "; " + LastErrorText());
    Fresh();
    const BOOL moved = MoveWindow(second, 0, 0, 10, 10, TRUE);
    answers.Add("MoveWindow(second)", std::to_string(moved) + "; " + LastErrorText());
}
