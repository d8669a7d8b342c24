/*
 * Converts what the operator typed into a Value of the column's type, or refuses it with a message
 * quoting an excerpt of the text. readCellText routes by column type; editText goes the other way,
 * giving an editor its starting text.
 */
#include "runtime/ui/grid/celltext.h"

#include "runtime/ui/grid/cellformat.h"
#include "runtime/values/excerpt.h"

namespace vandra::ui::grid {
namespace {

CellInput refuse(const QString& problem) { return {std::nullopt, problem}; }

CellInput readDecimal(QString text, const engine::ResultColumn& column, const engine::DisplayColumn& display) {
    const bool masked = display.style == engine::EditStyle::EditMask;
    // Under an edit mask, the separators that editText puts in are stripped before parsing.
    if (masked) text.remove(QLatin1Char(','));
    const auto number = Decimal::parse(text.toStdString());
    if (!number) return refuse(QStringLiteral("“%1”不是数字").arg(excerptOf(text)));
    // The integer part is limited to precision minus scale: a column of precision 10 and scale 2
    // takes at most 8 integer digits.
    if (number->integerDigits() > column.precision - column.scale)
        return refuse(QStringLiteral("“%1”太大，整数部分最多%2位").arg(excerptOf(text)).arg(column.precision - column.scale));
    const int places = masked ? placesOfPicture(display.mask) : -1;
    // Places are counted on the normalized number; without a mask places is -1, so no limit on
    // places applies.
    if (places >= 0 && number->normalized().scale() > places)
        return refuse(QStringLiteral("“%1”的小数超过%2位").arg(excerptOf(text)).arg(places));
    return {Value(*number), {}};
}

CellInput readDateTime(const QString& text) {
    if (const auto stamp = DateTime::parse(text.toStdString())) return {Value(*stamp), {}};
    return refuse(QStringLiteral("“%1”不是有效的日期时间（格式：年-月-日 时:分:秒，如 2024-03-07 15:30:45）").arg(excerptOf(text)));
}

CellInput readText(const QString& text, const engine::ResultColumn& column) {
    const std::string utf8 = text.toStdString();
    if (column.width > 0 && gbkWidth(utf8) > size_t(column.width))
        return refuse(QStringLiteral("“%1”超过%2个字节（一个汉字占两个字节）").arg(excerptOf(text)).arg(column.width));
    return {Value(utf8), {}};
}

}  // namespace

CellInput readCellText(const QString& typed, const engine::ResultColumn& column,
                       const engine::DisplayColumn& display) {
    // Text columns skip trimming, so leading and trailing spaces are kept and an empty entry
    // becomes an empty text rather than null.
    if (column.type == ColumnType::Text) return readText(typed, column);
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {Value(), {}};
    return column.type == ColumnType::Decimal ? readDecimal(text, column, display) : readDateTime(text);
}

QString excerptOf(const QString& text) { return QString::fromStdString(excerpt(text.toStdString())); }

QString editText(const Value& value, const engine::DisplayColumn& display) {
    if (display.style == engine::EditStyle::EditMask) return formatCell(value, display.mask);
    return QString::fromStdString(asText(value).value_or(std::string()));
}

}  // namespace vandra::ui::grid
