/*
 * Builds TagItem records either from chosen rows of a gj or xql grid or from an SQL read of unsold
 * stock, and turns one item into the texts its tag prints. Both paths fill the same fields and
 * read shz only for inlaid items, so grid and database items are treated alike. The price is
 * rounded once, in shownPrice, and that figure both decides printability and is printed.
 */
#include "stock/tag_items.h"

#include <QStringList>

#include "model/sale_state.h"
#include "runtime/db/unit_of_work.h"

namespace vandra::stock {
namespace {

// Absent and blank strings both come out empty, which itemName relies on to fall back from pm to
// mc.
QString text(const std::optional<std::string>& s) { return QString::fromStdString(s.value_or("")).trimmed(); }

QString itemName(const TagItem& item) {
    // Pendants show pm alone, or mc when pm is blank. Inlaid items join both, and the outer trim
    // drops the space when either is empty.
    if (!item.inlaid) return text(item.pm).isEmpty() ? text(item.mc) : text(item.pm);
    return QStringList({text(item.mc), text(item.pm)}).join(QLatin1Char(' ')).trimmed();
}

QString weights(const TagItem& item) {
    QString out = (item.inlaid ? QStringLiteral("金重") : QStringLiteral("重量"));
    out += item.zl ? QString::fromStdString(item.zl->toFixed(3)) + QStringLiteral("g") : QStringLiteral("—");
    if (item.shz && !item.shz->isZero()) out += QStringLiteral(" 石重") + QString::fromStdString(item.shz->toFixed(3));
    return out;
}

// Column text that does not parse becomes no value rather than zero, so a bad sj counts as no
// price.
NDecimal number(const std::optional<std::string>& s) { return s ? Decimal::parse(*s) : std::nullopt; }

}  // namespace

NDecimal shownPrice(const TagItem& item) { return vandra::round(item.sj, 2); }

bool hasPrintablePrice(const TagItem& item) {
    const NDecimal price = shownPrice(item);
    return price && !price->isZero() && !price->isNegative();
}

TagContent tagContent(const TagItem& item) {
    TagContent tag;
    tag.certificate = item.zsh;
    tag.name = itemName(item);
    tag.weights = weights(item);
    if (const NDecimal price = shownPrice(item)) tag.price = QStringLiteral("售价¥") + QString::fromStdString(price->toFixed(2));
    return tag;
}

std::vector<TagItem> itemsFromGrid(const engine::DataView& grid, const std::vector<long>& rows) {
    const bool inlaid = grid.def().table == "xql";
    std::vector<TagItem> items;
    for (long row : rows) {
        TagItem item;
        item.zsh = grid.getitemstring(row, "zsh").value_or("");
        item.inlaid = inlaid;
        item.mc = grid.getitemstring(row, "mc");
        item.pm = grid.getitemstring(row, "pm");
        item.zl = grid.getitemdecimal(row, "zl");
        if (inlaid) item.shz = grid.getitemdecimal(row, "shz");
        item.sj = grid.getitemdecimal(row, "sj");
        items.push_back(std::move(item));
    }
    return items;
}

DbStatus loadUnsoldItems(ConnectionClaim& claim, bool inlaid, const std::optional<InspectionRange>& range,
                         std::vector<TagItem>& items) {
    items.clear();
    UnitOfWork unit(claim);
    Transaction& tx = sqlca();
    const std::string table = inlaid ? "xql" : "gj";
    // The unsold condition brings its own placeholders, types and params. The date bounds are
    // appended after them so the order of the ? marks matches.
    const BoundCondition unsold = model::unsoldCondition(table);
    std::string sql = "SELECT zsh, mc, pm, zl, sj" + std::string(inlaid ? ", shz" : "") + " FROM " + table +
                      " WHERE " + unsold.sql;
    std::vector<ColumnType> types = unsold.types;
    std::vector<Value> params = unsold.params;
    if (range) {
        // The column and the bound both go through the dialect's comparable form so DateTime
        // values compare alike. The one bound text serves both placeholders, filled by from and
        // then to.
        const std::string jyrq = tx.dialect().comparable(table + ".jyrq", ColumnType::DateTime);
        const std::string bound = tx.dialect().comparable("?", ColumnType::DateTime);
        sql += " AND " + jyrq + " >= " + bound + " AND " + jyrq + " <= " + bound;
        types.insert(types.end(), {ColumnType::DateTime, ColumnType::DateTime});
        params.insert(params.end(), {Value(range->from), Value(range->to)});
    }
    auto st = tx.prepare(sql + " ORDER BY zsh");
    if (st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch()) {
        TagItem item;
        // Columns are 1-based in SELECT order, and shz is sixth only when it was selected.
        item.zsh = st->text(1).value_or("");
        item.inlaid = inlaid;
        item.mc = st->text(2);
        item.pm = st->text(3);
        item.zl = number(st->text(4));
        item.sj = number(st->text(5));
        if (inlaid) item.shz = number(st->text(6));
        items.push_back(std::move(item));
    }
    if (tx.sqlcode() < 0) return DbStatus::failed(tx.lastError());
    st->closeCursor();
    return unit.commit();
}

}  // namespace vandra::stock
