#include "engine/import.h"

#include <cstdio>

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

std::string lineText(size_t line) { return "第" + std::to_string(line) + "行"; }

class LineReader {
public:
    LineReader(const Definition& def, FileEncoding encoding, std::string& error)
        : def_(def), decoder_(encoding), error_(error) {}

    // Converts one line (without its line end) into a row.
    bool read(size_t line, std::string_view raw, std::vector<StoredRow>& out) {
        if (!decoder_.decode(raw, text_)) {
            error_ = lineText(line) + (decoder_.encoding() == FileEncoding::Gbk
                                           ? "含有无法识别的字符（文件应为GBK编码）"
                                           : "含有无法识别的字符（文件应为UTF-8编码）");
            return false;
        }
        splitFields();
        if (fields_.size() != def_.columns.size()) {
            error_ = lineText(line) + "有" + std::to_string(fields_.size()) + "个字段，应有" +
                     std::to_string(def_.columns.size()) + "个。";
            return false;
        }
        for (size_t c = 0; c < fields_.size(); ++c)
            if (const char* why = addField(def_.columns[c], fields_[c])) {
                encoder_.clear();
                error_ = lineText(line) + def_.labelOf(def_.columns[c].name) + why + excerpt(fields_[c]);
                return false;
            }
        out.push_back({encoder_.take(), nullptr, 0, true});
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

    // Adds the field to the row; null, or why the field was refused.
    const char* addField(const ResultColumn& c, std::string_view field) {
        if (field.empty()) {
            encoder_.addNull();
            return nullptr;
        }
        if (hasControlCharacter(field)) return "含有控制字符：";
        switch (c.type) {
            case ColumnType::Text:
                if (c.nonNegative && isNegative(Decimal::parse(field))) return kNegative;
                encoder_.addText(field);
                return nullptr;
            case ColumnType::Decimal: {
                const auto d = Decimal::parse(field);
                if (!d) return kUnreadable;
                if (c.nonNegative && d->isNegative()) return kNegative;
                encoder_.addDecimal(*d);
                return nullptr;
            }
            case ColumnType::DateTime: {
                const auto t = DateTime::parse(field);
                if (!t) return kUnreadable;
                if (t->date < kEarliestPickable) return "早于1601年1月1日：";
                encoder_.addDateTime(*t);
                return nullptr;
            }
        }
        return kUnreadable;
    }

    static bool isNegative(const NDecimal& d) { return d && d->isNegative(); }
    static constexpr const char* kUnreadable = "无法识别：";
    static constexpr const char* kNegative = "不能为负数：";

    const Definition& def_;
    LineDecoder decoder_;
    std::string& error_;
    std::string text_;
    std::vector<std::string_view> fields_;
    RowEncoder encoder_;
};

}  // namespace

bool importRows(const std::string& path, const Definition& def, std::vector<StoredRow>& out,
                std::string& error) {
    out.clear();
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        error = "无法读取文件：" + path;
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
            out.clear();
            return false;
        }
    }
    return true;
}

}  // namespace vandra::engine
