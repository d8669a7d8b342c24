#pragma once
// What an engine operation refused or met, as data. The engine says which
// line, row, column, key and limit; the window layer words it for the
// operator (runtime/messages/problem_text.h), so the engine holds no operator wording.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/db/db_error.h"

namespace vandra::engine {

struct Problem {
    enum class Kind {
        None,
        NoDefinition,      // the data view has no definition yet
        NoTransaction,     // nor a transaction
        Busy,              // the connection is held by other work: `work`
        FetchFailed,       // the query failed: `db`
        ArgumentCount,     // `count` arguments given, `expected` wanted
        ValueRefused,      // setitem: the value does not convert to `column`'s type
        FileUnreadable,    // `path` cannot be opened or read
        LineNotDecodable,  // `line` holds bytes that are not GBK (or not UTF-8 when `utf8`)
        FieldCount,        // `line` has `count` fields, `expected` wanted
        FieldRefused,      // `line`, `column`: `field` says why, `text` what
        SaveCancelled,     // the operator stopped the save
        NoKey,             // the definition `definition` names no key
        NotGbk,            // `row`, `column`: `text` is the first character GBK lacks
        TooWide,           // `row`, `column`: more than `width` GBK bytes
        OutOfRange,        // `row`, `column`: beyond `precision`, `scale`
        ChangedElsewhere,  // the row of `key` was changed or deleted by another workstation
        StatementFailed,   // `row` (of `key`): the statement failed with `db`
        DeleteFailed,      // the DELETE of the row of `key` failed with `db`
        BlankKey,          // `row`, `column`: the key is empty or only blanks
        RepeatedKey,       // `row` has the key `text` of the earlier row `count`
        KeyStillHeld,      // `row` takes the key `text` that row `count` gives up in the same save
    };
    // Why an import field was refused.
    enum class Field { Unreadable, ControlCharacter, Before1601, Negative };
    // One key column: its label and the row's retrieved value (null when empty).
    using KeyPart = std::pair<std::string, std::optional<std::string>>;

    Kind kind = Kind::None;
    Field field = Field::Unreadable;
    size_t line = 0;                // import line, from 1
    long row = 0;                   // grid row, from 1
    std::string column;             // the column's label
    std::string text;               // the offending text, shortened for a message
    std::vector<KeyPart> key;       // the row's key
    std::string path, definition, work;
    size_t count = 0, expected = 0;
    int width = 0, precision = 0, scale = 0;
    bool utf8 = false;
    DbError db;

    explicit operator bool() const { return kind != Kind::None; }
};

}  // namespace vandra::engine
