/*
 * Builds the application's grid definitions and registers each one once with the engine: item
 * tables, certificates, code lists, stock-take lists, stock search, sale lines, day sales and
 * admin lists. Table-backed definitions start from fromTable, which copies the table's columns and
 * writes their SELECT. Helpers then add the inspection-date range, the non-negative masses,
 * display columns with their edit styles, and the totals row. Query-built and read-only lists are
 * assembled column by column with resultColumn. The reference check runs only after every
 * definition is registered.
 */
#include "model/definitions.h"

#include <initializer_list>
#include <set>

#include "runtime/engine/definition.h"
#include "model/stock_search.h"
#include "model/tables.h"

namespace vandra::model {
namespace {

using engine::Definition;
using engine::DisplayColumn;
using engine::EditStyle;
using engine::Total;

// All columns of the table, in table order, with type and width; every
// column writable except those named.
Definition fromTable(const char* name, const char* tableName, const std::set<std::string>& notWritable = {}) {
    // The key and table name come from the model's table, not from the definition name, which is
    // the grid's own name such as datawin_jk_gj.
    const Table& t = table(tableName);
    Definition d;
    d.name = name;
    d.table = t.name;
    d.key = t.key;
    std::string list;
    for (const TableColumn& c : t.columns) {
        engine::ResultColumn r;
        r.name = c.name;
        r.type = c.type;
        r.width = c.width;
        // Every column gets the shared decimal precision and the table's scale for it, whatever
        // its type.
        r.precision = kDecimalPrecision;
        r.scale = scaleOf(c);
        // A name in notWritable that matches no column of the table has no effect.
        r.writable = !notWritable.count(c.name);
        d.columns.push_back(r);
        // Each column is qualified by its table: for table gj with columns zsh and mc the list
        // reads "gj.zsh, gj.mc".
        list += (list.empty() ? "" : ", ") + t.name + "." + c.name;
    }
    // The select holds no WHERE or ORDER BY; conditions, arguments and sort are kept in their own
    // fields of the definition.
    d.select = "SELECT " + list + " FROM " + t.name;
    return d;
}

// Masses are never negative: an import refuses a negative one.
void masses(Definition& d, std::initializer_list<const char*> columns) {
    // columnIndex is used as an index without a check, so each name passed must be a column of the
    // definition.
    for (const char* name : columns) d.columns[size_t(d.columnIndex(name))].nonNegative = true;
}

// The inspection-date range of the supplement and reception definitions.
void byInspectionDate(Definition& d) {
    const std::string column = d.table + ".jyrq";
    // Two conditions on the same column, >= then <=, paired in order with s1 and s2, so s1 is the
    // earliest and s2 the latest inspection date kept.
    d.where = {{column, ">=", ColumnType::DateTime}, {column, "<=", ColumnType::DateTime}};
    d.arguments = {{"s1", ColumnType::DateTime}, {"s2", ColumnType::DateTime}};
    d.sort = {"zsh"};
}

DisplayColumn edit(const char* column, const char* label, const char* format = "") {
    DisplayColumn c;
    c.column = column;
    c.label = label;
    c.format = format;
    return c;
}

DisplayColumn dropDown(const char* column, const char* label, const char* child, const char* childColumn) {
    DisplayColumn c = edit(column, label);
    c.style = EditStyle::DropDown;
    c.dropDefinition = child;
    // The drop-down stores and shows the same child column, so the cell holds the text the user
    // sees.
    c.dropDataColumn = c.dropDisplayColumn = childColumn;
    return c;
}

DisplayColumn checkBox(const char* column, const char* label) {
    DisplayColumn c = edit(column, label, "[general]");
    c.style = EditStyle::CheckBox;
    return c;
}

DisplayColumn category(const char* column, const char* label) {
    DisplayColumn c = edit(column, label);
    c.style = EditStyle::CodeList;
    // Each code pair has the same display and stored text, so the category is stored as the word
    // itself.
    c.codes = {{"镶嵌", "镶嵌"}, {"挂件", "挂件"}};
    return c;
}

Total caption(const char* under, const char* text) {
    Total t;
    t.underColumn = under;
    t.text = text;
    return t;
}

// The count sits under `under` but counts the values of `column`, so a label column can show the
// number of certificates.
Total count(const char* under, const char* column, const char* format = "") {
    Total t;
    t.kind = Total::Kind::Count;
    t.underColumn = under;
    t.column = column;
    t.format = format;
    return t;
}

// A sum sits under the column it adds; places is its decimals, 3 for masses (0.000) and 2 for
// money.
Total sum(const char* column, int places, const char* format = "") {
    Total t;
    t.kind = Total::Kind::Sum;
    t.underColumn = t.column = column;
    t.places = places;
    t.format = format;
    return t;
}

Definition pendantItems() {
    // zsh, scsj and sc are loaded with the rest but are never written by a save.
    Definition d = fromTable("datawin_jk_gj", "gj", {"zsh", "scsj", "sc"});
    byInspectionDate(d);
    masses(d, {"zl"});
    // The material and content lists are registered as dadawin_clmc and dadawin_hlmc in
    // codeDefinitions, and these references must use those names.
    d.display = {edit("zsh", "证书号", "[general]"),
                 edit("mc", "名称"),
                 dropDown("pm", "品名", "datawin_pmmc", "pm"),
                 dropDown("cl", "材料", "dadawin_clmc", "mc"),
                 edit("zl", "重量", "0.000"),
                 edit("jj", "进价"),
                 edit("fy", "费用"),
                 edit("xs", "定价系数"),
                 edit("jg", "价格", "0.00"),
                 edit("zk", "折扣", "[general]"),
                 edit("sj", "售价"),
                 edit("sy", "收益"),
                 dropDown("cm", "厂名", "datawin_sccj", "cm"),
                 dropDown("cz", "厂址", "datawin_sccj", "cz"),
                 dropDown("cd", "产地", "datawin_sccj", "cd"),
                 dropDown("jxs", "经销商", "datawin_jxs", "mc"),
                 edit("gjzl", "种类"),
                 edit("jhsj", "进货日期"),
                 edit("jyrq", "检验日期", "[shortdate] [time]")};
    // The certificate number is not written by a save, so it is not editable:
    // a typed change would show in the grid and then silently not be kept.
    d.display[0].readOnly = true;
    // The caption goes under the certificate column, and the certificate count is shown under the
    // name column beside it.
    d.totals = {caption("zsh", "小计"), count("mc", "zsh", "[general]"), sum("zl", 3), sum("jj", 2),
                sum("fy", 2), sum("jg", 2), sum("sj", 2), sum("sy", 2)};
    // caption() takes no format, so it is set on the built total afterwards.
    d.totals[0].format = "[general]";
    return d;
}

Definition inlaidItems() {
    // Every column of xql is writable, the certificate number included, unlike the pendant grid.
    Definition d = fromTable("datawin_jk_xql", "xql");
    byInspectionDate(d);
    // Both the gold mass and the stone mass must be non-negative.
    masses(d, {"zl", "shz"});
    d.display = {edit("zsh", "证书号", "[general]"),
                 edit("bsmc", "宝石名称"),
                 dropDown("mc", "金名", "datawin_mcmc", "mc"),
                 dropDown("pm", "品名", "datawin_pmmc", "pm"),
                 dropDown("cl", "材料", "dadawin_clmc", "mc"),
                 dropDown("hl", "含量", "dadawin_hlmc", "hl"),
                 edit("jg", "价格", "[general]"),
                 edit("qkh", "圈口号"),
                 edit("jd", "净度"),
                 edit("jj", "金进价(元/克)", "[General]"),
                 edit("zl", "重量", "[general]"),
                 edit("shj", "石价"),
                 edit("shz", "石重"),
                 edit("fy", "费用"),
                 edit("xs", "定价系数"),
                 edit("zk", "折扣"),
                 edit("sj", "售价"),
                 edit("sy", "收益"),
                 edit("jhsj", "进货时间", "[shortdate] [time]"),
                 edit("jyrq", "检验日期"),
                 dropDown("cm", "厂名", "datawin_sccj", "cm"),
                 dropDown("cz", "厂址", "datawin_sccj", "cz"),
                 dropDown("cd", "产地", "datawin_sccj", "cd"),
                 dropDown("jxs", "经销商", "datawin_jxs", "mc")};
    // The count of certificates sits under the gem name, and both masses total to 3 decimals.
    d.totals = {caption("zsh", "小计"), count("bsmc", "zsh"), sum("jg", 2, "[general]"), sum("jj", 2, "[General]"),
                sum("zl", 3), sum("shj", 2), sum("shz", 3), sum("fy", 2), sum("sj", 2), sum("sy", 2)};
    return d;
}

Definition diamondCertificates() {
    Definition d = fromTable("datawin_zs", "zs_zs");
    byInspectionDate(d);
    masses(d, {"zl"});  // held as text: a text that reads as a negative number is refused
    d.display = {checkBox("dy", "选择"),      category("syh", "类别"),     edit("zsh", "编号"),
                 edit("jdjg", "检验结论"),    edit("zl", "总质量"),        edit("xz", "形状"),
                 edit("ys", "颜色级别"),      edit("jd", "净度级别"),      edit("tkb", "台宽比"),
                 edit("tsb", "亭深比"),       edit("gjsjc", "贵金属检测"), edit("cxm", "查询码"),
                 edit("pzdj", "品质等级"),    edit("xcd", "相片存放地址"), edit("bz", "备注", "[General]"),
                 edit("jdz", "检验人"),       edit("fzr", "审核人"),
                 edit("jyrq", "检验日期", "[shortdate] [time]")};
    // The conclusion count sits under the conclusion column itself.
    d.totals = {caption("dy", "合计"), count("jdjg", "jdjg", "[general]")};
    return d;
}

Definition gemstoneCertificates() {
    Definition d = fromTable("datawin_bs", "zs_bs");
    byInspectionDate(d);
    masses(d, {"zl"});
    // The same picture serves as the display format and the edit mask of the mass.
    DisplayColumn mass = edit("zl", "总质量", "###,##0.###");
    mass.style = EditStyle::EditMask;
    mass.mask = "###,##0.###";
    d.display = {checkBox("dy", "选择"),   category("syh", "类别"),     edit("zsh", "编号"),
                 edit("jdjg", "检验结论"), mass,                        edit("xz", "形状"),
                 edit("ys", "颜色"),       edit("pgjc", "金属检测"),    edit("fdgc", "放大观察"),
                 edit("fgjjc", "相片存放地址"), edit("bz", "备注"),     edit("jdz", "检验人"),
                 edit("fzr", "审核人"),    edit("cxm", "查询码"),
                 edit("jyrq", "检验日期", "[shortdate] [time]")};
    d.totals = {caption("dy", "合计"), count("zsh", "zsh", "[general]")};
    return d;
}

// The code lists that the item grids' drop-downs read; every column of each is writable.
std::vector<Definition> codeDefinitions() {
    Definition clmc = fromTable("dadawin_clmc", "clmc");
    clmc.display = {edit("mc", "名称", "[general]"), dropDown("hl", "含量", "dadawin_hlmc", "hl"),
                    edit("jj", "市价", "[General]")};
    Definition hlmc = fromTable("dadawin_hlmc", "hlmc");
    // Single-column lists show their one column with an empty label.
    hlmc.display = {edit("hl", "", "[general]")};
    Definition mcmc = fromTable("datawin_mcmc", "mcmc");
    mcmc.display = {edit("mc", "", "[general]")};
    Definition pmmc = fromTable("datawin_pmmc", "pmmc");
    pmmc.display = {edit("pm", "", "[general]")};
    Definition sccj = fromTable("datawin_sccj", "sccj");
    sccj.display = {edit("cm", "厂名", "[general]"), edit("cz", "厂址"), edit("cd", "产地"), edit("pp", "品牌")};
    Definition jxs = fromTable("datawin_jxs", "jxs");
    jxs.display = {edit("mc", "名称", "[general]"), edit("dz", "地址"), edit("lxr", "联系人"), edit("dh", "电话")};
    // Only the dealer list sets a header size.
    jxs.headerPoints = 9;
    return {clmc, hlmc, mcmc, pmmc, sccj, jxs};
}

// The stock-take grids: the scans of one count and the unsold items a closed
// count never scanned. Both are read-only lists; codes stored in ASCII are
// shown in words.
DisplayColumn shown(const char* column, const char* label, const char* format = "",
                    std::vector<std::pair<std::string, std::string>> codes = {}) {
    DisplayColumn c = edit(column, label, format);
    if (!codes.empty()) c.style = EditStyle::CodeList;
    c.codes = std::move(codes);
    c.readOnly = true;
    return c;
}

// Display text first, stored value second; the third pair stores both table names joined by a
// comma with no space.
const std::vector<std::pair<std::string, std::string>> kItemTables = {
    {"挂件", "gj"}, {"镶嵌", "xql"}, {"挂件和镶嵌", "gj,xql"}};

std::vector<Definition> stocktakeDefinitions() {
    // The not-writable list names every displayed column plus pdh, so nothing shown can be
    // changed.
    Definition scans = fromTable("datawin_pdmx", "pdmx", {"pdh", "xh", "zsh", "jg", "bm", "smsj"});
    // One condition on the count number, bound to the single argument pdh.
    scans.where = {{"pdmx.pdh", "=", ColumnType::Decimal}};
    scans.arguments = {{"pdh", ColumnType::Decimal}};
    scans.sort = {"xh"};
    // The result column stores a digit from 1 to 5 and shows its word.
    scans.display = {shown("xh", "序号", "[general]"),
                     shown("zsh", "证书号", "[general]"),
                     shown("jg", "结果", "",
                           {{"在库未售", "1"}, {"已售出", "2"}, {"无此证书", "3"}, {"重复扫描", "4"},
                            {"两表都有", "5"}}),
                     shown("bm", "所在表", "", kItemTables),
                     shown("smsj", "扫描时间", "[shortdate] [time]")};
    Definition missing = fromTable("datawin_pdqs", "pdqs", {"pdh", "bm", "zsh", "mc", "zl", "sj"});
    missing.where = {{"pdqs.pdh", "=", ColumnType::Decimal}};
    missing.arguments = {{"pdh", ColumnType::Decimal}};
    // Missing items are listed by table first, then by certificate number within each table.
    missing.sort = {"bm", "zsh"};
    missing.display = {shown("bm", "类别", "", kItemTables), shown("zsh", "证书号", "[general]"),
                       shown("mc", "名称"), shown("zl", "重量", "0.000"), shown("sj", "售价", "0.00")};
    missing.totals = {caption("bm", "合计"), count("zsh", "zsh", "[general]"), sum("zl", 3), sum("sj", 2)};
    return {scans, missing};
}

engine::ResultColumn resultColumn(const char* name, ColumnType type, int width = 0) {
    engine::ResultColumn c;
    c.name = name;
    c.type = type;
    c.width = width;
    return c;
}

// The stock search: items of both item tables in one read-only list, which
// table each is in (挂件/镶嵌), and whether the other table holds its number
// too. Its query is built per search (model/stock_search.h).
Definition stockSearch() {
    Definition d;
    d.name = kStockSearchDefinition;
    d.table = "gj";  // never saved: every column is read-only
    // These columns are built by hand with no SELECT.
    const auto T = ColumnType::Text, D = ColumnType::Decimal;
    // Text columns carry their widths; decimal and date columns are left at width 0.
    d.columns = {resultColumn("lb", T, 4),  resultColumn("zsh", T, 20), resultColumn("mc", T, 20),
                 resultColumn("pm", T, 20), resultColumn("cl", T, 20),  resultColumn("zl", D),
                 resultColumn("jj", D),     resultColumn("jg", D),      resultColumn("sj", D),
                 resultColumn("sc", T, 10), resultColumn("jyrq", ColumnType::DateTime), resultColumn("cf", T, 1)};
    // Sorting by number first puts an item held in both tables as two adjacent rows.
    d.sort = {"zsh", "lb"};
    // The key is table plus number, since the same number can appear once in each table.
    d.key = {"lb", "zsh"};
    // The cf column's "1" shows as 两表均有 and "0" as an empty text.
    d.display = {shown("lb", "类别", "", {{"挂件", "gj"}, {"镶嵌", "xql"}}),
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
                 shown("cf", "重复", "", {{"两表均有", "1"}, {"", "0"}})};
    d.totals = {caption("lb", "合计"), count("zsh", "zsh"), sum("zl", 3), sum("jj", 2), sum("jg", 2), sum("sj", 2)};
    return d;
}

// The sale being made: rows are added by scanning, never retrieved or
// saved through the grid (a sale is stored as one unit of its own); only
// the price paid can be changed.
Definition saleLines() {
    // cjj is not in the not-writable list, so it stays writable and is the one edit column in the
    // display.
    Definition d = fromTable(kSaleLinesDefinition, "xsmx", {"djh", "xh", "lb", "zsh", "mc", "zl", "shz", "bj", "cb"});
    d.display = {shown("lb", "类别", "", {{"挂件", "gj"}, {"镶嵌", "xql"}}),
                 shown("zsh", "证书号", "[general]"),
                 shown("mc", "名称"),
                 shown("zl", "金重", "0.000"),
                 shown("shz", "石重", "0.000"),
                 shown("bj", "标价", "0.00"),
                 edit("cjj", "成交价", "0.00")};
    d.totals = {caption("lb", "合计"), count("zsh", "zsh", "[general]"), sum("zl", 3), sum("bj", 2), sum("cjj", 2)};
    return d;
}

// The day's sales: read-only, its query built per range and sorted by the
// database (sales/day_sales.h).
Definition daySales() {
    Definition d;
    d.name = kDaySalesDefinition;
    d.table = "xsd";  // never saved: every column is read-only
    const auto T = ColumnType::Text, D = ColumnType::Decimal;
    // Payment amounts are decimals; the sale time is a date-time column.
    d.columns = {resultColumn("lx", T, 2),  resultColumn("dh", T, 20), resultColumn("sj", ColumnType::DateTime),
                 resultColumn("fkfs", T, 10), resultColumn("xj", D),   resultColumn("yhk", D),
                 resultColumn("wx", D),      resultColumn("zfb", D),  resultColumn("je", D)};
    // The document number alone identifies a row.
    d.key = {"dh"};
    d.display = {shown("lx", "类别", "", {{"销售", "XS"}, {"退货", "TH"}}),
                 shown("dh", "单号"),
                 shown("sj", "时间", "[shortdate] [time]"),
                 shown("fkfs", "付款方式"),
                 shown("xj", "现金", "0.00"),
                 shown("yhk", "银行卡", "0.00"),
                 shown("wx", "微信", "0.00"),
                 shown("zfb", "支付宝", "0.00"),
                 shown("je", "金额", "0.00")};
    // Each payment method and the total amount are summed to 2 decimals under their own columns.
    d.totals = {caption("lx", "合计"), count("dh", "dh", "[general]"), sum("xj", 2), sum("yhk", 2),
                sum("wx", 2),          sum("zfb", 2),                 sum("je", 2)};
    return d;
}

// A list that is only read, never saved: its columns and their labels.
Definition readOnlyList(const char* name, const char* table, std::vector<engine::ResultColumn> columns,
                        std::vector<DisplayColumn> display, std::vector<std::string> sort) {
    Definition d;
    d.name = name;
    d.table = table;
    d.columns = std::move(columns);
    // The first column becomes the key, so columns must not be empty.
    d.key = {d.columns.front().name};
    d.display = std::move(display);
    d.sort = std::move(sort);
    return d;
}

std::vector<Definition> adminDefinitions() {
    const auto T = ColumnType::Text, D = ColumnType::Decimal, DT = ColumnType::DateTime;
    Definition operators = readOnlyList(
        kOperatorsDefinition, "czy",
        {resultColumn("gh", T, 10), resultColumn("xm", T, 20), resultColumn("js", T, 4), resultColumn("ty", D),
         resultColumn("jlsj", DT)},
        {shown("gh", "工号"), shown("xm", "姓名"), shown("js", "角色"),
         shown("ty", "状态", "", {{"在用", "0"}, {"停用", "1"}}), shown("jlsj", "建立时间", "[shortdate] [time]")},
        {"gh"});
    // Only the operator list gets a SELECT here; the audit and history lists get none.
    operators.select = "SELECT czy.gh, czy.xm, czy.js, czy.ty, czy.jlsj FROM czy";
    Definition audit = readOnlyList(
        kAuditDefinition, "czrz",
        {resultColumn("rzh", T, 40), resultColumn("sj", DT), resultColumn("gh", T, 10), resultColumn("xm", T, 20),
         resultColumn("gzz", T, 40), resultColumn("dz", T, 10), resultColumn("bm", T, 10), resultColumn("dx", T, 80),
         resultColumn("lm", T, 60), resultColumn("jz", T, 200), resultColumn("xz", T, 200), resultColumn("bz", T, 200)},
        {shown("sj", "时间", "[shortdate] [time]"), shown("gh", "工号"), shown("xm", "姓名"), shown("gzz", "工作站"),
         shown("dz", "操作"), shown("bm", "表"), shown("dx", "证书号/代码"), shown("lm", "列"), shown("jz", "原值"),
         shown("xz", "新值"), shown("bz", "说明")},
        {"rzh"});
    // The history list reads the same table czrz as the audit list, with its own columns, labels
    // and key.
    Definition history = readOnlyList(
        kItemHistoryDefinition, "czrz",
        {resultColumn("xh", D), resultColumn("sj", DT), resultColumn("sx", T, 10), resultColumn("nr", T, 400),
         resultColumn("gh", T, 10), resultColumn("gzz", T, 40)},
        {shown("sj", "时间", "[shortdate] [time]"), shown("sx", "事项"), shown("nr", "内容"), shown("gh", "工号"),
         shown("gzz", "工作站")},
        {"xh"});
    return {operators, audit, history};
}

}  // namespace

void registerDefinitions() {
    // The lambda runs once per process even when registerDefinitions is called again, and C++
    // makes that static initialization thread-safe.
    static const bool done = [] {
        // Each Definition is a copy taken from the list, so it can be moved into the engine.
        for (Definition d : {pendantItems(), inlaidItems(), diamondCertificates(), gemstoneCertificates()})
            engine::registerDefinition(std::move(d));
        for (Definition d : codeDefinitions()) engine::registerDefinition(std::move(d));
        for (Definition d : stocktakeDefinitions()) engine::registerDefinition(std::move(d));
        engine::registerDefinition(stockSearch());
        engine::registerDefinition(saleLines());
        engine::registerDefinition(daySales());
        for (Definition d : adminDefinitions()) engine::registerDefinition(std::move(d));
        // The check comes after every register call, so an item grid may name a code list that is
        // registered after it.
        engine::checkDefinitionReferences();
        return true;
    }();
    (void)done;
}

}  // namespace vandra::model
