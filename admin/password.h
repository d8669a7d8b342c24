#pragma once
// Passwords are kept only as salted, deliberately slow hashes: argon2id with
// libsodium's interactive limits (a fraction of a second and 64 MB per
// check), in libsodium's own self-describing string, so a stored hash names
// its salt and limits and an older one still verifies after the limits grow.
// The password itself is never stored, logged or kept longer than the check.
#include <optional>
#include <string>

namespace vandra::admin {

// The hash to store; nullopt when the hashing could not get its memory.
std::optional<std::string> hashPassword(const std::string& password);
// True when `password` is the one `hash` was made from.
bool passwordMatches(const std::string& hash, const std::string& password);

}  // namespace vandra::admin
