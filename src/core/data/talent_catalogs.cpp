/*
 * Holds the talent tables of the three modes as compile-time rows and turns each into a list of
 * Json records the first time its accessor is called. All rows pass through the same two helpers,
 * so the three catalogs share one record shape. The accessors hand out references to lists that
 * live until the program ends, so callers share one copy per table. The poker rows carry a draw
 * weight as well; it stays out of the records and is read from the row table by id.
 */
#include "core/data/talent_catalogs.h"

#include <array>

namespace cindermoth::catalogs {

namespace {

// The tables fill these fields by position, so a field added or moved here shifts the meaning of
// each initialiser below unless the rows are changed with it.
struct TalentRow {
    const char* id;
    const char* name;
    int64_t max;
    const char* desc;
};

// Repeats the four field names of TalentRow so that build can take either row type; the weight
// stands fourth, ahead of the text, and the rows below must keep that order.
struct PokerTalentRow {
    const char* id;
    const char* name;
    int64_t max;
    // Base-value and fixed-pay talents weigh more than the odd mechanisms, so
    // a rune-table build finds its footing before it finds its tricks.
    int64_t weight;
    // Figures written in the text are only part of the string: no number in this file is derived
    // from them, so a changed effect needs its wording changed by hand.
    const char* desc;
};

// The row count is spelled out. One row too many fails to compile, but one too few compiles and
// leaves a last row of null pointers, which build would then pass on as a record. Change the count
// together with the rows.
constexpr std::array<TalentRow, 25> kScratchTalents = {{
    {"one_weight", "偏爱一号", 5, "拓印数字时1更容易出现；符纹命匣中每种花色多一张A。"},
    {"triple_one", "一号大回响池", 3, "三个及以上的1额外+80灵印；方纹台的一字牌也有奖励。"},
    {"merchant_bonus", "议价凭印", 4, "商人报价倍率+0.08。"},
    {"fire_eye", "透视拓印层", 3, "每回合开局多窥见一格暗格。"},
    {"mask_digit", "假面数字", 2, "每回合多一次假面数字，让商人把一格看成别的数。"},
    {"hide_revealed", "暗格藏匿", 2, "每回合多一次藏匿，把一格明数藏起来不给商人看。"},
    {"last_cut", "最后一刀", 3, "最后揭开的一格抬高了结果时，额外+60灵印。"},
    {"pair_bonus", "对子收藏家", 4, "数字对子奖励+30；符纹与方纹的对子奖励也随之提高。"},
    {"pair_guild", "对子商会", 3, "商人看到对子时，报价倍率+0.25。"},
    {"straight_bonus", "顺子狂热", 4, "数字顺子奖励+50；符纹顺子与方纹顺子也随之提高。"},
    {"straight_paving", "顺子铺路", 3, "新拓出的数字更偏向已揭数字的相邻数。"},
    {"parity_bonus", "奇偶执念", 3, "全奇或全偶的奖励+60。"},
    {"parity_faith", "奇偶信徒", 2, "每回合随机偏向奇数或偶数；对上的全奇或全偶额外+120。"},
    {"base_value", "镀金拓印层", 5, "数字散号底价+10；符纹与方纹的基础价值也随之提高。"},
    {"gold_one", "镀金一号", 3, "每个揭开的1让底价+20；方纹台同样受益。"},
    {"edge_match", "首尾相接", 2, "全部揭开且首尾两格相同时，额外+80灵印。"},
    {"pair_growth", "对子滚利", 3, "每次结算出现对子，对子奖励永久成长10。"},
    {"straight_growth", "顺子熟手", 3, "每次结算出现三连及以上的顺子，顺子奖励永久成长15。"},
    {"same_growth", "同号祭坛", 3, "每次结算出现三个及以上同号，同号奖励永久成长20。"},
    {"same_bonus", "同号回响池", 4, "三个及以上同号的奖励+60；符纹与方纹同样提高。"},
    {"pair_echo", "对子回声", 3, "全部揭开时有两组以上对子，第一组之外每组+40灵印。"},
    {"same_burst", "同号爆点", 3, "全部揭开时有四个及以上同号，超过三个的每个+100灵印。"},
    {"bargain_master", "讲价老手", 3, "随机天赋价格-10%。"},
    {"black_market_floor", "暗巷托底", 2, "提前卖出的命契若不值卖价，额外+40灵印。"},
    {"greedy_contract", "贪婪契约", 2, "商人报价倍率+0.12，但每次结算后契约印+40。"},
}};

// Weights run from 45 to 190, so the fallback of 100 for an unlisted id lies between the rare and
// the common rows. merchant_bonus also stands in the digit table with the same cap and text; keep
// the two rows in step.
constexpr std::array<PokerTalentRow, 43> kPokerTalents = {{
    {"poker_flush", "同花猎人", 4, 135, "同花与同花顺的倍率提高。"},
    {"poker_red_merge", "红色同花", 1, 135, "红心与方片算作同一种红色花色来凑同花。"},
    {"poker_black_merge", "黑色同花", 1, 135, "黑桃与梅花算作同一种黑色花色来凑同花。"},
    {"poker_straight", "顺子直觉", 4, 135, "顺子与同花顺的倍率提高。"},
    {"poker_long_straight", "长顺贪心", 3, 135, "顺子越长，额外倍率越高。"},
    {"poker_gap_straight", "断桥成路", 2, 45, "没有完整顺子时，只缺一张的顺子也按较低倍率计算。"},
    {"poker_straight_growth", "顺路复利", 3, 95, "结算出顺子后，之后的顺子收益继续成长。"},
    {"poker_run_stipend", "四连铺垫", 3, 155, "四张连牌给固定灵印；真正的顺子另有一笔小额底价。"},
    {"poker_straight_flush_growth", "虹桥誓约", 2, 95,
     "同花顺的倍率和固定奖励提高；出一次同花顺，顺子收益大幅成长。"},
    {"poker_chain_pair", "连对账本", 3, 135, "三连对与四连对的倍率提高。"},
    {"poker_pair", "成对藏品", 5, 135, "对子、三条、葫芦与四条的倍率提高。"},
    {"poker_same_growth", "重号火种", 3, 95, "结算出三张及以上同点后，同点收益继续成长。"},
    {"poker_same_stipend", "重号赏格", 3, 155, "三条与四条给固定灵印。"},
    {"poker_split_pair", "拆对子", 2, 45, "有两组以上对子时，对子、连对与三条的倍率提高。"},
    {"poker_red_black", "红黑誓约", 3, 135, "六张及以上同为红色或黑色时，最终倍率提高。"},
    {"poker_lonely_high", "孤牌之王", 2, 45, "只剩散牌时，也能拿到像样的倍率。"},
    {"poker_low_revolt", "低牌暴动", 3, 190, "五张及以上A到5时，基础价值与倍率提高。"},
    {"poker_royal_table", "宫廷压桌", 3, 190, "四张及以上J、Q、K时，基础价值与倍率提高。"},
    {"poker_face_value", "大牌收藏家", 3, 190, "J、Q、K的基础价值+5。"},
    {"poker_low_value", "小牌翻身", 4, 190, "A到5的基础价值+2。"},
    {"poker_face_weight", "贵族牌背", 3, 115, "命匣中每张J、Q、K多一份。"},
    {"poker_low_pack", "小牌牌包", 2, 115, "命匣中每张A到5多一份。"},
    {"poker_ace_pack", "A牌秘藏", 2, 115, "命匣中每张A多一份。"},
    {"poker_gold_cards", "金色牌背", 3, 115, "金色牌混入命匣，计分更高。"},
    {"poker_ghost_cards", "鬼牌碎角", 2, 45, "鬼牌混入命匣；揭开后由你指定它的点数与花色。"},
    {"poker_sealed_cards", "封蜡牌", 2, 45, "封蜡牌混入命匣：不能重拓，但价值更高。"},
    {"poker_debt_cards", "契印墨牌", 2, 45, "契印墨牌混入命匣：价值很高，结算时收回一部分。"},
    {"poker_transparent_cards", "透明牌", 2, 45, "透明牌混入命匣：揭开前你看得见，商人看不见。"},
    {"poker_copy_back", "复写牌背", 2, 45, "完整结算后，对子会把自己的点数复写进命匣。"},
    {"poker_tail_reroll", "断尾重排", 1, 45, "每回合第一张揭开的A到3，会换成命匣里的另一张牌。"},
    {"poker_mark_bet", "旧契记号", 3, 45,
     "每回合标记一个随机点数：出两张及以上倍率提高，一张也没有则倍率降低。"},
    {"poker_suit_faith", "花色信仰", 3, 45, "每回合偏爱一种随机花色：它的基础价值提高，五张及以上倍率提高。"},
    {"poker_route_merchant", "顺路商人", 3, 45, "商人看到四张连牌时，报价倍率+0.08。"},
    {"poker_extra_reroll", "换牌大师", 2, 45, "每回合多一次重拓。"},
    {"poker_suit_peek", "花色罗盘", 3, 45, "每回合开局多窥见一张暗牌的花色。"},
    {"poker_card_peek", "纹面窥探", 2, 45, "每回合开局多窥见一整张暗牌。"},
    {"poker_suit_ink", "变花墨水", 1, 45, "每回合一次，改写一张明牌的计分花色。"},
    {"poker_rank_up", "升点刻笔", 1, 45, "每回合一次，让一张明牌的计分点数+1。"},
    {"poker_rank_down", "降点刻笔", 1, 45, "每回合一次，让一张明牌的计分点数-1。"},
    {"poker_fake_card", "假牌术", 1, 45, "每回合一次，让商人把一张明牌看成假的点数。"},
    {"poker_insurance", "保险合同", 3, 45, "提前卖出低于真实价值时，退回差额的20%。"},
    {"poker_all_in", "孤契契台", 1, 45, "符纹台不能提前卖出；完整结算收益+30%。"},
    {"merchant_bonus", "议价凭印", 4, 135, "商人报价倍率+0.08。"},
}};

// The rows with max 0 sit in the middle of the table, between ordinary talents, so tell them apart
// by their max and not by position. base_value is shared with the digit table: the cap is 5 in
// both, while name and text differ.
constexpr std::array<TalentRow, 27> kMahjongTalents = {{
    {"mahjong_red_wild", "赤中庇佑", 1, "红中可以当作任意方纹；每级让牌墙多一张红中。"},
    {"mahjong_pair_bonus", "对子手感", 4, "对子、刻子与杠的奖励提高。"},
    {"mahjong_sequence_bonus", "顺子茶路", 4, "万、筒、条三门的顺子奖励提高。"},
    {"mahjong_triplet_bonus", "刻子重锤", 3, "刻子与杠的奖励提高。"},
    {"mahjong_color_bonus", "同色执念", 4, "同一门方纹越多奖励越高；清一色成阵更值钱。"},
    {"mahjong_honor_bonus", "字牌号令", 3, "风牌与箭牌的组合奖励提高。"},
    {"mahjong_seven_pairs", "七对手册", 2, "七对成阵的倍率提高，并计入对子奖励。"},
    {"mahjong_orphan_bonus", "幺九孤灯", 2, "幺九与字牌的奖励、十三幺的倍率提高。"},
    {"mahjong_wan_pack", "万字商路", 3, "牌墙中一万到九万各多一张。"},
    {"mahjong_tong_pack", "筒子钱庄", 3, "牌墙中一筒到九筒各多一张。"},
    {"mahjong_tiao_pack", "青条暗号", 3, "牌墙中一条到九条各多一张。"},
    {"mahjong_wind_pack", "四风牌阵", 2, "牌墙中东、南、西、北各多一张。"},
    {"mahjong_wind_any_triplet", "四风会盟", 0, "任意三张风牌都能凑成一组。"},
    {"gu_yan_old_ledger_winds", "旧账开四门", 0, "任意三张风牌都能凑成一组；成阵时倍率再加。"},
    {"qin_jiu_leave_table_token", "不等下一张", 0, "有红中时，未成阵的结算也有奖励；成阵时倍率再加。"},
    {"shen_wantang_blank_house", "白板立户", 0, "白板抬高未成阵的结算；成阵时倍率再加。"},
    {"luo_banxian_three_lamps", "三灯听魂", 0, "箭牌的奖励提高；成阵时倍率再加。"},
    {"story_merchant_blackmark", "商会黑记", 0, "商人报价倍率-0.1，事件压力随之加重。"},
    {"story_loan_blacklist", "黑伞拒贷", 0, "借贷上限-100，事件压力随之加重。"},
    {"mahjong_dragon_pack", "三元香火", 2, "牌墙中红中、发财、白板各多一张。"},
    {"mahjong_terminal_pack", "幺九命匣", 2, "牌墙中一万、九万、一筒、九筒、一条、九条各多一张。"},
    {"base_value", "镀金纹面", 5, "三种牌桌的基础价值都提高。"},
    {"mahjong_gold_cards", "金牌入库", 3, "金牌混入牌墙，每张在结算时+15灵印。"},
    {"mahjong_ghost_cards", "鬼牌入库", 2, "鬼牌混入牌墙，可以略打折扣当作任意方纹。"},
    {"mahjong_sealed_cards", "封印牌入库", 2, "封印牌混入牌墙：不能重拓，每张+35灵印。"},
    {"mahjong_debt_cards", "契印牌入库", 2, "契印牌混入牌墙：奖励很高，但会收回一部分。"},
    {"mahjong_transparent_cards", "透光牌膜", 2, "透光牌混入牌墙：揭开前看得见，但揭开前不计入。"},
}};

// The one place where the record keys are spelled; a renamed key changes all three catalogs at
// once.
Json talent_record(const char* id, const char* name, int64_t max, const char* desc) {
    return Json{{"id", id}, {"name", name}, {"max", max}, {"desc", desc}};
}

// A template because the tables differ in row type and length. It reads only the four shared
// fields, so a poker row's weight is dropped here, and the records keep the order of the rows.
template <class Rows>
std::vector<Json> build(const Rows& rows) {
    std::vector<Json> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(talent_record(row.id, row.name, row.max, row.desc));
    return out;
}

}  // namespace

// Built once and shared: the rest screen and the talent draw read them every round.
const std::vector<Json>& scratch_talent_catalog() {
    // A function-local static is filled on the first call, under the language's own guard against
    // two threads doing it together. The returned reference stays valid afterwards, and being
    // const it makes a caller copy a record before changing it.
    static const std::vector<Json> catalog = build(kScratchTalents);
    return catalog;
}

const std::vector<Json>& poker_talent_catalog() {
    static const std::vector<Json> catalog = build(kPokerTalents);
    return catalog;
}

const std::vector<Json>& mahjong_talent_catalog() {
    static const std::vector<Json> catalog = build(kMahjongTalents);
    return catalog;
}

// Looks the id up in the raw rows, since the records have no weight. "poker_low_value" gives 190
// and "poker_pair_peek" or any other id without a row gives 100, as does base_value, which only
// the other two tables list.
int64_t poker_talent_weight(std::string_view id) {
    for (const auto& row : kPokerTalents) {
        // With a string_view on one side this compares characters, not pointers, so the id may
        // come from any string.
        if (id == row.id) return row.weight;
    }
    return 100;
}

}  // namespace cindermoth::catalogs
