/*
 * Hashes a script's text once, at construction, and later builds the EVALSHA words that name it by
 * that hash. Nothing is sent from here; the store can run the words only once it has the text.
 */
#include "cluster/RedisScript.hpp"

#include <openssl/evp.h>

#include <array>
#include <cassert>

namespace cluster {

namespace {

std::string Sha1Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    [[maybe_unused]] int ok = EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha1(), nullptr);
    assert(ok == 1);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

// `source` is declared before `sha1` in the class, so it is already built when the hash reads it;
// swapping the two members would break this.
RedisScript::RedisScript(std::string text) : source(std::move(text)), sha1(Sha1Hex(source)) {}

std::vector<std::string> RedisScript::Call(const std::vector<std::string>& keys,
                                           const std::vector<std::string>& args) const {
    // The key count tells the store where the keys end and the arguments begin.
    std::vector<std::string> command{"EVALSHA", sha1, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace cluster
