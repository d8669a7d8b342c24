#include "runtime/values/value.h"

namespace vandra {

std::optional<std::string> asText(const Value& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto d = std::get_if<Decimal>(&v)) return d->toPlainString();
    if (auto t = std::get_if<DateTime>(&v)) return t->toString();
    return std::nullopt;
}

NDecimal asDecimal(const Value& v) {
    if (auto d = std::get_if<Decimal>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) return Decimal::parse(*s);
    return std::nullopt;
}

NDateTime asDateTime(const Value& v) {
    if (auto t = std::get_if<DateTime>(&v)) return *t;
    if (auto s = std::get_if<std::string>(&v)) return DateTime::parse(*s);
    return std::nullopt;
}

size_t gbkWidth(std::string_view s) {
    // Count by UTF-8 lead byte: ASCII is one byte in GBK, a BMP character two,
    // a character beyond the BMP four (GB18030).
    size_t width = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { width += 1; i += 1; }
        else if (c >= 0xF0) { width += 4; i += 4; }
        else if (c >= 0xE0) { width += 2; i += 3; }
        else { width += 2; i += 2; }
    }
    return width;
}

}  // namespace vandra
