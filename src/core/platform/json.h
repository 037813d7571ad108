#pragma once
// Records (catalog rows, events, choices, breakdown entries) are ordered JSON
// objects. These getters never throw: a missing key or a value of the wrong
// kind reads as the default, as a hand-edited or damaged record must not crash.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cindermoth {

using Json = nlohmann::ordered_json;

// An integer; a real is rounded half away from zero and clamped into range.
int64_t jint(const Json& record, std::string_view key, int64_t fallback = 0);
double jreal(const Json& record, std::string_view key, double fallback = 0.0);
std::string jtext(const Json& record, std::string_view key, std::string_view fallback = "");
bool jbool(const Json& record, std::string_view key, bool fallback = false);
// The object (or array) under the key, or an empty object (array) when absent.
Json jobject(const Json& record, std::string_view key);
Json jarray(const Json& record, std::string_view key);
bool jhas(const Json& record, std::string_view key);

// A value read on its own (a list element, a file value) as an integer etc.
int64_t as_int(const Json& value, int64_t fallback = 0);
double as_real(const Json& value, double fallback = 0.0);
std::string as_text(const Json& value, std::string_view fallback = "");
bool as_bool(const Json& value, bool fallback = false);

// Saturating conversion of a real to the 64-bit integer range.
int64_t clamp_to_int64(double value);

}  // namespace cindermoth
