/*
 * Pins the contents of the data tables behind the shops, relics, meta upgrades and difficulties,
 * so that a changed price, count or id shows up here. The first tests call the catalog functions
 * directly and compare ids, counts and sums. The last two build a ScratchGame in a temporary
 * directory and check that the game passes the same tables through and turns them into the text of
 * the talents popup.
 */
#include "core/data/catalogs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Keeps catalog order and duplicates, so comparing its result with a list checks the order of the
// records as well as which ones are there.
std::vector<std::string> ids_of(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(jtext(r, "id"));
    return out;
}

TEST(Catalogs, StageRewardShopDependsOnTheStageJustCleared) {
    const auto after_digits = catalogs::stage_reward_catalog("scratch");
    const auto after_poker = catalogs::stage_reward_catalog("poker");
    ASSERT_EQ(after_digits.size(), 11u);
    ASSERT_EQ(after_poker.size(), 15u);
    EXPECT_EQ(jtext(after_digits.back(), "id"), "stage_item_box");
    EXPECT_EQ(catalogs::stage_reward_catalog("mahjong").size(), 11u);
    const auto poker_ids = ids_of(after_poker);
    // The size check above stops the test unless there are 15 records, so begin() + 11 stays
    // inside the list and leaves exactly four ids.
    const std::vector<std::string> tail(poker_ids.begin() + 11, poker_ids.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"mahjong_red_wild", "mahjong_pair_bonus", "mahjong_wind_pack",
                                              "mahjong_color_bonus"}));
    // The first eleven are the same records in both shops.
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(after_digits[i], after_poker[i]);
    EXPECT_EQ(jint(after_poker[9], "cost"), 4);  // stage_all_in
    EXPECT_EQ(jtext(after_poker[9], "id"), "stage_all_in");
}

TEST(Catalogs, EveryRecordIsWholeAndIdsAreUnique) {
    struct Named {
        const char* what;
        std::vector<Json> records;
        std::vector<const char*> keys;
    };
    // Only the poker reward list is walked, because the previous test shows that its first eleven
    // records equal the list given after the digit stage.
    const std::vector<Named> all = {
        {"stage rewards", catalogs::stage_reward_catalog("poker"), {"id", "name", "cost", "max", "desc"}},
        {"relics", catalogs::relic_catalog(), {"id", "name", "mode", "desc"}},
        {"meta", catalogs::meta_catalog(), {"id", "name", "max", "cost", "cost_step", "desc"}},
    };
    for (const auto& cat : all) {
        // A new set for each catalog: an id has to be unique within its own table, not across the
        // tables.
        std::set<std::string> seen;
        for (const auto& r : cat.records) {
            for (const char* key : cat.keys) EXPECT_TRUE(jhas(r, key)) << cat.what << " " << r.dump();
            EXPECT_FALSE(jtext(r, "name").empty()) << cat.what;
            EXPECT_FALSE(jtext(r, "desc").empty()) << cat.what;
            EXPECT_TRUE(seen.insert(jtext(r, "id")).second) << cat.what << " duplicate " << jtext(r, "id");
        }
    }
    const auto relics = catalogs::relic_catalog();
    ASSERT_EQ(relics.size(), 25u);
    for (const auto& r : relics) {
        const std::string id = jtext(r, "id");
        EXPECT_TRUE(id.starts_with("relic_") || id.starts_with("poker_relic_") ||
                    id.starts_with("mahjong_relic_"))
            << id;
    }
}

TEST(Catalogs, UnknownDifficultyPlaysAsNormal) {
    const Json normal = catalogs::difficulty_config("normal");
    EXPECT_EQ(jtext(normal, "name"), "普通");
    // Matching is exact, case included: "Normal" is not found and falls back to the same record as
    // "normal".
    for (const char* id : {"", "Normal", "impossible"})
        EXPECT_EQ(catalogs::difficulty_config(id), normal) << id;

    struct Row {
        const char* id;
        int64_t rank;
        int64_t start_gold;
        double merchant;
        int64_t last_debt;
    };
    for (const Row& row : {Row{"easy", 0, 95, 0.44, 900}, Row{"normal", 1, 55, 0.33, 850},
                           Row{"hard", 2, 40, 0.3, 1380}, Row{"nightmare", 3, 25, 0.25, 2100}}) {
        const Json d = catalogs::difficulty_config(row.id);
        EXPECT_EQ(jint(d, "rank"), row.rank) << row.id;
        EXPECT_EQ(jint(d, "start_gold"), row.start_gold) << row.id;
        EXPECT_DOUBLE_EQ(jreal(d, "merchant"), row.merchant) << row.id;
        // A hard stop, since the next line reads index 3 of the array.
        ASSERT_EQ(jarray(d, "debt").size(), 4u) << row.id;
        EXPECT_EQ(as_int(jarray(d, "debt")[3]), row.last_debt) << row.id;
    }
}

