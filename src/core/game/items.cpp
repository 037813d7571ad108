// Items and the bag: limits, receiving, using, discarding, the stage item box
// and the bag popup.

#include "core/data/items.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/data/merchants.h"
#include "core/game/scratch_game.h"
#include "core/platform/saturating.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

// Gives a value exactly the type that %lld reads. A variadic call does not convert its arguments,
// and int64_t is plain long on some platforms.
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// substr cuts the count to what the text has, so a text shorter than the prefix simply compares
// unequal and needs no length check. An empty prefix matches every text.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// One row ties a catalog item id to the mode string that its tool is started with. Both views
// point at string literals, so the tables can be constexpr and own nothing.
struct ToolItem {
    std::string_view item;
    std::string_view mode;
};

// The ten rune-table items that wait for a card as their target, with the tool
// each one starts.
constexpr ToolItem kPokerCellToolItems[] = {
    {"poker_peek_mirror", "peek_mirror"},
    {"poker_gold_stamp", "gold_stamp"},
    {"poker_score_glaze", "score_glaze"},
    {"poker_suit_ink_item", "suit_ink"},
    {"poker_rank_up_item", "rank_up"},
    {"poker_rank_down_item", "rank_down"},
    {"poker_wild_corner", "wild_corner"},
    {"poker_copy_paper", "copy_paper"},
    {"poker_gold_copy_paper", "gold_copy_paper"},
    {"poker_single_reroll", "single_reroll"},
};
// The two that work on a sample of the deck.
constexpr ToolItem kPokerDeckToolItems[] = {{"poker_trim_knife", "deck_trim"},
                                            {"poker_fusion_ticket", "deck_fusion"}};

// Linear search over either table, with N deduced from the array. An empty view means the id is
// not listed, and callers use that as a membership test, so no row may have an empty mode.
template <std::size_t N>
std::string_view tool_mode(std::string_view id, const ToolItem (&list)[N]) {
    for (const auto& tool : list) {
        if (tool.item == id) return tool.mode;
    }
    return {};
}

// Item id -> the round effect id its chip raises.
std::string chip_effect_id(std::string_view item_id) {
    // These ids are the keys under which _can_use_item looks for a chip already played this round.
    // _use_item raises the same keys as literals, so both places must change together or the
    // once-a-round check looks under the wrong key.
    if (item_id == "poker_straight_chip") return "poker_item_straight_chip";
    if (item_id == "poker_pair_chip") return "poker_item_pair_chip";
    if (item_id == "poker_flush_chip") return "poker_item_flush_chip";
    if (item_id == "poker_all_in_chip") return "poker_item_all_in_chip";
    return "";
}

// Colours of the bag's rows.
constexpr const char* kItemBg = "#302a22";
constexpr const char* kItemBorder = "#b48356";
constexpr const char* kItemFont = "#fff1dc";
constexpr const char* kRelicBg = "#2a2436";
constexpr const char* kRelicBorder = "#a486c2";
constexpr const char* kRelicFont = "#fbf0ff";
constexpr const char* kEffectBg = "#25313a";
constexpr const char* kEffectBorder = "#6e95ad";
constexpr const char* kEffectFont = "#eaf8ff";
constexpr const char* kEmptyBg = "#252a30";
constexpr const char* kEmptyBorder = "#5a6670";
constexpr const char* kEmptyFont = "#dce6ee";

}  // namespace

// ---- Catalog lookups -------------------------------------------------------

const std::vector<Json>& ScratchGame::_item_catalog() const {
    return items::item_catalog();
}

const Json& ScratchGame::_item_data(std::string_view id) const {
    return items::item_data(id);
}

// The id itself is the fallback text when the catalog entry has no name.
std::string ScratchGame::_item_name(std::string_view id) const {
    return jtext(_item_data(id), "name", id);
}

// A negative catalog price counts as 0, so the refund derived from it can never take gold away.
int64_t ScratchGame::_item_base_value(std::string_view id) const {
    return std::max<int64_t>(0, jint(_item_data(id), "price", 0));
}

