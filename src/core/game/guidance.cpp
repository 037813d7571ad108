// The run-start resets of the event and story flows, the one-time guides, the
// debtor's line at a quiet rest, and the onboarding tours of a first round.

#include <algorithm>
#include <iterator>

#include "core/data/tutorial_text.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

void ScratchGame::_reset_event_flow() {
    event_seen_counts.clear();
    fixed_item_merchant_seen_rounds.clear();
    layer_contract_seen_rounds.clear();
    pending_linked_events.clear();
    between_round_event = Json::object();
    between_round_event_resolved = false;
    // Zero matches no round from 1 on, so _show_between_round_story_popup can show its line at the
    // first rest after this reset.
    story_popup_seen_round = 0;
    regret_contract_last_round = -999;
    regret_contract_confirming_sale = false;
}

void ScratchGame::_reset_stranger_loan_story() {
    stranger_loan_active = false;
    stranger_loan_due_round = 0;
    stranger_loan_amount = 0;
    stranger_loan_name = "阿七";
}

// Clearing the ids lets each one-time guide open again, but onboarding_tutorial_done is left
// alone: an onboarding already completed stays completed.
void ScratchGame::_reset_tutorial_flow() {
    tutorial_seen.clear();
}

void ScratchGame::_reset_character_story_flow() {
    character_story_seen.clear();
    character_story_flags.clear();
    character_truth_score = 0;
}

bool ScratchGame::_tutorial_enabled() const {
    return !fast_story_mode;
}

// Returns true only when the popup was really opened by this call. The id, not the title or body,
// decides what counts as already shown.
bool ScratchGame::_open_tutorial_once(const std::string& id, const std::string& title,
                                      const std::string& body) {
    // An open popup is never replaced: the guide is not recorded and waits
    // for the next time its moment comes.
    if (!_tutorial_enabled() || tutorial_seen.contains(id) || ui.story_popup.visible) return false;
    tutorial_seen.set(id, true);
    _open_story_popup(title, body, {});
    return true;
}

void ScratchGame::_maybe_open_round_start_tutorial() {
    if (!_tutorial_enabled()) return;
    const bool debt_round =
        std::find(std::begin(DEBT_ROUNDS), std::end(DEBT_ROUNDS), round_index) != std::end(DEBT_ROUNDS);
    // A round with no entry in paid_debt_rounds counts as unpaid. The id is the same for every
    // debt round, so only the first warning that opens is ever shown until the seen ids are reset.
    // This branch also wins over the mode guides: in an unpaid debt round neither of them is
    // tried, even if the warning was seen before.
    if (debt_round && !paid_debt_rounds.get(round_index, false)) {
        _open_tutorial_once(
            "first_debt_warning", "契期将至",
            tutorial_text::first_debt_warning_body(round_index, _debt_for_round(round_index)));
    } else if (game_mode == "poker" && round_index == 1) {
        _open_tutorial_once("poker_start", "第二处试炼：符纹鉴牌铺", tutorial_text::poker_start_body());
    } else if (game_mode == "mahjong" && round_index == 1) {
        _open_tutorial_once("mahjong_start", "第三处试炼：方纹谱台", tutorial_text::mahjong_start_body());
    }
}

// Expects scratched_count to include the cell just revealed. The test is for exactly one, so a
// guide held back by an open popup is not tried again at the second cell.
void ScratchGame::_maybe_open_cell_reveal_tutorial() {
    // The digit table has the onboarding tour instead.
    if (scratched_count != 1) return;
    if (game_mode == "poker") {
        _open_tutorial_once("poker_first_reveal", "先看纹路", tutorial_text::poker_first_reveal_body());
    } else if (game_mode == "mahjong") {
        _open_tutorial_once("mahjong_first_reveal", "先听纹声", tutorial_text::mahjong_first_reveal_body());
    }
}

std::string ScratchGame::_between_round_story_text() const {
    return tutorial_text::between_round_story_text(selected_character_id, round_index);
}

