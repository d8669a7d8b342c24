#pragma once
// Helpers of the reception window tests: certificate files written as the
// operator's GBK bytes, and the items the save left in the database.
#include <QDir>
#include <QString>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "tests/support/files.h"
#include "tests/support/testdb.h"
#include "runtime/values/decimal.h"

namespace vandra::test {

// Writes lines (tab-separated fields, UTF-8 here) as a GBK file with CRLF ends
// in a folder of its own under the test's work folder; returns the full path.
inline QString writeCertificateFile(const std::string& folder, const std::string& name,
                                    const std::vector<std::string>& lines) {
    const std::string dir = workDir() + "/" + folder;
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/" + name;
    std::ofstream file(path, std::ios::binary);
    for (const auto& line : lines) file << gbk(QString::fromStdString(line)).toStdString() << "\r\n";
    return QString::fromStdString(path);
}

// One stored item: certificate number, name, mass, inspection date, sale state.
struct StoredItem {
    std::string zsh;
    std::optional<std::string> name;
    NDecimal zl;
    std::optional<std::string> jyrq;  // "yyyy-mm-dd hh:mm:ss"
    std::optional<std::string> sc;
};

// The items of gj or xql, ordered by certificate number.
inline std::vector<StoredItem> storedItems(const std::string& table) {
    const std::string name = table == "xql" ? "bsmc" : "mc";
    auto st = sqlca().prepare("SELECT zsh, " + name + ", zl, jyrq, sc FROM " + table + " ORDER BY zsh");
    std::vector<StoredItem> items;
    if (st->execute() != 0) return items;
    while (st->fetch()) {
        StoredItem item;
        item.zsh = st->text(1).value_or("");
        item.name = st->text(2);
        if (auto zl = st->text(3)) item.zl = Decimal::parse(*zl);
        if (auto jyrq = st->text(4)) item.jyrq = jyrq->substr(0, 19);
        item.sc = st->text(5);
        items.push_back(std::move(item));
    }
    st->closeCursor();
    sqlca().commit();
    return items;
}

inline std::vector<std::string> storedNumbers(const std::string& table) {
    std::vector<std::string> numbers;
    for (const auto& item : storedItems(table)) numbers.push_back(item.zsh);
    return numbers;
}

}  // namespace vandra::test
