// The row store against a plain model of the same rows: cells that grow,
// shrink or keep their size, reads of later cells after an earlier one moved,
// several rows in turn, and the retrieved cells kept for each changed column.
#include <gtest/gtest.h>

#include "runtime/engine/rowstore.h"

using namespace vandra;
using engine::RowStore;

namespace {

Value text(const std::string& s) { return s; }
Value dec(const char* s) { return *Decimal::parse(s); }
Value when(const char* s) { return *DateTime::parse(s); }

// Rows placed in an arena as a fetch places them.
engine::RowBatch encodedRows(const std::vector<std::vector<Value>>& rows) {
    engine::RowBatch batch;
    engine::RowEncoder e;
    for (const auto& cells : rows) {
        for (const Value& v : cells) e.add(v);
        batch.rows.push_back(engine::StoredRow::placed(e.placeIn(batch.arena), false));
    }
    return batch;
}

struct Model {
    RowStore store;
    std::vector<std::vector<Value>> current, retrieved;
    std::vector<std::vector<bool>> changed;

    explicit Model(std::vector<std::vector<Value>> rows)
        : current(rows), retrieved(rows), changed(rows.size(), std::vector<bool>(rows[0].size())) {
        store.setColumns(int(rows[0].size()));
        store.replace(encodedRows(rows));
    }

    void set(size_t row, int column, const Value& v) {
        store.set(row, column, v);
        current[row][size_t(column)] = v;
        changed[row][size_t(column)] = true;
    }

    // Each change in turn, every cell checked after each.
    struct Step { size_t row; int column; Value value; };
    template <size_t N>
    void apply(const Step (&steps)[N]) {
        int n = 0;
        for (const Step& s : steps) {
            set(s.row, s.column, s.value);
            expectSame(("step " + std::to_string(++n)).c_str());
        }
    }

    void acceptAll() {
        store.acceptAll();
        retrieved = current;
        for (auto& r : changed) r.assign(r.size(), false);
    }

    void expectSame(const char* step) const {
        for (size_t r = 0; r < current.size(); ++r)
            for (int c = 0; c < store.columns(); ++c) {
                EXPECT_EQ(engine::decodeCell(store.cell(r, c)), current[r][size_t(c)]) << step << " row " << r << " col " << c;
                EXPECT_EQ(engine::decodeCell(store.originalCell(r, c)), retrieved[r][size_t(c)])
                    << step << " original row " << r << " col " << c;
                EXPECT_EQ(store.isModified(r, c), changed[r][size_t(c)]) << step << " flag row " << r << " col " << c;
            }
    }
};

}  // namespace

TEST(RowStore, CellsChangingSizeKeepTheirNeighboursAndTheRetrievedValues) {
    Model m({{text("A001"), Value(), dec("1.5"), when("2024-03-07 09:15:00"), text("红宝石")},
             {text("A002"), dec("12345678901234567890.5"), Value(), Value(), text("")}});
    const Model::Step steps[] = {
        {0, 1, dec("1.8")},                       // null grows to a decimal
        {0, 4, text("蓝宝石")},                  // same size in place, last cell
        {0, 0, text("A001-long-certificate")},  // first cell grows: every later cell moves
        {1, 1, dec("2")},                        // big decimal shrinks to a small one
        {0, 2, Value()},                         // shrinks to null
        {1, 4, text(std::string(300, 'x'))},    // long text: a longer length prefix
        {0, 1, dec("1.9")},                      // second change of a column keeps the first original
        {1, 3, when("2025-01-01 00:00:00")},
        {1, 4, text("y")},
        {0, 0, text("A")},
    };
    m.apply(steps);
    m.acceptAll();
    m.expectSame("after accept");
    m.set(1, 0, text("B"));
    m.expectSame("change after accept");
}

TEST(RowStore, NullsNextToEachOtherShareAByteAndSplitWhereACellIsSet) {
    const Value null;
    Model m({{text("A"), null, null, null, null, null, null, dec("1"), null, null},
             {null, null, null, null, null, null, null, null, null, null}});
    EXPECT_EQ(engine::rowSize(m.store.row(1).cells(), 10), 1u);  // ten nulls, one byte
    m.expectSame("as placed");
    const Model::Step steps[] = {
        {0, 3, dec("2.5")},    // inside a run: nulls before and after it remain
        {0, 1, text("x")},     // first column of a run
        {0, 6, text("y")},     // last column of a run
        {0, 9, dec("3")},      // the row's last column, at the end of a run
        {0, 3, null},          // back to null
        {1, 5, text("中")},
        {1, 0, text("first")},
        {1, 9, text("last")},
        {1, 4, dec("4")},
    };
    m.apply(steps);
    // A copy, as a snapshot keeps it, and the rows put back from it.
    RowStore copy;
    copy.setColumns(10);
    copy.replace(m.store.copyRows());
    m.store.replace(copy.copyRows());
    m.expectSame("restored from a copy");
    m.set(1, 2, text("after"));
    m.expectSame("changed after the restore");
}

TEST(RowStore, SortedRowsAreReadAtTheirNewPlace) {
    Model m({{text("B"), dec("2")}, {text("A"), dec("1")}, {text("C"), Value()}});
    EXPECT_EQ(engine::decodeCell(m.store.cell(0, 1)), dec("2"));  // remembers row 0's cells
    m.store.sortBy({0});
    EXPECT_EQ(engine::decodeCell(m.store.cell(0, 0)), text("A"));
    EXPECT_EQ(engine::decodeCell(m.store.cell(0, 1)), dec("1"));
    EXPECT_EQ(engine::decodeCell(m.store.cell(2, 1)), Value());
}

