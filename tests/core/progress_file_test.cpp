/*
 * Checks how a ScratchGame's lasting progress reaches the disk and comes back, and how upgrades
 * are bought with its points. Each test works in a temporary folder of its own; most put a file at
 * SAVE_PATH, by saving or by writing raw text, then load it and compare fields. The tests on
 * damage follow a save through three places: the main file, its backup, and a set-aside copy
 * ending in .unreadable-1. The purchase tests use the same file as evidence, since only a
 * completed purchase writes it. The last test sends progress and run saves through symbolic links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"
#include "core/platform/config_file.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::fixture;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Finds an upgrade's record in the catalogue of a throwaway game. The record is returned by value,
// so it outlives that game. An unknown id gives an empty object and no failure here, so a misspelt
// id shows only in the caller's own checks.
Json meta_record(const std::string& id) {
    ScratchGame g{std::filesystem::temp_directory_path()};
    for (const Json& r : g._meta_catalog()) {
        if (jtext(r, "id") == id) return r;
    }
    return Json::object();
}

// Sets the same twelve fields that expect_same_progress compares; a new saved field has to be
// added to both. Points are 17 because a load that finds nothing gives 0, so a lost value cannot
// pass for a kept one.
void give_progress(ScratchGame& g) {
    g.meta_points = 17;
    g.meta_upgrades.set("start_gold", 2);
    g.meta_upgrades.set("tool_bag", 1);
    g.character_points.set("qin_jiu", 3);
    g.character_upgrades["gu_yan"].set("ledger_base", 2);
    g.highest_unlocked_difficulty_rank = 2;
    g.onboarding_tutorial_done = true;
    g.settings_music_enabled = false;
    g.settings_sfx_enabled = false;
    g.settings_haptics_enabled = false;
    g.settings_fast_story_default = true;
    g.settings_low_effects = true;
    g.settings_high_contrast = true;
}

// Uses EXPECT throughout, so one run reports each field that differs and not just the first.
void expect_same_progress(const ScratchGame& a, const ScratchGame& b) {
    EXPECT_EQ(a.meta_points, b.meta_points);
    EXPECT_EQ(a.meta_upgrades, b.meta_upgrades);
    EXPECT_EQ(a.character_points, b.character_points);
    EXPECT_EQ(a.character_upgrades, b.character_upgrades);
    EXPECT_EQ(a.highest_unlocked_difficulty_rank, b.highest_unlocked_difficulty_rank);
    EXPECT_EQ(a.onboarding_tutorial_done, b.onboarding_tutorial_done);
    EXPECT_EQ(a.settings_music_enabled, b.settings_music_enabled);
    EXPECT_EQ(a.settings_sfx_enabled, b.settings_sfx_enabled);
    EXPECT_EQ(a.settings_haptics_enabled, b.settings_haptics_enabled);
    EXPECT_EQ(a.settings_fast_story_default, b.settings_fast_story_default);
    EXPECT_EQ(a.settings_low_effects, b.settings_low_effects);
    EXPECT_EQ(a.settings_high_contrast, b.settings_high_contrast);
}

TEST(ProgressFile, TwelveKeysInTheirOrderAndBackAgain) {
    TempDir dir;
    ScratchGame g(dir.path());
    give_progress(g);
    g._save_progress();
    // Compares the whole text, so the order of sections and keys, the blank lines and the compact
    // form of the nested levels are all part of the format. Moving a key breaks this test even if
    // loading still works.
    EXPECT_EQ(read_text(g.SAVE_PATH()),
              "[meta]\n\n"
              "points=17\n"
              "upgrades={\"start_gold\":2,\"tool_bag\":1}\n"
              "highest_unlocked_difficulty_rank=2\n"
              "onboarding_tutorial_done=true\n"
              "\n[characters]\n\n"
              "points={\"qin_jiu\":3}\n"
              "upgrades={\"gu_yan\":{\"ledger_base\":2}}\n"
              "\n[settings]\n\n"
              "music_enabled=false\n"
              "sfx_enabled=false\n"
              "haptics_enabled=false\n"
              "fast_story_default=true\n"
              "low_effects=true\n"
              "high_contrast=true\n");
    // A second object on the same folder: its values can have come only from the file, not from
    // memory left over in g.
    ScratchGame loaded(dir.path());
    loaded._load_progress();
    expect_same_progress(loaded, g);
}

TEST(ProgressFile, NoFileMeansDefaultsAndNothingWritten) {
    TempDir dir;
    ScratchGame g(dir.path());
    // Starts from 9 so that the 0 expected below proves the load resets points, while the settings
    // are left alone.
    g.meta_points = 9;
    g.settings_music_enabled = false;  // settings keep what memory holds
    g._load_progress();
    EXPECT_EQ(g.meta_points, 0);
    EXPECT_TRUE(g.meta_upgrades.empty());
    EXPECT_EQ(g.highest_unlocked_difficulty_rank, 0);
    EXPECT_FALSE(g.onboarding_tutorial_done);
    EXPECT_FALSE(g.settings_music_enabled);
    EXPECT_FALSE(std::filesystem::exists(g.SAVE_PATH()));
}

TEST(ProgressFile, LoadConversions) {
    // Each row is a whole file with the four fields expected from it. Rank ends up within 0 to 3:
    // 7 becomes 3 and -2 becomes 0. A real rank is rounded, so 1.6 gives 2 where truncation would
    // give 1. Points that are negative or a string become 0, and the numbers 0 and 1 serve as
    // false and true for settings.
    const struct {
        const char* what;
        std::string text;
        int64_t rank;
        bool music;
        bool low_effects;
        int64_t points;
    } cases[] = {
        {"rank above the top", "[meta]\nhighest_unlocked_difficulty_rank=7\n", 3, true, false, 0},
        {"negative rank", "[meta]\nhighest_unlocked_difficulty_rank=-2\n", 0, true, false, 0},
        {"real rank", "[meta]\nhighest_unlocked_difficulty_rank=1.6\n", 2, true, false, 0},
        {"no settings section", "[meta]\npoints=4\n", 0, true, false, 4},
        {"settings as numbers", "[settings]\nmusic_enabled=0\nlow_effects=1\n", 0, false, true, 0},
        {"points of the wrong kind", "[meta]\npoints=\"many\"\n", 0, true, false, 0},
        {"negative points", "[meta]\npoints=-30\n", 0, true, false, 0},
        // A text editor saved it with a byte-order mark.
        {"byte-order mark", "\xEF\xBB\xBF[meta]\npoints=66\nhighest_unlocked_difficulty_rank=2\n", 2, true, false, 66},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so no file from an earlier row can affect the next.
        TempDir dir;
        ScratchGame g(dir.path());
        write_text(g.SAVE_PATH(), c.text);
        // Unlike a missing file, a file without a settings section does reset the settings: the
        // row holding only points=4 expects low_effects to be false again.
        g.settings_low_effects = true;  // overwritten by the file's value or its default
        g._load_progress();
        EXPECT_EQ(g.highest_unlocked_difficulty_rank, c.rank) << c.what;
        EXPECT_EQ(g.settings_music_enabled, c.music) << c.what;
        EXPECT_EQ(g.settings_low_effects, c.low_effects) << c.what;
        EXPECT_EQ(g.meta_points, c.points) << c.what;
    }
}

// After the load, known levels lie between 0 and their record's max, and ids that the catalogue or
// the character list lacks are gone.
TEST(ProgressFile, HostileLevelsAreClampedToTheBook) {
    TempDir dir;
    ScratchGame g(dir.path());
    std::filesystem::copy_file(fixture("progress_hostile.cfg"), g.SAVE_PATH());
    g._load_progress();
    EXPECT_EQ(g.meta_points, 0);
    // The fallback of -1 tells a stored 0 from a missing key: had the load dropped the key, this
    // would read -1 and fail.
    EXPECT_EQ(g.meta_upgrades.get("start_gold", -1), 0);
    // The limit is taken from the catalogue, so this check follows a change of the record's max.
    EXPECT_EQ(g.meta_upgrades.get("start_peek"), jint(meta_record("start_peek"), "max"));
    EXPECT_FALSE(g.meta_upgrades.contains("no_such_upgrade"));
    EXPECT_EQ(g.meta_upgrades.get("tool_bag", -1), 0);
    EXPECT_EQ(g.meta_upgrades.get("stage_extension"), 3);
    EXPECT_EQ(g.highest_unlocked_difficulty_rank, 3);
    EXPECT_TRUE(g.onboarding_tutorial_done);
    EXPECT_EQ(g.character_points.get("qin_jiu", -1), 0);
    EXPECT_EQ(g.character_points.get("gu_yan"), 3);
    EXPECT_EQ(g.character_upgrades.get("gu_yan").get("ledger_base", -1), 0);
    EXPECT_EQ(g.character_upgrades.get("gu_yan").get("ledger_quote"), 2);  // its record's max
    EXPECT_FALSE(g.character_upgrades.get("gu_yan").contains("made_up"));
    EXPECT_TRUE(g.character_upgrades.get("nobody").empty());
    EXPECT_TRUE(g.character_upgrades.get("qin_jiu").empty());
    EXPECT_FALSE(g.settings_music_enabled);
    EXPECT_TRUE(g.settings_sfx_enabled);
    EXPECT_TRUE(g.settings_low_effects);
    // A level read back never prices below the first level.
    EXPECT_EQ(g._meta_cost(meta_record("start_gold")), 2);
}

TEST(ProgressFile, ASaveKeepsOnlyItsOwnKeys) {
    TempDir dir;
    ScratchGame g(dir.path());
    // Saving writes the file from the game's fields instead of editing what was loaded, so the
    // unknown key and section must vanish while points=5 survives.
    write_text(g.SAVE_PATH(), "[meta]\npoints=5\ncheat=1\n\n[extra]\nx=1\n");
    g._load_progress();
    g.settings_haptics_enabled = false;
    g._save_progress();
    // Reads the file directly, because a game that loaded it would not show whether the stray keys
    // were still there.
    ConfigFile file;
    ASSERT_EQ(file.load(g.SAVE_PATH()), ConfigFile::LoadResult::Ok);
    EXPECT_FALSE(file.has_key("meta", "cheat"));
    EXPECT_FALSE(file.has_section("extra"));
    EXPECT_EQ(file.get_value("meta", "points"), Json(5));
    EXPECT_EQ(file.get_value("settings", "haptics_enabled"), Json(false));
}

// A damaged main file: the backup is read, and the next save neither replaces
// the damaged copy nor the good backup.
TEST(ProgressFile, DamagedMainFileFallsBackToTheBackup) {
    // Entries ending in .cfg name fixture files whose contents are used; the others are the
    // damaged text itself. An empty file counts as damaged too, and leads to the backup.
    const char* damaged[] = {"garbage\x01\x02 not a file", "", "progress_truncated.cfg", "progress_foreign.cfg"};
    for (const char* what : damaged) {
        TempDir dir;
        ScratchGame g(dir.path());
        give_progress(g);
        g._save_progress();
        // The backup appears only with the second save, and the two files must differ: the main
        // file holds 18 and the backup 17, so reading 17 later proves which one was used.
        g.meta_points = 18;
        g._save_progress();  // the 17-point file is now the backup
        const std::string name = what;
        std::string damaged_text = name;
        // The size test must come first. For the empty entry, size() - 4 would wrap around to a
        // huge unsigned offset and substr would throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".cfg") damaged_text = read_text(fixture(name));
        write_text(g.SAVE_PATH(), damaged_text);

        ScratchGame loaded(dir.path());
        loaded._load_progress();
        EXPECT_EQ(loaded.meta_points, 17) << name;
        EXPECT_EQ(loaded.meta_upgrades.get("start_gold"), 2) << name;
        EXPECT_TRUE(loaded.settings_high_contrast) << name;

        // A settings toggle writes the progress read from the backup.
        loaded.settings_sfx_enabled = true;
        loaded._save_progress();
        std::filesystem::path aside = g.SAVE_PATH();
        // On a path, += appends to the file name itself, whereas /= would name an entry inside it.
        aside += ".unreadable-1";
        EXPECT_EQ(read_text(aside), damaged_text) << name;
        ScratchGame again(dir.path());
        again._load_progress();
        EXPECT_EQ(again.meta_points, 17) << name;
        EXPECT_TRUE(again.settings_sfx_enabled) << name;
        ConfigFile backup;
        // An ordinary save turns the previous main file into the backup. Here that would have put
        // the damaged text over the only good copy, so the backup must still parse and hold 17.
        ASSERT_EQ(backup.load(backup_path_for(g.SAVE_PATH())), ConfigFile::LoadResult::Ok) << name;
        EXPECT_EQ(backup.get_value("meta", "points"), Json(17)) << name;
    }
}

TEST(ProgressFile, DamagedFileWithoutBackupIsSetAsideNotOverwritten) {
    TempDir dir;
    ScratchGame g(dir.path());
    // One broken value spoils the whole file: points=40 stands before it and is intact, yet the
    // load gives 0.
    write_text(g.SAVE_PATH(), "[meta]\npoints=40\nupgrades={broken\n");
    g._load_progress();
    EXPECT_EQ(g.meta_points, 0);
    EXPECT_EQ(read_text(g.SAVE_PATH()), "[meta]\npoints=40\nupgrades={broken\n");  // loading writes nothing
    g.settings_music_enabled = false;
    g._save_progress();
    std::filesystem::path aside = g.SAVE_PATH();
    aside += ".unreadable-1";
    EXPECT_EQ(read_text(aside), "[meta]\npoints=40\nupgrades={broken\n");
    // The damaged text must not become a backup either, or a later load would fall back to it.
    EXPECT_FALSE(std::filesystem::exists(backup_path_for(g.SAVE_PATH())));
}

TEST(ProgressFile, StopBeforeTheRenameKeepsTheOldFile) {
    TempDir dir;
    ScratchGame g(dir.path());
    give_progress(g);
    g._save_progress();
    std::filesystem::path tmp = g.SAVE_PATH();
    tmp += ".tmp";
    // Plays the part of a save that stopped halfway through its temporary file. The load must
    // ignore that leftover and read the complete 17-point file.
    write_text(tmp, "[meta]\npoints=");
    ScratchGame loaded(dir.path());
    loaded._load_progress();
    EXPECT_EQ(loaded.meta_points, 17);
}

TEST(MetaUpgrades, PriceAndPurchase) {
    const Json start_gold = meta_record("start_gold");  // cost 2, step 2, max 5
    // The table below is worked out for this record, so a changed max stops the test here instead
    // of failing row by row.
    ASSERT_EQ(jint(start_gold, "max"), 5);
    // The price is cost plus step times level, with the level first held within 0 to 5: level 4
    // costs 2 + 2 x 4 = 10, and level 9 is priced like 5, at 12. A purchase at -4 counts from 0
    // and ends at 1, but a refusal leaves the stored level as it was, so 9 stays 9.
    const struct {
        const char* what;
        int64_t level;
        int64_t points;
        int64_t price;
        int64_t points_after;
        int64_t level_after;
    } cases[] = {
        {"first level", 0, 10, 2, 8, 1},
        {"fifth level costs 10", 4, 10, 10, 0, 5},
        {"exactly the price leaves 0", 2, 6, 6, 0, 3},
        {"one point short", 1, 3, 4, 3, 1},
        {"at the maximum nothing is sold", 5, 100, 12, 100, 5},
        {"beyond the maximum nothing is sold", 9, 100, 12, 100, 9},
        {"a negative level is priced as none", -4, 10, 2, 8, 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        g.meta_upgrades.set("start_gold", c.level);
        g.meta_points = c.points;
        EXPECT_EQ(g._meta_cost(start_gold), c.price) << c.what;
        g._buy_meta_upgrade(start_gold);
        EXPECT_EQ(g.meta_points, c.points_after) << c.what;
        EXPECT_EQ(g.meta_upgrades.get("start_gold"), c.level_after) << c.what;
        // A purchase writes the progress file; a refusal writes nothing.
        EXPECT_EQ(std::filesystem::exists(g.SAVE_PATH()), c.points_after != c.points) << c.what;
    }
}

TEST(MetaUpgrades, TheBookDecidesThePriceNotTheButton) {
    TempDir dir;
    ScratchGame g(dir.path());
    // Enough for the forged price of 0 but not for the real 8, so a refusal shows that only the id
    // is taken from the record passed in.
    g.meta_points = 1;
    Json forged = meta_record("street_contacts");  // costs 8
    forged["cost"] = 0;
    forged["max"] = 99;
    g._buy_meta_upgrade(forged);
    EXPECT_EQ(g.meta_points, 1);
    EXPECT_FALSE(g.meta_upgrades.contains("street_contacts"));
    g._buy_meta_upgrade(Json{{"id", "no_such_upgrade"}, {"cost", 0}, {"max", 3}});
    EXPECT_FALSE(g.meta_upgrades.contains("no_such_upgrade"));
    g.meta_points = 8;
    g._buy_meta_upgrade(forged);
    EXPECT_EQ(g.meta_points, 0);
    EXPECT_EQ(g.meta_upgrades.get("street_contacts"), 1);
    // Points are plentiful and the forged max of 99 would allow another level, so only the
    // catalogue's own limit can refuse.
    g.meta_points = 100;
    g._buy_meta_upgrade(forged);  // one level only
    EXPECT_EQ(g.meta_upgrades.get("street_contacts"), 1);
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
namespace {

// A player keeps the saves in a synced folder and links them into the data
// folder: every save reaches the synced file, and the links stay links.
TEST(SaveFiles, SavesKeptBehindALinkStayBehindIt) {
    testing::TempDir dir;
    const auto synced = dir.path() / "synced";
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(synced);
    std::filesystem::create_directories(data);
    ScratchGame g(data);
    // The links are made before their targets exist, so the first save has to create the real
    // files through dangling links.
    std::filesystem::create_symlink(synced / "progress.cfg", g.SAVE_PATH());
    std::filesystem::create_symlink(synced / "run.cfg", g.RUN_SAVE_PATH());
    g.ui.game_root.visible = true;
    g.cell_values = {1, 2, 3, 4, 5, 6};
    // Two passes are needed: the first creates the files, the second replaces them, which is when
    // a rename onto the link itself would turn it into a plain file. The second also produces the
    // backup.
    for (int64_t n : {3, 4}) {
        g.meta_points = n;
        g.gold = n * 10;
        g._save_progress();
        g._auto_save_run();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(g.SAVE_PATH()));
    EXPECT_TRUE(std::filesystem::is_symlink(g.RUN_SAVE_PATH()));
    ScratchGame restarted(data);
    restarted._load_progress();
    EXPECT_EQ(restarted.meta_points, 4);
    ASSERT_TRUE(restarted._load_run_save());
    EXPECT_EQ(restarted.gold, 40);
    // The backup belongs beside the real file, not beside the link.
    EXPECT_TRUE(std::filesystem::exists(synced / "progress.cfg.bak"));

    // The run ends: its file goes, the link waits for the next run's save.
    g._clear_run_save();
    // A link whose target is gone counts as no save.
    EXPECT_FALSE(g._has_run_save());
    EXPECT_TRUE(std::filesystem::is_symlink(g.RUN_SAVE_PATH()));
    g._auto_save_run();
    EXPECT_TRUE(std::filesystem::is_symlink(g.RUN_SAVE_PATH()));
    EXPECT_TRUE(std::filesystem::exists(synced / "run.cfg"));
}

}  // namespace
}  // namespace cindermoth