// Integer division rounds down: a price of 45 refunds 22, and a price of 1 refunds nothing.
int64_t ScratchGame::_item_discard_value(std::string_view id) const {
    return _item_base_value(id) / 2;
}

std::string ScratchGame::_join_strings(const std::vector<std::string>& values,
                                       std::string_view delimiter) const {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += delimiter;
        out += values[i];
    }
    return out;
}

// Anything but an array joins to an empty text. String elements go in without quotes, others in
// their JSON form, so ["a", 3] with ", " gives a, 3.
std::string ScratchGame::_join_strings(const Json& values, std::string_view delimiter) const {
    std::vector<std::string> texts;
    if (values.is_array()) {
        for (const auto& v : values) texts.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    }
    return _join_strings(texts, delimiter);
}

// ---- Limits and receiving --------------------------------------------------

int64_t ScratchGame::_item_carry_limit() const {
    int64_t limit =
        ITEM_CARRY_LIMIT + stage_talent_upgrades.get("carry_item_limit") + _meta_level("tool_bag");
    // The master's floor comes before the relic penalties, so a scraper still bites.
    if (upgrade_levels.get("item_master") > 0) limit = std::max<int64_t>(limit, 5);
    // With item_master and a sum of 3, the floor gives 5; one level of each of these two relics
    // then leaves 5 - 1 - 2 = 2.
    limit -= upgrade_levels.get("relic_sharp_scraper");
    limit -= 2 * upgrade_levels.get("relic_fake_ticket_ink");
    // The limit can sink below what the bag already holds. Nothing is thrown out then: the room
    // just turns negative, and receiving stops until enough items are used or discarded.
    return std::max<int64_t>(0, limit);
}

int64_t ScratchGame::_item_stack_limit() const {
    // Applies to each item id separately, on top of the carry limit for the whole bag. Levels of
    // item_master beyond the first add nothing.
    return upgrade_levels.get("item_master") > 0 ? 5 : 3;
}

// A negative count adds 0 instead of lowering the total, so it cannot make room for other items.
int64_t ScratchGame::_item_inventory_count() const {
    int64_t total = 0;
    for (const auto& [id, count] : item_inventory) total += std::max<int64_t>(0, count);
    return total;
}

// All or nothing, unlike _add_item, which stores the part that fits. With 4 of 5 places taken and
// an amount of 2 this says no, while _add_item would store 1.
bool ScratchGame::_can_receive_item(std::string_view id, int64_t amount) const {
    if (id.empty() || amount <= 0 || !items::is_known_item(id)) return false;
    // Compared as rooms, so a huge amount from a record cannot overflow.
    if (amount > _item_carry_limit() - _item_inventory_count()) return false;
    return amount <= _item_stack_limit() - item_inventory.get(id);
}

int64_t ScratchGame::_add_item(std::string_view id, int64_t amount) {
    // An id the catalog lacks would become a slot that can be neither shown
    // nor discarded, and would block the carry limit for the rest of the run.
    if (id.empty() || amount <= 0 || !items::is_known_item(id)) return 0;
    const int64_t held = item_inventory.get(id);
    // The smallest of the request, the room in the bag and the room in the stack. Either room can
    // be negative after a limit has dropped, which is why the result is tested before it is
    // stored.
    const int64_t added =
        std::min({amount, _item_carry_limit() - _item_inventory_count(), _item_stack_limit() - held});
    if (added <= 0) return 0;
    item_inventory.set(id, held + added);
    return added;
}

// Stores what fits, returns that number and appends the rest to skipped. If 3 are granted and 1
// fits, it returns 1 and adds a line ending in x2.
int64_t ScratchGame::_track_item_reward(std::string_view id, int64_t amount,
                                        std::vector<std::string>& skipped) {
    const int64_t added = _add_item(id, amount);
    // An unknown id never fits anywhere; naming it as "bag full" would mislead.
    if (added < amount && items::is_known_item(id)) {
        skipped.push_back(utf8::format("%s x%lld", _item_name(id).c_str(), ll(amount - added)));
    }
    return added;
}

