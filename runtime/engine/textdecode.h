#pragma once
// Decoding of import files: GBK (read as GB18030, its superset) or UTF-8
// when the file starts with a byte-order mark or is valid UTF-8 throughout.
#include <memory>
#include <string>
#include <string_view>

namespace vandra::engine {

enum class FileEncoding { Gbk, Utf8 };

bool isValidUtf8(std::string_view bytes);

// Decides how the file's bytes are to be read; `bomSize` is the number of
// leading bytes to skip.
FileEncoding detectEncoding(std::string_view bytes, size_t& bomSize);

// True when UTF-8 text holds a C0 control character (tab included), DEL or a
// C1 control: no field of an import may hold one, since such a value shows
// as something it is not (a NUL ends the text for many readers).
bool hasControlCharacter(std::string_view utf8);

// Turns lines of the file into UTF-8; false on bytes that are invalid in the
// file's encoding.
class LineDecoder {
public:
    explicit LineDecoder(FileEncoding encoding);
    ~LineDecoder();
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;

    bool decode(std::string_view in, std::string& out);
    // Several whole lines at once, line ends included: one call instead of
    // one per line. `text` is the result, in `in` itself when that is UTF-8
    // already, else in `buffer`. Bytes invalid in the encoding fail the whole
    // run; the caller then decodes it line by line to learn which line.
    bool decodeLines(std::string_view in, std::string& buffer, std::string_view& text);
    FileEncoding encoding() const { return encoding_; }

private:
    class Gb18030;  // the platform's converter, open while the decoder lives
    FileEncoding encoding_;
    std::unique_ptr<Gb18030> gb18030_;
};

}  // namespace vandra::engine
