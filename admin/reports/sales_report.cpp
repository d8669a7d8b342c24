#include "admin/reports/sales_report.h"

namespace vandra::reports {
namespace {

// The group of a sale (header alias d, time column xssj) or of a return
// (t, thsj).
std::string groupKey(SalesGroup group, const std::string& header, const std::string& time, const Dialect& dialect) {
    switch (group) {
        case SalesGroup::Day: return dialect.periodOf(header + "." + time, Dialect::Period::Day);
        case SalesGroup::Month: return dialect.periodOf(header + "." + time, Dialect::Period::Month);
        case SalesGroup::Workstation: return "COALESCE(" + header + ".gzz, '')";
        case SalesGroup::Payment: break;
    }
    return "COALESCE(" + header + ".fkfs, '')";
}

std::string within(const std::string& column, const Dialect& dialect) {
    const auto DT = ColumnType::DateTime;
    return dialect.comparable(column, DT) + " >= " + dialect.comparable("?", DT) + " AND " +
           dialect.comparable(column, DT) + " <= " + dialect.comparable("?", DT);
}

}  // namespace

engine::Query salesQuery(SalesGroup group, const DateTime& from, const DateTime& to, const Dialect& dialect) {
    // Each line once: a sold line adds its price and cost, a returned line
    // takes back the refund and the cost its sale recorded.
    const std::string lines =
        "SELECT " + groupKey(group, "d", "xssj", dialect) +
        " AS k, d.djh AS dh, 1 AS xs, 1 AS js, s.cjj AS je, s.cb AS cb FROM xsd d JOIN xsmx s ON s.djh = d.djh WHERE " +
        within("d.xssj", dialect) + " UNION ALL SELECT " + groupKey(group, "t", "thsj", dialect) +
        " AS k, t.thh AS dh, 0 AS xs, -1 AS js, 0 - r.cjj AS je, 0 - s.cb AS cb FROM thd t JOIN thmx r ON r.thh = t.thh "
        "JOIN xsmx s ON s.djh = r.djh AND s.xh = r.xh WHERE " +
        within("t.thsj", dialect);
    const std::string takings = "COALESCE(SUM(je), 0)", cost = "COALESCE(SUM(cb), 0)";
    engine::Query q;
    q.sql = "SELECT k, COUNT(DISTINCT CASE WHEN xs = 1 THEN dh END), COUNT(DISTINCT CASE WHEN xs = 0 THEN dh END), "
            "SUM(js), " + takings + ", " + cost + ", " + takings + " - " + cost + ", CASE WHEN " + takings +
            " = 0 THEN NULL ELSE ROUND(100 * (" + takings + " - " + cost + ") / " + takings + ", 2) END FROM (" + lines +
            ") e GROUP BY k ORDER BY k";
    q.types = {ColumnType::DateTime, ColumnType::DateTime, ColumnType::DateTime, ColumnType::DateTime};
    q.params = {Value(from), Value(to), Value(from), Value(to)};
    return q;
}

}  // namespace vandra::reports
