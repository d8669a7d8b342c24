#pragma once
// Writes certificate import files as the operator's files hold them: GBK bytes.
#include <QString>
#include <QStringList>

namespace vandra::test {

// Converts UTF-8 text to GBK (GB18030) bytes.
QByteArray gbk(const QString& text);

// A diamond certificate line with the fields the save uses; the rest are
// plausible fixed values.
QString diamondLine(const QString& zsh, const QString& jdjg, const QString& zl, const QString& jyrq,
                    const QString& syh);

// Writes lines (LF ends) in GBK to a file in this process's work folder; returns its path.
QString writeGbkFile(const QString& name, const QStringList& lines);

}  // namespace vandra::test
