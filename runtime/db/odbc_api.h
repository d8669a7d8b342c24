#pragma once
// The ODBC C API headers. Windows' headers need the system's types declared
// before them; everywhere else they stand alone.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable
#endif
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
