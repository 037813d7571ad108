#pragma once
// Story texts that are not chapters: the lore line each talent carries on its
// offer card and in the log when it is taken.

#include <string>
#include <string_view>

#include "core/platform/json.h"

namespace cindermoth::story_text {

// The lore line of a talent record (looked up by its exact "id"), or the
// generic line of the given table mode when the talent has none of its own.
std::string talent_lore_text(const Json& talent, std::string_view game_mode);

// The line for a talent without lore of its own: "poker", "mahjong", or any
// other mode (the digit table).
std::string generic_talent_lore(std::string_view game_mode);

}  // namespace cindermoth::story_text
