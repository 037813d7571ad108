/*
 * Checks the table that turns an upgrade id into a name and description, and the texts and popup
 * built from such records. The table merges the talent, stage reward, relic, major talent and
 * character catalogs, so the order of merging and the overwrite flag decide which record an id
 * keeps. Effects that have no record of their own get one generated from the character or branch
 * that grants them. The popup tests roll offers, open the popup with them and compare each card
 * with its record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/catalogs.h"
#include "core/data/characters.h"
#include "core/data/major_talents.h"
#include "core/data/story_text.h"
#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Each test gets its own game, so a popup left open or a level set in one test is not seen by
// another.
class UpgradeLookupTest : public ::testing::Test {
  protected:
    testing::TempDir dir;
    ScratchGame g{dir.path()};
};

// Gathers ids from the catalogs themselves, so a new catalog entry or effect is checked without
// touching this test. Only the total at the end has to be adjusted when the set of ids grows or
// shrinks.
TEST_F(UpgradeLookupTest, EveryEffectIdOfEveryCatalogHasAName) {
    const Json lookup = g._upgrade_lookup();
    std::vector<std::string> ids;
    auto add_ids = [&](const std::vector<Json>& catalog) {
        for (const auto& r : catalog) ids.push_back(jtext(r, "id"));
    };
    auto add_effects = [&](const std::vector<Json>& catalog) {
        for (const auto& r : catalog) {
            // Kept in a named variable because items() refers to the object it is called on, which
            // has to outlive the loop.
            const Json effects = jobject(r, "effects");
            for (const auto& [id, level] : effects.items()) ids.push_back(id);
        }
    };
    add_ids(catalogs::scratch_talent_catalog());
    add_ids(catalogs::poker_talent_catalog());
    add_ids(catalogs::mahjong_talent_catalog());
    for (const char* mode : {"scratch", "poker", "mahjong"}) add_ids(catalogs::stage_reward_catalog(mode));
    add_ids(catalogs::relic_catalog());
    // Major talents count twice: their own ids need a name, and so do the ids inside their
    // effects.
    add_ids(catalogs::major_talent_catalog());
    add_effects(catalogs::major_talent_catalog());
    add_effects(catalogs::character_catalog());
    // Added by hand to the ids from the catalogs. A duplicate in the list does no harm, since each
    // id is merely looked up.
    for (const char* id :
         {"merchant_hint_small", "merchant_hint", "stage_trinity_apostle", "stage_arrogance",
          "stage_operator", "stage_speculator_trick", "stage_butterfly_dream", "stage_uniformity"}) {
        ids.push_back(id);
    }
    for (const auto& id : ids) {
        ASSERT_FALSE(id.empty());
        // Stops the test on a missing id, before the lines below read its record.
        ASSERT_TRUE(lookup.contains(id)) << id;
        EXPECT_EQ(jtext(lookup[id], "id"), id);
        EXPECT_FALSE(jtext(lookup[id], "name").empty()) << id;
        EXPECT_FALSE(jtext(lookup[id], "desc").empty()) << id;
    }
    // Exactly the run effects: no stray entries.
    EXPECT_EQ(lookup.size(), 162u);

    // Ids that deck events make up on the fly are left to the caller.
    EXPECT_FALSE(lookup.contains("mahjong_extra_tile_5"));
}

// Where several catalogs share an id, the name shows which record won. From reroll downwards the
// names are generated: the owner's name plus a suffix, one for character traits and another for
// branches.
TEST_F(UpgradeLookupTest, PrecedenceBetweenCatalogs) {
    const Json lookup = g._upgrade_lookup();
    auto name = [&](const char* id) { return jtext(lookup[id], "name"); };
    struct Case {
        const char* id;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"fire_eye", "火眼金睛"},    // the major talent overwrites the digit talent
        {"base_value", "镀金纹面"},  // the later talent catalog wins
        {"merchant_bonus", "议价凭印"},
        {"mahjong_pair_bonus", "对子手感"},  // stage reward does not replace the talent
        {"chosen_one", "天选之人"},
        {"merchant_apprentice", "铁算盘徒弟"},
        {"relic_winner_chip", "得胜者的凭印"},
        {"stage_arrogance", "狂妄"},
        {"reroll", "秦九的角色效果"},
        {"merchant_friend", "沈晚棠的角色效果"},
        {"all_in", "莽夫的分支效果"},
        {"steady_start", "稳健账房的分支效果"},
        {"extra_stage_rounds", "长局谋士的分支效果"},
        {"extra_discovery", "探听者的分支效果"},
        {"mahjong_extra_tile_0", "一号信徒的分支效果"},
        {"mahjong_extra_tile_18", "一号信徒的分支效果"},
    };
    for (const auto& c : cases) EXPECT_EQ(name(c.id), c.name) << c.id;
    // Permanent upgrades live in the progress file, not in a run's counters.
    EXPECT_FALSE(lookup.contains("debt_relief"));
    EXPECT_FALSE(lookup.contains("talent_discount"));

    // Kept records are whole catalog records, not just names.
    EXPECT_EQ(lookup["merchant_bonus"], catalogs::poker_talent_catalog().back());
    // The max comes from the talent's record, so the stage reward with the same id has not
    // replaced it in part either.
    EXPECT_EQ(jint(lookup["mahjong_pair_bonus"], "max"), 4);
    // Effects belong to the major talent's record, which confirms that the overwrite took the
    // whole record and not only the name.
    EXPECT_TRUE(jhas(lookup["fire_eye"], "effects"));
    // A generated record carries the trait or branch text.
    const Json qin_jiu = catalogs::character_catalog()[1];
    EXPECT_EQ(jtext(lookup["reroll"], "desc"), jtext(qin_jiu, "talent"));
}

// Three merges into one table. The first brings three records, but only the one with a usable id
// gets in; the second finds "a" taken and, without overwrite, leaves it; the third overwrites it.
// The size stays 1 after the second merge.
TEST_F(UpgradeLookupTest, MergeSkipsBlankIdsAndRespectsOverwrite) {
    Json lookup = Json::object();
    ScratchGame::_merge_upgrade_catalog(
        lookup, {Json{{"id", "a"}, {"name", "一"}}, Json{{"name", "无id"}}, Json{{"id", ""}, {"name", "空"}}},
        true);
    ScratchGame::_merge_upgrade_catalog(lookup, {Json{{"id", "a"}, {"name", "二"}}}, false);
    EXPECT_EQ(lookup.size(), 1u);
    EXPECT_EQ(jtext(lookup["a"], "name"), "一");
    ScratchGame::_merge_upgrade_catalog(lookup, {Json{{"id", "a"}, {"name", "三"}}}, true);
    EXPECT_EQ(jtext(lookup["a"], "name"), "三");
}

// Both helpers are static and need no game.
TEST(UpgradeTexts, DetailTextAndRoundBonusNames) {
    struct DetailCase {
        Json data;
        bool temporary;
        const char* expected;
    };
    // The description is followed by a line that tells run-long from temporary effects. A missing,
    // empty or non-text description, such as the number 3, is replaced by a stock sentence, so the
    // player never sees a blank.
    const std::vector<DetailCase> details = {
        {Json{{"desc", "报价+8%"}}, false, "报价+8%\n类型：本局长期效果"},
        {Json{{"desc", "报价+8%"}}, true, "报价+8%\n类型：阶段临时效果"},
        {Json{{"desc", ""}}, false, "这个效果已经写入本局，正在生效\n类型：本局长期效果"},
        {Json::object(), true, "这个效果已经写入本局，正在生效\n类型：阶段临时效果"},
        {Json{{"desc", 3}}, false, "这个效果已经写入本局，正在生效\n类型：本局长期效果"},
    };
    for (const auto& c : details)
        EXPECT_EQ(ScratchGame::_upgrade_detail_text("x", c.data, c.temporary), c.expected);

    // An id without a known name comes back unchanged, and an empty id stays empty.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"poker_item_straight_chip", "顺路凭印"},
        {"poker_item_pair_chip", "成双凭印"},
        {"poker_item_flush_chip", "同花凭印"},
        {"poker_item_all_in_chip", "孤契凭印"},
        {"poker_item_other_chip", "poker_item_other_chip"},
        {"", ""},
    };
    for (const auto& [id, name] : names) EXPECT_EQ(ScratchGame::_round_bonus_name(id), name);
}

TEST_F(UpgradeLookupTest, TalentPopupShowsOneCardPerOffer) {
    g.game_mode = "scratch";
    // Set before the roll; with this level there are four offers, and the popup has to show as
    // many cards.
    g.upgrade_levels.set("chosen_one", 1);
    const auto offers = g._roll_talent_options();
    ASSERT_EQ(offers.size(), 4u);

    // The stage-reward shop may have borrowed the popup and left its own texts.
    g.ui.talent_popup.title = "阶段奖励";
    g.ui.talent_popup.hint = "别的提示";
    g.ui.talent_popup.actions.add(Entry{});
    // Opening must reset title, hint and actions as well as the cards, since the popup object is
    // shared.
    ASSERT_TRUE(g._open_talent_popup(offers));
    const Popup& popup = g.ui.talent_popup;
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.title, "选择一个天赋");
    EXPECT_EQ(popup.hint, "命运凭印已经付出，三张契券只能带走一张");
    EXPECT_TRUE(popup.actions.entries.empty());  // no close button of its own
    // Has to match the number of offers before the loop uses the same index for both lists.
    ASSERT_EQ(popup.content.entries.size(), 4u);
    for (size_t i = 0; i < offers.size(); ++i) {
        const Entry& card = popup.content.entries[i];
        // The lore is taken from the same function as in the game, so the test fixes the card's
        // layout and not the wording.
        const std::string lore = story_text::talent_lore_text(offers[i], "scratch");
        EXPECT_EQ(card.text,
                  jtext(offers[i], "name") + "\n来源" + lore + "\n效果" + jtext(offers[i], "desc"));
        // The button carries the whole record, so a press applies exactly the talent that the card
        // describes.
        EXPECT_EQ(card.action, Action::with_record("_apply_talent", offers[i]));
        EXPECT_TRUE(card.enabled);
        EXPECT_EQ(card.look.min_height, 126);
        EXPECT_EQ(card.look.font_color, "#fff0cf");
    }

    // Reopening replaces the cards rather than adding to them.
    ASSERT_TRUE(g._open_talent_popup({offers[0]}));
    // Four cards were open before; a single one now shows that the old ones were dropped.
    EXPECT_EQ(g.ui.talent_popup.content.entries.size(), 1u);

    g._close_talent_popup();
    EXPECT_FALSE(g.ui.talent_popup.visible);
}

TEST_F(UpgradeLookupTest, TalentPopupRefusesAnEmptyOffer) {
    // An empty popup could never be closed again: it must not open.
    g._build_talent_popup();
    // The false result tells the caller that no choice is pending. Since the popup has no close
    // button, picking a card is the way out, and an empty offer has no card to pick.
    EXPECT_FALSE(g._open_talent_popup({}));
    EXPECT_FALSE(g.ui.talent_popup.visible);
    EXPECT_TRUE(g.ui.talent_popup.content.entries.empty());
}

}  // namespace
}  // namespace cindermoth
