// Collects a contract probe's answers as each case gives them and writes them out, refusing
// a run in which a key came twice, since the comparison matches answers by their keys.
#include "tests/support/probe_answers.h"

#include <cstdio>

#if !defined(_WIN32)
#include "linuxlayer/control/model_errors.h"
#endif

Answers::Answers(const char* probe) : m_probe(probe) {}

void Answers::BeginCase(const std::string& name) {
    m_case = name;
}

void Answers::Add(const std::string& call, const std::string& answer) {
    const std::string key = m_case + ": " + call;
    if (!m_keys.insert(key).second) {
        m_repeatedKeys.push_back(key);
    }
    m_lines.push_back(key + " -> " + answer);
    // As it comes, so that a runtime that crashes on a call shows the answer before it.
    std::fprintf(stderr, "%s\n", m_lines.back().c_str());
}

bool Answers::Write(const char* path) const {
    for (const std::string& key : m_repeatedKeys) {
        std::fprintf(stderr, "%s: the answer \"%s\" came twice\n", m_probe, key.c_str());
    }
    // Binary, so that the lines end in "\n" on Windows too.
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s\n", m_probe, path);
        return false;
    }
    for (const std::string& line : m_lines) {
        std::fprintf(file, "%s\n", line.c_str());
    }
    const bool written = std::fclose(file) == 0;
    if (!written) {
        std::fprintf(stderr, "%s: writing %s failed\n", m_probe, path);
    }
    return written && m_repeatedKeys.empty();
}

bool ModelAnsweredEveryCall([[maybe_unused]] const char* probe) {
#if defined(_WIN32)
    return true;
#else
    for (const std::string& error : layer::ModelErrors()) {
        std::fprintf(stderr, "%s: model error: %s\n", probe, error.c_str());
    }
    return layer::ModelErrors().empty();
#endif
}
