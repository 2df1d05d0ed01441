// The keys a user can press, pressed on the program's window as the keyboard presses them:
// every key of a keyboard alone and with Alt held, keys held down until they repeat, and
// a key pressed while another application is active. Each answer gives what the thread
// retrieved, TranslateMessage's characters among it, and what the procedure received,
// the default procedure's system commands with them.
#include "tests/linuxlayer/win32/contract/probe.h"

#include <vector>

namespace {

struct Key {
    const char* name;
    WORD virtualKey;
};

// The keys of a 104-key keyboard by their virtual keys, as a US layout gives them.
const Key Keyboard[] = {
    {"Escape", 0x1B},
    {"F1", 0x70},
    {"F2", 0x71},
    {"F3", 0x72},
    {"F4", 0x73},
    {"F5", 0x74},
    {"F6", 0x75},
    {"F7", 0x76},
    {"F8", 0x77},
    {"F9", 0x78},
    {"F10", 0x79},
    {"F11", 0x7A},
    {"F12", 0x7B},
    {"PrintScreen", 0x2C},
    {"ScrollLock", 0x91},
    {"Pause", 0x13},
    {"`", 0xC0},
    {"1", '1'},
    {"2", '2'},
    {"3", '3'},
    {"4", '4'},
    {"5", '5'},
    {"6", '6'},
    {"7", '7'},
    {"8", '8'},
    {"9", '9'},
    {"0", '0'},
    {"-", 0xBD},
    {"=", 0xBB},
    {"Backspace", 0x08},
    {"Tab", 0x09},
    {"Q", 'Q'},
    {"W", 'W'},
    {"E", 'E'},
    {"R", 'R'},
    {"T", 'T'},
    {"Y", 'Y'},
    {"U", 'U'},
    {"I", 'I'},
    {"O", 'O'},
    {"P", 'P'},
    {"[", 0xDB},
    {"]", 0xDD},
    {"\\", 0xDC},
    {"CapsLock", 0x14},
    {"A", 'A'},
    {"S", 'S'},
    {"D", 'D'},
    {"F", 'F'},
    {"G", 'G'},
    {"H", 'H'},
    {"J", 'J'},
    {"K", 'K'},
    {"L", 'L'},
    {";", 0xBA},
    {"'", 0xDE},
    {"Enter", 0x0D},
    {"Shift", 0x10},
    {"Z", 'Z'},
    {"X", 'X'},
    {"C", 'C'},
    {"V", 'V'},
    {"B", 'B'},
    {"N", 'N'},
    {"M", 'M'},
    {",", 0xBC},
    {".", 0xBE},
    {"/", 0xBF},
    {"Ctrl", 0x11},
    {"LeftWindows", 0x5B},
    {"Alt", 0x12},
    {"Space", 0x20},
    {"RightWindows", 0x5C},
    {"Menu", 0x5D},
    {"Insert", 0x2D},
    {"Home", 0x24},
    {"PageUp", 0x21},
    {"Delete", 0x2E},
    {"End", 0x23},
    {"PageDown", 0x22},
    {"Up", 0x26},
    {"Left", 0x25},
    {"Down", 0x28},
    {"Right", 0x27},
    {"NumLock", 0x90},
    {"Numpad/", 0x6F},
    {"Numpad*", 0x6A},
    {"Numpad-", 0x6D},
    {"Numpad7", 0x67},
    {"Numpad8", 0x68},
    {"Numpad9", 0x69},
    {"Numpad+", 0x6B},
    {"Numpad4", 0x64},
    {"Numpad5", 0x65},
    {"Numpad6", 0x66},
    {"Numpad1", 0x61},
    {"Numpad2", 0x62},
    {"Numpad3", 0x63},
    {"Numpad0", 0x60},
    {"Numpad.", 0x6E},
};

constexpr WORD Alt = 0x12;

bool Toggles(WORD virtualKey) {
    return virtualKey == 0x14 || virtualKey == 0x90 || virtualKey == 0x91;
}

// The strokes of one key, pressed and released; a key that toggles a lock is pressed twice,
// so that the lock is as before.
std::vector<KeyStroke> Strike(WORD virtualKey) {
    std::vector<KeyStroke> strokes{{virtualKey, false}, {virtualKey, true}};
    if (Toggles(virtualKey)) {
        strokes.insert(strokes.end(), {{virtualKey, false}, {virtualKey, true}});
    }
    return strokes;
}

std::vector<KeyStroke> WithAlt(std::vector<KeyStroke> strokes) {
    strokes.insert(strokes.begin(), {Alt, false});
    strokes.push_back({Alt, true});
    return strokes;
}

} // namespace

void KeyCases(Answers& answers) {
    answers.BeginCase("key");
    for (const Key& key : Keyboard) {
        answers.Add(key.name, Press(Strike(key.virtualKey)));
    }
    answers.BeginCase("Alt and key");
    for (const Key& key : Keyboard) {
        // Alt+F4 closes the window, which the close cases ask.
        if (key.virtualKey != Alt && key.virtualKey != 0x73) {
            answers.Add(key.name, Press(WithAlt(Strike(key.virtualKey))));
        }
    }
    answers.BeginCase("key held");
    const WORD a = 'A';
    answers.Add("A held for three presses",
                Press({{a, false}, {a, false}, {a, false}, {a, true}}));
    answers.Add("Alt held for three presses", Press({{Alt, false}, {Alt, false}, {Alt, true}}));
    answers.Add("Alt held, A held for two presses",
                Press({{Alt, false}, {a, false}, {a, false}, {a, true}, {Alt, true}}));
    answers.Add("Alt pressed during A",
                Press({{a, false}, {Alt, false}, {Alt, true}, {a, true}}));
    answers.Add("A released after Alt",
                Press({{Alt, false}, {a, false}, {Alt, true}, {a, true}}));
    const WORD f10 = 0x79;
    answers.Add("F10 released during Alt",
                Press({{f10, false}, {Alt, false}, {f10, true}, {Alt, true}}));
    answers.Add("A released without being pressed", Press({{a, true}}));
}
