// The calls that draw, to bytes and back. Both directions walk the records with the same
// function for each type, so that what is written and what is read cannot drift apart.
#include "tests/support/drawing_bytes.h"

#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace {

class Writer {
public:
    template <typename T> void Raw(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    bool Holds(uint64_t) const { return true; }

    std::string bytes;
};

class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

    template <typename T> void Raw(T& value) {
        if (!Holds(sizeof value)) {
            return;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
    }
    // Whether that many more bytes are left; an entry takes at least one, so a length
    // beyond them is read no further.
    bool Holds(uint64_t count) {
        m_ok = m_ok && count <= m_bytes.size() - m_at;
        return m_ok;
    }
    bool AllRead() const { return m_ok && m_at == m_bytes.size(); }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

// The fields of each record that is not copied as it stands, in their order.
auto Fields(layer::ShaderCreation& c) {
    return std::tie(c.declaration, c.function, c.usage, c.result, c.handle);
}
auto Fields(layer::ShaderConstants& c) {
    return std::tie(c.firstRegister, c.registerCount, c.values, c.result);
}
auto Fields(layer::DrawingCalls& c) {
    return std::tie(c.shaderCreations, c.renderStates, c.shaderConstants, c.shaderSelections,
                    c.draws);
}

template <typename Stream, typename T> void Walk(Stream& stream, std::vector<T>& list);

template <typename Stream, typename T>
    requires std::is_trivially_copyable_v<T>
void Walk(Stream& stream, T& value) {
    stream.Raw(value);
}

template <typename Stream, typename T>
    requires requires(T& record) { Fields(record); }
void Walk(Stream& stream, T& record) {
    std::apply([&stream](auto&... field) { (Walk(stream, field), ...); }, Fields(record));
}

template <typename Stream, typename T> void Walk(Stream& stream, std::vector<T>& list) {
    uint64_t size = list.size();
    stream.Raw(size);
    if (!stream.Holds(size)) {
        return;
    }
    list.resize(size);
    for (T& entry : list) {
        Walk(stream, entry);
    }
}

} // namespace

std::string DrawingBytes(const layer::DrawingCalls& calls) {
    layer::DrawingCalls copy = calls; // walked as the reader walks its own
    Writer writer;
    Walk(writer, copy);
    return writer.bytes;
}

bool ReadDrawingBytes(const std::string& bytes, layer::DrawingCalls& calls) {
    Reader reader(bytes);
    Walk(reader, calls);
    return reader.AllRead();
}
