#include "admin/reports/sales_report.h"

#include "admin/audit.h"

namespace vandra::reports {
namespace {

// The group of a sale (header alias d, time column xssj) or of a return
// (t, thsj).
std::string groupKey(SalesGroup group, const std::string& header, const std::string& time, const Dialect& dialect) {
    switch (group) {
        case SalesGroup::Day: return dialect.periodOf(header + "." + time, Dialect::Period::Day);
        case SalesGroup::Month: return dialect.periodOf(header + "." + time, Dialect::Period::Month);
        case SalesGroup::Operator: return "COALESCE(c.gh || COALESCE(' ' || y.xm, ''), '')";
        case SalesGroup::Workstation: return "COALESCE(" + header + ".gzz, '')";
        case SalesGroup::Payment: break;
    }
    return "COALESCE(" + header + ".fkfs, '')";
}

// The audit row of a line (the item `zsh` under the action and note the
// sale or return wrote) and its operator, joined when grouping by operator;
// the action is the next parameter.
std::string operatorOf(SalesGroup group, const std::string& zsh, const std::string& note, engine::Query& q,
                       const std::string& action) {
    if (group != SalesGroup::Operator) return {};
    q.types.push_back(ColumnType::Text);
    q.params.push_back(Value(action));
    return " LEFT JOIN czrz c ON c.dx = " + zsh + " AND c.bz = " + note + " AND c.dz = ? LEFT JOIN czy y ON y.gh = c.gh";
}

std::string within(const std::string& column, const Dialect& dialect) {
    const auto DT = ColumnType::DateTime;
    return dialect.comparable(column, DT) + " >= " + dialect.comparable("?", DT) + " AND " +
           dialect.comparable(column, DT) + " <= " + dialect.comparable("?", DT);
}

}  // namespace

engine::Query salesQuery(SalesGroup group, const DateTime& from, const DateTime& to, const Dialect& dialect) {
    engine::Query q;
    q.fewRows = true;  // a group a day at most
    const auto range = [&] {
        q.types.insert(q.types.end(), {ColumnType::DateTime, ColumnType::DateTime});
        q.params.insert(q.params.end(), {Value(from), Value(to)});
    };
    // Each line once: a sold line adds its price and cost, a returned line
    // takes back the refund and the cost its sale recorded.
    std::string lines = "SELECT " + groupKey(group, "d", "xssj", dialect) +
                        " AS k, d.djh AS dh, 1 AS xs, 1 AS js, s.cjj AS je, s.cb AS cb FROM xsd d JOIN xsmx s ON s.djh = d.djh" +
                        operatorOf(group, "s.zsh", "d.djh", q, admin::kSold) + " WHERE " + within("d.xssj", dialect);
    range();
    lines += " UNION ALL SELECT " + groupKey(group, "t", "thsj", dialect) +
             " AS k, t.thh AS dh, 0 AS xs, -1 AS js, 0 - r.cjj AS je, 0 - s.cb AS cb FROM thd t JOIN thmx r ON r.thh = t.thh "
             "JOIN xsmx s ON s.djh = r.djh AND s.xh = r.xh" +
             operatorOf(group, "r.zsh", "t.thh || ' ' || t.djh", q, admin::kReturned) + " WHERE " +
             within("t.thsj", dialect);
    range();
    const std::string takings = "COALESCE(SUM(je), 0)", cost = "COALESCE(SUM(cb), 0)";
    q.sql = "SELECT k, COUNT(DISTINCT CASE WHEN xs = 1 THEN dh END), COUNT(DISTINCT CASE WHEN xs = 0 THEN dh END), "
            "SUM(js), " + takings + ", " + cost + ", " + takings + " - " + cost + ", CASE WHEN " + takings +
            " = 0 THEN NULL ELSE ROUND(100 * (" + takings + " - " + cost + ") / " + takings + ", 2) END FROM (" + lines +
            ") e GROUP BY k ORDER BY k";
    return q;
}

}  // namespace vandra::reports
