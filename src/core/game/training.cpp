// Character training: each debtor's small tree of four upgrades, bought
// between runs with that debtor's own points and added to every later run
// played as them. Points and levels are permanent and live in the progress file.

#include <algorithm>
#include <array>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// One run effect fed by a training row. The level here is what a single trained level adds, so the
// total reaching the run is this number times the levels bought.
struct TrainingEffect {
    const char* id;
    int64_t level;
};

// A row is found by character and id together. The strings are plain literals so that the whole
// table can be built at compile time, and the position of a row decides where it appears in the
// menu.
struct TrainingRow {
    const char* character;
    const char* id;
    const char* name;
    int64_t max;
    int64_t cost;
    int64_t cost_step;
    // There are always two slots. One left over holds an empty string rather than a null pointer,
    // because training_record reads the first character of each id without a null check.
    std::array<TrainingEffect, 2> effects;  // an empty id ends the list
    const char* desc;
};

// In the order each detail menu lists them.
constexpr TrainingRow kTraining[] = {
    {"gu_yan", "ledger_quote", "铁算盘估盘", 2, 1, 1, {{{"merchant_bonus", 1}, {"", 0}}}, "每级商人报价倍率+0.08"},
    {"gu_yan", "ledger_base", "旧账抬价", 3, 1, 1, {{{"base_value", 1}, {"", 0}}},
     "每级数字、符纹、方纹三张台面的基础价值+10"},
    {"gu_yan", "ledger_bargain", "账房议价", 2, 1, 1, {{{"merchant_friend", 1}, {"", 0}}},
     "老账房的交情，每级收购倍率再+0.08"},
    {"gu_yan", "ledger_four_winds", "旧账开四门", 1, 2, 0,
     {{{"gu_yan_old_ledger_winds", 1}, {"mahjong_wind_pack", 1}}},
     "任意三张风牌可成一组并加成阵倍率；牌墙每种风牌多一张"},
    {"qin_jiu", "qin_reroll", "袖里旧刀", 2, 1, 1, {{{"reroll", 1}, {"", 0}}}, "每级每回合多一次重拓"},
    {"qin_jiu", "qin_straight", "街头顺手", 3, 1, 1, {{{"straight_bonus", 1}, {"poker_straight", 1}}},
     "每级数字顺子与符纹顺子收益提高"},
    {"qin_jiu", "qin_floor", "败局保命", 2, 1, 1, {{{"black_market_floor", 1}, {"", 0}}},
     "提前卖出后真实价值低于卖价时，每级补偿40灵印"},
    {"qin_jiu", "qin_regret", "反悔旧契", 1, 2, 0, {{{"regret_contract", 1}, {"", 0}}},
     "带上反悔契约：卖出前可付手续费把命契要回来"},
    {"shen_wantang", "shen_suit", "旧宅花色", 3, 1, 1, {{{"poker_flush", 1}, {"mahjong_color_bonus", 1}}},
     "每级符纹同花与方纹同色奖励提高"},
    {"shen_wantang", "shen_red_black", "红黑席规", 2, 1, 1, {{{"poker_red_merge", 1}, {"poker_black_merge", 1}}},
     "红色两门、黑色两门各自合并计同花"},
    {"shen_wantang", "shen_court", "贵族契台", 3, 1, 1, {{{"poker_face_value", 1}, {"poker_royal_table", 1}}},
     "每级J、Q、K牌值与人头牌奖励提高"},
    {"shen_wantang", "shen_badge", "家徽门路", 2, 1, 1, {{{"bargain_master", 1}, {"merchant_friend", 1}}},
     "每级随机天赋价格-10%，商人报价倍率+0.08"},
    {"luo_banxian", "luo_peek", "观命残角", 3, 1, 1, {{{"fire_eye", 1}, {"", 0}}}, "每级每回合开局多偷看一格"},
    {"luo_banxian", "luo_hide", "藏格黄符", 2, 1, 1, {{{"hide_revealed", 1}, {"", 0}}},
     "每级每回合多一次对商人藏格"},
    {"luo_banxian", "luo_fake", "假面卦辞", 2, 1, 1, {{{"mask_digit", 1}, {"poker_fake_card", 1}}},
     "每级多一次假面数字，符纹台可报假牌点骗商人"},
    {"luo_banxian", "luo_ink", "换花墨符", 1, 2, 0, {{{"poker_suit_ink", 1}, {"poker_card_peek", 1}}},
     "每回合可改一张明牌的花色；开局多透视一整张牌"},
};

