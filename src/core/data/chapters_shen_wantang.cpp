/*
 * Builds one story chapter at a time as a Json event: a chapter number goes into one of the three
 * dispatchers at the bottom, which calls the matching builder, and that builder puts together an
 * id, a title, the opening paragraphs and three choices. Chapters share no variables. What links
 * them is the flags object and the truth score passed in: a choice names a flag in its effects
 * text, and a later chapter of the same table tests that name to pick its first paragraph. Flag
 * names are plain strings, so the two spellings must stay identical or the later chapter quietly
 * shows its other opening. Nothing is cached, so each call reflects the flags and score it is
 * given.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/chapters_common.h"

// Shen Wantang's chapters. What her ruined family handed down is not a fortune
// but a seat at the workshop's table, bought by her father and owed again by
// every generation. On the digit table the old banquet, the well of name tags
// and the cracked crest show her why her mother left; on the rune table the
// nobles' table prices her by her surname; in the tiled house her parents'
// tiles bring her to a blank white dragon and a household of her own.

namespace cindermoth::story_text {

namespace {

// The prefix is made a std::string first because two plain C strings cannot be joined with +. The
// phrase must not be null. For example, title("旧宅宴灯") gives "沈晚棠：旧宅宴灯".
std::string title(const char* phrase) { return std::string("沈晚棠：") + phrase; }

// Takes C strings rather than std::string so that raw literals and an opening picked at run time
// can sit in one braced list. The order of the list is the order of the paragraphs, and no entry
// may be null, since each one is turned into a std::string.
std::string paragraphs(std::initializer_list<const char*> parts) {
    // The list only refers to a temporary array that dies with the calling expression, so the text
    // is copied into owned strings before it is handed on.
    return _story_paragraphs(std::vector<std::string>(parts.begin(), parts.end()));
}

// Packs one answer: its label, the short result line, the paragraphs told afterwards and the
// effects. The result line is hand-written and is not derived from the effects, so a changed
// number has to be changed in both. For example, "契约印+12" stands beside "debt_extra": 12. A single
// paragraph still needs its own braces, because the parameter is a list.
Json choice(const char* text, const char* result, std::initializer_list<const char*> after, const char* effects) {
    // Effects are written as JSON text and parsed each time a chapter is built, so a missing quote
    // or brace compiles and shows up only when that chapter is requested. All three choices are
    // parsed together, which means a bad one affects the chapter even for a player who would have
    // picked another.
    return _story_choice(text, result, paragraphs(after), Json::parse(effects));
}

// ---- The digit rubbing board ------------------------------------------------

Json digit_1() {
    // The raw literals let JSON quotes stand unescaped, but each one ends at the first closing
    // bracket followed directly by a straight double quote, so that pair must not occur inside the
    // text. Dialogue uses curly quotes, which do not clash. Gains that belong to a named upgrade
    // go in the nested "upgrade" object, while truth, gold and debt_extra sit at the top level.
    return _story_event(
        "shen_wantang_chapter_1", title("旧宅宴灯"),
        paragraphs({
            R"(歇台的时候，工坊的墙上映出了沈家的老宅。宅里正开着一场宴席，灯火通明。)",
            R"(满座宾客都没有脸，举杯的手却一只比一只稳。)",
            R"(主位上坐着她的父亲。他的酒杯底下，压着一张命契。)",
            R"(一位无脸的宾客朝她欠身：沈小姐，您的位子一直给您留着。)",
            R"(沈晚棠忽然明白，沈家的败落不是一场结束了的灾祸，而是一场从没散过的宴席。)",
            R"(陆铁算盘从她身后走过，低声道：“这种宴，坐下容易，起身难。”)",
        }),
        {
            choice("端起父亲的酒杯", "真相推进一步；所有基础价提高。",
                   {
                       R"(她端起父亲的酒杯，杯底那张命契写得明明白白：沈家欠的不是钱，是工坊牌桌上的一个座位。)",
                       R"(这个座位一代传一代，祖父坐过，父亲坐过，总得有人坐着，沈家的名字才立得住。)",
                       R"(杯沿抖落一层金粉，落在她的命契上。从此每一张命契的底价都涨了一截，像是沈家的老宅在替她撑场面。)",
                   },
                   R"({"truth": 1, "upgrade": {"base_value": 1}})"),
            choice("向无脸宾客敬酒", "商人报价提高，但契约印+12。",
                   {
                       R"(她举杯向那些没有脸的宾客致意。宾客们陪她饮尽一杯，齐声劝她入座，声音温和得像小时候的年节。)",
                       R"(陆铁算盘的报价涨了，她的契约印也跟着涨了一截，两样都记得清清楚楚。)",
                       R"(她放下酒杯才明白，这一杯喝下去，自己已经接下了这座宅子的邀请。)",
                   },
                   R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": 12})"),
            choice("掀翻宴桌", "获得45灵印。",
                   {
                       R"(她一把掀翻了宴桌。杯盘碎了一地，灵印从残席里滚出来，一位无脸的宾客弯腰拾起，恭恭敬敬地捧到她面前。)",
                       R"(主位上父亲的影子晃了晃，慢慢淡了下去，没有责备，也没有挽留。)",
                       R"(什么都没有了结，债还在，宴也还会再开。可至少这一回，没有人再逼她坐下。)",
                   },
                   R"({"gold": 45})"),
        });
}

// Needs no flags itself, but plants the one flag of the digit table, which the next chapter reads.
Json digit_2() {
    // Tying the cord back to the crest is the choice that sets shen_tied_badge. Its result line
    // mentions only the talent point, so the flag can be found only in the effects text. A lowered
    // debt is the same key with a minus sign: -15 for untying her own tag, against +25 for cutting
    // the nameless ones.
    return _story_event(
        "shen_wantang_chapter_2", title("井底红绳"),
        paragraphs({
            R"(沈家老井的影子，落在了她的脚边。)",
            R"(井口垂下一根根红绳，每根绳上都挂着一块木牌，刻着沈家每一代人的名字。)",
            R"(最底下的一块是她的，旁边写着两个字：未偿。)",
            R"(她想起小时候，父亲总不许她靠近那口井。)",
            R"(井水晃了晃，映出一段旧事：父亲跪在工坊的台前，签下一份契约，换沈家一条活路。)",
            R"(那条路能让沈家活下去，代价是把下一代拴在上面。)",
            R"(她一块块地看过去，没有找到母亲的名牌。)",
            R"(直到她拨开几块无名的木牌，才看见母亲的那一块，被压在最底下。)",
            R"(陆铁算盘在井边说：“名字挂得越多，这口井就越深。”)",
            R"(井底浮上来一把小剪子，刃口很亮。)",
        }),
        {
            choice("解下自己的名牌", "真相推进一步；契约印-15。",
                   {
                       R"(她踮起脚，把自己那块木牌从红绳上解了下来。木牌背面刻着一行小字：此债解下，归还原主。)",
                       R"(原主是谁，她心里清楚。沈晚棠握着木牌，手心发凉，井里的水声一阵紧过一阵。)",
                       R"(她认了：父母签下的账，得由他们自己去面对，不该由女儿一辈子替他们挂在井口。)",
                   },
                   R"({"truth": 1, "debt_extra": -15})"),
            choice("把红绳系回家徽", "阶段天赋点+1。",
                   {
                       R"(她把那根红绳一圈圈绕回家徽上，打了一个死结，和母亲从前教她系的结一模一样。)",
                       R"(沈家的名字还有用。在这座工坊里，至少现在，它还能当一面盾，替她挡掉一些人的眼光。)",
                       R"(井水平静了下来，像是松了口气。她把这份平静记在账上，知道迟早要还。)",
                   },
                   R"({"stage_points": 1, "story_flag": "shen_tied_badge"})"),
            choice("剪下几块无名木牌", "获得60灵印，但契约印+25。",
                   {
                       R"(她拿起小剪子，剪下几块没有名字的木牌。后巷的贩子闻声而来，把那些木牌一块块收走，付钱很爽快。)",
                       R"(老井深深叹了一口气，井口的红绳齐齐晃动，像许多人一起摇头。)",
                       R"(她的契约印跟着涨了上去。那些无名的人，原来也替沈家背着一份账。)",
                   },
                   R"({"gold": 60, "debt_extra": 25})"),
        });
}

// Looks back to the previous chapter through the flags, which changes the first paragraph and
// nothing else: the choices and their effects are the same on both routes.
Json digit_3(const Json& flags) {
    // Both versions have to bring the old steward on stage, because the paragraph that follows
    // says "是福伯" without introducing him again. The flagged one has the red cord tighten on the
    // crest, which makes sense only to a player who tied it there.
    const char* opening = story_flag_set(flags, "shen_tied_badge")
                              ? R"(老管家一走近，她家徽上那根红绳便勒紧了。)"
                              : R"(一个老管家模样的人从工坊的暗处走出来，怀里抱着沈家的旧账匣。)";
    // The opening is a C string like the literals after it, so it simply takes the first place in
    // the list. In the last choice the sum is written three times, as 80 in the result line, as
    // "八十枚" in the prose and as gold 80 in the effects, and all three must agree.
    return _story_event(
        "shen_wantang_chapter_3", title("老管家"),
        paragraphs({
            opening,
            R"(是福伯。沈家最忠心的老管家，从她记事起就在。)",
            R"(“小姐，”他把账匣放在桌上，“有些话，老爷一直没让我说。”)",
            R"(“老爷买下的那条路，是这样的：沈家每一代，都得有一个人坐到工坊的台前。”)",
            R"(“只要有人坐着，沈家的名字就倒不了。”)",
            R"(沈晚棠问：那这一代是谁？)",
            R"(福伯没有回答，只是看着她。)",
            R"(“夫人当年走，”他低声说，“是为了不让您坐上这个位子。”)",
            R"(沈晚棠愣住了。她一直以为，母亲是抛下了她。)",
            R"(账匣里是一叠叠旧契，每一代人签下的都在。)",
            R"(每一份旁边都附着一张纸，写着签契的理由：为了家业，为了孩子，为了祖宗的脸面。)",
            R"(理由都很体面，体面得像一场不散的宴席。)",
            R"(福伯把账匣的钥匙放到她面前：“小姐若肯接，沈家还能再撑一代。”)",
            R"(钥匙很有用。可她也看得出，接过它，她会变成什么样的人。)",
        }),
        {
            choice("问父亲买的是哪条路", "真相推进一步；获得火眼。",
                   {
                       R"(福伯打开账匣。底层压着几张没揭开的命契，每一张上面都按着沈家人的手印，最新的那个，手掌还很小。)",
                       R"(她终于听懂了：父亲买到的，是一个永远能翻身的机会；代价是永远有一个自家人坐在台前，替全家下注。)",
                       R"(那一瞬间，她看见命契上暗着的格子一个个亮了起来，像沈家几代人的眼睛，在替她看。)",
                   },
                   R"({"truth": 1, "upgrade": {"fire_eye": 1}})"),
            choice("驳回管家的账", "契约印-20。",
                   {
                       R"(她合上账匣，推回给福伯：“理由写得再好，也是拿人去抵。这本账，我不认。”)",
                       R"(福伯张了张嘴，终究没有再劝。他把账匣抱在怀里，像抱着一个睡着的孩子。)",
                       R"(墙上老宅的影子暗了一层，她的契约印也轻了一截。)",
                   },
                   R"({"debt_extra": -20})"),
            choice("收下账匣钥匙", "获得80灵印，但契约印+30。",
                   {
                       R"(她收下了钥匙。钥匙能开很多扇门，第一扇门后面，就是八十枚码得整整齐齐的灵印。)",
                       R"(福伯欣慰地笑了，眼角的皱纹都舒展开来：沈家，又有人肯接了。)",
                       R"(她的契约印涨了一截，像是替沈家又签了一回。钥匙在她手心里，沉得出奇。)",
                   },
                   R"({"gold": 80, "debt_extra": 30})"),
        });
}

// Takes neither flags nor score, so its text has to read correctly whatever was chosen in the
// three chapters before it.
Json digit_4() {
    // The size of a step shows in the wording: truth 2 is announced as "大步推进" where truth 1
    // elsewhere reads "推进一步", and merchant_bonus 2 reads "大幅提高". The double truth step weighs in
    // the last chapter, where the score is compared with 4.
    return _story_event(
        "shen_wantang_chapter_4", title("先祖旧契"),
        paragraphs({
            R"(宴席又开了。这一回，宾客们有了名字。)",
            R"(有沈家帮过的人，有护过沈家的人，也有被沈家利用过的人。)",
            R"(他们一齐看着她：沈家该靠体面活下去，还是靠真相？)",
            R"(坐在左首的是一位老绣娘。她说沈家当年收留过她，也让她白绣了十年。)",
            R"(她对面是个账房，说自己替沈家顶过一桩官司，出来时已经没人记得他。)",
            R"(末席坐着一个少年，他的父亲替沈家押过一张命契，再也没有回来。)",
            R"(他们说得都很平静，像在念一本旧账。)",
            R"(沈晚棠小时候见过他们中的几个，只是那时，没人告诉她他们叫什么。)",
            R"(“沈家的宴，总是客满。”绣娘说，“只是从来不记客人的名字。”)",
            R"(陆铁算盘在一旁提醒她：“把这些名字写回去，沈家的身价会跌。”)",
            R"(“名声这东西，越干净越值钱。”)",
            R"(桌上摆着一支笔，墨已经研好了。)",
            R"(只要她愿意，就可以把这些名字一个个写回族谱。)",
            R"(宾客们没有催她，只是等着。)",
        }),
        {
            choice("选择真相", "真相大步推进；阶段天赋点+1。",
                   {
                       R"(她把家徽翻过来。背面刻着一行小字，是第一代先祖留下的：沈家欠的，得有人记着。)",
                       R"(她拿起笔，把宾客们的名字一个个写回族谱，写在沈家人的名字旁边，不分上下。)",
                       R"(有了名字的宾客们都安静了下来。没有人道谢，也没有人再追问，只是坐得更直了些。)",
                   },
                   R"({"truth": 2, "stage_points": 1})"),
            choice("选择体面", "商人报价大幅提高，但契约印+20。",
                   {
                       R"(她放下了笔。宴席重新亮了起来，灯火比从前更盛。)",
                       R"(宾客们的名字又模糊了，脸上重新挂起客气的笑，朝她举杯，像什么都没发生过。)",
                       R"(她拿回了沈家的身价，报价涨了一大截；也拿回了沈家的债，一分不少。)",
                   },
                   R"({"upgrade": {"merchant_bonus": 2}, "debt_extra": 20})"),
            choice("让宾客自己说出名字", "获得同号成长。",
                   {
                       R"(她没有替他们写，只是放下笔，请他们自己开口。)",
                       R"(名字一个接一个响起来，起初很轻，后来越来越响，像命契上一个接一个重复的数字，越叠越多。)",
                       R"(这些声音聚在一起，成了一股新的力量。往后每逢相同的数字连着出现，她都会想起这一夜。)",
                   },
                   R"({"upgrade": {"same_growth": 1}})"),
        });
}

// Independent of earlier answers, and it sets no flag, so later text cannot tell whether the crest
// was carved, gilded or pawned.
Json digit_5() {
    // The first choice quotes the mother's note and calls it five characters, so "先顾你自己" has to
    // stay the same in the opening paragraphs and in the prose of that choice. The sums of 30 and
    // 100 are also spelled out in words in the prose, beside the result lines and the effects.
    return _story_event(
        "shen_wantang_chapter_5", title("家徽裂痕"),
        paragraphs({
            R"(家徽裂开了。)",
            R"(里面是空的。沈家几代人捧着的东西，原来中间什么也没有。)",
            R"(空心里塞着一张纸条，是母亲的字，写得很急：先顾你自己。)",
            R"(纸条底下还有一片烧焦的纸角，是父亲的笔迹，只剩半句：若晚棠……)",
            R"(后面的字，烧没了。)",
            R"(福伯的声音从身后传来：“小姐，家徽得补上。沈家不能没有它。”)",
            R"(工坊很体贴，给她准备了三样东西。)",
            R"(一撮金粉，一份保管契，一把刻刀。)",
            R"(沈晚棠把母亲的纸条攥在手心，攥得很紧。)",
        }),
        {
            choice("把母亲的话刻深", "真相推进一步；契约印-25。",
                   {
                       R"(她拿起刻刀，把“先顾你自己”五个字，一笔一笔刻进家徽的空心里，刻得很深。)",
                       R"(每刻一笔，墙上的老宅就熄一盏灯，福伯的声音也远了一分。)",
                       R"(刻完最后一笔，她终于明白母亲为什么要走：不是不要她，而是不要她坐上那把椅子。)",
                   },
                   R"({"truth": 1, "debt_extra": -25})"),
            choice("给裂痕描金", "所有基础价提高；获得30灵印。",
                   {
                       R"(她用工坊给的金粉描过裂缝。金粉填进去，家徽看起来比从前更贵重了，在灯下闪闪发亮。)",
                       R"(工坊很满意，还多给了她三十枚灵印，作为赏钱，往后的底价也跟着抬高了。)",
                       R"(只是那道裂痕，被金粉一填，从此再也合不上了。母亲的纸条，她悄悄收进了袖里。)",
                   },
                   R"({"gold": 30, "upgrade": {"base_value": 1}})"),
            choice("先把家徽押在工坊", "获得100灵印，但契约印+40。",
                   {
                       R"(她签了保管契，把家徽交了出去，换来一百枚灵印。)",
                       R"(墙上老宅的灯暗了。没有家徽，镜子里的她看上去不再像沈家的小姐，倒像一个普通的契客。)",
                       R"(陆铁算盘把家徽收进柜里，提醒她：“将来要赎，可不便宜。押在工坊的东西，利息都长得很快。”)",
                       R"(沈晚棠没有回头。她手里还攥着母亲的纸条。)",
                   },
                   R"({"gold": 100, "debt_extra": 40})"),
        });
}

// Closes the digit table and looks at the accumulated truth score instead of single flags, so any
// mix of earlier truth choices can lead to the fuller opening.
Json digit_6(int64_t truth_score) {
    // The first five digit chapters offer at most 1 + 1 + 1 + 2 + 1 = 6 truth, so a player
    // counting on this table alone can miss some and still reach 4. Taking it in chapters 1, 2 and
    // 4 gives 1 + 1 + 2 = 4 and shows the whole contract. Skipping chapter 4 means taking all the
    // others. A score of 3 gives the partial view.
    const char* opening =
        truth_score >= 4
            ? R"(她看全了这份祖契：工坊拿沈家每一代人的运气，换下一代人在牌桌上的座位。)"
            : R"(她只看见了一部分：这份契约每一代都被重写一次，却从没有人把它撕掉。)";
    // The small chair is moved aside before the choices appear, and the second choice puts it back
    // at her feet, so that ending depends on this paragraph. The last chapter sets no flag, as no
    // later digit chapter is left to read one.
    return _story_event(
        "shen_wantang_chapter_6", title("撤旧宴"),
        paragraphs({
            opening,
            R"(最后一场宴席已经摆好。)",
            R"(父亲坐在左边，母亲坐在右边，福伯垂手立在一旁，有了名字的宾客们坐满了两侧。)",
            R"(主位空着，椅背上刻着沈家的家徽。)",
            R"(父亲开口了：“晚棠，这个位子，爹替你守了很多年。”)",
            R"(母亲只说了一句：“你不必坐。”)",
            R"(主位旁边，还放着一把小椅子。)",
            R"(椅子很小，是给孩子坐的。)",
            R"(沈晚棠看着它，看了很久。)",
            R"(她若坐上主位，这把小椅子迟早也会有人坐。)",
            R"(她走过去，把小椅子挪到了一边。)",
            R"(然后，她把家徽放在了桌上。)",
        }),
        {
            choice("不再入座", "真相收束；阶段天赋点+2；契约印-20。",
                   {
                       R"(她退后一步，没有坐下，只朝满座的人深深行了一礼。)",
                       R"(父亲、福伯、宾客，一个接一个起身离席，椅子一把接一把空了。母亲走在最后，回头看了她一眼。)",
                       R"(老宅像一场终于散了的宴席，慢慢淡去，只在墙上留下一道浅浅的灯影。)",
                   },
                   R"({"truth": 1, "stage_points": 2, "debt_extra": -20})"),
            choice("坐上主位", "商人报价提高；获得80灵印。",
                   {
                       R"(她坐上了主位。宾客们齐齐举杯，高声祝沈家重振门楣。)",
                       R"(满堂灯火通明，陆铁算盘的报价也跟着抬了上去，八十枚灵印送到了她手边。)",
                       R"(家徽压在她肩上，比从前更沉。那把小椅子，还立在她脚边。)",
                   },
                   R"({"gold": 80, "upgrade": {"merchant_bonus": 1}})"),
            choice("与无名者分宴", "阶段天赋点+1；所有基础价提高。",
                   {
                       R"(她撤掉了主位，把椅子搬到桌边，请那些曾经无名的宾客平起平坐。)",
                       R"(没有上座，也没有末席，菜一样多，酒一样满。)",
                       R"(工坊安静了下来，像是头一回不知道该给这桌宴席定什么价。)",
                   },
                   R"({"stage_points": 1, "upgrade": {"base_value": 1}})"),
        });
}

// ---- The rune table --------------------------------------------------------

Json poker_1() {
    // The choices on this table are told in one paragraph each, still braced as a list of one.
    // Picking up the Q is the only answer here that leaves a flag, and the next chapter's opening
    // returns to that card and the mother's handwriting on it.
    return _story_event("shen_wantang_poker_1", title("贵契席"),
                        paragraphs({
                            R"(红黑厅专为旧姓氏的契客留了一张贵契席，桌沿刻满了败落人家的家徽。)",
                            R"(席上的J、Q、K都是没有脸的画像。)",
                            R"(其中一张Q戴着沈家的旧冠，冠下的脸被抹得干干净净。)",
                        }),
                        {
                            choice("拿起那张Q", "真相推进一步；J、Q、K的基础分提高。",
                                   {R"(牌背有母亲的一行字：别让人按你的姓给你定价。)"},
                                   R"({"truth": 1, "story_flag": "shen_poker_queen_card", "upgrade": {"poker_face_value": 1}})"),
                            choice("依贵族礼数入座", "商人报价提高；契约印+10。",
                                   {R"(画像们朝她欠身，旧姓氏又压回了她肩上。)"},
                                   R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": 10})"),
                            choice("拒绝贵契席", "契约印-15。",
                                   {R"(她站着没动，那张Q自己翻了过去。)"},
                                   R"({"debt_extra": -15})"),
                        });
}

// Reads the flag from chapter 1 for its opening and sets one of its own for chapter 3 when the
// crest is refused.
Json poker_2(const Json& flags) {
    // Declining the noble seat and sitting down by etiquette both lead to the second text, which
    // therefore speaks of the empty seat and not of the card.
    const char* opening = story_flag_set(flags, "shen_poker_queen_card")
                              ? R"(她一走近，那张Q就亮了，母亲的字迹新得像刚写上去。)"
                              : R"(贵契席的主位仍旧为她空着，优雅得像一个陷阱。)";
    // poker_face_weight is worded as J, Q and K turning up more often, while poker_face_value in
    // the neighbouring chapters is worded as their being worth more. The two names are easy to
    // swap, and the result line would then promise the wrong thing.
    return _story_event("shen_wantang_poker_2", title("冠与契"),
                        paragraphs({
                            opening,
                            R"(席上的管事取出一枚烙印，是沈家的家徽，早就做好了。)",
                            R"(把它烙进牌组，每一张贵牌都会替沈家的名字挣钱，也会把这个名字拴得更紧。)",
                            R"(她想起父亲的许诺：沈家的名字，会护着你。)",
                        }),
                        {
                            choice("拒绝把家徽烙进牌组", "真相推进一步；阶段天赋点+1。",
                                   {R"(她收回家徽，席上的一盏灯灭了。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "shen_poker_refused_badge_print"})"),
                            choice("只烙半枚家徽", "J、Q、K更常出现，但契约印+20。",
                                   {R"(半枚家徽落在牌角：一条留着的退路，也是一笔债。)"},
                                   R"({"upgrade": {"poker_face_weight": 1}, "debt_extra": 20})"),
                            choice("卖掉戴冠的牌", "获得120灵印。",
                                   {R"(牌卖了个高价，母亲的字迹却从牌上淡去了。)"},
                                   R"({"gold": 120})"),
                        });
}

// Continues from the refused crest and decides, through the flag for the erased crown, both the
// opening of chapter 4 and part of the condition in chapter 6.
Json poker_3(const Json& flags) {
    // The second text mentions the half crest and the old crown together, because it has to serve
    // both the player who branded half a crest and the one who sold the crowned card.
    const char* opening = story_flag_set(flags, "shen_poker_refused_badge_print")
                              ? R"(管事再提起她时，不再叫她小姐，改口叫她沈家的欠账。)"
                              : R"(半枚家徽和旧冠的痕迹，还残留在桌面上。)";
    // base_value is called "基础分" on this table but "基础价" on the digit and tile tables. It is the
    // same upgrade key, so the different wording does not call for a different key.
    return _story_event("shen_wantang_poker_3", title("无脸之冠"),
                        paragraphs({
                            opening,
                            R"(那张Q的脸，原来是沈家一代代女人的画像叠起来的。)",
                            R"(最上面一层是空的，留给她。贵契席只留冠，不留人。)",
                            R"(母亲的声音说：体面若要拿脸去换，就不叫体面。)",
                        }),
                        {
                            choice("抹去旧冠", "阶段天赋点+2；契约印-20。",
                                   {R"(冠没了，Q露出一张普普通通的人脸。)"},
                                   R"({"stage_points": 2, "debt_extra": -20, "story_flag": "shen_poker_erased_crown"})"),
                            choice("戴上旧冠", "J、Q、K更值钱；获得50灵印。",
                                   {R"(她把旧冠戴正，满席都为她喝彩。)"},
                                   R"({"gold": 50, "upgrade": {"poker_face_value": 1}})"),
                            choice("把冠送给无名者", "阶段天赋点+1；所有基础分提高。",
                                   {R"(冠落到一张无名的牌面上，席上的规矩松动了一点。)"},
                                   R"({"stage_points": 1, "upgrade": {"base_value": 1}})"),
                        });
}

// Two of its answers leave flags with different reach: publishing the contract is read in chapter
// 5, refusing it only in chapter 6.
Json poker_4(const Json& flags) {
    // Wearing the crown and giving it away both fall to the second text, which says only that the
    // crown is still passing from hand to hand.
    const char* opening = story_flag_set(flags, "shen_poker_erased_crown")
                              ? R"(旧冠抹去以后，贵契席的金漆掉了，露出一道道陈年的划痕。)"
                              : R"(那顶旧冠，还在厅里一手一手地传着。)";
    // Refusal raises the debt by 35 even though it is the truth choice, so truth does not always
    // come with relief. One visit to this chapter can set the refusal flag or the public one, not
    // both, since they belong to different answers.
    return _story_event("shen_wantang_poker_4", title("旧宅继承人"),
                        paragraphs({
                            opening,
                            R"(管事拿出一份继承契：签了它，老宅就不会被卖掉，只是贵契席要永远借用沈家的名字。)",
                            R"(她想起那些一份接一份的小契约，沈家就是被它们一点点掏空的。)",
                            R"(陆铁算盘把宅子和名字并排摆开：“两样，你只能留一样。”)",
                        }),
                        {
                            choice("拒绝继承契", "真相推进一步；契约印+35。",
                                   {R"(她把契约推了回去，不肯卖掉名字来保住宅子。)"},
                                   R"({"truth": 1, "debt_extra": 35, "story_flag": "shen_poker_refused_inheritance_contract"})"),
                            choice("签下半份继承契", "获得180灵印；J、Q、K更常出现；契约印+60。",
                                   {R"(她只签了半个名字。灵印和贵牌一起涌来，她知道这是老路。)"},
                                   R"({"gold": 180, "debt_extra": 60, "upgrade": {"poker_face_weight": 1}})"),
                            choice("把契约公开给契客", "阶段天赋点+1；商人压价。",
                                   {R"(她把契约摊开给每个契客看。商人为此记了她一笔。)"},
                                   R"({"stage_points": 1, "upgrade": {"story_merchant_blackmark": 1}, "story_flag": "shen_poker_public_contract"})"),
                        });
}

// Looks back one chapter, and its seat flag is the part that chapter 6 cannot do without on the
// flag route.
Json poker_5(const Json& flags) {
    // Only the published contract makes the old families leave. Refusing it or signing half leads
    // to the other text.
    const char* opening = story_flag_set(flags, "shen_poker_public_contract")
                              ? R"(契约公开以后，几位旧姓氏的宾客悄悄离开了贵契席。)"
                              : R"(那份继承契还没人签，静静躺在桌沿。)";
    // A cost uses the same key as a gain with the sign turned round: "失去60灵印" is gold -60. Only
    // giving up the seat sets the flag, so paying for the woman does not count as saving her place
    // in the final chapter.
    return _story_event("shen_wantang_poker_5", title("无姓之席"),
                        paragraphs({
                            opening,
                            R"(一个没有姓氏的穷女人买下一张K，要在贵契席上坐一个位子。)",
                            R"(管事想把她请出去。)",
                            R"(沈晚棠忽然明白，母亲那句话，也是在说：你也别给别人定价。)",
                        }),
                        {
                            choice("给无名女人留座", "真相推进一步；阶段天赋点+1。",
                                   {R"(她给那女人让出位子，贵契席的桌沿裂开了一道缝。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "shen_poker_saved_nameless_seat"})"),
                            choice("替她付座钱", "失去60灵印；所有基础分提高。",
                                   {R"(女人问她：下一回，我能不能不靠人帮也坐下？沈晚棠答不上来。)"},
                                   R"({"gold": -60, "upgrade": {"base_value": 1}})"),
                            choice("让她自己去争", "获得80灵印；契约印-10。",
                                   {R"(女人凭自己赢下了位子。沈晚棠反倒怀疑起自己的用心。)"},
                                   R"({"gold": 80, "debt_extra": -10})"),
                        });
}

// Ends the rune table by weighing three flags from chapters 3, 4 and 5 together with the truth
// score. As in the other chapters, the outcome changes the opening text and leaves the choices
// alone.
Json poker_6(const Json& flags, int64_t truth_score) {
    // The seat flag is required, and either of the other two completes it, so the inner brackets
    // matter. The truth choices of chapters 4 and 5 are enough: contract refused and seat given
    // makes this true. Crown erased and contract refused without the seat stays false.
    const bool hard_path = story_flag_set(flags, "shen_poker_saved_nameless_seat") &&
                           (story_flag_set(flags, "shen_poker_erased_crown") ||
                            story_flag_set(flags, "shen_poker_refused_inheritance_contract"));
    // The whole "or" is tested before the text is picked. The first five rune chapters offer at
    // most 1 + 1 + 0 + 1 + 1 = 4 truth, so reaching 9 takes score from outside this table. With a
    // score of 8 and no hard path she gets the second text, with 9 the first.
    const char* opening =
        hard_path || truth_score >= 9
            ? R"(她看清了贵契席的本来面目：这里教每个人相信，座位本就分高低。)"
            : R"(旧冠和继承契她都拆开了，可这张桌子排座次的规矩，她还没有动。)";
    // The last choice sends the nameless woman back to standing beside the table. She was
    // introduced in the shared paragraphs of chapter 5, so the line works whichever answer was
    // given there.
    return _story_event("shen_wantang_poker_6", title("撤主位"),
                        paragraphs({
                            opening,
                            R"(最后一局，管事把主位留给了她。)",
                            R"(她想起小时候学过的座次：谁坐上首，谁坐下首，谁只能站着。)",
                            R"(坐上最高的位子，又能改变什么？她不信。)",
                        }),
                        {
                            choice("撤掉主位", "阶段天赋点+3；真相推进一步；但契约印+70。",
                                   {R"(她把那把椅子搬走了，桌子没有了中心。)"},
                                   R"({"truth": 1, "stage_points": 3, "debt_extra": 70})"),
                            choice("坐上主位但改座次", "J、Q、K更值钱；阶段天赋点+1；契约印+40。",
                                   {R"(她坐下来，改写了第一条座次：手里有牌的人，都能坐。)"},
                                   R"({"stage_points": 1, "debt_extra": 40, "upgrade": {"poker_face_value": 1}})"),
                            choice("留着主位换清家账", "获得320灵印；契约印-80。",
                                   {R"(沈家的旧债一笔笔勾销，灵印堆成了山，那个无名女人又站回了桌边。)"},
                                   R"({"gold": 320, "debt_extra": -80})"),
                        });
}

// ---- The tiled house --------------------------------------------------------

Json mahjong_1() {
    // Both tile sets give one truth, so the score alone cannot tell them apart and each sets its
    // own flag. The mother's is read in chapter 2 and the father's not until chapter 3. As they
    // are rival answers, one visit can alter only one of those two openings.
    return _story_event("shen_wantang_mahjong_1", title("家中旧契"),
                        paragraphs({
                            R"(方纹屋的守桌人捧出沈家的旧牌匣，每一代人都在里面留下了一副牌。)",
                            R"(上层整整齐齐，是她母亲的；下层乱糟糟的，最上面压着四张风牌，是她父亲的。)",
                            R"(守桌人问：你先看哪一副？)",
                        }),
                        {
                            choice("看母亲的牌", "真相推进一步；七对收益提高。",
                                   {R"(整副牌全是对子。她从里面读出了母亲替她安排的退路。)"},
                                   R"({"truth": 1, "story_flag": "shen_mahjong_mother_set", "upgrade": {"mahjong_seven_pairs": 1}})"),
                            choice("看父亲的牌", "真相推进一步，但契约印+35。",
                                   {R"(几乎全是风牌，每一张都钉住了老宅的一道门。)"},
                                   R"({"truth": 1, "debt_extra": 35, "story_flag": "shen_mahjong_father_winds"})"),
                            choice("两副都不看", "契约印-15。",
                                   {R"(她合上牌匣。她还没准备好原谅，也不想再一直怨下去。)"},
                                   R"({"debt_extra": -15})"),
                        });
}

// Reads a flag but sets none, so later chapters cannot know whether the letter was kept, burned or
// traded.
Json mahjong_2(const Json& flags) {
    // Players who chose the father's tiles or neither set see the box open by itself, so the
    // mother's pairs are not mentioned as something already seen.
    const char* opening = story_flag_set(flags, "shen_mahjong_mother_set")
                              ? R"(母亲那副对子在匣子里轻轻动了一下。)"
                              : R"(旧牌匣自己打开了。)";
    // The half letter is described in the shared paragraphs, because players who never looked at
    // the mother's tiles meet her hand here for the first time.
    return _story_event("shen_wantang_mahjong_2", title("对子家书"),
                        paragraphs({
                            opening,
                            R"(一对白板后面，夹着母亲的半封信，字被水洇了一半，仍看得出在劝她：别走沈家的老路。)",
                            R"(她一直以为母亲是逃走的。现在她不那么确定了。)",
                            R"(守桌人说：你母亲的牌，打得很干净，从不多要一张。)",
                        }),
                        {
                            choice("留下家书", "真相推进一步；阶段天赋点+1。",
                                   {R"(她把信贴身收好。原来沈家并不是人人都想让她继承。)"},
                                   R"({"truth": 1, "stage_points": 1})"),
                            choice("把家书烧给老宅", "契约印-25。",
                                   {R"(灰落在牌上，老宅安静了下来。)"},
                                   R"({"debt_extra": -25})"),
                            choice("用家书换一副新牌", "牌墙偏向金牌。",
                                   {R"(新牌很漂亮，却没有沈家的纹样。她不知道这算不算自由。)"},
                                   R"({"upgrade": {"mahjong_gold_cards": 1}})"),
                        });
}

// Picks up the father's flag from two chapters back, so that name must survive chapter 2 unchanged
// in the flags passed in.
Json mahjong_3(const Json& flags) {
    const char* opening = story_flag_set(flags, "shen_mahjong_father_winds")
                              ? R"(父亲的四张风牌还躺在下层，像四扇关死的门。)"
                              : R"(下层传来一声闷响，像门闩在挪动。)";
    // The doors in the choices follow the meanings given in chapter 5, where north is the back
    // door she once fled by and south belongs to the guests. Moving a door here means changing it
    // there too.
    return _story_event("shen_wantang_mahjong_3", title("父亲的四门"),
                        paragraphs({
                            opening,
                            R"(每一张风牌都用父亲的声音，说出一个理由：守住铺子，守住名声，守住宾客，替她留一扇后门逃走。)",
                            R"(她听完了，却不肯把这些理由当成借口收下。)",
                            R"(四张风牌静静地等着她挑一扇门。)",
                        }),
                        {
                            choice("打开北门", "真相推进一步；契约印-20。",
                                   {R"(小小的后门开了，门外是一条又窄又冷的路。)"},
                                   R"({"truth": 1, "debt_extra": -20})"),
                            choice("替父亲守住南门", "获得160灵印；契约印+60。",
                                   {R"(南门的宴灯又亮了，带回几分身价，也带回了旧影子。)"},
                                   R"({"gold": 160, "debt_extra": 60})"),
                            choice("把四风分给无名客", "阶段天赋点+1；风牌更赚钱。",
                                   {R"(她把风牌分给桌边那些无名的契客。)"},
                                   R"({"stage_points": 1, "upgrade": {"mahjong_wind_pack": 1}})"),
                        });
}

// Tests the score and no flag, then sets the blank-tile flag that both remaining chapters read.
Json mahjong_4(int64_t truth_score) {
    // Chapters 1 to 3 of this table give at most 1 + 1 + 1 = 3 truth, so at least 5 must have been
    // gathered elsewhere to reach 8. At 7 she still does not know where her mother's road leads.
    const char* opening =
        truth_score >= 8
            ? R"(她看懂了这份旧契：每一代人都想替下一代把债了结，结果却把下一代拴上了新的债。)"
            : R"(她知道这份契约是继承来的，却还不知道母亲那条路通向哪里。)";
    // The text recalls only that the letter had been hidden behind the blank tile, which holds
    // true whether she kept it, burned it or traded it. Carving the crest or giving the tile away
    // sets no flag.
    return _story_event("shen_wantang_mahjong_4", title("不继残局"),
                        paragraphs({
                            opening,
                            R"(匣子里只剩下一张白板。)",
                            R"(它是空的，没有花色，也很难估价。)",
                            R"(她终于明白，母亲为什么把信藏在它后面。)",
                        }),
                        {
                            choice("以白板另开一局", "阶段天赋点+2；真相推进一步。",
                                   {R"(她把白板放在正中，当作一张只属于自己的牌。)"},
                                   R"({"truth": 1, "stage_points": 2, "story_flag": "shen_mahjong_blank_start"})"),
                            choice("把家徽刻上白板", "获得120灵印；契约印+35。",
                                   {R"(刻上家徽，白板立刻值钱了。她知道自己放弃了什么。)"},
                                   R"({"gold": 120, "debt_extra": 35})"),
                            choice("把白板送给无名客", "契约印-20；所有基础价提高。",
                                   {R"(那人愣愣地捧着这份礼，半天说不出话。)"},
                                   R"({"debt_extra": -20, "upgrade": {"base_value": 1}})"),
                        });
}

// Reads the blank-tile flag and can add a second one, giving the player another way to the settled
// opening of chapter 6.
Json mahjong_5(const Json& flags) {
    const char* opening = story_flag_set(flags, "shen_mahjong_blank_start")
                              ? R"(自从白板另开一局，老宅的影子少了一面墙，多了一扇无名的门。)"
                              : R"(白板还空空地躺在匣子里。)";
    // Shutting her own north door carries +100, the largest debt step among all these chapters,
    // against 260 gold. Trying the blank tile as a lintel is the answer that sets the flag.
    return _story_event("shen_wantang_mahjong_5", title("无字门楣"),
                        paragraphs({
                            opening,
                            R"(整座老宅都立在了方纹屋里，四道门连着四风：东是契主，南是宾客，西是祖坟，北是她儿时逃走的后门。)",
                            R"(四门之外，还有一道没有字的门楣。守桌人说：空白的门，立不了户。)",
                            R"(她已经厌倦了那些什么都顾、唯独不顾活人的规矩。)",
                        }),
                        {
                            choice("关上契主的东门", "契约印-35；阶段天赋点+1。",
                                   {R"(她把东风扣下，门外的敲门声渐渐远了。)"},
                                   R"({"debt_extra": -35, "stage_points": 1})"),
                            choice("关上自己的北门", "获得260灵印，但契约印+100。",
                                   {R"(北风一扣，她自己的退路关上了，老宅却亮了起来。)"},
                                   R"({"gold": 260, "debt_extra": 100})"),
                            choice("试着以白板作门楣", "真相推进一步；契约印+40。",
                                   {R"(守桌人拦她，她还是把白板放上了门楣。)"},
                                   R"({"truth": 1, "debt_extra": 40, "story_flag": "shen_mahjong_test_blank_house"})"),
                        });
}

// Final tile chapter, and the only place where the shen_wantang_blank_house upgrade is granted.
Json mahjong_6(const Json& flags, int64_t truth_score) {
    // Unlike the rune finale, one condition is enough: the lintel tried in chapter 5, the blank
    // tile played in chapter 4, or a score of 10. The table's first five chapters offer 5 truth in
    // all, so the score route again needs points from elsewhere.
    const char* opening =
        story_flag_set(flags, "shen_mahjong_test_blank_house") || story_flag_set(flags, "shen_mahjong_blank_start") ||
                truth_score >= 10
            ? R"(那道空白的门楣已经立起来了，不高，却是她自己的。)"
            : R"(四道门还立在她面前，白板握在她手里，她还没有拿定主意。)";
    // The talent is named in the result line as 「白板立户」 and in the effects by its key. The two are
    // not tied together in code, so renaming one leaves the other untouched.
    return _story_event("shen_wantang_mahjong_6", title("白板立户"),
                        paragraphs({
                            opening,
                            R"(守桌人翻开沈家的族谱，摆出最后的选择。)",
                            R"(把白板放回族谱，或者，另立一户。)",
                            R"(她与过去和解了，却不再让过去替她做决定。)",
                        }),
                        {
                            choice("以白板立自己的门楣", "获得沈晚棠的专属天赋「白板立户」，但契约印+90。",
                                   {R"(她把白板嵌进门楣，方纹屋把她记成了单独的一户。)"},
                                   R"({"truth": 1, "upgrade": {"shen_wantang_blank_house": 1}, "debt_extra": 90})"),
                            choice("把白板放回族谱", "获得280灵印；契约印-50。",
                                   {R"(家谱重新连上了，她的一部分也留在了里面。)"},
                                   R"({"gold": 280, "debt_extra": -50})"),
                            choice("把白板交给无名女人", "阶段天赋点+3；所有基础价提高。",
                                   {R"(她把白板递过去：也许有一天，它会成为那女人自己门户的记号。)"},
                                   R"({"stage_points": 3, "upgrade": {"base_value": 1}})"),
                        });
}

}  // namespace

// Passes each builder only what it uses: the flags matter for chapter 3 alone and the score for
// chapter 6 alone. The case number must match the number at the end of the event id built by the
// chapter.
Json _shen_wantang_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return digit_1();
        case 2: return digit_2();
        case 3: return digit_3(flags);
        case 4: return digit_4();
        case 5: return digit_5();
        case 6: return digit_6(truth_score);
        // Any number outside 1 to 6, such as 0 or 7, gives an empty object with no id or choices,
        // so a caller has to check for that before showing an event.
        default: return Json::object();
    }
}

// From chapter 2 on, each rune chapter depends on the flags, so passing stale ones changes the
// openings without any error. The score reaches only the last chapter.
Json _shen_wantang_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return poker_1();
        case 2: return poker_2(flags);
        case 3: return poker_3(flags);
        case 4: return poker_4(flags);
        case 5: return poker_5(flags);
        case 6: return poker_6(flags, truth_score);
        default: return Json::object();
    }
}

// Chapter 4 receives the score without the flags and chapter 6 receives both. A new chapter needs
// its own case here, otherwise its number falls through to the empty object.
Json _shen_wantang_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return mahjong_1();
        case 2: return mahjong_2(flags);
        case 3: return mahjong_3(flags);
        case 4: return mahjong_4(truth_score);
        case 5: return mahjong_5(flags);
        case 6: return mahjong_6(flags, truth_score);
        default: return Json::object();
    }
}

}  // namespace cindermoth::story_text
