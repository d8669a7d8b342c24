/*
 * Builds the audit window's query as SQL text with matching lists of types and parameters: a time
 * range with both ends included, then one equality test for each filter field that is not empty.
 */
#include "admin/audit_query.h"

namespace vandra::admin {

engine::Query auditQuery(const AuditFilter& f, const Dialect& dialect) {
    engine::Query q;
    q.sql = "SELECT czrz.rzh, czrz.sj, czrz.gh, czy.xm, czrz.gzz, czrz.dz, czrz.bm, czrz.dx, czrz.lm, czrz.jz, "
            "czrz.xz, czrz.bz FROM czrz LEFT JOIN czy ON czy.gh = czrz.gh WHERE ";
    const auto DT = ColumnType::DateTime, T = ColumnType::Text;
    const std::string sj = dialect.comparable("czrz.sj", DT), mark = dialect.comparable("?", DT);
    q.sql += sj + " >= " + mark + " AND " + sj + " <= " + mark;
    q.types = {DT, DT};
    q.params = {Value(f.from), Value(f.to)};
    // Each test appends its placeholder, its type and its value together, so the three lists stay
    // in step with the SQL.
    auto equal = [&](const char* column, const std::string& value) {
        if (value.empty()) return;
        q.sql += std::string(" AND ") + column + " = ?";
        q.types.push_back(T);
        q.params.push_back(Value(value));
    };
    equal("czrz.gh", f.operatorCode);
    equal("czrz.dz", f.action);
    equal("czrz.dx", f.key);
    return q;
}

}  // namespace vandra::admin
