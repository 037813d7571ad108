// Interim versions of operations whose own areas are not written yet. Each
// owner deletes its entry here when it writes the real one.

#include <algorithm>

#include "core/data/events.h"
#include "core/game/scratch_game.h"

// ---- Interim versions the rest screen, the bag and the story popup call ----
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

// Interim: the discoveries add their heading, block reason and buttons, and
// set onboarding_discovery_target_button to the entry index of their first one.
void ScratchGame::_add_discovery_actions() {
    onboarding_discovery_target_button = -1;
}
// Interim: the stranger loan's return (win, loss or flight by this roll); the
// stranger-loan area builds the records.
Json ScratchGame::_stranger_loan_followup_event() {
    (void)rng.randi_range(1, 100);
    return Json::object();
}
// Interim: the linked-events area keeps this queue rule and adds the records.
void ScratchGame::_queue_linked_event(const std::string& id, int64_t delay) {
    if (id.empty()) return;
    const int64_t due = round_index + std::max<int64_t>(1, delay);
    for (Json& entry : pending_linked_events) {
        if (jtext(entry, "id") == id) {
            entry["due"] = std::min(jint(entry, "due"), due);
            return;
        }
    }
    pending_linked_events.push_back(Json{{"id", id}, {"due", due}});
}
// Interim: the linked-events area keeps this rule; it is complete as it stands.
Json ScratchGame::_next_due_linked_event() {
    for (auto it = pending_linked_events.begin(); it != pending_linked_events.end(); ++it) {
        if (jint(*it, "due") > round_index) continue;
        const std::string id = jtext(*it, "id");
        pending_linked_events.erase(it);
        return _linked_event(id);
    }
    return Json::object();
}
// Interim: the linked-events area returns the follow-up records.
Json ScratchGame::_linked_event(const std::string& /*id*/) const {
    return Json::object();
}
// Interim: the stranger-loan area builds the black-umbrella lender's record.
Json ScratchGame::_loan_shark_event() const {
    return Json::object();
}
// Interim: the difficulty-pressure area reweights catalog records by difficulty.
Json ScratchGame::_difficulty_adjust_event_weight(const Json& event) const {
    return event;
}
// Interim: the difficulty-pressure area adds its pressure events.
std::vector<Json> ScratchGame::_difficulty_pressure_event_catalog() const {
    return {};
}
namespace events {
// Interim: the between-round catalog adds its encounters.
std::vector<Json> between_round_event_catalog(std::string_view /*character_id*/) {
    return {};
}
// Interim: the mode sanitiser filters records for the square-pattern table.
Json sanitize_event_for_mode(const Json& event, std::string_view /*mode*/) {
    return event.is_object() ? event : Json::object();
}
}  // namespace events

}  // namespace cindermoth
