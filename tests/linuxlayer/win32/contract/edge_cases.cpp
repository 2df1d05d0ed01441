// The edges a user's run can reach: full paths at and past MAX_PATH from a deep current
// folder, drive letters in either case and shares' roots; the queue's range with one zero
// end, SC_KEYMENU and SC_CLOSE with their low four bits set, a class name that only begins
// with a registered one, a window painted twice, the last error read twice, a hidden
// window destroyed beside the active one and the keys still queued for a window that goes.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <cctype>

namespace {

// The full path GetFullPathNameA gives the name, with the current directory shown as
// "CURRENT" and its drive as "DRIVE:" in the case it came in.
std::string Resolved(const std::string& name, const std::string& current) {
    char buffer[2 * MAX_PATH];
    Fresh();
    const DWORD length = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) {
        return std::to_string(length) + "; " + LastErrorText();
    }
    std::string path(buffer, length);
    if (path.compare(0, current.size(), current) == 0) {
        path = "CURRENT" + path.substr(current.size());
    } else if (path.size() >= 2 && path[1] == ':' &&
               std::toupper(static_cast<unsigned char>(path[0])) ==
                   std::toupper(static_cast<unsigned char>(current[0]))) {
        path =
            std::string(std::isupper(static_cast<unsigned char>(path[0])) ? "DRIVE" : "drive") +
            path.substr(1);
    }
    return path;
}

} // namespace

void DeepFolderCases(Answers& answers) {
    answers.BeginCase("deep folder");
    const std::string name = "texture.bmp";
    struct Length {
        const char* name;
        size_t full;
    };
    for (const Length& length :
         {Length{"MAX_PATH - 2", MAX_PATH - 2}, Length{"MAX_PATH - 1", MAX_PATH - 1},
          Length{"MAX_PATH", MAX_PATH}, Length{"MAX_PATH + 1", MAX_PATH + 1}}) {
        const std::string full = length.name;
        if (!EnterFolderOfLength(length.full - name.size() - 1)) {
            answers.Add("a folder for a full name " + full + " long", "could not be made");
            continue;
        }
        answers.Add("GetFullPathNameA(texture.bmp, MAX_PATH), the full name " + full + " long",
                    FullPathText(name, MAX_PATH));
        answers.Add("GetFullPathNameA(texture.bmp, 2 * MAX_PATH), the full name " + full +
                        " long",
                    FullPathText(name, 2 * MAX_PATH));
        LeaveFolder();
    }
}

void EdgeCases(Answers& answers, HWND hidden) {
    answers.BeginCase("path edges");
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    const std::string current(buffer, length < MAX_PATH ? length : 0);
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(current[0])));
    const std::string smallLetter(1, drive);
    const std::string capitalLetter(1, static_cast<char>(std::toupper(drive)));
    struct Name {
        const char* what;
        std::string name;
    };
    for (const Name& name :
         {Name{"d:x, the current drive in small letters", smallLetter + ":x"},
          Name{"d:\\x, the current drive in small letters", smallLetter + ":\\x"},
          Name{"D:x, the current drive in capitals", capitalLetter + ":x"},
          Name{"\\\\server\\share", "\\\\server\\share"},
          Name{"\\\\server\\share\\", "\\\\server\\share\\"},
          Name{"\\\\server\\share\\..\\..\\x", "\\\\server\\share\\..\\..\\x"},
          Name{"\\\\server", "\\\\server"}, Name{"//server/share/x", "//server/share/x"}}) {
        answers.Add(std::string("GetFullPathNameA(") + name.what + ")",
                    Resolved(name.name, current));
    }

    answers.BeginCase("edges");
    const HWND window = ProgramWindow(true);
    answers.Add("CreateWindowExA(the program's class and styles)",
                WindowName(window) + "; received: " + Received());
    Fresh();
    UpdateWindow(window);
    Fresh();
    const BOOL updated = UpdateWindow(window);
    answers.Add("UpdateWindow twice",
                std::to_string(updated) + "; " + LastErrorText() + "; received: " + Received());
    // The pointer's messages for a window shown under it come when the X server says, or
    // not at all under a window manager: taken before the cases, and not answers.
    Pump();
    ActivationMessages();
    for (const char* name : {"Win32ProbeClas", "Win32ProbeClassX"}) {
        Fresh();
        const HWND made = CreateWindowExA(WS_EX_TOPMOST, name, "", WS_POPUP, 0, 0, 10, 10,
                                          nullptr, nullptr, nullptr, nullptr);
        answers.Add(std::string("CreateWindowExA(") + name + ")",
                    (made != nullptr ? "a window; " : "null; ") + LastErrorText());
    }
    DWORD written = 0;
    Fresh();
    WriteFile(nullptr, "x", 1, &written, nullptr);
    const DWORD first = GetLastError();
    answers.Add("GetLastError twice after WriteFile(null)",
                std::to_string(first) + ", " + std::to_string(GetLastError()));

    // The message above the range first: a range from 0 passes only what is below its end.
    PostMessageA(window, WM_USER + 13, 13, 0);
    PostMessageA(window, WM_USER + 12, 12, 0);
    MSG msg{};
    Fresh();
    BOOL found = PeekMessageA(&msg, window, WM_USER + 12, 0, PM_NOREMOVE);
    answers.Add("PeekMessageA(window, WM_USER+12, 0, PM_NOREMOVE)",
                PeekText(found, msg) + "; " + LastErrorText());
    Fresh();
    found = PeekMessageA(&msg, window, 0, WM_USER + 12, PM_REMOVE);
    answers.Add("PeekMessageA(window, 0, WM_USER+12, PM_REMOVE)",
                PeekText(found, msg) + "; " + LastErrorText());

    answers.Add("the queue after", Drained());

    Fresh();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_KEYMENU | 0x3, 0);
    answers.Add("DefWindowProcA(WM_SYSCOMMAND SC_KEYMENU | 3)",
                LastErrorText() + "; received: " + Received());
    Fresh();
    DefWindowProcA(hidden, WM_CLOSE, 0, 0);
    answers.Add("DefWindowProcA(the hidden window, WM_CLOSE)",
                LastErrorText() + "; received: " + Received());

    // Pressed, and not yet retrieved when the window goes.
    StrokeKeys({{'A', false}, {'A', true}});
    Fresh();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    answers.Add("DefWindowProcA(WM_SYSCOMMAND SC_CLOSE | 3)",
                LastErrorText() + "; received: " + Received());
    answers.Add("the queue after the window went", Drained());
    ActivationMessages();
}
