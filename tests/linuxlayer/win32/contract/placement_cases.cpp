// The program's window taken out of the topmost windows, as the engine does for a windowed
// device: where it stays, its size and styles, what it receives, its place in the order in
// which the system goes through the thread's windows (below the hidden topmost window now),
// the focus going away and coming back to it, and the same call for a window that went.
#include "tests/linuxlayer/win32/contract/probe.h"

namespace {

constexpr UINT InPlaceWithoutActivation = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

std::string StylesText(HWND hWnd) {
    Fresh();
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
    const std::string styleError = LastErrorText();
    Fresh();
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_EXSTYLE));
    return "style " + Hex(style) + ", " + styleError + "; extended " + Hex(exStyle) + ", " +
           LastErrorText();
}

std::string PlacedText(HWND hWnd) {
    Fresh();
    const BOOL placed =
        SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, InPlaceWithoutActivation);
    const std::string error = LastErrorText();
    return std::to_string(placed) + "; " + error + "; received: " + Received();
}

} // namespace

void PlacementCases(Answers& answers) {
    answers.BeginCase("placement");
    const HWND window = ProgramWindow(true);
    answers.Add("CreateWindowExA(the program's class and styles)",
                WindowName(window) + "; received: " + Received());
    UpdateWindow(window);
    answers.Add("UpdateWindow(the window)", "received: " + Received());
    answers.Add("the window after its first messages", Pump());
    answers.Add("GetWindowLongA(GWL_STYLE, GWL_EXSTYLE)", StylesText(window));
    answers.Add("SetWindowPos(HWND_NOTOPMOST, in place, without activation)",
                PlacedText(window));
    answers.Add("GetWindowLongA(GWL_STYLE, GWL_EXSTYLE) after it", StylesText(window));
    answers.Add("the window after it", AreaText(window));
    answers.Add("the messages after it", Pump());
    answers.Add("SetWindowPos(HWND_NOTOPMOST) of a window no longer topmost",
                PlacedText(window));
    if (OtherApplicationTakesFocus(window)) {
        answers.Add("another application's window takes the focus", Pump());
        OtherApplicationGivesFocusBack(window);
        answers.Add("it gives the focus back to the window", Pump());
        answers.Add("the window once back", StylesText(window) + "; " + AreaText(window));
        OtherApplicationEnds();
        answers.Add("it ends", Pump());
    } else {
        answers.Add("another application", "did not start");
    }
    Fresh();
    DefWindowProcA(window, WM_CLOSE, 0, 0);
    answers.Add("DefWindowProcA(WM_CLOSE)", Received());
    answers.Add("SetWindowPos(HWND_NOTOPMOST) of the window that went", PlacedText(window));
    answers.Add("GetWindowLongA(GWL_STYLE, GWL_EXSTYLE) of the window that went",
                StylesText(window));
}
