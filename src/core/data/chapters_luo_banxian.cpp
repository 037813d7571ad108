/*
 * Builds the eighteen story events of one character, six for each of three tables, as Json values.
 * The exported functions at the bottom pick a chapter builder by number, and the builder assembles
 * an id, a title, paragraphs and three choices through the small helpers at the top. Nothing here
 * applies an effect or keeps state: a choice carries its consequences as data, including flag
 * names that later chapters look up in the flags passed in. Flags and the truth score change only
 * the opening paragraph, never the choices on offer.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/chapters_common.h"

// Luo Banxian's chapters. The fortune-teller has come to the workshop after his
// apprentice, who vanished after divining for a stranger. On the digit table he
// learns that the apprentice was lent out as a light that shows hidden cells;
// on the rune table every glimpse of a card tests whether he will keep lending
// his own sight; in the tiled house the red centre and the three dragons turn
// out to be the eye and lamps through which the house fills everyone's gaps.

namespace cindermoth::story_text {

namespace {

// Puts the character's name and a full-width colon before the phrase, so a chapter supplies only
// its own part, as in 倒卦 becoming 洛半仙：倒卦. The explicit std::string is needed because two C strings
// cannot be joined with +. Like the other helpers and the chapter builders it sits in the unnamed
// namespace, so its short name cannot clash with the same name in another source file.
std::string title(const char* phrase) { return std::string("洛半仙：") + phrase; }

// Lets chapters list paragraphs in plain braces. The iterator pair turns each pointer into an
// owned std::string, and the shared helper receives the finished vector. No entry may be null,
// since std::string cannot be built from a null pointer; the conditional openings respect that
// because both of their branches are literals. The order of the list is the order handed on.
std::string paragraphs(std::initializer_list<const char*> parts) {
    return _story_paragraphs(std::vector<std::string>(parts.begin(), parts.end()));
}

// Pairs what the player reads with what the choice does. The label in result and the JSON in
// effects are written by hand and not compared here, so a changed number must be changed in both:
// 契约印+15 goes with "debt_extra": 15, 获得40灵印 with "gold": 40, and 阶段天赋点 with "stage_points". The
// compiler sees effects only as text, so a JSON mistake surfaces when the chapter is built, not at
// compile time. Raw literals keep its quotes unescaped.
Json choice(const char* text, const char* result, std::initializer_list<const char*> after, const char* effects) {
    return _story_choice(text, result, paragraphs(after), Json::parse(effects));
}

// ---- The digit rubbing board ------------------------------------------------

Json digit_1() {
    // Takes no flags or score, so the first digit chapter reads the same for everyone. The three
    // choices set the pattern for the table: truth at the price of debt (+15), relief from debt
    // (-10) with nothing gained, or gold (40) without a change in debt. None of them names a story
    // flag, so a later chapter can notice this decision only through the truth score.
    return _story_event(
        "luo_banxian_chapter_1", title("倒卦"),
        paragraphs({
            R"(歇台的间隙，洛半仙照老习惯从袖里摸出三枚铜钱，在桌上轻轻一掷。三枚铜钱滚了几圈，竟都立住了，一枚也没倒。)",
            R"(灯下，铜钱的影子拖在桌上，拼出一行短短的字，笔画细瘦，收笔总要多带一道回锋，是徒弟的笔迹：师父，别往下看。)",
            R"(三个月前，徒弟替一个陌生人起了一卦，第二天就不见了，只留下半张撕破的命契。洛半仙顺着那点残角，一路追到了这里。)",
            R"(陆铁算盘从他身边经过，头也不回：“这里的命，看得见的不要钱。硬要看的，要收钱。”)",
            R"(桌底下传来一阵细细的刮擦声，像有人在用指甲刮一张命契。那行字，慢慢淡了。)",
            R"(算了一辈子卦的人最清楚：只给一半的答案，最能牵着人往前走。)",
        }),
        {
            choice("硬着头皮解全卦", "真相推进一步；窥视提高；契约印+15。",
                   {
                       R"(他把三枚铜钱按倒，铜钱边割破了他的指腹。)",
                       R"(血渗进卦纹，显出一张年轻的脸，很像徒弟。那张脸被人做成了一件工具，专门替人提前看见暗格。)",
                       R"(他的眼力更尖了，代价也记上了账。)",
                       R"(陆铁算盘瞥了一眼：“这是线索，还是诱饵，你分得清吗？”)",
                       R"(洛半仙没有回答。他头一回觉得，自己的眼睛也欠了债。)",
                   },
                   R"({"truth": 1, "upgrade": {"fire_eye": 1}, "debt_extra": 15})"),
            choice("收起卦象不看", "契约印-10。",
                   {
                       R"(他用袖子盖住铜钱，一直盖到那行字完全消失。)",
                       R"(这是他头一回不要一个答案。工坊就是拿答案牵着人走的。)",
                       R"(不看的那一刻，他的契约印轻了一点。)",
                       R"(徒弟他还要找，只是要照自己的法子找。)",
                   },
                   R"({"debt_extra": -10})"),
            choice("把倒卦交给契客", "获得40灵印。",
                   {
                       R"(一个急着翻本的契客把那张卦当成了转运符，二话不说就付了钱。)",
                       R"(没过多久，那人的座位空了，桌上只剩一张刮了一半的命契。)",
                       R"(陆铁算盘说：“卦卖出去了，命也跟着卖出去了。”)",
                       R"(洛半仙袖中的那点残角，微微发烫，像在责怪他。)",
                   },
                   R"({"gold": 40})"),
        });
}

Json digit_2() {
    // The first choice is the one place in the digit chapters where a story flag is named. Chapter
    // 3 looks up "luo_saw_lu" by exactly that spelling, so renaming it here alone would silently
    // send everyone to the other opening. The second choice shows that one upgrade object can hold
    // several entries: it grants both fire_eye and reroll, for 25 debt.
    return _story_event(
        "luo_banxian_chapter_2", title("徒弟的残角"),
        paragraphs({
            R"(夜深了，洛半仙袖中那点烧焦的命契残角忽然发起烫来。他取出来一看，焦黑的边缘正一点点渗出新墨。)",
            R"(墨迹拼出一行字：徒弟不是被困住了，是被借出去了。借据上押的，是洛半仙自己对“徒弟还活着”的那份相信。)",
            R"(他想起那个雨夜。小徒弟浑身湿透地跪在他的卦摊前，怀里护着一本泡烂的黄历，求他收下。那孩子开口的第一句话就问：师父，看得见祸事却拦不住，算不算欠了它？)",
            R"(那时他答不上来，如今也答不上来。)",
            R"(墨迹又变了，显出一幅小小的画：徒弟坐在暗处，眼睛被一层层刮层蒙住。只要台上有契客买窥视、买先机，他就得睁开眼，替人点亮一格暗格。)",
            R"(洛半仙的手停住了。他自己这一路上提前看过的那些暗格，那些让他暗自得意的先机，借的也许就是徒弟的眼。)",
            R"(陆铁算盘不知何时站在了他身后：“找答案的人，是工坊最好的客人。赌徒还会心疼钱，找答案的人什么都肯付，连自己都肯付。”)",
            R"(残角上浮出徒弟的一行新字：别急着怪陆先生。)",
            R"(洛半仙盯着那行字，看了很久。)",
            R"(残角上有三个针眼，像三条路：追问是谁干的，把自己的相信押上去，或者把残角缝起来。)",
            R"(他想起徒弟小时候问过他：师父，人能不能被做成一盏灯？)",
        }),
        {
            choice("追问是谁借走了徒弟", "真相推进一步；阶段天赋点+1。",
                   {
                       R"(一个名字浮出来，又化开了。他只看清了第一个字，是陆铁算盘的姓。)",
                       R"(不远处，陆铁算盘的算盘停了一瞬。)",
                       R"(洛半仙没有声张。一个名字，也可能是别人替他备好的刀。)",
                       R"(这一点线索，往后会扎他的手。)",
                   },
                   R"({"truth": 1, "stage_points": 1, "story_flag": "luo_saw_lu"})"),
            choice("把自己的相信押上契约", "获得火眼与一次重抽；契约印+25。",
                   {
                       R"(他写下：我信徒弟还活着。契约一口就把这句话吞了下去。)",
                       R"(暗格提前亮了，刻笔也多了一道刃。)",
                       R"(这份力量是拿他的相信换的，工坊从此可以拿这份相信一直引他走。)",
                       R"(他认了这笔债，只求它别落到徒弟身上。)",
                   },
                   R"({"upgrade": {"fire_eye": 1, "reroll": 1}, "debt_extra": 25})"),
            choice("把残角缝回袖口", "获得一层托底。",
                   {
                       R"(残角缝进袖口以后，不再发烫了。)",
                       R"(只是一到危险的时候，它就会刺他的手腕，提醒他有些票别卖，有些价别接。)",
                       R"(没有真相，也没有解脱，只有一层兜底。)",
                       R"(那一下刺痛，成了他信得过的向导。)",
                   },
                   R"({"upgrade": {"black_market_floor": 1}})"),
        });
}

// Continues from chapter 2 by choosing the first paragraph. A player who asked who took the
// apprentice is reminded of the surname he glimpsed; one who pledged his belief or sewed the scrap
// into his sleeve reads that the writing is fading. Everything after the opening is shared, so the
// later paragraphs must make sense after either sentence. Two choices touch the merchant under
// different keys: merchant_apprentice for seeing live quotes and merchant_bonus for raising them.
Json digit_3(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_saw_lu")
                              ? R"(上回瞥见的那个姓，一直扎在洛半仙心里。)"
                              : R"(残角上的字越来越淡，像有人在另一头，把线索一点点擦掉。)";
    return _story_event(
        "luo_banxian_chapter_3", title("柜后的算盘"),
        paragraphs({
            opening,
            R"(又一次报价时，洛半仙注意到，陆铁算盘那把乌木算盘最里面的一档，少了一颗珠子。空出来的地方磨得很亮，像是常有人用手指去摸。)",
            R"(徒弟那张命契上，恰好也缺了一枚圆印。)",
            R"(他想起师门里传过的一门老手艺，早就被列为禁术：把一个人的一缕气封进算珠里，算盘从此会自己找账，账算得更准，价也报得更狠。)",
            R"(那把算盘重得不像话，陆铁算盘拿起它时手腕都会一沉。它报出来的数冷冰冰的，一分不差，从不带一点人情。)",
            R"(缺的那颗珠子，原本管的是余数。这种手艺，向来藏在余数里。)",
            R"(他凑近了些。空档里传来轻轻的呼吸声，一长一短，是徒弟睡着时的样子。从前在山上，他守过许多个这样的夜。)",
            R"(洛半仙死死按住自己的手。他若现在夺过算盘，证据就毁了。)",
            R"(陆铁算盘察觉了他的目光，却没有收起算盘，只问：“你看见什么了？”那语气不像威胁，倒像是累了很久的人。)",
            R"(洛半仙分不清，这人是看守，是帮凶，还是一个被逼着报价的人。)",
            R"(灯罩上有徒弟的一行字：师父，先别动手，先弄清这把算盘替谁算账。)",
            R"(陆铁算盘低声承认：“有些价，不是我想报的。”)",
            R"(盯着那颗缺珠，补上它，或者装作没看见。洛半仙心里一一掂量。)",
            R"(他也察觉到另一种诱惑：只要学会这门手艺，好像谁都救得了。可他想起自己算准过一场大水，救下了半个村子；后来，也算错过，也救不下过。)",
            R"(那阵呼吸声，也可能正是工坊拿来牵他的罗盘。陆铁算盘提醒他：“只盯着一个洞的人，最容易掉进去。”)",
        }),
        {
            choice("盯住那颗缺珠", "真相推进一步；商人的实时报价更明了。",
                   {
                       R"(空档一起一伏，像徒弟在熟睡中呼吸。)",
                       R"(工坊会把人拆开，拆成一件件工具。)",
                       R"(一颗看不见的珠子落进他掌心。从此他能一直看见商人当下的报价，那是一个被拆开的人留下的本事。)",
                   },
                   R"({"truth": 1, "upgrade": {"merchant_apprentice": 1}})"),
            choice("塞一颗普通珠子进去", "商人报价提高；获得20灵印。",
                   {
                       R"(趁着换茶的工夫，他把一颗普通的算珠塞进了空档。)",
                       R"(陆铁算盘看见了，只说：“塞进去容易，将来要取出来，就难了。”)",
                       R"(报价涨了一点，灵印也到了手。)",
                       R"(呼吸声停了。那不是救下，只是藏起来。洛半仙知道，这一手算不上干净。)",
                   },
                   R"({"upgrade": {"merchant_bonus": 1}, "gold": 20})"),
            choice("装作没有发现", "契约印-15。",
                   {
                       R"(他垂下眼睛，呼吸声也轻了下去，像它的主人怕被人发现。)",
                       R"(这种手艺一旦被揭穿，施术的人会先毁掉证据。)",
                       R"(契约印轻了一截。洛半仙告诉自己：记住这一回没去看的东西。)",
                   },
                   R"({"debt_extra": -15})"),
        });
}

// Independent of earlier decisions. As in chapter 3, no choice here adds debt: the first lowers it
// by 20 and also advances the truth, the second grants straight_growth, and the third pays 65
// gold. The truth point matters two chapters later, when chapter 6 compares the score with its
// threshold.
Json digit_4() {
    return _story_event(
        "luo_banxian_chapter_4", title("老契客的卦"),
        paragraphs({
            R"(一个老契客认出了洛半仙，拉住他的袖子不放。)",
            R"(“你那个徒弟，劝过我。”老人说，“他说，别买第二张。”)",
            R"(老人没听。第一张赢了，第二张赢得更多。现在，他的影子没有头。)",
            R"(他从前是河埠头的账房，那天还赏了小徒弟一枚铜钱，谢他好心。)",
            R"(如今他袖子里只剩一枚没有孔的圆片，像一颗磨平了的算珠。)",
            R"(他先丢了明天，后来又丢了从前：妻子，儿子，河边的小屋，一样一样都想不起来了。)",
            R"(洛半仙明白了。徒弟那句劝，是一根救命的绳子，可它太朴素，太短，盖不过赢钱的喧闹。)",
            R"(老人把那枚圆片递给他：“你拿去吧，兴许有用。”)",
            R"(洛半仙拿不准：它能补一条路，能添一分力，还是又一个诱饵。)",
        }),
        {
            choice("问第二张做了什么", "真相推进一步；契约印-20。",
                   {
                       R"(老人摸着自己的脖子，说每多一张，就多拿走一截他的将来，再拿走一截他的从前。)",
                       R"(这份证词，让洛半仙的债轻了一些。)",
                       R"(他看明白了：赢着的人，是听不进劝的。)",
                   },
                   R"({"truth": 1, "debt_extra": -20})"),
            choice("替他起一卦补路", "获得顺子成长。",
                   {
                       R"(卦上断开的几条路，慢慢接成了一条细线，像有人把卖掉的将来又缝了回去。)",
                       R"(老人的影子，长回了一点脖子。)",
                       R"(这一回，他起卦是为了替别人补路。顺子的成长，就是这样亮起来的。)",
                   },
                   R"({"upgrade": {"straight_growth": 1}})"),
            choice("收下他的谢礼", "获得65灵印。",
                   {
                       R"(老人塞给他一个钱袋，袋口系着一根蓝线，是徒弟常用的那种。)",
                       R"(钱他留着做盘缠。)",
                       R"(那根蓝线，他缝进了袖口，当作提醒。)",
                   },
                   R"({"gold": 65})"),
        });
}

// Names no story flag, so the only trace this chapter can leave in the wording of chapter 6 is the
// truth point on its first choice. That choice and the third both give a stage point, one adding
// truth and the other taking 10 off the debt. The middle choice gives a fire_eye value of 2,
// against 1 in chapters 1, 2 and 6, and charges 30 debt for it.
Json digit_5() {
    return _story_event(
        "luo_banxian_chapter_5", title("徒弟的声音"),
        paragraphs({
            R"(揭到第三格时，洛半仙的手停住了。一格还没揭开的暗格里，他终于听见了徒弟的声音，真真切切，不是幻觉。)",
            R"(“师父，先顾那些还没开始玩的人，再来顾我。”)",
            R"(他本来满腔怒火，想着找到是谁把徒弟借了出去，要他十倍偿还。听到这句，那火气一点点散了。)",
            R"(他明白了：工坊要的不只是徒弟，还有他这一路找下去的每一步：他越急，越肯掏钱买先机；他越出名，跟着他进门的新人就越多。)",
            R"(徒弟的声音渐渐和别的声音混在一起，是那些还没坐下的陌生人。)",
            R"(“您教过我，”徒弟说，“起卦是为了让人少走弯路，不是为了证明自己算得准。”)",
            R"(洛半仙愣住了。这一路，他确实一直在证明自己。)",
            R"(工坊也在拿他的名声做买卖。一个有名的算命先生走进来，总会有人跟着进来。)",
            R"(暗格里浮出一张张脸，都是还没欠债的人。)",
            R"(救他们，比救徒弟容易，也更要紧。)",
            R"(工坊门口，一个穿短褂的年轻人正被侍者拦下，笑眯眯地塞了一张免费的头票：第一张不要钱，试试手气。)",
            R"(洛半仙一眼望过去，不用起卦，就看见了三局以后的他：两眼通红，衣襟被汗湿透，攥着最后一枚灵印不肯松手。)",
            R"(他走过去，往年轻人手里塞了一枚铜钱：“小兄弟，今天先回去，明天再来。明天你要是还想来，我不拦你。”)",
            R"(那一眼看见的将来，淡了一点。徒弟的声音更轻了，可残角的温度，是在说好。)",
            R"(能让新人的那点念头冷下来的，往往只是一个“等一等”。)",
        }),
        {
            choice("问还没开始的人是谁", "真相推进一步；阶段天赋点+1。",
                   {
                       R"(一张张新人的脸浮上来：有的在门口犹豫，有的刚接过免费的头票，有的还不知道自己会来。)",
                       R"(徒弟说：他们现在还是自由的。)",
                       R"(这一点天赋，像是徒弟把路分了一段给他。)",
                   },
                   R"({"truth": 1, "stage_points": 1})"),
            choice("坚持先救徒弟", "获得强力窥视；契约印+30。",
                   {
                       R"(徒弟叹了口气。)",
                       R"(没揭开的格子，比任何时候都亮。)",
                       R"(这笔债，正是工坊想从他身上要的。)",
                       R"(洛半仙明知是饵，还是咬了下去。)",
                   },
                   R"({"upgrade": {"fire_eye": 2}, "debt_extra": 30})"),
            choice("把声音封进残角", "阶段天赋点+1；契约印-10。",
                   {
                       R"(他取出符纸，把那声音封进了残角。)",
                       R"(声音稳住了，再也没人能拿它来引他。)",
                       R"(徒弟说：这样好。)",
                   },
                   R"({"debt_extra": -10, "stage_points": 1})"),
        });
}

// Chooses the opening from the score alone, and the bound is inclusive: 4 gets the deeper insight,
// 3 the uncertain version. Chapters 1 to 5 each have exactly one choice worth 1 truth, so these
// choices add up to 5 at most and one of them can be missed. Taking the truth in chapters 1, 2, 3
// and 5 but the gold in chapter 4 still yields 4. Adding or removing a truth choice earlier shifts
// how strict this test is.
Json digit_6(int64_t truth_score) {
    const char* opening =
        truth_score >= 4
            ? R"(洛半仙看到了最深的一层：徒弟被做成了命契的兆头，专门引那些会看命的人一直看下去。)"
            : R"(他只看见，徒弟卡在命契和算盘之间，像一卦没有起完的卦。)";
    return _story_event(
        "luo_banxian_chapter_6", title("这一卦不起"),
        paragraphs({
            opening,
            R"(残角摆在桌上，焦黑的边缘微微卷起，等他最后碰一下。工坊从没骗过他，它只是一直用一份说不准的希望拴着他。)",
            R"(徒弟说：“师父，别让我变成您的执念。”)",
            R"(三枚铜钱悬在半空，迟迟不落。最后一卦底下是三条路：一条通向更清楚的线索，一条通向那许多还没被卷进来的人，还有一条，是一片漆黑。)",
            R"(洛半仙忽然想起，徒弟头一回凭自己劝住一个要去赌命的人，兴冲冲跑回来告诉他，他只说了一句“下回看准些”，一句夸奖也没给。)",
            R"(陆铁算盘在一旁算给他听：不起这一卦，丢的是线索，也是心里那份痛快。)",
            R"(洛半仙这才发觉，他追真相，也一直是在追一份痛快。)",
            R"(残角上浮出徒弟的最后一行字：您不用再证明您有多疼我。)",
            R"(他把铜钱收了起来。工坊手里一根值钱的绳子，就这样断了。)",
            R"(不起卦了，他反倒看见了工坊那些朴素的把戏：侍者看人先看鞋底磨没磨，磨得越破，茶上得越快；商人每一次停顿的时机都是算好的；满屋的灯，从来照不到门口。)",
            R"(他打定主意，往后用大白话去拆这些把戏，不再用卦。)",
            R"(残角不烫了。他把它缝进了最里层的袖口。)",
            R"(工坊深处，一盏小灯灭了。他不急，一盏一盏地熄就是了。)",
        }),
        {
            choice("不再卜徒弟的命", "真相汇聚；阶段天赋点+2；契约印-20。",
                   {
                       R"(残角上显出徒弟的一声谢。)",
                       R"(徒弟还没有得救，可他不再拿自己的执念去喂工坊。)",
                       R"(工坊从此没法再替他定价了。)",
                   },
                   R"({"truth": 1, "debt_extra": -20, "stage_points": 2})"),
            choice("把残角折成护符", "窥视提高；阶段天赋点+1。",
                   {
                       R"(他把护符贴在心口，眼力更尖了，也时刻记得自己为什么要看。)",
                       R"(诱饵变成了提醒。)",
                       R"(只是这条路，依旧危险。)",
                   },
                   R"({"upgrade": {"fire_eye": 1}, "stage_points": 1})"),
            choice("用卦换徒弟的线索", "获得120灵印；契约印+45。",
                   {
                       R"(工坊递来一张薄纸，上面写着徒弟的下落，连同一笔灵印。)",
                       R"(洛半仙接过来，忽然发现自己想不起徒弟头一夜说过的话了。)",
                       R"(他拼命去想，怎么也想不起来。)",
                       R"(这一卦的价钱，是一段他自己肯给出去的记忆。)",
                   },
                   R"({"gold": 120, "debt_extra": 45})"),
        });
}

// ---- The rune table --------------------------------------------------------

Json poker_1() {
    return _story_event("luo_banxian_poker_1", title("牌背卦纹"),
                        paragraphs({
                            R"(红黑厅的牌背织满了细细的卦纹，像徒弟从前画了又擦的草图，每一笔末尾都多一道回锋。)",
                            R"(袖中的残角烫了起来，是徒弟在劝：别看下一张。)",
                            R"(洛半仙怀疑，徒弟被拆散了，散在整副牌的背面。)",
                        }),
                        {
                            choice("顺着卦纹看下去", "真相推进一步；看透整张牌面的本事提高。",
                                   {R"(卦纹拼出一张脸，他还没认清就散了。徒弟的声音求他把看见的藏好。)"},
                                   R"({"truth": 1, "upgrade": {"poker_card_peek": 1}})"),
                            choice("把卦纹描到纸上", "获得顺子成长。",
                                   {R"(描下的纹路在五张牌间连成一条路，管事见了直皱眉，像是有人在抄规矩。)"},
                                   R"({"upgrade": {"poker_straight_growth": 1}, "story_flag": "luo_poker_copied_lines"})"),
                            choice("闭着眼洗牌", "契约印-10；获得20灵印。",
                                   {R"(闭眼洗牌时，牌背里的呼吸声退远了。他不看，是拒绝，不是逃。)"},
                                   R"({"gold": 20, "debt_extra": -10})"),
                        });
}

// Opens with the copied lines weaving themselves into a character if the player traced them in
// chapter 1, otherwise with the patterns still writhing in the dark. Its own first choice names
// "luo_poker_ghost_eye" for chapter 3 and also grants poker_ghost_cards. Gold starts to cost
// something here: 90 comes with 35 debt, while the 20 gold of chapter 1 came with 10 debt less.
Json poker_2(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_poker_copied_lines")
                              ? R"(他描下的卦纹一夜之间自己织成了一个字。)"
                              : R"(牌背的卦纹还在暗处扭动，像几条永远说不完一句话的蛇。)";
    return _story_event("luo_banxian_poker_2", title("鬼牌残角"),
                        paragraphs({
                            opening,
                            R"(一张鬼牌从牌匣里滑出来，牌角粘着半张徒弟的黄符。)",
                            R"(别人都说鬼牌是好运，因为它能当任何一张牌。洛半仙却看见它背后的卦是断的：它没有自己的位置，就只能去填每一个缺口。)",
                            R"(他想起徒弟问过：救了每一局的那张牌，谁来救它？)",
                        }),
                        {
                            choice("揭下那张黄符", "真相推进一步；牌组偏向鬼牌。",
                                   {R"(符下是徒弟的半只眼睛。能替任何一张牌的鬼牌，也替别人背着债。)"},
                                   R"({"truth": 1, "upgrade": {"poker_ghost_cards": 1}, "story_flag": "luo_poker_ghost_eye"})"),
                            choice("把黄符按回去", "阶段天赋点+1。",
                                   {R"(牌面上那只眼睛合上了，像是终于被允许歇一歇。)"},
                                   R"({"stage_points": 1})"),
                            choice("用鬼牌换一条线索", "获得90灵印，契约印+35。",
                                   {R"(厅里给了线索，收走了牌。他觉得徒弟的一段笑声，从记忆里淡了。)"},
                                   R"({"gold": 90, "debt_extra": 35})"),
                        });
}

// Reads the flag from chapter 2 and offers one that is used twice. "luo_poker_admitted_wrong_hex"
// selects the opening of chapter 4 and is also one of the two alternatives in the test of chapter
// 6, so a rename has to reach both. Admitting the error gives truth and takes 20 off the debt;
// forcing a lucky reading pays 120 gold and a card peek for 55 debt.
Json poker_3(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_poker_ghost_eye")
                              ? R"(鬼牌上那半只眼睛，让他一整局都不敢随手起卦。)"
                              : R"(鬼牌的残角还飘在桌沿，像一缕落不了地的魂。)";
    return _story_event("luo_banxian_poker_3", title("错卦之牌"),
                        paragraphs({
                            opening,
                            R"(管事端来一叠错卦牌，点数和卦纹互相打架：看着像黑桃的红心，拖着K的纹路的A。)",
                            R"(徒弟的声音问：师父，我当年是不是算错了？洛半仙想起自己教过：错了不是祸，硬要证明自己没错，才是。)",
                            R"(这些牌不说徒弟在哪，只问他：若真相是你救不了他，你还看不看到底？)",
                        }),
                        {
                            choice("承认自己也会错", "真相推进一步；契约印-20。",
                                   {R"(他把牌一张张理顺，认下那个错，不再把它说成天命。)"},
                                   R"({"truth": 1, "debt_extra": -20, "story_flag": "luo_poker_admitted_wrong_hex"})"),
                            choice("硬拗成吉卦", "获得120灵印；透视本事提高；契约印+55。",
                                   {R"(牌面排得整整齐齐，钱来得飞快。这个谎舒服得连他自己都信了。)"},
                                   R"({"upgrade": {"poker_card_peek": 1}, "gold": 120, "debt_extra": 55})"),
                            choice("把错卦牌留给后人", "阶段天赋点+1；顺子收益提高。",
                                   {R"(他在每张牌背上标明此路不通。后来的人看不看，由不得他。)"},
                                   R"({"upgrade": {"poker_straight_growth": 1}, "stage_points": 1})"),
                        });
}

// The opening depends on whether the player admitted his error in chapter 3. Tearing off the old
// talismans costs 45 debt and brings truth, but it also names "luo_poker_tore_old_talisman", which
// chapter 5 reads for its opening and chapter 6 accepts in place of the admission. The other two
// choices both grant poker_sealed_cards; keeping a card adds poker_ghost_cards as well and turns
// the 25 debt from a reduction into a charge.
Json poker_4(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_poker_admitted_wrong_hex")
                              ? R"(自从他认了错，牌背的卦纹上，露出了几处被人剪断的地方。)"
                              : R"(错卦牌收走以后，厅里的卦纹又整齐了，整齐得可疑，像刚被人盖过。)";
    return _story_event("luo_banxian_poker_4", title("封牌匣"),
                        paragraphs({
                            opening,
                            R"(厅堂深处立着一只牌匣，贴着三十六道黄符，有几道是洛半仙自己的笔迹。)",
                            R"(匣里的牌，曾经给人指过不该看见的路：有人拿它躲了灾，也有人拿它害了人。)",
                            R"(匣底传来徒弟的声音：这些符封住的，是不是人的后悔？)",
                        }),
                        {
                            choice("撕下自己的旧符", "真相推进一步；契约印+45。",
                                   {R"(他一道道撕下来，承认自己曾把看不懂的东西，留给了更坏的手。)"},
                                   R"({"truth": 1, "debt_extra": 45, "story_flag": "luo_poker_tore_old_talisman"})"),
                            choice("加固封印", "契约印-25；牌组偏向封牌。",
                                   {R"(牌匣安静了。这个选择说得过去，可又一次，是最稳妥的那个。)"},
                                   R"({"upgrade": {"poker_sealed_cards": 1}, "debt_extra": -25})"),
                            choice("留一张封牌作护符", "牌组偏向封牌与鬼牌；契约印+25。",
                                   {R"(那张牌冷得像陈年的冰，它的庇护要拿债来换。)"},
                                   R"({"upgrade": {"poker_sealed_cards": 1, "poker_ghost_cards": 1}, "debt_extra": 25})"),
                        });
}

// Looks back at the talismans of chapter 4 and prepares the last chapter. Refusing to look names
// "luo_poker_refused_divination", the one flag that the flag route in chapter 6 cannot do without.
// The other two choices therefore leave only the truth score as a way to that chapter's fuller
// opening. Looking for the young man pays 160 gold against 70 debt, the largest sum of gold at
// this table.
Json poker_5(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_poker_tore_old_talisman")
                              ? R"(旧符撕下以后，封牌匣里升起的，不止徒弟一个人的声音。)"
                              : R"(封牌匣还在厅堂深处往外冒冷气，像一口没盖严的井。)";
    return _story_event("luo_banxian_poker_5", title("替人看牌的人"),
                        paragraphs({
                            opening,
                            R"(一个年轻契客跪下来，求他替自己看一张扣着的牌：他输不起，他娘等着钱买药。)",
                            R"(徒弟当初也是这样，出于好心替人看牌，直到人人都把自己的选择推到他眼睛上。)",
                            R"(洛半仙明白了：看得见，不等于有权替别人扛选择。眼睛借得太多，最后就成了所有人的。)",
                        }),
                        {
                            choice("拒绝替他看", "真相推进一步；阶段天赋点+1。",
                                   {R"(他把年轻人的手按回桌上，把决定留给他自己。拒绝，才是更善的那一下。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "luo_poker_refused_divination"})"),
                            choice("只提醒他一句", "契约印-10；透视本事提高。",
                                   {R"(他说破了年轻人不肯承认的那份怕：这注他押不起。年轻人收回了一半。)"},
                                   R"({"upgrade": {"poker_card_peek": 1}, "debt_extra": -10})"),
                            choice("替他看那张暗牌", "获得160灵印，契约印+70。",
                                   {R"(年轻人赢了，硬把钱塞给他。他知道，自己又卖弄了一回危险的本事。)"},
                                   R"({"gold": 160, "debt_extra": 70})"),
                        });
}

// Two routes lead to the fuller opening. By flags, the refusal from chapter 5 is required together
// with either the torn talismans of chapter 4 or the admitted error of chapter 3; refusal and torn
// talismans suffice even at a score of 3. By score, 9 is enough without any flag, while a refusal
// alone at 8 is not. Chapters 1 to 5 of this table offer 5 truth at most, so their choices by
// themselves do not reach 9. The first two choices below both carry truth, whichever way the card
// is left.
Json poker_6(const Json& flags, int64_t truth_score) {
    const bool hard_path = story_flag_set(flags, "luo_poker_refused_divination") &&
                           (story_flag_set(flags, "luo_poker_tore_old_talisman") ||
                            story_flag_set(flags, "luo_poker_admitted_wrong_hex"));
    const char* opening =
        hard_path || truth_score >= 9
            ? R"(洛半仙看懂了：牌背的卦纹不是预言，是一根让人离不开预言的绳子。徒弟被困住，是因为太多人要他一直看下去。)"
            : R"(他知道徒弟和鬼牌、封牌、牌背卦纹缠在一起，却还没看清工坊怎样使唤那些看得见的人。)";
    return _story_event("luo_banxian_poker_6", title("最后一张不看"),
                        paragraphs({
                            opening,
                            R"(最后一张牌摆在他面前，牌背上画着徒弟那道回锋。翻开它，就能知道徒弟下一回在哪里露面。)",
                            R"(他的手悬在半空。越是看似天经地义的责任，他越要多想一想。)",
                            R"(徒弟说：师父，别为了找我，变成工坊要的样子。)",
                        }),
                        {
                            choice("最后一张不翻", "阶段天赋点+3；真相推进一步；契约印-20。",
                                   {R"(他把牌推回牌堆，发誓照自己的法子接着找。)"},
                                   R"({"truth": 1, "debt_extra": -20, "stage_points": 3})"),
                            choice("翻开最后一张", "获得强力透视；契约印+120。",
                                   {R"(他看见徒弟站在一条方纹长廊的尽头，身边是太多陌生人的牌。答案刺眼。)"},
                                   R"({"truth": 1, "upgrade": {"poker_card_peek": 2}, "debt_extra": 120})"),
                            choice("把最后一张封给将来", "牌组偏向封牌；阶段天赋点+1。",
                                   {R"(他写明：等不再需要证明自己救得了人，才许打开。说不清是胆怯，还是长进。)"},
                                   R"({"upgrade": {"poker_sealed_cards": 1}, "stage_points": 1})"),
                        });
}

// ---- The tiled house --------------------------------------------------------

Json mahjong_1() {
    return _story_event("luo_banxian_mahjong_1", title("红中卦眼"),
                        paragraphs({
                            R"(方纹屋里，那张红中像一只闭着的眼睛。洛半仙一坐下，它就睁开了一条缝。)",
                            R"(徒弟的声音从牌缝里传来：红中不是万能，是躲不开。)",
                            R"(它的牌面布满细纹，每一道都装着一个愿望：发财，忘掉疼，改掉一个错，再听死去的人说一句话。红中只是顶着风，站在缺口里。)",
                        }),
                        {
                            choice("直视那只眼", "真相推进一步；红中的本事提高。",
                                   {R"(红中里穿过无数条牌路。它的力量，原来是被迫去填所有人的缺。)"},
                                   R"({"truth": 1, "upgrade": {"mahjong_red_wild": 1}, "story_flag": "luo_mahjong_zhong_eye"})"),
                            choice("用符纸盖住红中", "契约印-20。",
                                   {R"(那只眼闭上了，徒弟的声音也淡了，却像是喘得轻松了些。)"},
                                   R"({"debt_extra": -20})"),
                            choice("把红中卦交给契客", "获得90灵印，契约印+20。",
                                   {R"(契客抢过那一卦，认定今夜要转运。洛半仙看见他的影子少了一张脸。)"},
                                   R"({"gold": 90, "debt_extra": 20})"),
                        });
}

// Selects its opening by whether the player stared into the red centre in chapter 1. Lighting all
// three lamps brings truth, mahjong_dragon_pack and the flag that chapter 3 reads, for 25 debt.
// The remaining choices each pick a single dragon and move the debt in opposite directions: 130
// gold with 45 more, or no gain with 25 less.
Json mahjong_2(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_mahjong_zhong_eye")
                              ? R"(自从他直视过红中那只眼，每一张箭牌都像在盯着他。)"
                              : R"(三张箭牌同时翻了过来，像三盏不该点的灯。)";
    return _story_event("luo_banxian_mahjong_2", title("三元灯"),
                        paragraphs({
                            opening,
                            R"(洛半仙看出来了：三张箭牌是三个愿望。红中补缺，发财求富，白板求忘。)",
                            R"(它们合在一起，是一座小小的神龛。契客往里面塞愿望，从不问供的是谁。)",
                            R"(远处，徒弟提醒他：别把每一个声音都当成我。)",
                        }),
                        {
                            choice("点亮三盏灯", "真相推进一步；牌墙偏向箭牌；契约印+25。",
                                   {R"(灯亮了，许多声音说出愿望，却没有一个说出价钱。他一一记下，不让工坊把它们说成运气。)"},
                                   R"({"truth": 1, "upgrade": {"mahjong_dragon_pack": 1}, "debt_extra": 25, "story_flag": "luo_mahjong_lit_three_lamps"})"),
                            choice("选那张发财", "获得130灵印，契约印+45。",
                                   {R"(发财亮得刺眼。钱落进手里时，他一下子忘了徒弟小时候问过的一个问题。)"},
                                   R"({"gold": 130, "debt_extra": 45})"),
                            choice("选那张白板", "契约印-25。",
                                   {R"(白板盖住了一段疼的记忆。换来的是松快，不是答案。)"},
                                   R"({"debt_extra": -25})"),
                        });
}

// The flag it reads and the flag it offers have different reach. "luo_mahjong_lit_three_lamps"
// comes from the chapter just before, whereas "luo_mahjong_collected_broken_tiles" is not looked
// up until chapter 6, so it has to remain in the flags through chapters 4 and 5, which do not
// mention it. There it counts only together with the refusal from chapter 4.
Json mahjong_3(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_mahjong_lit_three_lamps")
                              ? R"(三盏灯点亮以后，他在每一张牌里都听见一丝残声。)"
                              : R"(箭牌的声音还在桌边飘着，像三盏在风里忽明忽暗的灯。)";
    return _story_event("luo_banxian_mahjong_3", title("树下听牌"),
                        paragraphs({
                            opening,
                            R"(方纹屋后院有一棵老槐树，树下埋着许多碎牌：有的被说不吉利，有的没了形状，有的不配上桌。)",
                            R"(徒弟从前常在这里练听牌，说他听得出哪一张想回家。)",
                            R"(树根缠着一张白板，上面是徒弟的一句问话：要是我也被丢掉了，师父会接我回去，还是把我起成一卦？)",
                        }),
                        {
                            choice("把碎牌一张张捡起", "真相推进一步；阶段天赋点+1。",
                                   {R"(他把碎牌从泥里捧出来。对被丢掉的东西，这是一点小小的敬意。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "luo_mahjong_collected_broken_tiles"})"),
                            choice("只找徒弟那一张", "红中的本事提高；契约印+35。",
                                   {R"(他一心找徒弟的痕迹，线索找到了更多，陌生人的声音也漏掉了更多。)"},
                                   R"({"upgrade": {"mahjong_red_wild": 1}, "debt_extra": 35})"),
                            choice("把碎牌重新埋好", "契约印-20。",
                                   {R"(他把土抹平，让那些碎牌安安静静地待着。)"},
                                   R"({"debt_extra": -20})"),
                        });
}

// Takes the score but no flags, so the lamps and the gathered tiles do not alter its text. The
// fuller opening needs at least 8, and the three earlier chapters of this table offer only 3 truth
// between them, so their choices alone leave the shorter version. Here the flag and the truth lie
// on different choices: refusing to fill the gap names "luo_mahjong_refused_fill" for chapters 5
// and 6, while filling it advances the truth and costs 35 debt.
Json mahjong_4(int64_t truth_score) {
    const char* opening =
        truth_score >= 8
            ? R"(洛半仙看清了：徒弟被拆成了方纹屋的卦眼。红中替人补缺，白板替人麻木，发财把价钱打扮成运气。)"
            : R"(他知道徒弟藏在箭牌里，却还不知道这三张牌，各自拿走了什么。)";
    return _story_event("luo_banxian_mahjong_4", title("这缺不补"),
                        paragraphs({
                            opening,
                            R"(方纹屋摆出一手旧牌，只差一张红中就能成，像一道专为他出的、推不掉的证明题。)",
                            R"(补上它，这手牌就活了，线索也清了，徒弟兴许还能近一步。)",
                            R"(徒弟的声音说：您可以接着走，只是别替我走。)",
                        }),
                        {
                            choice("不放那张红中", "阶段天赋点+2；契约印-20。",
                                   {R"(他把红中推开，牌散了。徒弟的声音头一回不是从牌里，而像是从门外传来。)"},
                                   R"({"debt_extra": -20, "stage_points": 2, "story_flag": "luo_mahjong_refused_fill"})"),
                            choice("用红中补缺看真相", "真相推进一步；红中的本事提高；契约印+35。",
                                   {R"(真相刺眼：徒弟还在。可他也又背上了一眼的债。)"},
                                   R"({"truth": 1, "upgrade": {"mahjong_red_wild": 1}, "debt_extra": 35})"),
                            choice("把红中做成护符", "牌墙偏向红中与鬼牌；契约印+20。",
                                   {R"(那道轻飘飘的护符贴在胸口发烫。它是念想，不是救赎。)"},
                                   R"({"upgrade": {"mahjong_red_wild": 1, "mahjong_ghost_cards": 1}, "debt_extra": 20})"),
                        });
}

// Opens on clearer voices if the player left the gap unfilled in chapter 4. The first two choices
// are each worth 1 truth, but only hearing everyone out names "luo_mahjong_heard_all", which by
// itself opens the fuller text of chapter 6, and grants luo_banxian_three_lamps. It costs 80 debt
// against 35 for following the one voice. Selling the voices gives 230 gold and 90 debt, with
// neither truth nor flag.
Json mahjong_5(const Json& flags) {
    const char* opening = story_flag_set(flags, "luo_mahjong_refused_fill")
                              ? R"(因为他没有硬补那个缺，灯里的声音清楚了许多。)"
                              : R"(三盏灯还亮着，灯芯里传出许多不是徒弟的声音。)";
    return _story_event("luo_banxian_mahjong_5", title("三灯听魂"),
                        paragraphs({
                            opening,
                            R"(他分辨着那些声音：有的求财，有的求忘，有的只求别再被塞进别人的缺口。)",
                            R"(他从前总得意于能从一片嘈杂里挑出那个要紧的音，如今才明白，那往往只是他最想听的那一个。)",
                            R"(徒弟又说了一遍：别把每个声音都当成我。)",
                        }),
                        {
                            choice("只听徒弟的声音", "真相推进一步；契约印+35。",
                                   {R"(他只追着那一个声音，它越来越清楚，别的求救声却一个个淡了。)"},
                                   R"({"truth": 1, "debt_extra": 35})"),
                            choice("把每个声音都听完", "获得洛半仙的专属天赋【三灯听魂】；契约印+80。",
                                   {R"(他把每个声音都听到最后。三盏灯一齐暗了，几张无名的牌自己变成了白板。)"},
                                   R"({"truth": 1, "upgrade": {"luo_banxian_three_lamps": 1}, "debt_extra": 80, "story_flag": "luo_mahjong_heard_all"})"),
                            choice("把风声卖成签文", "获得230灵印，契约印+90。",
                                   {R"(他把风里的声音写成签文卖给契客。钱袋沉甸甸的，袖子里却静得吓人。)"},
                                   R"({"gold": 230, "debt_extra": 90})"),
                        });
}

// Any one of three conditions gives the fuller opening: every voice heard in chapter 5, or the
// tiles gathered in chapter 3 and the gap refused in chapter 4, or a score of 10 and up. Gathered
// tiles alone at 9 fall short; with the refusal added they are enough at any score. The last
// choice offers luo_banxian_three_lamps without checking whether chapter 5 already gave it, so the
// same upgrade can be chosen in both chapters.
Json mahjong_6(const Json& flags, int64_t truth_score) {
    const bool full = story_flag_set(flags, "luo_mahjong_heard_all") ||
                      (story_flag_set(flags, "luo_mahjong_collected_broken_tiles") &&
                       story_flag_set(flags, "luo_mahjong_refused_fill")) ||
                      truth_score >= 10;
    const char* opening =
        full ? R"(洛半仙明白了：方纹屋没把徒弟藏在哪一张牌里，而是把每个人的缺口都养成了离不开他这种人的样子。所以救他，不能从补缺开始。)"
             : R"(徒弟和许多陌生人的声音他都听过了，可怎样离开这三盏灯，他还没有拿定主意。)";
    return _story_event("luo_banxian_mahjong_6", title("不卜归处"),
                        paragraphs({
                            opening,
                            R"(最后一手，方纹屋摆出一副完整的归卦：拿三张箭牌作将，就能看出徒弟下一回在哪里露面。)",
                            R"(守桌人说，这一回分文不取，只要他认一句话：看得见的人，就该去填每一个缺。)",
                            R"(洛半仙看穿了这份“不要钱”。)",
                        }),
                        {
                            choice("不卜徒弟的归处", "阶段天赋点+3；契约印-30。",
                                   {R"(他一卦不起，发誓往后找徒弟，不再把他卜进每一个缺口。)"},
                                   R"({"truth": 1, "debt_extra": -30, "stage_points": 3})"),
                            choice("卜出徒弟的归处", "获得强力红中本事；契约印+130。",
                                   {R"(三张箭牌一齐亮起，徒弟的去处清清楚楚，陌生人的声音却被推得更远。)"},
                                   R"({"truth": 1, "upgrade": {"mahjong_red_wild": 2}, "debt_extra": 130})"),
                            choice("把三灯留给后来者", "获得洛半仙的专属天赋【三灯听魂】；阶段天赋点+1。",
                                   {R"(他在灯旁留了一张短笺：先把话听完，再做选择。)"},
                                   R"({"upgrade": {"luo_banxian_three_lamps": 1}, "stage_points": 1})"),
                        });
}

}  // namespace

// Maps chapter numbers to the digit builders and hands each one only the input it uses: the flags
// go to chapter 3, the score to chapter 6. Numbers outside 1 to 6, such as 0 or 7, give an empty
// object instead of an event, so a caller can tell that there is no chapter. Every call builds the
// event afresh and parses its effects again.
Json _luo_banxian_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return digit_1();
        case 2: return digit_2();
        case 3: return digit_3(flags);
        case 4: return digit_4();
        case 5: return digit_5();
        case 6: return digit_6(truth_score);
        default: return Json::object();
    }
}

// Here the flags matter from chapter 2 onward, since each of those builders reads a choice made
// before it, and the score reaches chapter 6 only. The flags passed in must therefore hold the
// names collected in earlier chapters of this table; without them every chapter still builds, but
// with its default opening unless the score decides otherwise.
Json _luo_banxian_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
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

// Shares its signature and its empty result for unknown numbers with the two functions above.
// Chapter 4 is the exception in the sequence, taking the score in place of the flags, and chapter
// 6 takes both. A new chapter needs a builder and a case here, because a number without a case
// falls through to the empty object.
Json _luo_banxian_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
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
