#pragma once
// The user and password a connection logs in with. The program's connect
// parameters name a data source and a fixed account; a shop that gives the
// database its own account names it in the data source instead (`UID`/`PWD`,
// or the PostgreSQL driver's `Username`/`Password`, in odbc.ini), and that
// account takes the place of the fixed one. The data source's settings are
// read through the ODBC installer library, as the drivers read them.
#include <string>

namespace vandra {

// `connectString` ("DSN=ormul;UID=...;PWD=...") with the user and password
// of the data source it names, where the data source names them: a named
// user replaces the user and the password of the connect string (with the
// data source's password, if it names one); a named password alone replaces
// the password. Unchanged when the data source names neither, or when no
// data source is named.
std::string withDataSourceLogin(const std::string& connectString);

// The connect string with session options (`-cjit=off`) given when a
// PostgreSQL session starts (the driver's `pqopt`), where the data source is
// one of the PostgreSQL driver's and sets no `pqopt` of its own: a setting
// given at the start costs no statement. `added` says whether they were.
std::string withStartupOptions(const std::string& connectString, const std::string& options, bool& added);

}  // namespace vandra
