#pragma once
// A data view definition held as data: result columns with type and GBK
// width, the query and its arguments, row order, save target, display list
// with label, format and edit style, and the totals line.
#include <string>
#include <utility>
#include <vector>

#include "runtime/db/dialect.h"
#include "runtime/values/value.h"

namespace vandra::engine {

// A result column by its position, counted from 0. A type of its own, so a
// column position cannot be taken for a row number or a count from 1.
struct ColumnIndex {
    constexpr explicit ColumnIndex(int i) : index(i) {}
    int index;
};

enum class EditStyle { Edit, DropDown, CheckBox, CodeList, EditMask };

struct ResultColumn {
    std::string name;
    ColumnType type = ColumnType::Text;
    int width = 0;          // GBK bytes for text columns (0: unchecked)
    int precision = 15;     // decimal columns: NUMERIC(precision, scale)
    int scale = 4;
    bool writable = false;  // in the save target's writable set
    // A mass: an import refuses a negative value (for a text column, a text
    // that reads as a negative number).
    bool nonNegative = false;
};

struct DisplayColumn {
    std::string column;  // result column name
    std::string label;   // header label; empty for none
    std::string format;  // "[general]", "0.000", "0.00", "###,##0.###", "[shortdate] [time]" or empty
    EditStyle style = EditStyle::Edit;
    // Drop-down data view: the child definition, its stored and its shown column.
    std::string dropDefinition, dropDataColumn, dropDisplayColumn;
    // Code list: (shown text, stored value) pairs.
    std::vector<std::pair<std::string, std::string>> codes;
    // Check box: stored values when ticked and when clear.
    std::string checkOn = "1", checkOff = "0";
    std::string mask;        // edit mask
    bool readOnly = false;   // shown but not editable
};

struct Total {
    enum class Kind { Caption, Count, Sum };
    Kind kind = Kind::Caption;
    std::string underColumn;  // the display column it stands under
    std::string text;         // caption text
    std::string column;       // counted or summed column
    int places = 2;           // round(sum(column), places)
    std::string format;
};

struct Definition {
    std::string name;
    std::string table;
    std::vector<ResultColumn> columns;
    // SELECT of the result columns in order, without its conditions.
    std::string select;
    // The conditions: each compares a column with the next argument.
    struct Condition {
        std::string column;  // as the SELECT names it ("xql.jyrq")
        std::string op;      // ">=", "<=", "="
        ColumnType type;
    };
    std::vector<Condition> where;
    std::vector<std::pair<std::string, ColumnType>> arguments;
    std::vector<std::string> sort;  // ascending, applied after each retrieval
    std::vector<std::string> key;   // save target key (the table is `table`)
    std::vector<DisplayColumn> display;
    std::vector<Total> totals;
    int fontPoints = 8;
    int headerPoints = 8;

    // Index of a result column (0-based), or -1.
    int columnIndex(const std::string& column) const;
    const ResultColumn* column(const std::string& name) const;
    const DisplayColumn* displayOf(const std::string& column) const;
    // The header label of a column, or its name when it is not shown or has none.
    std::string labelOf(const std::string& column) const;
};

// The query of a definition with its conditions, as the dialect compares values.
std::string selectSql(const Definition& def, const Dialect& dialect);

// Named definitions, registered once by the model. A definition whose sort,
// key, display or totals name a column it does not have is refused with
// std::invalid_argument naming the reference.
void registerDefinition(Definition d);
// Checks the references between registered definitions (each drop-down's
// child definition and its columns); throws std::invalid_argument naming the
// first broken one. Called once all definitions are registered.
void checkDefinitionReferences();
const Definition* findDefinition(const std::string& name);
const Definition& definition(const std::string& name);  // throws std::out_of_range

}  // namespace vandra::engine
