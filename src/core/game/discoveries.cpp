// Exploring between rounds: the discovery section of the rest screen, the
// encounter a discovery draws, and the layer contracts that open on fixed
// rounds of a stage. A discovery or a contract becomes the rest's pending
// event, answered like any other.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/discovery_catalog.h"
#include "core/game/scratch_game.h"
#include "core/ui/entries.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// Used twice: as the card entry's description while the deck is not ready, and as the log line if
// such a press arrives anyway.
constexpr const char* kDeckNotReady = "命匣还没攒出新东西，下回合再搜。";

// kind is the key that travels with the button to _open_discovery_event, where it picks the event
// pool and the weight rules. name and desc are only shown.
struct DiscoveryEntry {
    const char* kind;
    const char* name;
    const char* desc;
};

// The digit and rune tables name their entrances the same way; the rune
// table adds the deck's own.
constexpr std::array<DiscoveryEntry, 4> kFixedEntries = {{
    {"table", "契台听风", "听契客闲谈，找机会和人做交易。"},
    {"alley", "后巷走一圈", "风险更高，但可能遇到遗物、道具或隐秘交换。"},
    {"ledger", "账房查册", "翻看契约、账册和命契工坊旧规矩。"},
    {"cards", "寻访旧契堆", "更容易获得符纹命匣、合纹、删纹或特殊道具。"},
}};

// At the square-pattern table the entrances change names from round to round.
struct RotatingEntry {
    const char* kind;
    std::array<const char*, 4> names;
    const char* desc;
};
// The position in this array is the entry's offset in _rotating_discovery_name, so reordering the
// entries also changes which name appears on which round.
constexpr std::array<RotatingEntry, 4> kMahjongEntries = {{
    {"table",
     {"听契台闲谈", "观察契客风", "坐一圈暗台", "听风观纹"},
     "听契客闲谈，寻找纹路、遗物和台边线索。"},
    {"alley",
     {"探雨巷旧摊", "走后门旧巷", "寻巷口旧摊", "访夜雨旧客"},
     "离开灯光，寻找高风险遗物、旧匠人和隐秘交换。"},
    {"ledger",
     {"翻旧账本", "查命契工坊账册", "问柜台旧账", "翻烛河旧约"},
     "查找契约、契印和命匣相关的机会。"},
    {"cards",
     {"寻访命阵旧闻", "问旧日契客", "听契台传闻", "探失踪契客"},
     "更容易遇到方纹命匣、遗物和人物相关事件。"},
}};

// The three texts are only shown; what signing does is built from the last three fields. Each
// contract in the tables below names exactly one of upgrade and stage_upgrade and leaves the other
// null.
struct LayerContract {
    const char* name;
    const char* result;
    const char* after;
    const char* upgrade;        // into upgrade_levels: kept for the run
    const char* stage_upgrade;  // into stage_talent_upgrades: gone when the stage ends
    bool borrow_to_limit;
};

// These are considered in every game mode. Outside the digit table they are the whole pool, so a
// run that already holds three of them is offered the remaining two.
constexpr std::array<LayerContract, 5> kCommonContracts = {{
    {"黑伞旧印",
     "遗物：黑伞借贷额度+1000，借贷利息固定为每回合10%"
     "；签下即借满额度，符纹台与方纹台开局再借满；欠着黑伞时休整不能还款，只在阶段结算时结清。",
     "夹缝里伸出一把收拢的黑伞，伞柄上挂着一枚旧印。印落在你掌心时，钱袋已经沉了下去，像是有人提前替你把债装"
     "满。",
     "relic_black_umbrella_badge", nullptr, true},
    {"取印者的凭印",
     "遗物：每次结算收益超过200时，取印奖励+10并把累计奖励一次付清；代价是第2回合起每份命契贵30灵印。",
     "一枚磨得发亮的凭印从缝里滚出来，背面刻着一行小字：赢过的人，要为下一张契多付一点。",
     "relic_winner_chip", nullptr, false},
    {"66大顺", "遗物：每次发契后第一格固定：数字6；符纹为6点普通牌，保留花色；方纹为六万普通牌。",
     "两粒骰子从夹层里落下，转了很久，最后都停在六点。缝里有人轻笑：顺是顺，可别以为一直顺。",
     "relic_sixty_six", nullptr, false},
    {"锋利刻笔", "遗物：每回合多一次重拓；代价是道具携带上限-1。",
     "一支刻笔从暗缝里递出，笔锋冷得割手。你接过它时，腰间的道具袋好像紧了一圈。", "relic_sharp_scraper",
     nullptr, false},
    {"铁算盘的旧盘珠", "遗物：商人报价倍率+0.4。",
     "一颗磨圆的旧算盘珠滚到你手边。远处陆铁算盘的算盘顿了一下，像是少了一颗珠子。", "relic_old_abacus_bead",
     nullptr, false},
}};

