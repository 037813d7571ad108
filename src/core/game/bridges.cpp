// Interim versions of operations whose own areas are not written yet. Each
// owner deletes its entry here when it writes the real one.

#include <algorithm>

#include "core/game/scratch_game.h"

namespace cindermoth {


// Interim: the mahjong scoring will price the revealed tiles; until then the ticket is worth nothing.
void ScratchGame::_update_mahjong_offer() {
    current_true_prize = 0;
    current_offer = 0;
    current_expected_value = 0.0;
    current_combo_name.clear();
    ui.result_label.text.clear();
}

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
// Interim: the between-round story lines (the text is _between_round_story_text).
void ScratchGame::_show_between_round_story_popup() {}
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

// Interim: the tile table deals real tiles; until then a ticket of blank cells.
void ScratchGame::_deal_mahjong_tiles() {
    const auto n = static_cast<std::size_t>(_active_cell_count());
    cell_values.assign(n, 0);
    card_suits.assign(n, std::string());
    card_variants.assign(n, std::string());
}
// Interim: the mahjong wall gives its last tile; an empty record when the wall is empty.
Json ScratchGame::_draw_mahjong_card() {
    if (mahjong_wall.empty()) return Json::object();
    Json tile = mahjong_wall.back();
    mahjong_wall.pop_back();
    return tile;
}
std::string ScratchGame::_mahjong_card_variant(int64_t index) const { return _cell_variant(index); }
}  // namespace cindermoth

// ---- Interim versions the deck popup and the combo highlighting call ----
namespace cindermoth {

// Interim: the mahjong wall keeps this count; it is complete as it stands.
int64_t ScratchGame::_mahjong_deck_tile_count(int64_t code) const {
    const auto level = [this](const std::string& id) { return upgrade_levels.get(id) + stage_talent_upgrades.get(id); };
    int64_t count = 4 + level("mahjong_extra_tile_" + std::to_string(code));
    if (code <= 8) {
        count += level("mahjong_wan_pack");
    } else if (code <= 17) {
        count += level("mahjong_tong_pack");
    } else if (code <= 26) {
        count += level("mahjong_tiao_pack");
    } else if (code <= 30) {
        count += level("mahjong_wind_pack");
    } else {
        count += level("mahjong_dragon_pack");
    }
    if (code == 0 || code == 8 || code == 9 || code == 17 || code == 18 || code == 26) {
        count += level("mahjong_terminal_pack");
    }
    if (code == MAHJONG_ZHONG) count += level("mahjong_red_wild");
    return std::max<int64_t>(0, count);
}
// Interim: the mahjong wall keeps this placing of special faces; it is complete as it stands.
IntMap<std::vector<std::string>> ScratchGame::_mahjong_enchanted_cards_by_tile() const {
    static const char* const kFaces[] = {"gold", "ghost", "sealed", "debt", "transparent"};
    int64_t counts[5] = {};
    for (int i = 0; i < 5; ++i) {
        const std::string id = std::string("mahjong_") + kFaces[i] + "_cards";
        counts[i] = upgrade_levels.get(id) + stage_talent_upgrades.get(id);
    }
    std::vector<std::string> sequence;
    for (bool appended = true; appended;) {
        appended = false;
        for (int i = 0; i < 5; ++i) {
            if (counts[i] <= 0) continue;
            sequence.emplace_back(kFaces[i]);
            --counts[i];
            appended = true;
        }
    }
    IntMap<std::vector<std::string>> out;
    std::size_t next = 0;
    for (int64_t code = 0; code <= 33 && next < sequence.size(); ++code) {
        const int64_t copies = _mahjong_deck_tile_count(code);
        for (int64_t c = 0; c < copies && next < sequence.size(); ++c) out[code].push_back(sequence[next++]);
    }
    return out;
}
// Interim: the mahjong wall keeps these names; they are complete as they stand.
std::string ScratchGame::_mahjong_tile_text(int64_t code) const {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char* const kHonours[] = {"东风", "南风", "西风", "北风", "红中", "青发", "白板"};
    if (code < 0) code = 0;
    if (code < 9) return std::string(kNumerals[code]) + "万";
    if (code < 18) return std::string(kNumerals[code - 9]) + "筒";
    if (code < 27) return std::string(kNumerals[code - 18]) + "条";
    return kHonours[std::min<int64_t>(code - 27, 6)];
}
std::string ScratchGame::_mahjong_variant_short_name(std::string_view variant) const {
    if (variant == "gold") return "金";
    if (variant == "ghost") return "鬼";
    if (variant == "sealed") return "封";
    if (variant == "debt") return "契印";
    if (variant == "transparent") return "透";
    return "";
}
// Interim: the mahjong scoring finds wins and partial rewards; until then no tile scores.
Json ScratchGame::_score_mahjong_tiles(const std::vector<int64_t>& tiles,
                                       const std::vector<std::string>& /*variants*/) const {
    return Json{{"name", tiles.empty() ? "未揭开" : ""}, {"prize", 0}, {"win", false}, {"win_prize", 0}};
}
// Interim: the mahjong scoring keeps these lists; they are complete as they stand.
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

}  // namespace cindermoth

// ---- Interim versions of the rune-table tools ----
namespace cindermoth {

// Interim: the rune-table tools say when they wait for a card.
bool ScratchGame::_is_poker_tool_selecting_revealed_card() const { return false; }
bool ScratchGame::_is_poker_tool_selecting_hidden_card() const { return false; }
bool ScratchGame::_can_target_hidden_poker_tool(int64_t /*index*/) const { return false; }
// Interim: the table tools act on the pressed cell; until they exist a waiting tool swallows the press.
void ScratchGame::_choose_poker_tool_cell(int64_t /*index*/) {}
// Interim: the rune-table tools list their own choices and cancel button while they wait.
void ScratchGame::_refresh_poker_tool_actions() { ui.special_panel.visible = !ui.special_options.entries.empty(); }
// Interim: the rune-table tools find a revealed ghost card the merchant sees.
bool ScratchGame::_has_revealed_ghost_card_for_choice() const { return false; }
void ScratchGame::_end_poker_tool() {}
void ScratchGame::_cancel_poker_tool() {}
// Interim: the rune-table tools wait for their card or their deck sample; until
// they do, an item that starts one stays in the bag untouched.
void ScratchGame::_start_poker_tool(const std::string& /*mode*/, const std::string& /*item_id*/) {
    _set_log("符纹台的工具还没有备好，这个道具先留在背包里");
}
void ScratchGame::_start_poker_deck_tool(const std::string& /*mode*/, const std::string& /*item_id*/) {
    _set_log("符纹台的工具还没有备好，这个道具先留在背包里");
}

}  // namespace cindermoth
