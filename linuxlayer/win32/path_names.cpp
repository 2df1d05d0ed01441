// The Linux layer's current directory and full path names, resolved as Windows resolves
// them: '/' and '\' both separate, a relative name continues the current directory, a
// rooted one ("\x") starts at its drive or share, a drive-relative one ("D:x") at the
// current directory when it is on that drive and else at the drive's root; "." and ".."
// go, never above the root, and so do the trailing dots and spaces of the last
// component. "\\?\" and "\\.\" device paths are not modelled.
#include "linuxlayer/control/path_names_control.h"
#include "linuxlayer/control/trace.h"

#include <cctype>
#include <cstring>
#include <vector>
#include <windows.h>

namespace layer {
namespace {

struct Model {
    PathSettings settings;
};

Model& M() {
    static auto* model = new Model;
    return *model;
}

constexpr DWORD ErrorFilenameExcedRange = 206;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDrive(const std::string& name) {
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
           name[1] == ':';
}

// A name's root ("C:" or "\\server\share") and what follows it; the root is empty for a
// name that has none of its own.
struct Split {
    std::string root;
    std::string rest;
};

Split SplitRoot(const std::string& name) {
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
        size_t end = 2;
        for (int part = 0; part < 2; ++part) { // the server, then the share
            while (end < name.size() && !IsSeparator(name[end])) {
                ++end;
            }
            if (part == 0 && end < name.size()) {
                ++end;
            }
        }
        std::string root = name.substr(0, end);
        for (char& c : root) {
            c = IsSeparator(c) ? '\\' : c;
        }
        return {root, name.substr(end)};
    }
    if (HasDrive(name)) {
        return {name.substr(0, 2), name.substr(2)};
    }
    return {"", name};
}

bool SameDrive(const std::string& a, const std::string& b) {
    return a.size() == 2 && b.size() == 2 &&
           std::tolower(static_cast<unsigned char>(a[0])) ==
               std::tolower(static_cast<unsigned char>(b[0]));
}

// The root and the path under it that the name means, before "." and ".." are resolved.
Split Anchored(const std::string& name, const std::string& currentDirectory) {
    const Split current = SplitRoot(currentDirectory);
    const Split own = SplitRoot(name);
    const bool rooted = !own.rest.empty() && IsSeparator(own.rest[0]);
    if (own.root.empty()) {
        return rooted ? Split{current.root, own.rest}
                      : Split{current.root, current.rest + "\\" + own.rest};
    }
    if (rooted || own.root.size() != 2) {
        return own;
    }
    // "D:x": relative to the current directory if that is on D:, else to D:'s root.
    return SameDrive(own.root, current.root)
               ? Split{current.root, current.rest + "\\" + own.rest}
               : own;
}

std::string FullPathName(const std::string& name, const std::string& currentDirectory) {
    const Split anchored = Anchored(name, currentDirectory);
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= anchored.rest.size(); ++i) {
        if (i < anchored.rest.size() && !IsSeparator(anchored.rest[i])) {
            part += anchored.rest[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    const bool endsInSeparator = !name.empty() && IsSeparator(name.back());
    if (!parts.empty() && !endsInSeparator) {
        std::string& last = parts.back();
        while (!last.empty() && (last.back() == '.' || last.back() == ' ')) {
            last.pop_back();
        }
        if (last.empty()) {
            parts.pop_back();
        }
    }
    std::string full = anchored.root;
    for (const std::string& p : parts) {
        full += "\\" + p;
    }
    // A drive's root ends in its separator; a share's only when the name did.
    const bool share = anchored.root.size() > 2;
    if ((parts.empty() && !share) || endsInSeparator) {
        full += "\\";
    }
    return full;
}

// Windows's answer for a text that the buffer takes or not: its length, copied; or, for a
// buffer too small, the size it needs, with the buffer left alone.
DWORD Answer(const std::string& text, DWORD bufferLength, LPSTR buffer) {
    const auto length = static_cast<DWORD>(text.size());
    if (bufferLength <= length) {
        return length + 1;
    }
    std::memcpy(buffer, text.c_str(), length + 1);
    return length;
}

} // namespace

PathSettings& Paths() {
    return M().settings;
}

void ResetPaths() {
    M() = Model{};
}

} // namespace layer

using namespace layer;

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    const DWORD result = Answer(M().settings.currentDirectory, nBufferLength, lpBuffer);
    Log("GetCurrentDirectoryA(" + std::to_string(nBufferLength) + ") -> " +
        std::to_string(result));
    return result;
}

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                              LPSTR* lpFilePart) {
    DWORD result = 0;
    std::string full;
    if (lpFileName != nullptr && *lpFileName != '\0') {
        full = FullPathName(lpFileName, M().settings.currentDirectory);
    }
    // The ANSI call takes full paths shorter than MAX_PATH only, as the documentation
    // says and Wine does, whatever the buffer.
    if (full.size() >= MAX_PATH) {
        SetLastError(ErrorFilenameExcedRange);
    } else if (!full.empty()) {
        result = Answer(full, nBufferLength, lpBuffer);
        if (result < nBufferLength && lpFilePart != nullptr) {
            const size_t name = full.rfind('\\') + 1;
            *lpFilePart = name < full.size() ? lpBuffer + name : nullptr;
        }
    }
    std::string line = "GetFullPathNameA(" + Quoted(lpFileName) + ", " +
                       std::to_string(nBufferLength) + ") -> " + std::to_string(result);
    // Appended, not " " + Quoted(...): GCC 12 at -O3 takes a one-character literal followed
    // by a string for an overlapping copy (-Wrestrict).
    if (!full.empty()) {
        line.append(" ").append(Quoted(full.c_str()));
    }
    Log(line);
    return result;
}
