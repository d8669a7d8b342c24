#pragma once
// A typed cell value: null, text (UTF-8), exact decimal or date-time.
#include <string>
#include <variant>

#include "runtime/values/datetime.h"
#include "runtime/values/decimal.h"

namespace vandra {

enum class ColumnType { Text, Decimal, DateTime };

using Value = std::variant<std::monostate, std::string, Decimal, DateTime>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline Value toValue(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }
inline Value toValue(const NDecimal& d) { return d ? Value(*d) : Value(); }
inline Value toValue(const NDateTime& d) { return d ? Value(*d) : Value(); }

std::optional<std::string> asText(const Value& v);
NDecimal asDecimal(const Value& v);
NDateTime asDateTime(const Value& v);

// Number of bytes the text takes in GBK (a Chinese character takes two).
size_t gbkWidth(std::string_view utf8);

}  // namespace vandra
