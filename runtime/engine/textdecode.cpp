#include "engine/textdecode.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>
#endif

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
class LineDecoder::Gb18030 {
public:
    Gb18030() : cd_(iconv_open("UTF-8", "GB18030")) {}
    ~Gb18030() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }

    bool convert(std::string_view in, std::string& out) {
        out.clear();
        if (cd_ == iconv_t(-1)) return false;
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

private:
    iconv_t cd_;
};
#endif

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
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

}  // namespace vandra::engine
