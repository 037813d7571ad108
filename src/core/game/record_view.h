#pragma once
// Reading a record's nested object or list in place. jobject and jarray hand
// out copies, which is right for a caller that keeps or changes what it got
// but costly where the rules only look: a round reads every event choice's
// effects several times. The same rules hold: a missing key or a value of the
// wrong kind reads as an empty object or list.

#include <string_view>

#include "core/platform/json.h"

namespace cindermoth {

inline const Json& jobject_view(const Json& record, std::string_view key) {
    static const Json empty = Json::object();
    if (!record.is_object()) return empty;
    const auto it = record.find(key);
    return (it != record.end() && it->is_object()) ? *it : empty;
}

inline const Json& jarray_view(const Json& record, std::string_view key) {
    static const Json empty = Json::array();
    if (!record.is_object()) return empty;
    const auto it = record.find(key);
    return (it != record.end() && it->is_array()) ? *it : empty;
}

}  // namespace cindermoth
