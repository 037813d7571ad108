// The status popup: the table's one general list popup (bag, bag-full notice,
// discard confirmation, payout breakdown, current talents). Every opening
// replaces its title, hint and rows, so nothing of an earlier filling leaks.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

// Starts from the shared "contract" look and overrides only the two colours that differ between
// kinds of row; font colour, size and minimum height go through entries::look.
Look contract_look(const std::string& bg, const std::string& border, const std::string& font, int64_t size,
                   int64_t min_height) {
    Look look = entries::look("contract", font, size, min_height);
    look.bg = bg;
    look.border = border;
    return look;
}

}  // namespace

// Call this before adding rows, since it empties the content. Rows added earlier would be lost.
void ScratchGame::_open_status_popup(const std::string& title, const std::string& hint) {
    ui.status_popup.title = title;
    ui.status_popup.hint = hint;
    _clear_status_popup_content();
    // The header's close button is not a row: it outlives every refilling.
    const Entry close = _popup_close_button("_close_status_popup", "#3b2422", "#b98678", "#fff0ea");
    // The actions are rebuilt only when they are not exactly this one button, so repeated openings
    // leave an unchanged header alone.
    if (ui.status_popup.actions.entries.size() != 1 || ui.status_popup.actions.entries.front() != close) {
        ui.status_popup.actions.clear();
        ui.status_popup.actions.add(close);
    }
    ui.status_popup.visible = true;
    // Opened from inside another popup (the story popup's quick buttons), it
    // must still show on top.
    ui.status_popup_on_top = true;
}

// Only hides the popup. Title, hint and rows stay in place until the next opening replaces them.
void ScratchGame::_close_status_popup() {
    ui.status_popup.visible = false;
}

void ScratchGame::_clear_status_popup_content() { ui.status_popup.content.clear(); }

// The heading text is stored twice, as the label's caption and in the title field, so a section
// can be recognised by its title just like an entry.
void ScratchGame::_add_status_section(const std::string& title) {
    Entry e = entries::label(title, "#f6d06d", 16);
    e.title = title;
    ui.status_popup.content.add(std::move(e));
}

// The button shows title and body together, and its action carries both as a record. A click can
// then show the full text through _show_status_detail without looking the row up again.
void ScratchGame::_add_status_entry(const std::string& title, const std::string& body, const std::string& bg,
                                    const std::string& border, const std::string& font) {
    Entry e = entries::button(title + "\n" + body, contract_look(bg, border, font, 12, 72),
                              Action::with_record("_show_status_detail", Json{{"title", title}, {"body", body}}));
    e.title = title;
    e.body = body;
    ui.status_popup.content.add(std::move(e));
}

// Unlike _add_status_entry, the caller supplies the action and the font size, and the row's title
// and body fields are left unset.
void ScratchGame::_add_status_action_button(const std::string& text, Action action, const std::string& bg,
                                            const std::string& border, const std::string& font,
                                            int64_t size) {
    ui.status_popup.content.add(entries::button(text, contract_look(bg, border, font, size, 48), std::move(action)));
}

void ScratchGame::_add_status_item_button(const std::string& text, Action action, const std::string& bg,
                                          const std::string& border, const std::string& font) {
    ui.status_popup.content.add(entries::button(text, contract_look(bg, border, font, 12, 78), std::move(action)));
}

// The detail takes the place of the opening hint. That hint is not kept, so it comes back only
// when the popup is opened again.
void ScratchGame::_show_status_detail(const std::string& title, const std::string& body) {
    ui.status_popup.hint = title + "\n" + body;
}

// Both buttons carry the same row tag, which marks them as belonging together. They are added to
// the given container rather than to the status popup, because the story popup's choice page shows
// them too.
void ScratchGame::_add_event_quick_buttons(Column& container) {
    auto quick = [](const char* text, const char* op, const char* bg, const char* border, const char* font) {
        Look look = entries::look("tab", font, 14, 42);
        look.bg = bg;
        look.border = border;
        Entry e = entries::button(text, std::move(look), Action::of(op));
        e.row = "event_quick_buttons";
        return e;
    };
    container.add(quick("背包", "_open_bag_popup", "#302a22", "#b48356", "#fff1dc"));
    container.add(quick("天赋", "_open_current_talents_popup", "#2c2636", "#a486c2", "#fbf0ff"));
}

