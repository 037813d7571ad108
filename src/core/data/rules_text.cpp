/*
 * Builds the rules a player reads by joining constant text sections chosen by game mode. Both
 * public functions turn "mahjong" aside first, then "poker", and let every other mode fall through
 * to the digit board. Only the merchant's name, rule line and rate are filled in at call time, and
 * both functions pass the rate through rate_percent, so they show the same percentage. The payouts
 * in the prose are plain literals, so a changed payout has to be edited here by hand.
 */
#include "core/data/rules_text.h"

#include <cmath>
#include <initializer_list>

#include "core/platform/utf8.h"

namespace cindermoth::rules_text {

namespace {

// Sections are separated by one blank line; each begins with its heading.
std::string join_sections(std::initializer_list<std::string> sections) {
    // Skipping empty sections keeps the blank lines single: "A", "", "B" gives A, one blank line,
    // B. A section must not end in a newline of its own, or the gap grows.
    std::string out;
    for (const std::string& s : sections) {
        if (s.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += s;
    }
    return out;
}

std::string rate_sentence(std::string_view merchant_name, double merchant_rate) {
    // A string_view need not end in a null, which %s relies on, hence the copy; the temporary
    // lives until format has returned.
    return utf8::format("当前难度下，%s基础收购比例为期望值的 %d%%。", std::string(merchant_name).c_str(),
                        rate_percent(merchant_rate));
}

// ---- The digit board ------------------------------------------------------------

constexpr const char* kDigitIntro = R"(数字拓印板
每张命契有6个暗格，逐格拓开，每格都是1到6之间的数字。)";

// The heading follows the opening delimiter directly because a line break there would become part
// of the text. short_rules_text repeats these payouts, so change both together.
constexpr const char* kDigitCombos = R"(基础组合
一对25灵印，两对60，三对130
三连顺70，四连顺150，五连顺320，六连顺760
三同号140，四同号380，五同号920，六同号2200
六格全奇或全偶180)";

// ---- The rune table ----------------------------------------------------------------

constexpr const char* kPokerIntro = R"(符纹台
每回合从当前命匣里不放回地揭出8道纹；命匣类天赋会让某些纹多几份。)";

constexpr const char* kPokerBase = R"(基础价值
A算1，2到10按点数算，J、Q、K各算20
最终价值 = 8道纹的基础价值之和 × 最佳牌型的倍率)";

// From four of a kind on, the printed figures grow by 1.7 a card: 8, 13.6, 23.12, 39.3, 66.8.
// Straights double from 4 at five cards to 32 at eight.
constexpr const char* kPokerHands = R"(核心牌型与倍率
一对1.5，两对2.2，三对3.4，四对5
三连对5，四连对10（相邻点数各成一对）
三条3.2，葫芦7.5，双三条10
同点数最多算到8张：四张8，五张约13.6，六张约23.1，七张约39.3，八张约66.8
顺子五张4，六张8，七张16，八张32
五张同花3.5，同花色每多一张倍率再涨
五张同花顺8，每多一张翻倍
皇家同花顺40)";

constexpr const char* kPokerDeck = R"(命匣构筑
贵族牌背：命匣里的J、Q、K多几份
小牌牌包：命匣里的A到5多几份
A牌秘藏：多囤A，顺子、连对和小点结果更容易出现
复写牌背：完整结算时的对子会把点数复写进后面的命匣)";

constexpr const char* kPokerFaces = R"(特殊纹面
金纹：计分时基础价值更高
鬼纹：揭开后可用“指定鬼纹”定下它的点数与花色；不指定时它会自己模仿一张纹
封印纹：不会被重抽，基础价值更高
契印纹：基础价值很高，但结算时会收回一部分
透明纹：揭开前就能看见，但不算已揭，商人也不会提前知道它
高分纹：由合纹或白芯釉做出，基础价值再加一次自身点数
这些纹面会通过天赋、旧牌堆打听、合纹和符纹道具进入命匣)";

constexpr const char* kPokerContracts = R"(契约天赋
断桥成路：只缺一张的顺子也能按较低倍率成型
红黑誓约：六张及以上同为红色或黑色时倍率提高
孤牌之王：没有对子、顺子和同花时，散牌也能凑成特殊结果
旧契记号：每回合标记一个随机点数，揭出两张及以上倍率提高，一张没有则倍率降低
花色信仰：每回合供奉一种随机花色，它更值钱，凑满五张起倍率提高
断尾重排：每回合第一张揭开的A到3会立刻换成另一张
顺路商人：明面上有四张连牌时，商人的提前报价更高)";

// ---- The square-pattern table -------------------------------------------------------

constexpr const char* kMahjongIntro = R"(方纹台
每回合揭开20张方纹，系统会在已揭开的方纹里自动找出最值钱的14张组合。
方纹台的命契不能提前卖出，揭完20张才能结算。)";

constexpr const char* kMahjongBase = R"(基础纹面
万、筒、条的一到九按一到九计
东南西北风和中发白每张计10
基础价值为计分方纹的纹面之和；镀金纹面每级让基础价值+10)";

