/*
 * Holds the text and rewards of eighteen story events, six for each of three tables, and hands
 * them out one at a time as Json. Three dispatch functions pick a builder by chapter number, and
 * the builder passes an id, a title, joined paragraphs and three choices to the shared story
 * helpers. Nothing is remembered between calls: a choice only lists its effects, some of which
 * name a story flag, and a later chapter swaps its opening line when the caller passes that flag
 * back in. The sixth chapters also look at the truth score. The callbacks therefore fit only if
 * chapters are played in order and the caller records flags in between.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/chapters_common.h"

// Qin Jiu's chapters. Three years ago he left the workshop as its celebrated
// winner; 赵照, who begged him to stop that night, took the second contract the
// workshop hands every winner and has waited behind the red curtain since. On
// the digit table he hears the truth from her and learns to hold his own hand;
// on the rune table he refuses the legend the hall hung on him; in the tiled
// house he learns that the way out is to leave her hand unfinished.

namespace cindermoth::story_text {

namespace {

// Puts the hero's name and a full-width colon before the phrase, so 旧荷官 becomes 秦九：旧荷官. Wrapping
// the first literal in std::string is what makes the + legal, because two character pointers
// cannot be added.
std::string title(const char* phrase) { return std::string("秦九：") + phrase; }

// Takes a braced list so that chapters can mix literals with a const char* picked at run time, as
// the opening variables are. No entry may be null, since a std::string is built from each one. The
// openings keep to this because both arms of their conditionals are literals.
std::string paragraphs(std::initializer_list<const char*> parts) {
    // Every piece is copied into an owned string, in list order, before the helper runs, so the
    // vector does not depend on the braced list, whose storage ends with the caller's expression.
    return _story_paragraphs(std::vector<std::string>(parts.begin(), parts.end()));
}

// The result line and the effects are written separately and nothing compares them, so a changed
// number has to be edited in both. In the chapters below 真相 goes with truth, 灵印 with gold, 契约印
// with debt_extra and 阶段天赋点 with stage_points. For example, 获得50灵印，契约印+25 belongs to gold 50 and
// debt_extra 25. A negative debt_extra, such as -10, matches 契约印-10.
Json choice(const char* text, const char* result, std::initializer_list<const char*> after, const char* effects) {
    // The effects are parsed when the chapter is built, not when the program is compiled, so a
    // misplaced comma or brace in a literal still compiles. Building a chapter parses the effects
    // of all three choices, whichever one the player goes on to take, so requesting each chapter
    // once exercises every literal.
    return _story_choice(text, result, paragraphs(after), Json::parse(effects));
}

// ---- The digit rubbing board ------------------------------------------------

Json digit_1() {
    // Of these three choices only the last sets a flag, qin_kept_chip, which digit_3 tests two
    // chapters later. The raw literals end at a closing parenthesis followed directly by a
    // straight quote. Spoken lines therefore use curly quotes, while the JSON keeps its straight
    // quotes without escapes.
    return _story_event(
        "qin_jiu_chapter_1", title("旧凭印的回声"),
        paragraphs({
            R"(台边第一阵喧闹散去时，那枚旧凭印从秦九的外衣里掉出来，一路滚到命契正中，停住了。)",
            R"(凭印背面多了一道新刻的刀痕，像是有人趁他不注意，在上面记了一笔。)",
            R"(三年前他赢下那一局的夜里，满堂都在为他叫好，只有赵照把一杯凉茶推到他面前，说：够了，别再押了。)",
            R"(他没听。第二天一早，她就不见了。)",
            R"(端茶的杂役从他身边走过，压低声音说：那位姑娘的对印，被人收进红帘后面去了。)",
            R"(秦九攥紧凭印，指节发白。)",
            R"(陆铁算盘坐在不远处，算盘搁在膝上，一言不发地看着他。)",
        }),
        {
            choice("追问杂役她的下落", "真相推进一步；获得慧眼天赋。",
                   {
                       R"(杂役拗不过他，只好说了：红帘后面是工坊的契库。一排排木架顶到房梁，架上码满了卷起的命契，每一卷都系着一根褪色的红绳。)",
                       R"(那一夜，是赵照替他签下了第二份契约。杂役说完就缩回了暗处，像是怕这句话被谁听去，要算在他头上。)",
                       R"(秦九透过帘缝瞥见一张没刮完的命契，角上写着她的小名。那两个字是他当年随口叫的，除了他，没有人这样叫过她。)",
                       R"(再回到台前，命契上那些暗着的格子，在他眼里隐隐亮了起来。像有人在帘后替他举着一盏灯，照的却是他从前从来不肯看的地方。)",
                   },
                   R"({"truth": 1, "upgrade": {"fire_eye": 1}})"),
            choice("把旧凭印押上桌", "获得50灵印，契约印+25。",
                   {
                       R"(赢得太容易了，容易得像三年前。骰盅一开，命契上的数字一格接一格地对上，连他自己都没来得及犹豫。)",
                       R"(周围的喝彩声他很熟，熟得让人心安。他几乎要跟着笑出来，手已经伸向下一张命契。)",
                       R"(红帘后面，有人轻轻叹了口气。那口气很轻，却像一根针，扎在他刚刚放松的后颈上。)",
                       R"(凭印背面的刀痕，又深了一分。他用拇指去摸，刀口边缘还是新的，割得指腹发疼。)",
                   },
                   R"({"gold": 50, "debt_extra": 25})"),
            choice("收起凭印不试", "获得托底的本事。",
                   {
                       R"(他的右手想去押，左手先一步按住了它。两只手在桌下较了一会儿劲，最后是左手赢了。)",
                       R"(凭印在掌心慢慢凉下来，像一枚护身符。他这才发现，凭印背面的刀痕正好能卡住他的指甲，像是有人特意刻给他握的。)",
                       R"(往后卖亏了的命契，总有一点东西替他兜着。不多，刚好够他在亏的时候不至于把下一张也赔进去。)",
                       R"(陆铁算盘挑了挑眉：“忍得住手的赌徒，倒是少见。”他拨了一颗算珠，没有像往常那样报出一个价。)",
                       R"(秦九听得出来，那语气里竟有一点像是指望。他把凭印收进内袋，扣好了扣子。)",
                   },
                   R"({"upgrade": {"black_market_floor": 1}, "story_flag": "qin_kept_chip"})"),
        });
}

// Two of the three choices carry truth 1, so a player can earn the point either by piecing the
// contract together, which adds a reroll, or by asking her, which takes 10 off the debt.
// Pretending not to hear pays 35 gold and no truth. No flag is set, so later chapters can feel
// this decision only through the truth score.
Json digit_2() {
    // The chapter number inside the id is typed by hand and is not taken from the dispatcher, so
    // the id and the case that calls this builder have to be kept in step.
    return _story_event(
        "qin_jiu_chapter_2", title("红帘后的名字"),
        paragraphs({
            R"(红帘后面飘出一段小调。调子很旧，是赵照从前洗牌时爱哼的。)",
            R"(半张烧焦的命契从帘底滑出来，停在他脚边。)",
            R"(焦边上留着一行字：别把每一局都当成最后一局。)",
            R"(帘边点着一排小灯。杂役说，每一盏灯里，都存着一个替赢家签了第二份契约的人没说完的话。)",
            R"(秦九数了数，灯不少。)",
            R"(他想起那一夜。赵照在人群外朝他比过一个手势，那是他们约好的暗号：走。)",
            R"(他看见了。他装作没看见，留了下来。)",
            R"(三年来，他从没对任何人说过这件事，连自己也不肯说。)",
            R"(陆铁算盘走到帘前，用算盘轻轻挑起一角。)",
            R"(“这里是工坊的契库。替人签了契的，会一直留在里面，只要那个赢家还说自己什么都不知道。”)",
            R"(“认下来，比掉眼泪贵得多。”)",
            R"(半张命契上浮出三道浅浅的刀痕，像三条路。)",
            R"(换作从前，秦九会毫不犹豫地挑最赚钱的那一条。)",
            R"(这一次，他的手停在了半空。)",
        }),
        {
            choice("拼回半张命契", "真相推进一步；重抽次数+1。",
                   {
                       R"(他找遍台下，终于拼回了另外半张。那半张卡在桌腿和地板的缝里，边缘烧得焦黑，却没有烧到字。)",
                       R"(命契上写着她的全名：赵照。底下一行小字：代赢家承第二契。字迹清秀，最后一笔压得很重，像是她签完这一笔，就再也抬不起手了。)",
                       R"(他的刮片多出一道备用的刃口。刃口很薄，泛着一点红，像她发绳的颜色。)",
                       R"(像是她留给他的一次反悔。秦九把拼好的命契夹进怀里，半天没有说话。)",
                   },
                   R"({"truth": 1, "upgrade": {"reroll": 1}})"),
            choice("问她为什么留下", "真相推进一步；契约印-10。",
                   {
                       R"(帘后的声音说：那枚凭印，替你挡下了一辈子的债。“你赢的那一夜，工坊本来要把你记成下一个还不清的人。”)",
                       R"(秦九愣住了。他一直以为，那一夜是他赢了工坊，原来是工坊放过了他，拿别人抵了账。)",
                       R"(他拿走了赢来的灵印，工坊往后的清算，全落在了她身上。他在外头喝酒、换桌、吹嘘手气的那三年，她就坐在帘后，一笔一笔替他还。)",
                       R"(他的契约印轻了一点，心里却沉了许多。帘后的小调又响了起来，比先前慢，像在等他跟上。)",
                   },
                   R"({"truth": 1, "debt_extra": -10})"),
            choice("装作没听见", "获得35灵印。",
                   {
                       R"(命契底下压着几枚灵印，他收进了口袋。灵印还带着一点体温，不知道是谁刚刚放下的。)",
                       R"(帘后的小调停了。停在半句上，像唱歌的人忽然没了力气。)",
                       R"(台上有一格本就暗着的格子，又暗了一层。他盯着那一格看了一会儿，终究没有伸手去刮。)",
                       R"(是他自己选了不去看。口袋里的灵印沉甸甸的，他却觉得这一晚什么也没赢到。)",
                   },
                   R"({"gold": 35})"),
        });
}

// The only digit chapter that reads flags. What varies is its first paragraph; the remaining
// paragraphs and the three choices are the same for everyone.
Json digit_3(const Json& flags) {
    // The flag name must match the one set in digit_1 letter for letter, as the compiler checks
    // neither string. The second line has to suit both other outcomes of chapter one, the player
    // who questioned the servant and the one who bet the token, because neither of those choices
    // leaves a flag to tell them apart.
    const char* opening = story_flag_set(flags, "qin_kept_chip")
                              ? R"(他没再把旧凭印押上桌。红帘后的声音因此清楚了许多，像隔着的那层布薄了一分。)"
                              : R"(旧凭印在怀里忽冷忽热，一阵一阵地催他：再押一次，就一次。)";
    // Truth and gold pull against each other here: holding the hand gives truth 1 and a
    // regret_contract, while raising the bet gives 80 gold with 35 debt and no truth. The same
    // regret_contract key is granted again at the rune table, in chapters two, three and six, so
    // its name has to stay identical in all of them.
    return _story_event(
        "qin_jiu_chapter_3", title("老赌客的手"),
        paragraphs({
            opening,
            R"(每当报价冲到最高，秦九的右手就开始发抖。它想把已经赢到手的，再押出去。)",
            R"(工坊给他换了一张桌子，更亮，镶着铜边。)",
            R"(铜边映出一个年轻些的秦九，衣领敞着，笑得张扬。那是三年前的他。)",
            R"(几个年轻的契客围到他身后，小声问：九爷，下一格揭不揭？)",
            R"(他们看他的眼神，和当年人群看他的一模一样。)",
            R"(秦九忽然明白，工坊把他摆在这里，是拿他当招牌。)",
            R"(“赢家也得有条退路。”赵照的声音从帘后传来，很轻。)",
            R"(陆铁算盘把一份薄薄的契约放在桌角：“后悔契。签了它，许你反悔一回。”)",
            R"(秦九盯着那份契约，右手又抖了一下。)",
            R"(他用左手按住右手，按得很用力。)",
            R"(身后有人笑他：九爷也会怕？)",
            R"(他没有回头。)",
            R"(后来他才发现，最难停手的时候，不是满堂喝彩的时候。)",
            R"(而是平平常常的一局，没人看着，停与不停，都没人知道。)",
            R"(所以他把那份后悔契收好，当作最后一根绳子。)",
            R"(桌角的铜边映着他的手，左手压着右手，一动不动。)",
        }),
        {
            choice("按住自己的右手", "真相推进一步；获得后悔契约。",
                   {
                       R"(身后的嘲笑声他一概不理。有人说他胆子被三年前那一局吓破了，有人说他是在装清高。)",
                       R"(帘后传来一声轻轻的“好”。那是赵照的声音。三年前，她也是这样在他身后说话，只是那时他没有听。)",
                       R"(一份薄契浮上桌面，许他反悔一回。契面上只有一行字：手伸出去了，还能收回来。)",
                       R"(秦九把它折好，贴身收着。右手还在抖，但抖得不那么厉害了。)",
                   },
                   R"({"truth": 1, "upgrade": {"regret_contract": 1}})"),
            choice("顺着手加注", "获得80灵印，契约印+35。",
                   {
                       R"(手不抖了，心也松了。押上去的那一刻，他整个人像泡进了温水里，三年来从没这么舒坦过。)",
                       R"(这一局赢得很漂亮。围观的年轻人齐声叫好，有人已经开始学他下注的手势。)",
                       R"(帘后的小调断了半拍。又续上了，却走了调，再也没回到原来的拍子上。)",
                       R"(契约印跟着涨了上去，像是在奖赏他的老毛病。秦九看着涨上去的那一截，第一次觉得，赢来的东西也会咬人。)",
                   },
                   R"({"gold": 80, "debt_extra": 35})"),
            choice("请陆铁算盘替他报价", "商人的实时报价更明了。",
                   {
                       R"(陆铁算盘报了一个价，不高不低，一点也不刺激。报价单上的数字老老实实，不多给，也不少给。)",
                       R"(秦九接受了。他没有讨价，也没有回头看身后那些等他出手的人。)",
                       R"(一只小算盘落在他手边。算盘只有巴掌大，珠子是乌木的，磨得发亮。)",
                       R"(从此他能一直看见商人当下的报价。价钱涨跌都摆在眼前，他反倒不那么急着出手了。陆铁算盘说，这叫看清楚再输。)",
                   },
                   R"({"upgrade": {"merchant_apprentice": 1}})"),
        });
}

// Returning the token is the one choice at any of the three tables that gives truth 2 instead of
// 1. With the score counted as a running sum, a player who arrives with 2 reaches the 4 that
// digit_6 asks for in this single step.
Json digit_4() {
    // Returning the token lowers the debt by 30 and keeping it raises the debt by 20, so the two
    // ends of this scene lie 50 apart. Asking how to free her leaves the debt alone and gives
    // truth 1 with a stage point. None of the three sets a flag.
    return _story_event(
        "qin_jiu_chapter_4", title("三年前那一局"),
        paragraphs({
            R"(红帘拉开了。赵照坐到他对面，整个人淡得像一张放久了的旧契。)",
            R"(她把那枚凭印放在两人中间。)",
            R"(“你赢的那一夜，工坊给了你第二份契约。它会把赢家写进往后的债里。”)",
            R"(“你喝醉了，是我替你接的。”)",
            R"(秦九想起来了。那一夜他把一张纸塞给她，笑着说：你帮我看看。)",
            R"(她卷起袖口，手腕上有一道红印，像被绳子勒过。)",
            R"(“我让你过了一个高兴的晚上。”她说，“就这一个。”)",
            R"(“替赢家接契的人，会一直留在帘子后面，差一格，怎么也揭不开。直到赢家自己认下来。”)",
            R"(秦九张了张嘴，什么也没说出来。)",
            R"(她把凭印往他那边推了推：“它怎么办，你说了算。”)",
        }),
        {
            choice("把旧凭印还给她", "真相大步推进；契约印-30。",
                   {
                       R"(他把凭印放进她手心。她的手很凉，像一张放久了的纸。)",
                       R"(她指上的红印淡了一点。那道红印是契绳勒出来的，勒了三年，今天才第一次松动。)",
                       R"(红帘猛地一紧，像被谁攥住了。帘后有什么东西不高兴了，整座契库都跟着响了一声。)",
                       R"(这一下失去，他觉得像是终于结了一份契。他的手空了，契约印也轻了一大截，胸口却像卸下了一块压了三年的石头。)",
                   },
                   R"({"truth": 2, "debt_extra": -30})"),
            choice("问怎样换她自由", "真相推进一步；阶段天赋点+1。",
                   {
                       R"(赵照想了很久。她低头看着两人之间的凭印，手指在桌面上画了一个圈，又把它抹掉。)",
                       R"(“规矩只有一条：得让工坊认下，这枚凭印从来就不是你的。”“凭印是它借给你的，赢也是它借给你的。借的东西还了，我才走得了。”)",
                       R"(秦九把这句话记在心里。他在心里默念了三遍，像三年前记住那一局的每一张牌。)",
                       R"(他第一次觉得，赢不是唯一的办法。这份明白来得很慢，他却觉得手里多了一分能用的力气。)",
                   },
                   R"({"truth": 1, "stage_points": 1})"),
            choice("留下凭印", "商人报价提高；契约印+20。",
                   {
                       R"(他把凭印收回怀里，说这是证据，说还用得着。他说得很快，快得像怕自己听清楚。)",
                       R"(理由一条接一条，他自己都快信了。陆铁算盘在一旁听着，顺手把报价往上拨了一格，像是奖赏他会找理由。)",
                       R"(赵照看着他，轻轻摇头。她眼里没有怨，只有一点累。)",
                       R"(“别再说你是想救我了。”秦九张了张嘴，什么也没说出来。怀里的凭印贴着心口，烫得发疼。)",
                   },
                   R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": 20})"),
        });
}

// The last digit chapter that can raise truth before digit_6 checks it, and only the first choice
// does so. A player holding 3 who gives up the tenth enters chapter six with 4; sending the
// followers away or trading on the crowd leaves the score at 3. The 70 gold of the last choice
// comes with no debt_extra, unlike the 80 gold in chapter three.
Json digit_5() {
    return _story_event(
        "qin_jiu_chapter_5", title("走过头的人"),
        paragraphs({
            R"(各张台子开始认得他了。)",
            R"(有人跟在他身后下注，有人专等他失手。)",
            R"(赵照说：工坊最喜欢这种赢家，永远得证明自己还能赢得更多。)",
            R"(这一回，工坊不再逼他，改成了捧他。)",
            R"(侍者给他换了更好的座位，酒也换成了陈的。)",
            R"(每一句奉承，都像往他怀里塞一枚筹码。)",
            R"(一个衣衫破旧的新人挤过人群，说想跟九爷学本事。)",
            R"(赵照的声音在他耳边问：你要教他赢，还是教他停？)",
            R"(秦九答不上来。)",
            R"(陆铁算盘递给他一张空白的报价单，什么也没写。)",
            R"(秦九看了那张单子很久。)",
            R"(然后他当着所有人的面，把赢来的灵印倒回了桌上一部分。)",
            R"(“看清楚，”他说，“这是我一直没还上的债。”)",
            R"(陆铁算盘摇头：“笨办法。”)",
            R"(帘后，赵照第一次笑了。)",
        }),
        {
            choice("主动少拿一成", "真相推进一步；往后商人更肯抬价。",
                   {
                       R"(他把一成灵印推回桌上。灵印滚了几圈，停在桌子中央，没有人去捡。)",
                       R"(四周一片嘘声。跟着他下注的人最先嚷起来，说他坏了规矩。)",
                       R"(有人骂他装模作样，有人说他老了。秦九没有辩解。少拿的这一成，是他给自己留的刹车。)",
                       R"(陆铁算盘什么也没说，只把下一张报价单的边角往上推了推。那动作很小，小得像是随手整理纸张。)",
                       R"(秦九看见了，也没有说破。他只是觉得，这一局赢得少，却比从前任何一局都更像自己的。)",
                   },
                   R"({"truth": 1, "upgrade": {"bargain_master": 1}})"),
            choice("遣散跟注的人", "阶段天赋点+1。",
                   {
                       R"(他转身对身后的人说：别把命押在我这种人身上。“我赢过，也害过人。跟着我，你们只会学会后一样。”)",
                       R"(有人骂骂咧咧地走了。走的时候还把桌上的茶碗碰翻了，茶水淌了一地。)",
                       R"(也有人站着没动，看了他很久，才慢慢散去。那个衣衫破旧的新客走在最后，回头冲他点了点头。)",
                       R"(身后空了，他反倒站得稳了些。没有人等着他赢，他也就不用再赢给谁看。)",
                   },
                   R"({"stage_points": 1})"),
            choice("借人气抬价", "获得70灵印。",
                   {
                       R"(喝彩声把报价一路推高。每喊一声，陆铁算盘的算珠就往上拨一格，拨得比喝彩还快。)",
                       R"(他收下七十枚灵印。数钱的时候，他听见身后有人说，要照着他的样子押上全部家当。)",
                       R"(手法很漂亮，漂亮得让他自己都不喜欢。他知道这一手是怎么来的：是从别人的相信里抽出来的。)",
                       R"(帘边她那盏灯，暗了一半。他想去挑一挑灯芯，手伸到一半，又缩了回来。)",
                   },
                   R"({"gold": 70})"),
        });
}

// Takes the truth score and no flags, so how the points were earned does not matter, only how many
// there are.
Json digit_6(int64_t truth_score) {
    // The boundary is inclusive: 4 gets the full explanation and 3 gets the half-known version. If
    // the score is the sum of the truth effects, the best choices in chapters one to five give 1,
    // 1, 1, 2 and 1, or 6 in all, so a player can miss two single points and still see the first
    // line. Adding or removing truth in an earlier chapter shifts how hard this is to reach.
    const char* opening =
        truth_score >= 4
            ? R"(他终于明白了：赵照不是替他输掉了一条命，而是替他挡下了工坊给每个赢家的第二份契约。)"
            : R"(他只知道，她和那枚旧凭印一起被困在旧契里；真正的规矩，还有一半藏在暗处。)";
    // The score changes nothing beyond the opening. All three endings stay on offer at the same
    // price, even to a player who knows only half the rule.
    return _story_event(
        "qin_jiu_chapter_6", title("最后一枚旧凭印"),
        paragraphs({
            opening,
            R"(赵照把凭印推回给他：“是赌注还是证据，你自己定。”)",
            R"(秦九看着它，第一次觉得，不是每一场赢都值得带走。)",
            R"(最后这张台子光秃秃的，没有红帘，没有铜边，也没有围观的人。)",
            R"(“你不必变成好人。”她说，“只要别再把自己的错，讲成一段传奇。”)",
            R"(陆铁算盘把最后的报价扣在桌上，不让他看。)",
            R"(“看了价，你就会拿一种后悔去称另一种后悔。”)",
            R"(砸了它，留着它，或者再押一次。三条路都摆在桌上。)",
        }),
        {
            choice("砸碎凭印", "真相收束；契约印-35；阶段天赋点+1。",
                   {
                       R"(他举起凭印，狠狠砸在桌角。凭印裂成三瓣，声音脆得像一记耳光。)",
                       R"(一片旧契的碎角从裂缝里掉出来，落地就化成了灰。那是三年前的第二份契约，上面的字他来不及看清，也不必再看清了。)",
                       R"(帘后的影子慢慢离开了。走到帘角时停了一下，像是回头看了他一眼。)",
                       R"(秦九站了很久。桌上只剩凭印的碎片和他的影子，台边的灯一盏接一盏地暗下去。)",
                       R"(“这不叫赢，”他说，“这叫还。”他的契约印轻了一大截，手也不抖了。)",
                   },
                   R"({"truth": 1, "debt_extra": -35, "stage_points": 1})"),
            choice("留作证据", "阶段天赋点+2。",
                   {
                       R"(他把凭印收进贴身的口袋。扣好扣子，又按了按，确认它还在。)",
                       R"(不是护身符，是证据。证据不替人挡灾，只替人记账。)",
                       R"(证明他错过。错在那一夜，错在那三年，也错在他一直以为自己只是手气好。)",
                       R"(他要带着它，走到下一张台子。哪天他又想押上全部，就摸一摸它。)",
                       R"(赵照没有拦他。她只说了一句：记着就好，别拿它去赢。)",
                   },
                   R"({"stage_points": 2})"),
            choice("最后再押一次", "获得120灵印，契约印+45。",
                   {
                       R"(他把凭印拍在桌上。动作熟得像从没放下过。)",
                       R"(赢了，赢得很大。命契上的数字一格接一格地亮起来，亮得刺眼。)",
                       R"(喝彩声一下子涌了回来。那些散去的人又围了上来，比从前还多。)",
                       R"(赵照看着他，像看见三年前那个人又回来了。她没有说话，只把桌上那碗凉茶往他面前推了推，和三年前一样。)",
                       R"(红帘，又合上了。帘后的契库里，多了一卷新系上红绳的命契。)",
                   },
                   R"({"gold": 120, "debt_extra": 45})"),
        });
}

// ---- The rune table --------------------------------------------------------

Json poker_1() {
    // Starts a chain of flags separate from the digit table: naming the dealer sets
    // qin_poker_dealer_named for poker_2. The word poker in the id keeps it distinct from the
    // digit chapter with the same number. From here on most outcomes are a single paragraph, yet
    // they still need their inner braces because choice takes a list.
    return _story_event("qin_jiu_poker_1", title("旧荷官"),
                        paragraphs({
                            R"(红黑厅里，秦九认出了一只戴手套的手。)",
                            R"(三年前，就是这只手把最后一张牌推到了他面前。)",
                            R"(那一局里每个人都只做了一点点，所以每个人都能说，自己不过是顺手。)",
                        }),
                        {
                            choice("叫出荷官的绰号", "真相推进一步；顺子结果会成长。",
                                   {R"(他一开口，荷官脸上的笑就裂开了一道缝。)"},
                                   R"({"truth": 1, "story_flag": "qin_poker_dealer_named", "upgrade": {"poker_straight_growth": 1}})"),
                            choice("装作不认识", "获得50灵印。",
                                   {R"(荷官松了口气，推过来一枚筹码，算是封口钱。)"},
                                   R"({"gold": 50})"),
                            choice("盯住荷官的袖口", "获得窥探花色的本事。",
                                   {R"(袖口里藏着一张红心。那场旧胜利，也许从来就不是他自己的。)"},
                                   R"({"upgrade": {"poker_suit_peek": 1}})"),
                        });
}

// Reads the flag from chapter one and may set qin_poker_refused_bottom for chapter three. Each
// flag is looked up by name, so renaming one means changing the choice that sets it and every
// chapter that tests it.
Json poker_2(const Json& flags) {
    // The smiling dealer of the second line covers both the player who took the 50 gold and the
    // one who watched the sleeve, since neither choice sets a flag.
    const char* opening = story_flag_set(flags, "qin_poker_dealer_named")
                              ? R"(被当众叫出名号以后，旧荷官再不敢看他的眼睛。)"
                              : R"(旧荷官仍旧笑着，好像那一夜什么也没发生过。)";
    // Only refusing the card gives truth, and it also lowers the debt by 20. Playing it pays 110
    // gold for 45 debt. Keeping it unused sets no flag, so in the next chapter that player gets
    // the same opening as the one who played it.
    return _story_event("qin_jiu_poker_2", title("第二张底牌"),
                        paragraphs({
                            opening,
                            R"(荷官递来一张牌：有了它，这一局你稳赢。正是赵照当年输给的那一张。)",
                            R"(工坊把真相折起来，又做成了第二次诱惑。)",
                            R"(牌背缠着一根红线，像她的发绳。她说过：这是最后一次。)",
                        }),
                        {
                            choice("拒绝这张牌", "真相推进一步；契约印-20。",
                                   {R"(荷官的脸上，头一回露出了害怕。)"},
                                   R"({"truth": 1, "debt_extra": -20, "story_flag": "qin_poker_refused_bottom"})"),
                            choice("收下却按住不用", "获得后悔契约。",
                                   {R"(他把牌收进袖里，却没有打出去。)"},
                                   R"({"upgrade": {"regret_contract": 1}})"),
                            choice("当场打出赢下", "获得110灵印，契约印+45。",
                                   {R"(赢得太顺了。厅堂深处，有个女人笑了一声，一点也不高兴。)"},
                                   R"({"gold": 110, "debt_extra": 45})"),
                        });
}

// Links chapter two to chapter four: it tests the refused card and can set qin_poker_cut_portrait.
// That second flag is read twice, by the opening of poker_4 and by the hard path in poker_6, so
// dropping it would affect both.
Json poker_3(const Json& flags) {
    // The darker corridor is the reward for refusing the card. The fallback speaks of the card's
    // shadow and not of a win, which lets it serve whoever kept the card as well as whoever played
    // it.
    const char* opening = story_flag_set(flags, "qin_poker_refused_bottom")
                              ? R"(因为他拒绝了那张牌，赢家长廊比从前暗了一些。)"
                              : R"(那张牌的影子还粘在他掌心，像一抹擦不掉的红墨。)";
    // Cutting the portrait is the only choice here that gives truth. Selling it pays 140 gold for
    // 50 debt, and turning it over removes 15 debt and grants a regret_contract without setting a
    // flag, so it does not count towards the hard path.
    return _story_event("qin_jiu_poker_3", title("赢家长廊"),
                        paragraphs({
                            opening,
                            R"(长廊两侧挂满赢家的画像。最好的位置上是年轻的秦九，眉眼锋利，身边没有赵照。)",
                            R"(画像下写着他的连胜，另有一行小字：宜示新人。)",
                            R"(他是工坊的招牌。这里的画像，只留赢的那张脸。)",
                        }),
                        {
                            choice("划破自己的画像", "真相推进一步；阶段天赋点+1。",
                                   {R"(新人们窃窃私语。不再被人羡慕，原来比赢还难。)"},
                                   R"({"truth": 1, "stage_points": 1, "story_flag": "qin_poker_cut_portrait"})"),
                            choice("把画像卖给厅里", "获得140灵印，契约印+50。",
                                   {R"(厅里很乐意把它买回去。)"},
                                   R"({"gold": 140, "debt_extra": 50})"),
                            choice("把画像翻过去", "契约印-15；获得后悔契约。",
                                   {R"(旧错还在，只是不再拿来引诱新人。)"},
                                   R"({"debt_extra": -15, "upgrade": {"regret_contract": 1}})"),
                        });
}

// No choice in this chapter carries truth. Its lasting mark is qin_poker_returned_heart, which
// poker_5 uses for its opening and poker_6 accepts in place of the cut portrait.
Json poker_4(const Json& flags) {
    // Tests the flag set one chapter earlier.
    const char* opening = story_flag_set(flags, "qin_poker_cut_portrait")
                              ? R"(画像划破以后，长廊暗了一半，空画框里那张红心却更亮了。)"
                              : R"(他那张笑着的画像还挂在那里，红心牌像一只睁开的眼睛，盯着他。)";
    // Giving the heart back is worth 2 stage points and 20 less debt, while playing it pays 160
    // gold for 60 debt. A player who skipped the portrait can still qualify for the hard path by
    // returning the heart here.
    return _story_event("qin_jiu_poker_4", title("红心底牌"),
                        paragraphs({
                            opening,
                            R"(旧荷官终于开口：赵照当年发现了那张多出来的牌，她本可以把一切都揭穿。)",
                            R"(可她把自己的退路写了进去，好让秦九体体面面地离开。)",
                            R"(荷官把最后一张红心交给他：拿去赢，或者拿去还。)",
                        }),
                        {
                            choice("把红心交给赵照", "阶段天赋点+2；契约印-20。",
                                   {R"(红心在帘后烧了起来。她的声音说：你终于不把赢当成答案了。)"},
                                   R"({"stage_points": 2, "debt_extra": -20, "story_flag": "qin_poker_returned_heart"})"),
                            choice("留着红心当护符", "红色花色更好用。",
                                   {R"(他把它塞在凭印后面。只有快要失控的时候，它才会发烫。)"},
                                   R"({"upgrade": {"poker_red_merge": 1}})"),
                            choice("打出红心一路到底", "获得160灵印，契约印+60。",
                                   {R"(赢得和三年前一样漂亮，也一样危险。)"},
                                   R"({"gold": 160, "debt_extra": 60})"),
                        });
}

// Warning the newcomers sets the flag that poker_6 insists on, which makes this the last and the
// only unavoidable step of the hard path.
Json poker_5(const Json& flags) {
    const char* opening = story_flag_set(flags, "qin_poker_returned_heart")
                              ? R"(红心已经烧尽，帘后只剩一点淡淡的香灰味。)"
                              : R"(红心牌还在厅里一手传过一手，像她没说完的话，又被洗回了牌堆。)";
    // The choice that sets the flag costs 30 debt along with its truth point, so the hard path is
    // not free. Teaching the newcomers a way out looks just as kind and lowers the debt by 10, but
    // it sets no flag and gives no truth.
    return _story_event("qin_jiu_poker_5", title("不做传说"),
                        paragraphs({
                            opening,
                            R"(新人们围着他，讨要连胜的秘诀。)",
                            R"(被人当成传说，曾经让他忘了自己的运气，也忘了自己伤过谁。)",
                            R"(陆铁算盘提醒他：传说最贵的时候，是别人因为信你，开始输的时候。)",
                        }),
                        {
                            choice("劝新人离开", "真相推进一步；契约印+30。",
                                   {R"(他告诉他们：别学我。)"},
                                   R"({"truth": 1, "debt_extra": 30, "story_flag": "qin_poker_warned_newcomers"})"),
                            choice("教他们一招保命", "阶段天赋点+1；契约印-10。",
                                   {R"(他教的是怎么收手，不是怎么加注。)"},
                                   R"({"stage_points": 1, "debt_extra": -10})"),
                            choice("接下他们的敬酒", "获得120灵印；商人报价提高。",
                                   {R"(远处，她的声音问：你也想让他们走到这里吗？)"},
                                   R"({"gold": 120, "upgrade": {"merchant_bonus": 1}})"),
                        });
}

// The only poker chapter that uses the score as well as the flags. Either can unlock the knowing
// opening without the other.
Json poker_6(const Json& flags, int64_t truth_score) {
    // Warning the newcomers is required, plus at least one of returning the heart or cutting the
    // portrait. Warned and cut is enough; returned and cut without the warning is not. The inner
    // parentheses carry that rule: without them, && would bind first and the cut portrait alone
    // would satisfy the test.
    const bool hard_path = story_flag_set(flags, "qin_poker_warned_newcomers") &&
                           (story_flag_set(flags, "qin_poker_returned_heart") ||
                            story_flag_set(flags, "qin_poker_cut_portrait"));
    // The || is evaluated before the ?:, so the whole condition picks the line. A score of 9 with
    // no flags gets the first text, as does a score of 5 with the warning and the returned heart;
    // a score of 8 with the warning alone gets the second. Poker chapters one to five offer at
    // most 4 truth between them, so a summed score reaches 9 only with points brought from
    // elsewhere.
    const char* opening =
        hard_path || truth_score >= 9
            ? R"(他看清了这座厅把他做成了什么：不是客人，是招牌。他每赢一次，都在告诉后来的人：输了，是因为你不够像他。)"
            : R"(旧荷官和红心的真相他都知道了，可工坊挂在他身上的那段传说，他还没有扯下来。)";
    // The hard path affects the opening alone, and the three endings are open to everyone. Taking
    // the dealer's seat gives 300 gold, 140 debt and a merchant_bonus of 2, where the other
    // choices that grant this key give 1.
    return _story_event("qin_jiu_poker_6", title("最后一张不发"),
                        paragraphs({
                            opening,
                            R"(最后一局，荷官的座位空着。桌上放着一副封好的新牌，和他那枚旧凭印。)",
                            R"(管事请他坐下发牌，做那个让别人输的人。工坊最后的奖赏，是让他成为牌桌的一部分。)",
                            R"(赵照轻声说：别坐下。)",
                        }),
                        {
                            choice("让最后一张牌不发", "阶段天赋点+3；契约印-35。",
                                   {R"(他把牌推到一边，一直站着，没有坐下。)"},
                                   R"({"stage_points": 3, "debt_extra": -35, "truth": 1})"),
                            choice("坐上荷官的位子", "获得300灵印；商人报价提高；契约印+140。",
                                   {R"(他的手腕稳得和旧荷官一样。他开始懂得那些伤过他的人了。)"},
                                   R"({"gold": 300, "debt_extra": 140, "upgrade": {"merchant_bonus": 2}})"),
                            choice("砸了荷官的座给她看", "获得后悔契约；阶段天赋点+1；契约印+35。",
                                   {R"(他砸烂了发牌台，好让谁也坐不上那个位子。)"},
                                   R"({"stage_points": 1, "debt_extra": 35, "upgrade": {"regret_contract": 1}})"),
                        });
}

// ---- The tiled house --------------------------------------------------------

Json mahjong_1() {
    // Starts the tiled house's own flag chain. Asking which tile is missing sets
    // qin_mahjong_zhao_wait, read only by the opening of mahjong_2, and grants the first
    // mahjong_red_wild. Chapters three, five and six grant that key again, so its spelling has to
    // match across all four.
    return _story_event("qin_jiu_mahjong_1", title("十三张旧牌"),
                        paragraphs({
                            R"(青瓦堂里，有一张空桌始终没有声响。)",
                            R"(桌上摆着十三张发黄的牌，每一张边上都有一道指甲印。那是赵照紧张时的习惯。)",
                            R"(守桌人说，她只差一张就能离开。秦九认得这句话：工坊的老许诺，再来一张，一辈子就对了。)",
                        }),
                        {
                            choice("问她差的是哪一张", "真相推进一步；红中的力量增强。",
                                   {R"(守桌人亮出一张红中：人人都想要的那一张。)"},
                                   R"({"truth": 1, "story_flag": "qin_mahjong_zhao_wait", "upgrade": {"mahjong_red_wild": 1}})"),
                            choice("替她摸一张", "牌墙偏向鬼牌；契约印+25。",
                                   {R"(他摸上来一张契印牌，上面写着他自己的名字。)"},
                                   R"({"upgrade": {"mahjong_ghost_cards": 1}, "debt_extra": 25})"),
                            choice("不碰这十三张牌", "契约印-15。",
                                   {R"(牌轻轻合拢，像她终于被人尊重了一回。)"},
                                   R"({"debt_extra": -15})"),
                        });
}

// Here the flag that matters later comes from the second choice, not the first: smashing the
// waiting seat sets qin_mahjong_broke_waiting_seat, which both of the next two chapters test.
Json mahjong_2(const Json& flags) {
    const char* opening = story_flag_set(flags, "qin_mahjong_zhao_wait")
                              ? R"(自从他问过她差哪一张，他一走近，那张红中就微微发暖。)"
                              : R"(十三张旧牌还躺在空桌上，比先前更暗了些。)";
    // Giving up her hand and smashing the seat both carry truth 1, so the score alone cannot tell
    // them apart; the flag does. Smashing the seat adds 80 debt and grants
    // qin_jiu_leave_table_token. Chapter six grants the same key, so one player can receive it
    // twice.
    return _story_event("qin_jiu_mahjong_2", title("不再等的人"),
                        paragraphs({
                            opening,
                            R"(秦九慢慢明白：她之所以一直差一张，是因为有人一直在替她等。)",
                            R"(守桌人劝他：你要是觉得欠她，就替她把这局打完。)",
                            R"(他看着那十三张牌，手悬在半空。)",
                        }),
                        {
                            choice("替她放弃这手牌", "真相推进一步；阶段天赋点+1。",
                                   {R"(他把牌拨散了。不知哪里，传来一声松了口气的叹息。)"},
                                   R"({"truth": 1, "stage_points": 1})"),
                            choice("砸了旧的候牌座", "获得秦九的专属天赋【不等下一张】；契约印+80。",
                                   {R"(他砸烂了她等牌的那个阵。她不再欠任何一张牌。)"},
                                   R"({"truth": 1, "upgrade": {"qin_jiu_leave_table_token": 1}, "debt_extra": 80, "story_flag": "qin_mahjong_broke_waiting_seat"})"),
                            choice("把旧牌卖给牌客", "获得120灵印，契约印+25。",
                                   {R"(牌客们抢着买这手差一点就成的牌。)"},
                                   R"({"gold": 120, "debt_extra": 25})"),
                        });
}

// Reads the seat flag from chapter two and may set qin_mahjong_broke_zhong. That new flag is not
// used by the next two chapters and comes back only in the hard path of mahjong_6.
Json mahjong_3(const Json& flags) {
    const char* opening = story_flag_set(flags, "qin_mahjong_broke_waiting_seat")
                              ? R"(旧候牌座碎开的地方，躺着一张纸片，上面压着半截红绳。)"
                              : R"(那手十三张的旧牌还在空桌上等着，像在等一个迟到了三年的人。)";
    // None of these choices gives truth. Snapping the red tile gives 2 stage points and removes 25
    // debt, and winning for her pays 180 gold for 70 debt. Leaving her the tile costs nothing but
    // sets no flag, so it does not help the hard path.
    return _story_event("qin_jiu_mahjong_3", title("差一张的瘾"),
                        paragraphs({
                            opening,
                            R"(那是一张旧账单：赵照替他付过一笔候牌钱，给他买下了离开的时间。)",
                            R"(而那时，他只嫌她啰嗦。)",
                            R"(守桌人说，他可以留下来等那张红中，给她一个漂亮的结局。这也是工坊卖的东西。)",
                        }),
                        {
                            choice("折断红中", "阶段天赋点+2；契约印-25。",
                                   {R"(十三张牌都变成了白板。她说：我不等了。)"},
                                   R"({"stage_points": 2, "debt_extra": -25, "story_flag": "qin_mahjong_broke_zhong"})"),
                            choice("替她赢一次", "获得180灵印，契约印+70。",
                                   {R"(赢得很漂亮，可他觉得自己又坐回了她那张空桌前。)"},
                                   R"({"gold": 180, "debt_extra": 70})"),
                            choice("把红中留给她", "红中的力量增强；阶段天赋点+1。",
                                   {R"(他把红中放在她桌子中央，没有替她做决定。)"},
                                   R"({"upgrade": {"mahjong_red_wild": 1}, "stage_points": 1})"),
                        });
}

// Its opening depends on the choice made in chapter two, not the one just made in chapter three,
// so the caller has to keep older flags and not only the latest.
Json mahjong_4(const Json& flags) {
    // Both lines must bring in her note, because the next paragraph quotes what is written on it.
    const char* opening = story_flag_set(flags, "qin_mahjong_broke_waiting_seat")
                              ? R"(候牌座碎了以后，她的字条从桌缝里透了出来。)"
                              : R"(旧牌还躺在那里，只是牌缝里多了一张揉皱的字条。)";
    // Admitting the mistake sets qin_mahjong_admitted_wrong, which serves two readers: the opening
    // of mahjong_5 and the hard path of mahjong_6, where it can stand in for the snapped tile.
    // Drawing once more pays 240 gold for 90 debt.
    return _story_event("qin_jiu_mahjong_4", title("离桌的人"),
                        paragraphs({
                            opening,
                            R"(字条上写着：不是每一局都非赢不可。认下这局打错了，人就能离开。)",
                            R"(她要的是他活着，不是他欠着她。)",
                            R"(她的温柔，比任何狠话都更难面对。)",
                        }),
                        {
                            choice("认下这局打错了", "阶段天赋点+2；契约印-25。",
                                   {R"(他把字条叠好，压在凭印底下。桌上的牌慢慢散开了。)"},
                                   R"({"stage_points": 2, "debt_extra": -25, "story_flag": "qin_mahjong_admitted_wrong"})"),
                            choice("再替她摸一次", "获得240灵印，契约印+90。",
                                   {R"(他摸到了红中。她的字条在桌边烧成了灰。)"},
                                   R"({"gold": 240, "debt_extra": 90})"),
                            choice("把字条交给陆铁算盘", "商人报价提高；契约印-10。",
                                   {R"(陆铁算盘把报价抬了一格，说这张字条不该留在厅里。)"},
                                   R"({"upgrade": {"merchant_bonus": 1}, "debt_extra": -10})"),
                        });
}

// Mirrors the fifth poker chapter: holding the young player's hand costs 30 debt, gives truth 1
// and sets the flag without which mahjong_6 has no hard path.
Json mahjong_5(const Json& flags) {
    const char* opening = story_flag_set(flags, "qin_mahjong_admitted_wrong")
                              ? R"(字条收好以后，空桌上的牌不再发黄了。)"
                              : R"(字条的灰还落在桌边，那张红中时不时从灰里闪一下。)";
    // Telling her story lowers the debt by 10 and gives a stage point but sets no flag, so for the
    // final chapter it counts the same as letting him draw.
    return _story_event("qin_jiu_mahjong_5", title("替别人停手"),
                        paragraphs({
                            opening,
                            R"(一个年轻的牌客坐到了她那张空桌前，只差一张红中。围观的人一个劲地催他摸。)",
                            R"(年轻人说：九爷当年就是这么赢的。秦九的故事，还在害人。)",
                            R"(他终于懂了，为什么拦住一个以为自己快赢了的人，会让她成了恶人。)",
                        }),
                        {
                            choice("替年轻人按住牌", "真相推进一步；契约印+30。",
                                   {R"(他按住那张还没摸的牌。年轻人骂他，众人起哄，他一句也没回。)"},
                                   R"({"truth": 1, "debt_extra": 30, "story_flag": "qin_mahjong_stopped_young_player"})"),
                            choice("讲赵照的故事给他听", "阶段天赋点+1；契约印-10。",
                                   {R"(年轻人攥着牌的手，慢慢松开了。)"},
                                   R"({"stage_points": 1, "debt_extra": -10})"),
                            choice("让他继续摸", "获得100灵印；红中的力量增强。",
                                   {R"(年轻人在欢呼声里摸到了红中，他的影子长了一截。)"},
                                   R"({"gold": 100, "upgrade": {"mahjong_red_wild": 1}})"),
                        });
}

// Built like poker_6, with flags or score able to unlock the first opening, but with its own flags
// and a threshold one higher.
Json mahjong_6(const Json& flags, int64_t truth_score) {
    // Stopping the young player is required, together with admitting the mistake in chapter four
    // or snapping the tile in chapter three. Stopped and snapped passes; snapped and admitted
    // without stopping him does not.
    const bool hard_path = story_flag_set(flags, "qin_mahjong_stopped_young_player") &&
                           (story_flag_set(flags, "qin_mahjong_admitted_wrong") ||
                            story_flag_set(flags, "qin_mahjong_broke_zhong"));
    // The score route starts at 10 inclusive. Mahjong chapters one to five offer at most 3 truth,
    // one each in chapters one, two and five, so a summed score must arrive with at least 7 from
    // elsewhere. With 9 points and no hard path the player still gets the second line.
    const char* opening =
        hard_path || truth_score >= 10
            ? R"(他明白了：她不是输在最后一张牌上，而是被永远留在了差一张的地方。他若再演那段传说，别人也会被送进同样的等待。)"
            : R"(她的旧牌他已经读懂了，可那份想摸到最后一张的瘾，他还没有戒掉。)";
    // As in the other final chapters, the condition does not lock any ending. Leaving without a
    // finished hand gives 3 stage points and removes 35 debt, while completing it pays 300 gold
    // for 120 debt. The last choice grants the talent key also found in chapter two, here without
    // any debt.
    return _story_event("qin_jiu_mahjong_6", title("不成牌也离桌"),
                        paragraphs({
                            opening,
                            R"(最后一局，她那张空桌被搬到了正中。十三张旧牌重新摆开，红中就放在牌墙顶上。)",
                            R"(守桌人说：你只要摸上来，就能给她一个完整的结局。)",
                            R"(她的声音说：牌不成，也可以走。)",
                        }),
                        {
                            choice("不成牌也离桌", "阶段天赋点+3；契约印-35。",
                                   {R"(他把她的牌一张张扣下，起身走了。满堂的人都愣住了。)"},
                                   R"({"stage_points": 3, "debt_extra": -35, "truth": 1})"),
                            choice("摸起红中替她成牌", "获得300灵印；红中的力量增强；契约印+120。",
                                   {R"(一手完美的牌，满堂喝彩。可她好像已经不在那里了。)"},
                                   R"({"gold": 300, "debt_extra": 120, "upgrade": {"mahjong_red_wild": 1}})"),
                            choice("把红中留给后来的人", "获得秦九的专属天赋【不等下一张】；阶段天赋点+1。",
                                   {R"(他把红中留给那个年轻人：摸也好，走也好，都由他自己。)"},
                                   R"({"stage_points": 1, "upgrade": {"qin_jiu_leave_table_token": 1}})"),
                        });
}

}  // namespace

// Entry point for the digit table. Builds a fresh event on every call and changes neither
// argument, so asking for the same chapter with the same flags and score gives the same content.
Json _qin_jiu_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return digit_1();
        case 2: return digit_2();
        // Flags go to this chapter alone; the others at this table read the same whatever the
        // player chose before.
        case 3: return digit_3(flags);
        case 4: return digit_4();
        case 5: return digit_5();
        // The score is used only here, so its value makes no difference for chapters one to five.
        case 6: return digit_6(truth_score);
        // Any number outside 1 to 6, such as 0, 7 or a negative one, gives an empty object, so a
        // caller should test for that before reading event fields.
        default: return Json::object();
    }
}

// Entry point for the rune table. Chapters two to six receive the flags because each opens on a
// choice made earlier at this table.
Json _qin_jiu_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        case 1: return poker_1();
        case 2: return poker_2(flags);
        case 3: return poker_3(flags);
        case 4: return poker_4(flags);
        case 5: return poker_5(flags);
        // The only case here that needs the score, as an alternative to the flag route inside
        // poker_6.
        case 6: return poker_6(flags, truth_score);
        // Chapter numbers start at 1, so a zero-based index would give an empty object for its
        // first chapter and be one behind after that.
        default: return Json::object();
    }
}

// Entry point for the tiled house, with the same numbering and the same empty result out of range
// as the other two. A seventh chapter would need both a builder and a case here, since nothing
// else leads to the builders.
Json _qin_jiu_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score) {
    switch (chapter) {
        // Takes no flags, because no choice at the other tables alters how this one begins.
        case 1: return mahjong_1();
        case 2: return mahjong_2(flags);
        case 3: return mahjong_3(flags);
        case 4: return mahjong_4(flags);
        case 5: return mahjong_5(flags);
        // Needs flags from chapters three, four and five together, so flags must still be held
        // when the last chapter is requested.
        case 6: return mahjong_6(flags, truth_score);
        default: return Json::object();
    }
}

}  // namespace cindermoth::story_text
