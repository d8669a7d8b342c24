#pragma once
// Win32 date-time format pictures ("yyyy'-'MM'-'dd", "dddd, MMMM d") turned
// into Qt display formats for the date-time editor.
#include <QString>
#include <string_view>

namespace vandra::win32 {

// Fields: d dd ddd dddd, M MM MMM MMMM, y yy (two-digit year), yyy yyyy (full
// year), h hh (12-hour), H HH, m mm, s ss, t tt (AM/PM). Text in single quotes
// and every other character is shown as it stands; '' is a single quote.
// Application callback fields (X) are not shown, as no application answers them.
// Qt has no one-digit year: y shows two digits. Qt shows h as 24-hour unless
// the picture has an AM/PM field.
QString displayFormatFromPicture(std::string_view picture);

}  // namespace vandra::win32
