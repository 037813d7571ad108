/*
 * Checks the opening of a run, from the two catalogs behind it to the first dealt round. The
 * catalog tests read the tables directly, while the fixture tests drive a ScratchGame by sending
 * it the actions its buttons would send, then read the result from the game's fields and from
 * game.ui. The path runs from _start_game to picking a debtor, through the story popup, to signing
 * a major talent, which starts play. Order matters along it: a debtor or talent press that arrives
 * once the round is open is expected to change nothing.
 */
#include "core/data/characters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data/major_talents.h"
#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::TempDir;

// Returns pointers into the column's own entries, in screen order. They hold only until that
// vector is rebuilt, so collect them again after a press that redraws the screen.
std::vector<const Entry*> entries_with(const Column& column, const std::string& op) {
    std::vector<const Entry*> out;
    for (const auto& e : column.entries) {
        if (e.action.op == op) out.push_back(&e);
    }
    return out;
}

// Copies the texts, so unlike the pointers from entries_with the result outlives a redraw of the
// column.
std::vector<std::string> texts_of_kind(const Column& column, EntryKind kind) {
    std::vector<std::string> out;
    for (const auto& e : column.entries) {
        if (e.kind == kind) out.push_back(e.text);
    }
    return out;
}

class CharacterTest : public ::testing::Test {
  protected:
    // Must stay declared before game: members are built in this order, and game's initializer
    // needs the path. Destruction runs in reverse, so the directory also outlives the game that
    // uses it.
    TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.onboarding_tutorial_done = true;
        game.highest_unlocked_difficulty_rank = 3;
    }
};

TEST(CharacterCatalog, HoldsTheFourDebtorsWithTheirTraits) {
    const auto catalog = catalogs::character_catalog();
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // catalog.
    ASSERT_EQ(catalog.size(), 4u);
    const char* ids[] = {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(jtext(catalog[i], "id"), ids[i]);
        for (const char* key : {"name", "role", "bg", "border", "talent", "intro", "debt", "rumor"}) {
            EXPECT_FALSE(jtext(catalog[i], key).empty()) << ids[i] << " " << key;
        }
        // The compared text is the fallback line for an unknown id, so a debtor whose own start
        // line went missing fails here.
        EXPECT_NE(catalogs::selected_character_start_line(ids[i]), "黑色契印券燃起，命契工坊开门了。");
        EXPECT_GE(catalogs::character_intro_choices(ids[i]).size(), 3u);
    }
    // Compares the whole effects object, so an extra effect fails as well as a missing one. The
    // debt and gold bonuses below sit beside effects as fields of their own, not inside it.
    EXPECT_EQ(catalog[0]["effects"], (Json{{"merchant_bonus", 1}, {"base_value", 1}}));
    EXPECT_EQ(jint(catalog[1], "debt_bonus"), 35);
    EXPECT_EQ(jint(catalog[2], "gold_bonus"), 45);
    EXPECT_EQ(catalog[3]["effects"], (Json{{"fire_eye", 1}}));
    EXPECT_EQ(catalogs::selected_character_start_line(""), "黑色契印券燃起，命契工坊开门了。");
    EXPECT_EQ(catalogs::selected_character_start_line("nobody"), "黑色契印券燃起，命契工坊开门了。");
    // An unknown id still gets two choices, fewer than the three or more of a real debtor, so the
    // story popup is not left without a way on.
    EXPECT_EQ(catalogs::character_intro_choices("nobody").size(), 2u);
}

