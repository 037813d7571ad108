#pragma once
// The record builders the event catalogs are written with: one call per
// encounter, its choices listed as text, result and effects.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/data/fixed_json.h"
#include "core/platform/json.h"

namespace cindermoth::events::build {

struct Choice {
    const char* text;
    const char* result;
    Json effects;
};

// A choice of the fixed catalogs, whose effects are spelled as JSON text so
// that a writer sees the exact keys the effects code reads. A null text marks
// an unused slot of a fixed-size row.
struct TextChoice {
    const char* text = nullptr;
    // Shown under the button before the player picks, so it states the price and the gains.
    const char* result = nullptr;
    // The effects dictionary, keys in the order they apply.
    const char* effects = nullptr;
};

inline Json choice(const TextChoice& c) {
    return Json{{"text", c.text}, {"result", c.result}, {"effects", content::fixed_json(c.effects)}};
}

inline Json event(const char* id, int64_t weight, const char* title, const char* desc,
                  std::initializer_list<Choice> choices) {
    Json list = Json::array();
    for (const Choice& c : choices) {
        list.push_back(Json{{"text", c.text}, {"result", c.result}, {"effects", c.effects}});
    }
    return Json{
        {"id", id}, {"title", title}, {"desc", desc}, {"weight", weight}, {"choices", std::move(list)}};
}

}  // namespace cindermoth::events::build
