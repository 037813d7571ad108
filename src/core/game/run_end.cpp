// The end of a run: the meta points it earns (once), the character points of
// a full clear, and the failure screen.

#include <algorithm>
#include <cmath>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

int64_t ScratchGame::_calculated_meta_points(bool won, std::string_view payout_mode) const {
    const int64_t r = _difficulty_rank(selected_difficulty) + 1;
    const int64_t s = std::max<int64_t>(0, completed_stage_count);
    if (payout_mode == "cashout") {
        const int64_t points = std::max<int64_t>(1, (10 + 18 * s) * r);
        const double factor = 1.0 + 0.1 * static_cast<double>(_meta_level("cashout_bonus"));
        return std::max<int64_t>(1, static_cast<int64_t>(std::round(static_cast<double>(points) * factor)));
    }
    if (won) return std::max<int64_t>(1, (18 + 22 * s) * r);
    // round_index restarts in every stage, so a late failure in a stage
    // earns a little more than an early one.
    const int64_t progress =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(static_cast<double>(round_index) / 6.0)));
    const int64_t points = (6 * s + progress) * r + 2 * _meta_level("failure_insurance");
    return std::max<int64_t>(1, points);
}

int64_t ScratchGame::_award_meta_points(bool won, std::string_view payout_mode, bool write_progress) {
    last_character_points_earned = 0;
    if (run_awarded) return 0;
    run_awarded = true;
    const int64_t points = _calculated_meta_points(won, payout_mode);
    meta_points += points;
    if (won && !selected_character_id.empty()) {
        last_character_points_earned = 2;
        const int64_t held = character_points.get(selected_character_id, 0);
        character_points.set(selected_character_id, std::max<int64_t>(0, held + 2));
    }
    if (write_progress) _save_progress();
    return points;
}

void ScratchGame::_lock_table_controls() {
    ui.new_game_button.visible = true;
    for (auto& cell : ui.cells) cell.disabled = true;
    ui.reroll_button.enabled = false;
    ui.collect_button.enabled = false;
}

void ScratchGame::_game_over(const std::string& reason) {
    _clear_run_save();
    _mark_run_over();
    stage_reward_shop_active = false;
    const int64_t points = _award_meta_points(false);
    shop_active = false;
    round_resolved = true;
    // A tool still waiting for a cell must not act on a ticket of an ended run.
    _clear_waiting_tool_modes();
    ui.result_label.text =
        utf8::format("失败\n%s\n获得较少命运碎片%lld", reason.c_str(), static_cast<long long>(points));
    _set_log("回到菜单点永久天赋，再挑战会明显轻松一点");
    _lock_table_controls();
    ui.shop_panel.visible = false;
    _set_ticket_board_visible(false);
    ui.special_panel.visible = false;
    _update_hud();
}

}  // namespace cindermoth