// Merges the single "item" field with the "items" list, whose elements may be plain ids or objects
// with an id and a count. An id found in both is summed: "item" plus a list entry with count 2
// gives 3. An object without a count stands for one.
LevelMap ScratchGame::_choice_item_counts(const Json& effects) const {
    LevelMap counts;
    auto note = [&counts](const std::string& id, int64_t amount) {
        if (id.empty()) return;
        // A saved event can carry any count; the sum must not wrap into "fits".
        counts.set(id, saturating_add(counts.get(id), amount));
    };
    const std::string single = jtext(effects, "item");
    if (!single.empty()) note(single, 1);
    for (const auto& element : jarray(effects, "items")) {
        if (element.is_object()) {
            note(jtext(element, "id"), jint(element, "count", 1));
        } else if (element.is_string()) {
            note(element.get<std::string>(), 1);
        }
    }
    return counts;
}

// Plays the grants through without touching the bag and returns a line for each item that would
// not fully fit; an empty result means that all known items fit.
std::vector<std::string> ScratchGame::_choice_item_overflow_names(const Json& choice) const {
    std::vector<std::string> lines;
    const int64_t carry = _item_carry_limit();
    const int64_t stack = _item_stack_limit();
    // Carries the grants accepted so far, so that items of one choice compete for the same places.
    // With an empty bag, a carry limit of 5 and a stack limit of 3, four of A and then three of B
    // take 3 and 2, leaving one of each over.
    int64_t projected = _item_inventory_count();
    for (const auto& [id, amount] : _choice_item_counts(jobject(choice, "effects"))) {
        // Unknown ids are passed over here just as _track_item_reward leaves them out of its list:
        // they would never be stored, whatever the room.
        if (amount <= 0 || !items::is_known_item(id)) continue;
        const int64_t room = std::min(std::max<int64_t>(0, stack - item_inventory.get(id)),
                                      std::max<int64_t>(0, carry - projected));
        const int64_t accepted = std::min(amount, room);
        if (accepted < amount) {
            lines.push_back(utf8::format("%s x%lld", _item_name(id).c_str(), ll(amount - accepted)));
        }
        projected += accepted;
    }
    return lines;
}

// Only reports and offers ways on; the bag stays as it is. An empty list of names falls back to a
// general sentence.
void ScratchGame::_open_bag_full_popup(const std::vector<std::string>& names) {
    _open_status_popup("背包已满", "先整理背包，或关闭提示后换一个选择");
    const std::string what = names.empty() ? "这些道具暂时放不下" : "放不下：" + _join_strings(names, ", ");
    const std::string body =
        what + "\n" + utf8::format("当前背包%lld/%lld", ll(_item_inventory_count()), ll(_item_carry_limit()));
    _add_status_entry("背包已满", body, "#3a2424", "#c07a6a", "#fff0ea");
    _add_status_action_button("打开背包整理", Action::of("_open_bag_popup"), kItemBg, kItemBorder, kItemFont);
    _add_status_action_button("查看当前天赋", Action::of("_open_current_talents_popup"), kRelicBg,
                              kRelicBorder, kRelicFont);
    _add_status_action_button("关闭提示", Action::of("_close_status_popup"), "#3b2422", "#b98678", "#fff0ea");
}

// ---- Merchant stalls -------------------------------------------------------

bool ScratchGame::_is_merchant_shop_event(const Json& event) const {
    // Stalls are known only by these id prefixes. A new merchant event needs one of them, or
    // _should_keep_event_shop_open will not keep it open after a purchase.
    const std::string id = jtext(event, "id");
    return starts_with(id, "item_merchant_") || starts_with(id, "travelling_merchant_");
}

