/*
 * Turns hand-written tables of card events, and card offers passed in by a caller, into JSON event
 * records with the keys id, title, desc, weight and choices. The tables take one path: a mode
 * string picks a table, records() walks it row by row, and build::choice() converts its choices.
 * The two deck events take another: the caller first has choices made from real cards, then passes
 * them to the matching event function, which adds a refusal and wraps them up. Both paths end in
 * the same record shape. Nothing here draws an event or applies an effect; effects are data for
 * whoever resolves the choice. The tables are the shared state, built once and read-only
 * afterwards.
 */
#include "core/data/card_events.h"

#include <vector>

#include "core/data/event_builder.h"
#include "core/platform/utf8.h"

namespace cindermoth::events {

namespace {

using ChoiceRow = build::TextChoice;

// One table row as it is written by hand. The strings are pointers to literals, so they live as
// long as the program and a copied row costs little beyond its choices vector. records() copies
// the four plain fields into the event unchanged, so whatever stands here is what the event
// carries.
struct EventRow {
    // Unique across both tables and the two deck events, and prefixed with the mode it belongs to.
    // A new row needs an id that none of them uses.
    const char* id;
    // Weights in the tables run from 70 to 120. The value goes into the record as it is, with no
    // scaling or normalising here, so a new row should be weighed against its neighbours.
    int64_t weight;
    const char* title;
    // Written as a raw string, so quotes and line breaks need no escapes. The first plain closing
    // parenthesis followed directly by a double quote ends it; the full-width brackets and curly
    // quotes in the Chinese text do not.
    const char* desc;
    // A choice lists its caption, its result line and its effects as JSON text. A price is
    // repeated by hand in all three: a caption with 45灵印 goes with 花45灵印 in the result and "gold":
    // -45 in the effects, so a changed price means three edits. Nothing compares them.
    std::vector<ChoiceRow> choices;
};

// ---- The rune table's deck -------------------------------------------------

const std::vector<EventRow>& poker_rows() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. In the effects, rank 1 is the ace and 11, 12 and 13 are J, Q and K. Each card entry
    // has its own count: four aces at count 1 and two aces at count 2 both add four cards. A
    // single tool may use "item" with a bare id, while several use "items" with counts. Where an
    // effects text runs over two lines, the break falls between JSON values, never inside a quoted
    // string.
    static const std::vector<EventRow> rows = {
        {"poker_discard_ace_box",
         120,
         "弃牌铁盒",
         R"(牌桌底下踢出一只生锈的铁盒，里面全是别人扔掉的A，纹面上还带着上一桌的余温。)",
         {
             {"四张A全拿走", R"(黑桃A、红心A、方片A、梅花A各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 1, "suit": "黑桃", "count": 1}, {"rank": 1, "suit": "红心", "count": 1},
                                  {"rank": 1, "suit": "方片", "count": 1}, {"rank": 1, "suit": "梅花", "count": 1}]})"},
             {"只拿黑桃A和红心A", R"(黑桃A、红心A各两张加入命匣。)",
              R"({"poker_cards": [{"rank": 1, "suit": "黑桃", "count": 2}, {"rank": 1, "suit": "红心", "count": 2}]})"},
         }},
        {"poker_discard_flush_pack",
         110,
         "细绳同花包",
         R"(一叠用细绳捆好的旧纹，每一捆都是同一种花色，绳结上写着“连着用”。)",
         {
             {"取黑桃那一串", R"(黑桃7、黑桃8、黑桃9各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 7, "suit": "黑桃", "count": 1}, {"rank": 8, "suit": "黑桃", "count": 1},
                                  {"rank": 9, "suit": "黑桃", "count": 1}]})"},
             {"取红心那一串", R"(红心10、红心J、红心Q各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 10, "suit": "红心", "count": 1}, {"rank": 11, "suit": "红心", "count": 1},
                                  {"rank": 12, "suit": "红心", "count": 1}]})"},
         }},
        {"poker_discard_pair_cache",
         105,
         "成双的旧纹",
         R"(几张磨毛了边的旧纹，不管丢到哪里，回来的时候总是成双成对。)",
         {
             {"拿两张7", R"(黑桃7、红心7各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 7, "suit": "黑桃", "count": 1}, {"rank": 7, "suit": "红心", "count": 1}]})"},
             {"拿两张K", R"(方片K、梅花K各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 13, "suit": "方片", "count": 1}, {"rank": 13, "suit": "梅花", "count": 1}]})"},
         }},
        {"poker_discard_gold_scrap",
         95,
         "金粉碎屑",
         R"(刮板边上积了一层金色拓印层的碎屑，轻轻一吹就闪。)",
         {
             {"掺进命匣", R"(金色牌背+1：金纹更常混进命匣。)", R"({"upgrade": {"poker_gold_cards": 1}})"},
             {"卖给侍者", R"(侍者称了称碎屑，付你35灵印。)", R"({"gold": 35})"},
         }},
        {"poker_discard_ghost_corner",
         80,
         "无点纹角",
         R"(一张纹只剩下一个角，看不出点数，也看不出花色，捏在手里却微微发烫。)",
         {
             {"把它塞进命匣", R"(鬼牌碎角+1：鬼纹混入命匣；契约印+35。)",
              R"({"upgrade": {"poker_ghost_cards": 1}, "debt_extra": 35})"},
             {"送给陆铁算盘", R"(陆铁算盘收下纹角，议价凭印+1：之后的报价更大方。)",
              R"({"upgrade": {"merchant_bonus": 1}})"},
         }},
        {"poker_discard_sealed_debt",
         90,
         "封蜡与契墨",
         R"(桌角并排立着两只小瓶，一瓶封蜡，一瓶契约墨水，瓶塞都没有塞紧。)",
         {
             {"取走封蜡", R"(封蜡牌+1：封印纹混入命匣，不能重拓，但价值更高。)",
              R"({"upgrade": {"poker_sealed_cards": 1}})"},
             {"取走契约墨水", R"(契印墨牌+1：契印纹混入命匣；另得45灵印。)",
              R"({"upgrade": {"poker_debt_cards": 1}, "gold": 45})"},
         }},
        {"poker_discard_clear_film",
         85,
         "一叠亮膜",
         R"(一叠薄得透光的亮膜，贴上纹面以后，只有翻纹的人看得见底下是什么。)",
         {
             {"贴进命匣", R"(透明牌+1：透明纹混入命匣，揭开前你看得见，商人看不见。)",
              R"({"upgrade": {"poker_transparent_cards": 1}})"},
             {"卖给陆铁算盘", R"(得25灵印，议价凭印+1：之后的报价更大方。)",
              R"({"gold": 25, "upgrade": {"merchant_bonus": 1}})"},
         }},
        {"poker_route_broker",
         105,
         "白手套牌路商",
         R"(戴白手套的掮客摊开几页牌谱：“牌路不卖运气，只卖算法。一页45灵印。”)",
         {
             {"买顺子路数（45灵印）", R"(花45灵印，顺子直觉+1：顺子与同花顺的倍率提高。)",
              R"({"gold": -45, "upgrade": {"poker_straight": 1}})"},
             {"买连对路数（45灵印）", R"(花45灵印，连对账本+1：三连对与四连对的倍率提高。)",
              R"({"gold": -45, "upgrade": {"poker_chain_pair": 1}})"},
             {"买同花路数（45灵印）", R"(花45灵印，同花猎人+1：同花与同花顺的倍率提高。)",
              R"({"gold": -45, "upgrade": {"poker_flush": 1}})"},
             {"买同点路数（45灵印）", R"(花45灵印，成对藏品+1：对子、三条、葫芦与四条的倍率提高。)",
              R"({"gold": -45, "upgrade": {"poker_pair": 1}})"},
         }},
        {"poker_court_box",
         95,
         "宫廷旧纹匣",
         R"(一只掉了漆的旧匣子，躺着几张人物纹，王冠上的金线还没有褪完。)",
         {
             {"拿三张J", R"(黑桃J、红心J、方片J各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 11, "suit": "黑桃", "count": 1}, {"rank": 11, "suit": "红心", "count": 1},
                                  {"rank": 11, "suit": "方片", "count": 1}]})"},
             {"拿一张Q和两张K", R"(梅花Q、黑桃K、红心K各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 12, "suit": "梅花", "count": 1}, {"rank": 13, "suit": "黑桃", "count": 1},
                                  {"rank": 13, "suit": "红心", "count": 1}]})"},
             {"学宫廷压桌的手法", R"(宫廷压桌+1：四张及以上J、Q、K时，基础价值与倍率提高。)",
              R"({"upgrade": {"poker_royal_table": 1}})"},
         }},
        {"poker_low_stall",
         100,
         "小牌摊",
         R"(巷口的小摊从A一路摆到5，摊主说小牌便宜，凑得够多也能掀桌。)",
         {
             {"买A到5牌包（35灵印）", R"(花35灵印，小牌牌包+1：命匣中每张A到5多一份。)",
              R"({"gold": -35, "upgrade": {"poker_low_pack": 1}})"},
             {"只买A（35灵印）", R"(花35灵印，A牌秘藏+1：命匣中每张A多一份。)",
              R"({"gold": -35, "upgrade": {"poker_ace_pack": 1}})"},
             {"助长低牌暴动", R"(低牌暴动+1：五张及以上A到5时，基础价值与倍率提高。)",
              R"({"upgrade": {"poker_low_revolt": 1}})"},
         }},
        {"poker_relic_666_dice",
         85,
         "发黄的骨骰",
         R"(一枚发黄的骨骰，六个面里有三面刻着六；骰盒里还压着两件小工具。)",
         {
             {"收下666骨骰", R"(获得遗物666骨骰；契约印+66。)",
              R"({"upgrade": {"poker_relic_666": 1}, "debt_extra": 66})"},
             {"只拿盒里的工具", R"(获得透光镜和单纹退换券各一件。)",
              R"({"items": [{"id": "poker_peek_mirror", "count": 1}, {"id": "poker_single_reroll", "count": 1}]})"},
         }},
        {"poker_relic_noble_cane",
         80,
         "折断的贵族手杖",
         R"(一根折断的手杖，杖头嵌着J、Q、K的纹章。楼上有位贵客托人传话，说愿意替你出这笔钱。)",
         {
             {"花90灵印买下手杖", R"(花90灵印，获得遗物贵族手杖：J、Q、K的基础值翻倍。)",
              R"({"gold": -90, "upgrade": {"poker_relic_noble_cane": 1}})"},
             {"接受楼上贵客的资助", R"(获得遗物贵族手杖，另得50灵印；契约印+150。)",
              R"({"gold": 50, "upgrade": {"poker_relic_noble_cane": 1}, "debt_extra": 150})"},
             {"只拿人物纹补包", R"(获得人物纹补包一件。)", R"({"item": "poker_face_pack_item"})"},
         }},
        {"poker_relic_prism_crystal",
         70,
         "珍贵水晶",
         R"(一块贵重的水晶。隔着它看，每一张纹都在学最好的那一张说话。)",
         {
             {"花120灵印买下水晶", R"(花120灵印，获得遗物珍贵水晶：每张纹都按明面上最高的基础值计分。)",
              R"({"gold": -120, "upgrade": {"poker_relic_prism_crystal": 1}})"},
             {"赊账拿走水晶", R"(获得遗物珍贵水晶，契印墨牌+1；契约印+180。)",
              R"({"upgrade": {"poker_relic_prism_crystal": 1, "poker_debt_cards": 1}, "debt_extra": 180})"},
         }},
        {"poker_relic_pair_ring",
         90,
         "双生细戒",
         R"(两枚细戒指锁在一起，锁扣很小，一撬就开。)",
         {
             {"戴上双生戒", R"(获得遗物双生戒：每个对子都会抬高倍率；契约印+45。)",
              R"({"upgrade": {"poker_relic_pair_ring": 1}, "debt_extra": 45})"},
             {"拆开卖掉", R"(两枚戒指分开卖给侍者，得70灵印。)", R"({"gold": 70})"},
         }},
        // The burner's price is on nobody's lips: lighting it costs 55 that the
        // player only finds missing afterwards.
        {"poker_relic_suit_incense",
         85,
         "四花香炉",
         R"(一只刻着四种花色的香炉，炉边搁着两件小工具，香还没有点。)",
         {
             {"点燃香炉", R"(获得遗物四花香炉：四张同花也算一档较低的同花，真正的同花收益更高。)",
              R"({"gold": -55, "upgrade": {"poker_relic_suit_incense": 1}})"},
             {"只拿旁边的小工具", R"(获得换花墨水和同花凭印各一件。)",
              R"({"items": [{"id": "poker_suit_ink_item", "count": 1}, {"id": "poker_flush_chip", "count": 1}]})"},
         }},
        {"poker_relic_black_lantern",
         75,
         "黑焰灯笼",
         R"(一盏灯笼烧着黑色的火，照到黑桃和梅花的时候，火苗会跳一下。)",
         {
             {"提走灯笼", R"(获得遗物黑灯笼：四张及以上黑色纹时倍率提高；契约印+80。)",
              R"({"upgrade": {"poker_relic_black_lantern": 1}, "debt_extra": 80})"},
             {"让它照一次命匣", R"(黑桃7、梅花8、黑桃9各一张加入命匣。)",
              R"({"poker_cards": [{"rank": 7, "suit": "黑桃", "count": 1}, {"rank": 8, "suit": "梅花", "count": 1},
                                  {"rank": 9, "suit": "黑桃", "count": 1}]})"},
         }},
        {"poker_relic_red_contract",
         75,
         "红袖契",
         R"(一份红色袖口的契书，上面只写了一句：红花色是热钱。)",
         {
             {"签下红袖契", R"(获得遗物红袖契：四张及以上红色纹时基础值提高；契约印+75。)",
              R"({"upgrade": {"poker_relic_red_contract": 1}, "debt_extra": 75})"},
             {"收下侍者的小费", R"(得35灵印和压价契据一件。)", R"({"gold": 35, "item": "price_note"})"},
         }},
        {"poker_relic_low_bell",
         85,
         "尖声小铃",
         R"(一只声音尖细的小铃，一摇就替A到5叫好。)",
         {
             {"挂起小牌铃", R"(获得遗物小牌铃：A到5的基础值提高，五张及以上小牌时倍率提高；J、Q、K略降。)",
              R"({"upgrade": {"poker_relic_low_bell": 1}})"},
             {"换一份小牌补包", R"(获得小纹补包和升点刻笔各一件。)",
              R"({"items": [{"id": "poker_low_pack_item", "count": 1}, {"id": "poker_rank_up_item", "count": 1}]})"},
         }},
        {"poker_backroom_tool_bag",
         95,
         "后屋工具袋",
         R"(后屋的帘子掀开一角，有人递出一只布袋，里面全是只管一回合的小工具。)",
         {
             {"拿看纹套装", R"(获得透光镜和单纹退换券各一件。)",
              R"({"items": [{"id": "poker_peek_mirror", "count": 1}, {"id": "poker_single_reroll", "count": 1}]})"},
             {"拿改纹套装", R"(获得升点刻笔、降点刻笔和换花墨水各一件。)",
              R"({"items": [{"id": "poker_rank_up_item", "count": 1}, {"id": "poker_rank_down_item", "count": 1},
                            {"id": "poker_suit_ink_item", "count": 1}]})"},
             {"拿估价套装", R"(获得顺路凭印、成双凭印和同花凭印各一件。)",
              R"({"items": [{"id": "poker_straight_chip", "count": 1}, {"id": "poker_pair_chip", "count": 1},
                            {"id": "poker_flush_chip", "count": 1}]})"},
         }},
        {"poker_tool_crate",
         90,
         "符纹台工具箱",
         R"(侍者拖来一只符纹台的工具箱，顺口提醒：背包只装得下三件，别贪多。)",
         {
             {"买重洗纹券（34灵印）", R"(花34灵印，获得重洗纹券一件。)",
              R"({"gold": -34, "item": "poker_mulligan"})"},
             {"买金边印章（42灵印）", R"(花42灵印，获得金边印章一件。)",
              R"({"gold": -42, "item": "poker_gold_stamp"})"},
             {"买白芯釉（46灵印）", R"(花46灵印，获得白芯釉一件。)",
              R"({"gold": -46, "item": "poker_score_glaze"})"},
         }},
    };
    // Returned by reference, so a lookup copies none of the nested vectors; the const keeps
    // callers from changing rows that later calls will read again.
    return rows;
}

