// The application's activation: another application's window takes the focus and gives
// it back, while the program's window lives, and again once the thread has no visible
// window left, when nothing may reach the windows that are gone.
#include "tests/linuxlayer/win32/contract/probe.h"

void ActivationCases(Answers& answers, HWND window, const std::string& name) {
    answers.BeginCase(name);
    if (!OtherApplicationTakesFocus(window)) {
        answers.Add("another application", "did not start");
        return;
    }
    answers.Add("another application's window takes the focus", Pump());
    OtherApplicationGivesFocusBack();
    answers.Add("it gives the focus back to the window", Pump());
    OtherApplicationEnds();
    answers.Add("it ends", Pump());
}
