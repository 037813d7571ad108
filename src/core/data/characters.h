#pragma once
// The four debtors a run can be played as, their start lines, and the short
// stories told when a run opens and a debtor steps in. Fresh records on every
// call.

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"

namespace cindermoth::catalogs {

// Character records in choice-screen order: "id", "name", "role", "bg",
// "border", "effects", "gold_bonus", "debt_bonus", "talent", "intro", "debt", "rumor".
const std::vector<Json>& character_catalog();

// The line written when the run's first round opens; any unknown id, the empty
// one too, gets the workshop's generic line.
std::string selected_character_start_line(std::string_view character_id);

// The opening story of every run, one paragraph per entry.
std::vector<std::string> opening_story_paragraphs();

// What a debtor tells when stepping in (popup body; any other id gets the
// fallback line), and the opening choices: records with "text", "result",
// "after" and "effects" ("gold", "debt_extra", "upgrade").
std::string character_intro_text(std::string_view character_id, std::string_view fallback);
std::string character_intro_choice_prompt(std::string_view character_id);
std::vector<Json> character_intro_choices(std::string_view character_id);

// The short story before the first major talent is signed.
std::string major_talent_intro_story();

}  // namespace cindermoth::catalogs
