// The bookkeeping behind 16-bit texture handles: each handle is the index of its
// entry, handed out in order; 0xFFFF is never one of them and names nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn {

template <typename T> class HandleTable {
public:
    static constexpr uint16_t InvalidHandle = 0xFFFF;
    // The most handles a 16-bit table can give out while keeping 0xFFFF free.
    static constexpr size_t MaxCapacity = InvalidHandle;

    explicit HandleTable(size_t capacity = MaxCapacity)
        : m_capacity(capacity < MaxCapacity ? capacity : MaxCapacity) {}

    // The new entry's handle, or InvalidHandle when the table is full.
    uint16_t Add(T value) {
        if (m_entries.size() >= m_capacity) {
            return InvalidHandle;
        }
        m_entries.push_back(value);
        return static_cast<uint16_t>(m_entries.size() - 1);
    }

    // The handle's entry, or null for a handle that names none.
    const T* Find(uint16_t handle) const {
        return handle < m_entries.size() ? &m_entries[handle] : nullptr;
    }

    // Visits every entry, then forgets them all; handles start again from 0.
    template <typename Visit> void Clear(Visit visit) {
        for (T& entry : m_entries) {
            visit(entry);
        }
        m_entries.clear();
    }

    size_t Count() const { return m_entries.size(); }

private:
    size_t m_capacity;
    std::vector<T> m_entries;
};

} // namespace quarn
