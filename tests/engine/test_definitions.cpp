// The ten definitions as the windows rely on them, and the code tables read
// through them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/dataview.h"
#include "model/definitions.h"
#include "support/testdb.h"

using namespace vandra;
using engine::Total;

namespace {

std::string names(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

std::string shownColumns(const engine::Definition& d) {
    std::vector<std::string> v;
    for (const auto& c : d.display) v.push_back(c.column);
    return names(v);
}

std::string writableColumns(const engine::Definition& d) {
    std::vector<std::string> v;
    for (const auto& c : d.columns)
        if (!c.writable) v.push_back(c.name);
    return names(v);
}

// "round(sum(zl),3)@zl" and the like, in the order of the totals line.
std::string totalsLine(const engine::Definition& d) {
    std::vector<std::string> v;
    for (const Total& t : d.totals) {
        if (t.kind == Total::Kind::Caption) v.push_back(t.text + "@" + t.underColumn);
        if (t.kind == Total::Kind::Count) v.push_back("count(" + t.column + ")@" + t.underColumn);
        if (t.kind == Total::Kind::Sum)
            v.push_back("round(sum(" + t.column + ")," + std::to_string(t.places) + ")@" + t.underColumn);
    }
    return names(v);
}

}  // namespace

TEST(Definitions, TheTenAsTheWindowsUseThem) {
    model::registerDefinitions();
    model::registerDefinitions();  // a second call changes nothing
    struct Case {
        const char* name; const char* table; size_t columns; const char* shown; const char* notWritable;
        const char* totals; bool ranged;
    };
    const Case cases[] = {
        {"datawin_jk_gj", "gj", 24, "zsh mc pm cl zl jj fy xs jg zk sj sy cm cz cd jxs gjzl jhsj jyrq", "zsh scsj sc",
         "小计@zsh count(zsh)@mc round(sum(zl),3)@zl round(sum(jj),2)@jj round(sum(fy),2)@fy round(sum(jg),2)@jg "
         "round(sum(sj),2)@sj round(sum(sy),2)@sy", true},
        {"datawin_jk_xql", "xql", 31,
         "zsh bsmc mc pm cl hl jg qkh jd jj zl shj shz fy xs zk sj sy jhsj jyrq cm cz cd jxs", "",
         "小计@zsh count(zsh)@bsmc round(sum(jg),2)@jg round(sum(jj),2)@jj round(sum(zl),3)@zl round(sum(shj),2)@shj "
         "round(sum(shz),3)@shz round(sum(fy),2)@fy round(sum(sj),2)@sj round(sum(sy),2)@sy", true},
        {"datawin_zs", "zs_zs", 18, "dy syh zsh jdjg zl xz ys jd tkb tsb gjsjc cxm pzdj xcd bz jdz fzr jyrq", "",
         "合计@dy count(jdjg)@jdjg", true},
        {"datawin_bs", "zs_bs", 15, "dy syh zsh jdjg zl xz ys pgjc fdgc fgjjc bz jdz fzr cxm jyrq", "",
         "合计@dy count(zsh)@zsh", true},
        {"dadawin_clmc", "clmc", 3, "mc hl jj", "", "", false},
        {"dadawin_hlmc", "hlmc", 1, "hl", "", "", false},
        {"datawin_mcmc", "mcmc", 1, "mc", "", "", false},
        {"datawin_pmmc", "pmmc", 1, "pm", "", "", false},
        {"datawin_sccj", "sccj", 4, "cm cz cd pp", "", "", false},
        {"datawin_jxs", "jxs", 4, "mc dz lxr dh", "", "", false},
    };
    for (const Case& c : cases) {
        const engine::Definition& d = engine::definition(c.name);
        EXPECT_EQ(d.table, c.table) << c.name;
        EXPECT_EQ(d.columns.size(), c.columns) << c.name;
        EXPECT_EQ(shownColumns(d), c.shown) << c.name;
        EXPECT_EQ(writableColumns(d), c.notWritable) << c.name;
        EXPECT_EQ(totalsLine(d), c.totals) << c.name;
        EXPECT_EQ(d.arguments.size(), c.ranged ? 2u : 0u) << c.name;
        EXPECT_EQ(names(d.sort), c.ranged ? "zsh" : "") << c.name;
        EXPECT_EQ(!d.where.empty(), c.ranged) << c.name;
    }
}

TEST(Definitions, ColumnTypesWidthsAndEditStyles) {
    model::registerDefinitions();
    const auto& xql = engine::definition("datawin_jk_xql");
    EXPECT_EQ(xql.column("jg")->scale, 2);     // NUMERIC(15,2)
    EXPECT_EQ(xql.column("zl")->scale, 4);     // NUMERIC(15,4)
    EXPECT_EQ(xql.column("bsmc")->width, 10);  // GBK bytes
    EXPECT_EQ(xql.column("jhsj")->type, ColumnType::DateTime);
    EXPECT_EQ(xql.displayOf("jj")->label, "金进价(元/克)");
    EXPECT_EQ(xql.displayOf("jhsj")->format, "[shortdate] [time]");
    const auto* maker = xql.displayOf("cz");
    EXPECT_EQ(maker->style, engine::EditStyle::DropDown);
    EXPECT_EQ(maker->dropDefinition, "datawin_sccj");
    EXPECT_EQ(maker->dropDataColumn, "cz");
    EXPECT_EQ(xql.displayOf("cl")->dropDefinition, "dadawin_clmc");
    EXPECT_EQ(xql.displayOf("cl")->dropDataColumn, "mc");

    const auto& zs = engine::definition("datawin_zs");
    EXPECT_EQ(zs.column("zl")->type, ColumnType::Text);
    EXPECT_EQ(zs.displayOf("dy")->style, engine::EditStyle::CheckBox);
    EXPECT_EQ(zs.displayOf("dy")->checkOn, "1");
    EXPECT_EQ(zs.displayOf("dy")->checkOff, "0");
    EXPECT_EQ(zs.displayOf("syh")->codes, (std::vector<std::pair<std::string, std::string>>{
                                               {"镶嵌", "镶嵌"}, {"挂件", "挂件"}}));
    const auto& bs = engine::definition("datawin_bs");
    EXPECT_EQ(bs.column("zl")->type, ColumnType::Decimal);
    EXPECT_EQ(bs.displayOf("zl")->style, engine::EditStyle::EditMask);
    EXPECT_EQ(bs.displayOf("zl")->mask, "###,##0.###");
    EXPECT_EQ(engine::definition("datawin_jxs").headerPoints, 9);
    EXPECT_EQ(engine::definition("datawin_pmmc").display[0].label, "");
}

TEST(Definitions, CodeTablesAreReadWithTheGridThatDropsThemDown) {
    test::connectFresh();
    Transaction& tx = sqlca();
    ASSERT_EQ(tx.execute("INSERT INTO sccj (cm, cz, cd, pp) VALUES (?, ?, ?, ?)",
                         std::vector<ColumnType>(4, ColumnType::Text),
                         {std::string("金艺"), std::string("水贝"), std::string("深圳"), std::string("金艺牌")}),
              0)
        << tx.sqlerrtext;
    ASSERT_EQ(tx.execute("INSERT INTO clmc (mc, hl, jj) VALUES (?, ?, ?)",
                         {ColumnType::Text, ColumnType::Text, ColumnType::Decimal},
                         {std::string("黄金"), std::string("999"), *Decimal::parse("450.5")}),
              0);
    ASSERT_EQ(tx.commit(), 0);

    engine::DataStore grid("datawin_jk_xql");
    grid.settransobject(tx);
    ASSERT_EQ(grid.retrieve({*DateTime::parse("2024-01-01"), *DateTime::parse("2024-01-02")}), 0);
    const engine::DataView* makers = grid.dropDownRows("datawin_sccj");
    ASSERT_NE(makers, nullptr);
    ASSERT_EQ(makers->rowcount(), 1);
    EXPECT_EQ(makers->getitemstring(1, "pp"), "金艺牌");
    const engine::DataView* materials = grid.dropDownRows("dadawin_clmc");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->getitemdecimal(1, "jj"), *Decimal::parse("450.5"));
    EXPECT_EQ(grid.dropDownRows("datawin_jk_gj"), nullptr);