TEST(RowStore, CellEqualsMatchesKindAndValue) {
    struct Case { Value cell, value; bool same; };
    const Case cases[] = {
        {dec("1.8"), dec("1.80"), true},  // decimals compare by value
        {dec("1.8"), dec("1.81"), false},
        {dec("12345678901234567890.5"), dec("12345678901234567890.50"), true},
        {dec("1.8"), text("1.8"), false},  // a text is not a number
        {text(""), Value(), false},       // an empty text is not null
        {Value(), Value(), true},
        {Value(), dec("0"), false},
        {text("红宝石"), text("红宝石"), true},
        {when("2024-03-07 09:15:00"), when("2024-03-07 09:15:01"), false},
        {when("2024-03-07 09:15:00"), when("2024-03-07 09:15:00"), true},
    };
    for (const Case& c : cases) {
        const std::string cell(engine::encodeCell(c.cell));
        EXPECT_EQ(engine::cellEquals(reinterpret_cast<const uint8_t*>(cell.data()), c.value), c.same)
            << asText(c.cell).value_or("null") << " / " << asText(c.value).value_or("null");
    }
}

// Every column of a row changed in turn: the block of retrieved cells grows
// past its first room, and a copy of the rows (as a snapshot takes) holds
// blocks of exactly their size that later changes must grow correctly too.
TEST(RowStore, RetrievedCellsOfEveryColumnSurviveACopyAndLaterChanges) {
    std::vector<Value> wide;
    for (int c = 0; c < 12; ++c) wide.push_back(c % 3 == 0 ? Value() : (c % 3 == 1 ? dec("12.345") : text("宝石")));
    Model m({wide, wide});
    for (int c = 0; c < 6; ++c) m.set(0, c, c % 2 ? text("长一些的文字" + std::to_string(c)) : dec("98765.4321"));
    m.expectSame("first half");
    m.store.replace(m.store.copyRows());
    m.expectSame("copied");
    for (int c = 6; c < 12; ++c) m.set(0, c, dec("-0.5"));
    for (int c = 11; c >= 0; --c) m.set(1, c, Value());
    m.expectSame("after the copy");
}

// A deleted row leaves the store with its changes and its retrieved cells,
// which outlive the arena it was fetched into; an added row reads its
// current cells as its retrieved ones until the save takes them.
TEST(RowStore, TakenAndAppendedRowsKeepTheirCells) {
    RowStore store;
    store.setColumns(3);
    store.replace(encodedRows({{text("A1"), dec("1.5"), Value()}, {text("A2"), Value(), Value()}}));
    engine::RowEncoder e;

    store.set(0, 1, dec("2.25"));
    store.set(0, 2, text("改"));
    RowStore deleted;
    deleted.setColumns(3);
    deleted.push(store.take(0));
    store.clear();  // drops the arena the row was fetched into
    EXPECT_EQ(engine::decodeCell(deleted.cell(0, 1)), dec("2.25"));
    EXPECT_EQ(engine::decodeCell(deleted.originalCell(0, 1)), dec("1.5"));
    EXPECT_EQ(engine::decodeCell(deleted.originalCell(0, 2)), Value());
    EXPECT_EQ(engine::decodeCell(deleted.originalCell(0, 0)), text("A1"));

    RowStore added;
    added.setColumns(3);
    added.push(engine::StoredRow::owned([&] {
        for (int c = 0; c < 3; ++c) e.addNull();
        return e.take();
    }(), true));
    added.set(0, 0, text("新"));
    added.set(0, 2, dec("7"));
    EXPECT_EQ(engine::decodeCell(added.originalCell(0, 0)), text("新"));
    EXPECT_TRUE(added.row(0).appended());
    added.acceptAll();
    EXPECT_FALSE(added.row(0).appended());
    EXPECT_EQ(added.row(0).modified(), 0u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(engine::decodeCell(added.originalCell(0, c)), engine::decodeCell(added.cell(0, c)));
    EXPECT_EQ(engine::decodeCell(added.cell(0, 2)), dec("7"));
    EXPECT_EQ(engine::decodeCell(added.cell(0, 1)), Value());
}

// First changes sit in the store's slots: one that outgrows its slot moves
// out with its earlier changes, a copy and a save keep what they held, and
// the rows changed after a save (which frees every slot) get fresh ones.
TEST(RowStore, ChangesOutliveTheirSlotsThroughGrowthCopyAndSave) {
    Model m({{text("A1"), dec("1"), text("")}, {text("A2"), dec("2"), Value()}, {text("A3"), Value(), text("x")}});
    const Model::Step steps[] = {
        {0, 1, dec("1.8")},
        {1, 1, dec("2.5")},
        {0, 2, text(std::string(60, 'z'))},  // no longer fits the slot
        {0, 0, text("A1-改")},
    };
    m.apply(steps);
    RowStore copy;
    copy.setColumns(3);
    copy.replace(m.store.copyRows());
    const auto current = m.current, retrieved = m.retrieved;
    m.acceptAll();
    m.expectSame("saved");
    const Model::Step later[] = {{2, 1, dec("9")}, {1, 1, dec("3")}};
    m.apply(later);
    for (size_t r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(engine::decodeCell(copy.cell(r, c)), current[r][size_t(c)]) << r << " " << c;
            EXPECT_EQ(engine::decodeCell(copy.originalCell(r, c)), retrieved[r][size_t(c)]) << r << " " << c;
        }
}