constexpr const char* kMahjongFaces = R"(特殊纹面
金纹：计分时每张+15
鬼纹：成阵时当作万能的红中，略打折扣
封印纹：不会被重拓，计分时每张+35
契印纹：先给一笔高额奖励，结算时再收回
透明纹：揭开前就能看见，但不算已揭，也暂不计价
高分纹：基础价值再加一次)";

constexpr const char* kMahjongPartial = R"(未成阵的奖励
散纹保底：基础价值的15%
每个对子+10（两种天赋会提高）
每组同门三连顺+18（天赋会提高）
每个刻子+36，每个杠+90（天赋会同时提高）
字牌成刻或张数够多时另有奖励
幺九牌张数够多时另有奖励
同一门从8张起另有奖励，清一色成阵还会加倍率)";

constexpr const char* kMahjongWins = R"(成阵
普通成阵（四组顺子或刻子加一对将）×8
七对×18（天赋会提高）
十三幺（幺九与字牌各一张，再加一对）×60（天赋会提高）
14张同一门，或字牌很多的成阵，倍率再加)";

constexpr const char* kMahjongDeck = R"(牌墙改造
三种天赋分别让万、筒、条更常见
三种天赋分别让风牌、箭牌、幺九牌更常见
赤中庇佑让红中变成万能牌，也更常见)";

// The toad's bonus of 5% per 100灵印 reaches its 30% limit at 600.
constexpr const char* kMahjongRelics = R"(方纹遗物
红灯牌坠：红中收益提高，当作万能牌时更高
四风铃：风牌奖励提高，风牌越多提高越多
漆木牌盒：特殊方纹收益提高，契印纹收回得更少
幺九纸灯：幺九与十三幺的奖励提高
清一色旧契：同一门与清一色的奖励提高
青玉算盘：未成阵时的结算收益提高
聚财金蟾：每持有100灵印收益+5%，最多+30%
破碗契：灵印不多时结算会额外补一些
对子铜镜：对子越多，奖励和成阵倍率越高
月门牌谱：顺子越多，奖励和成阵倍率越高
墨尺：特殊方纹越多，结算越高)";

constexpr const char* kMahjongClosing = R"(休整时
可以打听旧纹传闻，换来牌墙改造、特殊纹面或遗物。)";

// Popup and label share this one text, so an edit here shows in both.
std::string mahjong_text() {
    return join_sections({kMahjongIntro, kMahjongBase, kMahjongFaces, kMahjongPartial, kMahjongWins, kMahjongDeck,
                          kMahjongRelics, kMahjongClosing});
}

}  // namespace

// Rounding matters because products can land just below a whole number: 0.29 * 100.0 is slightly
// under 29, and a bare cast would give 28. Nothing clamps the result, so 1.2 gives 120.
int rate_percent(double merchant_rate) { return static_cast<int>(std::round(merchant_rate * 100.0)); }

std::string detailed_rules_text(std::string_view game_mode, std::string_view merchant_name,
                                std::string_view merchant_rule_line, double merchant_rate) {
    if (game_mode == "mahjong") return mahjong_text();
    const std::string name(merchant_name);
    // A single newline keeps rule line and rate in one section under the heading that is put
    // before them.
    const std::string merchant_terms = std::string(merchant_rule_line) + "\n" + rate_sentence(name, merchant_rate);
    if (game_mode == "poker") {
        return join_sections({kPokerIntro, kPokerBase, kPokerHands, kPokerDeck, kPokerFaces, kPokerContracts,
                              name + "收契\n" + merchant_terms});
    }
    return join_sections({kDigitIntro, kDigitCombos, "商人收契\n" + merchant_terms});
}

std::string short_rules_text(std::string_view game_mode, std::string_view merchant_name, double merchant_rate) {
    if (game_mode == "mahjong") return mahjong_text();
    // Worded apart from rate_sentence, so a change to the merchant's terms touches both.
    const std::string last_line = utf8::format("未揭完的命契，%s按期望值的 %d%% 收购。",
                                               std::string(merchant_name).c_str(), rate_percent(merchant_rate));
    if (game_mode == "poker") {
        // The newline is wrapped in std::string because two bare literals cannot be added with +.
        // It also keeps the merchant's line inside this one section, with no blank line before it.
        return join_sections({R"(符纹台
每回合从命匣里不放回地抽8道纹
A算1，2到10按点数，J、Q、K各算20
结算 = 基础价值之和 × 最佳倍率
顺子从五张起算，每多一张倍率翻倍
同点数最多算到8张，从四张起倍率涨得很快
连对从三连对起算
同花与同花顺也随张数上涨
部分天赋会改命匣、补全断顺、标记点数、偏爱花色或加入特殊纹面
休整时可以打听消息，符纹阶段还能寻到旧纹放进命匣)" + std::string("\n") + last_line});
    }
    return join_sections({R"(规则
第一份命契免费，第二份10灵印，之后每回合+2，最高30
一对25，两对60，三对130
三连顺70，四连顺150
五连顺320，六连顺760
三同号140，四同号380
五同号920，六同号2200
全奇或全偶180)" + std::string("\n") + last_line});
}

}  // namespace cindermoth::rules_text
