// What the engine's host tests share: the Linux layer's models reset to their defaults
// before each test, a window of a chosen client size to create the device on, the
// engine's log lines, and a scratch directory as the working directory, for the BMP files
// of the texture manager and the engine's log file.
#pragma once

#include "platform/quarn.h"
#include "tests/support/named_cases.h"
#include "tests/support/scratch_directory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class EngineTest : public testing::Test {
protected:
    // Models back to their defaults, the engine's log empty; one 1024x768 window, the
    // size of the model's default desktop.
    void SetUp() override;

    // A new visible popup window with that client area.
    static HWND Window(LONG width, LONG height);
    // The program's request: full screen 800x600 in 16-bit colour, a 16-bit depth buffer,
    // adapter 0, presented at once, on `window`.
    bool InitDevice(HWND window, AcceptDeviceCallback accept = nullptr);
    // Init and a texture from the picture, for the texture manager's tests.
    uint16_t LoadPicture(uint32_t width, const std::vector<uint32_t>& pixels);

    // What the engine wrote to standard error, line by line, each with its newline.
    static std::vector<std::string> LogLines();

    // Declared first, so destroyed last: no model error in the test, the engine objects'
    // destructors included, whatever the test checked.
    struct NoModelErrors {
        ~NoModelErrors();
    } noModelErrors;
    ScratchDirectory files;
    // The working directory is `files` until the engine objects are gone, so that the log
    // file the engine writes there ("quarn.log") is the test's own.
    struct InDirectory {
        explicit InDirectory(const std::string& path);
        ~InDirectory();
        std::string previous;
    } inFiles{files.Path()};
    HWND window = nullptr;
    qD3DManager manager;
    qD3DTextureManager textures;
};
