/*
 * Covers how story text is cut into pages and how the popup moves through them. The pagination
 * tests call the static functions directly with generated Han text and compare page lengths in
 * code points. The popup tests open a text on a game, then drive it by button captions or by tap
 * input, and read the title, body and buttons back from g.ui. Pages come first, then a choice page
 * if the text has choices; without choices, going on from the last page closes the popup. Captions
 * are matched as exact strings, so a changed caption breaks the navigation tests too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using Input = ScratchGame::StoryPageInput;

// n Han characters: three bytes each, so byte counts and code points differ.
std::string han(int n, const char* ch = "字") {
    std::string out;
    for (int i = 0; i < n; ++i) out += ch;
    return out;
}

// n Han characters with `mark` at the given code-point positions.
std::string han_with_marks(int n, std::vector<int> positions, const char* mark) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        bool at_mark = false;
        for (int p : positions) at_mark = at_mark || p == i;
        out += at_mark ? mark : "字";
    }
    return out;
}

// Counts whole code points, with spaces and line feeds included, unlike the visible length that
// decides the cuts. A page of 200 + 230 characters joined by two line feeds therefore measures 432
// although only 430 are visible.
std::vector<int64_t> page_lengths(const std::vector<std::string>& pages) {
    std::vector<int64_t> out;
    for (const auto& p : pages) out.push_back(static_cast<int64_t>(utf8::length(p)));
    return out;
}

TEST(StoryPagination, CutsByVisibleCodePoints) {
    // A space follows the character at i = 5, 15, ... 395, which makes 40 spaces. The page then
    // holds 470 code points but exactly 430 visible ones, so it must stay whole.
    std::string spaced;  // 430 Han characters with 40 ASCII spaces among them
    for (int i = 0; i < 430; ++i) spaced += (i % 10 == 5 && i < 400) ? std::string("字 ") : std::string("字");
    struct Case {
        const char* what;
        std::string body;
        std::vector<int64_t> lengths;  // code points per page, separators included
    };
    // The cases pin a limit of 430 visible characters and a backward search for a cut mark. The
    // cut falls just after the mark, so a mark at position 400 gives a page of 401. Positions 430
    // down to 311 qualify, which is why a page may reach 431. With no mark in that range the cut
    // is made at 430 flat.
    const Case cases[] = {
        {"blank text: one empty page", " \n \r\n  \n", {0}},
        {"200 + 230 share a page, joined by a blank line", han(200) + "\n\n" + han(230), {432}},
        {"200 + 231 make two pages", han(200) + "\n\n" + han(231), {200, 231}},
        {"430 Han characters stay whole (1290 bytes)", han(430), {430}},
        {"1000 without a mark: hard cuts", han(1000), {430, 430, 140}},
        {"431 ending on a mark: one chunk of 431", han(430) + "。", {431}},
        {"431 without a mark: 430 and 1", han(431), {430, 1}},
        {"spaces do not count toward the limit", spaced, {470}},
        {"the mark nearest the top wins", han_with_marks(500, {350, 400}, "，"), {401, 99}},
        {"the enumeration comma is a mark", han_with_marks(500, {420}, "、"), {421, 79}},
        {"position 311 is examined", han_with_marks(500, {311}, "。"), {312, 188}},
        {"position 310 is not: hard cut", han_with_marks(500, {310}, "。"), {430, 70}},
        {"an exclamation mark is no cut mark", han_with_marks(500, {420}, "！"), {430, 70}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page_lengths(ScratchGame::_paginate_story_text(c.body)), c.lengths) << c.what;
    }
    // Four Han characters plus the full-width space make 5; the ASCII space and the line feed add
    // nothing.
    EXPECT_EQ(ScratchGame::_story_visible_length("一 二\n三　四"), 5);  // the full-width space counts
}

TEST(StoryPagination, LineEndsAndBlankLinesNormalise) {
    // The CRLF and lone CR variants are compared with the result for this text, which proves only
    // that they agree. The last check of the test pins what that result is.
    const std::string lf = "第一段\n第二行\n\n第二段";
    EXPECT_EQ(ScratchGame::_paginate_story_text("第一段\r\n第二行\r\n\r\n第二段"),
              ScratchGame::_paginate_story_text(lf));
    EXPECT_EQ(ScratchGame::_paginate_story_text("第一段\r第二行\r\r第二段"),
              ScratchGame::_paginate_story_text(lf));
    EXPECT_EQ(ScratchGame::_paginate_story_text("甲\n\n\n乙"), ScratchGame::_paginate_story_text("甲\n\n乙"));
    EXPECT_EQ(ScratchGame::_paginate_story_text("  \n甲\n\n\n\n\n乙\n "),
              std::vector<std::string>{"甲\n\n乙"});
    // A single line feed stays inside the page.
    EXPECT_EQ(ScratchGame::_paginate_story_text(lf), std::vector<std::string>{lf});
}

// Holds one game per test, with the directory declared first because the game is constructed from
// its path. The helpers read the current button list on each call, so a test sees the buttons as
// they stand after its last step.
class StoryPopup : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    std::vector<std::string> buttons() const {
        std::vector<std::string> out;
        for (const auto& e : g.ui.story_popup.actions.entries) out.push_back(e.text);
        return out;
    }
    void press(const std::string& caption) {
        for (const auto& e : g.ui.story_popup.actions.entries) {
            if (e.text == caption) {
                // The action is copied and the loop left right after the press, because a press
                // can replace the very entries being iterated and leave e dangling. If two buttons
                // shared a caption, the first would be pressed.
                const Action a = e.action;
                g.press(a);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption;
    }
    // The second choice has neither text nor result on purpose: it shows up on the choice page as
    // the fallback caption "选择" followed by an empty result line.
    static std::vector<Json> two_choices() {
        return {Json{{"text", "收下"}, {"result", "灵印+20"}, {"effects", Json{{"gold", 20}}}},
                Json{{"effects", Json::object()}}};
    }
};

TEST_F(StoryPopup, BlankBodyShowsOnePageWithoutCounter) {
    g._open_story_popup("夜雨", "  \n ");
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "夜雨");
    EXPECT_EQ(g.ui.story_popup.body, "");
    EXPECT_EQ(buttons(), std::vector<std::string>{"继续"});
    // With choices even a blank text keeps its page, and the way on leads to the choices instead
    // of closing the popup.
    g._open_story_popup("夜雨", "", two_choices());
    EXPECT_EQ(buttons(), (std::vector<std::string>{"跳过文本", "进入选择"}));
}

TEST_F(StoryPopup, PagesCountInTheTitleAndNavigate) {
    g._open_story_popup("旧账", han(200) + "\n\n" + han(231));
    EXPECT_EQ(g.ui.story_popup.title, "旧账  1/2");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"跳过文本", "下一页"}));
    press("下一页");
    EXPECT_EQ(g.ui.story_popup.title, "旧账  2/2");
    EXPECT_EQ(g.ui.story_popup.body, han(231));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"上一页", "继续"}));
    press("上一页");
    EXPECT_EQ(g.story_popup_page_index, 0);
    // Closing also has to clear the stored pages and base title, not just hide the popup.
    press("跳过文本");  // without choices skipping closes
    EXPECT_FALSE(g.ui.story_popup.visible);
    EXPECT_TRUE(g.story_popup_pages.empty());
    EXPECT_TRUE(g.story_popup_base_title.empty());
}

TEST_F(StoryPopup, ChoicePageHasQuickButtonsChoicesAndNoClose) {
    g._open_story_popup("路口", han(1000), two_choices());
    ASSERT_EQ(g.story_popup_pages.size(), 3u);
    press("跳过文本");
    EXPECT_EQ(g.ui.story_popup.title, "路口｜选择");
    EXPECT_FALSE(g.ui.story_popup.text_area_visible);
    EXPECT_EQ(g.ui.story_popup.body, "");
    // The choice page offers no "继续", so the player can't leave it without choosing except by
    // going back. Each choice button carries its text and its result on two lines.
    EXPECT_EQ(buttons(), (std::vector<std::string>{"背包", "天赋", "收下\n灵印+20", "选择\n", "上一页"}));
    const auto& entries = g.ui.story_popup.actions.entries;
    EXPECT_EQ(entries[0].action, Action::of("_open_bag_popup"));
    EXPECT_EQ(entries[0].row, entries[1].row);
    // The action carries the whole choice record, not an index, so it doesn't depend on the list
    // of choices staying as it was.
    EXPECT_EQ(entries[2].action, Action::with_record("_choose_between_round_event", two_choices()[0]));
    EXPECT_FALSE(g._on_story_popup_page_input(Input::LeftRelease));  // a tap there does nothing
    EXPECT_EQ(g.ui.story_popup.title, "路口｜选择");
    press("上一页");
    EXPECT_EQ(g.ui.story_popup.title, "路口  3/3");
    EXPECT_TRUE(g.ui.story_popup.text_area_visible);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"跳过文本", "上一页", "进入选择"}));
}

TEST_F(StoryPopup, TapsTurnPagesOnlyOnReleasesOfPagedTexts) {
    g._open_story_popup("雾", han(200) + "\n\n" + han(231));
    EXPECT_FALSE(g._on_story_popup_page_input(Input::Other));
    EXPECT_EQ(g.story_popup_page_index, 0);
    EXPECT_TRUE(g._on_story_popup_page_input(Input::TouchRelease));
    EXPECT_EQ(g.story_popup_page_index, 1);
    EXPECT_TRUE(g._on_story_popup_page_input(Input::LeftRelease));  // last page, no choices: closes
    EXPECT_FALSE(g.ui.story_popup.visible);
    EXPECT_FALSE(g._on_story_popup_page_input(Input::LeftRelease));  // closed: nothing

    // One page is enough for a tap to count as going on: with choices present it leads to the
    // choice page rather than closing.
    g._open_story_popup("雾", "一页", two_choices());
    EXPECT_TRUE(g._on_story_popup_page_input(Input::LeftRelease));
    EXPECT_EQ(g.ui.story_popup.title, "雾｜选择");

    // A direct fill over the choice page shows its text and ignores taps.
    g._fill_story_popup_direct("黑伞放印人", "要借多少？");
    // The choice page before this had hidden the text area, so the direct fill has to show it
    // again. It leaves no buttons, and a tap must not close the popup either.
    EXPECT_TRUE(g.ui.story_popup.text_area_visible);
    EXPECT_EQ(g.ui.story_popup.body, "要借多少？");
    EXPECT_TRUE(g.ui.story_popup.actions.entries.empty());
    EXPECT_FALSE(g._on_story_popup_page_input(Input::LeftRelease));
    EXPECT_TRUE(g.ui.story_popup.visible);
}

TEST_F(StoryPopup, OpeningANewTextReplacesTheOldOne) {
    g._open_story_popup("旧", han(1000), two_choices());
    press("下一页");
    g._open_story_popup("新", "短短一句");
    EXPECT_EQ(g.story_popup_page_index, 0);
    EXPECT_TRUE(g.story_popup_choices.empty());
    EXPECT_EQ(g.ui.story_popup.title, "新");
    EXPECT_EQ(buttons(), std::vector<std::string>{"继续"});
    press("继续");
    EXPECT_FALSE(g.ui.story_popup.visible);
}

TEST_F(StoryPopup, BetweenRoundEventOpensOnlyWhileActive) {
    // The event has no title and no description, so the popup falls back to "无名事件" and a blank
    // page. Only the resolved flag differs between the two attempts to open it.
    g.between_round_event = Json{{"id", "x"}, {"choices", Json::array({Json{{"text", "走"}}})}};
    g.between_round_event_resolved = true;
    g._open_between_round_event_popup();
    EXPECT_FALSE(g.ui.story_popup.visible);
    g.between_round_event_resolved = false;
    g._open_between_round_event_popup();
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_EQ(g.ui.story_popup.title, "无名事件");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"跳过文本", "进入选择"}));
    // The popup keeps its own copy of the choices.
    g.between_round_event["choices"] = Json::array();
    ASSERT_EQ(g.story_popup_choices.size(), 1u);
}

}  // namespace
}  // namespace cindermoth