// ---- Payout breakdown ---------------------------------------------------------------

namespace {

// The %lld format needs exactly long long, while int64_t is plain long on some platforms, so each
// number passes through here before it is formatted.
long long ll(int64_t v) { return static_cast<long long>(v); }

// Colours of the breakdown's entry kinds.
constexpr const char* kGoldBg = "#2d2a1e";
constexpr const char* kGoldBorder = "#d0a65a";
constexpr const char* kGoldFont = "#fff4d8";
constexpr const char* kGreenBg = "#263426";
constexpr const char* kGreenBorder = "#83a779";
constexpr const char* kGreenFont = "#f2ffe8";
constexpr const char* kItemBg = "#25313a";
constexpr const char* kItemBorder = "#6e95ad";
constexpr const char* kItemFont = "#eaf8ff";
// Doubles as the heading shown and the key searched for by _payout_breakdown_has_section. Code
// that adds rows to this section must use this constant, or a second heading would appear.
constexpr const char* kEffectsSection = "本次生效加成";

// These effects are considered in every mode and for both kinds of settlement. In this and the
// following tables the order of ids is the order of rows in the breakdown, and the static vector
// is built once, on the first call.
const std::vector<std::string>& always_effect_ids() {
    static const std::vector<std::string> ids = {"base_value", "gambler", "all_in", "stage_all_in", "stage_arrogance"};
    return ids;
}

// Considered only when the ticket was sold early, because a full reveal involves no merchant
// price.
const std::vector<std::string>& merchant_effect_ids() {
    static const std::vector<std::string> ids = {
        "merchant_hint_small", "merchant_hint",      "merchant_bonus",       "merchant_friend",
        "merchant_apprentice", "story_merchant_blackmark", "greedy_contract", "pair_guild",
        "poker_route_merchant", "black_market_floor", "poker_insurance",      "stage_insurance"};
    return ids;
}

// Used in "scratch" mode. Some ids, such as pair_bonus, also stand in the poker and mahjong
// tables; that is harmless because only the table of the current mode is read.
const std::vector<std::string>& digit_effect_ids() {
    static const std::vector<std::string> ids = {"gold_one",     "triple_one", "pair_bonus", "straight_bonus",
                                                 "parity_bonus", "parity_faith", "edge_match", "pair_echo",
                                                 "same_bonus",   "same_burst", "last_cut"};
    return ids;
}

// Used in "poker" mode. Round bonuses held by the player are appended after this table, so one
// that is missing here still gets its row.
const std::vector<std::string>& poker_effect_ids() {
    static const std::vector<std::string> ids = {
        "poker_flush",         "poker_red_merge",     "poker_black_merge",    "poker_straight",
        "poker_long_straight", "poker_gap_straight",  "poker_straight_growth", "poker_run_stipend",
        "poker_straight_flush_growth", "poker_chain_pair", "poker_pair",     "poker_same_growth",
        "poker_same_stipend",  "poker_split_pair",    "pair_bonus",           "straight_bonus",
        "same_bonus",          "poker_red_black",     "poker_lonely_high",    "poker_low_revolt",
        "poker_royal_table",   "poker_face_value",    "poker_low_value",      "poker_gold_cards",
        "poker_ghost_cards",   "poker_sealed_cards",  "poker_debt_cards",     "poker_transparent_cards",
        "poker_mark_bet",      "poker_suit_faith",    "poker_all_in"};
    return ids;
}

const std::vector<std::string>& mahjong_effect_ids() {
    static const std::vector<std::string> ids = {
        "mahjong_red_wild",         "mahjong_pair_bonus",         "mahjong_sequence_bonus",
        "mahjong_triplet_bonus",    "mahjong_color_bonus",        "mahjong_honor_bonus",
        "mahjong_seven_pairs",      "mahjong_orphan_bonus",       "mahjong_wind_any_triplet",
        "gu_yan_old_ledger_winds",  "qin_jiu_leave_table_token",  "shen_wantang_blank_house",
        "luo_banxian_three_lamps",  "mahjong_gold_cards",         "mahjong_ghost_cards",
        "mahjong_sealed_cards",     "mahjong_debt_cards",         "mahjong_transparent_cards",
        "gold_one",                 "triple_one",                 "pair_bonus",
        "straight_bonus",           "same_bonus"};
    return ids;
}

}  // namespace

