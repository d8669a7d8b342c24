#pragma once
#include <QPointer>
#include <memory>
// Helpers of the supplement window tests: seeded items and code tables, the
// date range of a window, its buttons, and what another workstation reads
// from the database.
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/uo_comctl_datetime.h"
#include "runtime/db/transaction.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "runtime/values/value.h"

namespace vandra::test {

inline Value dec(const char* text) { return Value(*Decimal::parse(text)); }
inline Value when(const char* text) { return Value(*DateTime::parse(text)); }
inline Value str(const char* text) { return Value(std::string(text)); }

// Inserts rows and commits them, as reception and the code-table upkeep would.
inline QString seed(const std::string& table, const std::vector<Cells>& rows) {
    std::string error;
    for (const auto& row : rows)
        if (!insertRow(sqlca(), table, row, &error)) {
            sqlca().rollback();
            return QString::fromStdString(table + ": " + error);
        }
    sqlca().commit();
    return {};
}

// The code tables as a shop would keep them: rows out of key order, and
// maker names, addresses and places that repeat across makers.
inline QString seedCodeTables() {
    QString failed;
    auto add = [&](const std::string& table, const std::vector<Cells>& rows) {
        if (failed.isEmpty()) failed = seed(table, rows);
    };
    add("pmmc", {{{"pm", str("项链")}}, {{"pm", str("戒指")}}, {{"pm", str("手镯")}}});
    add("clmc", {{{"mc", str("足金")}, {"hl", str("999")}, {"jj", dec("420.5")}},
                 {{"mc", str("铂金")}, {"hl", str("950")}, {"jj", dec("310")}}});
    add("mcmc", {{{"mc", str("黄金")}}, {{"mc", str("白金")}}});
    add("hlmc", {{{"hl", str("999")}}, {{"hl", str("750")}}, {{"hl", str("585")}}});
    add("sccj", {{{"cm", str("周氏金行")}, {"cz", str("深圳水贝")}, {"cd", str("深圳")}, {"pp", str("周氏")}},
                 {{"cm", str("华东首饰厂")}, {"cz", str("上海")}, {"cd", str("深圳")}},
                 {{"cm", str("周氏金行")}, {"cz", str("广州番禺")}, {"cd", str("广州")}}});
    add("jxs", {{{"mc", str("乙经销商")}, {"dz", str("北京")}}, {{"mc", str("甲经销商")}, {"dz", str("天津")}}});
    return failed;
}

inline QStringList entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// The start and end dates of a window's range.
// The inspection-date range: the supplement windows' uo_1 and uo_2, or the
// fromDate and toDate of a window of ours.
inline void setRange(QWidget* window, const char* from, const char* to) {
    const bool ours = window->findChild<uo_comctl_datetime*>(QStringLiteral("fromDate")) != nullptr;
    child<uo_comctl_datetime>(window, ours ? "fromDate" : "uo_1")->of_setdate(textToDate(from));
    child<uo_comctl_datetime>(window, ours ? "toDate" : "uo_2")->of_setdate(textToDate(to));
}


// The window's grid: dw_1 in the windows of the two steps, the only grid in a window of ours.
inline ui::DataGrid* grid(QWidget* window) {
    if (auto* named = window->findChild<ui::DataGrid*>(QStringLiteral("dw_1"))) return named;
    return child<ui::DataGrid>(window, nullptr);
}

inline QStringList certificates(const engine::DataView& dw) {
    QStringList out;
    for (long row = 1; row <= dw.rowcount(); ++row)
        out << QString::fromStdString(dw.getitemstring(row, "zsh").value_or("(null)"));
    return out;
}

inline QString text(const NDecimal& v) { return v ? QString::fromStdString(v->toPlainString()) : QStringLiteral("(null)"); }

// A column of one item as another workstation reads it now.
inline std::optional<std::string> stored(const std::string& table, const std::string& zsh, const std::string& column) {
    Transaction other;
    connectOther(other);
    auto st = other.prepare("SELECT " + column + " FROM " + table + " WHERE zsh = ?");
    if (st->execute({ColumnType::Text}, {Value(zsh)}) != 0 || !st->fetch()) return std::nullopt;
    auto value = st->text(1);
    st->closeCursor();
    other.rollback();
    return value;
}

inline QString storedNumber(const std::string& table, const std::string& zsh, const std::string& column) {
    const auto raw = stored(table, zsh, column);
    return raw ? text(Decimal::parse(*raw)) : QStringLiteral("(null)");
}

// The first column of a query's rows, in the order the database returns them.
inline QStringList queried(const std::string& sql) {
    Transaction other;
    connectOther(other);
    QStringList out;
    auto st = other.prepare(sql);
    if (st->execute() != 0) return {QString::fromStdString(other.sqlerrtext())};
    while (st->fetch()) out << QString::fromStdString(st->text(1).value_or(""));
    st->closeCursor();
    other.rollback();
    return out;
}

// Runs a statement on another workstation and commits it.
inline QString changeElsewhere(const std::string& sql, const std::vector<ColumnType>& types,
                               const std::vector<Value>& params) {
    Transaction other;
    connectOther(other);
    if (other.execute(sql, types, params) != 0) return QString::fromStdString(other.sqlerrtext());
    if (other.commit() != 0) return QString::fromStdString(other.sqlerrtext());
    return {};
}

// What each supplement window test holds: the window under test, the scripted
// dialogs and the database made fresh for every test function.
template <class W>
struct SupplementFixture {
    QPointer<W> w;
    std::unique_ptr<ScriptedDialogs> dialogs;

    void start() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void finish() {
        delete w;
        dialogs.reset();
    }
    void openWindow() {
        w = new W;
        w->openWindow();
    }
    ui::DataGrid* dw() { return grid(w); }
    template <class T>
    T* control(const char* name) { return child<T>(w, name); }
    void fetch(const char* from, const char* to) {
        setRange(w, from, to);
        click(w, "cb_1");
    }
    QString number(long row, const char* column) { return text(dw()->getitemdecimal(row, column)); }
};

}  // namespace vandra::test