TEST(Catalogs, MetaPricesFollowCostAndStep) {
    int64_t total = 0;
    // The step is multiplied by the level already held, counted from 0. start_gold has cost 2 and
    // step 2, so its first purchase costs 2 + 0 * 2 = 2 and its fifth 2 + 4 * 2 = 10.
    for (const auto& r : catalogs::meta_catalog()) {
        for (int64_t level = 0; level < jint(r, "max"); ++level)
            total += jint(r, "cost") + level * jint(r, "cost_step");
    }
    // Every meta upgrade bought out.
    EXPECT_EQ(total, 275);
    const auto meta = catalogs::meta_catalog();
    ASSERT_EQ(meta.size(), 14u);
    EXPECT_EQ(jtext(meta[0], "id"), "start_gold");
    EXPECT_EQ(jint(meta[0], "cost") + 4 * jint(meta[0], "cost_step"), 10);
}

TEST(Catalogs, GameForwardsAndReadsMetaLevels) {
    testing::TempDir dir;
    ScratchGame game(dir.path());
    // A meta upgrade that was never bought reads as level 0.
    EXPECT_EQ(game._meta_level("start_gold"), 0);
    game.meta_upgrades.set("start_gold", 3);
    EXPECT_EQ(game._meta_level("start_gold"), 3);
    EXPECT_EQ(game._meta_catalog(), catalogs::meta_catalog());
    EXPECT_EQ(jtext(game._difficulty_config("hard"), "name"), "困难");
    // Each call is a fresh copy: changing one does not leak into the next.
    auto first = game._meta_catalog();
    first[0]["cost"] = 999;
    EXPECT_EQ(jint(game._meta_catalog()[0], "cost"), 2);
}

TEST(Catalogs, CurrentTalentsTellWhatAPeekingLevelGives) {
    // fire_eye is both the ordinary peeking talent and the major talent 火眼金睛; a level
    // of it from 洛半仙's trait gives one peek, and the run's list says so.
    struct Case {
        const char* major;      // the run's major talent, or none
        int64_t levels;         // fire_eye levels in the run
    };
    for (const Case& c : {Case{"", 1}, Case{"fire_eye", 3}}) {
        SCOPED_TRACE(c.major);
        testing::TempDir dir;
        ScratchGame game(dir.path());
        game.selected_character_id = "luo_banxian";
        game._apply_character_trait(game._character_by_id("luo_banxian"));
        game.major_talent_id = c.major;
        // Set after the trait is applied, so the level is the one of this case whatever the trait
        // itself has put there.
        game.upgrade_levels.set("fire_eye", c.levels);
        game._open_current_talents_popup();
        const std::string title = "透视拓印层  Lv." + std::to_string(c.levels);
        bool found = false;
        for (const Entry& e : game.ui.status_popup.content.entries) {
            // The levelled row must use the peeking level's title; 火眼金睛 may appear as the bare
            // title of the major talent but not with a level behind it.
            EXPECT_EQ(e.title.find("火眼金睛  Lv."), std::string::npos) << e.title;
            if (e.title != title) continue;
            found = true;
            EXPECT_EQ(e.body, "每回合开局多窥见一格暗格。\n类型：本局长期效果");
        }
        EXPECT_TRUE(found) << title;
        // The major talent keeps its own row and its own text.
        bool major_row = false;
        for (const Entry& e : game.ui.status_popup.content.entries) {
            if (e.title == "火眼金睛") major_row = e.body.find("偷看2格") != std::string::npos;
        }
        // The first character tells whether a major talent was chosen: the row has to be there for
        // "fire_eye" and absent when none is set.
        EXPECT_EQ(major_row, *c.major != 0);
    }
}

}  // namespace
}  // namespace cindermoth
