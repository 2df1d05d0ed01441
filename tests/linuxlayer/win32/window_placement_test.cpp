// The Linux layer's SetWindowPos and GetWindowLongA refuse, as a model error, whatever the
// contract does not ask of them: another place in the order of windows, a move, a resize,
// an activation, or a window long other than the styles.
#include "linuxlayer/control/model_errors.h"
#include "tests/support/model_window.h"
#include "tests/support/named_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using ::PrintTo; // for the cases' names

HWND TopmostPopup() {
    return ModelWindow(WS_EX_TOPMOST, 640, 480);
}

// The name becomes the test's suffix, so it must be unique and made only of letters, digits and
// underscores. Position and size are not varied: the test passes zeros for them.
struct Placement {
    const char* name;
    HWND insertAfter;
    UINT flags;
};

class UnmodelledPlacement : public testing::TestWithParam<Placement> {};

TEST_P(UnmodelledPlacement, IsAModelErrorAndChangesNothing) {
    // Recorded errors outlast a call, and ElementsAre below accepts exactly one entry, so earlier
    // ones must be cleared first.
    layer::ResetModelErrors();
    const HWND window = TopmostPopup();
    ASSERT_NE(window, nullptr);
    const Placement& placement = GetParam();
    EXPECT_FALSE(SetWindowPos(window, placement.insertAfter, 0, 0, 0, 0, placement.flags));
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("SetWindowPos other than out of the topmost windows, in place and "
                            "without activation, which is not modelled"));
    // The topmost style must survive the refusal, even where HWND_NOTOPMOST asked for its removal.
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), WS_EX_TOPMOST);
}

// The first two cases keep all three flags and vary only insertAfter. The last three pass
// HWND_NOTOPMOST and each drop one flag, so each case has a single reason to be refused.
constexpr UINT InPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

INSTANTIATE_TEST_SUITE_P(
    SetWindowPos, UnmodelledPlacement,
    testing::Values(Placement{"IntoTheTopmost", HWND_TOPMOST, InPlace},
                    Placement{"BehindAWindow", reinterpret_cast<HWND>(0x10010), InPlace},
                    Placement{"Moved", HWND_NOTOPMOST, SWP_NOSIZE | SWP_NOACTIVATE},
                    Placement{"Resized", HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOACTIVATE},
                    Placement{"Activated", HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

TEST(GetWindowLongA, OfAnythingButTheStylesIsAModelError) {
    layer::ResetModelErrors();
    const HWND window = TopmostPopup();
    ASSERT_NE(window, nullptr);
    constexpr int WindowProcedureIndex = -4; // GWLP_WNDPROC
    // Zero alone could pass for an ordinary value; the recorded error shows that the index was
    // refused.
    EXPECT_EQ(GetWindowLongA(window, WindowProcedureIndex), 0);
    EXPECT_THAT(layer::ModelErrors(),
                ElementsAre("GetWindowLongA(-4) other than the styles, which is not modelled"));
    // Clears the expected error so that the final check covers only the GWL_STYLE call.
    layer::ResetModelErrors();
    // WS_POPUP is the top bit, which makes the signed LONG result negative; both sides are
    // compared as DWORD.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
              DWORD(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_THAT(layer::ModelErrors(), IsEmpty());
}

} // namespace
