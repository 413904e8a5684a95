#pragma once

#include <string>
#include <vector>

namespace cluster {

// One reply of the store, copied out of the client library's tree so it outlives the call.
struct RedisReply {
    enum class Kind { Nil, Status, Error, Integer, String, Array };

    Kind kind = Kind::Nil;
    long long integer = 0;
    std::string text;  // of a status, an error or a string
    std::vector<RedisReply> elements;

    bool IsError() const { return kind == Kind::Error; }
    bool IsNil() const { return kind == Kind::Nil; }
    bool IsString() const { return kind == Kind::String || kind == Kind::Status; }
    // An error whose text starts with `code` (the store's errors start with an upper-case word).
    bool IsErrorCode(const std::string& code) const { return IsError() && text.rfind(code, 0) == 0; }
};

}  // namespace cluster