// Considered only in scratch mode, on top of the common five, which makes twelve candidates. The
// first is kept for the run, the other six are stage talents.
constexpr std::array<LayerContract, 7> kDigitContracts = {{
    {"伪契印泥", "遗物：每回合多一次假面数字；代价是道具携带上限-2。",
     "一盒暗红的印泥推到你面前，盒盖上印着半个你的名字。工坊说，骗人的东西总要占地方。",
     "relic_fake_ticket_ink", nullptr, false},
    {"圣三一使徒",
     "本阶段临时天赋：数字按2、3、88、3、2、2的权重出现，3几乎占满命契；代价是本阶段不能探索，也不能再开夹层。",
     "缝里传来三声低诵，一张写满了3的契券贴上你的手背。诵声说：信一个数字，就别再去找别的路。", nullptr,
     "stage_trinity_apostle", false},
    {"狂妄", "本阶段临时天赋：开局不能偷看、不能重拓、未全揭前不能卖出；完整揭开的收益翻倍。",
     "一只手从夹层里把你的偷看灯和刻笔都收走了，只留下一句话：既然敢赌，就揭到底。", nullptr,
     "stage_arrogance", false},
    {"操盘手", "本阶段临时天赋：假面数字改写真实数字；代价是每份命契至少要付当前灵印的15%（向上取整）。",
     "一枚旧筹码在缝口翻了个面。有人替你把数字改成了真的，顺手也在账上记下了你的身家。", nullptr,
     "stage_operator", false},
    {"投机者的把戏", "本阶段临时天赋：每份命契多一格；代价是每份命契的价格翻倍。",
     "一张比平常宽一格的契券从缝里滑出，价签也跟着多写了一倍。", nullptr, "stage_speculator_trick", false},
    {"庄周梦蝶",
     "本阶段临时天赋：已揭开的数字可以反复梦中重拓；同一回合每用一次，这格化为虚空、不再计分的概率提高5%"
     "，最高95%。",
     "一只纸蝶从夹层里飞出，停在契券上。你一眨眼，揭开的数字像梦一样又合上了。", nullptr,
     "stage_butterfly_dream", false},
    {"千篇一律",
     "本阶段临时天赋：只计同号，每个数字也算作它两旁的相邻数，3、4、5、6、7个及以上同号分别得140、380、920、"
     "2200、3800，不如散号底价时按底价；代价是本阶段不能探索，也不能再开夹层。",
     "夹缝里递出一叠一模一样的契券，连折痕都相同。工坊说：从今往后，你只需要认一种样子。", nullptr,
     "stage_uniformity", false},
}};

constexpr const char* kLayerContractDesc =
    "休整桌下传来三声轻叩，桌板裂开一道暗金色的缝。三份契约从缝里滑进灯光下，纸边还带着夹层里的凉气。\n\n"
    "这些不是寻常天赋：遗物会一直跟着你，连同它的代价；临时天赋只在本阶段结束前效力，也只在这之前收费。"
    "你只能签下其中一份，签完这道缝就会合上。";

