// Interim versions of operations whose own areas are not written yet. Each
// owner deletes its entry here when it writes the real one.

#include <algorithm>

#include "core/game/scratch_game.h"

namespace cindermoth {

// Interim: the combo rings and their feedback burst come with the combo highlighting.
void ScratchGame::_refresh_combo_highlights(bool /*feedback*/) { combo_highlight_indices.clear(); }

// Interim: the mahjong scoring will price the revealed tiles; until then the ticket is worth nothing.
void ScratchGame::_update_mahjong_offer() {
    current_true_prize = 0;
    current_offer = 0;
    current_expected_value = 0.0;
    current_combo_name.clear();
    ui.result_label.text.clear();
}

// Interim: the poker deck's filling deals real cards into new cells; this only pads the lists.
void ScratchGame::_ensure_round_cell_arrays() {
    _pad_cell_lists();
    scratched_count = std::clamp<int64_t>(scratched_count, 0, _active_cell_count());
}
// Interim: the poker table adds the tools' final suit and rank.
std::string ScratchGame::_poker_final_suit(int64_t index) const {
    return poker_final_suit_overrides.get(index, _cell_suit(index));
}
int64_t ScratchGame::_poker_final_rank(int64_t index) const {
    return poker_final_rank_overrides.get(index, _cell_value(index));
}
// Interim: the poker scoring owns the rank texts.
std::string ScratchGame::_poker_rank_text(int64_t rank) const {
    static const char* names[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return rank >= 1 && rank <= 13 ? names[rank - 1] : std::to_string(rank);
}
// Interim: the poker deck gives each variant its badge.
std::string ScratchGame::_poker_variant_short_name(std::string_view variant) const { return std::string(variant); }
// Interim: the poker tools say when they wait for a card.
bool ScratchGame::_is_poker_tool_selecting_revealed_card() const { return false; }
bool ScratchGame::_is_poker_tool_selecting_hidden_card() const { return false; }
bool ScratchGame::_can_target_hidden_poker_tool(int64_t /*index*/) const { return false; }
// Interim: the mahjong table names its tiles and styles them by variant.
std::string ScratchGame::_mahjong_card_text(int64_t index, bool /*multi_line*/) const {
    return std::to_string(_cell_value(index));
}
std::vector<int64_t> ScratchGame::_mahjong_highlighted_cell_indices() const { return {}; }
void ScratchGame::_apply_mahjong_cell_style(CellView& cell, int64_t /*index*/) const {
    _apply_scratch_revealed_cell_style(cell, 20);
}
std::string ScratchGame::_mahjong_phase_text() const {
    return "重拓暗牌 x" + std::to_string(rerolls_left);
}
// Interim: the special-actions panel lists the table tools and the usable items.
void ScratchGame::_refresh_special_actions() {}
// Interim: the rules popup also refreshes its text; this resets the header only.
void ScratchGame::_update_rules_visibility() {
    ui.rule_toggle_button.text = "规则";
    ui.deck_toggle_button.visible = game_mode == "poker" || game_mode == "mahjong";
}
void ScratchGame::_close_rules_popup() { ui.rule_popup.visible = false; }
void ScratchGame::_close_deck_popup() { ui.deck_popup.visible = false; }
// Interim: the feedback area adds the sounds and effects; this already asks the front end to pulse.
void ScratchGame::_pulse_control(const std::string& target, double factor) {
    if (settings_low_effects) return;
    ui.feedback.push_back(FeedbackEvent{"pulse", target, "", factor, 0.0, 0.0, "", -1});
}
void ScratchGame::_set_background_mode(bool menu_mode) {
    ui.menu_bg_visible = menu_mode;
    ui.ui_bg_visible = !menu_mode;
}
// Interim: the feedback area switches the music loop and plays the reveal and shuffle effects.
void ScratchGame::_start_table_music() { current_music_mode = "table"; }
void ScratchGame::_animate_cell_reveal(int64_t /*index*/) {}
void ScratchGame::_show_shuffle_feedback(int64_t /*count*/) {}
// Interim: the status popup area owns the breakdown; this clears what the last settlement left.
void ScratchGame::_reset_payout_breakdown() {
    payout_breakdown_title.clear();
    payout_breakdown_total = 0;
    payout_breakdown_entries.clear();
}
// Interim: character training adds its trained levels; until it exists a run gets the trait alone.
void ScratchGame::_apply_character_growth_effects(const std::string& /*character_id*/) {}
// Interim: the start menu lists the difficulties; this only brings the menu back.
void ScratchGame::_show_start_game_menu() {
    ui.menu_panel.visible = true;
    ui.game_root.visible = false;
}

}  // namespace cindermoth

// ---- Interim versions the rest screen, the bag and the story popup call ----
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

// Interim: the loan account adds its status line and borrow / repay rows.
void ScratchGame::_add_loan_shop_actions() {}
// Interim: the discoveries add their heading, block reason and buttons.
void ScratchGame::_add_discovery_actions() {}
// Interim: the event selection draws this rest's event (merchants, chapters, random events).
void ScratchGame::_ensure_between_round_event() {}
// Interim: the event selection keeps this rule; it is complete as it stands.
bool ScratchGame::_has_active_between_round_event() const {
    return between_round_event.is_object() && !between_round_event.empty() && !between_round_event_resolved;
}
// Interim: the onboarding adds its rest tour.
bool ScratchGame::_needs_onboarding_rest_tutorial() const { return false; }
void ScratchGame::_maybe_open_onboarding_rest_step() {}
// Interim: the between-round story lines come with the one-time tutorials.
void ScratchGame::_show_between_round_story_popup() {}
// Interim: the feedback area adds the pitch drawn from rng and the loaded-asset check.
void ScratchGame::_play_sfx(const std::string& cue, double /*pitch_spread*/) {
    if (!settings_sfx_enabled) return;
    ui.feedback.push_back(FeedbackEvent{"sfx", cue, "", 1.0, 0.0, 0.0, "", -1});
}
// Interim: the pair magnet adds its two-step cell choice; until then the item stays in the bag.
void ScratchGame::_start_pair_magnet() { _set_log("对子磁石还没有摆上台面，先留在背包里"); }
// Interim: the hidden-cell helpers keep this rule; it is complete as it stands.
int64_t ScratchGame::_peek_random_hidden_cells(int64_t amount) {
    _pad_cell_lists();
    std::vector<int64_t> open;
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) && !_cell_peeked(i)) open.push_back(i);
    }
    global_shuffle(open);
    int64_t marked = 0;
    for (const int64_t i : open) {
        if (marked >= amount) break;
        peeked_cells[static_cast<std::size_t>(i)] = true;
        ++marked;
    }
    return marked;
}
// Interim: the current-talents popup lists the character, the major talent and every level.
void ScratchGame::_open_current_talents_popup() {
    _open_status_popup("当前天赋", "这里显示本局已经拿到的长期效果；阶段天赋只服务下一处试炼，不是一次道具");
    bool any = false;
    for (const auto& [id, level] : upgrade_levels) {
        if (level <= 0 || _is_relic_id(id) || id == "steady_start") continue;
        const Json data = _upgrade_data(id);
        _add_status_entry(utf8::format("%s  Lv.%lld", jtext(data, "name", id).c_str(), static_cast<long long>(level)),
                          jtext(data, "desc"), "#242a36", "#7180a5", "#f0f4ff");
        any = true;
    }
    if (!any) _add_status_entry("暂无天赋", "当前还没有获得可展示的天赋效果", "#252a30", "#5a6670", "#dce6ee");
}
// Interim: the record lookups keep this rule; it is complete as it stands.
bool ScratchGame::_is_relic_id(std::string_view id) {
    return id.substr(0, 6) == "relic_" || id.substr(0, 12) == "poker_relic_" || id.substr(0, 14) == "mahjong_relic_";
}
// Interim: the record lookups keep this rule; it is complete as it stands.
Json ScratchGame::_upgrade_data(std::string_view id) const {
    const Json lookup = _upgrade_lookup();
    if (lookup.is_object()) {
        auto it = lookup.find(std::string(id));
        if (it != lookup.end() && it->is_object()) return *it;
    }
    return Json{{"id", id}, {"name", id}, {"desc", "这个效果已经写入本局，正在生效。"}};
}

