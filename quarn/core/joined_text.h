// Texts for the log joined from pieces, words and numbers, by one function out of line:
// each place that words a reason then costs a call, where the same text built with the
// string's `+` is inlined at every place, operator by operator.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace quarn {

class TextPiece {
public:
    TextPiece(const char* text);
    TextPiece(const std::string& text) : m_text(text.data()), m_size(text.size()) {}
    template <std::integral Number> TextPiece(Number number) {
        if constexpr (std::is_signed_v<Number>) {
            SetNumber(static_cast<int64_t>(number));
        } else {
            SetNumber(static_cast<uint64_t>(number));
        }
    }

    const char* Data() const { return m_text != nullptr ? m_text : m_digits; }
    size_t Size() const { return m_size; }

private:
    void SetNumber(int64_t number);
    void SetNumber(uint64_t number);

    const char* m_text = nullptr; // null: the piece is a number, in m_digits
    size_t m_size = 0;
    char m_digits[24] = {};
};

// The pieces one after another, numbers in decimal: JoinText({"width ", -4, " is not
// positive"}) is "width -4 is not positive".
std::string JoinText(std::initializer_list<TextPiece> pieces);

} // namespace quarn
