// Keeps the layer's trace lines in memory and writes each to the sink the moment it is
// logged, and spells the values in them (numbers, pointers, quoted texts, floats, the
// names that tests give handles) one way for every model.
#include "linuxlayer/control/trace.h"

#include <cstdio>
#include <map>
#include <unistd.h>

namespace layer {
namespace {

// Never destroyed: the program's exit-time destructors still log into them.
std::vector<std::string>& Lines() {
    static auto* lines = new std::vector<std::string>;
    return *lines;
}

// A std::map keyed by address. Naming a handle again replaces its name, so callers may repeat it
// freely.
std::map<const void*, std::string>& HandleNames() {
    static auto* names = new std::map<const void*, std::string>;
    return *names;
}

// A negative descriptor means no sink: lines are then only kept in memory.
int sinkFd = -1;
bool recording = true;

// write() may take only part of the text, so the loop resumes after the bytes already written. On
// zero or an error it gives up quietly, leaving the sink with a partial line.
void WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<size_t>(n);
    }
}

} // namespace

// The line is recorded before it goes to the sink, so a failed write doesn't lose it from
// Events(). With recording off, neither gets it.
void Log(const std::string& line) {
    if (!recording) {
        return;
    }
    Lines().push_back(line);
    if (sinkFd >= 0) {
        WriteAll(sinkFd, line + "\n");
    }
}

void SetRecording(bool on) {
    recording = on;
}

bool Recording() {
    return recording;
}

const std::vector<std::string>& Events() {
    return Lines();
}

void SendEventsTo(int fd) {
    sinkFd = fd;
}

std::string Hex(uint64_t value) {
    // The longest result, "0x", 16 digits and the terminator, takes 19 of the 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Pointer(const void* p) {
    return p == nullptr ? "null" : Hex(reinterpret_cast<uintptr_t>(p));
}

// Escapes newlines, quotes and backslashes, so an event stays on one line. A null pointer gives
// null without quotes, distinct from the text "null".
std::string Quoted(const char* text) {
    if (text == nullptr) {
        return "null";
    }
    std::string quoted = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '\n':
            quoted += "\\n";
            break;
        case '"':
        case '\\':
            quoted += '\\';
            quoted += *c;
            break;
        default:
            quoted += *c;
        }
    }
    return quoted + "\"";
}

std::string Float(float value) {
    char text[32];
    // Nine significant digits tell any two different float values apart: 0.1f becomes 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

void NameHandle(const void* handle, const std::string& name) {
    HandleNames()[handle] = name;
}

std::string Handle(const void* handle) {
    const auto named = HandleNames().find(handle);
    return named != HandleNames().end() ? named->second : Pointer(handle);
}

} // namespace layer