Json ScratchGame::_breakdown_section(const std::string& title) { return Json{{"section", true}, {"title", title}}; }

Json ScratchGame::_breakdown_entry(const std::string& title, const std::string& body, const std::string& bg,
                                   const std::string& border, const std::string& font) {
    return Json{{"title", title}, {"body", body}, {"bg", bg}, {"border", border}, {"font", font}};
}

// Empty entries are the sign that nothing has been settled yet: _open_payout_breakdown_popup then
// writes a log line instead of opening.
void ScratchGame::_reset_payout_breakdown() {
    payout_breakdown_title.clear();
    payout_breakdown_total = 0;
    payout_breakdown_entries.clear();
}

void ScratchGame::_store_payout_breakdown(const std::string& title, int64_t total, const std::vector<Json>& entries) {
    payout_breakdown_title = title;
    payout_breakdown_total = total;
    payout_breakdown_entries = entries;  // Json copies are deep
}

// Builds the rows in a local list and stores them only at the end. The separate bonuses are added
// to the payout, while cut_bonus gets a row but is left out of the sum. A sale with payout 120,
// floor bonus 15, stage insurance 5 and winner bonus 30 gives a total of 170.
void ScratchGame::_record_payout_breakdown(bool full_reveal, const std::string& true_name, int64_t payout,
                                           int64_t true_prize, int64_t floor_bonus, int64_t insurance_bonus,
                                           int64_t stage_insurance_bonus, int64_t cut_bonus, int64_t winner_bonus) {
    // A full reveal's payout already holds the last-cut bonus.
    const int64_t total = payout + floor_bonus + insurance_bonus + stage_insurance_bonus + winner_bonus;
    std::vector<Json> entries;
    if (full_reveal) {
        entries.push_back(_breakdown_section("完整结算"));
        // Has to stay the first row under the heading, since _payout_breakdown_result_text takes
        // the first title that is not a section as its headline. The same holds for the merchant's
        // row in the other branch.
        entries.push_back(_breakdown_entry(
            utf8::format("最终组合：%s", true_name.c_str()),
            "揭开全部格子后，按真实纹面直接结算。结果名里的基础、倍率、特殊纹面说明已经包含在最终金额里。", kGoldBg,
            kGoldBorder, kGoldFont));
        entries.push_back(_breakdown_entry(utf8::format("完整收入 +%lld", ll(payout)), "这是本轮揭完后实际加入灵印的钱",
                                           kGreenBg, kGreenBorder, kGreenFont));
        if (cut_bonus > 0) {
            entries.push_back(_breakdown_entry(utf8::format("最后一刀 +%lld", ll(cut_bonus)),
                                               "最后一格让结果变高，因此触发额外奖励。", "#303044", "#8d8fbd",
                                               "#f2f2ff"));
        }
    } else {
        entries.push_back(_breakdown_section("提前卖出"));
        // The last number is the true value minus the price, printed with its sign. A ticket worth
        // 150 sold for 120 shows +30, and one worth 90 sold for 120 shows -30.
        entries.push_back(_breakdown_entry(
            utf8::format("%s收购 +%lld", _ticket_merchant_name().c_str(), ll(payout)),
            utf8::format("卖出价由当前明牌价、暗格期望、商人收购比例、议价修正和相关天赋共同计算。真实价值：%lld，差额：%+lld",
                         ll(true_prize), ll(true_prize - payout)),
            kGoldBg, kGoldBorder, kGoldFont));
        // Each compensation row appears only when its amount is positive, so a sale without any
        // keeps just the merchant's row in this section.
        if (floor_bonus > 0) {
            entries.push_back(_breakdown_entry(utf8::format("暗巷托底 +%lld", ll(floor_bonus)),
                                               "提前卖出的真实价值低于报价时触发，给你额外补偿", kGreenBg, kGreenBorder,
                                               kGreenFont));
        }
        if (insurance_bonus > 0) {
            entries.push_back(_breakdown_entry(utf8::format("保险合同 +%lld", ll(insurance_bonus)),
                                               "提前低估时，按真实价值与卖价的差额返还", kGreenBg, kGreenBorder,
                                               kGreenFont));
        }
        if (stage_insurance_bonus > 0) {
            entries.push_back(_breakdown_entry(utf8::format("稳妥保单 +%lld", ll(stage_insurance_bonus)),
                                               "阶段天赋提供的低估返还", kGreenBg, kGreenBorder, kGreenFont));
        }
    }
    // Stands outside both branches because this bonus can come with a full reveal as well as with
    // an early sale, and it gets a heading of its own.
    if (winner_bonus > 0) {
        entries.push_back(_breakdown_section("遗物收益"));
        entries.push_back(_breakdown_entry(utf8::format("取印者的凭印 +%lld", ll(winner_bonus)),
                                           "本轮结算超过200灵印，取印者凭印先永久成长10灵印，再发放当前累计奖励。",
                                           "#3a3025", kGoldBorder, "#fff2dc"));
    }
    // Effects come after the money rows, which keeps the settlement's own row in front as the
    // headline.
    _append_payout_effect_entries(entries, true_name, full_reveal);
    _store_payout_breakdown(full_reveal ? "完整结算" : "提前卖出", total, entries);
}