TEST_F(CharacterTest, TheChoiceScreenOffersEveryDebtorWithTheirStory) {
    game._start_game("easy");
    EXPECT_TRUE(game.choosing_character);
    EXPECT_FALSE(game.choosing_major_talent);
    EXPECT_TRUE(game.ui.shop_panel.visible);
    EXPECT_EQ(game.ui.result_label.text, "选择一个入契者");
    const auto labels = texts_of_kind(game.ui.shop_options, EntryKind::Label);
    // Guards the index 2 used below. The middle label is counted but its text is left unchecked.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "命契工坊：入场");
    EXPECT_EQ(labels[2], "他们不是来发财的，是来把自己的命赎回去。");
    const auto buttons = entries_with(game.ui.shop_options, "_select_character");
    ASSERT_EQ(buttons.size(), 4u);
    // Pins the order of the button's lines: name with role, reason for signing, rumor, then
    // talent.
    EXPECT_EQ(
        buttons[0]->text,
        "顾砚落魄账房\n入契缘由：商会黑账全压到他名下。\n命契工坊传闻：有人说他手里的账本能算出谁的命最便宜。"
        "\n天赋：铁算盘：商人报价提高，所有底价略微提高。");
    EXPECT_EQ(buttons[1]->look.bg, "#3d2d33");
    EXPECT_EQ(buttons[1]->look.border, "#c07c74");
}

TEST_F(CharacterTest, ChoosingADebtorAddsTheTraitOncePerRun) {
    struct Case {
        const char* id;
        int64_t gold;
        int64_t debt_extra;
        std::vector<std::pair<const char*, int64_t>> levels;
    };
    // Gold shows the bonus on top of the common 95: shen_wantang has 95 + 45 = 140. The 35 of
    // qin_jiu goes to debt_extra and leaves the gold alone.
    const Case cases[] = {
        {"gu_yan", 95, 0, {{"merchant_bonus", 1}, {"base_value", 1}}},
        {"qin_jiu", 95, 35, {{"reroll", 1}, {"black_market_floor", 1}}},
        {"shen_wantang", 140, 0, {{"merchant_friend", 1}}},
        {"luo_banxian", 95, 0, {{"fire_eye", 1}}},
    };
    for (const auto& c : cases) {
        // The second pass reuses the same game object, so it proves that starting a run resets the
        // last one. Without the reset, qin_jiu would end at a debt_extra of 70 instead of 35.
        for (int run = 0; run < 2; ++run) {
            game._start_game("easy");
            game.press(Action::with_record("_select_character", game._character_by_id(c.id)));
            EXPECT_EQ(game.selected_character_id, c.id);
            EXPECT_EQ(game.gold, c.gold) << c.id;
            EXPECT_EQ(game.debt_extra, c.debt_extra) << c.id;
            // The size check catches levels left over from the debtor of the previous case, which
            // the lookups below would miss.
            EXPECT_EQ(game.upgrade_levels.size(), c.levels.size()) << c.id;
            for (const auto& [effect, level] : c.levels)
                EXPECT_EQ(game.upgrade_levels.get(effect), level) << c.id;
            EXPECT_FALSE(game.choosing_character);
            EXPECT_FALSE(game.ui.shop_panel.visible);
            EXPECT_FALSE(game.ui.new_game_button.visible);
        }
    }
    // Reads what the last case left behind, so these two expectations depend on luo_banxian
    // staying at the end of the table.
    EXPECT_EQ(game.ui.log_label.text, "请完成洛半仙的开场选择");
    EXPECT_EQ(game.ui.story_popup.title, "洛半仙算命先生");
}

// Sets the id directly, without starting a run. An id missing from the catalog must give the same
// placeholder name as no id at all.
TEST_F(CharacterTest, TheSelectedNameAndStartLineFallBackWithoutADebtor) {
    EXPECT_EQ(game._selected_character_name(), "无名入场");
    EXPECT_EQ(game._selected_character_start_line(), "黑色契印券燃起，命契工坊开门了。");
    EXPECT_TRUE(game._selected_character().empty());
    game.selected_character_id = "nobody";
    EXPECT_EQ(game._selected_character_name(), "无名入场");
    EXPECT_TRUE(game._character_by_id("nobody").empty());
    game.selected_character_id = "shen_wantang";
    EXPECT_EQ(game._selected_character_name(), "沈晚棠旧贵族小姐");
}

