/*
 * Parses an ODBC connect string into key/value attributes, changes them, and joins them again.
 * Logins named in the data source's odbc.ini entry take the place of those in the string, and
 * PostgreSQL startup options are added as `pqopt`. When nothing changes, each entry point returns
 * the caller's string untouched rather than a rejoined one.
 */
#include "runtime/db/data_source.h"

#include "runtime/db/odbc_api.h"

#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace vandra {
namespace {

// One attribute of a connect string; a value in braces may hold semicolons.
struct ConnectAttribute {
    // Both are trimmed; a part without '=' keeps an empty value.
    std::string key, value;
};

// ASCII case is ignored and lengths must match, so "dsn" matches "DSN" but "DSNX" does not.
bool sameKey(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Only blanks and tabs are removed; an all-blank text gives an empty one.
std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// One setting of a data source in odbc.ini (the user's, then the system's),
// or nothing when it is not there or empty.
std::optional<std::string> setting(const std::string& dataSource, const char* key) {
    char value[512] = {0};
    // The default "" makes a missing key give length 0, which is reported as nothing.
    const int length = SQLGetPrivateProfileString(dataSource.c_str(), key, "", value, int(sizeof value), "odbc.ini");
    if (length <= 0 || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> firstSetting(const std::string& dataSource, const char* key, const char* otherKey) {
    auto value = setting(dataSource, key);
    // The first key wins: "UID" is tried before "Username".
    return value ? value : setting(dataSource, otherKey);
}

bool isLoginKey(const std::string& key) {
    for (const char* login : {"UID", "PWD", "Username", "Password"})
        if (sameKey(key, login)) return true;
    return false;
}

// The connect string's attributes, in order, split at the semicolons outside
// braces ("PWD={a;b}" is one attribute, its value "a;b").
std::vector<ConnectAttribute> connectAttributes(const std::string& connectString) {
    std::vector<ConnectAttribute> out;
    size_t i = 0;
    while (i < connectString.size()) {
        const size_t equals = connectString.find('=', i);
        const size_t semicolon = connectString.find(';', i);
        // In "Driver;DSN=x", the '=' at 10 lies past the ';' at 6, so "Driver" becomes a key with
        // no value.
        if (equals == std::string::npos || equals > semicolon) {  // a part without a value
            if (const std::string part = trimmed(connectString.substr(i, semicolon - i)); !part.empty())
                out.push_back({part, {}});
            if (semicolon == std::string::npos) break;
            i = semicolon + 1;
            continue;
        }
        ConnectAttribute a{trimmed(connectString.substr(i, equals - i)), {}};
        size_t end = equals + 1;
        while (end < connectString.size() && connectString[end] == ' ') ++end;
        // A braced value runs to the next '}', or to the end when unclosed; anything between '}'
        // and the next ';' is dropped.
        if (end < connectString.size() && connectString[end] == '{') {
            const size_t close = connectString.find('}', end + 1);
            a.value = connectString.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
            end = close == std::string::npos ? connectString.size() : connectString.find(';', close);
        } else {
            const size_t stop = connectString.find(';', end);
            // An unbraced value runs to the next ';' and is trimmed.
            a.value = trimmed(connectString.substr(end, stop == std::string::npos ? std::string::npos : stop - end));
            end = stop;
        }
        out.push_back(a);
        // No ';' after this attribute: it was the last one.
        if (end == std::string::npos) break;
        i = end + 1;
    }
    return out;
}

// The attributes joined again, a value with a semicolon, a brace or a blank
// at either end in braces.
std::string joinedConnectString(const std::vector<ConnectAttribute>& attributes) {
    std::string out;
    for (const auto& a : attributes) {
        if (!out.empty()) out += ';';
        out += a.key + '=';
        const bool braced = a.value.find_first_of(";{}") != std::string::npos ||
                            (!a.value.empty() && (a.value.front() == ' ' || a.value.back() == ' '));
        out += braced ? '{' + a.value + '}' : a.value;
    }
    return out;
}

}  // namespace

std::string withDataSourceLogin(const std::string& connectString) {
    std::vector<ConnectAttribute> attributes = connectAttributes(connectString);
    // Only the first DSN attribute counts.
    const auto dsn = std::find_if(attributes.begin(), attributes.end(), [](const auto& a) { return sameKey(a.key, "DSN"); });
    if (dsn == attributes.end() || dsn->value.empty()) return connectString;
    const auto user = firstSetting(dsn->value, "UID", "Username");
    const auto password = firstSetting(dsn->value, "PWD", "Password");
    // With neither setting in odbc.ini, the original text is returned, its spacing and braces as
    // given.
    if (!user && !password) return connectString;
    if (user) {
        // Another account: the fixed one's user and password both give way.
        std::erase_if(attributes, [](const auto& a) { return isLoginKey(a.key); });
        // The new login is appended after the remaining attributes, so its position changes.
        attributes.push_back({"UID", *user});
    } else {
        // A password alone keeps the string's user: "DSN=ormul;UID=a;PWD=b" with odbc.ini PWD=d
        // becomes "DSN=ormul;UID=a;PWD=d".
        std::erase_if(attributes, [](const auto& a) { return sameKey(a.key, "PWD") || sameKey(a.key, "Password"); });
    }
    if (password) attributes.push_back({"PWD", *password});
    return joinedConnectString(attributes);
}

namespace {

// The PostgreSQL driver's names in odbc.ini ("PostgreSQL Unicode", "psqlodbcw.so").
bool isPostgresDriver(const std::string& driver) {
    // The match is on a lower-cased copy, by substring.
    std::string lower = driver;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("postgres") != std::string::npos || lower.find("psqlodbc") != std::string::npos;
}

}  // namespace

std::string withStartupOptions(const std::string& connectString, const std::string& options, bool& added) {
    // Reset first so that every early return reports nothing added.
    added = false;
    std::vector<ConnectAttribute> attributes = connectAttributes(connectString);
    auto named = [&](const char* key) {
        return std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return sameKey(a.key, key); });
    };
    const auto dsn = named("DSN");
    const auto driver = named("Driver");
    // A Driver attribute in the string wins over the data source's own Driver setting.
    std::string driverName = driver != attributes.end() ? driver->value : std::string();
    if (driverName.empty() && dsn != attributes.end() && !dsn->value.empty())
        driverName = setting(dsn->value, "Driver").value_or("");
    // No options, a driver that is not PostgreSQL's (or none found), or a pqopt already in the
    // string leave it unchanged.
    if (options.empty() || !isPostgresDriver(driverName) || named("pqopt") != attributes.end()) return connectString;
    // A pqopt set in the data source is left in force.
    if (dsn != attributes.end() && !dsn->value.empty() && setting(dsn->value, "pqopt")) return connectString;
    // Options "-cjit=off" give "pqopt=options=-cjit=off"; the '=' signs need no braces.
    attributes.push_back({"pqopt", "options=" + options});
    added = true;
    return joinedConnectString(attributes);
}

}  // namespace vandra