// Checks the section flag as well as the title, so an ordinary entry that happens to carry the
// same text is not taken for a heading.
bool ScratchGame::_payout_breakdown_has_section(const std::vector<Json>& entries, const std::string& title) {
    return std::any_of(entries.begin(), entries.end(), [&](const Json& e) {
        return e.is_object() && jbool(e, "section") && jtext(e, "title") == title;
    });
}

// Keeps the first position of an id and drops later repeats. The search is linear, which suits the
// short lists used here.
void ScratchGame::_append_unique_effect_id(std::vector<std::string>& ids, const std::string& effect_id) {
    if (std::find(ids.begin(), ids.end(), effect_id) == ids.end()) ids.push_back(effect_id);
}

// Collects candidates only; whether an effect is really owned is decided later by its level. The
// groups go from general to particular: always, merchant, mode table, poker round bonuses, relics.
// An id found in two groups keeps its earlier place and so gets one row, not two.
std::vector<std::string> ScratchGame::_payout_effect_ids(const std::string& /*true_name*/, bool full_reveal) const {
    std::vector<std::string> ids;
    const auto append_all = [&ids](const std::vector<std::string>& group) {
        for (const std::string& id : group) _append_unique_effect_id(ids, id);
    };
    append_all(always_effect_ids());
    if (!full_reveal) append_all(merchant_effect_ids());
    if (game_mode == "scratch") append_all(digit_effect_ids());
    if (game_mode == "poker") {
        append_all(poker_effect_ids());
        for (const auto& [id, level] : poker_round_bonus_upgrades) _append_unique_effect_id(ids, id);
    }
    if (game_mode == "mahjong") append_all(mahjong_effect_ids());
    // Relics are gathered apart and sorted, so their rows come in the same order whatever order
    // the levels are stored in.
    std::vector<std::string> relics;
    for (const auto& [id, level] : upgrade_levels) {
        if (_is_relic_id(id)) relics.push_back(id);
    }
    std::sort(relics.begin(), relics.end());  // byte order of UTF-8 is code-point order
    append_all(relics);
    return ids;
}

