// The common encounters of the table, alley and ledger discoveries, and how
// each table draws its discovery lists from them. The square-pattern table
// hears the common encounters only faintly: they come filtered and at a
// fraction of their weight, behind its own.

#include "core/data/discovery_catalog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/data/card_events.h"
#include "core/data/events.h"
#include "core/data/mahjong_discoveries.h"
#include "core/data/event_builder.h"

namespace cindermoth::events {

namespace {

using build::Choice;
using build::event;

// Stands for the choice that changes nothing, such as refusing the loan or leaving the lot box
// alone. The effects value stays an object with no keys, so it has the same shape as in the
// choices that do something, and a refusal is marked by having no keys rather than by a special
// value.
Json none() {
    return Json::object();
}

// Builds the list for the plural "items" effect, which a choice uses when it hands over two tools
// at once; a single tool goes under "item" as a bare id string instead. The two shapes differ, so
// moving a choice from one key to the other means changing its value as well.
Json items(std::initializer_list<const char*> ids) {
    Json list = Json::array();
    // Every entry counts one piece, and ids are neither merged nor checked. items({"price_note",
    // "debt_charm"}) gives two records in that order, each with count 1; naming the same id twice
    // would give two records of one, not one record of two.
    for (const char* id : ids) list.push_back(Json{{"id", id}, {"count", 1}});
    return list;
}

// The small tricks a lucky draw or a bought receipt can turn into.
Json small_tricks(bool with_last_cut) {
    // The order follows the list of tricks in the choices' result texts: quote, base score, next
    // round's extra re-scratch, pair, straight, same digit. Those texts are written by hand, so an
    // id added or removed here must be matched in each choice that draws from the pool. Choices
    // with "random_upgrade_count" 2 promise two different tricks, so the pool needs at least two
    // distinct ids; it has six, or seven with the last cut.
    Json pool = Json::array(
        {"merchant_hint_small", "base_value", "next_reroll", "pair_bonus", "straight_bonus", "same_bonus"});
    // Only the ledger's choices ask for this seventh trick. It goes at the end, where their result
    // texts name it too. The alley's leaded chips also offer it, but write out their own pool
    // because they leave out the straight trick.
    if (with_last_cut) pool.push_back("last_cut");
    return pool;
}

// Builds the table's encounters afresh on each call, so a caller may alter the records without
// touching a later call's. The number after the id is the weight, from 85 to 125 here, and it is
// always given. What a choice does lies in its effects alone; the result text beside it is plain
// wording, so a changed amount has to be changed in both. Each encounter keeps at least one choice
// with no negative "gold", which leaves an answer for a player with an empty purse.
std::vector<Json> table_events() {
    // Delayed outcomes come in two forms. The loan to the young borrower takes 60 gold at once and
    // notes the same 60 in "stranger_loan", with "stranger_due" 4 for the four rounds in its text.
    // The blue-robed player's stake instead names a follow-up encounter in "queue_event" and the
    // wait in "queue_delay", here 3. Such a follow-up id is not an entry of this list, so it
    // cannot be found here as an ordinary encounter.
    return {
        event("table_borrower_aqi", 125, "借本钱的阿七",
              "一个年轻契客攥着空钱袋凑过来，自称阿七。他说下一桌稳赢，只差一笔本钱，眼神却一直往门口飘。",
              {{"借他60灵印", "支付60灵印。四回合后阿七会回来跟你结这笔账。",
                Json{{"gold", -60}, {"stranger_loan", 60}, {"stranger_due", 4}}},
               {"给他20灵印打发走", "支付20灵印。台边记下你的人情，商人报价提高3%。",
                Json{{"gold", -20}, {"upgrade", Json{{"merchant_hint_small", 1}}}}},
               {"拒绝", "你摇摇头，阿七悻悻走开。", none()}}),
        event("table_qingyi_player", 105, "青衣契客",
              "一位青衣契客安静地理着契券，手法稳得出奇。她说只缺一点本钱，三回合后给你一个结果。",
              {{"押她45灵印", "支付45灵印。三回合后她会回来。",
                Json{{"gold", -45}, {"queue_event", "qingyi_return"}, {"queue_delay", 3}}},
               {"只问她台面风向", "她低声点了几句，商人报价提高5%。",
                Json{{"upgrade", Json{{"merchant_hint", 1}}}}}}),
        event("table_old_woman", 95, "只看一二的老妪",
              "角落里的老妪从不看大数，只盯着每张契上的1和2，嘴里念念有词。",
              {{"听她说完", "获得天赋：镀金一号。", Json{{"upgrade", Json{{"gold_one", 1}}}}},
               {"买下她的旧筹码", "支付35灵印，获得天赋：对子收藏家。",
                Json{{"gold", -35}, {"upgrade", Json{{"pair_bonus", 1}}}}}}),
        event(
            "table_red_sleeve", 100, "红袖奉茶", "红袖侍者端来三盏茶，说每一盏都能让人在下一桌上换一种心思。",
            {{"喝醒神茶", "下回合多偷看1格；契约印+20。", Json{{"next_peek", 1}, {"debt_extra", 20}}},
             {"喝壮胆茶", "获得30灵印；契约印+35。", Json{{"gold", 30}, {"debt_extra", 35}}},
             {"只闻一闻", "侍者笑着塞给你8灵印茶钱，没有风险。", Json{{"gold", 8}}}}),
        event("table_split_pot", 90, "邻桌分彩", "邻桌为一笔彩头吵得不可开交，见你是外人，硬要你来评理。",
              {{"判给沉默的那位", "沉默的人分你35灵印。", Json{{"gold", 35}}},
               {"按规矩平分", "账房记下你的公道，契约印-30。", Json{{"debt_extra", -30}}}}),
        event("table_cold_dealer", 85, "冷面荷官",
              "冷面荷官推来一枚穿孔筹码，说贴着它能听见拓印层下面的声音。",
              {{"花30灵印买下", "支付30灵印，获得透光灯。", Json{{"gold", -30}, {"item", "peek_lamp"}}},
               {"拿一条规矩换它", "荷官改了你账上的一行，契约印-25。", Json{{"debt_extra", -25}}}}),
        event("table_lucky_drawer", 110, "签匣小技", "桌角摆着一只小签匣，每支签上都刻着一门小手艺。",
              {{"花35灵印抽一签", "支付35灵印，随机获得一门小技：报价、底分、下回合重拓、对子、顺子或同号。",
                Json{{"gold", -35}, {"random_upgrade_pool", small_tricks(false)}}},
               {"赊账抽两签", "随机获得两门不同的小技；契约印+80。",
                Json{{"random_upgrade_pool", small_tricks(false)},
                     {"random_upgrade_count", 2},
                     {"debt_extra", 80}}},
               {"不抽", "你把签匣推了回去。", none()}}),
        event("table_tool_plate", 105, "无人认领的托盘", "侍者端着一盘没人认领的小道具，说你可以挑一样带走。",
              {{"拿压价契据", "获得压价契据。", Json{{"item", "price_note"}}},
               {"拿清债符", "支付20灵印，获得清债符。", Json{{"gold", -20}, {"item", "debt_charm"}}},
               {"拿赊账券", "获得赊账券。", Json{{"item", "credit_ticket"}}}}),
        event("table_side_bet", 100, "邻桌的边注",
              "邻桌有人押你会贪，赌你下一张契一定揭到底。他愿意先把彩头放在你面前。",
              {{"接下边注", "获得50灵印；契约印+65。", Json{{"gold", 50}, {"debt_extra", 65}}},
               {"拿它换消息", "对方透了点底，商人报价提高5%。",
                Json{{"upgrade", Json{{"merchant_hint", 1}}}}}}),
        event("table_scraper_vendor", 95, "卖刻笔的老人",
              "一个老人只卖带缺口的旧刻笔，说缺口才是吃饭的本事。",
              {{"买一支旧刻笔", "支付25灵印，下回合多一次重拓。", Json{{"gold", -25}, {"next_reroll", 1}}},
               {"买一包引路粉", "获得引路粉。", Json{{"item", "guide_powder"}}}}),
        event("table_gold_dust_bowl", 90, "金粉小碗", "桌边有只小碗，碗底浮着一层薄薄的金粉。",
              {{"蘸一点金粉", "获得金粉刷。", Json{{"item", "gold_brush"}}},
               {"把碗卖掉", "获得28灵印。", Json{{"gold", 28}}}}),
        event("table_quiet_tutor", 95, "沉默的先生",
              "一位先生一言不发，在桌布上画了三种纹路，示意你只能学一种。",
              {{"学顺子", "获得天赋：顺子狂热。", Json{{"upgrade", Json{{"straight_bonus", 1}}}}},
               {"学同号", "获得天赋：同号回响池。", Json{{"upgrade", Json{{"same_bonus", 1}}}}},
               {"学对子", "获得天赋：对子收藏家。", Json{{"upgrade", Json{{"pair_bonus", 1}}}}}}),
        event("table_empty_winner_seat", 90, "得胜者的空座",
              "一张被磨得发亮的空座，据说坐过一位赢走了的人。没人敢坐，也没人敢搬走。",
              {{"坐一会儿", "获得天赋：镀金拓印层；契约印+25。",
                Json{{"upgrade", Json{{"base_value", 1}}}, {"debt_extra", 25}}},
               {"只摸摸椅背", "椅缝里落出20灵印。", Json{{"gold", 20}}}}),
        event("table_second_floor_note", 90, "二楼的字条",
              "一张没有署名的字条从楼上飘下，上面只夸了一件事：揭开最后一格的那一刀。",
              {{"收下字条", "获得天赋：最后一刀。", Json{{"upgrade", Json{{"last_cut", 1}}}}},
               {"交给契商", "契商记下你的好意，商人报价提高5%。",
                Json{{"upgrade", Json{{"merchant_hint", 1}}}}}}),
        event("table_lost_family_ring", 85, "筹码下的旧戒指",
              "你在一堆筹码下摸到一枚旧戒指，内圈刻着一个家姓。",
              {{"交给侍者寻找失主", "失主托账房还你人情，契约印-35。", Json{{"debt_extra", -35}}},
               {"当掉戒指", "获得60灵印；契约印+70。", Json{{"gold", 60}, {"debt_extra", 70}}}}),
    };
}

// The alley's list follows the same pattern, with weights from 80 to 115. Its bargains lean on
// "debt_extra": a positive number adds to the contract debt and a negative one takes some off, so
// 90 gold from the pawn shop comes with 120 more debt, while stamping on the umbrella seal removes
// 25. No choice here is an empty refusal, yet each encounter still has one that takes no gold.
std::vector<Json> alley_events() {
    // An amount in the effects is the net change. For the wet ticket the text speaks of paying 25
    // and getting 12 back, and the record holds a single "gold" of -13, since 25 - 12 = 13.
    // Splitting it into two amounts would not work: an object holds one value for a key.
    return {
        event("alley_pawn_shop", 110, "无招牌的当铺",
              "后巷一家没有招牌的当铺，柜台后的人说这里什么都收，连运气也收，只抽一成。",
              {{"当掉一点运气", "获得90灵印；契约印+120。", Json{{"gold", 90}, {"debt_extra", 120}}},
               {"买一盏透光灯", "支付45灵印，获得透光灯。", Json{{"gold", -45}, {"item", "peek_lamp"}}},
               // The forger names no price: the twenty is simply gone when the ticket changes hands.
               {"买一张伪契", "你收下一张做旧的伪契。两回合后，它也许会惹来麻烦。",
                Json{{"gold", -20}, {"queue_event", "pawn_counterfeit_return"}, {"queue_delay", 2}}}}),
        event("alley_runner_deal", 105, "湿透的跑腿", "一个跑腿攥着湿透的收据，求你帮他躲过查账的人。",
              {{"替他送契", "你替他把契送到了。三回合后也许会有回报。",
                Json{{"queue_event", "runner_delivery_return"}, {"queue_delay", 3}}},
               {"只拿收据", "获得25灵印；契约印+30。", Json{{"gold", 25}, {"debt_extra", 30}}}}),
        event("alley_debt_collector", 95, "黑伞催收人",
              "一队撑黑伞的催收人从巷口走过，有人掉下半枚黑伞印，正落在你脚边。",
              {{"捡起黑伞印", "黑伞借贷额度+100；契约印+45。",
                Json{{"loan_limit_bonus", 100}, {"debt_extra", 45}}},
               {"踩碎它", "少了一笔糊涂账，契约印-25。", Json{{"debt_extra", -25}}}}),
        event("alley_rain_runner", 95, "抱湿契的孩子",
              "一个孩子抱着一摞湿透的契券，暗格里的纹路隐约透了出来。后面有人在追他。",
              {{"花25灵印买一张湿契", "付25灵印，孩子找回12灵印补偿，实付13灵印；下回合多偷看1格。",
                Json{{"gold", -13}, {"next_peek", 1}}},
               {"替他拦住追兵", "获得45灵印；契约印+30。", Json{{"gold", 45}, {"debt_extra", 30}}}}),
        event("alley_sealed_door", 80, "三道封条的侧门", "一扇侧门贴着三道旧封条，封条边上却有新鲜的划痕。",
              {{"撕下一道封条", "本阶段结束时多得1点临时天赋点；契约印+50。",
                Json{{"stage_points", 1}, {"debt_extra", 50}}},
               {"把它贴回去", "门后有人塞出20灵印封口费。", Json{{"gold", 20}}}}),
        event("alley_black_market_tools", 115, "旧袖里的工具摊",
              "一个藏在旧衣袖堆里的后巷工具摊，摊主只用手势报价。",
              {{"买便宜工具包（35灵印）", "支付35灵印，获得压价契据和清债符各1个。",
                Json{{"gold", -35}, {"items", items({"price_note", "debt_charm"})}}},
               {"拿走危险工具包", "获得金粉刷和赊账券各1个；契约印+40。",
                Json{{"items", items({"gold_brush", "credit_ticket"})}, {"debt_extra", 40}}}}),
        event(
            "alley_loaded_chips", 100, "灌了铅的筹码", "地上一袋筹码，沉得不像话。",
            {{"收下筹码", "获得80灵印；契约印+110。", Json{{"gold", 80}, {"debt_extra", 110}}},
             {"拆开看看门道", "支付25灵印，随机获得一门小技：报价、底分、下回合重拓、最后一刀、对子或同号。",
              Json{{"gold", -25},
                   {"random_upgrade_pool", Json::array({"merchant_hint_small", "base_value", "next_reroll",
                                                        "last_cut", "pair_bonus", "same_bonus"})}}}}),
        event(
            "alley_rain_cache", 95, "雨箱里的旧包袱", "一只泡过雨的木箱里塞着一个旧包袱。",
            {{"拿走包袱", "获得透光灯和引路粉各1个。", Json{{"items", items({"peek_lamp", "guide_powder"})}}},
             {"只拿零钱", "获得32灵印。", Json{{"gold", 32}}}}),
        event("alley_cutpurse", 95, "回头的扒手",
              "刚才摸走你钱袋的扒手又折了回来，把东西还你，顺便想卖你一条消息。",
              {{"花20灵印买消息", "支付20灵印，下回合多偷看1格。", Json{{"gold", -20}, {"next_peek", 1}}},
               {"放他走", "他临走留下一张压价契据。", Json{{"item", "price_note"}}}}),
        event(
            "alley_broken_shrine", 90, "裂开的财神龛", "巷尾有座裂了缝的财神龛，供盘上却摆着新鲜的筹码。",
            {{"上一炷香", "支付18灵印香火钱，获得天赋：镀金拓印层。",
              Json{{"gold", -18}, {"upgrade", Json{{"base_value", 1}}}}},
             {"拿走供奉的筹码", "获得45灵印；契约印+55。", Json{{"gold", 45}, {"debt_extra", 55}}}}),
        event("alley_shadow_lesson", 85, "墙上的影子", "墙上有个影子，一遍遍演示一种极快的拓印手法。",
              {{"学它的手法", "下回合多一次重拓；契约印+30。",
                Json{{"next_reroll", 1}, {"debt_extra", 30}}},
               {"只记住最后一刀", "获得天赋：最后一刀。", Json{{"upgrade", Json{{"last_cut", 1}}}}}}),
        event("alley_fortune_awning", 90, "雨棚下的瞎子",
              "雨棚下坐着个瞎眼算命人，说他看不见人，只看得见暗格。",
              {{"花22灵印问一格", "支付22灵印，下回合多偷看1格。", Json{{"gold", -22}, {"next_peek", 1}}},
               {"买一包引路粉", "获得引路粉。", Json{{"item", "guide_powder"}}}}),
        event("alley_black_umbrella_apprentice", 85, "黑伞学徒",
              "一个年轻的黑伞学徒蹲在墙根，一遍遍练着盖印。",
              {{"教他改账上一行", "黑伞借贷额度+100；契约印+40。",
                Json{{"loan_limit_bonus", 100}, {"debt_extra", 40}}},
               {"劝他别干这行", "他红着眼划掉了你一笔账，契约印-30。", Json{{"debt_extra", -30}}}}),
        event("alley_ticket_folder", 90, "折契人", "一个男人把契券折出奇怪的折痕，刻笔落上去就会走偏。",
              {{"花30灵印学折法", "支付30灵印，下回合多一次重拓。", Json{{"gold", -30}, {"next_reroll", 1}}},
               {"买一角折好的契", "获得压价契据和透光灯各1个。",
                Json{{"items", items({"price_note", "peek_lamp"})}}}}),
    };
}

// The ledger's list mostly trades in debt, talents and the stage's extra talent point, with
// weights from 85 to 110. Both draws of two tricks in these catalogs are made on credit, and the
// ledger's costs 95 debt against 80 at the table, for a pool that is one trick larger.
std::vector<Json> ledger_events() {
    // Waits are told twice, in the result text and in "queue_delay", and the two must agree: three
    // rounds for the hidden page, four for the heirloom's buyer. The delay sits beside
    // "queue_event" in the same effects object, so the two keys are to be moved or removed
    // together.
    return {
        event("ledger_loophole", 110, "欠账条文的小字",
              "欠账条文底下有一行小字：关中拖欠的账可以滚到下一期。",
              {{"抄下小字", "契约印-35。", Json{{"debt_extra", -35}}},
               {"改一笔小账", "获得40灵印；契约印+55。", Json{{"gold", 40}, {"debt_extra", 55}}}}),
        event("ledger_missing_page", 100, "缺页的账册", "一本账册刚被撕掉一页，撕口还是新的。",
              {{"把那页藏起来", "你藏好了那页纸。三回合后账房会来查。",
                Json{{"queue_event", "ledger_audit_return"}, {"queue_delay", 3}}},
               {"放回原处", "账房记你一份老实，契约印-30。", Json{{"debt_extra", -30}}}}),
        event("ledger_old_map", 95, "旧地图", "一张旧地图，把契台、后巷、账房和夹层连成了一条线。",
              {{"记下进夹层的路", "本阶段结束时多得1点临时天赋点。", Json{{"stage_points", 1}}},
               {"记下后门暗号", "下回合多一次重拓。", Json{{"next_reroll", 1}}}}),
        event(
            "ledger_family_names", 95, "欠账名册", "欠账名册上写满了姓氏，每一个名字都在分期偿还自己的命。",
            {{"花10灵印替陌生人还名", "支付10灵印，契约印-45。", Json{{"gold", -10}, {"debt_extra", -45}}},
             {"把自己的名字往后挪", "获得70灵印；契约印+90。",
              Json{{"gold", 70}, {"debt_extra", 90}}}}),
        event("ledger_old_heirloom", 85, "当掉的传家宝", "一本传家宝典当册，末页写着一个出价很高的买主。",
              {{"抄下买主地址", "你收好了地址。四回合后也许会有来信。",
                Json{{"queue_event", "heirloom_buyer_return"}, {"queue_delay", 4}}},
               {"当场卖掉拓本", "获得45灵印。", Json{{"gold", 45}}}}),
        event("ledger_talent_receipt", 110, "小技收据", "一张买过某门小技的收据，付了手续费才算数。",
              {{"付40灵印手续费",
                "支付40灵印，随机获得一门小技：报价、底分、下回合重拓、对子、顺子、同号或最后一刀。",
                Json{{"gold", -40}, {"random_upgrade_pool", small_tricks(true)}}},
               {"记在契约上", "随机获得两门不同的小技；契约印+95。",
                Json{{"random_upgrade_pool", small_tricks(true)},
                     {"random_upgrade_count", 2},
                     {"debt_extra", 95}}}}),
        event("ledger_tool_inventory", 100, "没有编号的道具单", "一张道具清单，每一行都没有库存编号。",
              {{"签收这些道具", "获得压价契据和金粉刷各1个。",
                Json{{"items", items({"price_note", "gold_brush"})}}},
               {"只签清债符", "支付25灵印，获得清债符。", Json{{"gold", -25}, {"item", "debt_charm"}}}}),
        event(
            "ledger_interest_clause", 95, "利息条款", "薄薄一页纸，写着借贷额度和还款的先后顺序。",
            {{"买下这一页", "支付35灵印，黑伞借贷额度+100。", Json{{"gold", -35}, {"loan_limit_bonus", 100}}},
             {"烧掉这一页", "契约印-45。", Json{{"debt_extra", -45}}}}),
        event("ledger_safe_box", 90, "贴着欠条的小保险箱", "一只没上锁的小保险箱，箱门上贴着一张欠条。",
              {{"打开保险箱", "获得清债符和赊账券各1个；契约印+45。",
                Json{{"items", items({"debt_charm", "credit_ticket"})}, {"debt_extra", 45}}},
               {"只拿箱底的现钱", "获得38灵印。", Json{{"gold", 38}}}}),
        event("ledger_rule_margin", 95, "账边批注", "账册边上潦草地写着几条打法心得。",
              {{"抄顺子那条", "获得天赋：顺子狂热。", Json{{"upgrade", Json{{"straight_bonus", 1}}}}},
               {"抄对子那条", "获得天赋：对子收藏家。", Json{{"upgrade", Json{{"pair_bonus", 1}}}}},
               {"抄报价那条", "商人报价提高5%。", Json{{"upgrade", Json{{"merchant_hint", 1}}}}}}),
        event("ledger_overdue_bonus", 85, "下一页的奖赏", "一张奖赏表，只写给能活到下一页的人。",
              {{"预支奖赏", "本阶段结束时多得1点临时天赋点；契约印+65。",
                Json{{"stage_points", 1}, {"debt_extra", 65}}},
               {"换成现钱", "获得42灵印。", Json{{"gold", 42}}}}),
        event(
            "ledger_character_files", 90, "四个姓氏的卷宗",
            "一个柜子里放着写了一半的卷宗，封皮上是四个姓氏。",
            {{"抄下他们欠账的共同来处", "契约印-40。", Json{{"debt_extra", -40}}},
             {"抄下他们的牌桌习惯", "随机获得一门小技：报价、底分、下回合重拓、对子、顺子、同号或最后一刀。",
              Json{{"random_upgrade_pool", small_tricks(true)}}}}),
        event("ledger_sealed_win", 85, "红线封住的赢家", "几页用红线封住的纸，记的都是赢了却再没离开的人。",
              {{"剪断红线", "本阶段结束时多得1点临时天赋点；契约印+55。",
                Json{{"stage_points", 1}, {"debt_extra", 55}}},
               {"重新封好", "契约印-25，账房另给你18灵印。", Json{{"debt_extra", -25}, {"gold", 18}}}}),
        event("ledger_odds_revision", 95, "没盖章的赔率修订", "一张没盖章的赔率修订单，几处估值都有点偏。",
              {{"改顺子估值", "获得天赋：顺子狂热。", Json{{"upgrade", Json{{"straight_bonus", 1}}}}},
               {"改同号估值", "获得天赋：同号回响池。", Json{{"upgrade", Json{{"same_bonus", 1}}}}},
               {"改对子估值", "获得天赋：对子收藏家。", Json{{"upgrade", Json{{"pair_bonus", 1}}}}}}),
    };
}

// The common encounters as the digit and rune tables meet them.
std::vector<Json> common_events(std::string_view kind) {
    // Only the list asked for is built, since each catalog function creates all its records when
    // called. The comparison is exact and case-sensitive.
    if (kind == "table") return table_events();
    if (kind == "alley") return alley_events();
    if (kind == "ledger") return ledger_events();
    // An unknown kind is no error but an empty list. At the square-pattern table the first loop
    // then adds nothing, and the result depends on that table's own catalog alone.
    return {};
}

// A common encounter heard from the square-pattern table: a fifth or so of its
// weight, never so faint that it cannot come at all.
int64_t mahjong_mix_weight(const Json& record) {
    // A record without a weight counts as 100, so it comes out as 18. Rounding to the nearest
    // whole number happens before the floor is applied: 110 gives 19.8 and becomes 20, 85 gives
    // 15.3 and becomes 15.
    const double scaled = std::round(static_cast<double>(jint(record, "weight", 100)) * 0.18);
    // The floor matters only for weights of 63 and below: 63 gives 11.34, rounds to 11 and is
    // lifted to 12. The lowest weight written in the three lists above is 80, which gives 14, so
    // it guards lighter encounters added later. The double goes through the clamp because
    // converting one outside the int64_t range directly is undefined in C++.
    return std::max<int64_t>(12, clamp_to_int64(scaled));
}

}  // namespace

// Chooses between three paths: the card lists, the plain common lists, and the square-pattern mix.
// The result is a new vector owned by the caller, in catalog order and with no draw made yet;
// picking by weight is left to the caller.
std::vector<Json> discovery_event_catalog(std::string_view kind, std::string_view game_mode) {
    // Tested before the mode, because card encounters come from a list chosen by the mode itself.
    // They must skip the filter and the weight cut below, which are meant for encounters borrowed
    // from another table.
    if (kind == "cards") return card_discovery_events(game_mode);
    // Every mode other than "mahjong" ends here, a misspelt or unknown one included, and gets the
    // common encounters at full weight.
    if (game_mode != "mahjong") return common_events(kind);
    std::vector<Json> mix;
    // The list is a temporary, but the range-for binds it for the whole loop, so the references to
    // its records stay valid until the last pass.
    for (const Json& record : common_events(kind)) {
        Json fit = sanitize_event_for_mode(record, "mahjong");
        // When no part of an encounter suits this table, the filter's answer is empty or not an
        // object. Skipping it keeps a record without choices out of the draw, and also keeps the
        // next line from writing a weight into it, which would make an empty record look filled.
        if (!fit.is_object() || fit.empty()) continue;
        // Applied once, and only to the borrowed encounters. A second pass would shrink the weight
        // again: 100 becomes 18, and 18 would give 3 and be lifted to 12.
        fit["weight"] = mahjong_mix_weight(fit);
        mix.push_back(std::move(fit));
    }
    // The table's own encounters pass the same filter but keep their weight, and that is what puts
    // them ahead: one of weight 100 stands against 18 for a common one of the same weight. Sharing
    // the scaling step between the two loops would undo this. They follow the common ones in the
    // list.
    for (const Json& record : mahjong_discovery_event_catalog(kind)) {
        Json fit = sanitize_event_for_mode(record, "mahjong");
        if (!fit.is_object() || fit.empty()) continue;
        mix.push_back(std::move(fit));
    }
    // Can be empty when the filter leaves nothing from either source, so a caller has to be ready
    // for a list with no encounter to draw.
    return mix;
}

}  // namespace cindermoth::events
