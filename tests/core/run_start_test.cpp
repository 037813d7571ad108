/*
 * Drives the opening of a run and the dealing of a round against a real game object, then checks
 * the state they leave behind. Some tests press the actions that the screens offer, while others
 * call _start_game or _start_round directly after setting fields by hand. The tests share one
 * fixture that builds the game on a temporary directory and seeds its generator, and the round
 * tests derive from it to switch fast story on. A set field only counts if it is written after any
 * _start_game, because that call resets the run's state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::TempDir;

// The first entry of a column whose action names the operation (and id, when given).
const Entry* find_action(const Column& column, const std::string& op, const std::string& id = "") {
    // The result points into the column's own entries, so it must not outlive them. The tests
    // press it at once and search again for the next button.
    for (const auto& e : column.entries) {
        if (e.action.op != op) continue;
        // An id may sit in the action's record or in the action itself. An entry is skipped only
        // when both differ, and an empty id accepts the first entry with the right op.
        if (!id.empty() && jtext(e.action.record, "id") != id && e.action.id != id) continue;
        return &e;
    }
    return nullptr;
}

int count_actions(const Column& column, const std::string& op) {
    int n = 0;
    for (const auto& e : column.entries) n += e.action.op == op ? 1 : 0;
    return n;
}

class RunStartTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse: the directory exists before the
    // game takes its path, and outlasts the game.
    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        // Past the first-run tour, so tickets are dealt from the generator.
        game.onboarding_tutorial_done = true;
        // High enough for the gold table below to start "nightmare"; at rank 0 that start is
        // refused.
        game.highest_unlocked_difficulty_rank = 3;
        // A fixed state makes the random draws the same on each execution of a test.
        game.rng.set_state(0x1234abcdULL);
    }

    // Plays the screens from the difficulty to the first round by pressing
    // what each screen offers, the way a player would.
    void play_to_first_round(const std::string& difficulty, const std::string& character, int intro_choice) {
        // The ASSERT macros return from the function they stand in, so this helper has to stay
        // void, and a calling test carries on after a failure in here.
        game.press(Action::with_id("_start_game", difficulty));
        ASSERT_TRUE(game.choosing_character);
        // Of the opening story's two buttons this one only closes it; the other would turn fast
        // story on and change the number of popups that follow.
        const Entry* slow = find_action(game.ui.story_popup.actions, "_close_story_popup");
        ASSERT_NE(slow, nullptr);
        game.press(slow->action);
        const Entry* pick = find_action(game.ui.shop_options, "_select_character", character);
        ASSERT_NE(pick, nullptr);
        game.press(pick->action);
        // Outside fast story a single-button popup comes between picking the character and the
        // opening choices, and has to be pressed away first.
        if (!game.fast_story_mode) {
            ASSERT_EQ(game.ui.story_popup.actions.entries.size(), 1u);
            game.press(game.ui.story_popup.actions.entries[0].action);
        }
        // intro_choice counts from zero, so 1 is the second button. The strict comparison keeps
        // the index below in range.
        ASSERT_GT(game.ui.story_popup.actions.entries.size(), static_cast<std::size_t>(intro_choice));
        game.press(game.ui.story_popup.actions.entries[static_cast<std::size_t>(intro_choice)].action);
        if (!game.fast_story_mode) {
            for (int step = 0; step < 2; ++step) {  // the result, then the major-talent introduction
                ASSERT_TRUE(game.ui.story_popup.visible);
                ASSERT_EQ(game.ui.story_popup.actions.entries.size(), 1u);
                game.press(game.ui.story_popup.actions.entries[0].action);
            }
        }
        ASSERT_TRUE(game.choosing_major_talent);
        // With no id given, the first talent on offer is taken, whichever it is. Callers can
        // therefore check that a talent was chosen, but not which one.
        const Entry* talent = find_action(game.ui.shop_options, "_select_major_talent");
        ASSERT_NE(talent, nullptr);
        game.press(talent->action);
        game.run_deferred();
    }
};

TEST_F(RunStartTest, APlayerReachesTheFirstRoundThroughEveryScreen) {
    game.press(Action::with_id("_start_game", "easy"));
    EXPECT_FALSE(game.ui.menu_panel.visible);
    EXPECT_TRUE(game.ui.game_root.visible);
    EXPECT_TRUE(game.shop_active);
    EXPECT_EQ(count_actions(game.ui.shop_options, "_select_character"), 4);
    EXPECT_EQ(game.ui.story_popup.title, "命契工坊");
    EXPECT_TRUE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.story_popup.actions.entries.size(), 2u);
    EXPECT_TRUE(game.cell_values.empty());
    EXPECT_FALSE(std::filesystem::exists(game.RUN_SAVE_PATH())) << "no run file while choosing";

    // This presses _start_game a second time, so the run begins again at the character choice. The
    // checks above belong to the first press.
    play_to_first_round("easy", "qin_jiu", 1);
    EXPECT_TRUE(std::filesystem::exists(game.RUN_SAVE_PATH())) << "the first round is a save point";

    EXPECT_FALSE(game.choosing_character);
    EXPECT_FALSE(game.choosing_major_talent);
    EXPECT_FALSE(game.shop_active);
    EXPECT_FALSE(game.round_resolved);
    EXPECT_EQ(game.selected_character_id, "qin_jiu");
    EXPECT_FALSE(game.major_talent_id.empty());
    EXPECT_EQ(game.round_index, 1);
    EXPECT_EQ(game.game_mode, "scratch");
    ASSERT_EQ(game.cell_values.size(), 6u);
    for (const int64_t v : game.cell_values) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
    }
    EXPECT_EQ(game.revealed_cells, std::vector<bool>(6, false));
    EXPECT_EQ(game.hidden_from_merchant.size(), 6u);
    // 秦九's trait and his second opening choice each add a reroll.
    EXPECT_GE(game.upgrade_levels.get("reroll"), 2);
    // One base reroll plus the two levels makes 3. Both checks are lower bounds, so a talent that
    // adds rerolls of its own also passes.
    EXPECT_GE(game.rerolls_left, 3);
    EXPECT_EQ(game.debt_extra, 35);
    // rfind with position 0 can match only at the start of the text, so this tests a prefix and
    // leaves the rest of the log line free.
    EXPECT_EQ(game.ui.log_label.text.rfind("秦九摸了摸袖口里的旧凭印", 0), 0u) << game.ui.log_label.text;
    EXPECT_FALSE(game.ui.story_popup.visible);
}

TEST_F(RunStartTest, FastStoryModeKeepsTheOpeningChoiceAndSkipsTheTexts) {
    // The setting has to be in place before the start, which is when the run takes its own fast
    // story flag from it.
    game.settings_fast_story_default = true;
    game.press(Action::with_id("_start_game", "easy"));
    // The opening story shows at every run start, fast or not.
    EXPECT_TRUE(game.ui.story_popup.visible);
    // The action is built from the character's record instead of being looked up, and is pressed
    // while the opening story is still showing. The popup then holds the three opening choices.
    game.press(Action::with_record("_select_character", game._character_by_id("qin_jiu")));
    ASSERT_EQ(count_actions(game.ui.story_popup.actions, "_choose_character_intro"), 3);
    game.press(game.ui.story_popup.actions.entries[1].action);
    EXPECT_TRUE(game.choosing_major_talent);
    EXPECT_FALSE(game.ui.story_popup.visible);
    // No talent has been taken yet, so the count is exact here: one level from the trait and one
    // from the second choice.
    EXPECT_EQ(game.upgrade_levels.get("reroll"), 2);
}

TEST_F(RunStartTest, TheSecondOpeningButtonTurnsOnFastStoryForThisRunOnly) {
    game.press(Action::with_id("_start_game", "easy"));
    const Entry* fast = find_action(game.ui.story_popup.actions, "_enable_fast_story_mode");
    ASSERT_NE(fast, nullptr);
    game.press(fast->action);
    EXPECT_TRUE(game.fast_story_mode);
    EXPECT_FALSE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.log_label.text, "本局已开启快速剧情：关键选择保留，说明弹窗会减少");
    EXPECT_FALSE(game.settings_fast_story_default);
    // The button changed the run's flag and not the setting, so the next start goes back to the
    // setting's false.
    game._start_game("easy");
    EXPECT_FALSE(game.fast_story_mode);
}

TEST_F(RunStartTest, ARefusedStartKeepsTheSavedRun) {
    {
        // The inner block closes the stream, so the text has reached the file before the game
        // looks at it.
        std::ofstream out(game.RUN_SAVE_PATH());
        out << "[run]\nversion=1\n";
    }
    game.highest_unlocked_difficulty_rank = 0;
    // A recognisable amount: had the refused start gone on to deal out starting gold, 777 would be
    // gone.
    game.gold = 777;
    game._start_game("nightmare");
    EXPECT_TRUE(std::filesystem::exists(game.RUN_SAVE_PATH()));
    EXPECT_EQ(game.gold, 777);
    EXPECT_FALSE(game.choosing_character);
    EXPECT_TRUE(game.ui.menu_panel.visible);

    // "easy" is open even at rank 0. The same call now removes the file, which shows that it was
    // the refusal that kept it above.
    game._start_game("easy");
    EXPECT_FALSE(std::filesystem::exists(game.RUN_SAVE_PATH()));
    EXPECT_TRUE(game.choosing_character);
}

TEST_F(RunStartTest, StartingGoldFollowsTheDifficultyAndTheMetaUpgrade) {
    struct Case {
        const char* difficulty;
        int64_t meta_levels;
        int64_t gold;
    };
    // Two levels on easy add 30, so a level is worth 15; at that rate hard starts from 40 and
    // nightmare from 25. An unknown difficulty gets the 55 of normal.
    const Case cases[] = {{"easy", 0, 95}, {"easy", 2, 125},      {"normal", 0, 55},
                          {"hard", 1, 55}, {"nightmare", 5, 100}, {"unheard_of", 0, 55}};
    // One game goes through all the cases, so a start has to set the gold; adding to what was left
    // would fail from the second case on.
    for (const auto& c : cases) {
        game.meta_upgrades.set("start_gold", c.meta_levels);
        game._start_game(c.difficulty);
        EXPECT_EQ(game.gold, c.gold) << c.difficulty << " +" << c.meta_levels;
        // This holds for the unknown name too: it is stored as given, not replaced by "normal".
        EXPECT_EQ(game.selected_difficulty, c.difficulty);
    }
}

TEST_F(RunStartTest, ANewRunInheritsNothingFromTheLastButPermanentProgress) {
    // The fields are dirtied first, since one still at its fresh value would pass the checks below
    // even if _start_game never touched it.
    game.item_inventory.set("peek_lamp", 2);
    game.loan_balance = 120;
    game.loan_unlocked = true;
    game.pair_growth_bonus = 30;
    game.poker_card_bonus_copies.set("黑桃:1", 1);
    game.character_story_flags.set("met", true);
    game.character_truth_score = 4;
    game.tutorial_seen.set("poker_start", true);
    game.upgrade_levels.set("reroll", 3);
    game.stage_talent_upgrades.set("stage_arrogance", 1);
    game.paid_debt_rounds.set(5, true);
    game.event_seen_counts.set("rain", 2);
    game.stranger_loan_active = true;
    game.major_talent_options.push_back(Json{{"id", "gambler"}});
    game.major_talent_id = "gambler";
    game.selected_character_id = "gu_yan";
    game.game_mode = "mahjong";
    game.round_index = 17;
    game.run_round_limit = 31;
    game.completed_stage_count = 2;
    // These last two belong to permanent progress and must come through the start unchanged.
    game.meta_points = 9;
    game.meta_upgrades.set("start_peek", 1);

    game._start_game("normal");

    EXPECT_TRUE(game.item_inventory.empty());
    EXPECT_EQ(game.loan_balance, 0);
    EXPECT_FALSE(game.loan_unlocked);
    EXPECT_EQ(game.pair_growth_bonus, 0);
    EXPECT_TRUE(game.poker_card_bonus_copies.empty());
    EXPECT_TRUE(game.character_story_flags.empty());
    EXPECT_EQ(game.character_truth_score, 0);
    EXPECT_TRUE(game.tutorial_seen.empty());
    // Empty even though start_peek is owned: the permanent upgrade stays in meta_upgrades and is
    // not copied into the run's levels.
    EXPECT_TRUE(game.upgrade_levels.empty());
    EXPECT_TRUE(game.stage_talent_upgrades.empty());
    EXPECT_TRUE(game.paid_debt_rounds.empty());
    EXPECT_TRUE(game.event_seen_counts.empty());
    EXPECT_FALSE(game.stranger_loan_active);
    EXPECT_TRUE(game.major_talent_options.empty());
    EXPECT_TRUE(game.major_talent_id.empty());
    EXPECT_TRUE(game.selected_character_id.empty());
    EXPECT_EQ(game.game_mode, "scratch");
    EXPECT_EQ(game.round_index, 1);
    EXPECT_EQ(game.run_round_limit, ScratchGame::MAX_ROUNDS);
    EXPECT_EQ(game.completed_stage_count, 0);
    EXPECT_EQ(game.meta_points, 9);
    EXPECT_EQ(game.meta_upgrades.get("start_peek"), 1);
}

// ---- Round start -----------------------------------------------------------

class RoundStartTest : public RunStartTest {
  protected:
    void SetUp() override {
        // The override replaces the base SetUp, so without this call the tour flag, the rank and
        // the generator state would not be set.
        RunStartTest::SetUp();
        // Fast story keeps one-time tutorials from opening.
        game.fast_story_mode = true;
    }
};

TEST_F(RoundStartTest, RerollsAddUpFromEverySourceAndArroganceTakesThemAll) {
    struct Case {
        const char* what;
        int64_t meta_start_reroll, reroll, sharp_scraper, next_bonus, poker_extra;
        bool arrogance;
        int64_t expected;
    };
    // The sources add to a base of one: 1 + 2 + 1 + 1 + 1 = 6. Arrogance gets the same sources and
    // still ends at 0.
    const Case cases[] = {
        {"base", 0, 0, 0, 0, 0, false, 1},
        {"every digit-table source", 2, 1, 1, 1, 0, false, 6},
        {"the poker bonus is for the poker table", 0, 0, 0, 0, 3, false, 1},
        {"arrogance", 2, 1, 1, 1, 0, true, 0},
    };
    for (const auto& c : cases) {
        game.meta_upgrades.set("start_reroll", c.meta_start_reroll);
        // The cases share one game, so levels are cleared each time; otherwise arrogance would
        // stay on for any case added after it.
        game.upgrade_levels.clear();
        game.stage_talent_upgrades.clear();
        game.upgrade_levels.set("reroll", c.reroll);
        game.upgrade_levels.set("relic_sharp_scraper", c.sharp_scraper);
        game.upgrade_levels.set("poker_extra_reroll", c.poker_extra);
        game.next_round_reroll_bonus = c.next_bonus;
        if (c.arrogance) game.stage_talent_upgrades.set("stage_arrogance", 1);
        game._start_round();
        EXPECT_EQ(game.rerolls_left, c.expected) << c.what;
        // The one-round bonus is used up by the round start, even when arrogance made it worth
        // nothing.
        EXPECT_EQ(game.next_round_reroll_bonus, 0) << c.what;
    }
}

TEST_F(RoundStartTest, ArroganceAlsoTakesEveryPeek) {
    game.upgrade_levels.set("fire_eye", 3);
    game.next_round_peek_bonus = 2;
    game.stage_talent_upgrades.set("stage_arrogance", 1);
    game._start_round();
    // There is still one flag per cell, all of them false; the list is not left empty.
    EXPECT_EQ(game.peeked_cells, std::vector<bool>(6, false));
    EXPECT_EQ(game.next_round_peek_bonus, 0);
}

TEST_F(RoundStartTest, SpeculatorLevelsAddCellsUpToTheBoard) {
    struct Case {
        const char* mode;
        int64_t levels;
        int64_t cells;
    };
    // The tables start from 6, 8 and 20 cells, each level adds one, and 21 is the ceiling: mahjong
    // with 3 levels would be 23 and scratch with 40 would be 46, but both stop at 21.
    const Case cases[] = {{"scratch", 0, 6},  {"scratch", 1, 7},   {"poker", 1, 9}, {"mahjong", 1, 21},
                          {"mahjong", 3, 21}, {"scratch", 40, 21}, {"poker", 0, 8}, {"mahjong", 0, 20}};
    for (const auto& c : cases) {
        game.game_mode = c.mode;
        game.stage_talent_upgrades.set("stage_speculator_trick", c.levels);
        EXPECT_EQ(game._active_cell_count(), c.cells) << c.mode << " +" << c.levels;
        game._start_round();
        EXPECT_EQ(static_cast<int64_t>(game.cell_values.size()), c.cells) << c.mode << " +" << c.levels;
        // These lists are indexed by cell alongside cell_values, so their lengths have to agree
        // after each deal.
        EXPECT_EQ(static_cast<int64_t>(game.revealed_cells.size()), c.cells);
        EXPECT_EQ(static_cast<int64_t>(game.hidden_from_merchant.size()), c.cells);
        EXPECT_EQ(static_cast<int64_t>(game.card_variants.size()), c.cells);
    }
}

TEST_F(RoundStartTest, AFixedGeneratorStateDealsAPinnedTicket) {
    game.rng.set_state(0x5eed5eed5eed5eedULL);
    game._start_round();
    // The digits depend on the order and number of draws as well as on the state. An extra draw
    // ahead of them can change this ticket.
    const std::vector<int64_t> pinned = {6, 3, 5, 2, 2, 2};
    EXPECT_EQ(game.cell_values, pinned);
}

TEST_F(RoundStartTest, RestoringTheGeneratorReplaysTheDealAndTheMarks) {
    game.upgrade_levels.set("parity_faith", 1);
    game.upgrade_levels.set("one_weight", 2);
    const uint64_t state = 0xfeedbeefcafe1234ULL;
    game.rng.set_state(state);
    game._start_round();
    const auto first_digits = game.cell_values;
    const auto first_parity = game.parity_target;
    // Without this check, two rounds that both left the target unset would compare equal below and
    // pass.
    EXPECT_TRUE(first_parity == 1 || first_parity == 2);
    // The first deal has moved the generator on, so the state has to be put back before dealing
    // again.
    game.rng.set_state(state);
    game._start_round();
    EXPECT_EQ(game.cell_values, first_digits);
    EXPECT_EQ(game.parity_target, first_parity);
}

TEST_F(RoundStartTest, TheSixtySixRelicFixesTheFirstCell) {
    game.upgrade_levels.set("relic_sixty_six", 1);
    // The generator is not reset between rounds, so a 6 in front each time comes from the relic
    // and not from one lucky deal.
    for (int i = 0; i < 5; ++i) {
        game._start_round();
        EXPECT_EQ(game.cell_values.at(0), 6);
    }
    game.game_mode = "mahjong";
    game._start_round();
    // The fixed value depends on the table: 6 among the digits, 5 here.
    EXPECT_EQ(game.cell_values.at(0), 5);
    EXPECT_EQ(game.card_variants.at(0), "");
}

TEST_F(RoundStartTest, ARoundOpensOnAFreshRoundState) {
    game.shop_active = true;
    game.round_resolved = true;
    game.scratched_count = 4;
    game.current_offer = 90;
    game.last_cut_bonus = 60;
    game.item_straight_paving_bonus = 2;
    game.merchant_overrides.set(2, 5);
    game.mask_digit_mode = "card";
    game.between_round_event = Json{{"id", "rain"}};
    game.upgrade_levels.set("mask_digit", 1);
    game.upgrade_levels.set("relic_fake_ticket_ink", 1);
    game.upgrade_levels.set("hide_revealed", 2);
    game._start_round();
    EXPECT_FALSE(game.shop_active);
    EXPECT_FALSE(game.round_resolved);
    EXPECT_EQ(game.scratched_count, 0);
    EXPECT_EQ(game.last_cut_bonus, 0);
    EXPECT_EQ(game.item_straight_paving_bonus, 0);
    EXPECT_TRUE(game.merchant_overrides.empty());
    EXPECT_TRUE(game.mask_digit_mode.empty());
    EXPECT_TRUE(game.between_round_event.empty());
    // One use from mask_digit and one from the ink relic make 2, while hide_revealed gives its 2
    // uses by level alone.
    EXPECT_EQ(game.mask_uses_left, 2);
    EXPECT_EQ(game.hide_uses_left, 2);
    EXPECT_FALSE(game.ui.shop_panel.visible);
    EXPECT_FALSE(game.merchant_offer_visible);
}

TEST_F(RoundStartTest, TheFirstTicketOfAFirstRunIsThePreset) {
    // Both settings from the fixtures are undone here, since the preset belongs to a player who
    // has not finished the tour.
    game.onboarding_tutorial_done = false;
    game.fast_story_mode = false;
    game._start_round();
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{1, 1, 3, 4, 5, 6}));
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1);
    // The preset only plays once the relic has fixed the first cell.
    game.upgrade_levels.set("relic_sixty_six", 1);
    game._start_round();
    // The same preset comes again because the tour is still not done, with only its first cell
    // changed from 1 to 6.
    EXPECT_EQ(game.cell_values, (std::vector<int64_t>{6, 1, 3, 4, 5, 6}));
    // Still one: dealing the preset again does not hand out a second pair_magnet.
    EXPECT_EQ(game.item_inventory.get("pair_magnet"), 1);
}

TEST_F(RunStartTest, AOneTimeTutorialOpensOnlyOncePerRunAndNeverOverAnotherPopup) {
    game.fast_story_mode = false;
    EXPECT_TRUE(game._open_tutorial_once("poker_start", "符纹台", "先看纹路。"));
    EXPECT_TRUE(game.ui.story_popup.visible);
    EXPECT_EQ(game.ui.story_popup.title, "符纹台");
    EXPECT_FALSE(game._open_tutorial_once("mahjong_start", "方纹台", "先听纹声。")) << "a popup is open";
    // The open popup has to go first, or the next refusal would not show that the tutorial had
    // been seen.
    game._close_story_popup();
    EXPECT_FALSE(game._open_tutorial_once("poker_start", "符纹台", "先看纹路。")) << "already seen";
    game.fast_story_mode = true;
    EXPECT_FALSE(game._open_tutorial_once("mahjong_start", "方纹台", "先听纹声。")) << "fast story";
    EXPECT_FALSE(game.ui.story_popup.visible);
    game._start_game("easy");
    // A new run opens with its story popup, which would block the tutorial just as any open popup
    // does.
    game._close_story_popup();
    game.fast_story_mode = false;
    EXPECT_TRUE(game._open_tutorial_once("poker_start", "符纹台", "先看纹路。")) << "a new run forgets";
}

}  // namespace
}  // namespace cindermoth