// Both conditions must hold: no effects, and one of the three wordings in the label. A choice with
// effects never counts as leaving, whatever its text says, and rewording the label of a leave
// button can change the flow.
bool ScratchGame::_is_event_leave_choice(const Json& choice) const {
    if (!jobject(choice, "effects").empty()) return false;
    const std::string text = jtext(choice, "text");
    return contains(text, "不买") || contains(text, "离开") || contains(text, "暂时");
}

bool ScratchGame::_should_keep_event_shop_open(const Json& choice) const {
    return _is_merchant_shop_event(between_round_event) && !_is_event_leave_choice(choice);
}

// Offers are matched by their label, as a choice carries no index of its own. Without an event
// object or a list of choices nothing happens.
void ScratchGame::_remove_current_event_choice(const Json& choice) {
    if (!between_round_event.is_object()) return;
    auto it = between_round_event.find("choices");
    if (it == between_round_event.end() || !it->is_array()) return;
    Json& choices = *it;
    const std::string text = jtext(choice, "text");
    // From the end: with two identical offers only the last one goes.
    for (std::size_t i = choices.size(); i-- > 0;) {
        if (jtext(choices[i], "text") == text) {
            choices.erase(i);
            return;
        }
    }
}

void ScratchGame::_restate_stall_item_count(Json& offer) const {
    merchants::restate_item_count(offer, _item_catalog(), _item_carry_limit(), _item_inventory_count());
}

// ---- Stage item box --------------------------------------------------------

std::vector<std::string> ScratchGame::_stage_item_box_pool(std::string_view mode) const {
    // Modes other than poker and mahjong get an empty pool, so _fill_stage_item_box ends on its
    // first pass without drawing a random number.
    if (mode == "poker") {
        return {"poker_peek_mirror",    "poker_single_reroll",  "poker_straight_chip", "poker_pair_chip",
                "poker_flush_chip",     "poker_mulligan",       "poker_suit_ink_item", "poker_rank_up_item",
                "poker_rank_down_item", "poker_face_pack_item", "poker_low_pack_item"};
    }
    if (mode == "mahjong") return {"debt_charm", "credit_ticket"};
    return {};
}

void ScratchGame::_fill_stage_item_box(std::string_view mode) {
    if (stage_talent_upgrades.get("stage_item_box") <= 0) return;
    const std::vector<std::string> pool = _stage_item_box_pool(mode);
    // Ends when the bag is full or no pool item has stack room left. In mahjong, with two pool
    // items and a stack limit of 3, at most six can go in, even if the bag has more places.
    while (_item_inventory_count() < _item_carry_limit()) {
        std::vector<std::string> open;
        // Worked out anew on each pass, because the item just added may have filled its stack.
        for (const auto& id : pool) {
            if (_can_receive_item(id, 1)) open.push_back(id);
        }
        if (open.empty()) return;
        // One draw from the run's generator for each item placed, with equal chances among those
        // that still fit.
        const int64_t pick = rng.randi_range(0, static_cast<int64_t>(open.size()) - 1);
        // Stops the loop if the bag refuses the item; the count would not grow and the loop would
        // never end.
        if (_add_item(open[static_cast<std::size_t>(pick)], 1) <= 0) return;
    }
}

// ---- Using items -----------------------------------------------------------

void ScratchGame::_consume_item(std::string_view id) {
    // The last unit removes the entry instead of leaving a zero behind. An id that is not held
    // ends up in the same branch and does no harm.
    const int64_t held = item_inventory.get(id);
    if (held <= 1) {
        item_inventory.erase(id);
        return;
    }
    item_inventory.set(id, held - 1);
}

bool ScratchGame::_has_unpeeked_hidden_cell() const {
    // The active count and the stored values can differ in length, so the scan stays within the
    // shorter of the two. The scans below do the same.
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) && !_cell_peeked(i)) return true;
    }
    return false;
}

bool ScratchGame::_has_unlocked_hidden_cell() const {
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i)) return true;
    }
    return false;
}

