// The application's activation: another application's window takes the focus and gives
// it back, while the program's window lives, and again once the thread has no visible
// window left, when nothing may reach the windows that are gone, and once more for a
// window that goes while the deactivation is on its way.
#include "tests/linuxlayer/win32/contract/probe.h"

void ActivationCases(Answers& answers, HWND window, const std::string& name) {
    answers.BeginCase(name);
    ActivationMessages();
    if (!OtherApplicationTakesFocus(window)) {
        answers.Add("another application", "did not start");
        return;
    }
    answers.Add("another application's window takes the focus", Pump());
    answers.Add("another application's window takes the focus, beside WM_ACTIVATEAPP",
                ActivationMessages());
    // The keyboard's input goes to the active application's window.
    StrokeKeys({{'A', false}, {'A', true}});
    answers.Add("a key pressed meanwhile", Pump());
    OtherApplicationGivesFocusBack(window);
    answers.Add("it gives the focus back to the window", Pump());
    answers.Add("it gives the focus back to the window, beside WM_ACTIVATEAPP",
                ActivationMessages());
    OtherApplicationEnds();
    answers.Add("it ends", Pump());
    ActivationMessages();
}

void LateDeactivationCases(Answers& answers) {
    answers.BeginCase("deactivation after the window went");
    const HWND window = ProgramWindow(true);
    answers.Add("CreateWindowExA(the program's class and styles)",
                WindowName(window) + "; received: " + Received());
    if (!OtherApplicationTakesFocus(window, false)) {
        answers.Add("another application", "did not start");
        return;
    }
    Fresh();
    const LRESULT closed = DefWindowProcA(window, WM_CLOSE, 0, 0);
    answers.Add("DefWindowProcA(WM_CLOSE) before the deactivation is retrieved",
                Hex(static_cast<uintptr_t>(closed)) + "; received: " + Received());
    answers.Add("the deactivation retrieved", Pump());
    OtherApplicationGivesFocusBack(window);
    answers.Add("the focus given back to the window that went", Pump());
    OtherApplicationEnds();
    answers.Add("it ends", Pump());
}
