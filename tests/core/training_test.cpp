/*
 * Exercises permanent character training: prices, purchase rules, saving, the two menus and the
 * effects at the start of a run. The catalog supplies the upgrade records; points and owned levels
 * live on the game per character and are written to the progress file by a purchase. Menu tests
 * read the drawn entries and press a button's action, which changes the state and redraws the
 * menu. The effect tests then turn owned levels into run upgrade levels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::TempDir;

// Scans the character's catalog for the id and returns a copy, which a test may alter freely. An
// unknown id or character gives an empty object, so callers can test with empty().
Json training(const ScratchGame& g, const std::string& character, const std::string& id) {
    for (const Json& r : g._character_training_catalog(character)) {
        if (jtext(r, "id") == id) return r;
    }
    return Json::object();
}

// Picks out the buttons in drawing order and skips headings and other entries. The pointers lead
// into the game's own menu list, so they go stale once the menu is redrawn; call this again after
// each press.
std::vector<const Entry*> buttons(const ScratchGame& g) {
    std::vector<const Entry*> out;
    for (const Entry& e : g.ui.menu_options.entries) {
        if (e.kind == EntryKind::Button) out.push_back(&e);
    }
    return out;
}

// Walks every upgrade of a character from level 0 to its max and adds up the prices. Changing one
// price, step or max in the catalog shows up in the total or the cap.
TEST(Training, TreesCapsAndFullPrices) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    struct Tree {
        const char* character;
        int64_t cap;
        int64_t full_price;
    };
    for (const Tree& t : {Tree{"gu_yan", 8, 14}, Tree{"qin_jiu", 8, 14}, Tree{"shen_wantang", 10, 18},
                          Tree{"luo_banxian", 8, 14}}) {
        const auto records = g._character_training_catalog(t.character);
        EXPECT_EQ(records.size(), 4u) << t.character;
        EXPECT_EQ(g._character_total_upgrade_cap(t.character), t.cap) << t.character;
        int64_t price = 0;
        for (const Json& r : records) {
            EXPECT_FALSE(jtext(r, "desc").empty());
            // The level passed in is the one already owned, so the loop stops at max - 1, which
            // prices the last step.
            for (int64_t level = 0; level < jint(r, "max"); ++level) price += g._character_upgrade_cost(r, level);
        }
        EXPECT_EQ(price, t.full_price) << t.character;
    }
    // An unknown character gets an empty tree, a cap of 0 and a placeholder line.
    EXPECT_TRUE(g._character_training_catalog("nobody").empty());
    EXPECT_EQ(g._character_total_upgrade_cap("nobody"), 0);
    EXPECT_EQ(g._character_growth_theme("nobody"), "这个角色还没有写入专属培养");
}

// The price is the record's base cost plus its step times the owned level. For ledger_base that is
// 1, then 1+1 = 2, then 1+2 = 3; ledger_four_winds starts at 2.
TEST(Training, PricesClimbByTheirStep) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    const Json base = training(g, "gu_yan", "ledger_base");
    EXPECT_EQ(g._character_upgrade_cost(base, 0), 1);
    EXPECT_EQ(g._character_upgrade_cost(base, 1), 2);
    EXPECT_EQ(g._character_upgrade_cost(base, 2), 3);
    EXPECT_EQ(g._character_upgrade_cost(training(g, "gu_yan", "ledger_four_winds"), 0), 2);
    // Missing fields: a first level of 1 and no step.
    EXPECT_EQ(g._character_upgrade_cost(Json::object(), 4), 1);
}

// One purchase attempt: points and owned level before it, whether it should succeed, and the
// points left afterwards.
struct BuyCase {
    const char* name;
    const char* character;
    const char* upgrade;
    int64_t points;
    int64_t owned;
    bool bought;
    int64_t points_after;
};

// A purchase needs an upgrade from the character's own tree, a level below its max and enough
// points. With two levels of ledger_base owned the next costs 3: 4 points leave 1, while 2 points
// are refused and stay 2. The row at max has 9 points, so only the level limit can refuse it.
TEST(Training, PurchaseRules) {
    const BuyCase cases[] = {
        {"no points", "gu_yan", "ledger_quote", 0, 0, false, 0},
        {"first level for one point", "gu_yan", "ledger_quote", 1, 0, true, 0},
        {"third level costs three", "gu_yan", "ledger_base", 4, 2, true, 1},
        {"third level short by one", "gu_yan", "ledger_base", 2, 2, false, 2},
        {"single level costs two", "gu_yan", "ledger_four_winds", 2, 0, true, 0},
        {"at max", "gu_yan", "ledger_four_winds", 9, 1, false, 9},
        {"another character's upgrade", "qin_jiu", "ledger_quote", 5, 0, false, 5},
        {"unknown upgrade", "luo_banxian", "no_such_upgrade", 5, 0, false, 5},
        {"unknown character", "nobody", "ledger_quote", 5, 0, false, 5},
    };
    for (const BuyCase& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        g._set_character_points(c.character, c.points);
        // Rows without owned levels leave the character without any entry, which also covers the
        // first purchase ever made for that character.
        if (c.owned > 0) {
            LevelMap levels;
            levels.set(c.upgrade, c.owned);
            g.character_upgrades.set(c.character, levels);
        }
        // Always looked up in gu_yan's tree, so the rows for qin_jiu and nobody offer a genuine
        // record to the wrong character. If the id is unknown there, a cheap made-up record takes
        // its place. Price cannot be the reason for those refusals.
        Json record = training(g, "gu_yan", c.upgrade);
        if (record.empty()) record = Json{{"id", c.upgrade}, {"max", 3}, {"cost", 1}};
        g._buy_character_upgrade(c.character, record);

        const int64_t level = g._character_upgrade_map(c.character).get(c.upgrade, 0);
        EXPECT_EQ(level, c.bought ? c.owned + 1 : c.owned) << c.name;
        EXPECT_EQ(g._character_points(c.character), c.points_after) << c.name;
        // Only a purchase writes the progress file.
        EXPECT_EQ(std::filesystem::exists(g.SAVE_PATH()), c.bought) << c.name;
        if (c.bought) {
            // A second game on the same directory starts without the first one's memory, so its
            // values can only come from the saved file.
            ScratchGame later(dir.path());
            later._load_progress();
            EXPECT_EQ(later._character_upgrade_level(c.character, c.upgrade), c.owned + 1) << c.name;
            EXPECT_EQ(later._character_points(c.character), c.points_after) << c.name;
            // A purchase redraws the character's detail menu. The fixed name fits because every
            // row that succeeds belongs to gu_yan.
            EXPECT_EQ(g.ui.menu_options.entries.front().text, "顾砚｜人物培养") << c.name;
        }
    }
}

// The passed record serves to identify the upgrade; cost and max are read from the catalog. The
// altered copy claims a price of 0, but the catalog asks 2 and only 1 point is there, so nothing
// is bought.
TEST(Training, TheCatalogDecidesThePriceNotTheButtonsRecord) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._set_character_points("gu_yan", 1);
    Json forged = training(g, "gu_yan", "ledger_four_winds");
    forged["cost"] = 0;
    forged["max"] = 5;
    g._buy_character_upgrade("gu_yan", forged);
    EXPECT_EQ(g._character_upgrade_level("gu_yan", "ledger_four_winds"), 0);
    EXPECT_EQ(g._character_points("gu_yan"), 1);
}

// Negative points are held at 0, and a character never given any points also reads as 0.
TEST(Training, PointsNeverGoBelowZero) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    g._set_character_points("qin_jiu", -4);
    EXPECT_EQ(g._character_points("qin_jiu"), 0);
    EXPECT_EQ(g._character_points("absent"), 0);
}

TEST(TrainingMenu, WithoutPointsEveryUnboughtLevelIsDisabledWithItsPrice) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_character_detail_menu("gu_yan");
    ASSERT_GE(g.ui.menu_options.entries.size(), 2u);
    EXPECT_EQ(g.ui.menu_options.entries[0].text, "顾砚｜人物培养");
    EXPECT_EQ(g.ui.menu_options.entries[1].text, "账房线：提高报价、底价和结算稳定性\n专属点：0");
    const auto list = buttons(g);
    // Four upgrades and the way back; the check stops the test before the indexing below could run
    // past the end.
    ASSERT_EQ(list.size(), 5u);
    // A button's text has several lines; only the first, with name, level and price, is compared.
    EXPECT_EQ(list[0]->text.substr(0, list[0]->text.find('\n')), "铁算盘估盘  Lv.0/2  花费1");
    // Stops before index 4, the back button, which has no price.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(list[i]->enabled);
        EXPECT_NE(list[i]->text.find("花费"), std::string::npos);
        EXPECT_GE(list[i]->look.min_height, 88);
    }
    EXPECT_EQ(list[4]->text, "返回人物列表");
    EXPECT_EQ(list[4]->action, Action::of("_show_character_growth_menu"));
}

TEST(TrainingMenu, PressingABuysAndRedrawsUntilMax) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._set_character_points("luo_banxian", 3);
    g._show_character_detail_menu("luo_banxian");
    // luo_ink: one level for two points.
    g.press(buttons(g)[3]->action);
    // The upgrade costs 2 of the 3 points, which is why the heading checked below shows 1.
    EXPECT_EQ(g._character_upgrade_level("luo_banxian", "luo_ink"), 1);
    // Fetched anew because the press rebuilt the menu and the earlier pointers no longer hold.
    const Entry* ink = buttons(g)[3];
    EXPECT_FALSE(ink->enabled);
    // At max there is no next level to sell, so the price disappears from the text, unlike a
    // button that is disabled for lack of points.
    EXPECT_EQ(ink->text.find("花费"), std::string::npos);
    EXPECT_EQ(ink->text.substr(0, ink->text.find('\n')), "换花墨符  Lv.1/1");
    EXPECT_EQ(g.ui.menu_options.entries[1].text, "卦师线：偏透视、藏匿、假牌和改牌\n专属点：1");
    // One point left: the first level of luo_peek is still affordable.
    EXPECT_TRUE(buttons(g)[0]->enabled);
}

// Falls back to the character list, so the player is not left on an empty detail page.
TEST(TrainingMenu, UnknownCharacterShowsTheList) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._show_character_detail_menu("nobody");
    EXPECT_EQ(g.ui.menu_options.entries.front().text, "人物培养");
}

// The trained figure adds up all levels of the character, 2 + 1 = 3, against the cap of 10 for the
// whole tree.
TEST(TrainingMenu, CharacterListShowsPointsAndTrainedLevels) {
    TempDir dir;
    ScratchGame g(dir.path());
    g._set_character_points("shen_wantang", 3);
    LevelMap levels;
    levels.set("shen_suit", 2);
    levels.set("shen_badge", 1);
    g.character_upgrades.set("shen_wantang", levels);
    g._show_character_growth_menu();
    const auto list = buttons(g);
    ASSERT_EQ(list.size(), 5u);  // four characters and the way back
    const Entry* shen = list[2];
    EXPECT_EQ(shen->action, Action::with_id("_show_character_detail_menu", "shen_wantang"));
    EXPECT_NE(shen->text.find("\n专属点：3    已培养：3/10\n贵族线：偏同色红黑花色和大牌价\n"), std::string::npos);
    EXPECT_GE(shen->look.min_height, 132);
    // Presses the stored action, which shows that the id on the button really leads to that
    // character's page.
    g.press(shen->action);
    EXPECT_EQ(g.ui.menu_options.entries.front().text, "沈晚棠｜人物培养");
}

// Applying a trait also applies the training. Three levels of luo_peek and one from the trait
// itself make fire_eye 4.
TEST(TrainingEffects, AddedOnTopOfTheTraitAtRunStart) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    LevelMap luo;
    luo.set("luo_peek", 3);
    g.character_upgrades.set("luo_banxian", luo);
    LevelMap shen;
    shen.set("shen_red_black", 2);
    g.character_upgrades.set("shen_wantang", shen);

    g._apply_character_trait(g._character_by_id("luo_banxian"));
    EXPECT_EQ(g.upgrade_levels.get("fire_eye"), 4);
    // Levels from trait and training are not entered as paid talents of the run.
    EXPECT_EQ(g.paid_talent_upgrades.get("fire_eye"), 0);

    // Removes the first character's levels, so the next checks see the growth effects alone,
    // without any trait.
    g.upgrade_levels.clear();
    g._apply_character_growth_effects("shen_wantang");
    // One training upgrade can feed several run upgrades, and each of them gets the full 2 levels.
    EXPECT_EQ(g.upgrade_levels.get("poker_red_merge"), 2);
    EXPECT_EQ(g.upgrade_levels.get("poker_black_merge"), 2);
}

// The stored 40 is cut to the catalog's max of 2 whenever it is read: for the single level, for
// the total and for the effects. A damaged or edited save therefore cannot give more than full
// training.
TEST(TrainingEffects, ALevelPastTheMaxCountsAsTheMax) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    LevelMap levels;
    levels.set("qin_reroll", 40);
    g.character_upgrades.set("qin_jiu", levels);
    EXPECT_EQ(g._character_upgrade_level("qin_jiu", "qin_reroll"), 2);
    EXPECT_EQ(g._character_total_upgrade_level("qin_jiu"), 2);
    g._apply_character_growth_effects("qin_jiu");
    EXPECT_EQ(g.upgrade_levels.get("reroll"), 2);
}

}  // namespace
}  // namespace cindermoth