TEST_F(CharacterTest, IntroChoicesApplyTheirEffectsAndLeadToTheMajorTalent) {
    game._start_game("easy");
    game.press(Action::with_record("_select_character", game._character_by_id("luo_banxian")));
    // Taken after the debtor is chosen, so the later comparison measures the intro choice alone.
    const int64_t gold = game.gold;
    ASSERT_EQ(game.ui.story_popup.actions.entries.size(), 1u);
    EXPECT_EQ(game.ui.story_popup.actions.entries[0].text, "听完，再做选择");
    // The first popup has a single action, and pressing it brings up the actual choices.
    game.press(game.ui.story_popup.actions.entries[0].action);
    const auto choices = entries_with(game.ui.story_popup.actions, "_choose_character_intro");
    ASSERT_EQ(choices.size(), 3u);
    game.press(choices[2]->action);
    // The debtor's trait gave fire_eye 1 and the third choice adds one more, so levels stack
    // instead of being overwritten. The debt of 10 comes wholly from the choice, since this debtor
    // starts with none.
    EXPECT_EQ(game.upgrade_levels.get("fire_eye"), 2);
    EXPECT_EQ(game.upgrade_levels.get("base_value"), 1);
    EXPECT_EQ(game.debt_extra, 10);
    EXPECT_EQ(game.gold, gold);
    EXPECT_NE(game.ui.story_popup.body.find("效果："), std::string::npos);
    // at(0) throws on an empty action list, which fails the test instead of reading out of bounds.
    game.press(game.ui.story_popup.actions.entries.at(0).action);
    EXPECT_EQ(game.ui.story_popup.title, "第一份命契");
    EXPECT_EQ(game.ui.story_popup.actions.entries.at(0).text, "查看开局命契");
    game.press(game.ui.story_popup.actions.entries.at(0).action);
    EXPECT_TRUE(game.choosing_major_talent);
    EXPECT_FALSE(game.ui.story_popup.visible);
}

// Calls the handler directly with a handmade choice: 5 - 20 would be -15, and the purse must stop
// at 0.
TEST_F(CharacterTest, AnIntroChoiceNeverLeavesThePurseNegative) {
    game.gold = 5;
    game._choose_character_intro(Json{{"effects", {{"gold", -20}}}});
    EXPECT_EQ(game.gold, 0);
}

// ---- Major talents ---------------------------------------------------------

TEST(MajorTalentCatalog, HoldsSeventeenDistinctTalents) {
    const auto catalog = catalogs::major_talent_catalog();
    ASSERT_EQ(catalog.size(), 17u);
    // A set drops duplicates, so 17 ids in it after 17 insertions means that no two talents share
    // one.
    std::set<std::string> ids;
    for (const auto& t : catalog) {
        ids.insert(jtext(t, "id"));
        EXPECT_FALSE(jtext(t, "name").empty());
        EXPECT_FALSE(jtext(t, "desc").empty());
        EXPECT_FALSE(jobject(t, "effects").empty());
    }
    EXPECT_EQ(ids.size(), 17u);
    EXPECT_EQ(jtext(catalog.front(), "id"), "fire_eye");
    EXPECT_EQ(jtext(catalog.back(), "id"), "black_guard");
    EXPECT_EQ(catalog[8]["effects"].size(), 8u);
}

// Returns a copy of the catalog record. An unknown id gives an empty object and no failure, so a
// mistyped id shows up only in the caller's expectations.
Json talent(const std::string& id) {
    for (auto& t : catalogs::major_talent_catalog()) {
        if (jtext(t, "id") == id) return t;
    }
    return Json::object();
}

TEST_F(CharacterTest, TheOffersAreDrawnOncePerRun) {
    game._show_major_talent_choice();
    // A copy, so that the second showing can be compared with the first draw.
    const auto first = game.major_talent_options;
    ASSERT_EQ(first.size(), 4u);
    game._show_major_talent_choice();
    EXPECT_EQ(game.major_talent_options, first);
    const auto buttons = entries_with(game.ui.shop_options, "_select_major_talent");
    ASSERT_EQ(buttons.size(), 4u);
    // The buttons must carry the drawn records in the drawn order, since the record is what a
    // press hands to the game.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->action.record, first[i]);
    EXPECT_EQ(buttons[0]->text, jtext(first[0], "name") + "\n" + jtext(first[0], "desc"));
    // No debtor chosen: the "已选择" line is left out.
    const auto labels = texts_of_kind(game.ui.shop_options, EntryKind::Label);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "强力开局天赋", "本局随机出现4份命契，只能签下一份。签完后才会进入游玩界面。"}));
    game.selected_character_id = "gu_yan";
    game._show_major_talent_choice();
    // With a debtor set, the chosen name takes index 1, where the instruction stood before.
    EXPECT_EQ(texts_of_kind(game.ui.shop_options, EntryKind::Label).at(1), "已选择顾砚落魄账房");
}

