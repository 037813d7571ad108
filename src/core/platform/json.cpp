/*
 * Reads values out of JSON records without trusting their shape. The keyed getters go through
 * lookup, then the scalar ones hand the value found to the matching as_ converter with the
 * caller's fallback, so a missing key and a value of the wrong kind end the same way.
 */
#include "core/platform/json.h"

#include <cmath>
#include <limits>

namespace cindermoth {

namespace {
// The pointer aims into the record itself, so it holds only while the record lives unchanged. A
// key holding null is still found.
const Json* lookup(const Json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    if (it == record.end()) return nullptr;
    return &*it;
}
}  // namespace

int64_t clamp_to_int64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 as a double. The largest int64_t has no exact double, so anything from 2^63 up must be
    // caught before the cast, which is undefined out of range.
    if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int64_t as_int(const Json& value, int64_t fallback) {
    if (value.is_number_integer()) {
        // Above the signed range a plain conversion would turn negative: 18446744073709551615
        // reads as the int64_t maximum, not -1.
        if (value.is_number_unsigned()) {
            auto u = value.get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                       ? std::numeric_limits<int64_t>::max()
                       : static_cast<int64_t>(u);
        }
        return value.get<int64_t>();
    }
    // Rounding comes first, so 2.5 gives 3 and -2.5 gives -3; NaN gives 0, not the fallback.
    if (value.is_number_float()) return clamp_to_int64(std::round(value.get<double>()));
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return fallback;
}

double as_real(const Json& value, double fallback) {
    if (value.is_number()) return value.get<double>();
    return fallback;
}

std::string as_text(const Json& value, std::string_view fallback) {
    if (value.is_string()) return value.get<std::string>();
    return std::string(fallback);
}

bool as_bool(const Json& value, bool fallback) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return as_real(value) != 0.0;
    return fallback;
}

int64_t jint(const Json& record, std::string_view key, int64_t fallback) {
    const Json* v = lookup(record, key);
    return v ? as_int(*v, fallback) : fallback;
}

double jreal(const Json& record, std::string_view key, double fallback) {
    const Json* v = lookup(record, key);
    return v ? as_real(*v, fallback) : fallback;
}

std::string jtext(const Json& record, std::string_view key, std::string_view fallback) {
    const Json* v = lookup(record, key);
    return v ? as_text(*v, fallback) : std::string(fallback);
}

bool jbool(const Json& record, std::string_view key, bool fallback) {
    const Json* v = lookup(record, key);
    return v ? as_bool(*v, fallback) : fallback;
}

// Returns a copy, so changing the result leaves the record as it was.
Json jobject(const Json& record, std::string_view key) {
    const Json* v = lookup(record, key);
    return (v && v->is_object()) ? *v : Json::object();
}

Json jarray(const Json& record, std::string_view key) {
    const Json* v = lookup(record, key);
    return (v && v->is_array()) ? *v : Json::array();
}

bool jhas(const Json& record, std::string_view key) { return lookup(record, key) != nullptr; }

}  // namespace cindermoth