bool ScratchGame::_has_rerollable_hidden_cell() const {
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    // In poker and mahjong a sealed cell does not count as a target for a reroll, so a ticket with
    // only sealed cells hidden gives false. In other modes the variant is not looked at.
    const bool sealed_counts = game_mode == "poker" || game_mode == "mahjong";
    for (int64_t i = 0; i < n; ++i) {
        if (_cell_revealed(i)) continue;
        if (sealed_counts && _cell_variant(i) == "sealed") continue;
        return true;
    }
    return false;
}

bool ScratchGame::_can_use_item(std::string_view id) const {
    // Blocks every item while a shop is open or once the round is settled, before any rule of a
    // single item is tried.
    if (shop_active || round_resolved) return false;
    const bool digit = game_mode == "scratch";
    const bool poker = game_mode == "poker";
    const int64_t n = std::min<int64_t>(_active_cell_count(), static_cast<int64_t>(cell_values.size()));
    int64_t revealed = 0;
    int64_t hidden = 0;
    // Stricter than revealed > 0: a revealed cell that the merchant cannot see does not set it.
    // The magnet and most card tools ask for this one.
    bool revealed_for_merchant = false;
    for (int64_t i = 0; i < n; ++i) {
        if (_cell_revealed(i)) {
            ++revealed;
            if (!_cell_hidden_from_merchant(i)) revealed_for_merchant = true;
        } else {
            ++hidden;
        }
    }

    if (id == "peek_lamp") return !poker && _has_unpeeked_hidden_cell();
    // The test on the bonus keeps a second powder from being spent while the first still works.
    // The brush, the price note and the charm have a similar guard, so their amounts do not pile
    // up.
    if (id == "guide_powder") return digit && revealed > 0 && hidden > 0 && item_straight_paving_bonus <= 0;
    if (id == "gold_brush") return digit && item_gold_dust_bonus <= 0;
    if (id == "price_note") return hidden > 0 && item_offer_bonus <= 0.0;
    if (id == "pair_magnet") return digit && revealed_for_merchant && hidden > 0;
    if (id == "debt_charm") return next_debt_reduction <= 0;
    if (id == "credit_ticket") return true;
    // Every rule below is for poker only, and ids not matched above end here in the other modes.
    if (!poker) return false;
    // The mirror and the single reroll are also in the cell tool table, but they work on hidden
    // cards. They must be answered before the general rule for that table, which asks for a
    // revealed card.
    if (id == "poker_peek_mirror") return _has_unpeeked_hidden_cell();
    if (id == "poker_single_reroll") return _has_rerollable_hidden_cell();
    if (!tool_mode(id, kPokerCellToolItems).empty()) return revealed_for_merchant;
    if (id == "poker_mulligan") return hidden > 0;
    const std::string chip = chip_effect_id(id);
    if (!chip.empty()) {
        // Each chip works once a round. The all-in chip is also refused while an offer is showing.
        if (poker_round_bonus_upgrades.get(chip) > 0) return false;
        return id != "poker_all_in_chip" || !merchant_offer_visible;
    }
    // Trimming or fusing needs at least two different cards to choose between.
    if (!tool_mode(id, kPokerDeckToolItems).empty()) return _poker_sample_deck_cards(2).size() >= 2;
    return id == "poker_face_pack_item" || id == "poker_low_pack_item";
}

// Goes through the catalog and not the bag, so the buttons keep the catalog's order. It only
// appends to the options, and _use_item checks again when a button is pressed.
void ScratchGame::_add_item_buttons() {
    for (const auto& item : _item_catalog()) {
        const std::string id = jtext(item, "id");
        const int64_t held = item_inventory.get(id);
        if (held <= 0 || !_can_use_item(id)) continue;
        ui.special_options.add(entries::button(utf8::format("%s x%lld", jtext(item, "name").c_str(), ll(held)),
                                               entries::look("contract", kItemFont, 13),
                                               Action::with_id("_use_item", id)));
    }
}

void ScratchGame::_apply_poker_round_chip(const std::string& effect_id) {
    poker_round_bonus_upgrades.set(effect_id, poker_round_bonus_upgrades.get(effect_id) + 1);
}

