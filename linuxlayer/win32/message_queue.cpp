// The Linux layer's message queue: the thread's posted messages and its WM_QUIT, the
// messages sent from other threads, which PeekMessageA delivers before it looks at the
// queue, and the dispatch of a retrieved message to its window's procedure.
#include "linuxlayer/win32/message_queue.h"

#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "linuxlayer/win32/window_procedure.h"

#include <deque>

namespace layer {
namespace {

struct SentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct Model {
    std::deque<MSG> posted;
    std::deque<SentMessage> incoming; // sent from outside, waiting for the next PeekMessageA
    bool quitPending = false;
    int quitCode = 0;
    int peeks = 0;
    std::function<void(int)> peekHook;
};

// Never destroyed: nothing at exit may find it gone.
Model& M() {
    static auto* model = new Model;
    return *model;
}

bool PassesFilter(const MSG& msg, HWND hWnd, UINT first, UINT last) {
    if (hWnd != nullptr && msg.hwnd != hWnd) {
        return false;
    }
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

} // namespace

void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().posted.push_back({hWnd, message, wParam, lParam, ClockReading(), {0, 0}});
}

std::string Arguments(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Begun as a string, not "(" + ...: GCC 12 at -O3 takes a one-character literal followed
    // by a string for an overlapping copy (-Wrestrict).
    std::string text = "(";
    text += Handle(hWnd) + ", " + MessageName(message) + ", " + Hex(wParam) + ", " +
            Hex(static_cast<uintptr_t>(lParam)) + ")";
    return text;
}

void OnEachPeek(std::function<void(int)> hook) {
    M().peekHook = std::move(hook);
}

void SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().incoming.push_back({hWnd, message, wParam, lParam});
}

std::vector<MSG> QueuedMessages() {
    return {M().posted.begin(), M().posted.end()};
}

bool QuitPending(int* exitCode) {
    *exitCode = M().quitCode;
    return M().quitPending;
}

std::string MessageName(UINT message) {
    switch (message) {
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_QUIT:
        return "WM_QUIT";
    case WM_ACTIVATEAPP:
        return "WM_ACTIVATEAPP";
    case WM_SETCURSOR:
        return "WM_SETCURSOR";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_MOUSEMOVE:
        return "WM_MOUSEMOVE";
    }
    return Hex(message);
}

} // namespace layer

using namespace layer;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
    ++M().peeks;
    if (M().peekHook) {
        M().peekHook(M().peeks);
    }
    // Messages sent from outside are delivered first, nested in this call.
    while (!M().incoming.empty()) {
        const SentMessage sent = M().incoming.front();
        M().incoming.pop_front();
        SendNow(sent.hWnd, sent.message, sent.wParam, sent.lParam);
    }

    const std::string call = Recording()
                                 ? "PeekMessageA(" + Handle(hWnd) + ", " + Hex(wMsgFilterMin) +
                                       ", " + Hex(wMsgFilterMax) + ", " + Hex(wRemoveMsg) + ")"
                                 : std::string();
    for (auto it = M().posted.begin(); it != M().posted.end(); ++it) {
        if (PassesFilter(*it, hWnd, wMsgFilterMin, wMsgFilterMax)) {
            *lpMsg = *it;
            if (wRemoveMsg & PM_REMOVE) {
                M().posted.erase(it);
            }
            Log(call + " -> 1" +
                Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
            return TRUE;
        }
    }
    // WM_QUIT belongs to the thread, not to a window: only an unfiltered call retrieves it.
    if (M().quitPending && hWnd == nullptr) {
        *lpMsg = {nullptr, WM_QUIT,        static_cast<WPARAM>(M().quitCode),
                  0,       ClockReading(), {0, 0}};
        if (wRemoveMsg & PM_REMOVE) {
            M().quitPending = false;
        }
        Log(call + " -> 1" + Arguments(nullptr, WM_QUIT, lpMsg->wParam, 0));
        return TRUE;
    }
    if (Recording()) {
        Log(call + " -> 0");
    }
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    Log("TranslateMessage" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    return FALSE; // character messages are not modelled
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    Log("DispatchMessageA" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    const WNDPROC procedure = WindowProcedure(lpMsg->hwnd);
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const bool posted = hWnd == nullptr || IsLiveWindow(hWnd);
    if (posted) {
        Post(hWnd, Msg, wParam, lParam);
    }
    Log("PostMessageA" + Arguments(hWnd, Msg, wParam, lParam) + " -> " +
        std::to_string(posted));
    return posted ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    Log("PostQuitMessage(" + std::to_string(nExitCode) + ")");
    M().quitPending = true;
    M().quitCode = nExitCode;
}
