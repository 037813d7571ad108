/*
 * Finds a line of flavor text for a talent. talent_lore_text takes the id out of the talent's
 * JSON, searches one constant table for it and, when nothing matches, passes the mode to
 * generic_talent_lore for a line that suits the table being played. The mode therefore matters
 * only on that fallback path, and a talent without a row of its own still gets a sentence. All the
 * text is constant and no call changes anything, so the two functions can be called in any order,
 * and each returns a string the caller owns.
 */
#include "core/data/story_text.h"

#include <array>

namespace cindermoth::story_text {

namespace {

// One row of the table below. Both members point at string literals, which live as long as the
// program, so rows are never freed and copying one copies only two pointers. The array's size is
// written out as 94 and must follow the rows: one row too many fails to compile, while one too few
// leaves a last row of null pointers, which the search would then compare against.
struct LoreRow {
    // Matched whole and case-sensitively, so "all_in" and "poker_all_in" are two separate talents
    // with their own lines.
    const char* id;
    const char* line;
};

// One line per talent, told the way the workshop's regulars would tell it.
// The table serves every mode: an id reads the same on any table.
constexpr std::array<LoreRow, 94> kTalentLore = {{
    // Digit table.
    {"one_weight", R"(拓印房的老学徒总把第一笔刻得最深，他说一号是命契上最先醒来的数。)"},
    {"triple_one", R"(传说有人连拓三个一号，整座回响池都跟着他念了一夜的名字。)"},
    {"merchant_bonus", R"(陆铁算盘的账本夹着一枚旧凭印，拿着它去谈价，他的算盘珠会慢半拍。)"},
    {"fire_eye", R"(一层薄如蝉翼的拓印纸，贴上去，暗格底下的墨迹便隐隐透了出来。)"},
    {"reroll", R"(街角的刻笔匠说，笔尖多磨一次，命就能多改一笔。)"},
    {"mask_digit", R"(戏班子留下的假面，戴在数字上，商人看见的便不是真相。)"},
    {"hide_revealed", R"(桌板下有道暗槽，老契客都知道往哪里藏一张明牌。)"},
    {"last_cut", R"(老账房只信最后一刀：前面揭得再平，最后一格也能翻盘。)"},
    {"pair_bonus", R"(有位收藏家只收成双的契券，他说落单的数字不值得装进匣子。)"},
    {"pair_guild", R"(对子商会的人一见成双的数字，就会把价钱往上抬一抬。)"},
    {"straight_bonus", R"(有人迷上了连成一线的数字，连做梦都在数一二三四。)"},
    {"straight_paving", R"(先揭开的数字会给后来的数字铺路，只要你肯等它们排好队。)"},
    {"parity_bonus", R"(一位老契客从不碰奇偶相杂的命契，他说那是命在犹豫。)"},
    {"parity_faith", R"(奇偶信徒每晚抛一枚铜钱，问今天该信单还是信双。)"},
    {"base_value", R"(工坊给拓印层镀了一层薄金，再平庸的命契也不至于一文不值。)"},
    {"same_bonus", R"(同号回响池里只回荡一种声音，数字越多，回声越响。)"},
    {"black_market_floor", R"(暗巷里有人专收卖亏的命契，亏得再多，也会塞回你几枚灵印。)"},
    {"greedy_contract", R"(这份契约让商人出价更大方，代价写在背面，字小得几乎看不见。)"},
    {"pair_growth", R"(对子像利钱，滚得越久，账上的数越好看。)"},
    {"straight_growth", R"(走顺了的路会越走越熟，顺子也是。)"},
    {"same_growth", R"(同号祭坛每受一次供奉，就会把下一次的回响垫高一寸。)"},
    {"edge_match", R"(首尾相接的命契是个圆，工坊说圆满的东西总该多给一点。)"},
    {"gold_one", R"(有人把一号描上了金边，从此每个一号都亮得像一枚小灵印。)"},
    {"pair_echo", R"(一对之后又是一对，回声叠着回声，在纸背上久久不散。)"},
    {"same_burst", R"(同号攒到第四个时，墨迹会突然炸开，这是拓印房里最响的一声。)"},
    {"bargain_master", R"(讲价老手教你一句话：先把价钱嫌够了，再谈要不要买。)"},
    {"black_market", R"(暗巷的门从不上锁，只是进去的人都学会了压低声音。)"},
    {"all_in", R"(莽夫从不中途收手，他说命契揭一半卖掉，是对命的不敬。)"},
    // Rune table.
    {"poker_flush", R"(同花猎人只追一种花色，追到最后，整张命契都染成了他的颜色。)"},
    {"poker_straight", R"(符纹台的老侍者说，连起来的牌会自己找到下一张。)"},
    {"poker_long_straight", R"(长顺是贪心人的梦，再多一张，就再多一截回响。)"},
    {"poker_chain_pair", R"(连对账本上一对接一对，记得密密麻麻，像一串没还清的旧债。)"},
    {"poker_pair", R"(成对的符纹被收进藏品柜，每一对都有一个不肯分开的故事。)"},
    {"poker_face_value", R"(大牌收藏家只看人物牌，说他们的脸上写着身价。)"},
    {"poker_low_value", R"(小牌也有翻身的一天，只要有人肯替它们说话。)"},
    {"poker_face_weight", R"(贵族留下的牌背沉甸甸的，洗牌时人物牌总往上浮。)"},
    {"poker_low_pack", R"(一包不起眼的小牌，被侍者悄悄塞进了命匣。)"},
    {"poker_ace_pack", R"(命匣最底层藏着几张A，据说是上一位赢家没来得及带走的。)"},
    {"poker_gold_cards", R"(金色牌背在灯下晃眼，商人看一眼就会多报两句好话。)"},
    {"poker_ghost_cards", R"(鬼牌缺了一角，揭开之前，谁也说不清它该是哪张牌。)"},
    {"poker_sealed_cards", R"(封蜡一旦压上，这张牌就不许再改，工坊为此多付一点灵印。)"},
    {"poker_debt_cards", R"(契印墨牌价钱很高，只是墨里掺了债，结算时要还回去一些。)"},
    {"poker_transparent_cards", R"(透明牌薄得像冰，你看得见牌面，商人却只看到一片空白。)"},
    {"poker_gap_straight", R"(断了一截的桥，只要有人敢走，也能算一条路。)"},
    {"poker_straight_growth", R"(顺路的买卖做久了，利上生利，路也越走越宽。)"},
    {"poker_run_stipend", R"(四张连牌还差一步成顺，工坊却愿意先付一笔铺垫钱。)"},
    {"poker_straight_flush_growth", R"(虹桥誓约只在同花顺出现时应验，应验一次，便记一辈子。)"},
    {"poker_red_black", R"(红黑两色在桌上对峙，谁占了多数，谁就抬高整张命契。)"},
    {"poker_lonely_high", R"(孤牌之王没有同伴，却从不肯被当成废牌。)"},
    {"poker_split_pair", R"(把对子拆开来看，一对变两对，账面立刻好看了许多。)"},
    {"poker_same_growth", R"(重号的火种一旦点着，下一次就烧得更旺。)"},
    {"poker_same_stipend", R"(工坊悬赏重号：凑出三条四条的人，当场领一笔赏格。)"},
    {"poker_low_revolt", R"(小牌们受够了被轻视，攒够五张，就在桌上掀起暴动。)"},
    {"poker_royal_table", R"(人物牌一多，连商人说话都要客气几分。)"},
    {"poker_copy_back", R"(复写纸垫在牌背下面，成对的点数会悄悄印进命匣。)"},
    {"poker_tail_reroll", R"(小牌刚露头就被换走，像蜥蜴断尾，留下的总是更好的那截。)"},
    {"poker_mark_bet", R"(旧契上留着一个记号，押中了点数，命契便多给一分。)"},
    {"poker_suit_faith", R"(每个回合都有一种花色被供上香案，信它的人会被多看一眼。)"},
    {"poker_route_merchant", R"(顺路商人看见四张连牌就走不动道，价钱自然往上添。)"},
    {"poker_extra_reroll", R"(换牌大师的手比眼快，一回合里总能多换一次。)"},
    {"poker_suit_peek", R"(花色罗盘的指针会偏向暗牌，指出它底下藏的是哪一种花。)"},
    {"poker_card_peek", R"(纹面窥探要贴着牌缝看，看得久了，暗牌也会露出整张脸。)"},
    {"poker_suit_ink", R"(一瓶变花墨水，点在牌角，花色便悄悄换了一种。)"},
    {"poker_rank_up", R"(升点刻笔只需一划，点数就往上爬一格。)"},
    {"poker_rank_down", R"(降点刻笔刻得轻，有时少一点，反而凑得更齐。)"},
    {"poker_fake_card", R"(假牌术不改真牌，只改商人眼里的那张。)"},
    {"poker_insurance", R"(保险合同是给胆小的人准备的：卖亏了，总能拿回一点。)"},
    {"poker_all_in", R"(孤契契台上没有退路，揭到底的人才拿得走全部。)"},
    // Square-pattern table.
    {"mahjong_red_wild", R"(红中庇佑的人，手里总有一张能顶任何缺口的牌。)"},
    {"mahjong_wind_any_triplet", R"(四方的风在牌桌上结了盟，随便三张都肯站在一起。)"},
    {"gu_yan_old_ledger_winds", R"(顾砚翻开旧账，四门风牌都记在同一页上。)"},
    {"qin_jiu_leave_table_token", R"(秦九从不等下一张牌，他说红中在手，起身就走也不亏。)"},
    {"shen_wantang_blank_house", R"(沈晚棠把白板立成门户，空白处也写得下身家。)"},
    {"luo_banxian_three_lamps", R"(洛半仙点起三盏灯，说灯下的箭牌会替人听魂。)"},
    {"story_merchant_blackmark", R"(商会的账簿上多了一道黑记，从此报价总要打个折扣。)"},
    {"story_loan_blacklist", R"(黑伞把你的名字写进了拒贷的册子，能借的灵印少了一截。)"},
    {"mahjong_pair_bonus", R"(摸牌摸出了手感，成对的方纹会自己靠过来。)"},
    {"mahjong_sequence_bonus", R"(茶楼里的老人边喝茶边排顺子，一壶茶的工夫便连成一路。)"},
    {"mahjong_triplet_bonus", R"(三张一样的方纹落下去，像重锤砸在桌上，震得回响久久不息。)"},
    {"mahjong_color_bonus", R"(只认一种颜色的人，最后会把整副牌都染成那一门。)"},
    {"mahjong_honor_bonus", R"(字牌发号施令，风与箭齐到时，满桌都要听它的。)"},
    {"mahjong_seven_pairs", R"(一本薄薄的手册，只教一件事：七对也能成阵。)"},
    {"mahjong_orphan_bonus", R"(幺九是牌墙里的孤灯，零零落落，凑齐了却最亮。)"},
    {"mahjong_wan_pack", R"(万字商路通了，牌墙里的万子也多了起来。)"},
    {"mahjong_tong_pack", R"(筒子钱庄开张那天，往牌墙里多添了一串铜钱。)"},
    {"mahjong_tiao_pack", R"(青条上刻着暗号，懂的人一摸就知道是自家的牌。)"},
    {"mahjong_wind_pack", R"(四风牌阵一摆开，东南西北都多来了一阵风。)"},
    {"mahjong_dragon_pack", R"(三元香火供得旺，中、发、白都肯多来一张。)"},
    {"mahjong_terminal_pack", R"(幺九命匣专收牌墙两头的牌，匣子一开，头尾都多了一张。)"},
    {"mahjong_gold_cards", R"(金牌入库时叮当作响，结算时每一张都要多分一点灵印。)"},
    {"mahjong_ghost_cards", R"(鬼牌混进牌墙，它肯冒充任何一张，只是要抽一点成。)"},
    {"mahjong_sealed_cards", R"(贴了封印的方纹不许再动，工坊为此给一笔封口钱。)"},
    {"mahjong_debt_cards", R"(契印牌给得大方，收得也狠，账总要算回来一些。)"},
    {"mahjong_transparent_cards", R"(透光牌膜下的方纹一眼可见，可没揭开之前，它还不算数。)"},
}};

// These three lines name no particular talent, since they have to fit whichever one has no row.
// They should stay vague about effects for the same reason.
constexpr const char* kGenericPokerLore = R"(符纹台的侍者从袖中抽出一张旧契牌，说它能把牌运悄悄拨动一点。)";
constexpr const char* kGenericMahjongLore = R"(牌墙深处传来一声轻响，一张刻着旧规矩的方纹被推到你面前。)";
// Also serves any mode string other than "poker" and "mahjong", so it doubles as the default.
constexpr const char* kGenericScratchLore =
    R"(命契工坊把一张新契券推上桌：它的力量写得很小，价钱还没有写上去。)";

}  // namespace

// The comparison is exact: "Poker" or an empty mode gets the digit table's line. A new mode needs
// its own test here before the last return, or it will read as the digit table.
std::string generic_talent_lore(std::string_view game_mode) {
    if (game_mode == "poker") return kGenericPokerLore;
    if (game_mode == "mahjong") return kGenericMahjongLore;
    return kGenericScratchLore;
}

// A known id wins over the mode: "poker_pair" gives its own line even when game_mode is "mahjong".
// Only an id that is empty or not in the table makes the mode count, so "poker_unknown" with
// "mahjong" gives the generic mahjong line.
std::string talent_lore_text(const Json& talent, std::string_view game_mode) {
    const std::string id = jtext(talent, "id");
    // No row has an empty id, so the search could not match; such a talent goes straight to the
    // generic line.
    if (!id.empty()) {
        // Rows are tried from the top and the first match ends the search. If an id were entered
        // twice, the later row would never be reached, so edit the existing row instead of adding
        // another.
        for (const auto& row : kTalentLore) {
            // The string on the left makes this compare characters; two bare pointers would
            // compare addresses. The returned literal is copied into a new string.
            if (id == row.id) return row.line;
        }
    }
    return generic_talent_lore(game_mode);
}

}  // namespace cindermoth::story_text