// Interim: the feedback area adds the ducking of the loop and the pitch drawn from rng.
void ScratchGame::_play_music_cue(const std::string& name, double /*pitch_spread*/) {
    if (!settings_music_enabled) return;
    ui.feedback.push_back(FeedbackEvent{"music_cue", name, "", 1.0, 0.0, 0.0, "", -1});
}
// Interim: the feedback area adds the effects layer's own checks.
void ScratchGame::_emit_float_text(const std::string& text, const std::string& target, const std::string& color,
                                   int64_t font_size) {
    if (settings_low_effects) return;
    ui.feedback.push_back(
        FeedbackEvent{"float_text", target, text, static_cast<double>(font_size), 0.0, 0.0, color, -1});
}
// Interim: the status popup adds the effect, item and growth lines of the breakdown.
void ScratchGame::_record_payout_breakdown(bool full_reveal, const std::string& true_name, int64_t payout,
                                           int64_t true_prize, int64_t floor_bonus, int64_t insurance_bonus,
                                           int64_t stage_insurance_bonus, int64_t cut_bonus, int64_t winner_bonus) {
    auto entry = [](const std::string& title, const std::string& body, const char* bg, const char* border,
                    const char* font) {
        return Json{{"title", title}, {"body", body}, {"bg", bg}, {"border", border}, {"font", font}};
    };
    auto ll = [](int64_t v) { return static_cast<long long>(v); };
    std::vector<Json> entries;
    if (full_reveal) {
        entries.push_back(Json{{"section", true}, {"title", "完整结算"}});
        entries.push_back(entry(utf8::format("最终组合：%s", true_name.c_str()),
                                "揭开全部格子后，按真实纹面直接结算。结果名里的基础、倍率、特殊纹面说明已经包含在最终金额里。",
                                "#2d2a1e", "#d0a65a", "#fff4d8"));
        entries.push_back(entry(utf8::format("完整收入 +%lld", ll(payout)), "这是本轮揭完后实际加入灵印的钱",
                                "#263426", "#83a779", "#f2ffe8"));
        if (cut_bonus > 0) {
            entries.push_back(entry(utf8::format("最后一刀 +%lld", ll(cut_bonus)),
                                    "最后一格让结果变高，因此触发额外奖励。", "#303044", "#8d8fbd", "#f2f2ff"));
        }
    } else {
        entries.push_back(Json{{"section", true}, {"title", "提前卖出"}});
        entries.push_back(entry(
            utf8::format("%s收购 +%lld", _ticket_merchant_name().c_str(), ll(payout)),
            utf8::format("卖出价由当前明牌价、暗格期望、商人收购比例、议价修正和相关天赋共同计算。真实价值：%lld，差额：%+lld",
                         ll(true_prize), ll(true_prize - payout)),
            "#2d2a1e", "#d0a65a", "#fff4d8"));
        if (floor_bonus > 0) {
            entries.push_back(entry(utf8::format("暗巷托底 +%lld", ll(floor_bonus)),
                                    "提前卖出的真实价值低于报价时触发，给你额外补偿", "#263426", "#83a779", "#f2ffe8"));
        }
        if (insurance_bonus > 0) {
            entries.push_back(entry(utf8::format("保险合同 +%lld", ll(insurance_bonus)),
                                    "提前低估时，按真实价值与卖价的差额返还", "#263426", "#83a779", "#f2ffe8"));
        }
        if (stage_insurance_bonus > 0) {
            entries.push_back(entry(utf8::format("稳妥保单 +%lld", ll(stage_insurance_bonus)),
                                    "阶段天赋提供的低估返还", "#263426", "#83a779", "#f2ffe8"));
        }
    }
    if (winner_bonus > 0) {
        entries.push_back(Json{{"section", true}, {"title", "遗物收益"}});
        entries.push_back(entry(utf8::format("取印者的凭印 +%lld", ll(winner_bonus)),
                                "本轮结算超过200灵印，取印者凭印先永久成长10灵印，再发放当前累计奖励。", "#3a3025",
                                "#d0a65a", "#fff2dc"));
    }
    payout_breakdown_title = full_reveal ? "完整结算" : "提前卖出";
    payout_breakdown_total = payout + floor_bonus + insurance_bonus + stage_insurance_bonus + winner_bonus;
    payout_breakdown_entries = std::move(entries);
}
// Interim: the regret-contract area adds its button styles; the rules are these.
void ScratchGame::_open_regret_contract_popup() {
    const int64_t fee = _regret_contract_fee();
    _fill_story_popup_direct(
        "反悔契约",
        utf8::format("%s按住命契的边角：现在卖，就按当前报价%lld灵印结算。你的反悔契约还亮着，结算前可以付%lld灵印把命契要回来。"
                     "\n\n每隔3回合才能反悔一次",
                     _ticket_merchant_name().c_str(), static_cast<long long>(current_offer),
                     static_cast<long long>(fee)));
    Entry sell;
    sell.text = "确认卖出\n按当前报价结算";
    sell.look.style = "contract";
    sell.look.min_height = 62;
    sell.action = Action::of("_confirm_regret_contract_sale");
    ui.story_popup.actions.add(std::move(sell));
    Entry back;
    back.text = utf8::format("支付%lld灵印撤回\n要回命契，继续揭", static_cast<long long>(fee));
    back.look.style = "tab";
    back.look.min_height = 62;
    back.enabled = gold >= fee;
    back.action = Action::of("_use_regret_contract");
    ui.story_popup.actions.add(std::move(back));
    ui.story_popup.visible = true;
}
void ScratchGame::_confirm_regret_contract_sale() {
    regret_contract_confirming_sale = true;
    _close_story_popup();
    _on_collect_pressed();
    regret_contract_confirming_sale = false;
}
void ScratchGame::_use_regret_contract() {
    const int64_t fee = _regret_contract_fee();
    if (gold < fee) {
        _set_log("灵印不足，无法支付反悔手续费");
        return;
    }
    gold -= fee;
    regret_contract_last_round = round_index;
    merchant_offer_visible = false;
    negotiation_used = false;
    merchant_bargain_bonus = 0.0;
    _close_story_popup();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(utf8::format("支付%lld灵印手续费，命契撤回。下一次反悔要等到第 %lld 回合之后。", static_cast<long long>(fee),
                          static_cast<long long>(round_index + 3)));
}

