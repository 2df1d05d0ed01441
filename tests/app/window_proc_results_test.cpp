// What WndProc returns: 0 for the messages it handles; for WM_SETCURSOR, after hiding the
// cursor, and for every other message, the result of DefWindowProcA, called with the same
// four arguments. Called in-process on windows of the layer's own, one per case, whose
// DefWindowProcA gives each message a result of its own.
#include "app/shell_state.h"
#include "linuxlayer/control/message_queue_control.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

constexpr char ClassName[] = "WndProcResults";

struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool passedOn; // to DefWindowProcA, whose result WndProc returns; else WndProc returns 0
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

const MessageCase MessageCases[] = {
    {"Destroy", WM_DESTROY, 0, 0, false},
    {"Activated", WM_ACTIVATEAPP, TRUE, 0, false},
    {"Deactivated", WM_ACTIVATEAPP, FALSE, 0, false},
    {"EscapeDown", WM_KEYDOWN, VK_ESCAPE, 1, false},
    {"SetCursor", WM_SETCURSOR, 0x10010 /* the window under the cursor */,
     HTCLIENT | WM_MOUSEMOVE << 16, true},
    {"OtherKeyDown", WM_KEYDOWN, 'A', 1, true},
    {"EscapeAsSystemKey", WM_SYSKEYDOWN, VK_ESCAPE, 1 | LPARAM(1) << 29, true},
    {"Close", WM_CLOSE, 0, 0, true},
    {"Paint", WM_PAINT, 0, 0, true},
    {"MouseMove", WM_MOUSEMOVE, 0, 0x00200010, true},
};

class WndProcResult : public testing::TestWithParam<MessageCase> {
protected:
    static void SetUpTestSuite() {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WndProc;
        windowClass.lpszClassName = ClassName;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
    }

    // A window of its own for each case: a WM_CLOSE destroys the one it reaches.
    void SetUp() override {
        hWnd = CreateWindowExA(0, ClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr);
    }

    // The DefWindowProcA calls that the lines logged from `first` on record.
    static std::vector<std::string> DefaultCallsSince(size_t first) {
        std::vector<std::string> calls;
        for (size_t i = first; i < layer::Events().size(); ++i) {
            if (layer::Events()[i].starts_with("DefWindowProcA(")) {
                calls.push_back(layer::Events()[i]);
            }
        }
        return calls;
    }

    HWND hWnd = nullptr;
};

TEST_P(WndProcResult, IsZeroWhenHandledElseDefWindowProcsResult) {
    const MessageCase& c = GetParam();
    const size_t before = layer::Events().size();
    const LRESULT result = WndProc(hWnd, c.message, c.wParam, c.lParam);
    const std::vector<std::string> defaultCalls = DefaultCallsSince(before);

    if (!c.passedOn) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(defaultCalls.empty()) << defaultCalls.front();
        return;
    }
    EXPECT_EQ(result, layer::DefaultWindowResult(c.message));
    // The first call is WndProc's own; a WM_CLOSE's destruction may add more.
    ASSERT_FALSE(defaultCalls.empty());
    EXPECT_EQ(defaultCalls.front(),
              "DefWindowProcA(" + layer::Handle(hWnd) + ", " + layer::MessageName(c.message) +
                  ", " + layer::Hex(c.wParam) + ", " + layer::Hex(uint64_t(c.lParam)) + ")");
}

INSTANTIATE_TEST_SUITE_P(Messages, WndProcResult, testing::ValuesIn(MessageCases),
                         [](const testing::TestParamInfo<MessageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