// ---- The square-pattern table's wall ------------------------------------------

const std::vector<EventRow>& mahjong_rows() {
    // The same row format as the poker table, with the effects limited to "gold", "upgrade" and
    // "debt_extra". The sign carries the direction: "gold": -30 is a price and "gold": 28 a
    // payment, "debt_extra": 55 adds to 契约印 and -35 takes some off. One choice may combine them,
    // as the 50灵印 for the contract ink does with an upgrade.
    static const std::vector<EventRow> rows = {
        {"mahjong_old_tile_box",
         120,
         "三格旧牌箱",
         R"(一只旧牌箱隔成三格，万字、筒子、条子各占一格，码得整整齐齐。)",
         {
             {"拿万字那一格（30灵印）", R"(花30灵印，万字商路+1：牌墙中一万到九万各多一张。)",
              R"({"gold": -30, "upgrade": {"mahjong_wan_pack": 1}})"},
             {"拿筒子那一格（30灵印）", R"(花30灵印，筒子钱庄+1：牌墙中一筒到九筒各多一张。)",
              R"({"gold": -30, "upgrade": {"mahjong_tong_pack": 1}})"},
             {"拿条子那一格（30灵印）", R"(花30灵印，青条暗号+1：牌墙中一条到九条各多一张。)",
              R"({"gold": -30, "upgrade": {"mahjong_tiao_pack": 1}})"},
         }},
        {"mahjong_red_zhong_temple",
         105,
         "红中小香堂",
         R"(墙角供着一座小香堂，香灰里埋着几张红中。)",
         {
             {"烧一炷红中香（45灵印）", R"(花45灵印，赤中庇佑+1：红中可以当作任意方纹，牌墙多一张红中。)",
              R"({"gold": -45, "upgrade": {"mahjong_red_wild": 1}})"},
             {"请一束三元香", R"(三元香火+1：牌墙中红中、发财、白板各多一张。)",
              R"({"upgrade": {"mahjong_dragon_pack": 1}})"},
             {"把香灰卖给侍者", R"(侍者收走香灰，付你28灵印。)", R"({"gold": 28})"},
         }},
        {"mahjong_four_winds_stall",
         105,
         "四风老摊",
         R"(一位老人把东、南、西、北四张风牌摆上摊子：“风向会变，牌也会。”)",
         {
             {"买四风一套（35灵印）", R"(花35灵印，四风牌阵+1：牌墙中东、南、西、北各多一张。)",
              R"({"gold": -35, "upgrade": {"mahjong_wind_pack": 1}})"},
             {"买幺九牌箱（35灵印）", R"(花35灵印，幺九命匣+1：牌墙中三门的一和九各多一张。)",
              R"({"gold": -35, "upgrade": {"mahjong_terminal_pack": 1}})"},
             {"听他讲孤张", R"(幺九孤灯+1：幺九与字牌的奖励、十三幺的倍率提高。)",
              R"({"upgrade": {"mahjong_orphan_bonus": 1}})"},
         }},
        {"mahjong_lacquer_tile_worker",
         110,
         "漆牌匠的小瓶",
         R"(漆牌匠摊开四只小瓶：金漆、封蜡、契约墨和透光膜，每一瓶都能让方纹换一副脸。)",
         {
             {"买金漆（40灵印）", R"(花40灵印，金牌入库+1：金牌混入牌墙，结算时多给灵印。)",
              R"({"gold": -40, "upgrade": {"mahjong_gold_cards": 1}})"},
             {"买透光膜（35灵印）", R"(花35灵印，透光牌膜+1：透光牌混入牌墙，揭开前看得见。)",
              R"({"gold": -35, "upgrade": {"mahjong_transparent_cards": 1}})"},
             {"用契约墨换灵印", R"(得50灵印，契印牌入库+1：契印牌混入牌墙，奖励很高，但会收回一部分。)",
              R"({"gold": 50, "upgrade": {"mahjong_debt_cards": 1}})"},
             {"赊一张鬼牌角", R"(鬼牌入库+1：鬼牌混入牌墙，可以当作任意方纹；契约印+55。)",
              R"({"upgrade": {"mahjong_ghost_cards": 1}, "debt_extra": 55})"},
         }},
        {"mahjong_rule_broker",
         115,
         "白手套规矩商",
         R"(戴白手套的掮客翻开一本计分簿：“方纹怎么算钱，规矩说了算。”)",
         {
             {"买顺子茶路（40灵印）", R"(花40灵印，顺子茶路+1：万、筒、条三门的顺子奖励提高。)",
              R"({"gold": -40, "upgrade": {"mahjong_sequence_bonus": 1}})"},
             {"买刻子重锤（40灵印）", R"(花40灵印，刻子重锤+1：刻子与杠的奖励提高。)",
              R"({"gold": -40, "upgrade": {"mahjong_triplet_bonus": 1}})"},
             {"买同色执念（45灵印）", R"(花45灵印，同色执念+1：同一门方纹越多奖励越高，清一色更值钱。)",
              R"({"gold": -45, "upgrade": {"mahjong_color_bonus": 1}})"},
             {"买字牌号令（35灵印）", R"(花35灵印，字牌号令+1：风牌与箭牌的组合奖励提高。)",
              R"({"gold": -35, "upgrade": {"mahjong_honor_bonus": 1}})"},
         }},
        {"mahjong_pair_manual",
         95,
         "对子薄册",
         R"(一本薄薄的手册，从头到尾只讲一件事：对子。)",
         {
             {"学对子的手感", R"(对子手感+1：对子、刻子与杠的奖励提高。)",
              R"({"upgrade": {"mahjong_pair_bonus": 1}})"},
             {"学七对手册（50灵印）", R"(花50灵印，七对手册+1：七对成阵的倍率提高，并计入对子奖励。)",
              R"({"gold": -50, "upgrade": {"mahjong_seven_pairs": 1}})"},
             {"卖掉手册", R"(手册卖了32灵印。)", R"({"gold": 32})"},
         }},
        {"mahjong_old_toad_charm",
         95,
         "金蟾钱串",
         R"(旧牌箱底下压着一串金蟾钱，蟾嘴里还衔着几枚铜钱。)",
         {
             {"买下钱串（75灵印）", R"(花75灵印，获得遗物聚财金蟾：灵印越多，方纹结算收益越高。)",
              R"({"gold": -75, "upgrade": {"mahjong_relic_gold_toad": 1}})"},
             {"拆下铜钱", R"(拆下的铜钱换了48灵印。)", R"({"gold": 48})"},
         }},
        {"mahjong_old_beggar_note",
         90,
         "白板下的旧契",
         R"(一张白板底下压着一份撕破的旧契，落款已经糊得看不清。)",
         {
             {"留下旧契", R"(获得遗物破碗契：灵印不多时，方纹结算会额外补一些。)",
              R"({"upgrade": {"mahjong_relic_beggar_bowl": 1}})"},
             {"拿它抵债", R"(契约印-35。)", R"({"debt_extra": -35})"},
         }},
        {"mahjong_old_ink_ruler",
         90,
         "量印短尺",
         R"(一把短尺，刻度专量特殊方纹上的印记。)",
         {
             {"留下墨尺（35灵印）", R"(花35灵印，获得遗物墨尺：特殊方纹越多，结算越高。)",
              R"({"gold": -35, "upgrade": {"mahjong_relic_ink_ruler": 1}})"},
             {"拿它换一瓶金漆", R"(金牌入库+1：金牌混入牌墙，结算时多给灵印。)",
              R"({"upgrade": {"mahjong_gold_cards": 1}})"},
         }},
    };
    // The rows outlive the call because they are static; a plain local vector would leave this
    // reference dangling.
    return rows;
}

