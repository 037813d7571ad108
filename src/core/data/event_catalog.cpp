// The random pool's encounters: small bargains between two rounds that trade
// gold now against contract debt later, talents, items, loan room, a stage
// talent point or an extra round. Effects are written as JSON so that a
// writer sees the exact keys the effects code reads.

#include "core/data/event_catalog.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/data/event_builder.h"
#include "core/data/events.h"

namespace cindermoth::events {

namespace {

using ChoiceRow = build::TextChoice;

// One encounter as constant data. It holds only numbers and pointers to string literals, so the
// tables can be constexpr, and the pointers stay valid for the whole run. record() turns a row
// into the Json that the game reads.
struct EventRow {
    const char* id;
    // 0 leaves the record without a weight key, which every reader takes as 100.
    int64_t weight;
    const char* title;
    const char* desc;
    // Three slots, filled from the front. A row with two choices leaves the third with a null
    // text, and record() stops there. A fourth choice needs a larger array.
    std::array<ChoiceRow, 3> choices;
};

// The 17 must match the number of rows. One row too many does not compile, but one too few does:
// the last element would be all null pointers, which record() would then read. The effects are
// only text to the compiler and are parsed when the catalog is first built, so a slip in them
// shows up at run time. Each encounter here also has a choice that takes no gold.
constexpr std::array<EventRow, 17> kCommonEvents = {{
    {"old_chips",
     0,
     "桌下的旧筹码",
     R"(你弯腰拾起一枚发黑的筹码，边缘刻着一个快被磨平的名字。它不像是谁随手丢下的。)",
     {{{"收下筹码", "获得25灵印，契约印+25。", R"({"gold": 25, "debt_extra": 25})"},
       {"把它丢回桌下", "商人记住了你的规矩：获得议价凭印，报价倍率提高。",
        R"({"upgrade": {"merchant_bonus": 1}})"}}}},
    {"debt_note",
     0,
     "半张欠条",
     R"(账房的小厮递来半张欠条，上面写着你的名字，墨迹还没干。另一半在谁手里，他不肯说。)",
     {{{"当场付清20灵印", "支付20灵印，契约印-35。", R"({"gold": -20, "debt_extra": -35})"},
       {"撕掉欠条", "每回合多一次重拓，契约印+20。", R"({"upgrade": {"reroll": 1}, "debt_extra": 20})"}}}},
    {"broken_scraper",
     0,
     "缺口刮刀",
     R"(侍者端来一把缺了口的刮刀。据说它刮出过大奖，也刮废过许多人的手。)",
     {{{"花15灵印修好它", "支付15灵印，每回合多一次重拓。", R"({"gold": -15, "upgrade": {"reroll": 1}})"},
       {"不修，直接用", "获得最后一刀，契约印+20。", R"({"upgrade": {"last_cut": 1}, "debt_extra": 20})"}}}},
    {"masked_merchant",
     0,
     "银面商人",
     R"(一个戴银面具的商人在你身旁坐下，一言不发，只盯着你手里的命契。)",
     {{{"向他学报价的门道", "商人之后的报价更好，契约印+25。",
        R"({"upgrade": {"merchant_friend": 1}, "debt_extra": 25})"},
       {"只收下见面礼", "获得12灵印。", R"({"gold": 12})"}}}},
    {"lu_bargain",
     0,
     "陆铁算盘的加价",
     R"(收契的陆铁算盘拨着算珠说，他可以再往上出价，但绝不做亏本的买卖。)",
     {{{"咬住高价不松口", "获得议价凭印，报价倍率提高，契约印+20。",
        R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": 20})"},
       {"让他占点小便宜", "获得18灵印。", R"({"gold": 18})"}}}},
    {"blank_ticket",
     0,
     "无主的命契",
     R"(一张没有主人的命契落在你面前。背面有人用细笔写着：看见未来的人，要付看见的代价。)",
     {{{"偷看它的牌面", "透视拓印层+1：每回合开局多窥见一格暗格。", R"({"upgrade": {"fire_eye": 1}})"},
       {"把命契封存起来", "镀金拓印层+1，契约印+15。",
        R"({"upgrade": {"base_value": 1}, "debt_extra": 15})"}}}},
    {"midnight_clock",
     0,
     "子夜多敲的钟",
     R"(子夜时分，工坊的钟多敲了一下。多出来的这一刻可以留给你，只是要价。)",
     {{{"花40灵印买下这一声", "支付40灵印，本阶段回合上限+1。", R"({"gold": -40, "round_limit": 1})"},
       {"在钟簿上写下名字", "本阶段回合上限+1，契约印+70。", R"({"round_limit": 1, "debt_extra": 70})"},
       {"不去碰那口钟", "钟声散去，什么也没有改变。", R"({})"}}}},
    {"fate_mark_contract",
     0,
     "预盖印的凭券",
     R"(文书递来一张已经盖好印的凭券：这一阶段结束以后，它能替你多撑开一点余地。)",
     {{{"花45灵印买下凭券", "支付45灵印，本阶段结束时多得1点临时天赋点。",
        R"({"gold": -45, "stage_points": 1})"},
       {"赊账拿下凭券", "本阶段结束时多得1点临时天赋点，契约印+75。",
        R"({"stage_points": 1, "debt_extra": 75})"},
       {"把凭券推回去", "文书收回凭券，什么也没有改变。", R"({})"}}}},
    {"house_cut",
     0,
     "场子的抽头",
     R"(侍者送来一张账单：灯油、茶水、拓印粉，一样不少。)",
     {{{"当场付25灵印", "支付25灵印。", R"({"gold": -25})"},
       {"记在账上", "契约印+40。", R"({"debt_extra": 40})"}}}},
    {"rain_leak_ticket",
     0,
     "漏雨的票窗",
     R"(一滴雨从票窗的缝里漏下来，落在命契上，拓印层竟微微发起光。)",
     {{{"接住这滴雨", "获得透光灯，契约印+15。", R"({"item": "peek_lamp", "debt_extra": 15})"},
       {"用袖子擦干", "命契保住了成色：获得10灵印。", R"({"gold": 10})"}}}},
    {"black_umbrella_stamp",
     0,
     "黑伞加印",
     R"(黑伞放印人翻开你的借据，想在上面多盖一枚印。盖了这枚印，往后能借的就多一些。)",
     {{{"花40灵印买下这枚印", "支付40灵印，借贷上限+100。", R"({"gold": -40, "loan_limit_bonus": 100})"},
       {"让他白盖", "借贷上限+100，契约印+60。", R"({"loan_limit_bonus": 100, "debt_extra": 60})"},
       {"拒绝加印", "借据保持原样，什么也没有改变。", R"({})"}}}},
    {"dealer_shift",
     95,
     "换班的荷官",
     R"(新来的荷官接班，递上上一班没结的台账，还有桌边攒下的小费。)",
     {{{"接下这笔台账", "支付20灵印，获得议价凭印，报价倍率提高。",
        R"({"gold": -20, "upgrade": {"merchant_bonus": 1}})"},
       {"把台账推给下一位", "分到桌边小费：获得18灵印。", R"({"gold": 18})"}}}},
    {"quiet_patron",
     85,
     "楼上的客人",
     R"(楼上坐着一位看不见的客人。听说他偏爱两种人：敢一路揭到底的，和懂得及时收手的。)",
     {{{"替客人刮满一整张", "获得最后一刀，契约印+25。", R"({"upgrade": {"last_cut": 1}, "debt_extra": 25})"},
       {"向客人讨一个底价", "商人之后的报价更好。", R"({"upgrade": {"merchant_friend": 1}})"}}}},
    {"sealed_table_trial",
     75,
     "封桌试局",
     R"(工坊封起一张小桌，只许试一局。输赢不论，试过的人都说看清了些什么。)",
     {{{"花35灵印试这一局", "支付35灵印，本阶段结束时多得1点临时天赋点。",
        R"({"gold": -35, "stage_points": 1})"},
       {"把机会转卖出去", "获得32灵印。", R"({"gold": 32})"}}}},
    {"accountant_walk",
     95,
     "巡桌的账房",
     R"(账房先生在桌间踱步，手指悬在账册上，正停在你的名字上方。)",
     {{{"先还上一小笔", "支付25灵印，契约印-60。", R"({"gold": -25, "debt_extra": -60})"},
       {"装作没看见", "获得20灵印，契约印+35。", R"({"gold": 20, "debt_extra": 35})"}}}},
    {"lucky_receipt",
     90,
     "皱巴巴的收据",
     R"(桌边躺着一张揉皱的收据，上面盖着半枚印，墨色还算清楚。)",
     {{{"拿它抵一笔债", "契约印-40。", R"({"debt_extra": -40})"},
       {"卖给邻桌", "获得26灵印。", R"({"gold": 26})"}}}},
    {"thin_wall_whisper",
     90,
     "墙后的估价声",
     R"(隔着一道薄墙，有人正一声声报着估价，报的都是你桌上见过的号。)",
     {{{"记下顺子的行情", "获得顺子狂热：顺子奖励提高。", R"({"upgrade": {"straight_bonus": 1}})"},
       {"记下同号的行情", "获得同号回响池：同号奖励提高。", R"({"upgrade": {"same_bonus": 1}})"}}}},
}};

// Ties an encounter to one character, who meets it on top of the common ones; the others never get
// it from this catalog.
struct CharacterEventRow {
    // Compared exactly with the id given to between_round_event_catalog. It must not be empty,
    // because the empty id marks the catalog for no character.
    const char* character_id;
    EventRow event;
};

// One row for each of four characters at present, though an id may appear in several rows: the
// builder below gathers them all into that character's catalog. The size must match the number of
// rows, as in the common table.
constexpr std::array<CharacterEventRow, 4> kCharacterEvents = {{
    {"gu_yan",
     {"gu_yan_page",
      0,
      "残页旧账",
      R"(一页撕破的账页夹在命契之间。顾砚一眼就认出了这种记账的手法，那是专给人定价的账。)",
      {{{"抄下暗账", "获得议价凭印，报价倍率提高。", R"({"upgrade": {"merchant_bonus": 1}})"},
        {"烧掉这页", "契约印-20。", R"({"debt_extra": -20})"}}}}},
    {"qin_jiu",
     {"qin_jiu_old_win",
      0,
      "当年那一局",
      R"(秦九想起当年赢下的那一局，也想起那时有个声音，叫他就此收手。)",
      {{{"再试一次", "获得35灵印，契约印+30。", R"({"gold": 35, "debt_extra": 30})"},
        {"收手", "每回合多一次重拓。", R"({"upgrade": {"reroll": 1}})"}}}}},
    {"shen_wantang",
     {"shen_family_ring",
      0,
      "裂纹家徽",
      R"(沈晚棠那枚裂了纹的家徽在掌心发烫，像是有人在唤她回家。)",
      {{{"把家徽押给契约", "获得40灵印，契约印+25。", R"({"gold": 40, "debt_extra": 25})"},
        {"把家徽收回来", "镀金拓印层+1。", R"({"upgrade": {"base_value": 1}})"}}}}},
    {"luo_banxian",
     {"luo_apprentice_note",
      0,
      "徒弟的字迹",
      R"(一张命契上浮出徒弟的笔迹，一笔一画，都在提醒洛半仙别再往下看。)",
      {{{"顺着字迹看下去", "透视拓印层+1：每回合开局多窥见一格暗格；契约印+15。",
         R"({"upgrade": {"fire_eye": 1}, "debt_extra": 15})"},
        {"把字迹抹去", "获得20灵印。", R"({"gold": 20})"}}}}},
}};

Json record(const EventRow& row) {
    Json event = Json{{"id", row.id}, {"title", row.title}, {"desc", row.desc}};
    // A weight of 0 is not written as 0, since that would be a value of its own and not the
    // default of 100.
    if (row.weight > 0) event["weight"] = row.weight;
    Json choices = Json::array();
    for (const ChoiceRow& c : row.choices) {
        // Ends at the first unused slot instead of skipping it, so a choice placed after a gap
        // would be lost.
        if (c.text == nullptr) break;
        choices.push_back(build::choice(c));
    }
    event["choices"] = std::move(choices);
    return event;
}

}  // namespace

// The returned reference points into a static list that lives until the program ends and is shared
// by all callers. It is const for that reason: whoever wants to adjust a weight or a choice has to
// copy the record first.
const std::vector<Json>& between_round_event_catalog(std::string_view character_id) {
    // Built once for every character (and once for none) and shared: the
    // pool is drawn from between most rounds.
    static const std::vector<std::pair<std::string_view, std::vector<Json>>> by_character = [] {
        std::vector<Json> common;
        common.reserve(kCommonEvents.size());
        for (const EventRow& row : kCommonEvents) common.push_back(record(row));
        std::vector<std::pair<std::string_view, std::vector<Json>>> out;
        // The entry for no character has to come first, because the fallback at the end of the
        // function takes the front one. It gets a copy of the common list, which is still needed
        // for the characters.
        out.emplace_back(std::string_view(), common);
        for (const CharacterEventRow& row : kCharacterEvents) {
            const std::string_view id = row.character_id;
            auto known =
                std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == id; });
            if (known == out.end()) {
                // A character's first row starts a catalog from a full copy of the common list,
                // and the character's own encounters are added behind it. "gu_yan" thus gets 17 +
                // 1 = 18 encounters, while the entry for no character keeps 17.
                out.emplace_back(id, common);
                // Adding to the vector may move its storage and leaves the old end iterator
                // invalid, so the position of the new entry is taken again before it is used
                // below.
                known = std::prev(out.end());
            }
            known->second.push_back(record(row.event));
        }
        return out;
    }();
    for (const auto& [id, catalog] : by_character) {
        // The test for an empty id passes over the entry for no character, leaving that case to
        // the fallback. With so few entries a plain walk is enough.
        if (!id.empty() && id == character_id) return catalog;
    }
    // Reached for an empty id and for a character without an encounter of their own; both get just
    // the 17 common ones.
    return by_character.front().second;
}

}  // namespace cindermoth::events
