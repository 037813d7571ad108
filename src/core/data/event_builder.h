#pragma once
// The record builder the discovery catalogs are written with: one call per
// encounter, its choices listed as text, result and effects.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/platform/json.h"

namespace cindermoth::events::build {

struct Choice {
    const char* text;
    const char* result;
    Json effects;
};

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