// Turns a row into the record shape shared by the menu, the purchase and the start of a run.
// Effects are keyed by id, so two slots of one row naming the same effect would keep only the
// second level.
Json training_record(const TrainingRow& row) {
    Json effects = Json::object();
    for (const TrainingEffect& e : row.effects) {
        if (e.id[0] != '\0') effects[e.id] = e.level;
    }
    return Json{{"id", row.id},
                {"name", row.name},
                {"max", row.max},
                {"cost", row.cost},
                {"cost_step", row.cost_step},
                {"effects", std::move(effects)},
                {"desc", row.desc}};
}

// The row itself, so a level check does not build the character's records.
const TrainingRow* training_row(std::string_view character_id, std::string_view upgrade_id) {
    // Both ids must match, so asking for one debtor's upgrade under another debtor finds nothing.
    for (const TrainingRow& row : kTraining) {
        if (character_id == row.character && upgrade_id == row.id) return &row;
    }
    // Callers treat null differently: a purchase is dropped, while a level check goes on without a
    // cap.
    return nullptr;
}

// The %lld format needs exactly a long long, and int64_t is a plain long on some platforms.
long long ll(int64_t v) { return static_cast<long long>(v); }

}  // namespace

// Builds fresh records in table order. An unknown character gives an empty list, which makes both
// totals 0 and leaves the detail menu without upgrades.
std::vector<Json> ScratchGame::_character_training_catalog(std::string_view character_id) const {
    std::vector<Json> out;
    for (const TrainingRow& row : kTraining) {
        if (character_id == row.character) out.push_back(training_record(row));
    }
    return out;
}

// ---- Points and levels ------------------------------------------------------------

int64_t ScratchGame::_character_points(std::string_view character_id) const {
    return character_points.get(character_id, 0);
}

// Negative values are stored as 0. Nothing is written to disk here; the caller has to save.
void ScratchGame::_set_character_points(const std::string& character_id, int64_t value) {
    character_points.set(character_id, std::max<int64_t>(0, value));
}

// Returns a copy, so a change to it counts only once it is set back into character_upgrades.
LevelMap ScratchGame::_character_upgrade_map(std::string_view character_id) const {
    return character_upgrades.get(character_id, LevelMap{});
}

int64_t ScratchGame::_character_upgrade_level(std::string_view character_id, std::string_view upgrade_id) const {
    // A negative stored level reads as untrained.
    const int64_t stored = std::max<int64_t>(0, _character_upgrade_map(character_id).get(upgrade_id, 0));
    // A level past the record's max (a hand-edited file) would sell nothing
    // more anyway; reading it as the max keeps the menu and the run honest.
    const TrainingRow* row = training_row(character_id, upgrade_id);
    // A stored 9 for ledger_quote, whose max is 2, reads as 2. The stored number itself is left
    // alone.
    return row ? std::min(stored, std::max<int64_t>(0, row->max)) : stored;
}

int64_t ScratchGame::_character_upgrade_cost(const Json& upgrade, int64_t level) {
    // The level is the one already held, before the purchase. With cost 1 and step 1, ledger_base
    // costs 1, 2 and 3, six points in all; ledger_four_winds has step 0 and costs a flat 2.
    return jint(upgrade, "cost", 1) + level * jint(upgrade, "cost_step", 0);
}

// Sums over the table rather than the stored map, so a stored id without a row adds nothing and
// the total cannot pass the cap below.
int64_t ScratchGame::_character_total_upgrade_level(std::string_view character_id) const {
    int64_t total = 0;
    for (const Json& record : _character_training_catalog(character_id)) {
        total += _character_upgrade_level(character_id, jtext(record, "id"));
    }
    return total;
}

// For gu_yan this is 2 + 3 + 2 + 1 = 8.
int64_t ScratchGame::_character_total_upgrade_cap(std::string_view character_id) const {
    int64_t total = 0;
    for (const Json& record : _character_training_catalog(character_id)) total += jint(record, "max");
    return total;
}

// ---- Buying and applying ----------------------------------------------------------

void ScratchGame::_buy_character_upgrade(const std::string& character_id, const Json& upgrade) {
    // Only the id is taken from the record passed in. Max and price are read again from the table,
    // so an outdated or altered record cannot change what is charged.
    const std::string upgrade_id = jtext(upgrade, "id");
    const TrainingRow* row = training_row(character_id, upgrade_id);
    if (!row) return;
    const Json record = training_record(*row);

    const int64_t level = _character_upgrade_level(character_id, upgrade_id);
    if (level >= jint(record, "max")) return;
    const int64_t cost = _character_upgrade_cost(record, level);
    const int64_t points = _character_points(character_id);
    // The menu disables what cannot be afforded, but the check is repeated against the current
    // points before anything changes.
    if (points < cost) return;

    // The debtor's whole map is copied, changed and set back, which keeps the levels of the other
    // upgrades.
    LevelMap levels = _character_upgrade_map(character_id);
    _set_character_points(character_id, points - cost);
    levels.set(upgrade_id, level + 1);
    character_upgrades.set(character_id, std::move(levels));
    // Saved after both the points and the level have changed, so the file does not get one without
    // the other.
    _save_progress();
    // Prices and enabled states are fixed when the menu is built, so it must be rebuilt after a
    // purchase.
    _show_character_detail_menu(character_id);
}

