#include "runtime/engine/textdecode.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <array>
#include <cstdint>
#include <cstring>

namespace vandra::engine {

// GB18030 bytes to UTF-8; false on bytes that are not valid in it. The one
// platform branch of the import: iconv here, the system's code pages on Windows.
#ifdef _WIN32
// Windows decodes GB18030 as code page 54936. A system without it (Wine)
// falls back to code page 936, GBK, which every GBK file fits; invalid bytes
// are refused either way (MB_ERR_INVALID_CHARS).
class LineDecoder::Gb18030 {
public:
    Gb18030() : codePage_(::IsValidCodePage(54936) ? 54936 : 936) {}

    bool convert(std::string_view in, std::string& out) {
        out.clear();
        if (in.empty()) return true;
        const int length = static_cast<int>(in.size());
        wide_.resize(in.size());
        const int chars = ::MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, in.data(), length, wide_.data(),
                                                static_cast<int>(wide_.size()));
        if (chars <= 0) return false;
        out.resize(size_t(chars) * 3);  // a UTF-16 unit never takes more than three UTF-8 bytes
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide_.data(), chars, out.data(),
                                                static_cast<int>(out.size()), nullptr, nullptr);
        if (bytes <= 0) return false;
        out.resize(size_t(bytes));
        return true;
    }

private:
    UINT codePage_;
    std::wstring wide_;
};
#else
// glibc's converter takes a call through UCS-4 per character. An import file
// is ASCII and two-byte characters nearly throughout, so those are done here:
// ASCII is copied, a two-byte character looked up in a table filled from the
// converter itself, a lead byte's row of it the first time the lead byte
// appears. Anything else (a four-byte character, an invalid byte) sends the
// whole input to the converter, so what is accepted and what it reads as
// stay the converter's.
class LineDecoder::Gb18030 {
public:
    Gb18030() : cd_(iconv_open("UTF-8", "GB18030")) {}
    ~Gb18030() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }

    bool convert(std::string_view in, std::string& out) {
        out.clear();
        if (cd_ == iconv_t(-1)) return false;
        return byTable(in, out) || byConverter(in, out);
    }

private:
    // The UTF-8 bytes of one two-byte character in the low three bytes, their
    // number in the top one; 0 where the table does not know.
    using Entry = uint32_t;
    static constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
    using Row = std::array<Entry, kLastTrail - kFirstTrail + 1>;

    bool byTable(std::string_view in, std::string& out) {
        // ASCII keeps its size and a two-byte character takes at most three
        // bytes; the slack lets every character write three.
        out.resize(in.size() + in.size() / 2 + 4);
        const auto* p = reinterpret_cast<const unsigned char*>(in.data());
        const auto* const end = p + in.size();
        auto* d = reinterpret_cast<unsigned char*>(out.data());
        while (p < end) {
            for (uint64_t word; end - p >= 8; p += 8, d += 8) {
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080u) break;
                std::memcpy(d, &word, 8);
            }
            if (p == end) break;
            if (*p < 0x80) {
                *d++ = *p++;
                continue;
            }
            if (end - p < 2) return false;
            const Entry e = entry(p[0], p[1]);
            if (e == 0) return false;
            d[0] = static_cast<unsigned char>(e);
            d[1] = static_cast<unsigned char>(e >> 8);
            d[2] = static_cast<unsigned char>(e >> 16);
            d += e >> 24;
            p += 2;
        }
        out.resize(size_t(d - reinterpret_cast<unsigned char*>(out.data())));
        return true;
    }

    Entry entry(unsigned lead, unsigned trail) {
        if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) return 0;
        std::unique_ptr<Row>& row = rows_[lead - kFirstLead];
        if (!row) row = rowOf(lead);
        return (*row)[trail - kFirstTrail];
    }

    std::unique_ptr<Row> rowOf(unsigned lead) {
        auto row = std::make_unique<Row>();
        std::string utf8;
        for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (!byConverter(std::string_view(pair, 2), utf8) || utf8.empty() || utf8.size() > 3) continue;
            Entry e = Entry(utf8.size()) << 24;
            for (size_t i = 0; i < utf8.size(); ++i) e |= Entry(static_cast<unsigned char>(utf8[i])) << (8 * i);
            (*row)[trail - kFirstTrail] = e;
        }
        return row;
    }

    bool byConverter(std::string_view in, std::string& out) {
        out.clear();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 4);  // a GB18030 character never takes more than twice its bytes in UTF-8
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) return false;
        out.resize(out.size() - dstLeft);
        return true;
    }

    iconv_t cd_;
    std::array<std::unique_ptr<Row>, kLastLead - kFirstLead + 1> rows_;
};
#endif

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        for (uint64_t word; s.size() - i >= 8; i += 8) {  // eight ASCII bytes at a time
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080u) break;
        }
        if (i == s.size()) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07, min = 0x10000;
        else return false;
        if (i + size_t(more) >= s.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(more) + 1;
    }
    return true;
}

bool hasControlCharacter(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;  // U+0080..U+009F
    }
    return false;
}

FileEncoding detectEncoding(std::string_view bytes, size_t& bomSize) {
    bomSize = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bomSize = 3;
        return FileEncoding::Utf8;
    }
    return isValidUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Gbk;
}

LineDecoder::LineDecoder(FileEncoding encoding) : encoding_(encoding) {
    if (encoding_ == FileEncoding::Gbk) gb18030_ = std::make_unique<Gb18030>();
}

LineDecoder::~LineDecoder() = default;

bool LineDecoder::decode(std::string_view in, std::string& out) {
    out.clear();
    if (encoding_ == FileEncoding::Utf8) {
        if (!isValidUtf8(in)) return false;
        out.assign(in);
        return true;
    }
    return gb18030_->convert(in, out);
}

bool LineDecoder::decodeLines(std::string_view in, std::string& buffer, std::string_view& text) {
    if (encoding_ == FileEncoding::Utf8) {
        if (!isValidUtf8(in)) return false;
        text = in;
        return true;
    }
    if (!gb18030_->convert(in, buffer)) return false;
    text = buffer;
    return true;
}

}  // namespace vandra::engine