void ScratchGame::_use_item(const std::string& id) {
    // A button can outlive its item, so nothing held ends quietly here, while an item that is held
    // but blocked tells the player so.
    if (item_inventory.get(id) <= 0) return;
    if (!_can_use_item(id)) {
        _set_log("这个道具现在还不能使用");
        return;
    }
    if (id == "pair_magnet") {
        // Consumed only when the magnet has moved its digit.
        _start_pair_magnet();
        return;
    }
    // The tools keep their item attached and spend it only when their action
    // completes; cancelling leaves it in the bag.
    if (const std::string_view mode = tool_mode(id, kPokerCellToolItems); !mode.empty()) {
        // The id travels with the mode so that _consume_poker_tool_item_if_needed knows what to
        // spend later. These early returns also skip the quote reset and the refreshes at the end.
        _start_poker_tool(std::string(mode), id);
        return;
    }
    if (const std::string_view mode = tool_mode(id, kPokerDeckToolItems); !mode.empty()) {
        _start_poker_deck_tool(std::string(mode), id);
        return;
    }

    // Every other item is spent first, then takes effect.
    _consume_item(id);
    if (id == "peek_lamp") {
        const int64_t peeked = _peek_random_hidden_cells(2);
        _set_log(utf8::format("透光灯照亮了%lld个暗格", ll(peeked)));
    } else if (id == "guide_powder") {
        item_straight_paving_bonus += 2;
        _set_log("引路粉洒在契面上，本轮暗格更容易沿着已揭数字补出顺子");
    } else if (id == "gold_brush") {
        item_gold_dust_bonus += 80;
        _set_log("金粉刷抹上契面，本轮真实结算和期望都会提高80");
    } else if (id == "price_note") {
        // Kept as a fraction: 0.2 stands for the 20% in the message, and the bag popup multiplies
        // by 100 to show it.
        item_offer_bonus += 0.2;
        _set_log("压价契据已压在台上，本轮提前卖出报价提高20%");
    } else if (id == "debt_charm") {
        next_debt_reduction += 90;
        _set_log("清债符已经贴上，下一次契约印降低90");
    } else if (id == "credit_ticket") {
        // A trade, not a gift: the gold comes at once and debt_extra grows by more than that. No
        // guard limits it, so several tickets can be used in a row.
        gold += 45;
        debt_extra += 60;
        _set_log("赊账券换45灵印，但后续契约印增加60");
    } else if (id == "poker_straight_chip") {
        _apply_poker_round_chip("poker_item_straight_chip");
        _set_log("顺路凭印压上了，本轮顺子和同花顺倍率+20%");
    } else if (id == "poker_pair_chip") {
        _apply_poker_round_chip("poker_item_pair_chip");
        _set_log("成双凭印压上了，本轮对子、连对、三条倍率+20%");
    } else if (id == "poker_flush_chip") {
        _apply_poker_round_chip("poker_item_flush_chip");
        _set_log("同花凭印压上了，本轮同花倍率+20%");
    } else if (id == "poker_all_in_chip") {
        _apply_poker_round_chip("poker_item_all_in_chip");
        _set_log("孤契凭印压上了，本轮必须全揭，完整揭完收益+35%");
    } else if (id == "poker_mulligan") {
        // Sealed cards stay; with only sealed cards hidden the ticket is spent for nothing.
        const int64_t redrawn = _reroll_poker_hidden_cards();
        _set_log(utf8::format("重洗牌券洗走%lld张暗牌", ll(redrawn)));
    } else if (id == "poker_face_pack_item") {
        _set_log(_add_random_poker_pack(true));
    } else if (id == "poker_low_pack_item") {
        _set_log(_add_random_poker_pack(false));
    }
    // The quote was priced without the item: hide it, so the next press re-quotes
    // and the bargain may be tried again.
    _reset_merchant_quote();
    // The refreshes come after both the effect and the quote reset, so they show the state that
    // includes the item.
    _update_offer();
    _update_cells();
    _update_hud();
}

