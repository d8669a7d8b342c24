#include "runtime/win32/format_picture.h"

#include <algorithm>
#include <initializer_list>

namespace vandra::win32 {
namespace {

size_t runLength(std::string_view s, size_t pos) {
    size_t n = 1;
    while (pos + n < s.size() && s[pos + n] == s[pos]) ++n;
    return n;
}

// The Qt field for a run of `n` letters `c`, or empty when `c` is no field.
QString qtField(char c, size_t n) {
    const auto pick = [n](std::initializer_list<const char*> forms) {
        const size_t i = std::min(n, forms.size()) - 1;
        return QString::fromLatin1(forms.begin()[i]);
    };
    switch (c) {
    case 'd': return pick({"d", "dd", "ddd", "dddd"});
    case 'M': return pick({"M", "MM", "MMM", "MMMM"});
    case 'y': return pick({"yy", "yy", "yyyy"});
    case 'h': return pick({"h", "hh"});
    case 'H': return pick({"H", "HH"});
    case 'm': return pick({"m", "mm"});
    case 's': return pick({"s", "ss"});
    case 't': return QStringLiteral("AP");
    default: return {};
    }
}

// Reads the quoted text starting at the quote at `pos`; '' inside is a quote.
QString quotedText(std::string_view s, size_t& pos) {
    std::string text;
    ++pos;
    while (pos < s.size()) {
        if (s[pos] != '\'') {
            text += s[pos++];
        } else if (pos + 1 < s.size() && s[pos + 1] == '\'') {
            text += '\'';
            pos += 2;
        } else {
            ++pos;
            break;
        }
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class FormatBuilder {
public:
    void literal(const QString& text) { pending_ += text; }
    void field(const QString& qt) {
        flush();
        out_ += qt;
    }
    QString result() {
        flush();
        return out_;
    }

private:
    // Qt reads letters as fields, so literal text goes in quotes with its
    // quotes doubled. Qt reads a quoted text that starts with a quote as one
    // escaped quote, so leading quotes are written before the quoted text.
    void flush() {
        qsizetype leading = 0;
        while (leading < pending_.size() && pending_[leading] == QLatin1Char('\'')) ++leading;
        out_ += QString(leading * 2, QLatin1Char('\''));
        QString rest = pending_.mid(leading);
        if (!rest.isEmpty())
            out_ += QLatin1Char('\'') + rest.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        pending_.clear();
    }
    QString out_, pending_;
};

}  // namespace

QString displayFormatFromPicture(std::string_view picture) {
    FormatBuilder format;
    size_t pos = 0;
    while (pos < picture.size()) {
        const char c = picture[pos];
        if (c == '\'' && pos + 1 < picture.size() && picture[pos + 1] == '\'') {
            format.literal(QStringLiteral("'"));
            pos += 2;
        } else if (c == '\'') {
            format.literal(quotedText(picture, pos));
        } else if (const size_t n = runLength(picture, pos); !qtField(c, n).isEmpty()) {
            format.field(qtField(c, n));
            pos += n;
        } else if (c == 'X') {
            pos += n;
        } else {
            // One whole UTF-8 character of literal text.
            size_t len = 1;
            while (pos + len < picture.size() && (static_cast<unsigned char>(picture[pos + len]) & 0xC0) == 0x80) ++len;
            format.literal(QString::fromUtf8(picture.data() + pos, static_cast<qsizetype>(len)));
            pos += len;
        }
    }
    return format.result();
}

}  // namespace vandra::win32
