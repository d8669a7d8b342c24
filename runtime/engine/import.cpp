#include "engine/import.h"

#include <cstdio>
#include <optional>

#include "engine/textdecode.h"
#include "values/excerpt.h"

namespace vandra::engine {
namespace {

// False when the file cannot be opened or read (a folder, no permission).
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

class LineReader {
public:
    LineReader(const Definition& def, FileEncoding encoding, Problem& error)
        : def_(def), decoder_(encoding), error_(error) {}

    // Converts one line (without its line end) into a row.
    bool read(size_t line, std::string_view raw, RowBatch& out) {
        if (!decoder_.decode(raw, text_)) {
            error_ = Problem{.kind = Problem::Kind::LineNotDecodable, .line = line,
                             .utf8 = decoder_.encoding() != FileEncoding::Gbk};
            return false;
        }
        splitFields();
        if (fields_.size() != def_.columns.size()) {
            error_ = Problem{.kind = Problem::Kind::FieldCount, .line = line, .count = fields_.size(),
                             .expected = def_.columns.size()};
            return false;
        }
        for (size_t c = 0; c < fields_.size(); ++c)
            if (const auto why = addField(def_.columns[c], fields_[c])) {
                encoder_.clear();
                error_ = Problem{.kind = Problem::Kind::FieldRefused, .field = *why, .line = line,
                                 .column = def_.labelOf(def_.columns[c].name), .text = excerpt(fields_[c])};
                return false;
            }
        out.rows.push_back(StoredRow::placed(encoder_.placeIn(out.arena), true));
        return true;
    }

private:
    void splitFields() {
        fields_.clear();
        std::string_view rest = text_;
        for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1))
            fields_.push_back(rest.substr(0, tab));
        fields_.push_back(rest);
    }

    // Adds the field to the row; nothing, or why the field was refused.
    std::optional<Problem::Field> addField(const ResultColumn& c, std::string_view field) {
        if (field.empty()) {
            encoder_.addNull();
            return std::nullopt;
        }
        if (hasControlCharacter(field)) return Problem::Field::ControlCharacter;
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
    std::string text_;
    std::vector<std::string_view> fields_;
    RowEncoder encoder_;
};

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
    for (size_t line = 1; !rest.empty(); ++line) {
        const size_t end = rest.find('\n');
        std::string_view raw = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.empty()) continue;
        if (!reader.read(line, raw, out)) {
            out = {};
            return false;
        }
    }
    return true;
}

}  // namespace vandra::engine
