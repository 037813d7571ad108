/*
 * Keeps the opening talents as a typed table and serves them as JSON records. The first call to
 * major_talent_catalog() walks the rows, turns each effect list into an object keyed by effect id,
 * and stores the finished vector. Later calls return that same vector by const reference, so a
 * caller that wants to alter a record must copy it.
 */
#include "core/data/major_talents.h"

#include <array>
#include <string>
#include <utility>

namespace cindermoth::catalogs {

namespace {

// The pointers refer to string literals, which live as long as the program, so a row owns no text.
struct MajorTalentRow {
    const char* id;
    const char* name;
    // Effect ids with their levels. An id written twice in one row would keep only the later
    // level, because the JSON object is filled by assignment.
    std::vector<std::pair<const char*, int64_t>> effects;
    const char* desc;
};

// Adding a talent means raising 17 here and in the static below. One row too many fails to
// compile; one too few leaves a last row with null text pointers.
const std::array<MajorTalentRow, 17>& major_talent_rows() {
    static const std::array<MajorTalentRow, 17> rows = {{
        {"fire_eye",
         "火眼金睛",
         {{"fire_eye", 2}, {"base_value", 2}},
         "每轮开始多偷看2格暗纹，所有命契底价提高。"},
        {"chosen_one",
         "天选之人",
         {{"chosen_one", 1}, {"base_value", 3}},
         "天赋候选多一张，每关首次免费天赋多一次，底价大幅提高。"},
        {"gambler",
         "鉴契老手",
         {{"gambler", 1}, {"black_market_floor", 1}, {"merchant_bonus", 1}},
         "商人报价大涨、提前卖亏有托底，但全揭奖金打九折。"},
        {"reckless", "莽夫", {{"all_in", 1}}, "不能提前卖出，每张契都要全揭；全揭奖金提高15%。"},
        {"merchant_lord",
         "奸商",
         {{"merchant_friend", 3}, {"mask_digit", 1}, {"hide_revealed", 1}},
         "商人报价大涨；每轮可用一次假面数字和一次藏格。"},
        {"collector",
         "收藏家",
         {{"pair_bonus", 2},
          {"pair_guild", 1},
          {"same_bonus", 1},
          {"poker_pair", 1},
          {"mahjong_pair_bonus", 2}},
         "对子和同号奖金提高，明面有对子时报价更高；符纹同点、方纹刻子也受益。"},
        {"steady_banker",
         "稳健账房",
         {{"steady_start", 3}, {"base_value", 2}, {"bargain_master", 1}},
         "签下时立得45灵印，底价提高，随机天赋更便宜。"},
        {"straight_runner",
         "顺路行者",
         {{"straight_bonus", 2},
          {"straight_paving", 1},
          {"straight_growth", 1},
          {"poker_straight", 1},
          {"mahjong_color_bonus", 1}},
         "顺子奖金提高并会成长，暗纹偏向明纹的邻号；符纹顺子、方纹同色也受益。"},
        {"golden_one",
         "一号信徒",
         {{"one_weight", 2},
          {"gold_one", 2},
          {"triple_one", 1},
          {"poker_ace_pack", 1},
          {"poker_low_value", 1},
          {"mahjong_extra_tile_0", 1},
          {"mahjong_extra_tile_9", 1},
          {"mahjong_extra_tile_18", 1}},
         "数字1更常出现且更值钱，三个1另有大奖；符纹多A、小牌加值，方纹多一万一筒一条。"},
        {"same_oracle",
         "同号祭司",
         {{"same_bonus", 2},
          {"same_growth", 1},
          {"same_burst", 1},
          {"poker_pair", 1},
          {"mahjong_pair_bonus", 1}},
         "三个以上同号奖金大涨并会成长，四同以上另有爆发奖励。"},
        {"long_game",
         "长局谋士",
         {{"extra_stage_rounds", 1}, {"base_value", 1}},
         "每一关多5个回合，底价略微提高。"},
        {"rumor_hunter",
         "探听者",
         {{"extra_discovery", 1}, {"merchant_bonus", 1}},
         "每轮多一次打听机会，商人报价提高。"},
        {"regret_contract",
         "反悔契约",
         {{"regret_contract", 1}},
         "提前卖出后可以付费反悔，每3回合至多一次。"},
        {"black_market_ears",
         "暗巷耳目",
         {{"black_market_ears", 1}},
         "黑市、道具和命匣相关的事件更容易出现。"},
        {"item_master", "道具达人", {{"item_master", 1}}, "背包至少5格，同种道具最多叠5个。"},
        {"merchant_apprentice",
         "铁算盘徒弟",
         {{"merchant_apprentice", 1}},
         "商人报价略低，但报价始终实时显示，不必先问价。"},
        {"black_guard",
         "暗巷护身符",
         {{"black_market_floor", 2}, {"merchant_bonus", 1}, {"bargain_master", 1}},
         "提前卖亏时托底更厚，商人报价提高，随机天赋更便宜。"},
    }};
    return rows;
}

}  // namespace

// The static initialiser runs once, on first use, even when threads reach it together.
const std::vector<Json>& major_talent_catalog() {
    static const std::vector<Json> catalog = [] {
        std::vector<Json> out;
        out.reserve(major_talent_rows().size());
        for (const auto& row : major_talent_rows()) {
            Json effects = Json::object();
            // For "gambler" this yields one object with gambler 1, black_market_floor 1 and
            // merchant_bonus 1, so a level is looked up by id.
            for (const auto& [id, level] : row.effects) effects[id] = level;
            out.push_back(Json{{"id", row.id}, {"name", row.name}, {"effects", effects}, {"desc", row.desc}});
        }
        return out;
    }();
    return catalog;
}

}  // namespace cindermoth::catalogs