Entry discovery_label(std::string text, const char* color) {
    return entries::label(std::move(text), color, 14);
}

Entry discovery_button(std::string text, Action action, bool enabled) {
    return entries::button(std::move(text), entries::look("contract", "#fff3ce", 15, 60), std::move(action), enabled);
}

bool any_level_held(const LevelMap& levels, const char* id) {
    return id != nullptr && levels.get(id) > 0;
}

// Small weights can round down to zero, for example 2 * 0.2 = 0.4, so the caller has to apply its
// own lower bound.
int64_t rounded_weight(int64_t weight, double factor) {
    return clamp_to_int64(std::round(static_cast<double>(weight) * factor));
}

}  // namespace

// ---- The discovery section ---------------------------------------------------

void ScratchGame::_add_discovery_actions() {
    // Cleared before each build. add_entry then stores the index of the first exploring button,
    // counted over everything in ui.shop_options, labels and the contract button included.
    onboarding_discovery_target_button = -1;
    // The rest screen builds this section only once the event is answered.
    constexpr bool has_event = false;
    ui.shop_options.add(discovery_label("打听与寻迹", "#f6d06d"));
    ui.shop_options.add(
        discovery_label("休整时可以主动行动一次。不同入口会偏向不同事件：契台偏人物与线索，后巷偏风险和遗物，"
                        "账册偏契约规则；后续关卡还能改造命匣。",
                        "#eadcc2"));
    // A block reason adds a line of text but does not end the build: the entrances still appear,
    // and can_discover decides whether they can be pressed.
    const std::string reason = _discovery_block_reason(has_event);
    if (!reason.empty()) ui.shop_options.add(discovery_label(reason, "#f0a070"));

    // With no contract to offer the button is left out. When one is open but the stage forbids
    // exploring, the button is shown disabled.
    if (_has_layer_contract_available()) {
        ui.shop_options.add(
            discovery_button(utf8::format("命契夹层\n第%lld回合夹层开缝：随机三份契约，只能签下一份。",
                                          static_cast<long long>(round_index)),
                             Action::of("_open_layer_contract_event"), !_stage_blocks_exploration()));
    }

    const bool can_discover = _can_discover_this_round();
    const bool card_table = game_mode == "poker" || game_mode == "mahjong";
    auto add_entry = [&](const std::string& kind, const std::string& name, const std::string& desc) {
        // Only the two card tables can be held up by the deck. The entry stays in the list,
        // disabled, with its description replaced by the reason.
        const bool deck_waits = card_table && kind == "cards" && !_deck_discovery_available();
        const std::string shown = deck_waits ? std::string(kDeckNotReady) : desc;
        if (onboarding_discovery_target_button < 0) {
            onboarding_discovery_target_button = static_cast<int64_t>(ui.shop_options.entries.size());
        }
        ui.shop_options.add(discovery_button(name + "\n" + shown,
                                             Action::with_id("_open_discovery_event", kind),
                                             can_discover && !deck_waits));
    };
    if (game_mode == "mahjong") {
        for (const RotatingEntry& entry : kMahjongEntries) {
            const std::vector<std::string> names(entry.names.begin(), entry.names.end());
            // The address difference gives the array index only because entry is a reference into
            // kMahjongEntries. A by-value loop variable would make this subtraction meaningless.
            const int64_t offset = &entry - kMahjongEntries.data();
            add_entry(entry.kind, _rotating_discovery_name(names, offset), entry.desc);
        }
        return;
    }
    for (const DiscoveryEntry& entry : kFixedEntries) {
        // The square-pattern table has returned above, so this leaves the digit table with three
        // entrances and the rune table with four.
        if (std::string_view(entry.kind) == "cards" && game_mode != "poker") continue;
        add_entry(entry.kind, entry.name, entry.desc);
    }
}