// Adds three cards, ranks 11 to 13 for a face pack and 1 to 5 otherwise, and returns the log line
// that names them.
std::string ScratchGame::_add_random_poker_pack(bool face_pack) {
    std::vector<std::string> notes;
    for (int i = 0; i < 3; ++i) {
        // Rank first, then suit, both from the run's generator.
        const int64_t rank = face_pack ? rng.randi_range(11, 13) : rng.randi_range(1, 5);
        const std::string& suit = POKER_SUITS[static_cast<std::size_t>(rng.randi_range(0, 3))];
        // The draws are independent, so the same card can come up more than once in a pack; each
        // time it gets another bonus of 1.
        _add_poker_card_bonus(rank, suit, 1);
        notes.push_back(suit + _poker_rank_text(rank));
    }
    return utf8::format("%s加入命匣：%s", face_pack ? "人物牌补包" : "小牌补包",
                        _join_strings(notes, "、").c_str());
}

void ScratchGame::_consume_poker_tool_item_if_needed() {
    if (poker_tool_item_id.empty()) return;
    // The id is copied and the field emptied before the item is spent, so a second call for the
    // same tool finds nothing attached and cannot charge twice.
    const std::string id = poker_tool_item_id;
    poker_tool_item_id.clear();
    _consume_item(id);
}

// Leaves the bag alone, which is what makes cancelling free. On completion the item must be
// consumed before this runs, since the attached id is lost here.
void ScratchGame::_clear_poker_tool_state() {
    poker_tool_mode.clear();
    poker_tool_target_index = -1;
    poker_tool_item_id.clear();
    poker_tool_deck_sample.clear();
}

// ---- Bag popup -------------------------------------------------------------

void ScratchGame::_open_bag_popup() {
    _open_status_popup("背包", "一次性道具会在使用后消失；遗物是本局长期奇遇效果，会自动生效");
    _refresh_bag_popup();
}

void ScratchGame::_refresh_bag_popup() {
    // Old rows go first, as everything below appends. The title set by _open_bag_popup is not set
    // again here.
    _clear_status_popup_content();
    _add_status_section(
        utf8::format("一次性道具  %lld/%lld", ll(_item_inventory_count()), ll(_item_carry_limit())));
    bool any_item = false;
    for (const auto& item : _item_catalog()) {
        const std::string id = jtext(item, "id");
        const int64_t held = item_inventory.get(id);
        if (held <= 0) continue;
        any_item = true;
        _add_status_item_button(
            utf8::format("%s x%lld\n%s\n点击后可选择是否丢弃，返还%lld灵印", jtext(item, "name").c_str(),
                         ll(held), jtext(item, "desc").c_str(), ll(_item_discard_value(id))),
            Action::with_id("_open_discard_item_confirm", id), kItemBg, kItemBorder, kItemFont);
    }
    if (!any_item) _add_status_entry("没有道具", "当前没有可消耗道具", kEmptyBg, kEmptyBorder, kEmptyFont);

    _add_status_section("遗物");
    // Copied out and sorted by id, so the order of the rows does not depend on how the level map
    // is walked. Relics share that map with other upgrades, hence the filter.
    std::vector<std::pair<std::string, int64_t>> relics;
    for (const auto& [id, level] : upgrade_levels) {
        if (level > 0 && _is_relic_id(id)) relics.emplace_back(id, level);
    }
    std::sort(relics.begin(), relics.end());
    for (const auto& [id, level] : relics) {
        const Json data = _upgrade_data(id);
        std::string title = jtext(data, "name", id);
        if (level > 1) title += utf8::format(" x%lld", ll(level));
        _add_status_entry(title, jtext(data, "desc") + "\n类型：长期遗物", kRelicBg, kRelicBorder,
                          kRelicFont);
    }
    if (relics.empty()) {
        _add_status_entry("没有遗物", "探索或事件获得的长期奇遇效果会出现在这里", kEmptyBg, kEmptyBorder,
                          kEmptyFont);
    }

    std::vector<std::string> chips;
    for (const auto& [id, level] : poker_round_bonus_upgrades) {
        if (level > 0) chips.push_back(id);
    }
    std::sort(chips.begin(), chips.end());
    // With no effect running, the popup ends here without an empty section.
    if (chips.empty() && item_offer_bonus <= 0.0 && item_gold_dust_bonus <= 0 &&
        item_straight_paving_bonus <= 0) {
        return;
    }
    _add_status_section("本轮已使用效果");
    // The percentage is rounded before the cast, because binary fractions can fall just short:
    // 0.29 * 100 is slightly under 29 and would be cut to 28.
    if (item_offer_bonus > 0.0) {
        _add_status_entry("压价契据",
                          utf8::format("本轮提前卖出报价提高%lld%%",
                                       ll(clamp_to_int64(std::round(item_offer_bonus * 100.0)))),
                          kEffectBg, kEffectBorder, kEffectFont);
    }
    if (item_gold_dust_bonus > 0) {
        _add_status_entry("金粉刷", utf8::format("本轮真实结算和期望提高%lld。", ll(item_gold_dust_bonus)),
                          kEffectBg, kEffectBorder, kEffectFont);
    }
    if (item_straight_paving_bonus > 0) {
        _add_status_entry("引路粉", "本轮暗格更容易补出相邻数字。", kEffectBg, kEffectBorder, kEffectFont);
    }
    for (const auto& id : chips) {
        _add_status_entry(_round_bonus_name(id), "本轮符纹临时加成已经生效", kEffectBg, kEffectBorder,
                          kEffectFont);
    }
}

