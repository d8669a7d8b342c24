/*
 * Loads, validates and saves the tag's width, height and shop line as three named settings rows.
 * Loading starts from the defaults and takes only values that parse and lie in range, so a missing
 * or damaged row never fails the read. Typed input goes through parseTagSettings instead, which
 * reports bad sizes and shop names GBK cannot hold. saveTagSettings checks the shop name once more
 * and writes all three.
 */
#include "stock/tag_settings.h"

#include "runtime/db/unit_of_work.h"
#include "runtime/messages/problem_text.h"
#include "runtime/values/gbkchars.h"
#include "stock/settings_store.h"
#include "runtime/values/value.h"

namespace vandra::stock {
namespace {

const std::string kWidth = "标签宽度", kHeight = "标签高度", kShop = "标签店名";

// A size read back from the table; anything unusable keeps the default.
void readSize(const std::optional<std::string>& text, Decimal& size, const Decimal& low, const Decimal& high) {
    if (!text) return;
    const auto d = Decimal::parse(*text);
    // Unlike parseSize, a stored value out of range is ignored silently and the default stays.
    if (d && *d >= low && *d <= high) size = *d;
}

bool parseSize(const QString& text, const Decimal& low, const Decimal& high, const QString& what, Decimal& out,
               QString& why) {
    const auto d = Decimal::parse(text.trimmed().toStdString());
    // round(1) equal to itself admits at most one decimal: 12 and 12.5 pass, 12.55 fails.
    if (d && *d >= low && *d <= high && d->round(1) == *d) {
        out = d->normalized();
        return true;
    }
    why = what + QStringLiteral("应为") + QString::fromStdString(low.toPlainString()) + QStringLiteral("到") +
          QString::fromStdString(high.toPlainString()) + QStringLiteral("毫米之间的数（最多一位小数）。");
    return false;
}

// The shop name line is stored as the database stores text, as if in GBK:
// at most kShopNameBytes bytes, and only characters GBK holds (PostgreSQL
// refuses any other, an emoji say, with its own words). False with the
// operator's message in `why`.
bool shopNameFits(const QString& name, QString& why) {
    const std::string utf8 = name.toStdString();
    // The character check comes before the byte count, so the message names the first character
    // GBK lacks.
    if (const auto odd = firstNonGbkCharacter(utf8)) {
        why = QStringLiteral("店名含有GBK编码中没有的字符“") + QString::fromStdString(*odd) +
              QStringLiteral("”，标签上存不下它，请删去或换成别的字。");
        return false;
    }
    if (gbkWidth(utf8) > size_t(kShopNameBytes)) {
        why = QStringLiteral("店名最多") + QString::number(kShopNameBytes) + QStringLiteral("个字节（20个汉字）。");
        return false;
    }
    return true;
}

}  // namespace

DbStatus loadTagSettings(ConnectionClaim& claim, TagSettings& settings) {
    // Reset first, so an early return on a failed read leaves the defaults.
    settings = TagSettings{};
    UnitOfWork unit(claim);
    std::optional<std::string> width, height, shop;
    // Each name is read into its own optional. The first failing read returns at once, with the
    // unit never committed.
    for (auto [name, value] : {std::pair{&kWidth, &width}, {&kHeight, &height}, {&kShop, &shop}}) {
        const DbStatus s = readSetting(sqlca(), *name, *value);
        if (!s.ok()) return s;
    }
    readSize(width, settings.widthMm, kMinWidthMm, kMaxWidthMm);
    readSize(height, settings.heightMm, kMinHeightMm, kMaxHeightMm);
    if (shop) settings.shopName = QString::fromStdString(*shop);
    return unit.commit();
}

DbStatus saveTagSettings(ConnectionClaim& claim, const TagSettings& settings) {
    // Checked before the unit of work is opened, so a refused name touches no table.
    if (QString why; !shopNameFits(settings.shopName, why)) return DbStatus::failed(why.toStdString());
    UnitOfWork unit(claim);
    for (auto [name, value] : {std::pair{&kWidth, settings.widthMm.toPlainString()},
                               {&kHeight, settings.heightMm.toPlainString()},
                               {&kShop, settings.shopName.toStdString()}}) {
        const DbStatus s = writeSetting(sqlca(), *name, value);
        if (!s.ok()) return s;  // the unit rolls back: nothing half-stored
    }
    return unit.commit();
}

bool parseTagSettings(const QString& width, const QString& height, const QString& shopName, TagSettings& out,
                      QString& why) {
    TagSettings s;
    if (!parseSize(width, kMinWidthMm, kMaxWidthMm, QStringLiteral("标签宽度"), s.widthMm, why)) return false;
    if (!parseSize(height, kMinHeightMm, kMaxHeightMm, QStringLiteral("标签高度"), s.heightMm, why)) return false;
    // Trimmed before the GBK checks, so surrounding spaces neither count toward the bytes nor get
    // stored.
    s.shopName = shopName.trimmed();
    if (!shopNameFits(s.shopName, why)) return false;
    // out is assigned only when all three pass. On failure it keeps what it held.
    out = s;
    return true;
}

}  // namespace vandra::stock