// The name moves on by one each round and wraps. With four names, round 7 and offset 2 give (3 +
// 2) % 4 = 1, the second name. Both numbers are reduced before the addition, so a huge round
// number cannot overflow the sum.
std::string ScratchGame::_rotating_discovery_name(const std::vector<std::string>& names,
                                                  int64_t offset) const {
    if (names.empty()) return "";
    const int64_t size = static_cast<int64_t>(names.size());
    // Saved round numbers can be anything; the remainder stays in range.
    int64_t at = (round_index % size + offset % size) % size;
    // A C++ remainder keeps the sign of its left operand: round -3 with offset 0 gives -3, and
    // adding 4 turns that into index 1.
    if (at < 0) at += size;
    return names[static_cast<std::size_t>(at)];
}

void ScratchGame::_open_discovery_event(const std::string& kind) {
    // Only from the rest screen: a stale press arriving mid-round must not
    // pull the rest screen over a live ticket.
    if (!shop_active) return;
    // The button's conditions are tested again here, because the state may have changed since it
    // was drawn. A pending event must not be overwritten by a second one.
    if (!_can_discover_this_round() || _has_active_between_round_event()) return;
    if ((game_mode == "poker" || game_mode == "mahjong") && kind == "cards" && !_deck_discovery_available()) {
        _set_log(kDeckNotReady);
        return;
    }
    const std::vector<Json> pool = _discovery_event_catalog(kind);
    // Leaving before the counter moves means that an empty pool does not use up an exploration.
    if (pool.empty()) {
        _set_log("这里暂时没有发现什么");
        return;
    }
    // The count goes up before _can_discover_this_round is asked again, so the flag describes the
    // state after this exploration.
    discovery_count_this_round += 1;
    discovery_used_this_round = !_can_discover_this_round();
    // The event is set before the rest screen is rebuilt, so the rebuild already finds it pending.
    _set_between_round_event(_pick_weighted_event(pool));
    _show_talent_shop();
}

// ---- Discovery pools -----------------------------------------------------------

std::vector<Json> ScratchGame::_discovery_event_catalog(const std::string& kind) {
    std::vector<Json> pool = events::discovery_event_catalog(kind, game_mode);
    // The dynamic card events join before balancing, so their weights are scaled by the same rules
    // as the catalog's. Empty records and non-objects are dropped here.
    if (game_mode == "poker" && kind == "cards") {
        for (Json& record : _poker_dynamic_card_events()) {
            if (record.is_object() && !record.empty()) pool.push_back(std::move(record));
        }
    }
    return _balance_discovery_events_for_mode(pool, kind);
}

// The digit table gets its events back unchanged. The card tables get copies with new weights, in
// the same order, and a record that is not an object passes through as it is.
std::vector<Json> ScratchGame::_balance_discovery_events_for_mode(const std::vector<Json>& events,
                                                                  const std::string& kind) const {
    if (game_mode != "poker" && game_mode != "mahjong") return events;
    std::vector<Json> balanced;
    balanced.reserve(events.size());
    for (const Json& record : events) {
        Json copy = record;
        if (copy.is_object()) {
            const int64_t weight = jint(record, "weight", 100);
            // The floor of 1 keeps rare events in the draw after rounding. It also lifts a weight
            // of zero or less to 1, so at the card tables a zero weight does not take an event
            // out. A missing weight counts as 100.
            copy["weight"] = std::max<int64_t>(
                1, rounded_weight(weight, _discovery_weight_multiplier_for_mode(record, kind)));
        }
        balanced.push_back(std::move(copy));
    }
    return balanced;
}