// Makes new JSON from the rows on every call, in table order, so a caller may change its copy
// without touching the table. No refusal is added here, unlike in the deck events: a row offers
// exactly the choices it lists, and one that should have a free way out must spell it out.
std::vector<Json> records(const std::vector<EventRow>& rows) {
    std::vector<Json> events;
    // One record comes out per row, so the final size is known and the vector does not have to
    // move finished records while it grows.
    events.reserve(rows.size());
    // Taken by reference, since a copied row would also copy its whole choices vector.
    for (const EventRow& row : rows) {
        // Declared inside the loop so that each event starts with an empty list. Starting from an
        // explicit array also keeps "choices" a list when a row has a single choice or none.
        Json choices = Json::array();
        // The JSON order follows the row's order, so moving a choice in the table also moves it in
        // the event.
        for (const ChoiceRow& choice : row.choices) choices.push_back(build::choice(choice));
        // The choices are moved in because this pass no longer needs them and the next one
        // declares its own.
        events.push_back(Json{{"id", row.id},
                              {"title", row.title},
                              {"desc", row.desc},
                              {"weight", row.weight},
                              {"choices", std::move(choices)}});
    }
    return events;
}

// The deck events keep the player's deck as it is when turned down.
Json refusal(const char* text) {
    // Has the same text, result and effects keys as the fusion and trim choices, so a reader needs
    // no special case. The effects are an empty object rather than a missing key: turning the
    // offer down costs no 灵印 and changes no card.
    return Json{{"text", text}, {"result", "保留当前命匣"}, {"effects", Json::object()}};
}

