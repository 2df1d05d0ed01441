// Brings each engine test up on the Linux layer's models at their defaults, with a window
// for the device, and fails it if the models found an error in how they were called.
#include "tests/quarn/engine_test.h"

#include "linuxlayer/control/d3d8_control.h"
#include "linuxlayer/control/local_time_control.h"
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/module_control.h"
#include "linuxlayer/control/output_handles_control.h"
#include "linuxlayer/control/path_names_control.h"
#include "tests/support/picture_file.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

constexpr const char* WindowClass = "EngineTestClass";

LRESULT CALLBACK DefaultProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

bool RegisterWindowClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefaultProcedure;
    windowClass.lpszClassName = WindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

} // namespace

// Runs once the members are constructed, so the working directory is already `files` when the
// models are reset.
void EngineTest::SetUp() {
    layer::ResetD3d();
    layer::ResetModules();
    layer::ResetOutputs();
    layer::ResetModelErrors();
    layer::ResetLocalTime();
    layer::ResetPaths();
    window = Window(1024, 768);
    // A fatal failure here makes the framework skip the test body, so no test runs without a
    // window.
    ASSERT_NE(window, nullptr);
}

EngineTest::NoModelErrors::~NoModelErrors() {
    // An EXPECT, since a fatal assertion cannot be used in a destructor; the framework still
    // counts it against the running test.
    EXPECT_THAT(layer::ModelErrors(), testing::IsEmpty());
}

EngineTest::InDirectory::InDirectory(const std::string& path)
    : previous(std::filesystem::current_path()) {
    // `previous` is read before this change, so the destructor can go back to it.
    std::filesystem::current_path(path);
}

EngineTest::InDirectory::~InDirectory() {
    std::filesystem::current_path(previous);
}

HWND EngineTest::Window(LONG width, LONG height) {
    // A class name can be registered only once per process, so the first call registers it and
    // later calls reuse the result.
    static const bool registered = RegisterWindowClass();
    // A popup without a frame is all client area, so the size needs no adjusting.
    return registered ? CreateWindowExA(WS_EX_TOPMOST, WindowClass, "", WS_POPUP | WS_VISIBLE,
                                        0, 0, width, height, nullptr, nullptr, nullptr, nullptr)
                      : nullptr;
}

bool EngineTest::InitDevice(HWND deviceWindow, AcceptDeviceCallback accept) {
    return manager.Init(deviceWindow, nullptr, 800, 600, 16, 16, 0, false, false, accept);
}

uint16_t EngineTest::LoadPicture(uint32_t width, const std::vector<uint32_t>& pixels) {
    // Not an ASSERT, which would need a void function; after a failed Init the load is still
    // tried.
    EXPECT_TRUE(InitDevice(window));
    const std::string path = files.Write("picture.bmp", bmptest::PictureFile(width, pixels));
    return textures.LoadFromFile(path.c_str());
}

std::vector<std::string> EngineTest::LogLines() {
    std::vector<std::string> lines;
    const std::string& text = layer::StandardErrorText();
    size_t start = 0;
    // For "a\nb", `end` is 1, "a\n" is stored and `start` becomes 2; the next search finds
    // nothing.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start + 1));
    }
    // Keeps a last line without a newline, "b" above; text that is empty or ends in a newline adds
    // no empty entry.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}