// Factors multiply, so an event matching several rules becomes rarer with each. At the rune
// table's card entrance, a relic id with a card effect and an upgrade gets 0.45 * 0.7 * 0.75 =
// 0.23625, which turns weight 100 into 24.
double ScratchGame::_discovery_weight_multiplier_for_mode(const Json& event, const std::string& kind) const {
    static const std::vector<std::string> kPokerCardKeys = {"poker_cards", "poker_special_cards",
                                                            "poker_remove_cards"};
    static const std::vector<std::string> kMahjongTileKeys = {"mahjong_cards", "mahjong_remove_tiles"};
    double m = 1.0;
    const std::string id = jtext(event, "id");
    auto id_has = [&](std::string_view part) { return id.find(part) != std::string::npos; };
    if (game_mode == "poker") {
        if (kind == "cards") {
            // Exactly one branch of this chain applies, and the relic test comes first. Relics are
            // recognised here by the event's id, while the square-pattern table looks at the
            // upgrades its choices grant.
            if (id_has("_relic_")) {
                m *= 0.45;
            } else if (id == "poker_mystic_fusion" || id == "poker_card_trimmer" ||
                       id == "poker_route_broker") {
                m *= 0.55;
            } else if (id == "poker_backroom_tool_bag" || id == "poker_tool_crate") {
                m *= 0.85;
            } else {
                m *= 0.7;
            }
            if (_event_has_any_choice_effect(event, kPokerCardKeys)) m *= 0.7;
            // The three keys share one factor, so an event with both an upgrade and stage points
            // is reduced once. In the branch below the upgrade has its own factor, and such an
            // event gets 0.55 * 0.65.
            if (_event_has_any_choice_effect(event, {"upgrade", "random_upgrade_pool", "stage_points"}))
                m *= 0.75;
        } else {
            if (_event_has_any_choice_effect(event, {"stage_points", "random_upgrade_pool"})) m *= 0.55;
            if (_event_has_choice_effect(event, "upgrade")) m *= 0.65;
            if (_event_has_any_choice_effect(event, kPokerCardKeys)) m *= 0.5;
        }
    } else if (game_mode == "mahjong") {
        if (kind == "cards") {
            if (_event_has_upgrade_with_prefix(event, "mahjong_relic_")) {
                m *= 0.45;
            } else if (id_has("rule") || id_has("manual") || id_has("temple")) {
                m *= 0.6;
            } else {
                m *= 0.7;
            }
            if (_event_has_any_choice_effect(event, kMahjongTileKeys)) m *= 0.65;
            if (_event_has_choice_effect(event, "upgrade")) m *= 0.7;
        } else {
            // A relic is itself an upgrade, so such an event also meets the upgrade rule two lines
            // down and ends at 0.45 * 0.6 = 0.27 or lower.
            if (_event_has_upgrade_with_prefix(event, "mahjong_relic_")) m *= 0.45;
            if (_event_has_any_choice_effect(event, {"stage_points", "random_upgrade_pool"})) m *= 0.55;
            if (_event_has_choice_effect(event, "upgrade")) m *= 0.6;
            if (_event_has_any_choice_effect(event, kMahjongTileKeys)) m *= 0.5;
        }
    } else {
        return 1.0;
    }
    // The lower bound matters when many rules match: 0.55 * 0.65 * 0.5 = 0.17875 is raised to 0.2.
    // No factor exceeds 1, so balancing never makes an event more likely than its catalog weight.
    return std::clamp(m, 0.2, 1.0);
}

// One matching choice is enough, and the answer does not tell which choice it was or how large the
// effect is.
bool ScratchGame::_event_has_choice_effect(const Json& event, std::string_view key) {
    for (const Json& choice : jarray(event, "choices")) {
        if (!choice.is_object()) continue;
        if (jhas(jobject(choice, "effects"), key)) return true;
    }
    return false;
}

bool ScratchGame::_event_has_any_choice_effect(const Json& event, const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return _event_has_choice_effect(event, key); });
}

// Only the upgrade ids are compared; the level granted plays no part.
bool ScratchGame::_event_has_upgrade_with_prefix(const Json& event, std::string_view prefix) {
    for (const Json& choice : jarray(event, "choices")) {
        if (!choice.is_object()) continue;
        const Json upgrades = jobject(jobject(choice, "effects"), "upgrade");  // items() must not outlive it
        for (const auto& [id, level] : upgrades.items()) {
            (void)level;
            // substr stops at the end of the string, so an id shorter than the prefix simply
            // compares unequal.
            if (std::string_view(id).substr(0, prefix.size()) == prefix) return true;
        }
    }
    return false;
}

