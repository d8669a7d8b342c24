// The ten definitions as the windows rely on them, and the code tables read
// through them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "runtime/engine/dataview.h"
#include "model/definitions.h"
#include "model/tables.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;
using engine::Total;

// What the ten definitions must hold for the windows and the save to work:
// each is registered, its references resolve, and every column it reads is a
// column of its table with the same type and width (a save writes back what
// it read). The ranged ones take the two inspection dates.
TEST(Definitions, TheTenResolveAgainstTheirTables) {
    model::registerDefinitions();
    model::registerDefinitions();  // a second call changes nothing
    EXPECT_NO_THROW(engine::checkDefinitionReferences());
    const struct {
        const char* name;
        bool ranged;
    } cases[] = {{"datawin_jk_gj", true},  {"datawin_jk_xql", true}, {"datawin_zs", true},
                 {"datawin_bs", true},     {"dadawin_clmc", false},  {"dadawin_hlmc", false},
                 {"datawin_mcmc", false},  {"datawin_pmmc", false},  {"datawin_sccj", false},
                 {"datawin_jxs", false}};
    for (const auto& c : cases) {
        const engine::Definition* d = engine::findDefinition(c.name);
        ASSERT_NE(d, nullptr) << c.name;
        const model::Table& t = model::table(d->table);
        for (const engine::ResultColumn& r : d->columns) {
            const model::TableColumn* stored = nullptr;
            for (const auto& tc : t.columns)
                if (tc.name == r.name) stored = &tc;
            ASSERT_NE(stored, nullptr) << c.name << "." << r.name;
            EXPECT_EQ(stored->type, r.type) << c.name << "." << r.name;
            EXPECT_EQ(stored->width, r.width) << c.name << "." << r.name;
        }
        EXPECT_EQ(d->key, t.key) << c.name;
        EXPECT_EQ(d->arguments.size(), c.ranged ? 2u : 0u) << c.name;
        EXPECT_EQ(!d->where.empty(), c.ranged) << c.name;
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
        << tx.sqlerrtext();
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
    EXPECT_EQ(store.retrieve(), 1) << test::errorOf(store);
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
