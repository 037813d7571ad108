// Harder tables press harder between rounds: costly encounters weigh more,
// stalls less, and from the normal difficulty up the staff add demands of
// their own that can only be paid now, later or in standing.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data/event_catalog.h"
#include "core/game/record_view.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

// Rescales an event's weight by the selected difficulty and fetches the catalog of pressure
// events. The event's choices are scored for harm, and whether that score is above zero picks the
// second factor, applied after any cut for a merchant id. The rank is clamped to 0..3 for the
// factor tables, while the catalog receives it as it is.
constexpr std::array<double, 4> kMerchantFactor = {1.0, 0.82, 0.62, 0.45};
constexpr std::array<double, 4> kPressureFactor = {0.82, 1.1, 1.45, 1.95};
constexpr int64_t kWeightFloor = 8;

// The floor also lifts zero and negative weights: 12 x 0.45 rounds to 5 and comes back as 8.
int64_t scaled(int64_t weight, double factor) {
    return std::max(kWeightFloor, clamp_to_int64(std::round(static_cast<double>(weight) * factor)));
}

}  // namespace

int64_t ScratchGame::_event_pressure_score(const Json& event) const {
    int64_t score = 0;
    for (const Json& choice : jarray_view(event, "choices")) {
        if (!choice.is_object()) continue;
        const Json& effects = jobject_view(choice, "effects");
        if (jint(effects, "gold") < 0) score += 1;
        if (jint(effects, "debt_extra") > 0) score += 2;
        if (jint(effects, "loan") > 0 || jint(effects, "round_limit") < 0) score += 2;
        const Json& upgrades = jobject_view(effects, "upgrade");
        if (jint(upgrades, "story_merchant_blackmark") > 0 || jint(upgrades, "story_loan_blacklist") > 0)
            score += 3;
    }
    return score;
}

Json ScratchGame::_difficulty_adjust_event_weight(Json event) const {
    Json adjusted = event.is_object() ? std::move(event) : Json::object();
    // The right side is evaluated first, so a missing weight is still absent when it is read and
    // counts as 100.
    adjusted["weight"] = _difficulty_adjusted_weight(adjusted);
    return adjusted;
}

int64_t ScratchGame::_difficulty_adjusted_weight(const Json& adjusted) const {
    const int64_t r = std::clamp<int64_t>(_difficulty_rank(selected_difficulty), 0, 3);
    const auto index = static_cast<std::size_t>(r);
    int64_t weight = jint(adjusted, "weight", 100);
    const std::string id = jtext(adjusted, "id");
    if (id.starts_with("travelling_merchant") || id.starts_with("item_merchant")) {
        weight = scaled(weight, kMerchantFactor[index]);
    }
    // Factors stack, with a rounding between them: at rank 3 a merchant event of weight 100 drops
    // to 45, then rises to 88 if a choice is costly.
    if (_event_pressure_score(adjusted) > 0) {
        weight = scaled(weight, kPressureFactor[index]);
    } else if (r > 0) {
        weight = scaled(weight, 1.0 - 0.08 * static_cast<double>(r));
    }
    return weight;
}

bool ScratchGame::_pressure_events_late() const {
    // A limit of 20 makes round 15 late; a limit of 14 still waits for round 12.
    return round_index >= std::max<int64_t>(12, run_round_limit - 5);
}

std::vector<Json> ScratchGame::_difficulty_pressure_event_catalog() const {
    return events::difficulty_pressure_event_catalog(_difficulty_rank(selected_difficulty),
                                                     _pressure_events_late());
}

}  // namespace cindermoth