void ScratchGame::_show_between_round_story_popup() {
    if (fast_story_mode) return;
    // One line per rest phase: a resolved event has already set the round,
    // and so has a rebuild of the rest screen after a purchase.
    if (story_popup_seen_round == round_index) return;
    // Recorded only once the popup is due; fast story mode returns earlier and leaves the round
    // unmarked.
    story_popup_seen_round = round_index;
    _open_story_popup("契台低语", _between_round_story_text(), {});
}

// ---- The onboarding of a first round --------------------------------------------

bool ScratchGame::_is_first_onboarding_round() const {
    return !onboarding_tutorial_done && _tutorial_enabled() && game_mode == "scratch" && round_index == 1 &&
           completed_stage_count == 0;
}

void ScratchGame::_apply_onboarding_first_ticket() {
    if (!_is_first_onboarding_round()) return;
    // A first ticket that teaches: a pair to find, and a magnet to make another.
    constexpr int64_t kPreset[] = {1, 1, 3, 4, 5, 6};
    // The shorter length bounds the copy: a ticket with four cells takes 1, 1, 3, 4, while cells
    // beyond the sixth keep the values they already had.
    const std::size_t n = std::min(std::size(kPreset), cell_values.size());
    for (std::size_t i = 0; i < n; ++i) cell_values[i] = kPreset[i];
    _grant_onboarding_item();
}

void ScratchGame::_grant_onboarding_item() {
    // A full bag gets no magnet; the tour still talks about it.
    if (item_inventory.get("pair_magnet") > 0 || _item_inventory_count() >= _item_carry_limit()) return;
    // The guard above rules out an existing magnet, so setting the count to 1 never lowers a
    // larger one.
    item_inventory.set("pair_magnet", 1);
}

// Makes the first two cells the player picks a pair, wherever they are. It has to run before the
// picked cell is marked revealed: the count is then 0 for the first pick and 1 for the second, and
// both become 1. Picking cells 3 and 4 first, for instance, replaces the preset 4 and 5. From the
// third pick on the ticket is left as it is.
void ScratchGame::_maybe_force_onboarding_reveal(int64_t index) {
    if (!_is_first_onboarding_round()) return;
    if (index < 0 || index >= _active_cell_count() || static_cast<std::size_t>(index) >= cell_values.size())
        return;
    int64_t revealed = 0;
    for (int64_t i = 0; i < _active_cell_count(); ++i) revealed += _cell_revealed(i) ? 1 : 0;
    if (revealed < 2) cell_values[static_cast<std::size_t>(index)] = 1;
}

void ScratchGame::_maybe_start_onboarding_tutorial() {
    if (!_is_first_onboarding_round() || scratched_count > 0 || tutorial_seen.contains("onboarding_intro") ||
        ui.story_popup.visible) {
        return;
    }
    tutorial_seen.set("onboarding_intro", true);
    // Passing false means that reaching the end of this tour does not complete the onboarding, so
    // the merchant and rest tours can still follow.
    _open_onboarding_tutorial(tutorial_text::onboarding_intro_steps(), false);
}

// The threshold is "at least two", not "exactly two": a call turned away because another tour is
// still active records nothing, and a later call in the same round can open the step.
void ScratchGame::_maybe_open_onboarding_merchant_step() {
    if (!_is_first_onboarding_round() || onboarding_tutorial_active || round_resolved || scratched_count < 2 ||
        tutorial_seen.contains("onboarding_merchant")) {
        return;
    }
    tutorial_seen.set("onboarding_merchant", true);
    _open_onboarding_tutorial(tutorial_text::onboarding_merchant_steps(), false);
}

bool ScratchGame::_needs_onboarding_rest_tutorial() const {
    // Fast story mode does not skip the rest tour: it is what completes the onboarding.
    return !onboarding_tutorial_done && game_mode == "scratch" && round_index == 1 &&
           completed_stage_count == 0 && shop_active && round_resolved;
}

