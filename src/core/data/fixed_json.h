#pragma once
// Effect payloads that the content files spell as JSON text literals. A
// chapter or an event is built many times a run with the same literals, so
// each literal is parsed once per thread and then copied from the parsed
// value. Keyed by the literal's address: the texts live for the whole program.

#include <unordered_map>

#include "core/platform/json.h"

namespace cindermoth::content {

inline const Json& fixed_json(const char* text) {
    thread_local std::unordered_map<const char*, Json> parsed;
    const auto found = parsed.find(text);
    if (found != parsed.end()) return found->second;
    return parsed.emplace(text, Json::parse(text)).first->second;
}

}  // namespace cindermoth::content