// Interim: the main menu lists its options; this only swaps the table for the menu.
void ScratchGame::_show_menu() {
    ui.game_root.visible = false;
    ui.menu_panel.visible = true;
}
// Interim: the meta-upgrade book redraws its levels, prices and balance.
void ScratchGame::_show_meta_upgrade_menu() {}
// Interim: the card and tile tables deal real cards and tiles; until then a ticket of blank cells.
void ScratchGame::_deal_poker_cards() {
    const auto n = static_cast<std::size_t>(_active_cell_count());
    cell_values.assign(n, 0);
    card_suits.assign(n, std::string());
    card_variants.assign(n, std::string());
}
void ScratchGame::_deal_mahjong_tiles() { _deal_poker_cards(); }
// Interim: the poker deck redraws hidden cards and the tail reroll; until then nothing changes.
int64_t ScratchGame::_reroll_poker_hidden_cards() { return 0; }
bool ScratchGame::_maybe_apply_poker_tail_reroll(int64_t /*index*/) { return false; }
// Interim: the mahjong wall gives its last tile; an empty record when the wall is empty.
Json ScratchGame::_draw_mahjong_card() {
    if (mahjong_wall.empty()) return Json::object();
    Json tile = mahjong_wall.back();
    mahjong_wall.pop_back();
    return tile;
}
std::string ScratchGame::_mahjong_card_variant(int64_t index) const { return _cell_variant(index); }
// Interim: the table tools act on the pressed cell; until they exist a waiting tool swallows the press.
void ScratchGame::_choose_poker_tool_cell(int64_t /*index*/) {}
void ScratchGame::_choose_mask_digit_cell(int64_t /*index*/) {}
void ScratchGame::_choose_hide_cell(int64_t /*index*/) {}
void ScratchGame::_choose_dream_reroll_cell(int64_t /*index*/) {}
void ScratchGame::_choose_pair_magnet_cell(int64_t /*index*/) {}

}  // namespace cindermoth
