#pragma once
// The piece of a user's text that a message quotes: at most kExcerptChars
// characters, then "…". A file's field or a typed value can be megabytes
// long, and a message quoting it whole would be unreadable and slow to lay
// out. Control characters show as U+FFFD, so a value that holds one can be
// told apart from one that does not.
#include <string>
#include <string_view>

namespace vandra {

inline constexpr size_t kExcerptChars = 40;

// `text` is UTF-8; a cut never splits a character.
std::string excerpt(std::string_view text);

}  // namespace vandra
