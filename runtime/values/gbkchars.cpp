#include "runtime/values/gbkchars.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <bitset>
#include <cstdint>
#include <memory>

namespace vandra {
namespace {

using BmpSet = std::bitset<0x10000>;

// The BMP characters the system's GBK converter takes, worked out once. It is
// the same set PostgreSQL's GBK conversion takes (CP936, with the euro sign).
#ifdef _WIN32
// Code page 936 without best-fit: a character it would replace by a lookalike
// or the default character is not GBK. Its user-defined areas map to the
// Private Use Area, which the other converters have not: left out.
std::unique_ptr<BmpSet> gbkCharacters() {
    auto set = std::make_unique<BmpSet>();
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        if ((cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
        const wchar_t in = static_cast<wchar_t>(cp);
        char out[4];
        BOOL usedDefault = FALSE;
        const int n = ::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out, nullptr, &usedDefault);
        if (n > 0 && !usedDefault) set->set(cp);
    }
    return set;
}
#else
std::unique_ptr<BmpSet> gbkCharacters() {
    auto set = std::make_unique<BmpSet>();
    const iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == iconv_t(-1)) {
        set->set();  // no converter: leave the judgement to the database
        return set;
    }
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        unsigned char in[4] = {uint8_t(cp), uint8_t(cp >> 8), 0, 0};
        char out[8];
        char* src = reinterpret_cast<char*>(in);
        char* dst = out;
        size_t srcLeft = sizeof in, dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && dst != out) set->set(cp);
    }
    iconv_close(cd);
    return set;
}
#endif

bool isGbk(uint32_t cp) {
    static const std::unique_ptr<BmpSet> set = gbkCharacters();
    return cp < 0x80 || (cp < 0x10000 && set->test(cp));
}

}  // namespace

std::optional<std::string> firstNonGbkCharacter(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (!isGbk(cp)) return std::string(s.substr(i, length));
        i += length;
    }
    return std::nullopt;
}

}  // namespace vandra
