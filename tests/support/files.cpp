/*
 * Helpers for file-based tests: they turn UTF-8 text into GB18030 bytes with iconv, build
 * tab-separated diamond certificate lines, write such lines to a file in the work folder, and
 * split SQL scripts into statements. writeGbkFile encodes every line through gbk, so each line of
 * a written file is converted on its own.
 */
#include "tests/support/files.h"

#include <iconv.h>

#include <QFile>
#include <fstream>
#include <string>
#include <vector>
#include <stdexcept>

#include "tests/support/testdb.h"

namespace vandra::test {

QByteArray gbk(const QString& text) {
    QByteArray in = text.toUtf8();
    // Each code point's GB18030 form is never longer than twice its UTF-8 form, so this buffer
    // cannot run short.
    QByteArray out(in.size() * 2 + 16, '\0');
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (done == size_t(-1)) throw std::runtime_error("text not encodable in GB18030");
    // Keeps only the bytes written: "钻石" is 6 UTF-8 bytes, the buffer 28, 4 bytes are written,
    // dstLeft is 24, so out shrinks to 4.
    out.resize(out.size() - int(dstLeft));
    return out;
}

QString diamondLine(const QString& zsh, const QString& jdjg, const QString& zl, const QString& jyrq,
                    const QString& syh) {
    // zsh, jdjg and zl are the second to fourth fields, jyrq the fifteenth and syh the last of
    // eighteen.
    const QStringList fields = {"1",  zsh,        jdjg,     zl,   "圆形",  "H",    "VS1", "57%", "43%",
                                "Pt950", "Q0001", "无", "张三", "李四", jyrq, "良好", "/p/1.jpg", syh};
    return fields.join('\t');
}

QString writeGbkFile(const QString& name, const QStringList& lines) {
    const QString path = QString::fromStdString(workDir()) + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The "\n" is encoded with its line, so the file has LF ends and no byte-order mark.
    for (const auto& line : lines) f.write(gbk(line + "\n"));
    return path;
}

// The statements of a script: comment lines dropped, split at ";" line ends.
std::vector<std::string> statementsOf(const QString& path) {
    std::ifstream file(path.toStdString());
    std::vector<std::string> statements;
    std::string line, current;
    while (std::getline(file, line)) {
        if (line.rfind("--", 0) == 0 || line.empty()) continue;
        current += line;
        // Lines are joined as they stand, with nothing added between them; text after the last ";"
        // line end is never returned.
        if (line.back() == ';') {
            current.pop_back();
            statements.push_back(current);
            current.clear();
        }
    }
    return statements;
}

}  // namespace vandra::test
