// The calls around the window that the program and the engine make: the cursor, WinMM's
// clock, d3d8.dll's loading, the standard error handle and the path calls.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <cstring>

namespace {

// The count starts at 0xDEAD, so a call that leaves it untouched answers "written 57005", while
// one that clears it answers "written 0".
std::string WriteText(HANDLE handle, const char* text) {
    DWORD written = 0xDEAD;
    Fresh();
    const BOOL done =
        WriteFile(handle, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    return std::to_string(done) + "; written " + std::to_string(written) + "; " +
           LastErrorText();
}

// GetCurrentDirectoryA returns the length without the terminator when the name fits, and the size
// it needs, terminator included, when it does not. A result of MAX_PATH or more therefore means
// the buffer holds no usable name, and the answer is an empty string, as it is when the call fails
// with 0.
std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length < MAX_PATH ? std::string(buffer, length) : std::string();
}

} // namespace

// Puts the result in terms of the current directory, so that the answer reads the same wherever
// the probe runs. With a directory of 7 characters and "texture.bmp" of 11, the full name has 7 +
// 1 + 11 = 19: a result of 19 means that it fitted, 20 that the buffer was too small and the
// terminator is counted. The 1 is the backslash between them, so the name must be relative and the
// directory not a drive's root.
std::string FullPathText(const std::string& name, DWORD bufferLength) {
    const size_t full = CurrentDirectory().size() + 1 + name.size();
    std::string buffer(bufferLength, '#');
    Fresh();
    // A length of 0 goes with a null buffer, the form that only asks for the size.
    const DWORD result = GetFullPathNameA(name.c_str(), bufferLength,
                                          bufferLength > 0 ? buffer.data() : nullptr, nullptr);
    std::string text;
    if (result == full) {
        text = "the full name's length";
    } else if (result == full + 1) {
        text = "the full name's length + 1";
    } else {
        text = std::to_string(result);
    }
    return text + "; " + LastErrorText();
}

// The first answer depends on the cursor that earlier messages left behind, so this has to run
// after the WM_SETCURSOR cases in WindowCases.
void CursorCases(Answers& answers) {
    answers.BeginCase("cursor");
    Fresh();
    const HCURSOR before = SetCursor(nullptr);
    answers.Add("SetCursor(null) after the default procedure's WM_SETCURSOR",
                (before == nullptr ? "null" : "a cursor") + std::string("; ") +
                    LastErrorText());
    answers.Add("SetCursor(null) again", SetCursor(nullptr) == nullptr ? "null" : "a cursor");
    std::string counts;
    // ShowCursor returns the display count after each change. From a count of 0 the answers are
    // -1, -2, -1, 0, 1.
    for (const BOOL show : {FALSE, FALSE, TRUE, TRUE, TRUE}) {
        counts += (counts.empty() ? "" : ", ") + std::to_string(ShowCursor(show));
    }
    answers.Add("ShowCursor(FALSE, FALSE, TRUE, TRUE, TRUE)", counts);
    // The loop shows once more than it hides; this call brings the count back to where it began.
    ShowCursor(FALSE);
}

void ClockCases(Answers& answers) {
    answers.BeginCase("clock");
    const DWORD first = timeGetTime();
    const DWORD second = timeGetTime();
    // The unsigned difference stays right when the clock wraps between the readings: 0 -
    // 0xFFFFFFFF is 1.
    answers.Add("timeGetTime() twice at once",
                second - first <= 1 ? "the same millisecond or the next" : "further apart");
    Elapse(100);
    const DWORD later = timeGetTime() - second;
    // The bounds leave room for a coarse timer on the low side and a late wake-up on the high
    // side. Anything outside them is answered as the number itself.
    answers.Add("timeGetTime() after 100 ms", later >= 90 && later <= 250
                                                  ? "100 ms on, to within the scheduler"
                                                  : std::to_string(later) + " ms on");
    // Posted to no window, this is a thread message. The peek below takes the first message it
    // finds, so the queue has to be empty beforehand or another message's time would be measured.
    PostMessageA(nullptr, WM_USER + 9, 9, 0);
    MSG msg{};
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    const DWORD now = timeGetTime();
    answers.Add("a posted message's time",
                now - msg.time <= 20 ? "timeGetTime's when posted" : "another clock's");
}

