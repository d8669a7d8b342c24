/*
 * Builds one UNION ALL statement over sales (xsd) and returns (thd), each row tagged 'XS' or 'TH',
 * with eight bound parameters and their column types.
 */
#include "sales/day_sales.h"

#include "sales/sale_store.h"

namespace vandra::sales {

engine::Query daySalesQuery(const DateTime& from, const DateTime& to, const Dialect& dialect) {
    const auto T = ColumnType::Text, DT = ColumnType::DateTime;
    auto within = [&](const std::string& column) {
        return dialect.comparable(column, DT) + " >= " + dialect.comparable("?", DT) + " AND " +
               dialect.comparable(column, DT) + " <= " + dialect.comparable("?", DT);
    };
    // One method's column of a return: the refund when it went back that way.
    const std::string refunded = "CASE WHEN fkfs = ? THEN 0 - tje ELSE 0 END";
    engine::Query q;
    q.sql = "SELECT 'XS', djh, xssj, fkfs, xj, yhk, wx, zfb, zje FROM xsd WHERE " + within("xssj") +
            " UNION ALL SELECT 'TH', thh, thsj, fkfs, " + refunded + ", " + refunded + ", " + refunded + ", " +
            refunded + ", 0 - tje FROM thd WHERE " + within("thsj") + " ORDER BY 3, 2";
    q.types = {DT, DT, T, T, T, T, DT, DT};
    // Order follows the placeholders: the first range, the four refund methods matching the
    // columns xj, yhk, wx and zfb, then the second range.
    q.params = {Value(from), Value(to), Value(kCash), Value(kCard), Value(kWeChat), Value(kAlipay), Value(from), Value(to)};
    return q;
}

}  // namespace vandra::sales