namespace {

// `lookup` is the game's _upgrade_lookup(), built once by the caller: it
// merges every catalog, and a settlement lists many effects.
bool append_upgrade_entry(const ScratchGame& g, std::vector<Json>& entries, const std::string& effect_id,
                          const Json& lookup) {
    // One effect may have levels from three places at once: the long run, the stage and the
    // current poker round. Their sum decides whether it is listed at all, and an effect with no
    // positive sum leaves neither row nor heading.
    const int64_t run = g.upgrade_levels.get(effect_id);
    const int64_t stage = g.stage_talent_upgrades.get(effect_id);
    const int64_t round = g.poker_round_bonus_upgrades.get(effect_id);
    const int64_t total = run + stage + round;
    if (total <= 0) return false;
    // The heading is written just before the first active effect, so a settlement without effects
    // shows no empty section.
    if (!ScratchGame::_payout_breakdown_has_section(entries, kEffectsSection)) {
        entries.push_back(ScratchGame::_breakdown_section(kEffectsSection));
    }

    // Only an effect owned through the stage alone takes its text from the stage rewards. With
    // stage level 2 and nothing else this is true; with run level 1 besides, the general lookup
    // describes it and the row shows Lv.3.
    const bool stage_only = stage > 0 && run <= 0 && round <= 0;
    // Tested before each lookup[effect_id] below, so the lookup is indexed only for ids it holds
    // as objects. Other ids go to _upgrade_data.
    const bool known = lookup.is_object() && lookup.contains(effect_id) && lookup[effect_id].is_object();
    Json record;
    std::string name;
    if (stage_only) {
        // One pass over this table's stage rewards: what _stage_upgrade_data
        // would find, with the lookup already in hand for the fallback.
        const std::vector<Json> stage_catalog = g._stage_reward_catalog();
        const auto reward = std::find_if(stage_catalog.begin(), stage_catalog.end(),
                                         [&](const Json& r) { return jtext(r, "id") == effect_id; });
        const bool in_stage_catalog = reward != stage_catalog.end();
        if (in_stage_catalog) {
            record = *reward;
        } else {
            record = known ? lookup[effect_id] : g._upgrade_data(effect_id);
        }
        // A stage reward of this table names itself even when the general lookup lacks it.
        if (!known && !in_stage_catalog) name = ScratchGame::_round_bonus_name(effect_id);
    } else {
        record = known ? lookup[effect_id] : g._upgrade_data(effect_id);
        if (!known) name = ScratchGame::_round_bonus_name(effect_id);
    }
    // The name is settled in steps: a round bonus name if one was set above, then the record's own
    // name, then the id. The second test covers a record whose name is present but empty.
    if (name.empty()) name = jtext(record, "name", effect_id);
    if (name.empty()) name = effect_id;

    // Lists where the level comes from, skipping sources at zero. With run 2 and round 1 the title
    // says Lv.3 and the status line reads "长期Lv.2 / 本轮Lv.1".
    std::vector<std::string> sources;
    if (run > 0) sources.push_back(utf8::format("长期Lv.%lld", ll(run)));
    if (stage > 0) sources.push_back(utf8::format("阶段Lv.%lld", ll(stage)));
    if (round > 0) sources.push_back(utf8::format("本轮Lv.%lld", ll(round)));
    std::string desc = jtext(record, "desc");
    if (desc.empty()) desc = "这个效果已经写入本局，正在生效";
    entries.push_back(ScratchGame::_breakdown_entry(
        utf8::format("%s  Lv.%lld", name.c_str(), ll(total)),
        utf8::format("%s\n状态：%s", desc.c_str(), g._join_strings(sources, " / ").c_str()), "#242a36", "#7180a5",
        "#f0f4ff"));
    return true;
}

}  // namespace

