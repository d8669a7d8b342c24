#pragma once
// Writes certificate import files as the operator's files hold them: GBK bytes.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace vandra::test {

// Converts UTF-8 text to GBK (GB18030) bytes.
QByteArray gbk(const QString& text);

// A diamond certificate line with the fields the save uses; the rest are
// plausible fixed values.
QString diamondLine(const QString& zsh, const QString& jdjg, const QString& zl, const QString& jyrq,
                    const QString& syh);

// Writes lines (LF ends) in GBK to a file in this process's work folder; returns its path.
QString writeGbkFile(const QString& name, const QStringList& lines);

// The statements of an SQL script: comment lines dropped, split at ";" line ends.
std::vector<std::string> statementsOf(const QString& path);

}  // namespace vandra::test
