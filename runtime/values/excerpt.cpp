/*
 * Copies UTF-8 text one character at a time, a lead byte with its continuation bytes, swapping
 * control characters for U+FFFD and stopping after kExcerptChars characters.
 */
#include "runtime/values/excerpt.h"

namespace vandra {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// C0 controls (tab too), DEL and C1 controls.
bool isControl(std::string_view text, size_t at, size_t length) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (length == 1) return c < 0x20 || c == 0x7F;
    // Two-byte C1 controls are U+0080 to U+009F, encoded C2 80 to C2 9F.
    return length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

}  // namespace

std::string excerpt(std::string_view text) {
    std::string out;
    size_t chars = 0, at = 0;
    while (at < text.size()) {
        // The ellipsis is added only when text remains, so text of exactly 40 characters comes
        // back whole.
        if (chars == kExcerptChars) return out + "…";
        size_t length = 1;
        while (at + length < text.size() && isContinuation(static_cast<unsigned char>(text[at + length]))) ++length;
        if (isControl(text, at, length)) out += "\xEF\xBF\xBD";  // U+FFFD
        else out.append(text.substr(at, length));
        at += length;
        ++chars;
    }
    return out;
}

}  // namespace vandra
