/*
 * Keeps the reward, relic, difficulty and upgrade tables as compile-time rows and serves them as
 * Json records. The catalogue functions fill function-local statics on first use and then hand out
 * references to the same data, so a caller that wants to alter a record has to copy it first. The
 * difficulty lookup relies on its record list standing in the same order as the table rows. Text
 * and numbers live in the rows; the functions only pick, order and convert them.
 */
#include "core/data/catalogs.h"

#include <array>
#include <cstdint>

namespace cindermoth::catalogs {

namespace {

// The fields become record keys in stage_reward_record, so a new field has to be added in both
// places. Figures quoted in desc are text for the reader; nothing here computes with them.
struct StageRewardRow {
    const char* id;
    const char* name;
    int64_t cost;
    int64_t max;
    const char* desc;
};

// The base rewards, then the item box; sold after every stage.
constexpr std::array<StageRewardRow, 11> kStageRewards = {{
    {"ticket_discount", "商会小契", 1, 3, "下一关每级让命契票价降低20%（向下取整）。"},
    {"carry_item_limit", "备用工具包", 1, 3, "下一关每级让道具携带上限+1。"},
    {"stage_free_talent_buys", "前辈手札", 1, 2, "下一关每级多一次免费的随机天赋购买。"},
    {"talent_price_discount", "天赋异禀", 2, 2, "下一关每级让随机天赋价格降低20%。"},
    {"bargain_friend", "商人之友", 2, 1, "下一关议价时，商人更愿意往上加价。"},
    {"debt_buffer", "契约缓冲", 2, 2, "下一关每级让契约印降低15%。"},
    {"intel_network", "情报网", 2, 1, "下一关每回合开局多窥探一格暗格。"},
    {"stage_insurance", "稳妥保单", 2, 1, "下一关提前卖出若低于真实价值，退回差额的35%。"},
    {"loan_boost", "暗巷担保", 4, 1, "下一关借贷上限+500，但利息系数变为1.35。"},
    {"stage_all_in", "孤契一掷", 4, 1,
     "下一关不能提前卖出；完整揭开的命契收益×1.4，完整结算价再×1.4，合计约×1.96。"},
    {"stage_item_box", "道具礼盒", 1, 1, "进入下一关时，把道具袋补满随机道具。"},
}};

// Sold only in the shop before the mahjong table.
constexpr std::array<StageRewardRow, 4> kMahjongStageRewards = {{
    {"mahjong_red_wild", "赤中庇佑", 3, 1, "方纹台中，红中可以当作任意方纹。"},
    {"mahjong_pair_bonus", "对子手感", 2, 2, "方纹台中，对子的手感更顺。"},
    {"mahjong_wind_pack", "四风牌阵", 2, 2, "每级让方纹牌墙中每种风牌多一张。"},
    {"mahjong_color_bonus", "同色执念", 2, 2, "方纹台中，同一花色更容易凑成回响。"},
}};

// Shared by both reward tables so that their records carry the same keys. The braces hold key and
// value pairs, which Json reads as an object.
Json stage_reward_record(const StageRewardRow& row) {
    return Json{{"id", row.id}, {"name", row.name}, {"cost", row.cost}, {"max", row.max}, {"desc", row.desc}};
}

// mode holds a Chinese label such as 通用 or 方纹, not the "poker" key that stage_reward_catalog
// compares against.
struct RelicRow {
    const char* id;
    const char* name;
    const char* mode;
    const char* desc;
};

// The array size is spelled out: a row added without raising it fails to compile, while raising it
// too far leaves trailing rows with null pointers, which relic_catalog would then try to turn into
// strings. The same holds for the other tables here.
constexpr std::array<RelicRow, 25> kRelics = {{
    {"relic_black_umbrella_badge", "黑伞会所勋章", "通用",
     "借贷上限+1000，利息系数1.1；取得时和之后每关开局都会借满。借款未还时只能在关底结算中偿还。"},
    {"relic_winner_chip", "得胜者的凭印", "通用",
     "每次结算超过200灵印，累计奖励每级+10并一次付清；每级命契票价+30。"},
    {"relic_sixty_six", "66大顺", "通用", "每回合第一格必定是6：数字6、普通的6点符纹，或六万。"},
    {"relic_sharp_scraper", "锋利刻笔", "通用", "每回合多一次重拓；道具携带上限-1。"},
    {"relic_old_abacus_bead", "铁算盘的旧盘珠", "通用", "商人报价倍率+0.4。"},
    {"relic_fake_ticket_ink", "伪契印泥", "数字", "每回合多一次假面数字；道具携带上限-2。"},
    {"poker_relic_666", "666骨骰", "符纹", "9当作6；三张及以上的6让倍率翻倍，每多一张6再翻一倍。"},
    {"poker_relic_noble_cane", "贵族手杖", "符纹", "J、Q、K的基础值翻倍。"},
    {"poker_relic_prism_crystal", "珍贵水晶", "符纹", "每张符纹都按明面上最高的基础值计分。"},
    {"poker_relic_pair_ring", "双生戒", "符纹", "每个对子都会抬高倍率。"},
    {"poker_relic_suit_incense", "四花香炉", "符纹", "四张同花也算一档较低的同花；真正的同花收益更高。"},
    {"poker_relic_black_lantern", "黑灯笼", "符纹", "四张及以上黑色符纹时倍率提高。"},
    {"poker_relic_red_contract", "红袖契", "符纹", "四张及以上红色符纹时，基础值按红色张数提高。"},
    {"poker_relic_low_bell", "小牌铃", "符纹",
     "A到5的基础值提高，五张及以上小牌时倍率提高；J、Q、K的基础值略降。"},
    {"mahjong_relic_red_lantern", "红灯牌坠", "方纹", "红中收益提高，当作万能牌时更高。"},
    {"mahjong_relic_four_wind_bell", "四风铃", "方纹", "风牌奖励提高，风牌越多提高越多。"},
    {"mahjong_relic_lacquer_box", "漆木牌盒", "方纹", "特殊方纹收益提高；债纹扣回的更少。"},
    {"mahjong_relic_orphan_lamp", "幺九纸灯", "方纹", "幺九与十三幺的奖励提高。"},
    {"mahjong_relic_pure_suit_seal", "清一色旧契", "方纹", "同花色与清一色的奖励提高。"},
    {"mahjong_relic_jade_abacus", "青玉算盘", "方纹", "未成阵的结算收益提高。"},
    {"mahjong_relic_gold_toad", "聚财金蟾", "方纹", "方纹结算时每持有100灵印收益+5%，最多+30%。"},
    {"mahjong_relic_beggar_bowl", "破碗契", "方纹", "灵印不多时，方纹结算会额外补一些。"},
    {"mahjong_relic_pair_mirror", "对子铜镜", "方纹", "对子越多，奖励和成阵倍率越高。"},
    {"mahjong_relic_moon_gate", "月门牌谱", "方纹", "顺子越多，奖励和成阵倍率越高。"},
    {"mahjong_relic_ink_ruler", "墨尺", "方纹", "特殊方纹越多，结算越高。"},
}};

// id serves for lookup and listing only; difficulty_config leaves it out of the record.
struct DifficultyRow {
    const char* id;
    const char* name;
    // Equals the row's index, 0 for "easy" to 3 for "nightmare". The lookup goes by index and does
    // not read it.
    int64_t rank;
    int64_t start_gold;
    double merchant;
    std::array<int64_t, 4> debt;
    const char* desc;
};

// In unlock order; "normal" doubles as the record of every unknown id.
constexpr std::array<DifficultyRow, 4> kDifficulties = {{
    {"easy", "轻松", 0, 95, 0.44, {100, 260, 560, 900}, "规则压力小，契约节奏更宽松。"},
    {"normal", "普通", 1, 55, 0.33, {80, 230, 480, 850}, "第一局大概率会失败，靠永久天赋一步步突破。"},
    {"hard", "困难", 2, 40, 0.3, {120, 360, 760, 1380}, "契约很紧，每一步都要算清。"},
    {"nightmare", "噩梦", 3, 25, 0.25, {160, 500, 1100, 2100}, "检验成型构筑的试炼，几乎没有容错。"},
}};

// By the header's formula start_gold (cost 2, step 2, max 5) costs 2, 4, 6, 8 and 10, 30 in all. A
// row with max 1, such as street_contacts, has no second level to price and carries step 0.
struct MetaRow {
    const char* id;
    const char* name;
    int64_t max;
    int64_t cost;
    int64_t cost_step;
    const char* desc;
};

constexpr std::array<MetaRow, 14> kMetaUpgrades = {{
    {"start_gold", "开局本金", 5, 2, 2, "每级让开局和每关开局多15灵印。"},
    {"start_peek", "开局窥探", 3, 3, 3, "每级让每回合开局多窥探一格暗格。"},
    {"start_reroll", "备用刻笔", 2, 4, 4, "每级让每回合多一次重拓。"},
    {"tool_bag", "随身工具袋", 2, 5, 4, "每级让道具携带上限+1。"},
    {"stage_extension", "拖局老手", 3, 4, 4, "每级让每一关多2回合。"},
    {"street_contacts", "街巷门路", 1, 8, 0, "每回合多一次探索机会。"},
    {"talent_discount", "熟练买手", 3, 2, 2, "每级让随机天赋价格降低10%。"},
    {"merchant_floor", "商会人脉", 4, 3, 3, "每级让商人报价倍率+0.05。"},
    {"debt_relief", "契约缓冲", 4, 4, 3, "每级让契约印降低5%。"},
    {"black_credit", "黑伞信用", 3, 3, 3, "每级让借贷上限+100。"},
    {"interest_talk", "压息谈判", 2, 5, 5, "每级让借贷利息系数-0.02，最低1.1。"},
    {"stage_scholar", "夹层学徒", 2, 6, 6, "每级让数字关和符纹关结束后多1点临时天赋点。"},
    {"cashout_bonus", "见好就收", 3, 4, 4, "每级让见好就收离场的命运碎片+10%。"},
    {"failure_insurance", "败局残契", 3, 3, 3, "每级让失败的一局多得2命运碎片。"},
}};

}  // namespace

// The records are built once and shared; the shop and the debt rules read them every round.
const std::vector<Json>& stage_reward_catalog(std::string_view game_mode) {
    // Makes one complete list; the flag decides whether the mahjong rows follow the base rows. The
    // capacity fits both tables, 11 + 4 = 15, so neither list has to reallocate.
    const auto build = [](bool with_mahjong) {
        std::vector<Json> out;
        out.reserve(kStageRewards.size() + kMahjongStageRewards.size());
        for (const auto& row : kStageRewards) out.push_back(stage_reward_record(row));
        if (with_mahjong) {
            for (const auto& row : kMahjongStageRewards) out.push_back(stage_reward_record(row));
        }
        return out;
    };
    // Both lists are built on the first call, whatever mode it asks for, and C++ runs this
    // initialisation once even if several threads arrive together.
    static const std::vector<Json> base = build(false);
    static const std::vector<Json> before_mahjong = build(true);
    // The test is for the table just finished: "poker" gets the mahjong rewards because they are
    // sold ahead of the mahjong table. Other modes, "mahjong" among them, get the base eleven.
    return game_mode == "poker" ? before_mahjong : base;
}

const std::vector<Json>& relic_catalog() {
    // The lambda is called on the spot, so the static can be const and still start out filled.
    static const std::vector<Json> catalog = [] {
        std::vector<Json> out;
        out.reserve(kRelics.size());
        for (const auto& row : kRelics) {
            out.push_back(Json{{"id", row.id}, {"name", row.name}, {"mode", row.mode}, {"desc", row.desc}});
        }
        return out;
    }();
    return catalog;
}

const Json& difficulty_config(std::string_view id) {
    static const std::vector<Json> configs = [] {
        std::vector<Json> out;
        // One record per row in table order, so that configs[i] belongs to kDifficulties[i];
        // skipping or sorting rows here would hand out the wrong difficulty.
        for (const auto& row : kDifficulties) {
            Json debt = Json::array();
            for (int64_t d : row.debt) debt.push_back(d);
            out.push_back(Json{{"name", row.name},
                               {"rank", row.rank},
                               {"start_gold", row.start_gold},
                               {"merchant", row.merchant},
                               {"debt", debt},
                               {"desc", row.desc}});
        }
        return out;
    }();
    // Index 1 is the "normal" row, the answer for an empty or unknown id. "hard" moves it to 2;
    // "Hard" matches nothing and stays at 1, as the comparison is exact. Moving "normal" within
    // the table means changing this number too.
    std::size_t found = 1;
    for (std::size_t i = 0; i < kDifficulties.size(); ++i) {
        if (id == kDifficulties[i].id) found = i;
    }
    return configs[found];
}

std::vector<std::string_view> difficulty_ids() {
    std::vector<std::string_view> out;
    // The views point at the string literals of the table, so they stay valid after the vector is
    // gone.
    for (const auto& row : kDifficulties) out.emplace_back(row.id);
    return out;
}

const std::vector<Json>& meta_catalog() {
    static const std::vector<Json> catalog = [] {
        std::vector<Json> out;
        out.reserve(kMetaUpgrades.size());
        for (const auto& row : kMetaUpgrades) {
            out.push_back(Json{{"id", row.id},
                               {"name", row.name},
                               {"max", row.max},
                               {"cost", row.cost},
                               {"cost_step", row.cost_step},
                               {"desc", row.desc}});
        }
        return out;
    }();
    return catalog;
}

}  // namespace cindermoth::catalogs
