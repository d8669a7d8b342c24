#pragma once
// Which characters GBK can hold. Texts are stored as if in GBK: widths count
// GBK bytes, and PostgreSQL checks them by converting to GBK, which fails on
// a character GBK lacks (one beyond the BMP such as U+20000, or one of the
// BMP characters only GB18030 encodes). A GB18030 import file or typing can
// bring such characters, so the program refuses them itself, with its own
// words, before anything is written and whatever the database.
#include <optional>
#include <string>
#include <string_view>

namespace vandra {

// The first character of the UTF-8 text that GBK cannot hold, or nothing.
std::optional<std::string> firstNonGbkCharacter(std::string_view utf8);

}  // namespace vandra
