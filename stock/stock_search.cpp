/*
 * Builds the grid definition for the stock search and the SQL that fills it. searchQuery calls
 * branch once for each item table, pendants first, and both calls write into one Query. Each
 * branch appends its conditions' types and values in the order of its markers. The two branches
 * are joined with UNION ALL into twelve columns that follow the definition's result columns.
 * registerSearchDefinition registers the definition once per process.
 */
#include "stock/stock_search.h"

#include "runtime/engine/definition.h"

namespace vandra::stock {
namespace {

using engine::Definition;
using engine::DisplayColumn;

engine::ResultColumn column(const char* name, ColumnType type, int width = 0) {
    engine::ResultColumn c;
    c.name = name;
    c.type = type;
    c.width = width;
    return c;
}

// Builds a display column bound to result column `column`; every column built here, coded ones
// included, is read-only.
DisplayColumn shown(const char* column, const char* label, const char* format = "") {
    DisplayColumn c;
    c.column = column;
    c.label = label;
    c.format = format;
    c.readOnly = true;
    return c;
}

// Each code pair gives the text shown and then the value stored. For example, the branch selects
// 'gj' into lb, and the grid shows it as 挂件.
DisplayColumn coded(const char* column, const char* label, std::vector<std::pair<std::string, std::string>> codes) {
    DisplayColumn c = shown(column, label);
    c.style = engine::EditStyle::CodeList;
    c.codes = std::move(codes);
    return c;
}

engine::Total total(engine::Total::Kind kind, const char* under, const char* column, int places = 2) {
    engine::Total t;
    t.kind = kind;
    t.underColumn = under;
    t.column = column;
    t.places = places;
    return t;
}

Definition searchDefinition() {
    Definition d;
    d.name = kSearchDefinition;
    d.table = "gj";  // never saved: every column is read-only
    const auto T = ColumnType::Text, D = ColumnType::Decimal;
    d.columns = {column("lb", T, 4),  column("zsh", T, 20), column("mc", T, 20),  column("pm", T, 20),
                 column("cl", T, 20), column("zl", D),      column("jj", D),      column("jg", D),
                 column("sj", D),     column("sc", T, 10),  column("jyrq", ColumnType::DateTime),
                 column("cf", T, 1)};
    d.sort = {"zsh", "lb"};
    // The key pairs table and number because one certificate number can appear once in each table.
    d.key = {"lb", "zsh"};
    d.display = {coded("lb", "类别", {{"挂件", "gj"}, {"镶嵌", "xql"}}),
                 shown("zsh", "证书号"),
                 shown("mc", "名称"),
                 shown("pm", "品名"),
                 shown("cl", "材料"),
                 shown("zl", "重量", "0.000"),
                 shown("jj", "进价", "0.00"),
                 shown("jg", "价格", "0.00"),
                 shown("sj", "售价", "0.00"),
                 shown("sc", "销售状态"),
                 shown("jyrq", "检验日期", "[shortdate] [time]"),
                 coded("cf", "重复", {{"两表均有", "1"}, {"", "0"}})};
    // The totals line has the caption 合计 under the table column, a count of numbers, weight summed
    // to three places, and the three prices summed to two.
    engine::Total caption;
    caption.underColumn = "lb";
    caption.text = "合计";
    d.totals = {caption, total(engine::Total::Kind::Count, "zsh", "zsh"),
                total(engine::Total::Kind::Sum, "zl", "zl", 3), total(engine::Total::Kind::Sum, "jj", "jj"),
                total(engine::Total::Kind::Sum, "jg", "jg"), total(engine::Total::Kind::Sum, "sj", "sj")};
    return d;
}

// One table's branch of the query: its rows that meet the criteria, with
// whether the other table holds the same certificate number.
std::string branch(const char* table, const char* nameColumn, const char* other, const SearchCriteria& c,
                   const Dialect& dialect, engine::Query& q) {
    const std::string t = table;
    // The table's name is selected as a literal to fill lb. The name column differs by table (mc
    // or bsmc). The last column is '1' when the other table holds the same zsh, else '0'.
    std::string sql = "SELECT '" + t + "', " + t + ".zsh, " + t + "." + nameColumn + ", " + t + ".pm, " + t +
                      ".cl, " + t + ".zl, " + t + ".jj, " + t + ".jg, " + t + ".sj, " + t + ".sc, " + t +
                      ".jyrq, CASE WHEN EXISTS (SELECT 1 FROM " + other + " WHERE " + other + ".zsh = " + t +
                      ".zsh) THEN '1' ELSE '0' END FROM " + t;
    std::vector<std::string> where;
    // Appends a condition and its bound types and values to the shared query, keeping markers and
    // parameters in step across both branches.
    auto add = [&](const BoundCondition& b) {
        where.push_back(b.sql);
        q.types.insert(q.types.end(), b.types.begin(), b.types.end());
        q.params.insert(q.params.end(), b.params.begin(), b.params.end());
    };
    auto compare = [&](const std::string& col, const char* op, ColumnType type, const Value& v) {
        // The column and its marker both pass through the dialect's comparable, so the two sides
        // are compared the same way.
        add({dialect.comparable(col, type) + " " + op + " " + dialect.comparable("?", type), {type}, {v}});
    };
    if (!c.certificate.empty()) {
        if (c.startsWith) add(dialect.startsWith(t + ".zsh", c.certificate));
        else compare(t + ".zsh", "=", ColumnType::Text, c.certificate);
    }
    if (c.from) compare(t + ".jyrq", ">=", ColumnType::DateTime, *c.from);
    if (c.to) compare(t + ".jyrq", "<=", ColumnType::DateTime, *c.to);
    if (c.sale == SaleState::Unsold) compare(t + ".sc", "=", ColumnType::Text, std::string(kUnsold));
    // Sold means any sale state other than kUnsold.
    if (c.sale == SaleState::Sold) compare(t + ".sc", "<>", ColumnType::Text, std::string(kUnsold));
    if (!c.name.empty()) add(dialect.containsIgnoringCase(t + "." + nameColumn, c.name));
    // The first condition opens WHERE and the rest join with AND. With no criteria, the branch
    // returns every row of its table.
    for (size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
    return sql;
}

}  // namespace

void registerSearchDefinition() {
    // The static's initializer runs the lambda only on the first call; later calls skip it.
    static const bool done = [] {
        engine::registerDefinition(searchDefinition());
        return true;
    }();
    (void)done;
}

engine::Query searchQuery(const SearchCriteria& criteria, const Dialect& dialect) {
    engine::Query q;
    // The pendants branch is built first so that its parameters precede the inlaid branch's,
    // matching the markers' order in the joined SQL.
    const std::string pendants = branch("gj", "mc", "xql", criteria, dialect, q);
    const std::string inlaid = branch("xql", "bsmc", "gj", criteria, dialect, q);
    q.sql = pendants + " UNION ALL " + inlaid;
    q.fewRows = !criteria.certificate.empty() && !criteria.startsWith;  // one number: an item in each table at most
    return q;
}

}  // namespace vandra::stock