void ModuleCases(Answers& answers) {
    answers.BeginCase("module");
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    const std::string path = std::string(system, length < MAX_PATH ? length : 0) + "\\d3d8.dll";
    Fresh();
    // The altered search path is defined only for a full path, which is why the system directory
    // is put in front of the name.
    const HMODULE first = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    answers.Add("LoadLibraryExA(system\\d3d8.dll)",
                (first != nullptr ? "a module; " : "null; ") + LastErrorText());
    Fresh();
    // The first reference must still be held here: a bare name finds a module that is already
    // loaded, and the load only adds a reference to it.
    const HMODULE second = LoadLibraryExA("d3d8.dll", nullptr, 0);
    answers.Add("LoadLibraryExA(d3d8.dll) again, by its bare name",
                (second == first ? "the same module; " : "another module; ") + LastErrorText());
    Fresh();
    // One call for each of the two loads, so the references taken in this case are given back.
    const BOOL freed = FreeLibrary(second);
    const BOOL freedAgain = FreeLibrary(first);
    answers.Add("FreeLibrary twice", std::to_string(freed) + ", " + std::to_string(freedAgain) +
                                         "; " + LastErrorText());
    Fresh();
    // With a size of 0 the call counts the terminator too: for a directory of 19 characters the
    // first call returned 19 and this one should return 20.
    answers.Add("GetSystemDirectoryA(0)", GetSystemDirectoryA(nullptr, 0) == length + 1
                                              ? "the path's length + 1"
                                              : "another size");
}

void HandleCases(Answers& answers) {
    answers.BeginCase("handle");
    Fresh();
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // GetStdHandle has two ways to give no handle: null when the process has none, and
    // INVALID_HANDLE_VALUE when the call fails.
    answers.Add("GetStdHandle(STD_ERROR_HANDLE)",
                (error != nullptr && error != INVALID_HANDLE_VALUE ? "a handle; " : "none; ") +
                    LastErrorText());
    answers.Add("WriteFile(standard error, 6 bytes)", WriteText(error, "probe\n"));
    answers.Add("WriteFile(null)", WriteText(nullptr, "probe\n"));
    answers.Add("WriteFile(INVALID_HANDLE_VALUE)", WriteText(INVALID_HANDLE_VALUE, "probe\n"));
    answers.Add("WriteFile(standard error, 0 bytes)", WriteText(error, ""));
}

void PathCases(Answers& answers) {
    answers.BeginCase("path");
    const std::string current = CurrentDirectory();
    const auto length = static_cast<DWORD>(current.size());
    std::string buffer(MAX_PATH, '#');
    Fresh();
    const DWORD copied = GetCurrentDirectoryA(MAX_PATH, buffer.data());
    answers.Add("GetCurrentDirectoryA(MAX_PATH)",
                (copied == length ? "the length; " : "another length; ") + LastErrorText());
    Fresh();
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    answers.Add("GetCurrentDirectoryA(0)",
                (needed == length + 1 ? "the length + 1; " : "another size; ") +
                    LastErrorText());
    answers.Add("GetFullPathNameA(texture.bmp, MAX_PATH)",
                FullPathText("texture.bmp", MAX_PATH));
    answers.Add("GetFullPathNameA(texture.bmp, 0)", FullPathText("texture.bmp", 0));
    // The name alone fills MAX_PATH, so with the directory in front it cannot fit the first
    // buffer. The second, twice as long, has room for both.
    const std::string longName(MAX_PATH, 'a');
    answers.Add("GetFullPathNameA(MAX_PATH letters, MAX_PATH)",
                FullPathText(longName, MAX_PATH));
    answers.Add("GetFullPathNameA(MAX_PATH letters, 2 * MAX_PATH)",
                FullPathText(longName, 2 * MAX_PATH));
    // The longest name that still fits. With a directory of 7 characters it has 260 - 2 - 7 = 251
    // letters, and 7 + 1 + 251 = 259 leaves exactly one place for the terminator. The subtraction
    // is unsigned, so the directory may have at most MAX_PATH - 2 characters.
    const std::string nearly(MAX_PATH - 2 - current.size(), 'b');
    answers.Add("GetFullPathNameA(a name whose full path is MAX_PATH - 1 long, MAX_PATH)",
                FullPathText(nearly, MAX_PATH));
    Fresh();
    const DWORD empty = GetFullPathNameA("", MAX_PATH, buffer.data(), nullptr);
    answers.Add("GetFullPathNameA(\"\", MAX_PATH)",
                std::to_string(empty) + "; " + LastErrorText());
}
