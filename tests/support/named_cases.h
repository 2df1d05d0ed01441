// Test listings show a table's case by its name, not by its bytes: every case record with
// a member `name` prints as that name.
#pragma once

#include <ostream>
#include <string>

template <typename Case>
    requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& testCase, std::ostream* os) {
    *os << testCase.name;
}
