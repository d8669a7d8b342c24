#pragma once
// The price tag's size in millimetres and the shop name line printed on it,
// as the shop sets them in "标签设置". Kept in the settings table, so every
// workstation prints the same tag; a database without them gives the
// default, the common 70 x 12 mm jewellery tag without a shop line.
#include <QString>

#include "runtime/db/unit_of_work.h"
#include "runtime/values/decimal.h"

namespace vandra::stock {

struct TagSettings {
    Decimal widthMm = 70;
    Decimal heightMm = 12;
    QString shopName;
};

// Limits of a tag the layout can fill legibly.
inline const Decimal kMinWidthMm = 30, kMaxWidthMm = 200, kMinHeightMm = 8, kMaxHeightMm = 100;
inline constexpr int kShopNameBytes = 40;

// Reads the settings in a unit of work of its own inside the caller's claim;
// a failed read is returned and leaves `settings` at the default.
DbStatus loadTagSettings(ConnectionClaim& claim, TagSettings& settings);
// Stores all three in one unit of work: all or nothing. A shop name line
// the database cannot hold (see parseTagSettings) is refused unwritten.
DbStatus saveTagSettings(ConnectionClaim& claim, const TagSettings& settings);

// True with the settings the operator typed in `out`; false with a message
// naming what is wrong in `why`: a size out of range, a shop name line over
// 40 GBK bytes or with a character GBK lacks (an emoji, say).
bool parseTagSettings(const QString& width, const QString& height, const QString& shopName, TagSettings& out,
                      QString& why);

}  // namespace vandra::stock