// Checks neither the mode nor the round. Those conditions are in _needs_onboarding_rest_tutorial,
// which a caller has to test first.
void ScratchGame::_maybe_open_onboarding_rest_step() {
    if (onboarding_tutorial_active || tutorial_seen.contains("onboarding_rest") || ui.story_popup.visible)
        return;
    tutorial_seen.set("onboarding_rest", true);
    talent_intro_seen = true;
    _open_onboarding_tutorial(tutorial_text::onboarding_rest_steps(), true);
}

// Replaces the steps and position of whatever tour was running. An empty list changes nothing, so
// no card appears without a step to show.
void ScratchGame::_open_onboarding_tutorial(const std::vector<Json>& steps, bool complete_on_last_step) {
    if (steps.empty()) return;
    onboarding_tutorial_steps = steps;
    onboarding_tutorial_step = 0;
    onboarding_tutorial_complete_on_close = complete_on_last_step;
    onboarding_tutorial_active = true;
    ui.onboarding.visible = true;
    _show_onboarding_tutorial_step();
}

void ScratchGame::_show_onboarding_tutorial_step() {
    if (onboarding_tutorial_step < 0 ||
        onboarding_tutorial_step >= static_cast<int64_t>(onboarding_tutorial_steps.size())) {
        // A position outside the list closes the tour without marking the onboarding done.
        _finish_onboarding_tutorial(false);
        return;
    }
    const Json& step = onboarding_tutorial_steps[static_cast<std::size_t>(onboarding_tutorial_step)];
    ui.onboarding.title = jtext(step, "title");
    ui.onboarding.body = jtext(step, "body");
    // A step without its own button text gets the default label.
    ui.onboarding.next_text = jtext(step, "button", "继续");
    // The ring follows the laid-out screen, so it is placed after this frame.
    defer([this] { _refresh_onboarding_focus(); });
}

void ScratchGame::_advance_onboarding_tutorial() {
    if (!onboarding_tutorial_active) return;
    const auto i = static_cast<std::size_t>(std::max<int64_t>(0, onboarding_tutorial_step));
    // A step can carry its own completion flag, which ends the tour here and marks the onboarding
    // done even if further steps remain.
    if (i < onboarding_tutorial_steps.size() && jbool(onboarding_tutorial_steps[i], "complete_on_close")) {
        _finish_onboarding_tutorial(true);
        return;
    }
    onboarding_tutorial_step += 1;
    // With three steps, advancing from position 2 gives 3, which is past the end, so the tour
    // closes with the flag given when it was opened.
    if (onboarding_tutorial_step >= static_cast<int64_t>(onboarding_tutorial_steps.size())) {
        _finish_onboarding_tutorial(onboarding_tutorial_complete_on_close);
        return;
    }
    _show_onboarding_tutorial_step();
}

// Skipping any tour, even the intro, completes the whole onboarding: both
// _is_first_onboarding_round and _needs_onboarding_rest_tutorial are false afterwards.
void ScratchGame::_skip_onboarding_tutorial() {
    if (!onboarding_tutorial_active) return;
    _finish_onboarding_tutorial(true);
}

void ScratchGame::_finish_onboarding_tutorial(bool mark_done) {
    onboarding_tutorial_active = false;
    // Invalidates every reference into the step list, so callers must not touch a step after this
    // method returns.
    onboarding_tutorial_steps.clear();
    onboarding_tutorial_step = 0;
    onboarding_tutorial_complete_on_close = false;
    ui.onboarding.visible = false;
    ui.onboarding.focus_visible = false;
    // Saves only on the change from not done to done. A false mark_done leaves an earlier
    // completion in place.
    if (mark_done && !onboarding_tutorial_done) {
        onboarding_tutorial_done = true;
        _save_progress();
        _auto_save_run();
    }
}

