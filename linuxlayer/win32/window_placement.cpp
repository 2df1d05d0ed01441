// SetWindowPos, as far as a windowed device's window needs it: out of the topmost windows,
// where it was and at its size; GetWindowLongA's styles, by which that shows; and the order
// of the windows from the top, which it changes.
#include "linuxlayer/win32/window_placement.h"

#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/window_placement_control.h"

#include <algorithm>
#include <map>

namespace layer {
namespace {

constexpr DWORD ErrorInvalidWindowHandle = 1400;
constexpr UINT InPlaceWithoutActivation = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

struct Styles {
    DWORD style;
    DWORD exStyle;
    // When the window was last put on top of its band: its place among the others.
    unsigned long onTopSince;
};

unsigned long NextOnTop() {
    static unsigned long clock = 0;
    return ++clock;
}

// Never destroyed, like the windows themselves.
std::map<HWND, Styles>& WindowStyles() {
    static auto* styles = new std::map<HWND, Styles>;
    return *styles;
}

DWORD& RefusalError() {
    static DWORD error = 0;
    return error;
}

Styles* StylesOf(HWND hWnd) {
    const auto styles = WindowStyles().find(hWnd);
    return styles != WindowStyles().end() ? &styles->second : nullptr;
}

std::string InsertAfterText(HWND hWndInsertAfter) {
    if (hWndInsertAfter == HWND_NOTOPMOST) {
        return "HWND_NOTOPMOST";
    }
    return hWndInsertAfter == HWND_TOPMOST ? "HWND_TOPMOST" : Handle(hWndInsertAfter);
}

} // namespace

void RefuseWindowPlacement(DWORD lastError) {
    RefusalError() = lastError;
}

void SetWindowStyles(HWND hWnd, DWORD style, DWORD exStyle) {
    // All pop-up windows have WS_CLIPSIBLINGS, asked for or not (the Win32 documentation's
    // window features, pop-up windows; Wine's answer too).
    WindowStyles()[hWnd] = {style | static_cast<DWORD>(WS_CLIPSIBLINGS), exStyle, NextOnTop()};
}

void ForgetWindowStyles(HWND hWnd) {
    WindowStyles().erase(hWnd);
}

std::vector<HWND> FromTheTop(std::vector<HWND> handles) {
    const auto above = [](HWND a, HWND b) {
        const Styles* sa = StylesOf(a);
        const Styles* sb = StylesOf(b);
        if (sa == nullptr || sb == nullptr) {
            return sa != nullptr;
        }
        const bool topmostA = (sa->exStyle & WS_EX_TOPMOST) != 0;
        const bool topmostB = (sb->exStyle & WS_EX_TOPMOST) != 0;
        return topmostA != topmostB ? topmostA : sa->onTopSince > sb->onTopSince;
    };
    std::stable_sort(handles.begin(), handles.end(), above);
    return handles;
}

} // namespace layer

using namespace layer;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    Styles* styles = StylesOf(hWnd);
    const bool placed = styles != nullptr && RefusalError() == 0;
    Log("SetWindowPos(" + Handle(hWnd) + ", " + InsertAfterText(hWndInsertAfter) + ", " +
        std::to_string(X) + ", " + std::to_string(Y) + ", " + std::to_string(cx) + ", " +
        std::to_string(cy) + ", " + Hex(uFlags) + ") -> " + (placed ? "1" : "0"));
    if (hWndInsertAfter != HWND_NOTOPMOST || uFlags != InPlaceWithoutActivation) {
        ReportModelError("SetWindowPos other than out of the topmost windows, in place and "
                         "without activation, which is not modelled");
        return FALSE;
    }
    if (!placed) {
        SetLastError(styles == nullptr ? ErrorInvalidWindowHandle : RefusalError());
        return FALSE;
    }
    // The window goes to the top of the windows that are not topmost, where a window that
    // takes the focus comes in front of it; the model places no other application's window.
    styles->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    styles->onTopSince = NextOnTop();
    return TRUE;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    Log("GetWindowLongA(" + Handle(hWnd) + ", " + std::to_string(nIndex) + ")");
    if (nIndex != GWL_STYLE && nIndex != GWL_EXSTYLE) {
        ReportModelError("GetWindowLongA(" + std::to_string(nIndex) +
                         ") other than the styles, which is not modelled");
        return 0;
    }
    const Styles* styles = StylesOf(hWnd);
    if (styles == nullptr) {
        SetLastError(ErrorInvalidWindowHandle);
        return 0;
    }
    return static_cast<LONG>(nIndex == GWL_STYLE ? styles->style : styles->exStyle);
}
