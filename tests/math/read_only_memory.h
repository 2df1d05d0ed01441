// A copy of a value in a page that the process may read but not write, so that a test
// can show that a routine leaves its argument unwritten: a store there faults and
// ends the test program.
#pragma once

#include <cstddef>

class ReadOnlyPage {
public:
    ReadOnlyPage(const void* data, size_t size);
    ~ReadOnlyPage();
    ReadOnlyPage(const ReadOnlyPage&) = delete;
    ReadOnlyPage& operator=(const ReadOnlyPage&) = delete;

    void* Address() const { return pPage; }

private:
    void* pPage;
};

// The value copied into read-only memory; T must be trivially copyable.
template <typename T> class ReadOnlyValue {
public:
    explicit ReadOnlyValue(const T& value) : page(&value, sizeof value) {}
    T* Get() const { return static_cast<T*>(page.Address()); }

private:
    ReadOnlyPage page;
};