// Every name returned here needs a matching branch in _is_onboarding_target_visible, or its step
// gets no ring. An unknown or empty target falls back to the board.
std::string ScratchGame::_onboarding_target_control(const std::string& target) const {
    // Names of ScreenState fields; a discovery button is named by its place in
    // the rest panel's column.
    if (target == "grid") return "cell_grid";
    if (target == "rules") return "rule_toggle_button";
    if (target == "talents") return "talent_toggle_button";
    if (target == "bag") return "bag_toggle_button";
    if (target == "merchant") return "collect_button";
    if (target == "special") return "special_panel";
    if (target == "shop") return "shop_panel";
    if (target == "discovery") {
        const auto& entries = ui.shop_options.entries;
        const int64_t i = onboarding_discovery_target_button;
        // The stored position may not point at a button in the current list, so both range and
        // kind are checked. A button at position 2 gives "shop_option:2"; anything else points at
        // the whole panel.
        const bool valid = i >= 0 && i < static_cast<int64_t>(entries.size()) &&
                           entries[static_cast<std::size_t>(i)].kind == EntryKind::Button;
        return valid ? "shop_option:" + std::to_string(i) : "shop_panel";
    }
    return "board_panel";
}

bool ScratchGame::_is_onboarding_target_visible(const std::string& widget) const {
    if (!ui.game_root.visible) return false;
    if (widget == "cell_grid" || widget == "board_panel") return ui.board_panel.visible;
    if (widget == "rule_toggle_button") return ui.rule_toggle_button.visible;
    if (widget == "talent_toggle_button") return ui.talent_toggle_button.visible;
    if (widget == "bag_toggle_button") return ui.bag_toggle_button.visible;
    if (widget == "collect_button") return ui.collect_button.visible && ui.board_panel.visible;
    if (widget == "special_panel") return ui.special_panel.visible;
    // Only the panel and its column are checked for a single option; its position was validated
    // when the name was built.
    if (widget == "shop_panel" || widget.starts_with("shop_option:")) {
        return ui.shop_panel.visible && ui.shop_options.visible;
    }
    return false;
}

// Runs deferred, so the tour may have closed or moved on since it was queued. It therefore checks
// again and reads the current step, not the one that queued it.
void ScratchGame::_refresh_onboarding_focus() {
    if (!onboarding_tutorial_active) return;
    const auto i = static_cast<std::size_t>(std::max<int64_t>(0, onboarding_tutorial_step));
    if (i >= onboarding_tutorial_steps.size()) return;
    // A hidden target leaves the card at the top of the screen without a ring.
    const std::string widget = _onboarding_target_control(jtext(onboarding_tutorial_steps[i], "target"));
    const bool shown = _is_onboarding_target_visible(widget);
    ui.onboarding.focus_target = shown ? widget : std::string();
    ui.onboarding.focus_visible = shown;
}

// The margins are 18 at each side and 14 above and below, so the size grows by twice that: a 100
// by 40 control at (50, 60) gets a 136 by 68 ring at (32, 46).
ScratchGame::OnboardingRect ScratchGame::_onboarding_focus_ring(const OnboardingRect& target) {
    // The ring is drawn a little outside the control so it never hides its edge.
    return {target.x - 18.0, target.y - 14.0, target.w + 36.0, target.h + 28.0};
}

ScratchGame::OnboardingRect ScratchGame::_position_onboarding_card(double screen_w, double screen_h,
                                                                   const OnboardingRect& target) {
    constexpr double kHeight = 190.0;
    // The width stays between 280 and 520, with 14 free on each side in between: a screen 360 wide
    // gives 332.
    const double w = std::min(520.0, std::max(280.0, screen_w - 28.0));
    // Centres the card on the target, then keeps it on the screen. The inner max keeps the upper
    // bound from dropping below 14, since std::clamp is undefined when its bounds cross: a 280
    // wide screen would otherwise give -14.
    const double x = std::clamp(target.x + target.w / 2.0 - w / 2.0, 14.0, std::max(14.0, screen_w - w - 14.0));
    // On a screen 720 high the card starts at 512, and a target whose bottom edge is below 488
    // sends it to the top.
    double y = screen_h - kHeight - 18.0;
    // A target low on the screen would sit under the card: the card goes up.
    if (target.y + target.h > y - 24.0) y = 18.0;
    return {x, std::max(14.0, y), w, kHeight};
}

}  // namespace cindermoth
