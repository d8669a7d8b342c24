#include "runtime/engine/import.h"

#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "runtime/engine/textdecode.h"
#include "runtime/values/excerpt.h"

namespace vandra::engine {
namespace {

// False when the file cannot be opened or read (a folder, no permission).
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The size read beforehand spares the string's growing; it is only a
    // hint, the file is read to its end whatever it holds by then.
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(size_t(info.st_size));
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

// Lines are decoded a run of about this many bytes at a time: one converter
// call per run rather than per line, and the decoded run still in the cache
// when its fields are read.
constexpr size_t kRunBytes = 64 * 1024;

class LineReader {
public:
    LineReader(const Definition& def, FileEncoding encoding, Problem& error)
        : def_(def), decoder_(encoding), error_(error) {}

    // Converts a run of whole lines (line ends included) into rows; `line` is
    // the number of the run's first line and is moved past the run.
    bool readRun(size_t& line, std::string_view run, RowBatch& out) {
        std::string_view text;
        if (decoder_.decodeLines(run, runText_, text)) return readLines(line, text, true, out);
        // Some line holds bytes invalid in the encoding: line by line, so the
        // first fault of the file, of whatever kind, is the one named.
        return readLines(line, run, false, out);
    }

private:
    bool readLines(size_t& line, std::string_view rest, bool decoded, RowBatch& out) {
        for (; !rest.empty(); ++line) {
            const size_t end = rest.find('\n');
            std::string_view raw = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            if (raw.empty()) continue;
            if (!decoded) {
                if (!decoder_.decode(raw, lineText_)) {
                    error_ = Problem{.kind = Problem::Kind::LineNotDecodable, .line = line,
                                     .utf8 = decoder_.encoding() != FileEncoding::Gbk};
                    return false;
                }
                raw = lineText_;
            }
            if (!read(line, raw, out)) return false;
        }
        return true;
    }

    // Converts one decoded line (without its line end) into a row.
    bool read(size_t line, std::string_view text, RowBatch& out) {
        const bool control = splitFields(text);
        if (fields_.size() != def_.columns.size()) {
            error_ = Problem{.kind = Problem::Kind::FieldCount, .line = line, .count = fields_.size(),
                             .expected = def_.columns.size()};
            return false;
        }
        for (size_t c = 0; c < fields_.size(); ++c)
            if (const auto why = addField(def_.columns[c], fields_[c], control)) {
                encoder_.clear();
                error_ = Problem{.kind = Problem::Kind::FieldRefused, .field = *why, .line = line,
                                 .column = def_.labelOf(def_.columns[c].name), .text = excerpt(fields_[c])};
                return false;
            }
        out.rows.push_back(StoredRow::placed(encoder_.placeIn(out.arena), true));
        return true;
    }

    // Splits the line at its tabs. In the same pass it looks for what
    // hasControlCharacter refuses (a C1 control is 0xC2 and a byte below
    // 0xA0); true when the line may hold one, so that only such lines have
    // their fields checked one by one.
    bool splitFields(std::string_view text) {
        fields_.clear();
        bool control = false;
        const char* start = text.data();
        const char* const end = start + text.size();
        for (const char* p = start; p < end; ++p) {
            p = nextSpecial(p, end);
            if (p == end) break;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '\t') {
                fields_.emplace_back(start, size_t(p - start));
                start = p + 1;
            } else if (c != 0xC2 || (p + 1 < end && static_cast<unsigned char>(p[1]) < 0xA0)) {
                control = true;
            }
        }
        fields_.emplace_back(start, size_t(end - start));
        return control;
    }

    static bool isSpecial(unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2; }

    // The first byte from `p` on below 0x20, 0x7F or 0xC2; `end` if none.
    // Eight bytes are tested at once: a flag is set in every byte that is
    // one (and maybe in bytes after it, never before), so the lowest flag
    // found is the first such byte.
    static const char* nextSpecial(const char* p, const char* end) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
            for (uint64_t word; end - p >= 8; p += 8) {
                std::memcpy(&word, p, 8);
                const uint64_t del = word ^ (ones * 0x7F), c2 = word ^ (ones * 0xC2);
                const uint64_t flags = ((word - ones * 0x20) & ~word & highs) | ((del - ones) & ~del & highs) |
                                       ((c2 - ones) & ~c2 & highs);
                if (flags) return p + std::countr_zero(flags) / 8;
            }
        }
        while (p < end && !isSpecial(static_cast<unsigned char>(*p))) ++p;
        return p;
    }

    // Adds the field to the row; nothing, or why the field was refused.
    std::optional<Problem::Field> addField(const ResultColumn& c, std::string_view field, bool mayHoldControl) {
        if (field.empty()) {
            encoder_.addNull();
            return std::nullopt;
        }
        if (mayHoldControl && hasControlCharacter(field)) return Problem::Field::ControlCharacter;
        switch (c.type) {
            case ColumnType::Text:
                if (c.nonNegative && isNegative(Decimal::parse(field))) return Problem::Field::Negative;
                encoder_.addText(field);
                return std::nullopt;
            case ColumnType::Decimal: {
                const auto d = Decimal::parse(field);
                if (!d) return Problem::Field::Unreadable;
                if (c.nonNegative && d->isNegative()) return Problem::Field::Negative;
                encoder_.addDecimal(*d);
                return std::nullopt;
            }
            case ColumnType::DateTime: {
                const auto t = DateTime::parse(field);
                if (!t) return Problem::Field::Unreadable;
                if (t->date < kEarliestPickable) return Problem::Field::Before1601;
                encoder_.addDateTime(*t);
                return std::nullopt;
            }
        }
        return Problem::Field::Unreadable;
    }

    static bool isNegative(const NDecimal& d) { return d && d->isNegative(); }

    const Definition& def_;
    LineDecoder decoder_;
    Problem& error_;
    std::string runText_, lineText_;
    std::vector<std::string_view> fields_;
    RowEncoder encoder_;
};

// Lines of the text long enough to hold `fields` fields (their tabs and the
// line end), an upper bound of the rows it gives: room for them is made
// before reading, but no room for blank or short lines, which give none.
size_t possibleRows(std::string_view text, size_t fields) {
    size_t rows = 0;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) lineEnd = end;
        rows += size_t(lineEnd - p) + 1 >= fields;
        p = lineEnd + 1;
    }
    return rows;
}

// Bytes up to the first line end at or after `size`, or all of them.
std::string_view runOf(std::string_view rest, size_t size) {
    if (rest.size() <= size) return rest;
    const size_t end = rest.find('\n', size);
    return end == std::string_view::npos ? rest : rest.substr(0, end + 1);
}

}  // namespace

bool importRows(const std::string& path, const Definition& def, RowBatch& out,
                Problem& error) {
    out = {};
    error = {};
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        error = Problem{.kind = Problem::Kind::FileUnreadable, .path = path};
        return false;
    }
    size_t bom = 0;
    const FileEncoding encoding = detectEncoding(bytes, bom);
    LineReader reader(def, encoding, error);
    std::string_view rest(bytes);
    rest.remove_prefix(bom);
    out.rows.reserve(possibleRows(rest, def.columns.size()));
    size_t line = 1;
    while (!rest.empty()) {
        const std::string_view run = runOf(rest, kRunBytes);
        rest.remove_prefix(run.size());
        if (!reader.readRun(line, run, out)) {
            out = {};
            return false;
        }
    }
    return true;
}

}  // namespace vandra::engine
