// The one out-of-line function that joins a log text's pieces: sizes the string once, then
// copies each piece in, so that no place that words a reason grows a string piece by piece.
#include "quarn/core/joined_text.h"

#include <charconv>
#include <cstring>

namespace quarn {

// A TextPiece holds its characters and length from the moment it is built: text pieces point at
// the caller's characters, which must outlive the call, and numbers are written into the piece
// itself. JoinText then walks the pieces twice, first to size the result, then to fill it.
TextPiece::TextPiece(const char* text) : m_text(text), m_size(std::strlen(text)) {}

void TextPiece::SetNumber(int64_t number) {
    // to_chars writes no closing null, so the length kept here is what ends the number. The
    // longest 64-bit value takes 20 characters, sign included, so the buffer of 24 always holds
    // it.
    m_size = static_cast<size_t>(
        std::to_chars(m_digits, m_digits + sizeof m_digits, number).ptr - m_digits);
}

void TextPiece::SetNumber(uint64_t number) {
    m_size = static_cast<size_t>(
        std::to_chars(m_digits, m_digits + sizeof m_digits, number).ptr - m_digits);
}

std::string JoinText(std::initializer_list<TextPiece> pieces) {
    size_t size = 0;
    for (const TextPiece& piece : pieces) {
        size += piece.Size();
    }
    std::string text;
    text.reserve(size);
    for (const TextPiece& piece : pieces) {
        text.append(piece.Data(), piece.Size());
    }
    return text;
}

} // namespace quarn
