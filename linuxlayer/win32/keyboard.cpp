// The Linux layer's keyboard: the messages a key's press and release post to the active
// application's window as Wine's server makes them, the keys' state they leave, and
// TranslateMessage's characters on a US layout with no Shift, Ctrl or lock on.
#include "linuxlayer/win32/keyboard.h"

#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/trace.h"
#include "linuxlayer/control/windows_control.h"
#include "linuxlayer/win32/message_queue.h"

#include <optional>
#include <set>
#include <string>

namespace layer {
namespace {

// The keyboard's messages, WM_KEYDOWN to WM_UNICHAR.
constexpr UINT FirstKeyMessage = 0x0100;
constexpr UINT LastKeyMessage = 0x0109;
constexpr WPARAM Shift = 0x10;
constexpr WPARAM Ctrl = 0x11;
constexpr WPARAM CapsLock = 0x14;
constexpr WPARAM NumLock = 0x90;
constexpr WPARAM ScrollLock = 0x91;
constexpr LPARAM AltDown = LPARAM(1) << 29;
constexpr LPARAM WasDown = LPARAM(1) << 30;
constexpr LPARAM Released = LPARAM(1) << 31;

struct Model {
    std::set<WPARAM> down;
    std::set<WPARAM> locksOn;
    // Alt went down and no other key has gone down or up since: its release is then a
    // system key's, which opens the system menu.
    bool altAlone = false;
};

Model& M() {
    static auto* model = new Model;
    return *model;
}

// The keys of a 104-key keyboard by their virtual keys, and the character each gives
// without Shift on a US layout (0: none). The numeric keypad's digits give none with
// Num Lock off.
struct Key {
    WPARAM virtualKey;
    char character;
};
constexpr Key Keyboard[] = {
    {0x08, '\b'}, {0x09, '\t'}, {0x0D, '\r'}, {0x10, 0},    {0x11, 0},   {0x12, 0},
    {0x13, 0},    {0x14, 0},    {0x1B, 0x1B}, {0x20, ' '},  {0x21, 0},   {0x22, 0},
    {0x23, 0},    {0x24, 0},    {0x25, 0},    {0x26, 0},    {0x27, 0},   {0x28, 0},
    {0x2C, 0},    {0x2D, 0},    {0x2E, 0},    {0x5B, 0},    {0x5C, 0},   {0x5D, 0},
    {0x60, 0},    {0x61, 0},    {0x62, 0},    {0x63, 0},    {0x64, 0},   {0x65, 0},
    {0x66, 0},    {0x67, 0},    {0x68, 0},    {0x69, 0},    {0x6A, '*'}, {0x6B, '+'},
    {0x6D, '-'},  {0x6E, '.'},  {0x6F, '/'},  {0x90, 0},    {0x91, 0},   {0xBA, ';'},
    {0xBB, '='},  {0xBC, ','},  {0xBD, '-'},  {0xBE, '.'},  {0xBF, '/'}, {0xC0, '`'},
    {0xDB, '['},  {0xDC, '\\'}, {0xDD, ']'},  {0xDE, '\''},
};

// The key of the keyboard, or none.
std::optional<Key> FindKey(WPARAM virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return Key{virtualKey, static_cast<char>(virtualKey - 'A' + 'a')};
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return Key{virtualKey, static_cast<char>(virtualKey)};
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 11) {
        return Key{virtualKey, 0};
    }
    for (const Key& key : Keyboard) {
        if (key.virtualKey == virtualKey) {
            return key;
        }
    }
    return std::nullopt;
}

bool Toggles(WPARAM virtualKey) {
    return virtualKey == CapsLock || virtualKey == NumLock || virtualKey == ScrollLock;
}

} // namespace

std::vector<WPARAM> KeyboardKeys() {
    std::vector<WPARAM> keys;
    for (WPARAM key = 0; key <= 0xFF; ++key) {
        if (FindKey(key)) {
            keys.push_back(key);
        }
    }
    return keys;
}

bool KeyIsDown(WPARAM virtualKey) {
    return M().down.count(virtualKey) != 0;
}

void StrokeKey(WPARAM virtualKey, bool up) {
    if (!FindKey(virtualKey)) {
        ReportModelError("a stroke of the key " + Hex(virtualKey) +
                         ", which is no key of the keyboard modelled");
        return;
    }
    Model& m = M();
    const bool wasDown = KeyIsDown(virtualKey);
    if (up) {
        m.down.erase(virtualKey);
    } else {
        m.down.insert(virtualKey);
        if (!wasDown && Toggles(virtualKey) && !m.locksOn.erase(virtualKey)) {
            m.locksOn.insert(virtualKey);
        }
    }
    const bool alt = KeyIsDown(VK_MENU);
    // As Wine's server: a key is a system key while Alt is down without Ctrl, F10 always,
    // and Alt's own release when no other key came between its press and it.
    bool system = (alt && !KeyIsDown(Ctrl)) || virtualKey == VK_F10;
    if (virtualKey == VK_MENU) {
        system = up ? m.altAlone : true;
        m.altAlone = !up;
    } else if (alt) {
        m.altAlone = false;
    }
    const UINT message =
        up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    const LPARAM lParam =
        1 | (alt ? AltDown : 0) | (wasDown || up ? WasDown : 0) | (up ? Released : 0);
    if (const HWND focus = FocusWindow()) {
        PostInput(focus, message, virtualKey, lParam);
    }
}

} // namespace layer

using namespace layer;

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    Log("TranslateMessage" +
        Arguments(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam));
    // Wine's answer for the keyboard's other messages, a character's too: TRUE.
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) {
        return lpMsg->message >= FirstKeyMessage && lpMsg->message <= LastKeyMessage ? TRUE
                                                                                     : FALSE;
    }
    // The key's character, posted behind whatever is queued already.
    const WPARAM virtualKey = lpMsg->wParam;
    const std::optional<Key> key = FindKey(virtualKey);
    if (!key) {
        ReportModelError("TranslateMessage of the key " + Hex(virtualKey) +
                         ", which is no key of the keyboard modelled");
        return TRUE;
    }
    if (key->character == 0) {
        return TRUE;
    }
    if (KeyIsDown(Shift) || KeyIsDown(Ctrl) || !M().locksOn.empty()) {
        ReportModelError("TranslateMessage of the key " + Hex(virtualKey) +
                         " with Shift, Ctrl or a lock on, whose character is not modelled");
        return TRUE;
    }
    Post(lpMsg->hwnd, lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
         static_cast<unsigned char>(key->character), lpMsg->lParam);
    return TRUE;
}
