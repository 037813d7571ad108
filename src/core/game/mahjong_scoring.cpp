// The square-pattern table has no merchant: the ticket is worth what its shown
// tiles score, refreshed after every change, and the collect pays that score.

#include "core/data/mahjong_scoring.h"

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

Json ScratchGame::_score_mahjong_tiles(const std::vector<int64_t>& tiles,
                                       const std::vector<std::string>& variants) const {
    return mahjong_scoring::score_tiles(tiles, variants, MAHJONG_ZHONG, upgrade_levels, stage_talent_upgrades,
                                        pair_growth_bonus, straight_growth_bonus, same_growth_bonus, gold);
}

// Once the last tile is off, every tile counts; before that only the revealed
// ones do (a hidden transparent tile shows on the board but is not scored).
std::vector<int64_t> ScratchGame::_visible_mahjong_tiles_for_score() const {
    std::vector<int64_t> out;
    if (game_mode != "mahjong") return out;
    const int64_t n = _active_cell_count();
    const bool all = scratched_count >= n;
    for (int64_t i = 0; i < n; ++i) {
        if (all || _cell_revealed(i)) out.push_back(_cell_value(i));
    }
    return out;
}

std::vector<std::string> ScratchGame::_visible_mahjong_variants_for_score() const {
    std::vector<std::string> out;
    if (game_mode != "mahjong") return out;
    const int64_t n = _active_cell_count();
    const bool all = scratched_count >= n;
    for (int64_t i = 0; i < n; ++i) {
        if (all || _cell_revealed(i)) out.push_back(_mahjong_card_variant(i));
    }
    return out;
}

void ScratchGame::_update_mahjong_offer() {
    const Json score =
        _score_mahjong_tiles(_visible_mahjong_tiles_for_score(), _visible_mahjong_variants_for_score());
    const int64_t prize = jint(score, "prize");
    current_true_prize = prize;
    current_offer = prize;
    current_expected_value = static_cast<double>(prize);
    current_combo_name = jtext(score, "name");
    // The highlight reads the same score: the shown tiles are searched once.
    _refresh_combo_highlights(true, &score);

    const int64_t cells = _active_cell_count();
    const std::string progress = utf8::format("已揭 %lld/%lld ", static_cast<long long>(scratched_count),
                                              static_cast<long long>(cells));
    ui.result_label.text = utf8::format(
        scratched_count >= cells ? "%s\n最终价值：%lld 灵印\n%s" : "%s\n当前明牌价：%lld 灵印\n%s",
        current_combo_name.c_str(), static_cast<long long>(prize), progress.c_str());
}

}  // namespace cindermoth
