/*
 * Checks which cells get a ring when the shown part of a ticket is worth a lot, and when the
 * accompanying burst of sound, vibration and motion plays. Deal lays out a ticket, the index
 * functions pick the cells, and _refresh_combo_highlights sets the rings and appends the effects
 * to game.ui.feedback. Count and RingedCells read both back. Feedback piles up over a test, so the
 * counts are running totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {
namespace {

class ComboHighlightTest : public ::testing::Test {
protected:
    // Declared before game, which needs the path when it is built and is destroyed first.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        // Rings are stored on the ui cells, so these must exist before a refresh; the maximum
        // count covers any mode.
        game.ui.cells.resize(static_cast<std::size_t>(ScratchGame::MAX_CELL_COUNT));
        game.ui.game_root.visible = true;
        game.ui.board_panel.visible = true;
        // The cues exist, as they do once the front end has loaded its sounds.
        game.loaded_assets.set("sfx_big_combo", true);
        game.loaded_assets.set("music_cue_win", true);
    }

    // A ticket of the mode with the given values and suits; cells listed in
    // `revealed` are revealed.
    void Deal(const std::string& mode, const std::vector<int64_t>& values, const std::vector<int64_t>& revealed,
              const std::vector<std::string>& suits = {}) {
        // The mode has to be set first, because the cell count is asked of the game and depends on
        // it.
        game.game_mode = mode;
        const auto n = static_cast<std::size_t>(game._active_cell_count());
        std::vector<int64_t> all_values = values;
        // Lists are padded or cut to the ticket's size, so a case may give just the cells it cares
        // about.
        all_values.resize(n, mode == "scratch" ? 6 : 2);
        std::vector<std::string> all_suits = suits;
        all_suits.resize(n, mode == "poker" ? "梅花" : "");
        testing::lay_cells_showing(game, std::move(all_values), std::move(all_suits),
                                   std::vector<std::string>(n, ""), revealed);
    }

    // An empty name matches any entry of that kind.
    int Count(const std::string& kind, const std::string& name = "") const {
        int n = 0;
        for (const auto& e : game.ui.feedback) n += e.kind == kind && (name.empty() || e.name == name) ? 1 : 0;
        return n;
    }
    // Indices come out in ascending order, so expected lists must be written that way too.
    std::vector<int64_t> RingedCells() const {
        std::vector<int64_t> out;
        for (std::size_t i = 0; i < game.ui.cells.size(); ++i) {
            if (game.ui.cells[i].ring) out.push_back(static_cast<int64_t>(i));
        }
        return out;
    }
};

// This test sets no combination name; the expected rings follow from the digits and from which
// cells are revealed. In the first case the 5 in cell 3 is still hidden. In the run of four the
// digit 2 lies in cells 0 and 2, and the earlier one gets the ring.
TEST_F(ComboHighlightTest, DigitTableRingsThePayingPattern) {
    struct Case {
        const char* what;
        std::vector<int64_t> values;
        std::vector<int64_t> revealed;
        std::vector<int64_t> expected;
    } cases[] = {
        {"three of a kind rings the three", {3, 2, 3, 5, 3, 6}, {0, 1, 2, 4}, {0, 2, 4}},
        // Shown 3, 1, 3, 3 are "all odd" so far, which an unfinished ticket
        // values at its digits alone: below the threshold, so no ring yet.
        {"an unfinished all-odd showing is worth only its digits", {3, 1, 3, 5, 3, 6}, {0, 1, 2, 4}, {}},
        {"three pairs ring every paired cell", {1, 2, 1, 3, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"a run of four rings the first cell of each digit", {2, 1, 2, 3, 4, 6}, {0, 1, 2, 3, 4}, {0, 1, 3, 4}},
        {"a lone pair is below the threshold", {5, 5, 1, 2, 6, 6}, {0, 1, 2}, {}},
        {"nothing revealed rings nothing", {3, 3, 3, 3, 3, 3}, {}, {}},
    };
    for (const auto& c : cases) {
        Deal("scratch", c.values, c.revealed);
        EXPECT_EQ(game._high_combo_cell_indices(), c.expected) << c.what;
    }
}

// Here the combination name selects the rule, and the cards then decide which cells fit it. The
// ace has rank 1, so 10, 11, 12, 13, 1 does not count as consecutive and the five hearts are found
// through their suit. In the full house the three 7s are ringed and the pair of 2s is not.
TEST_F(ComboHighlightTest, RuneTablePatternRulesFollowTheCombinationName) {
    struct Case {
        const char* what;
        std::vector<int64_t> ranks;
        std::vector<std::string> suits;
        const char* name;
        // Hearts and diamonds count as one suit when set: the same cards then give 3 + 2 = 5 of a
        // suit, and without it neither color reaches five.
        bool red_merge;
        std::vector<int64_t> expected;
    } cases[] = {
        {"mixed-suit straight: one card per rank, the first of a repeated rank",
         {9, 10, 11, 10, 12, 13, 2, 4},
         {"黑桃", "红心", "梅花", "方片", "红心", "黑桃", "梅花", "红心"},
         "五张连顺",
         false,
         {0, 1, 2, 4, 5}},
        {"ace-high suited run fails the straight-flush marker and falls to the suit group",
         {10, 11, 12, 13, 1, 3, 6, 8},
         {"红心", "红心", "红心", "红心", "红心", "梅花", "黑桃", "方片"},
         "皇家同花顺",
         false,
         {0, 1, 2, 3, 4}},
        {"red merge makes hearts and diamonds one suit group",
         {2, 5, 7, 9, 12, 3, 8, 4},
         {"红心", "红心", "红心", "方片", "方片", "梅花", "黑桃", "梅花"},
         "五张同花",
         true,
         {0, 1, 2, 3, 4}},
        {"without the merge three hearts and two diamonds ring nothing",
         {2, 5, 7, 9, 12, 3, 8, 4},
         {"红心", "红心", "红心", "方片", "方片", "梅花", "黑桃", "梅花"},
         "五张同花",
         false,
         {}},
        {"two pairs ring all four paired cards",
         {3, 8, 3, 13, 8, 6, 1, 10},
         {"红心", "梅花", "黑桃", "方片", "红心", "黑桃", "梅花", "红心"},
         "两对",
         false,
         {0, 1, 2, 4}},
        {"three consecutive pairs ring all six",
         {4, 5, 6, 4, 5, 6, 11, 1},
         {"红心", "梅花", "黑桃", "方片", "红心", "黑桃", "梅花", "红心"},
         "三连对",
         false,
         {0, 1, 2, 3, 4, 5}},
        {"a full house rings its three",
         {7, 2, 7, 2, 7, 9, 11, 1},
         {"红心", "梅花", "黑桃", "方片", "梅花", "黑桃", "梅花", "红心"},
         "葫芦",
         false,
         {0, 2, 4}},
        {"a real straight flush rings one card per rank of the suit",
         {3, 4, 5, 6, 7, 7, 12, 1},
         {"黑桃", "黑桃", "黑桃", "黑桃", "黑桃", "红心", "梅花", "方片"},
         "同花顺",
         false,
         {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // Removes the merge set by an earlier case, which would otherwise make the case after it
        // ring five cells.
        game.upgrade_levels.clear();
        if (c.red_merge) game.upgrade_levels.set("poker_red_merge", 1);
        Deal("poker", c.ranks, {0, 1, 2, 3, 4, 5, 6, 7}, c.suits);
        // Given by hand, so the case checks the rule that a name leads to and not how the game
        // names a hand.
        game.current_combo_name = c.name;
        EXPECT_EQ(game._poker_high_combo_pattern_indices(), c.expected) << c.what;
    }
}

TEST_F(ComboHighlightTest, FeedbackPlaysOncePerNewSignatureAndRingsFollowRevealedCells) {
    Deal("scratch", {2, 3, 3, 3, 3, 6}, {});
    game._refresh_combo_highlights(true);
    // A ticket with nothing revealed has no signature to announce, even though its hidden cells
    // hold four 3s.
    EXPECT_TRUE(game.combo_highlight_indices.empty());
    EXPECT_TRUE(game.ui.feedback.empty());

    // The 2 keeps the shown cells from reading as an unfinished "all odd".
    Deal("scratch", {2, 3, 3, 3, 3, 6}, {0, 1, 2, 3});
    game.current_combo_name = "4个3";
    game._refresh_combo_highlights(true);
    game._refresh_combo_highlights(true);  // nothing changed: no second burst
    // The fourth 3, in cell 4, is still hidden and so gets no ring, whatever the name says.
    EXPECT_EQ(RingedCells(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 1);
    EXPECT_EQ(Count("vibrate"), 1);
    EXPECT_EQ(Count("music_cue", "music_cue_win"), 1);
    EXPECT_EQ(Count("pulse", "board_panel"), 1);
    // Must stop the test on failure, since back() on an empty list is undefined. The floating text
    // is also expected to be the last effect added.
    ASSERT_EQ(Count("float_text", "board_panel"), 1);
    EXPECT_EQ(game.ui.feedback.back().text, "高倍率");

    // A fourth 3 raises the visible prize and rings one more cell: a new burst.
    game.revealed_cells[4] = true;
    // The cell above is revealed by hand, so the counter has to be raised with it to keep the two
    // in step.
    ++game.scratched_count;
    game._refresh_combo_highlights(true);
    EXPECT_EQ(RingedCells(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 2);

    // A refresh without feedback keeps the rings but plays nothing.
    game.current_combo_name = "别的名字";
    // The new name would be enough for another burst, so the unchanged count is due to the false
    // argument alone.
    game._refresh_combo_highlights(false);
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 2);

    // Off the board the sound still plays, but nothing pulses or floats.
    game.ui.board_panel.visible = false;
    // A third name gives a signature not seen before, although cells and values are the same.
    game.current_combo_name = "又一个名字";
    game._refresh_combo_highlights(true);
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 3);
    // Both pulses come from the two bursts on the visible board; the third burst added none.
    EXPECT_EQ(Count("pulse", "board_panel"), 2);
}

TEST_F(ComboHighlightTest, WithMusicOffTheBurstKeepsItsSoundButNeitherCueNorDuck) {
    // Music must be running before it is switched off, so that there is something a burst could
    // duck. The list is then cleared to leave out whatever starting the music added.
    game._start_table_music();
    game.settings_music_enabled = false;
    game.ui.feedback.clear();
    // Passes a signature directly, which needs no ticket and no refresh.
    game._show_high_combo_feedback("scratch:4个3:380:1:2:3:4");
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 1);
    EXPECT_EQ(Count("vibrate"), 1);
    EXPECT_EQ(Count("music_cue"), 0);
    EXPECT_EQ(Count("music_duck"), 0);
    // An empty signature never plays.
    game._show_high_combo_feedback("");
    // Still 1, the sound of the first call.
    EXPECT_EQ(Count("sfx", "sfx_big_combo"), 1);
}

}  // namespace
}  // namespace cindermoth
