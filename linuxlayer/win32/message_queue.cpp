// The Linux layer's message queue: the thread's posted messages, its WM_QUIT and its
// input, in the order PeekMessageA takes them, the messages sent from other threads, which
// it delivers before it looks at the queue, and the dispatch of a retrieved message to its
// window's procedure.
#include "linuxlayer/win32/message_queue.h"

#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
// For the numbers of the messages the windows generate, which the trace names.
#include "linuxlayer/control/windows_control.h"

#include <algorithm>
#include <deque>
#include <map>

namespace layer {
namespace {

constexpr DWORD ErrorInvalidWindowHandle = 1400;

struct Delivery {
    HWND addressee;
    std::function<void()> deliver;
};

struct Model {
    std::map<HWND, WNDPROC> procedures; // of the live windows
    std::deque<MSG> posted;
    std::deque<MSG> input;         // the keyboard's, after the posted messages and WM_QUIT
    std::deque<Delivery> incoming; // sent from outside, waiting for the next PeekMessageA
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

// A range whose first message comes after its last passes nothing.
bool PassesFilter(const MSG& msg, HWND hWnd, UINT first, UINT last) {
    if (hWnd != nullptr && msg.hwnd != hWnd) {
        return false;
    }
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

// The message PeekMessageA hands out, as Wine's does: retrieving one that belongs to no
// window (the thread's own, or WM_QUIT) leaves ERROR_INVALID_WINDOW_HANDLE as the last
// error, as its look-up of the null window does.
BOOL Retrieved(LPMSG lpMsg, const MSG& msg, const std::string& call) {
    *lpMsg = msg;
    if (msg.hwnd == nullptr) {
        SetLastError(ErrorInvalidWindowHandle);
    }
    Log(call + " -> 1" + Arguments(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    return TRUE;
}

// The first message of the queue that passes the filter, handed out and, for PM_REMOVE,
// removed.
bool RetrieveFrom(std::deque<MSG>& queue, LPMSG lpMsg, HWND hWnd, UINT first, UINT last,
                  UINT remove, const std::string& call) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (PassesFilter(*it, hWnd, first, last)) {
            const MSG msg = *it;
            if (remove & PM_REMOVE) {
                queue.erase(it);
            }
            return Retrieved(lpMsg, msg, call);
        }
    }
    return false;
}

} // namespace

void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().posted.push_back({hWnd, message, wParam, lParam, ClockReading(), {0, 0}});
}

void PostInput(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    M().input.push_back({hWnd, message, wParam, lParam, ClockReading(), {0, 0}});
}

std::string Arguments(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Begun as a string, not "(" + ...: GCC 12 at -O3 takes a one-character literal followed
    // by a string for an overlapping copy (-Wrestrict).
    std::string text = "(";
    text += Handle(hWnd) + ", " + MessageName(message) + ", " + Hex(wParam) + ", " +
            Hex(static_cast<uintptr_t>(lParam)) + ")";
    return text;
}

void WindowMade(HWND hWnd, WNDPROC procedure) {
    M().procedures[hWnd] = procedure;
}

void WindowGone(HWND hWnd) {
    M().procedures.erase(hWnd);
    std::erase_if(M().posted, [hWnd](const MSG& msg) { return msg.hwnd == hWnd; });
    std::erase_if(M().input, [hWnd](const MSG& msg) { return msg.hwnd == hWnd; });
}

bool IsWindowOfThread(HWND hWnd) {
    return M().procedures.count(hWnd) != 0;
}

LRESULT SendNow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto procedure = M().procedures.find(hWnd);
    if (procedure == M().procedures.end()) {
        ReportModelError("a message sent to " + Handle(hWnd) + ", which is no window");
        return 0;
    }
    Log("SentMessage" + Arguments(hWnd, message, wParam, lParam));
    return procedure->second(hWnd, message, wParam, lParam);
}

void OnEachPeek(std::function<void(int)> hook) {
    M().peekHook = std::move(hook);
}

void DeliverFromOtherThread(HWND addressee, std::function<void()> delivery) {
    M().incoming.push_back({addressee, std::move(delivery)});
}

void SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DeliverFromOtherThread(hWnd, [=] { SendNow(hWnd, message, wParam, lParam); });
}

std::vector<MSG> QueuedMessages() {
    std::vector<MSG> queued(M().posted.begin(), M().posted.end());
    queued.insert(queued.end(), M().input.begin(), M().input.end());
    return queued;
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
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_SYSCHAR:
        return "WM_SYSCHAR";
    case WM_CONTEXTMENU:
        return "WM_CONTEXTMENU";
    case WM_SYSCOMMAND:
        return "WM_SYSCOMMAND";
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
    // Messages sent from outside are delivered first, nested in this call; those sent to a
    // window that went meanwhile go with it.
    while (!M().incoming.empty()) {
        const Delivery delivery = std::move(M().incoming.front());
        M().incoming.pop_front();
        if (IsWindowOfThread(delivery.addressee)) {
            delivery.deliver();
        }
    }

    const std::string call = Recording()
                                 ? "PeekMessageA(" + Handle(hWnd) + ", " + Hex(wMsgFilterMin) +
                                       ", " + Hex(wMsgFilterMax) + ", " + Hex(wRemoveMsg) + ")"
                                 : std::string();
    if ((wRemoveMsg & ~UINT(PM_REMOVE)) != 0 || hWnd == reinterpret_cast<HWND>(-1)) {
        ReportModelError("PeekMessageA with PM_NOYIELD, PM_QS_* or the thread-only filter, "
                         "which is not modelled");
    }
    // A filter on a window that is gone finds nothing.
    if (hWnd != nullptr && !IsWindowOfThread(hWnd)) {
        SetLastError(ErrorInvalidWindowHandle);
        if (Recording()) {
            Log(call + " -> 0");
        }
        return FALSE;
    }
    if (RetrieveFrom(M().posted, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, call)) {
        return TRUE;
    }
    // WM_QUIT comes once no posted message passes the filter, whatever the filter: Wine's
    // queue hands it to a call filtered on a window or on a range without WM_QUIT too.
    if (M().quitPending) {
        if (wRemoveMsg & PM_REMOVE) {
            M().quitPending = false;
        }
        const MSG quit = {nullptr, WM_QUIT,        static_cast<WPARAM>(M().quitCode),
                          0,       ClockReading(), {0, 0}};
        return Retrieved(lpMsg, quit, call);
    }
    // The input last: a key's character, posted when its key-down is translated, comes
    // before the key-up that was waiting already.
    if (RetrieveFrom(M().input, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, call)) {
        // As Wine's queue: the Menu key's release, taken out, asks for the window's context
        // menu, at no point of the screen.
        if ((wRemoveMsg & PM_REMOVE) && lpMsg->message == WM_KEYUP &&
            lpMsg->wParam == VK_APPS) {
            Post(lpMsg->hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(lpMsg->hwnd), -1);
        }
        return TRUE;
    }
    if (Recording()) {
        Log(call + " -> 0");
    }
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    Log("DispatchMessageA" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    const auto procedure = M().procedures.find(lpMsg->hwnd);
    if (procedure == M().procedures.end()) {
        if (lpMsg->hwnd != nullptr) {
            SetLastError(ErrorInvalidWindowHandle);
        } else {
            ReportModelError("DispatchMessageA of a thread message, which is not modelled");
        }
        return 0;
    }
    return procedure->second(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const bool posted = hWnd == nullptr || IsWindowOfThread(hWnd);
    if (posted) {
        Post(hWnd, Msg, wParam, lParam);
    } else {
        SetLastError(ErrorInvalidWindowHandle);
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