TEST_F(CharacterTest, SigningStartsTheFirstRound) {
    game._start_game("easy");
    // With fast stories on, one popup press replaces the longer chain of intro popups walked in
    // the earlier test.
    game.fast_story_mode = true;
    game.press(Action::with_record("_select_character", game._character_by_id("gu_yan")));
    game.press(game.ui.story_popup.actions.entries.at(0).action);
    // Read after the debtor and the popup are done with, so the difference below is the talent's
    // 45 and nothing else.
    const int64_t gold = game.gold;
    game.press(Action::with_record("_select_major_talent", talent("steady_banker")));
    EXPECT_EQ(game.major_talent_id, "steady_banker");
    EXPECT_EQ(game.gold, gold + 45);
    EXPECT_FALSE(game.shop_active);
    EXPECT_FALSE(game.choosing_major_talent);
    EXPECT_EQ(game.cell_values.size(), 6u);
    EXPECT_TRUE(game.ui.new_game_button.visible);
    EXPECT_EQ(game.ui.log_label.text,
              "顾砚把旧账本摊在台边：只要数字还对得上，他就还没败。\n已选择开局天赋稳健账房。"
              "通关每个小关后，可以继续选择弱一些的小天赋");
}

TEST_F(CharacterTest, StalePressesOfTheChoiceScreensChangeNothing) {
    game._start_game("easy");
    game.fast_story_mode = true;
    const Json gu_yan = game._character_by_id("gu_yan");
    game.press(Action::with_record("_select_character", gu_yan));
    game.press(game.ui.story_popup.actions.entries.at(0).action);
    const Json signed_talent = talent("steady_banker");
    game.press(Action::with_record("_select_major_talent", signed_talent));
    // Opens a cell first, so that a fresh deal would show up in revealed_cells even if the values
    // happened to match.
    game._on_cell_pressed(0);

    const auto levels = game.upgrade_levels;
    const auto cells = game.cell_values;
    const auto revealed = game.revealed_cells;
    const int64_t gold = game.gold;
    // Repeats both records exactly as they were accepted before. If the talent were taken twice,
    // the gold would rise by another 45.
    game.press(Action::with_record("_select_character", gu_yan));
    game.press(Action::with_record("_select_major_talent", signed_talent));
    EXPECT_EQ(game.upgrade_levels, levels);
    EXPECT_EQ(game.gold, gold);
    EXPECT_EQ(game.cell_values, cells) << "the open round is not dealt anew";
    EXPECT_EQ(game.revealed_cells, revealed);
    EXPECT_EQ(game.selected_character_id, "gu_yan");
}

TEST_F(CharacterTest, TheStageRoundLimitStretchesWithLongGameAndTheMetaUpgrade) {
    struct Case {
        const char* mode;
        int64_t meta;
        int64_t expected;
    };
    // Mahjong with no meta levels gives 35 and with three gives 41, so three levels are worth six
    // rounds there. At the same three levels the other two modes end ten rounds lower.
    const Case cases[] = {{"scratch", 3, 31}, {"poker", 3, 31}, {"mahjong", 3, 41}, {"mahjong", 0, 35}};
    for (const auto& c : cases) {
        // Levels stay in the game between cases, so without the clear the talent would stack on
        // the one before. Mode and meta level must be set before the talent is applied, as the
        // limit depends on both.
        game.upgrade_levels.clear();
        game.meta_upgrades.set("stage_extension", c.meta);
        game.game_mode = c.mode;
        game._apply_major_talent(talent("long_game"));
        EXPECT_EQ(game.run_round_limit, c.expected) << c.mode << " " << c.meta;
        EXPECT_EQ(game._stage_round_limit(), c.expected);
    }
}

}  // namespace
}  // namespace cindermoth
