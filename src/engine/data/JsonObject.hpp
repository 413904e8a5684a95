#pragma once
// Included by the files that read stored JSON, which include the JSON library anyway.

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// What reading a stored JSON object found: the object, or why there is none.
enum class JsonObjectRead { Ok, Empty, NotJson, NotObject };

// Parses `text` as one JSON object into `out`. Damaged text is an answer, never a throw.
inline JsonObjectRead ReadJsonObject(std::string_view text, nlohmann::json& out) {
    if (text.empty()) return JsonObjectRead::Empty;
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) return JsonObjectRead::NotJson;
    return out.is_object() ? JsonObjectRead::Ok : JsonObjectRead::NotObject;
}

}  // namespace engine