// Adds, in this order, the levelled effects, the item bonuses of the round and the accumulated
// growth. The items share the effects' heading, while growth has its own.
void ScratchGame::_append_payout_effect_entries(std::vector<Json>& entries, const std::string& true_name,
                                                bool full_reveal) const {
    const Json lookup = _upgrade_lookup();
    for (const std::string& id : _payout_effect_ids(true_name, full_reveal)) {
        append_upgrade_entry(*this, entries, id, lookup);
    }

    if (item_gold_dust_bonus > 0) {
        // If no levelled effect was active the heading is still missing, so each item row checks
        // for it and writes it when needed.
        if (!_payout_breakdown_has_section(entries, kEffectsSection)) {
            entries.push_back(_breakdown_section(kEffectsSection));
        }
        entries.push_back(_breakdown_entry(utf8::format("金粉%+lld", ll(item_gold_dust_bonus)),
                                           "本轮真实结算和期望都会额外提高", kItemBg, kItemBorder, kItemFont));
    }
    if (item_offer_bonus > 0) {
        if (!_payout_breakdown_has_section(entries, kEffectsSection)) {
            entries.push_back(_breakdown_section(kEffectsSection));
        }
        // Rounded rather than cut off, because a fraction such as 0.29 times 100 comes out
        // slightly below 29 in binary and a bare cast would show 28.
        const auto percent = static_cast<long long>(std::round(item_offer_bonus * 100.0));
        entries.push_back(_breakdown_entry(utf8::format("压价契据 +%lld%%", percent), "本轮提前卖出报价提高", kItemBg,
                                           kItemBorder, kItemFont));
    }

    // The growth as it stood before this settlement's own growth rewards.
    if (pair_growth_bonus > 0 || straight_growth_bonus > 0 || same_growth_bonus > 0) {
        // Needs no check for an earlier heading, since this is the only place that writes this
        // section and it runs once per record.
        entries.push_back(_breakdown_section("已成长结果"));
        const std::pair<const char*, int64_t> growth[] = {
            {"对子", pair_growth_bonus}, {"顺子", straight_growth_bonus}, {"同号", same_growth_bonus}};
        const char* const titles[] = {"对子滚利 +%lld", "顺子熟手 +%lld", "同号祭坛 +%lld"};
        // The growth pairs and the titles are matched by position, so both arrays must keep the
        // same order. With growth 0, 12 and 0 only the middle title gets a row, showing +12.
        for (int i = 0; i < 3; ++i) {
            if (growth[i].second <= 0) continue;
            entries.push_back(_breakdown_entry(utf8::format(titles[i], ll(growth[i].second)),
                                               utf8::format("%s类结果的长期成长已经计入当前局", growth[i].first),
                                               "#24302b", kGreenBorder, kGreenFont));
        }
    }
}

// Makes the short text from the stored record, not from live game state, so it still describes the
// last settlement after the table has moved on. Without entries the headline line is left out.
std::string ScratchGame::_payout_breakdown_result_text() const {
    // The record's first row under its heading says what settled the ticket:
    // the final combination after a full reveal, the merchant's price after a sale.
    std::string headline;
    for (const Json& entry : payout_breakdown_entries) {
        // Skips headings and anything that is not an object, then stops at the first real row.
        if (!entry.is_object() || jbool(entry, "section")) continue;
        headline = jtext(entry, "title");
        break;
    }
    std::string text = utf8::format("%s：本次实际进账%lld 灵印", payout_breakdown_title.c_str(),
                                    ll(payout_breakdown_total));
    if (!headline.empty()) text += "\n" + headline;
    return text + "\n点击查看灵印明细";
}

void ScratchGame::_open_payout_breakdown_popup() {
    if (payout_breakdown_entries.empty()) {
        _set_log("完成一次结算后，点击这里可以查看灵印明细");
        return;
    }
    // Opening clears the old rows, so it has to come before the loop that adds the new ones.
    _open_status_popup("灵印明细", utf8::format("%s\n本次实际进账%lld 灵印。点击条目可查看完整说明",
                                                payout_breakdown_title.c_str(), ll(payout_breakdown_total)));
    for (const Json& entry : payout_breakdown_entries) {
        // Entries restored from a file are read leniently: a missing key takes its default.
        if (!entry.is_object()) continue;
        if (jbool(entry, "section")) {
            _add_status_section(jtext(entry, "title"));
        } else {
            // The default colours are those of a levelled effect's row, so an entry stored without
            // colours looks like one of those.
            _add_status_entry(jtext(entry, "title"), jtext(entry, "body"), jtext(entry, "bg", "#242a36"),
                              jtext(entry, "border", "#7180a5"), jtext(entry, "font", "#f0f4ff"));
        }
    }
}

// Only a left press opens the breakdown; other inputs on the label are ignored.
void ScratchGame::_on_result_label_gui_input(ResultPanelInput input) {
    if (input == ResultPanelInput::LeftPress) _open_payout_breakdown_popup();
}

}  // namespace cindermoth