    engine::DataStore store("datawin_sccj");  // as the supplement windows fill their lists
    store.settransobject(tx);
    EXPECT_EQ(store.retrieve(), 1) << store.lastError();
    EXPECT_EQ(store.getitemstring(1, engine::ColumnIndex(0)), "金艺");
}

// A definition naming a column or child definition it does not have is
// refused when registered, naming the reference, not left to vanish later.
TEST(Definitions, BrokenReferencesAreRefused) {
    model::registerDefinitions();
    auto base = [] {
        engine::Definition d;
        d.name = "broken_refs";
        d.table = "gj";
        d.columns = {{"zsh", ColumnType::Text, 20}, {"zl", ColumnType::Decimal}};
        return d;
    };
    struct Case {
        const char* what;
        std::function<void(engine::Definition&)> spoil;
    };
    const Case cases[] = {
        {"sort", [](engine::Definition& d) { d.sort = {"zhs"}; }},
        {"key", [](engine::Definition& d) { d.key = {"id"}; }},
        {"display", [](engine::Definition& d) { d.display = {{"mc", "名称"}}; }},
        {"total", [](engine::Definition& d) {
             engine::Total t;
             t.kind = engine::Total::Kind::Sum;
             t.column = "sj";
             d.totals = {t};
         }},
    };
    for (const Case& c : cases) {
        engine::Definition d = base();
        c.spoil(d);
        try {
            engine::registerDefinition(d);
            ADD_FAILURE() << c.what << " reference accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // A drop-down to a definition that does not exist fails the check of all.
    engine::Definition drop = base();
    engine::DisplayColumn pm{"zsh", "编号"};
    pm.style = engine::EditStyle::DropDown;
    pm.dropDefinition = "datawin_nowhere";
    pm.dropDataColumn = pm.dropDisplayColumn = "pm";
    drop.display = {pm};
    engine::registerDefinition(drop);
    EXPECT_THROW(engine::checkDefinitionReferences(), std::invalid_argument);
    engine::registerDefinition(base());  // leaves the registry sound for the other tests
    EXPECT_NO_THROW(engine::checkDefinitionReferences());
}
