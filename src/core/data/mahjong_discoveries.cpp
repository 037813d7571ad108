// The square-pattern table's own discoveries. Most sell a relic for gold,
// give away the relic's talent, or trade gold now for debt later.

#include "core/data/mahjong_discoveries.h"

#include <initializer_list>
#include "core/data/event_builder.h"

namespace cindermoth::events {

namespace {

using build::Choice;
using build::event;

// Turns a list of ids into an "upgrade" object with one level for each, so
// up({"mahjong_relic_jade_abacus"}) becomes {"mahjong_relic_jade_abacus": 1}. An empty list gives
// an empty object. Nothing checks the spelling: an id that differs from the one the scoring looks
// up still builds a normal-looking choice, but the scoring will not see it.
Json up(std::initializer_list<const char*> ids) {
    Json levels = Json::object();
    // Assigns the level instead of adding to it, so an id listed twice still comes out as 1.
    for (const char* id : ids) levels[id] = 1;
    return levels;
}

// In the payloads a negative "gold" is the price and a positive one a gift, while a positive
// "debt_extra" adds to the contract debt. Prices stand in the button text, the result line and the
// payload, so a new price has to go into all three. The copper mirror and the moon gate offer the
// same talent on both choices; what the 50 gold buys there is the relic. That relic pays only on
// suitable hands: the scoring wants at least three pairs for the mirror and three runs for the
// moon gate.
std::vector<Json> table_events() {
    return {
        event("mahjong_table_missing_fourth", 145, "三缺一",
              "三个老契客围着方桌坐着，风牌已经摆好，只等第四个人落座。",
              {{"坐东风位（40灵印）", "支付40灵印，获得遗物四风铃和天赋四风牌阵。",
                Json{{"gold", -40}, {"upgrade", up({"mahjong_relic_four_wind_bell", "mahjong_wind_pack"})}}},
               {"只听他们报牌", "获得天赋：顺子茶路。", Json{{"upgrade", up({"mahjong_sequence_bonus"})}}},
               {"把座位让出去（谢礼24灵印）", "获得24灵印谢礼。", Json{{"gold", 24}}}}),
        event("mahjong_table_red_lantern", 140, "红灯笼下", "一盏红灯笼挂在桌角，灯下的红中亮得像要烧起来。",
              {{"系上红灯牌坠（60灵印）", "支付60灵印，获得遗物红灯牌坠和天赋赤中庇佑。",
                Json{{"gold", -60}, {"upgrade", up({"mahjong_relic_red_lantern", "mahjong_red_wild"})}}},
               {"取一撮三元香灰", "获得天赋：三元香火、字牌号令。",
                Json{{"upgrade", up({"mahjong_dragon_pack", "mahjong_honor_bonus"})}}}}),
        event("mahjong_table_drawn_round", 130, "流局老手", "一个只打流局的老手，能给每一张散牌报出价钱。",
              {{"学流局算法（45灵印）", "支付45灵印，获得遗物青玉算盘。",
                Json{{"gold", -45}, {"upgrade", up({"mahjong_relic_jade_abacus"})}}},
               {"接一份小保契", "获得38灵印；契约印+35。", Json{{"gold", 38}, {"debt_extra", 35}}}}),
        event("mahjong_table_gold_toad", 135, "筹码上的金蟾", "一只金蟾蹲在筹码堆上，嘴里衔着一枚铜钱。",
              {{"请金蟾回家（80灵印）", "支付80灵印，获得遗物聚财金蟾。",
                Json{{"gold", -80}, {"upgrade", up({"mahjong_relic_gold_toad"})}}},
               {"只取它嘴里的铜钱", "获得55灵印；契约印+45。",
                Json{{"gold", 55}, {"debt_extra", 45}}}}),
        event("mahjong_table_pair_mirror", 130, "成双铜镜", "一面铜镜，照进去的每一张方纹都成了一对。",
              {{"买下铜镜（50灵印）", "支付50灵印，获得遗物对子铜镜和天赋对子手感。",
                Json{{"gold", -50}, {"upgrade", up({"mahjong_relic_pair_mirror", "mahjong_pair_bonus"})}}},
               {"学镜边的口诀", "获得天赋：对子手感。", Json{{"upgrade", up({"mahjong_pair_bonus"})}}}}),
        event("mahjong_table_moon_gate", 130, "月门牌谱", "一本牌谱画成半开的月门，门里是一串连着的顺子。",
              {{"收下月门牌谱（50灵印）", "支付50灵印，获得遗物月门牌谱和天赋顺子茶路。",
                Json{{"gold", -50}, {"upgrade", up({"mahjong_relic_moon_gate", "mahjong_sequence_bonus"})}}},
               {"只抄三行", "获得天赋：顺子茶路。", Json{{"upgrade", up({"mahjong_sequence_bonus"})}}}}),
    };
}

// Several of these relics can also be had from the other two lists on other terms: the jade abacus
// costs 50 here and 45 at the table, and the gold toad costs debt here instead of gold. The ids
// must match letter for letter across the lists, since the scoring knows a relic by its id alone.
// It asks only whether the level is above zero, so a relic gained a second time adds nothing to a
// hand's score. Talents such as mahjong_orphan_bonus differ: the scoring multiplies by their
// level.
std::vector<Json> alley_events() {
    return {
        event("mahjong_alley_lacquer_worker", 145, "雨夜漆匠",
              "雨夜的巷口支着一个漆匠摊，漆盒里的方纹泛着金光。",
              {{"买漆木牌盒（55灵印）", "支付55灵印，获得遗物漆木牌盒和天赋金牌入库、透光牌膜。",
                Json{{"gold", -55},
                     {"upgrade",
                      up({"mahjong_relic_lacquer_box", "mahjong_gold_cards", "mahjong_transparent_cards"})}}},
               {"赊一盒契印墨", "获得55灵印和天赋契印牌入库；契约印+80。",
                Json{{"gold", 55}, {"upgrade", up({"mahjong_debt_cards"})}, {"debt_extra", 80}}}}),
        event("mahjong_alley_orphan_lamp", 135, "幺九纸灯", "一盏纸灯，灯面画满了幺九和字牌。",
              {{"点亮纸灯（45灵印）", "支付45灵印，获得遗物幺九纸灯和天赋幺九命匣。",
                Json{{"gold", -45}, {"upgrade", up({"mahjong_relic_orphan_lamp", "mahjong_terminal_pack"})}}},
               {"偷走灯芯", "获得天赋：幺九孤灯；契约印+35。",
                Json{{"upgrade", up({"mahjong_orphan_bonus"})}, {"debt_extra", 35}}}}),
        event(
            "mahjong_alley_jade_abacus_pawn", 130, "当铺里的青玉算盘",
            "当铺柜台上压着一副青玉算盘，当票已经过期。",
            {{"赎回青玉算盘（50灵印）", "支付50灵印，获得遗物青玉算盘。",
              Json{{"gold", -50}, {"upgrade", up({"mahjong_relic_jade_abacus"})}}},
             {"把算盘再当一次", "获得70灵印；契约印+85。", Json{{"gold", 70}, {"debt_extra", 85}}}}),
        event("mahjong_alley_beggar_bowl", 135, "缺口的破碗",
              "墙根放着一只缺了口的破碗，碗底压着一张小小的契。",
              {{"捡起碗里的契", "获得遗物破碗契。", Json{{"upgrade", up({"mahjong_relic_beggar_bowl"})}}},
               {"往碗里放20灵印", "支付20灵印，契约印-50。", Json{{"gold", -20}, {"debt_extra", -50}}}}),
        event("mahjong_alley_ink_ruler", 135, "量墨人", "一个量墨人握着一把黑尺，说什么墨都量得出深浅。",
              {{"买下黑尺（45灵印）", "支付45灵印，获得遗物墨尺和天赋金牌入库。",
                Json{{"gold", -45}, {"upgrade", up({"mahjong_relic_ink_ruler", "mahjong_gold_cards"})}}},
               {"请他量一次契印墨", "获得40灵印和天赋契印牌入库。",
                Json{{"gold", 40}, {"upgrade", up({"mahjong_debt_cards"})}}}}),
        event("mahjong_alley_rich_guest_leftovers", 120, "阔客撒下的筹码",
              "一位阔客起身离场，随手撒了一地筹码。",
              {{"捡起筹码", "获得85灵印；契约印+95。", Json{{"gold", 85}, {"debt_extra", 95}}},
               // He only speaks of the toad; what the favour costs shows up in the debts later.
               {"追上去问规矩", "他指了条通往金蟾的路：获得遗物聚财金蟾。",
                Json{{"upgrade", up({"mahjong_relic_gold_toad"})}, {"debt_extra", 60}}}}),
    };
}

// The rule revision is the one event of this list with three choices, and each is a free talent.
// What a level is worth depends on the hand: in the partial score a sequence level adds 6 for each
// run, a triplet level 10 for each triplet, and an honour level 10 for each honour triplet, with
// more for dragons and winds. The sequence and triplet levels also raise the multiplier of a
// standard win, by 0.4 and 0.3.
std::vector<Json> ledger_events() {
    return {
        event("mahjong_ledger_thirteen_orphans", 140, "十三孤张",
              "一页没归档的纸，写的全是十三张孤零零的幺九。",
              {{"抄下这一页（50灵印）", "支付50灵印，获得遗物幺九纸灯和天赋幺九命匣。",
                Json{{"gold", -50}, {"upgrade", up({"mahjong_relic_orphan_lamp", "mahjong_terminal_pack"})}}},
               {"只抄旁注", "获得天赋：幺九孤灯。", Json{{"upgrade", up({"mahjong_orphan_bonus"})}}}}),
        event(
            "mahjong_ledger_pure_suit_contract", 135, "划掉的清一色条款",
            "一条被划掉的旧条款：清一色成阵时，工坊要多付一笔。",
            {{"拓一份旧条款（55灵印）", "支付55灵印，获得遗物清一色旧契和天赋同色执念。",
              Json{{"gold", -55}, {"upgrade", up({"mahjong_relic_pure_suit_seal", "mahjong_color_bonus"})}}},
             {"改成对自己有利", "获得天赋：同色执念；契约印+40。",
              Json{{"upgrade", up({"mahjong_color_bonus"})}, {"debt_extra", 40}}}}),
        event("mahjong_ledger_tile_rule_revision", 130, "没盖章的牌规修订",
              "一份没盖章的修订稿，改的是顺子、刻子和字牌的算法。",
              {{"改顺子条", "获得天赋：顺子茶路。", Json{{"upgrade", up({"mahjong_sequence_bonus"})}}},
               {"改刻子条", "获得天赋：刻子重锤。", Json{{"upgrade", up({"mahjong_triplet_bonus"})}}},
               {"改字牌条", "获得天赋：字牌号令。", Json{{"upgrade", up({"mahjong_honor_bonus"})}}}}),
        event(
            "mahjong_ledger_wealth_multiplier", 135, "阔客的倍率表",
            "一张只给阔客看的财运倍率表，夹在账册最后一页。",
            {{"抄下倍率表（70灵印）", "支付70灵印，获得遗物聚财金蟾。",
              Json{{"gold", -70}, {"upgrade", up({"mahjong_relic_gold_toad"})}}},
             {"把表卖给阔客", "获得90灵印；契约印+110。", Json{{"gold", 90}, {"debt_extra", 110}}}}),
        event("mahjong_ledger_pair_clause", 125, "写了两遍的账页", "这页账上，每一个数字都写了两遍。",
              {{"拓下双写条款", "获得遗物对子铜镜和天赋对子手感。",
                Json{{"upgrade", up({"mahjong_relic_pair_mirror", "mahjong_pair_bonus"})}}},
               {"只取半条", "获得天赋：七对手册。", Json{{"upgrade", up({"mahjong_seven_pairs"})}}}}),
        event("mahjong_ledger_special_ink", 130, "特殊方纹新规",
              "一页新规，写着金牌、鬼牌、封牌和契印牌该怎么算。",
              {{"抄下墨规（45灵印）", "支付45灵印，获得遗物墨尺。",
                Json{{"gold", -45}, {"upgrade", up({"mahjong_relic_ink_ruler"})}}},
               {"划掉契印催收条", "获得遗物漆木牌盒；契约印+60。",
                Json{{"upgrade", up({"mahjong_relic_lacquer_box"})}, {"debt_extra", 60}}}}),
    };
}

}  // namespace

// The kind is matched exactly, including case. Each call builds its whole list anew and hands it
// over by value, so a caller can filter or edit the records without touching anyone else's; one
// that needs them often should keep the result.
std::vector<Json> mahjong_discovery_event_catalog(std::string_view kind) {
    if (kind == "table") return table_events();
    if (kind == "alley") return alley_events();
    if (kind == "ledger") return ledger_events();
    // An unknown kind is not treated as an error; the caller gets an empty list and must check for
    // that before it draws from it.
    return {};
}

}  // namespace cindermoth::events
