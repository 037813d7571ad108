/*
 * Writes one character's eighteen chapters, six for each of three tables, as event records. The
 * three functions at the end pick a chapter by number; its builder assembles the text and passes
 * three choices to _story_event, which adds the skip choice and any notes. Earlier decisions come
 * in as flags and a truth score, and here they change only the opening paragraph: titles, choices
 * and effects stay the same. Chapters are linked by flag names, written as "story_flag" in one
 * chapter's effects and read back under the same spelling in a later one.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/chapters_common.h"

// Gu Yan's chapters. On the digit table he follows the cracked seal of his old
// guild back to the workshop's beginnings; on the rune table he learns how the
// hall turns people into prices; in the tiled house he opens the guild's
// off-book accounts, where debts are swapped from one person onto another.
// His counterpart throughout is 陆铁算盘, the merchant who quotes his tickets.

namespace cindermoth::story_text {

namespace {

// Adds the character's name and a full-width colon, so the builders pass only the phrase.
std::string title(const char* phrase) { return std::string("顾砚：") + phrase; }

// Each list element is one paragraph, and the commas matter: C++ merges two string literals with
// no comma between them into one, without an error and without a paragraph break.
std::string paragraphs(std::initializer_list<const char*> parts) {
    return _story_paragraphs(std::vector<std::string>(parts.begin(), parts.end()));
}

// The effects arrive as JSON text and are parsed each time the chapter is built. Malformed text
// makes parse throw, so a typo shows up when that chapter is requested, not at compile time. Valid
// JSON that is not an object gets through the parse, but _story_choice replaces it with an empty
// object and the choice then has no effect.
Json choice(const char* text, const char* result, std::initializer_list<const char*> after, const char* effects) {
    return _story_choice(text, result, paragraphs(after), Json::parse(effects));
}

// ---- The digit rubbing board ------------------------------------------------

Json digit_1() {
    // The id has no table tag, so _story_extension finds no notes and the description stays as
    // written. "gu_seal_traced" in the first choice is the flag digit_2 looks for. Amounts are
    // written by hand in several places: the sale of 36 stands in the result line, in the story as
    // 三十六 and in the effects as gold 36, so a change has to reach all three.
    return _story_event(
        "gu_yan_chapter_1", title("会首印的裂缝"),
        paragraphs({
            R"(第一张命契结算完，顾砚照旧在台边对账。灵印进了几枚、出了几枚，他一笔一笔记下，像在商会里熬过的每一个夜晚。)",
            R"(新推上来的命契背面压着一枚印。他认得那枚印：烛河城商会的会首大印，十年里他每天都要对着它盖上几十次。)",
            R"(印文从里往外裂开一道缝，像是有什么东西曾经从印里挣了出来。)",
            R"(“又一个认出它的。”陆铁算盘不知何时已坐在他对面，算盘横在膝上，珠子一颗没动。)",
            R"(“你不是第一个。这些年来的新客，十个里总有一两个会在命契背面看见自家的旧印。他们都追过。”)",
            R"(顾砚问他们后来怎样了。陆铁算盘笑了笑，没有答。)",
            R"(“印裂了，账就活了。”他用指甲敲了敲那道缝，“凡是这枚印盖过的账，都会留一道活缝。名字、亏空、被抹掉的人，都能藏在缝里。”)",
            R"(“所以这道缝值钱。值多少，要看你拿它做什么。”)",
            R"(他竖起三根手指：“顺着缝查下去；把印痕拓下来卖给懂行的人；或者先藏好，当作没看见。”)",
            R"(顾砚没有立刻回答。他想起会长失踪前的那一夜，账房的灯一直亮到天明。他送茶进去时，会长正对着这枚印发呆。)",
            R"(那时他以为是账目难平。现在想来，会长盯着的也许不是账，而是印里的什么东西。)",
            R"(命契背面的裂缝微微发烫，像在等他落笔。)",
        }),
        {
            choice("细细拓下裂纹", "真相推进一步；商人的报价略有提高。",
                   {
                       R"(他把薄纸覆在印上，用指腹一点一点拓开。)",
                       R"(裂纹是从印心往外走的。不是摔裂的，是从里面撑开的。)",
                       R"(裂缝尽头有一串细点。他在商会见过这种记号：转名印，专门把一个人的债挪到另一个人名下。)",
                       R"(陆铁算盘瞥了一眼拓片，算盘珠轻轻拨过一格：“查账的人，我总会多给几分面子。”)",
                       R"(顾砚收好拓片。下一张命契的报价，似乎松动了一点。)",
                   },
                   R"({"truth": 1, "story_flag": "gu_seal_traced", "upgrade": {"merchant_bonus": 1}})"),
            choice("把印痕交给掮客", "获得36灵印，但契约印+15。",
                   {
                       R"(后巷的掮客只看了一眼印痕，连价都没还，数出三十六枚灵印推了过来。)",
                       R"(命契背面的印随即淡了下去，像是从没存在过。)",
                       R"(陆铁算盘摇摇头：“卖线索的人，从此就攥在买家手里了。”)",
                       R"(回到台边，顾砚发现自己的契约印悄悄多了一截。)",
                   },
                   R"({"gold": 36, "debt_extra": 15})"),
            choice("先把券背藏起", "获得1点阶段天赋点。",
                   {
                       R"(他没有拓，也没有卖。)",
                       R"(他把命契折好收进袖里，在账本边上记了一个只有自己看得懂的符号。)",
                       R"(陆铁算盘挑了挑眉：“沉得住气。”)",
                       R"(顾砚没有接话。查与不查，都可以再等一等。)",
                       R"(忍住了这一口，他反倒觉得手里多攒下一分力气。)",
                   },
                   R"({"stage_points": 1})"),
        });
}

// Uses the flags for its first paragraph alone. Its own second choice names "gu_saved_clerk",
// which is read three chapters later in digit_5; the other two choices leave no flag.
Json digit_2(const Json& flags) {
    // Both versions lead into the same following paragraphs, so neither may contradict the three
    // blank pages they go on to mention. The second serves a player who sold the seal mark, one
    // who hid it and one who skipped chapter 1, and so says only that the seal's secret was not
    // opened.
    const char* opening =
        story_flag_set(flags, "gu_seal_traced")
            ? R"(拓下的裂纹里显出一行小字：这笔债不是顾砚的。商会曾把一批活人的名字，折进了一笔笔亏空里。)"
            : R"(他没有打开会首印的秘密。可到了第二次歇台，账本边上平白多出三行空白，像是要紧的名字被人揭走了。)";
    // The first choice carries truth 2 where the other truth choices in this file carry 1, and its
    // result line promises a big step to match.
    return _story_event(
        "gu_yan_chapter_2", title("三页空白"),
        paragraphs({
            opening,
            R"(一个瘦小的学徒端着茶过来。他的手腕上勒着一道红痕，是商会挂牌绳留下的印子，顾砚一眼就认得。)",
            R"(茶盘底下压着一张纸条，字歪歪扭扭：别翻第三页。)",
            R"(茶面上浮着一点灰，细看是烧过的账纸。灰里还能辨出半个“欠”字。)",
            R"(孩子腕上那根绳子是红黑两股拧成的。商会的童工都系这种绳，顾砚从前只当它是记工的记号。)",
            R"(他记起旧渡口有过一个渡口局，专给滞留的外乡人登记造册。造册的人不叫他们人，叫他们“可售之券”。)",
            R"(茶盘边缘刻着一道浅浅的划痕，是半日工的等级。渡口局早就没了，这套法子却从没停过。)",
            R"(陆铁算盘在一旁拨着算盘，拨得很慢。顾砚听了一会儿才明白，他数的是那孩子的呼吸。)",
            R"(“三页空白，第三页最贵。”陆铁算盘说，“翻不翻，都是你的事。”)",
            R"(顾砚想起商会里那些便宜得出奇的学徒工钱。他每个月都照数记账，从没问过为什么那样便宜。)",
            R"(他忽然看清了对面这个人：陆铁算盘从不拦着谁做选择，他只是从每一个选择里抽成。)",
            R"(学徒低着头站在一旁，不敢走，也不敢看那本账。)",
        }),
        {
            choice("翻开第三页", "真相大步推进；获得窥视天赋。",
                   {
                       R"(第三页上浮出一排小小的手印，一个比一个小。)",
                       R"(最小的那个手印底下，是他自己的笔迹：代签人，顾砚。商会把孩子和流民的债，都交给代签人接着背。)",
                       R"(账页猛地合上，震得茶盏一跳。)",
                       R"(等他再抬眼，命契上那些还没揭开的格子，在他眼里隐隐透出了光。)",
                   },
                   R"({"truth": 2, "upgrade": {"fire_eye": 1}})"),
            choice("护住学徒，放他走", "契约印-10，获得20灵印。",
                   {
                       R"(顾砚塞给孩子一枚铜钱，让他拿去打点后门的守卫。)",
                       R"(孩子走前回头说了一句：会长没有死，他在账里面。)",
                       R"(顾砚的契约印轻了一点，像有人替他划掉了一行。)",
                       R"(茶盘底下留着一个小布袋，里面是几枚攒了很久的灵印，算是谢礼。)",
                   },
                   R"({"gold": 20, "debt_extra": -10, "story_flag": "gu_saved_clerk"})"),
            choice("依学徒所言合上账", "商人更肯抬价了。",
                   {
                       R"(他照纸条说的，把账合上了。)",
                       R"(陆铁算盘点点头：“知道什么时候不看，也是一门本事。”)",
                       R"(顾砚在第三页折了一个角，留着以后再来。)",
                       R"(下一轮讲价时，陆铁算盘的口风松了些。)",
                   },
                   R"({"upgrade": {"bargain_master": 1}})"),
        });
}

// Takes no arguments, so the chapter reads the same whatever was decided before it.
Json digit_3() {
    // Amounts are signed: gold -8 pays for the cloth, debt_extra -15 lowers the debt mark and +20
    // raises it. The 45 of the third choice is also told in the story as three piles of fifteen,
    // so a new amount has to fit that sentence too. None of the choices names a flag, so later
    // chapters can notice this one only through the truth score.
    return _story_event(
        "gu_yan_chapter_3", title("替罪的账房"),
        paragraphs({
            R"(第三次歇台，台边的灯忽然转成了青色。)",
            R"(一个没有影子的人在顾砚对面坐下。他穿着商会账房的旧袍，袖口磨得发白。顾砚认得这张脸：商会的前任账房，簿上记的是卷款潜逃。)",
            R"(“你来得比我想的晚。”那人说着，推过来一张纸。)",
            R"(纸上是一页流水账，字迹端正，收笔处略往右挑。那是顾砚自己的字，可他从没写过这一页。)",
            R"(“账本学会了你的手。”前任账房说，“就像当年学会了我的。”)",
            R"(他的指缝里不停渗出黑墨，一滴一滴落在台面上，落下去便不见了。)",
            R"(台子背后立着一排小木牌，每块刻着一个姓氏，都是商会历任账房。最新的一块，墨迹还没干，刻的是“顾”。)",
            R"(“他们说我卷走了亏空，其实我哪儿也没去。我只是被记进去了。”)",
            R"(“这本账记的不是钱，是人怎样做选择。你卖得早还是晚，换不换，藏不藏，看不看价，借不借钱，它都记着。”)",
            R"(“记够了，工坊就能算准下一个人。台上那几个按钮，卖出、重抽、藏格、问价、借贷，每按一下，都是在喂它。”)",
            R"(顾砚看了看自己的手。掌心干净，没有墨。)",
            R"(“选什么都行，”前任账房说，“只是每一回都要记得，你为什么这样选。记不住理由的人，最后就只剩一笔好字。”)",
            R"(青灯的火苗压得很低，像在等他开口。)",
        }),
        {
            choice("追问账本为何会写字", "真相推进一步；获得同号成长天赋。",
                   {
                       R"(前任账房说，商会要的是一只手：主人走了很久以后，它还能替商会签字。)",
                       R"(“人会走，会死，会反悔。手不会。”)",
                       R"(他指尖一团墨落在台上，慢慢化成两个一模一样的字。)",
                       R"(顾砚盯着那两个字看了很久。重复，是工坊最爱用的把戏。)",
                   },
                   R"({"truth": 1, "upgrade": {"same_growth": 1}})"),
            choice("替他擦去墨痕", "契约印-15，但失去8灵印。",
                   {
                       R"(顾砚花八枚灵印买了一块粗布，替他擦手。)",
                       R"(墨擦掉了，底下露出一枚烙进骨头里的商会印记。)",
                       R"(前任账房把手缩回袖中：“哪天你的手也开始渗墨，先把自己的签名烧了。”)",
                       R"(顾砚的契约印轻了一截。粗布上的墨，再也洗不掉。)",
                   },
                   R"({"gold": -8, "debt_extra": -15})"),
            choice("把他的话记成证词", "获得45灵印，但契约印+20。",
                   {
                       R"(顾砚把他的话一字一句记下。)",
                       R"(刚落完最后一笔，就有买家找上门来，出价四十五枚灵印，分三摞，每摞十五。)",
                       R"(买家付钱时亮了一下袖中的印：一枚完好无损的新会首印。)",
                       R"(前任账房没有拦他。他指尖的墨滴在台上，拼成两个字：又卖。)",
                       R"(顾砚的契约印跟着涨了一截。)",
                   },
                   R"({"gold": 45, "debt_extra": 20})"),
        });
}

Json digit_4() {
    // Each choice pays in a different kind: a truth step with a stage point, 60 gold against 25
    // more debt, or one level of "hide_revealed". Plain amounts sit side by side in the effects
    // object, while upgrades go one level deeper under "upgrade", each id with its own number.
    return _story_event(
        "gu_yan_chapter_4", title("账中名字"),
        paragraphs({
            R"(揭完一张命契，台面上散着几片烧剩的纸屑。顾砚本想扫掉，却发现纸屑的边缘能拼在一起。)",
            R"(拼出来的是一份名册，记的都是闯过工坊各层的赢家。)",
            R"(每个名字后面都标着状态：已入账，待转名，空壳，可复用。)",
            R"(最后一行的墨还是新的：下一位账主，顾砚。)",
            R"(纸背有水印，是旧渡口的模样，岸上画着三栋楼。其中一栋，顾砚翻遍商会的旧档也没见过。)",
            R"(“赢家去哪儿了？”他问。)",
            R"(陆铁算盘拨了一下算盘：“他们成了规矩。我报价的习惯，符纹台各花色的轻重，方纹台上那些怪牌，都是从赢家身上来的。”)",
            R"(名册的夹层里还有一张价目单：执念几何，贪心几何，愧疚几何，按斤论价。)",
            R"(旁边是一位匠人的批注：余下的执念熬成故事，贪心炼成倍率，愧疚编成事件，一点都不浪费。)",
            R"(顾砚看着那行批注，手有点抖。这手艺他认得，商会做假账，也是这个路数。)",
            R"(“你呢？”他问陆铁算盘，“你也是从谁身上来的？”)",
            R"(陆铁算盘沉默了一会儿，只说了一句：“我还记得自己做人的时候。”)",
        }),
        {
            choice("把名册藏进真账", "真相推进一步；阶段天赋点+1。",
                   {
                       R"(他把名册和会首印的拓片夹在一处，收进贴身的账本。)",
                       R"(那些名字亮了一下，又暗了。)",
                       R"(陆铁算盘看着他，这一回没有讥讽：“背着别人的名字走路，很沉的。”)",
                       R"(顾砚点点头，没有放下。)",
                   },
                   R"({"truth": 1, "stage_points": 1})"),
            choice("拿名册要挟商人", "获得60灵印，但契约印+25。",
                   {
                       R"(顾砚把名册往台上一拍。)",
                       R"(陆铁算盘没有笑，数出六十枚灵印推过来。那更像封口费，不像买卖。)",
                       R"(名册上的墨迹一点点褪去。)",
                       R"(他的契约印却涨了，仿佛这一下要挟，工坊也照样记了账。)",
                   },
                   R"({"gold": 60, "debt_extra": 25})"),
            choice("只抄下自己的名字", "获得藏格天赋。",
                   {
                       R"(他只把最后一行抄在掌心。)",
                       R"(下一张命契上，有一格已经揭开的数字，在旁人眼里淡了下去。)",
                       R"(陆铁算盘眯起眼：“藏名的手法。你们账房都会这一招。”)",
                       R"(顾砚合上手掌，没有否认。)",
                   },
                   R"({"upgrade": {"hide_revealed": 1}})"),
        });
}

// Looks back to the apprentice of chapter 2, not to the chapter just before, so skipping chapters
// 3 and 4 does not lose the matching opening.
Json digit_5(const Json& flags) {
    // The copper button with half a private seal appears in both versions because the paragraphs
    // and choices below depend on that seal. What differs is the sender: the apprentice who was
    // let go, or nobody named.
    const char* opening =
        story_flag_set(flags, "gu_saved_clerk")
            ? R"(那个被他放走的小学徒在门口留了一枚铜扣。扣子里嵌着半枚会长的私印，铜面被孩子攥得发亮。)"
            : R"(一枚没有落款的铜扣从门缝底下滑了进来，扣子里嵌着半枚会长的私印，上面只有一道孩子的指甲印。)";
    // The seal is handed over in one choice and destroyed in another, but no flag records what
    // became of it. digit_6 cannot tell, and its text accordingly leaves the private seal out.
    return _story_event(
        "gu_yan_chapter_5", title("会长的影子"),
        paragraphs({
            opening,
            R"(半枚私印上刻着一句箴言：真账不在柜里，在记账的人心里。)",
            R"(这是会长的口头禅。顾砚当年只当是句客套话。)",
            R"(他把私印按在命契背面。印痕渗进工坊的账页，和工坊自己的字严丝合缝。)",
            R"(顾砚慢慢明白过来：会长不是失踪了。他是把自己写进了工坊的账里。)",
            R"(商会有三句老规矩：账要平，嘴要严，人要换得动。顾砚背了十年，今天才听懂最后一句。)",
            R"(他想起那场大水。洪水过后，烛河城的渡口局收容了成百上千的外乡人，给每人造一份册子。)",
            R"(渡口局后来关了门，册子却没有烧。工坊就是从那些册子里长出来的。)",
            R"(会长知道这件事。他把证据一张张藏进命契里，想着总有一天，会有人在台上揭出来。)",
            R"(可台上揭出来的东西，全都变成了奖金。证据一被揭开，就换成了灵印，被人高高兴兴地拿走。)",
            R"(顾砚看着那半枚私印，像在照一面镜子。会长走到这一步，用了三十年。他自己呢？)",
            R"(陆铁算盘在对面拨着算盘：“会长写的是账，我念的是价。工坊只认价。”)",
            R"(原来他就是那个把账翻成价钱的人。)",
        }),
        {
            choice("承认自己也想再赌", "真相推进一步；所有基础分提高。",
                   {
                       R"(顾砚在账本上写下一行：我也贪。)",
                       R"(写完这一行，那本一直沙沙作响的账安静了下来。)",
                       R"(他不再假装自己只是来还债的。)",
                       R"(碎裂的私印缝里，透出了一点金粉。)",
                   },
                   R"({"truth": 1, "upgrade": {"base_value": 1}})"),
            choice("把私印交给商人", "商人报价提高；获得25灵印。",
                   {
                       R"(陆铁算盘接过私印，在灯下看了很久。)",
                       R"(他数出二十五枚灵印，又把下一张命契的报价往上拨了一格。)",
                       R"(“给一个会算账的人递刀子，”他淡淡地说，“总得先看清刀口朝哪边。”)",
                       R"(顾砚收下灵印，没有回头看那半枚私印。)",
                   },
                   R"({"gold": 25, "upgrade": {"merchant_bonus": 1}})"),
            choice("毁掉私印", "契约印-25。",
                   {
                       R"(他把私印丢进灯火里。)",
                       R"(铜化得很慢。印芯里卷着一小片账纸，还没来得及展开，就烧成了灰。)",
                       R"(顾砚的契约印轻了一大截：一条凭印担保的赊账，随私印一起没了。)",
                       R"(陆铁算盘看着那团灰：“这下你手里能证明任何事的东西，又少了一件。”)",
                       R"(顾砚没有答话。有些东西，少一件反倒干净。)",
                   },
                   R"({"debt_extra": -25})"),
        });
}

// Goes by the score and not by a flag, so any mix of earlier truth choices can lead to the fuller
// opening.
Json digit_6(int64_t truth_score) {
    // The five earlier digit chapters offer truth steps of 1, 2, 1, 1 and 1, at most 6. If the
    // score counts them one for one, taking those of chapters 1 to 3 gives 1 + 2 + 1 = 4 and just
    // reaches the first text, while 3 still gets the half-finished account.
    const char* opening =
        truth_score >= 4
            ? R"(真账拼全了。会长没有失踪，他把自己化进了工坊的账本，靠每一个还在继续下注的人活着。)"
            : R"(顾砚手里只有半本真账。会长、工坊和那些消失的赢家之间连着一根线，线头却埋在更深的牌桌里。)";
    // The truth step in the first choice comes after this opening has been picked, so it can
    // matter only to records built later. In the second choice the story tells merchant_bonus 2 as
    // two notches on the abacus, and in the third it names the fifteen added to the debt mark;
    // both sentences have to follow the effects.
    return _story_event(
        "gu_yan_chapter_6", title("真账开启"),
        paragraphs({
            opening,
            R"(最后一次歇台，一张空桌上摊着一本翻开的账。)",
            R"(左边记着他今夜的所得和卖掉的线索，右边记着他的债，还有那些被他拉进来的人。)",
            R"(陆铁算盘站在桌边：“这本账，你打算拿它了结，还是拿它抵押？”)",
            R"(账页的最后一行，是会长的字：真账，得把记账的人也记进去。)",
            R"(顾砚拿起笔，笔尖悬在纸上。)",
        }),
        {
            choice("把真账记作证据", "真相汇聚；阶段天赋点+2；契约印-20。",
                   {
                       R"(他把一切都写了下来，连同他自己。)",
                       R"(写到最后一页，那些被抹掉的名字一个接一个浮上纸面。)",
                       R"(他的契约印轻了一截，像是有人终于肯认下一笔旧账。)",
                       R"(陆铁算盘叹了口气：“这东西换不来钱，只会换来麻烦。”)",
                       R"(顾砚合上账本：“麻烦也是账。我认。”)",
                   },
                   R"({"truth": 1, "stage_points": 2, "debt_extra": -20})"),
            choice("用真相压价", "商人报价大幅提高；获得30灵印。",
                   {
                       R"(顾砚只让陆铁算盘看了其中一页。)",
                       R"(陆铁算盘看完，沉默片刻，数出三十枚灵印。)",
                       R"(他把报价连拨两格，低声道：“你学会工坊的路数了。”)",
                       R"(顾砚没有否认。)",
                       R"(他把灵印收进袖里。掌心的墨迹，凉得像井水。)",
                       R"(账本的其余几页，他一直没有给任何人看。)",
                   },
                   R"({"gold": 30, "upgrade": {"merchant_bonus": 2}})"),
            choice("把真账埋进下一张命契", "获得2点阶段天赋点，但契约印+15。",
                   {
                       R"(他把账页折得很小，压进下一张未刮的命契涂层底下。)",
                       R"(工坊收下了，照例收了一笔保管费：契约印涨了十五。)",
                       R"(陆铁算盘看着那张命契，什么也没说。)",
                       R"(下一个揭开它的人，会先读到他的证词。)",
                       R"(会长当年也是这样做的。顾砚希望，自己的运气能好一点。)",
                   },
                   R"({"stage_points": 2, "debt_extra": 15})"),
        });
}

// ---- The rune table --------------------------------------------------------

Json poker_1() {
    // The "_poker_" tag makes _story_event append two notes: the layer's note for the trailing
    // number 1 and the character's note for the rune table. The paragraphs here are therefore only
    // the first part of the record's "desc", and a changed id would change the rest. The flag
    // "gu_poker_red_book" from the first choice is read by poker_2.
    return _story_event(
        "gu_yan_poker_1", title("红黑分账"),
        paragraphs({
            R"(红黑厅是工坊的第二层。四种花色嵌在墙里，像四排账柜：红心收活账，方块收家产，黑桃收死账，梅花收还能再用的旧交情。)",
            R"(陆铁算盘推过来一副封着蜡的牌：“楼下算你欠多少，这一层算你值多少。”)",
            R"(“挑一种颜色，开一格柜子。”)",
        }),
        {
            choice("查看红色活账", "真相推进一步；红色花色更值钱。",
                   {R"(红柜里记着还没走进工坊的人名：工坊早把将来的债，预先记上了账。)"},
                   R"({"truth": 1, "story_flag": "gu_poker_red_book", "upgrade": {"poker_red_merge": 1}})"),
            choice("查看黑色死账", "商人报价提高；契约印-10。",
                   {R"(黑桃柜里躺着消失的赢家，其中一个是商会的前任会长：这份证据足够让商人闭嘴。)"},
                   R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": -10})"),
            choice("只刮下花色印记", "获得25灵印；牌组偏向金牌。",
                   {R"(花色印记一刮就化成金粉。钱是真的，线索却被卖得更薄了。)"},
                   R"({"gold": 25, "upgrade": {"poker_gold_cards": 1}})"),
        });
}

Json poker_2(const Json& flags) {
    // Only opening the red ledger in poker_1 sets this flag. The black ledger, the scraped suit
    // marks and a skip all lead to the second text, which therefore mentions none of them.
    const char* opening = story_flag_set(flags, "gu_poker_red_book")
                              ? R"(自从顾砚查过红色活账，发牌的侍者就不敢看他，像是怕自己预付的债也被翻出来。)"
                              : R"(侍者在他面前摆了一叠透光的牌背，让他看见一点，也只看见一点。)";
    // The first choice adds a truth step but names no flag, so later chapters can feel it only
    // through the score, as poker_3 does. The 70 gold and 25 debt of the second choice stand in
    // the result line and in the effects and have to agree.
    return _story_event("gu_yan_poker_2", title("透光牌背"),
                        paragraphs({
                            opening,
                            R"(在这里，透光牌叫作公平。既然你提前看过一眼，之后生出的贪心，就都算你自愿。)",
                            R"(牌角上印着极小的数字，记的是玩家凭半个真相开始觉得自己聪明的那一刻。)",
                            R"(顾砚认得这套手法。商会做假账时也这样：把诱饵打扮成自由的选择。)",
                        }),
                        {
                            choice("留下透光牌的记录", "真相推进一步；牌组偏向透光牌。",
                                   {R"(他把每一次提前窥见的代价都记下来，账页边缘慢慢浮出一行批注。)"},
                                   R"({"truth": 1, "upgrade": {"poker_transparent_cards": 1}})"),
                            choice("把透光牌交给牌贩", "获得70灵印，但契约印+25。",
                                   {R"(牌贩看重的不是牌，而是玩家以为自己占了便宜的那份错觉。)"},
                                   R"({"gold": 70, "debt_extra": 25})"),
                            choice("请商人来估价", "商人的实时报价更明了。",
                                   {R"(陆铁算盘把现价、可能价和诱饵价并排写开，他那套算法的骨架露了出来。)"},
                                   R"({"upgrade": {"merchant_apprentice": 1}})"),
                        });
}

// Depends on the score alone; whether the red ledger was opened makes no direct difference here.
Json poker_3(int64_t truth_score) {
    // The two earlier rune chapters offer one truth step each, so playing them once cannot reach
    // 5: at least 3 must have been there before. The test is inclusive, so 5 gets the first text
    // and 4 the one with missing pages.
    const char* opening =
        truth_score >= 5
            ? R"(顾砚拼出了一笔新账：花色是工坊给人分类的法子，活人、死人、赢家、还没入局的人，各进一柜。)"
            : R"(他只看懂了红黑厅一半的规矩：花色背后有账，可账本缺了要紧的几页。)";
    // Filing the blank card is the one choice that names a flag, "gu_poker_blank_file", read by
    // poker_4. Forging it or handing it in also disposes of the card, yet to that later chapter
    // both look the same as a skip.
    return _story_event("gu_yan_poker_3", title("花色账柜"),
                        paragraphs({
                            opening,
                            R"(四排账柜同时拉开。每个抽屉里都躺着一张白牌，没有点数，只标着“未入册，待分类”。)",
                            R"(顾砚想起商会把他写成亏空的那一夜，他也是这样，被人放进一格还没贴签的抽屉。)",
                            R"(白牌没有价钱。正因为没有价钱，它是这里最后一点还没被人拿走的自由。)",
                        }),
                        {
                            choice("把白牌归档", "阶段天赋点+2；真相推进一步。",
                                   {R"(他给白牌编上号，写明“未入册”，那一格柜子头一回没有自己合上。)"},
                                   R"({"truth": 1, "stage_points": 2, "story_flag": "gu_poker_blank_file"})"),
                            choice("把白牌做成假牌", "获得假牌能力；契约印+15。",
                                   {R"(好用，也危险：这是拿工坊自己的手法，反过来对付工坊。)"},
                                   R"({"upgrade": {"poker_fake_card": 1}, "debt_extra": 15})"),
                            choice("交给厅里保管", "获得100灵印。",
                                   {R"(管事当场付了钱。不久，一张写着顾砚名字的白牌出现在某个抽屉里。)"},
                                   R"({"gold": 100})"),
                        });
}

Json poker_4(const Json& flags) {
    // The second text has to suit three pasts: the card was forged, was handed in, or the chapter
    // was skipped. It says only that one blank card is gone from the drawer, which contradicts
    // none of them.
    const char* opening = story_flag_set(flags, "gu_poker_blank_file")
                              ? R"(他归档的那张白牌一直没有在账里干透，像一枚不肯落下的印。)"
                              : R"(再次路过账柜时，他发现少了一张白牌，抽屉里只剩一圈新鲜的压痕。)";
    // Two choices name flags of their own, one for the scraped paint and one for the appendix of
    // small names. A single pass through the chapter takes one choice and so sets at most one of
    // them. poker_6 accepts either, while poker_5 asks for the paint alone.
    return _story_event("gu_yan_poker_4", title("人头牌上的脸"),
                        paragraphs({
                            opening,
                            R"(红黑厅深处挂着一排J、Q、K。那些高贵的画像，是用许多小人物的五官拼起来的。)",
                            R"(管事说，大牌卖得最好，因为玩家都喜欢抽到大人物。)",
                            R"(陆铁算盘在旁边说：揭穿一个国王，救不出他脚下的任何人；可后来的人，会看清王冠是拿什么做的。)",
                        }),
                        {
                            choice("剥下人头牌的颜料", "真相推进一步；商人压价；阶段天赋点+1。",
                                   {R"(金冠底下是密密麻麻的小名字。真相让他在报价上吃了亏，牌却丢掉了假体面。)"},
                                   R"({"truth": 1, "stage_points": 1, "upgrade": {"story_merchant_blackmark": 1}, "story_flag": "gu_poker_split_court_paint"})"),
                            choice("把人头牌记作资产", "J、Q、K更值钱；获得80灵印。",
                                   {R"(他给它们开了一栏资产，就像当年替商会做的那样。)"},
                                   R"({"gold": 80, "upgrade": {"poker_face_value": 1}})"),
                            choice("给低价的名字开附录", "真相推进一步；小牌更值钱。",
                                   {R"(他把那些小名字一个个抄下来，A到5的牌面亮了起来。)"},
                                   R"({"truth": 1, "upgrade": {"poker_low_value": 1}, "story_flag": "gu_poker_low_name_appendix"})"),
                        });
}

Json poker_5(const Json& flags) {
    // A player who wrote the appendix in poker_4 gets the second text, since only the paint flag
    // is tested: in that course of events the court cards still hang there untouched.
    const char* opening = story_flag_set(flags, "gu_poker_split_court_paint")
                              ? R"(人头牌被剥开以后，红黑厅头一回乱了一阵。)"
                              : R"(人头牌仍旧高高挂着，金光闪闪，可顾砚知道那光底下压着什么。)";
    // Refusing costs the most, 40 on the debt mark, and its flag is the one poker_6 requires on
    // its flag route. The red choice grants "poker_red_merge", as the first choice of poker_1
    // does, so one player can be given the same upgrade id twice.
    return _story_event("gu_yan_poker_5", title("红黑鉴定"),
                        paragraphs({
                            opening,
                            R"(四位鉴定师一人守一种花色：人情、家产、结局、可复用的旧交情。这一次，他们鉴定的不是牌，是顾砚本人。)",
                            R"(每人都给他下了一句评语，标了一个身价。)",
                            R"(若他只想洗清名字，拿一张清白证明就够了。可他见过太多没有名字的账。)",
                        }),
                        {
                            choice("拒绝鉴定", "真相推进一步；契约印+40。",
                                   {R"(他把四张鉴定单推了回去，不肯被归成哪一种花色，也不肯被记成资产。)"},
                                   R"({"truth": 1, "debt_extra": 40, "story_flag": "gu_poker_refused_appraisal"})"),
                            choice("接受红心鉴定", "红色花色更好用；契约印-15。",
                                   {R"(他暂且站进红心一栏，这是权宜之计：从里面把活账撕开。)"},
                                   R"({"upgrade": {"poker_red_merge": 1}, "debt_extra": -15})"),
                            choice("偷走梅花鉴定簿", "牌组偏向回收；商人压价。",
                                   {R"(簿子里写着怎样把旧交情重新造成新价值。他不肯把这当作善意。)"},
                                   R"({"upgrade": {"poker_copy_back": 1, "story_merchant_blackmark": 1}})"),
                        });
}

// Closes the rune table by looking back at two chapters at once, 4 and 5, with the score as a
// second way in.
Json poker_6(const Json& flags, int64_t truth_score) {
    // Needs the refusal from chapter 5 and, on top of it, one of the two flags from chapter 4. The
    // inner brackets matter: without them && would bind first, and the scraped paint alone would
    // be enough.
    const bool hard_path = story_flag_set(flags, "gu_poker_refused_appraisal") &&
                           (story_flag_set(flags, "gu_poker_low_name_appendix") ||
                            story_flag_set(flags, "gu_poker_split_court_paint"));
    // Refusal plus appendix passes at any score, and a score of 9 passes without flags; refusal
    // alone with a score of 8 gets the second text. The five earlier rune chapters offer at most 5
    // truth steps, so the score route needs at least 4 from elsewhere.
    const char* opening =
        hard_path || truth_score >= 9
            ? R"(顾砚拿到了红黑厅的全套手法：楼下养出欲望，这一层把人分进花色，再由花色定出价钱。)"
            : R"(他手里的证据还不全，却已经看见这座厅怎样把人压进花色，又把花色当作价钱卖出去。)";
    // The path affects wording only: the same three endings follow either opening. Each weighs
    // gain against cost in its effects, for example 3 stage points against 80 more debt and a
    // "story_merchant_blackmark", or 260 gold against 100 more debt. None of them names a flag.
    return _story_event("gu_yan_poker_6", title("未入册的人"),
                        paragraphs({
                            opening,
                            R"(最后一局，每一格账柜里都放着一个标好价的顾砚：红心卖人情，方块卖家产，黑桃卖沉默，梅花卖多年的效劳。)",
                            R"(四个顾砚底下，压着一张白牌，没有花色，也没有价钱。)",
                            R"(陆铁算盘劝他挑一个清楚的身份，往后的路好走些。顾砚看清了，这份清楚究竟是替谁省事。)",
                        }),
                        {
                            choice("选那个未入册的人", "阶段天赋点+3；真相推进一步；但商人压价，契约印+80。",
                                   {R"(他撕掉四个有价的自己，留下白牌，写上“不予估价”，不肯再被人定价。)"},
                                   R"({"truth": 1, "stage_points": 3, "upgrade": {"story_merchant_blackmark": 1}, "debt_extra": 80})"),
                            choice("拿走方块顾砚", "获得260灵印；商人报价提高；但契约印+100。",
                                   {R"(最高的价钱买来了安稳和清白，白牌却翻了个面，像在提醒他什么。)"},
                                   R"({"gold": 260, "debt_extra": 100, "upgrade": {"merchant_bonus": 2}})"),
                            choice("把四个自己都交给商人", "商人的手艺精进；契约印-40。",
                                   {R"(陆铁算盘把它们收作一套完整的价样。顾砚轻了，也空了。)"},
                                   R"({"upgrade": {"merchant_apprentice": 1, "merchant_bonus": 1}, "debt_extra": -40})"),
                        });
}

// ---- The tiled house --------------------------------------------------------

Json mahjong_1() {
    // The "_mahjong_" tag brings in the tiled layer's note and the character's note for it. The
    // first and third choices each add one truth step, but only the first names
    // "gu_mahjong_traced_winds", so mahjong_2 can tell them apart where the score cannot.
    return _story_event(
        "gu_yan_mahjong_1", title("青瓦下的旧账"),
        paragraphs({
            R"(方纹屋里很暗，光从屋顶的瓦缝漏下来，一道一道，像旧账本上的格线。)",
            R"(三种花色画成三条商路，四张风牌钉在四个屋角，像四道门，只有持契的人才能通过。)",
            R"(顾砚认出了墙上的一个记号：那是商会账房给账外之账做的私记。原来这座屋子，一直是商会账本的背面。)",
        }),
        {
            choice("描下四门的记号", "真相推进一步，但商人压价，契约印+25。",
                   {R"(他把屋角的记号一一描下。陆铁算盘收起算盘：给挖这种账的人报价，他得多留个心眼。)"},
                   R"({"truth": 1, "story_flag": "gu_mahjong_traced_winds", "upgrade": {"story_merchant_blackmark": 1}, "debt_extra": 25})"),
            choice("替会长改旧数", "获得140灵印，但契约印+80。",
                   {R"(改动两个小数目就开出了一条路，可他抹掉的两个名字，回来时成了两个陌生孩子的手印。)"},
                   R"({"gold": 140, "debt_extra": 80})"),
            choice("先理清三条商路", "真相推进一步；顺子收益提高。",
                   {R"(三条商路都通向同一座旧仓库，门上写着：每个账房，都接替前一个账房。)"},
                   R"({"truth": 1, "upgrade": {"mahjong_sequence_bonus": 1}})"),
        });
}

Json mahjong_2(const Json& flags) {
    // The second text brings in an east wind tile in place of the copied gate marks. It refers to
    // no earlier choice, so it fits the altered figures, the trade routes and a skip alike.
    const char* opening = story_flag_set(flags, "gu_mahjong_traced_winds")
                              ? R"(描下的门记到了夜里自己翻动起来，像有人在账本背后敲门。)"
                              : R"(一张东风牌滚到顾砚脚边，牌背冰凉，像是刚从井里捞上来。)";
    // The credit limit is moved by "loan_limit_bonus", a key next to gold and debt_extra and not
    // an entry under "upgrade": -100 for exposing the lender, +100 for returning his book. The
    // first choice pairs it with one level of "story_loan_blacklist", so its penalty stands in two
    // places and retuning it means looking at both.
    return _story_event("gu_yan_mahjong_2", title("黑伞的私账"),
                        paragraphs({
                            opening,
                            R"(黑伞放贷人坐在外廊，伞沿滴着墨。他递来一本薄册：商会的亏空是他填上的；顾砚若再往下挖，往后就别想再从他这里借到一文。)",
                            R"(那本册子是一份拆人的手册：可再借，可压家人，宜入方纹屋。)",
                            R"(顾砚当年经手归档的那些逾期账，一个个从纸上站了起来，成了人。)",
                        }),
                        {
                            choice("揭穿放贷人的私账", "真相推进一步；借贷额度大降；契约印+35。",
                                   {R"(册子最底下，他看见自己也被标成“待收”，便把那一页撕了下来。)"},
                                   R"({"truth": 1, "story_flag": "gu_mahjong_exposed_black_umbrella", "upgrade": {"story_loan_blacklist": 1}, "loan_limit_bonus": -100, "debt_extra": 35})"),
                            choice("把私账还给放贷人", "获得120灵印；借贷额度提高；但契约印+70。",
                                   {R"(放贷人付了一袋钱。这些钱，会在别人身上生出利息。)"},
                                   R"({"gold": 120, "loan_limit_bonus": 100, "debt_extra": 70})"),
                            choice("烧掉借据副本", "契约印-25，但失去20灵印。",
                                   {R"(纸烧得很慢，他一直等到最后一点灰也灭了，才起身离开。)"},
                                   R"({"gold": -20, "debt_extra": -25})"),
                        });
}

Json mahjong_3(const Json& flags) {
    // Both versions introduce small handprints, which the following paragraphs take up with the
    // missing pages; a rewritten opening has to keep them.
    const char* opening = story_flag_set(flags, "gu_mahjong_exposed_black_umbrella")
                              ? R"(放贷人的私账被撕开以后，方纹屋的墙里开始往外渗小小的手印。)"
                              : R"(旧账图的背面浮出淡淡的小手印，像是曾经有人从墙里往外推。)";
    // The flag "gu_mahjong_named_children" from the first choice has a long reach: mahjong_4 and
    // mahjong_6 both read it, while mahjong_5 in between does not. Renaming it means changing all
    // three places.
    return _story_event("gu_yan_mahjong_3", title("缺页上的童工"),
                        paragraphs({
                            opening,
                            R"(会长推过来一叠缺页，纸又粗又便宜。顾砚记得这种纸，他用了很多年，从没问过它为什么便宜。)",
                            R"(缺页上只有孩子的手印和工号。他们不算雇工，不算债奴，也不算失踪。)",
                            R"(陆铁算盘说，这是最难算的账：每个经手的人，都只沾了一点点。)",
                        }),
                        {
                            choice("把孩子们的名字写回去", "真相推进一步；阶段天赋点+1；但商人继续压价，契约印+45。",
                                   {R"(他把能找到的名字都写了回去。商人说再没人肯收他的票；至少，那些页不再是空白。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "gu_mahjong_named_children", "upgrade": {"story_merchant_blackmark": 1}, "debt_extra": 45})"),
                            choice("收下封口银", "获得180灵印；商人报价提高；但契约印+90。",
                                   {R"(银子干净得像从没碰过任何名字，那页缺页自己合上了。)"},
                                   R"({"gold": 180, "debt_extra": 90, "upgrade": {"merchant_bonus": 1}})"),
                            choice("把缺页藏进袖中", "获得红中能力，但契约印+30。",
                                   {R"(红中在桌边亮起来，像一团填补缺口的印泥。)"},
                                   R"({"truth": 1, "upgrade": {"mahjong_red_wild": 1}, "debt_extra": 30})"),
                        });
}

// The one middle chapter of this table that weighs both flags and score.
Json mahjong_4(const Json& flags, int64_t truth_score) {
    // Both flags are required, one from chapter 2 and one from chapter 3; exposing the lender
    // without writing the children's names back is not enough.
    const bool hard_path_mid = story_flag_set(flags, "gu_mahjong_exposed_black_umbrella") &&
                               story_flag_set(flags, "gu_mahjong_named_children");
    // With both flags the first text appears even at a score of 2; with one flag and a score of 6
    // the second does. The three earlier chapters of this table offer at most one truth step each,
    // so reaching 7 takes at least 4 from elsewhere.
    const char* opening =
        hard_path_mid || truth_score >= 7
            ? R"(门记、放贷人的私账和童工的缺页扣在了一起：方纹屋把人的出路拆成四道门，逼着他们彼此顶替。)"
            : R"(顾砚手里有半本旧账：四门、黑伞和旧仓库之间一定连着一根线，可最深的那一页还没浮上来。)";
    // Trading the debt away gives the largest relief in this file, -90, but leaves
    // "gu_mahjong_split_four_gates" unset, as do the third choice and a skip. Without that flag
    // the flag route in mahjong_6 is closed whatever else was done, and only the score can still
    // open the fuller text.
    return _story_event("gu_yan_mahjong_4", title("四门换身"),
                        paragraphs({
                            opening,
                            R"(会长把四张风牌推到桌子中央，一张是一道门：东通持契人，南通工坊，西通后巷，北通工坊底下的水道。)",
                            R"(在这座屋里，债可以丢掉主人：父亲的债传给孩子，商会的亏空落到账房头上。)",
                            R"(风牌在邀他：把名字放进一道门，就能卸下自己的一部分债。)",
                        }),
                        {
                            choice("拆开四门换身", "真相推进一步；契约印+55。",
                                   {R"(他把每张风牌翻过来读它的记号。换身一旦写明，被换走的人就有了回到名字的路。)"},
                                   R"({"truth": 1, "debt_extra": 55, "story_flag": "gu_mahjong_split_four_gates"})"),
                            choice("从北门换走自己的债", "契约印-90，但商人压价。",
                                   {R"(名字压到北风底下，他的债淡了。他始终没看见，是谁把那笔旧账背走了。)"},
                                   R"({"debt_extra": -90, "upgrade": {"story_merchant_blackmark": 1}})"),
                            choice("把四风交给商人", "商人的手艺精进；阶段天赋点+1。",
                                   {R"(陆铁算盘在北风上停了一下，把它的价钱和它的危险一并记了下来。)"},
                                   R"({"stage_points": 1, "upgrade": {"merchant_apprentice": 1}})"),
                        });
}

Json mahjong_5(const Json& flags) {
    // Tests only whether the gates were taken apart in the chapter before. The doors stand open in
    // one version, and in the other the four wind tiles are still turning on the table.
    const char* opening = story_flag_set(flags, "gu_mahjong_split_four_gates")
                              ? R"(换身被拆穿以后，方纹屋的门整夜都开着。)"
                              : R"(四张风牌还在桌子中央转着，像随时准备把谁换进别人的债里。)";
    // Denying the double names "gu_mahjong_denied_proxy_ledger", but it is not the sole way
    // forward: mahjong_6 accepts it or the children's names from chapter 3. Merging the accounts
    // pays 240 gold for 100 more debt and leaves no flag behind.
    return _story_event("gu_yan_mahjong_5", title("账房的替身"),
                        paragraphs({
                            opening,
                            R"(对面坐着另一个顾砚，穿着商会的旧袍，袖口沾墨，疲惫而顺从。)",
                            R"(会长说，每个账房都有一个替身：替会长记账，替会长背债。一个撑不住了，就从门里换下一个进来。)",
                            R"(顾砚最怕的，是自己的勤恳、克制和聪明，全都早被人算在了账上。)",
                        }),
                        {
                            choice("否认替身的账", "真相推进一步；阶段天赋点+1。",
                                   {R"(他扯下替身身上的旧袍，不肯再演替罪的角色。替身只是抬头看着他。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "gu_mahjong_denied_proxy_ledger"})"),
                            choice("与替身并账", "获得240灵印；契约印+100。",
                                   {R"(两人同时落笔，账面很好看。替身淡去了一半，顾砚自己的影子却沉了许多。)"},
                                   R"({"gold": 240, "debt_extra": 100})"),
                            choice("烧掉旧袍", "契约印-35；商人压价。",
                                   {R"(旧袍无火自燃。他和商人对望一眼：脱下一个身份，也是要付钱的。)"},
                                   R"({"debt_extra": -35, "upgrade": {"story_merchant_blackmark": 1}})"),
                        });
}

Json mahjong_6(const Json& flags, int64_t truth_score) {
    // Taking the gates apart in chapter 4 is indispensable here, while the second flag may come
    // from chapter 5 or chapter 3. Unlike the pair in poker_6, these two belong to different
    // chapters, so both can be set, though one suffices.
    const bool hard_path = story_flag_set(flags, "gu_mahjong_split_four_gates") &&
                           (story_flag_set(flags, "gu_mahjong_denied_proxy_ledger") ||
                            story_flag_set(flags, "gu_mahjong_named_children"));
    // Gates plus names passes even at a low score; names plus denial without the gates falls back
    // on the score and needs 10. The five earlier chapters of this table offer at most 5 truth
    // steps, so the score route needs at least as many again from elsewhere.
    const char* opening =
        hard_path || truth_score >= 10
            ? R"(顾砚把旧账翻到最后一页，一切都对上了：这座屋子把债从一个人挪到另一个人身上，工坊再让每一次挪动都显得心甘情愿。)"
            : R"(旧账他已拿到大半：四门和替身都看明白了，可压在最底下的会首印，还差最后一笔。)";
    // The upgrade "gu_yan_old_ledger_winds" is granted by the first choice on either opening and
    // by no other choice in this file. Its price is spread over several keys: a merchant mark, two
    // levels of "story_loan_blacklist", -200 on the loan limit and 120 more debt. The result line
    // sums these up in words and has to be kept in step with them.
    return _story_event(
        "gu_yan_mahjong_6", title("旧账开四门"),
        paragraphs({
            opening,
            R"(会长许他一夜无债，只要他把这本账抹平；又警告他，若把账写完，再不会有商人肯给他的票出好价，放贷人也不会再给他留一把伞。)",
            R"(顾砚知道哪条路划算。可他已经厌倦了，被自己的聪明挟持。)",
            R"(他蘸墨的那一刻，四道门一齐打开：门后是孩子们，是老账房们，是被改了名字的欠债人，还有他的替身。)",
        }),
        {
            choice("把旧账翻到最后一页",
                   "获得专属天赋“旧账开四门”；但商人压价，放贷人几乎不再借钱，契约印+120。",
                   {R"(他拆开四门，把被吞掉的名字一一写回去。门外很多人，第一次喘上了气。)"},
                   R"({"truth": 1, "upgrade": {"gu_yan_old_ledger_winds": 1, "story_merchant_blackmark": 1, "story_loan_blacklist": 2}, "loan_limit_bonus": -200, "debt_extra": 120})"),
            choice("交出旧账换清白", "契约印-80；阶段天赋点+2。",
                   {R"(他的名字从今夜的债页上淡去了。可出门时，他听见账本里又翻开了几张新的空白页。)"},
                   R"({"stage_points": 2, "debt_extra": -80})"),
            choice("替屋子做最后一笔假账", "获得300灵印；商人报价提高；但契约印+150。",
                   {R"(他的手稳得连会长都夸了一句。从那一夜起，这笔账一直缠着他。)"},
                   R"({"gold": 300, "debt_extra": 150, "upgrade": {"merchant_bonus": 2}})"),
        });
}

}  // namespace

// Reached from character_story_event for modes other than "poker" and "mahjong". The three entry
// functions share one signature, although chapters 1, 3 and 4 here need neither flags nor score.
Json _gu_yan_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    // Only the requested chapter is built, so the effects of the other five are not parsed.
    switch (chapter) {
        case 1: return digit_1();
        case 2: return digit_2(flags);
        case 3: return digit_3();
        case 4: return digit_4();
        case 5: return digit_5(flags);
        case 6: return digit_6(truth_score);
        // A number such as 0, 7 or -1 gives an empty object without "id" or "choices", so a caller
        // has to check for emptiness before reading those keys.
        default: return Json::object();
    }
}

Json _gu_yan_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    // The case number and the number at the end of the builder's id are separate literals.
    // _story_event takes the layer's note from the id, so a builder moved to another case would
    // keep its old note unless its id is changed too.
    switch (chapter) {
        case 1: return poker_1();
        case 2: return poker_2(flags);
        case 3: return poker_3(truth_score);
        case 4: return poker_4(flags);
        case 5: return poker_5(flags);
        // Gets both inputs because either the flags or the score can open the fuller text; the
        // chapters before it take at most one of the two.
        case 6: return poker_6(flags, truth_score);
        default: return Json::object();
    }
}

Json _gu_yan_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    // Chapters 4 and 6 take flags and score together, while 2, 3 and 5 go by flags alone, so a
    // high score does not change their openings.
    switch (chapter) {
        case 1: return mahjong_1();
        case 2: return mahjong_2(flags);
        case 3: return mahjong_3(flags);
        case 4: return mahjong_4(flags, truth_score);
        case 5: return mahjong_5(flags);
        case 6: return mahjong_6(flags, truth_score);
        // The same empty answer as on the other two tables, so for this character an out-of-range
        // chapter looks alike in every mode.
        default: return Json::object();
    }
}

}  // namespace cindermoth::story_text