// Shared by the fusion and trim events, so one edit changes both. It is on the same scale as the
// table weights, where 85 is in the middle of the 70 to 120 range, and has the same type as the
// row field.
constexpr int64_t kDeckEventWeight = 85;

}  // namespace

// Returns the table events alone. The fusion and trim events are missing from the list because
// they depend on cards of the current deck, which the caller has to supply.
std::vector<Json> poker_card_discovery_events() {
    return records(poker_rows());
}

std::vector<Json> mahjong_card_discovery_events() {
    return records(mahjong_rows());
}

// The mode is compared exactly, so "Poker" with a capital matches neither branch. A mode without
// card events is no error: it gets an empty list, which callers must be ready for. A new mode
// needs its own table and a branch here.
std::vector<Json> card_discovery_events(std::string_view game_mode) {
    if (game_mode == "poker") return poker_card_discovery_events();
    if (game_mode == "mahjong") return mahjong_card_discovery_events();
    return {};
}

// Builds one finished choice for poker_fusion_event(). The cards go into the effects exactly as
// passed and the strings only into the shown text, so the caller must keep each label and name in
// step with its card. Nothing checks that the two cards differ or that the fused one follows from
// them.
Json poker_fusion_choice(const Json& left, const Json& right, const Json& fused,
                         const std::string& left_label, const std::string& right_label,
                         const std::string& left_name, const std::string& right_name,
                         const std::string& fused_name) {
    // Caption and effect take the price from one constant, with opposite signs: at a price of 50
    // the caption would read 50灵印 and the effect would be "gold": -50. The cast makes the argument
    // match %lld whatever integer type the constant has. The effects name two cards to remove and
    // one to add, so a deck of 40 would end at 39. The fused card goes under
    // "poker_special_cards", a key the table rows do not use.
    return Json{
        {"text", utf8::format("合成%s + %s（%lld灵印）", left_label.c_str(), right_label.c_str(),
                              static_cast<long long>(POKER_FUSION_PRICE))},
        {"result",
         utf8::format("%s和%s从命匣中取出，压成一张%s放回。高分纹计算基础分时，会把自身点数再算一次。",
                      left_name.c_str(), right_name.c_str(), fused_name.c_str())},
        {"effects", Json{{"gold", -POKER_FUSION_PRICE},
                         {"poker_remove_cards", Json::array({left, right})},
                         {"poker_special_cards", Json::array({fused})}}},
    };
}