// ---- Discarding ------------------------------------------------------------

void ScratchGame::_open_discard_item_confirm(const std::string& id) {
    // The item may have been used up since the bag was drawn; the player is then taken back to a
    // fresh bag instead of a confirmation.
    const int64_t held = item_inventory.get(id);
    if (id.empty() || held <= 0) {
        _open_bag_popup();
        return;
    }
    // Arms exactly one discard. Opening the confirmation for another item overwrites the id, so a
    // button left from the earlier one no longer does anything.
    discard_confirm_item_id = id;
    const int64_t refund = _item_discard_value(id);
    _open_status_popup("是否丢弃道具？", "丢弃后会立刻获得半价返还。");
    _add_status_entry(_item_name(id),
                      utf8::format("%s\n当前持有：%lld\n丢弃1个可获得：%lld灵印",
                                   jtext(_item_data(id), "desc").c_str(), ll(held), ll(refund)),
                      kItemBg, kItemBorder, kItemFont);
    _add_status_action_button(utf8::format("确认丢弃，获得%lld灵印", ll(refund)),
                              Action::with_id("_discard_item", id), "#3b2422", "#b98678", "#fff0ea");
    _add_status_action_button("取消，回到背包", Action::of("_open_bag_popup"), kItemBg, kItemBorder,
                              kItemFont);
}

void ScratchGame::_discard_item(const std::string& id) {
    // One confirmation pays once: a second press of the same button finds the memory gone.
    if (discard_confirm_item_id != id) return;
    discard_confirm_item_id.clear();
    // An empty id equals an already cleared memory and passes the comparison above, so it has to
    // be stopped here. The count is checked again because it may have dropped since the popup
    // opened.
    if (id.empty() || item_inventory.get(id) <= 0) return;
    const int64_t refund = _item_discard_value(id);
    // One unit goes for each confirmation, however many are held. At a price of 45, discarding one
    // of three leaves two and pays 22.
    _consume_item(id);
    gold += refund;
    _set_log(utf8::format("丢弃%s，取%lld灵印", _item_name(id).c_str(), ll(refund)));
    _update_hud();
    // Redraws the bag with the new count, and drops back to the empty row when the last item is
    // gone.
    _open_bag_popup();
    // Saved last, so the record holds both the missing item and the gold paid for it.
    _auto_save_run();
}

}  // namespace cindermoth