// Adds on top of whatever upgrade_levels already holds, so it must run once per run; a second call
// would count the training twice.
void ScratchGame::_apply_character_growth_effects(const std::string& character_id) {
    // Not recorded as paid talents: trained levels last the whole run.
    for (const Json& record : _character_training_catalog(character_id)) {
        const int64_t trained = _character_upgrade_level(character_id, jtext(record, "id"));
        if (trained <= 0) continue;
        // Held by name: iterating items() of the returned temporary would
        // walk a destroyed object.
        const Json effects = jobject(record, "effects");
        for (const auto& [id, level] : effects.items()) {
            // With shen_badge trained to 2, bargain_master and merchant_friend each rise by 2, and
            // _talent_cost then takes a further 20% off through bargain_master.
            upgrade_levels[id] += as_int(level) * trained;
        }
    }
}

// ---- Screens ----------------------------------------------------------------------

std::string ScratchGame::_character_growth_theme(std::string_view character_id) const {
    if (character_id == "gu_yan") return "账房线：提高报价、底价和结算稳定性";
    if (character_id == "qin_jiu") return "旧局客线：偏顺子、重拓、提前卖托底";
    if (character_id == "shen_wantang") return "贵族线：偏同色红黑花色和大牌价";
    if (character_id == "luo_banxian") return "卦师线：偏透视、藏匿、假牌和改牌";
    return "这个角色还没有写入专属培养";
}

void ScratchGame::_show_character_detail_menu(const std::string& character_id) {
    _clear_menu_options();
    const Json character = _character_by_id(character_id);
    // An unknown character leads back to the list instead of an empty page.
    if (!character.is_object() || character.empty()) {
        _show_character_growth_menu();
        return;
    }
    const int64_t points = _character_points(character_id);
    ui.menu_options.add(_menu_label(utf8::format("%s｜人物培养", jtext(character, "name").c_str()), 22, "#f4d47a"));
    ui.menu_options.add(_menu_label(
        utf8::format("%s\n专属点：%lld", _character_growth_theme(character_id).c_str(), ll(points)), 14, "#b9afc8"));

    for (const Json& upgrade : _character_training_catalog(character_id)) {
        const std::string name = jtext(upgrade, "name");
        const std::string desc = jtext(upgrade, "desc");
        const int64_t level = _character_upgrade_level(character_id, jtext(upgrade, "id"));
        const int64_t max_level = jint(upgrade, "max");
        if (level >= max_level) {
            Entry full = _menu_action_button(
                utf8::format("%s  Lv.%lld/%lld\n%s", name.c_str(), ll(level), ll(max_level), desc.c_str()), 88,
                Action::none(), "#2a1d18", "#9b764c", "#fff8e8", 13);
            // A finished upgrade stays listed with its level and text, but cannot be pressed and
            // shows no price.
            full.enabled = false;
            ui.menu_options.add(std::move(full));
            continue;
        }
        const int64_t price = _character_upgrade_cost(upgrade, level);
        Action buy = Action::with_record("_buy_character_upgrade", upgrade);
        // The record does not say whose upgrade it is, so the debtor's id travels beside it; the
        // purchase needs both.
        buy.id = character_id;
        Entry offer = _menu_action_button(utf8::format("%s  Lv.%lld/%lld  花费%lld\n%s", name.c_str(), ll(level),
                                                       ll(max_level), ll(price), desc.c_str()),
                                          88, std::move(buy), "#2a1d18", "#9b764c", "#fff8e8", 13);
        // The same test as in the purchase. With 2 points, ledger_base at level 1 costs 2 and is
        // enabled; at level 2 it costs 3 and is not.
        offer.enabled = points >= price;
        ui.menu_options.add(std::move(offer));
    }
    // Added outside the loop, so there is a way back even when no upgrade is listed or affordable.
    ui.menu_options.add(_menu_action_button("返回人物列表", 50, Action::of("_show_character_growth_menu"),
                                            "#2a1d18", "#9b764c", "#efe8fa", 16));
}

}  // namespace cindermoth
