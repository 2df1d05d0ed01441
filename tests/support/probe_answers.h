// What a contract's probe writes, the same from the runtime and from the model, so that
// the two can be compared line by line: "case: call -> answer", where the text before
// " -> " is the answer's key, unique in a run. Both probes collect their answers here; the
// texts of the answers themselves are each probe's own.
#pragma once

#include <set>
#include <string>
#include <vector>

class Answers {
public:
    // probe: the program's name, which begins each line it says on stderr.
    explicit Answers(const char* probe);
    // The lines after this are the case's, until the next case begins.
    void BeginCase(const std::string& name);
    void Add(const std::string& call, const std::string& answer);
    // False when a key came twice or the file cannot be written; says why on stderr.
    bool Write(const char* path) const;

private:
    const char* m_probe;
    std::string m_case;
    std::vector<std::string> m_lines;
    std::set<std::string> m_keys;
    std::vector<std::string> m_repeatedKeys;
};

// Over the model, true when it answered every call the probe made: a call it refuses as a
// model error is one whose answer nobody asked of the runtime, or a call the runtime would
// not survive. Each refusal is said on stderr. Under Windows, always true.
bool ModelAnsweredEveryCall(const char* probe);