// ---- Layer contracts -------------------------------------------------------------

std::string ScratchGame::_layer_contract_key() const {
    // Mode and round, for example scratch_5. The same text marks the round as seen and ends the id
    // of the event.
    return utf8::format("%s_%lld", game_mode.c_str(), static_cast<long long>(round_index));
}

bool ScratchGame::_has_layer_contract_available() const {
    // The rune table has contract rounds 5 and 10 only; other modes add round 15.
    const bool contract_round =
        round_index == 5 || round_index == 10 || (round_index == 15 && game_mode != "poker");
    if (!contract_round) return false;
    if (layer_contract_seen_rounds.contains(_layer_contract_key())) return false;
    // This draws a full set of choices only to see whether any contract is left, then drops it.
    // The set the player gets is drawn anew in _open_layer_contract_event, so the two need not
    // match.
    return !_layer_contract_choices().empty();
}

Json ScratchGame::_make_layer_contract_choice(const std::string& name, const std::string& result,
                                              const std::string& after, const Json& effects) {
    return Json{{"text", "签下" + name}, {"result", result}, {"after", after}, {"effects", effects}};
}

// Returns up to three random contracts not yet held, fewer when fewer remain, and none once the
// whole pool is held. Each call shuffles again, so a caller that needs a stable offer must keep
// the result.
std::vector<Json> ScratchGame::_layer_contract_choices() const {
    // The pointers refer to the constant tables above, which live as long as the program, so
    // shuffling and cutting the list moves no contract data.
    std::vector<const LayerContract*> open;
    auto consider = [&](const LayerContract& c) {
        // A contract already held is never offered twice.
        if (any_level_held(upgrade_levels, c.upgrade) ||
            any_level_held(stage_talent_upgrades, c.stage_upgrade)) {
            return;
        }
        open.push_back(&c);
    };
    for (const LayerContract& c : kCommonContracts) consider(c);
    if (game_mode == "scratch") {
        for (const LayerContract& c : kDigitContracts) consider(c);
    }
    global_shuffle(open);
    // Cutting after the shuffle gives a random three without repeats.
    if (open.size() > 3) open.resize(3);
    std::vector<Json> choices;
    for (const LayerContract* c : open) {
        Json effects = Json::object();
        // Effect keys are written only when the contract has them, so an absent key stands for no
        // such effect. Levels are granted as 1.
        if (c->upgrade != nullptr) effects["upgrade"] = Json{{c->upgrade, 1}};
        if (c->stage_upgrade != nullptr) effects["stage_upgrade"] = Json{{c->stage_upgrade, 1}};
        if (c->borrow_to_limit) effects["borrow_to_limit"] = 1;
        choices.push_back(_make_layer_contract_choice(c->name, c->result, c->after, effects));
    }
    return choices;
}

void ScratchGame::_open_layer_contract_event() {
    if (!shop_active) return;
    if (!_has_layer_contract_available() || _has_active_between_round_event() ||
        _stage_blocks_exploration()) {
        return;
    }
    const std::string key = _layer_contract_key();
    // The round is marked when the seam opens, not when a contract is signed, so it cannot be
    // reopened for another draw. The mark must come after the availability check, which would fail
    // on it; _layer_contract_choices does not read it.
    layer_contract_seen_rounds.set(key, true);
    Json choices = Json::array();
    for (Json& choice : _layer_contract_choices()) choices.push_back(std::move(choice));
    // The event is set directly, without a weighted draw, and this function leaves
    // discovery_count_this_round alone.
    _set_between_round_event(
        Json{{"id", "layer_contract_" + key},
             {"title", utf8::format("命契夹层：第%lld回合", static_cast<long long>(round_index))},
             {"desc", kLayerContractDesc},
             {"weight", 999},
             {"choices", std::move(choices)}});
    _show_talent_shop();
}

}  // namespace cindermoth