// Expects offers that are already complete choices, such as those from poker_fusion_choice(), and
// copies them without looking inside. Their number is up to the caller, whatever the description
// says about five cards.
Json poker_fusion_event(const std::vector<Json>& offers) {
    Json choices = Json::array();
    for (const Json& offer : offers) choices.push_back(offer);
    // Added after the offers, so the refusal is always last: with two offers it is the third
    // choice. With no offers it is the only one, and the event still has something to pick.
    choices.push_back(refusal("暂时不合"));
    return Json{{"id", "poker_mystic_fusion"},
                {"title", "斗篷合纹商"},
                {"desc",
                 "一个裹着斗篷的商人从你的命匣里随手抽出五张纹，在桌上摊开："
                 "“我只做一件事：把两张压成一张，更贵的那张。”"},
                {"weight", kDeckEventWeight},
                {"choices", std::move(choices)}};
}

// The trim counterpart of poker_fusion_choice(). One label serves both the caption and the result
// line, so it has to read well in either sentence, and it must describe the card passed beside it.
Json poker_trim_choice(const Json& card, const std::string& label) {
    // The single card is still wrapped in an array, so "poker_remove_cards" has the same list
    // shape here as in a fusion, which removes two. No card is added in return, so a deck of 40
    // would end at 39 here too.
    return Json{
        {"text", utf8::format("删掉%s（%lld灵印）", label.c_str(), static_cast<long long>(POKER_TRIM_PRICE))},
        {"result", utf8::format("之后的命匣里少一张%s。", label.c_str())},
        {"effects", Json{{"gold", -POKER_TRIM_PRICE}, {"poker_remove_cards", Json::array({card})}}},
    };
}

// Works like poker_fusion_event(), for choices from poker_trim_choice(): the offers keep the
// caller's order and are not checked for duplicates, so the same card passed twice would be listed
// twice.
Json poker_trim_event(const std::vector<Json>& offers) {
    Json choices = Json::array();
    for (const Json& offer : offers) choices.push_back(offer);
    // The caption differs from the fusion event's refusal, while the result line and the empty
    // effects come from the same helper and stay alike in both.
    choices.push_back(refusal("不删"));
    return Json{{"id", "poker_card_trimmer"},
                {"title", "削纹匠"},
                {"desc", "削纹匠把五张纹排在木板上，用刀背敲了敲：“命匣薄一点，剩下的每一张才更值钱。”"},
                {"weight", kDeckEventWeight},
                {"choices", std::move(choices)}};
}

}  // namespace cindermoth::events
