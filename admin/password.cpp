/*
 * Wraps libsodium's argon2id password hashing: one call makes a self-describing hash string, the
 * other checks a password against such a string.
 */
#include "admin/password.h"

#include <sodium.h>

namespace vandra::admin {
namespace {

bool ready() {
    // sodium_init runs once, on first use, and the language initialises this static only once even
    // with several threads; a failed init makes every later hash and check fail.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

}  // namespace

std::optional<std::string> hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (!ready() || crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool passwordMatches(const std::string& hash, const std::string& password) {
    // A hash that is empty or too long to be a libsodium string is refused without calling verify.
    if (!ready() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace vandra::admin
