/*
 * Builds the lesson texts and tour steps from literals in the code, with no state kept between
 * calls. Plain guides come back as one string with blank lines between paragraphs, while the tours
 * come back as ordered lists of step records made by one helper. Round numbers and debts are the
 * only values filled in from outside.
 */
#include "core/data/tutorial_text.h"

#include "core/platform/utf8.h"

namespace cindermoth::tutorial_text {

namespace {

// Sets the three keys that each step has. The optional keys are added afterwards by the tour that
// needs them, so a reader of a step must cope with their absence.
Json step(const char* target, const char* title, const char* body) {
    return Json{{"target", target}, {"title", title}, {"body", body}};
}

}  // namespace

// Only the middle paragraph is formatted: round 3 with a debt of 200 reads "第3回合" and "200灵印".
// Starting from a std::string is what lets the literals after it be joined with +.
std::string first_debt_warning_body(int64_t round, int64_t debt) {
    return std::string(R"(陆铁算盘把账册翻到今天这一页，用指节敲了敲纸面。)") + "\n\n" +
           utf8::format(R"(第%lld回合是契期。这一回合结算之后，命契工坊会收走%lld灵印的契约印。)",
                        static_cast<long long>(round), static_cast<long long>(debt)) +
           "\n\n" +
           R"(交不够的部分会并进后面的契约，但每一关最后一次契约必须清账。休整时尽管买天赋，只是契期前后记得留够周转的灵印。)";
}

// The paragraph breaks stand in ordinary literals between the raw ones, because inside a raw
// string \n would show up as a backslash and an n.
std::string poker_start_body() {
    return R"(契台换成了符纹：每份命契有八格，不再是六个数字。)"
           "\n\n"
           R"(明面上的点数先相加作底，顺子、同花、对子和连对再往上乘。你可以提前请商人估价卖出，也可以全部揭开。)"
           "\n\n"
           R"(真正的构筑从命匣开始：加入想要的牌面，剔掉拖后腿的弱牌。)";
}

std::string mahjong_start_body() {
    return R"(二十张方纹藏在契面下。)"
           "\n\n"
           R"(不是每一份都要成阵：对子、顺子、刻子和字牌都有奖励，成阵才是大回响。揭满二十张，再结算。)"
           "\n\n"
           R"(金纹、鬼纹和封印纹会抬高收益、扭转规则，也可能藏着风险。)";
}

std::string poker_first_reveal_body() {
    return R"(第一张符纹只是一根线头。)"
           "\n\n"
           R"(单张只有底值，收益来自组合：相邻的点数连成顺子，相同的点数凑成对子和三条。)";
}

std::string mahjong_first_reveal_body() {
    return R"(不必急着判断能不能成阵。)"
           "\n\n"
           R"(对子、顺子、刻子和字牌会一张张浮出来，每揭开一张，明面组合都会重新估一次。)";
}

std::vector<Json> onboarding_intro_steps() {
    return {
        step(
            "grid", "这块就是命契",
            "每一格下面都藏着一个数字。揭开的格子会亮出来，没揭开的仍是风险。\n先看一点，再决定要不要继续。"),
        step("rules", "规则随时能看",
             "规则按钮会说明这张契台怎么结算。数字拓印板上，对子、连顺和同号最要紧，三个同号就开始值钱了。"),
        step("talents", "天赋改变整局",
             "天赋是长期的成长：有的让某些数字更常出现，有的让商人报价更高，有的多给重拓和探索的机会。"),
        step("bag", "背包放道具和遗物",
             "一次性道具用完就没了，遗物会一直生效。这份教学命契送了你一枚对子磁石，试着用它凑出三个同号。"),
    };
}

// The wording counts on a fixed lesson board: two 1s already revealed, a magnet in the bag and a
// hidden cell to turn into the third 1. Change the lesson's setup and these lines together.
std::vector<Json> onboarding_merchant_steps() {
    Json try_it =
        step("special", "下方会出现可用道具",
             "对子磁石已经出现在下方面板：先点它，再点一个暗格，最后点一个揭开的1。暗格会翻成1，凑出三个1。");
    try_it["button"] = "去试试";
    return {
        step("merchant", "陆铁算盘可以收契",
             "契面上已经有两个1，这是同号奖励的种子。你可以继续揭，也可以请商人按明面和暗格的可能性报价。"),
        try_it,
    };
}

std::vector<Json> onboarding_rest_steps() {
    // Built ahead of the list so the extra keys can be set. This is the one step in the three
    // tours that carries complete_on_close, and it stands last.
    Json discovery = step(
        "discovery", "下方是探索入口",
        "探索是在找机会：人物、道具、遗物和契约事件，有时还会改变之后的牌组。每回合次数有限，值得想一想。");
    discovery["button"] = "完成教程";
    discovery["complete_on_close"] = true;
    return {
        step("shop", "休整不只是结束",
             "结算一份命契后就来到休整：拿天赋、处理事件、清契约，或为下一份命契做准备。灵印既是分数，也是周"
             "转的本钱。"),
        discovery,
    };
}

std::string between_round_story_text(std::string_view character_id, int64_t round) {
    // Converted once here for the %lld in each of the four lines below.
    const auto n = static_cast<long long>(round);
    if (character_id == "gu_yan") {
        return utf8::format("顾砚在契台一角记下：第%lld回合，账还在挪，账本后面一直站着一个人。", n);
    }
    if (character_id == "qin_jiu") {
        return utf8::format("秦九转着旧凭印：撑到第%lld回合还没输，命就还攥在自己手里。", n);
    }
    if (character_id == "shen_wantang") {
        return utf8::format("沈晚棠的家徽轻轻一响：第%lld回合，旧宅里好像又亮起了一盏灯。", n);
    }
    if (character_id == "luo_banxian") {
        return utf8::format("洛半仙盯着暗格：第%lld回合，徒弟留下的命契还是没有显出卦象。", n);
    }
    return "命契工坊的灯照不出影子，下一回合之前，桌下的凭印又响了几声。";
}

}  // namespace cindermoth::tutorial_text
