/*
 * Exercises the layer under the game: config files, atomic saves with backups, the data folder
 * lock, random numbers, text, JSON getters, ordered maps, hashing and saturating arithmetic. A
 * save writes a temporary file, keeps the old file as the backup and renames the new one into
 * place; a hook called at the steps of a save lets a test interleave a second writer or make a
 * step fail with a chosen errno. The lock tests fork a child process to play a second copy of the
 * game, and kill it to stand in for a crash. File tests work in temporary folders of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>

#include "core/platform/atomic_file.h"
#include "core/platform/config_file.h"
#include "core/platform/global_random.h"
#include "core/platform/hash.h"
#include "core/platform/json.h"
#include "core/platform/ordered_map.h"
#include "core/platform/rng.h"
#include "core/platform/saturating.h"
#include "core/platform/utf8.h"
#include "save_faults.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Writes the bytes straight to the path, bypassing the atomic save, so tests can plant damaged or
// leftover files. Binary mode keeps the bytes unchanged, and the stream closes on return, before
// the next read.
void write_raw(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

TEST(ConfigFile, RoundTripsEveryValueKind) {
    testing::TempDir dir;
    const auto path = dir.path() / "a.cfg";
    ConfigFile cfg;
    // This is the first positive integer a double cannot hold. A reader that went through double
    // would return 9007199254740992.
    cfg.set_value("run", "big", Json(int64_t{9007199254740993}));  // 2^53 + 1
    cfg.set_value("run", "min", Json(std::numeric_limits<int64_t>::min()));
    // The sum prints as 0.30000000000000004, so a writer that kept fewer than 17 significant
    // digits would read back a different number.
    cfg.set_value("run", "real", Json(0.1 + 0.2));
    // The file is read as lines of key=value, so the quotes and the line break inside the text
    // must be escaped on the way out.
    cfg.set_value("run", "text", Json("灵印 \"quoted\"\nnext line"));
    cfg.set_value("run", "list", Json::array({1, "二", 3.5, false}));
    Json nested = Json::object();
    // "z" goes in before "a", so a container or writer that sorted its keys would change the dump
    // compared below.
    nested["z"] = Json::object({{"inner", Json::array({1, 2})}});
    nested["a"] = 1;
    cfg.set_value("run", "nested", nested);
    cfg.set_value("meta", "flag", Json(true));
    ASSERT_TRUE(cfg.save(path));

    ConfigFile back;
    ASSERT_EQ(back.load(path), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(back.get_value("run", "big").get<int64_t>(), 9007199254740993);
    EXPECT_EQ(back.get_value("run", "min").get<int64_t>(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(back.get_value("run", "real").get<double>(), 0.1 + 0.2);
    EXPECT_EQ(back.get_value("run", "text"), cfg.get_value("run", "text"));
    EXPECT_EQ(back.get_value("run", "list"), cfg.get_value("run", "list"));
    EXPECT_EQ(back.get_value("run", "nested").dump(), nested.dump());  // key order kept
    EXPECT_EQ(back.section_keys("run"),
              (std::vector<std::string>{"big", "min", "real", "text", "list", "nested"}));
    EXPECT_EQ(back.get_value("meta", "missing", Json(7)), Json(7));
}

TEST(ConfigFile, GarbledFilesFailWithoutThrowing) {
    const std::string good = "[run]\nversion=1\nname=\"x\"\n";
    // Cutting three characters from the good text removes the x, its closing quote and the
    // newline, which leaves name=" open. The 200 nested arrays are balanced and fail only because
    // they are nested too deep.
    const std::vector<std::string> bad = {
        good.substr(0, good.size() - 3),  // truncated inside a string
        "\x01\x02\xff garbage",
        "version=1\n",                      // key before any section
        "[run\nversion=1\n",
        "[run]\nversion=\n",
        "[run]\nlist=[1,2\n",
        "[run]\ndeep=" + std::string(200, '[') + std::string(200, ']') + "\n",
    };
    for (const auto& text : bad) {
        ConfigFile cfg;
        EXPECT_FALSE(cfg.parse(text)) << text;
        // A failed parse keeps nothing. In the first entry the section header and version=1 are
        // valid, yet they must not remain as a half-read file.
        EXPECT_FALSE(cfg.has_section("run"));
    }
    ConfigFile ok;
    EXPECT_TRUE(ok.parse(good));
}

TEST(ConfigFile, BackupIsReadWhenMainIsGarbageAndGarbageIsSetAside) {
    testing::TempDir dir;
    const auto path = dir.path() / "save.cfg";
    ConfigFile first;
    first.set_value("meta", "points", Json(1));
    ASSERT_TRUE(first.save(path));
    ConfigFile second;
    second.set_value("meta", "points", Json(2));
    ASSERT_TRUE(second.save(path));  // the first becomes the backup

    write_raw(path, "[meta]\npoints=\x01garbage");
    ConfigFile cfg;
    bool unreadable = false;
    // The return value says where the data came from, while the flag reports separately that the
    // main file exists but could not be read.
    EXPECT_EQ(cfg.load_with_backup(path, &unreadable), ConfigFile::Source::Backup);
    EXPECT_TRUE(unreadable);
    EXPECT_EQ(cfg.get_value("meta", "points"), Json(1));

    // Saving over a damaged file keeps the damaged one aside and the backup intact.
    ConfigFile third;
    third.set_value("meta", "points", Json(3));
    ASSERT_TRUE(third.save(path));
    auto aside = path;
    aside += ".unreadable-1";
    EXPECT_TRUE(std::filesystem::exists(aside));
    ConfigFile bak;
    // Had the save turned the damaged main file into the backup, as it does with a readable one,
    // the last good copy (points=1) would have been lost.
    EXPECT_EQ(bak.load(backup_path_for(path)), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(bak.get_value("meta", "points"), Json(1));
}

TEST(AtomicFile, InterruptedSaveLeavesOldFileReadable) {
    testing::TempDir dir;
    const auto path = dir.path() / "run.cfg";
    ASSERT_TRUE(write_file_atomic(path, "[run]\nversion=1\n"));
    // A save that died before its rename leaves only a temporary file behind.
    auto tmp = path;
    tmp += ".tmp";
    // The text stops in the middle of a value, so loading it by mistake would fail instead of
    // passing unnoticed.
    write_raw(tmp, "[run]\nversion=");
    ConfigFile cfg;
    ASSERT_EQ(cfg.load(path), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(cfg.get_value("run", "version"), Json(1));
    // The next save replaces the stale temporary file.
    ASSERT_TRUE(write_file_atomic(path, "[run]\nversion=2\n"));
    ASSERT_EQ(cfg.load(path), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(cfg.get_value("run", "version"), Json(2));
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST(AtomicFile, MissingAndOversizedFilesAreNotRead) {
    testing::TempDir dir;
    EXPECT_FALSE(read_file(dir.path() / "none").has_value());
    const auto big = dir.path() / "big";
    // One byte over the limit is enough for a refusal. read_file gives an empty result for both a
    // missing and an oversized file; ConfigFile::load tells the two apart.
    write_raw(big, std::string(kMaxSaveFileBytes + 1, 'x'));
    EXPECT_FALSE(read_file(big).has_value());
    ConfigFile cfg;
    EXPECT_EQ(cfg.load(dir.path() / "none"), ConfigFile::LoadResult::Missing);
    EXPECT_EQ(cfg.load(big), ConfigFile::LoadResult::Unreadable);
}

TEST(Rng, StateRoundTripReproducesDraws) {
    Rng a(12345);
    // A draw before saving moves the state away from the seed, so the test cannot pass by merely
    // restarting from 12345.
    a.randi_range(1, 6);
    const uint64_t saved = a.state();
    std::vector<double> first;
    for (int i = 0; i < 20; ++i) first.push_back(static_cast<double>(a.randi_range(1, 6)) + a.randf());
    // Built without the seed, so the matching draws can only come from the restored state.
    Rng b;
    b.set_state(saved);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(first[static_cast<std::size_t>(i)], static_cast<double>(b.randi_range(1, 6)) + b.randf());
    }
}

TEST(Rng, RangesAreInclusiveAndRealsHalfOpen) {
    Rng r(7);
    // Seven slots let the values 1 to 6 index directly; slot 0 stays unused.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 6000; ++i) {
        const int64_t v = r.randi_range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[static_cast<std::size_t>(v)];
        const double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        const double g = r.randf_range(-2.0, 3.0);
        ASSERT_GE(g, -2.0);
        ASSERT_LT(g, 3.0);
    }
    // 6000 draws over six values average 1000 each, so a floor of 800 leaves wide room for chance
    // but catches an end value that is drawn too rarely. The fixed seed makes the outcome the same
    // on each run.
    for (int d = 1; d <= 6; ++d) EXPECT_GT(seen[static_cast<std::size_t>(d)], 800);
    EXPECT_EQ(r.randi_range(4, 4), 4);
    EXPECT_EQ(r.randi_range(5, 5), 5);
    // Bounds given in the wrong order are accepted and treated as the range 1 to 6.
    const int64_t swapped = r.randi_range(6, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 6);
}

TEST(GlobalRandom, SeedingMakesShufflesReproducible) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    seed_global_random(99);
    global_shuffle(a);
    // The first shuffle advanced the shared generator, so it is seeded again; without this the
    // second shuffle would continue the sequence.
    seed_global_random(99);
    global_shuffle(b);
    EXPECT_EQ(a, b);
}

TEST(Utf8, CountsCodePointsNotBytes) {
    EXPECT_EQ(utf8::length("命契工坊"), 4u);
    // The carriage return and the line feed count separately: a, 命, CR and LF make 4, although the
    // text is 6 bytes long.
    EXPECT_EQ(utf8::length("a命\r\n"), 4u);
    EXPECT_EQ(utf8::length("\xe5\x91"), 2u);  // a cut character counts its stray bytes
    // Start and count are in code points, so no character is cut in the middle. A start beyond the
    // end gives empty text rather than an error.
    EXPECT_EQ(utf8::substr("岚纸星桥", 1, 2), "纸星");
    EXPECT_EQ(utf8::substr("岚纸", 5, 2), "");
    EXPECT_EQ(utf8::format("%s需%d灵印", "契约", 90), "契约需90灵印");
}

TEST(JsonGetters, NeverThrowOnMissingOrWrongKinds) {
    const Json rec = {{"n", 5}, {"r", 2.5}, {"t", "名"}, {"b", true}, {"o", {{"x", 1}}}, {"neg", -2.5},
                      {"huge", 1e300}};
    EXPECT_EQ(jint(rec, "n"), 5);
    EXPECT_EQ(jint(rec, "r"), 3);     // half away from zero
    EXPECT_EQ(jint(rec, "neg"), -3);
    // 1e300 does not fit in int64_t, and casting it directly would be undefined behaviour, so the
    // getter has to stop at the maximum.
    EXPECT_EQ(jint(rec, "huge"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(jint(rec, "t", 9), 9);
    EXPECT_EQ(jint(Json("not an object"), "n", 4), 4);
    // A number is not turned into text: a value of the wrong kind gives the caller's default, just
    // as a missing one does.
    EXPECT_EQ(jtext(rec, "n", "d"), "d");
    EXPECT_EQ(jtext(rec, "t"), "名");
    EXPECT_TRUE(jbool(rec, "b"));
    EXPECT_EQ(jobject(rec, "t"), Json::object());
    EXPECT_EQ(jobject(rec, "o")["x"], 1);
    EXPECT_EQ(jarray(rec, "o"), Json::array());
    EXPECT_DOUBLE_EQ(jreal(rec, "n"), 5.0);
}

TEST(OrderedMap, KeepsFirstInsertionOrder) {
    OrderedMap<int64_t> m;
    m.set("reroll", 1);
    m.set("last_cut", 2);
    // Setting an existing key replaces its value but keeps its place, so "reroll" stays first with
    // the value 3.
    m.set("reroll", 3);
    // The bracket operator adds a missing key at the end, starting from 0, so this leaves it at 1.
    m["black_market"] += 1;
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"reroll", "last_cut", "black_market"}));
    EXPECT_EQ(m.get("reroll"), 3);
    // Unlike the brackets, get does not insert: "missing" does not appear in the key list checked
    // after the erase.
    EXPECT_EQ(m.get("missing"), 0);
    EXPECT_TRUE(m.erase("last_cut"));
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"reroll", "black_market"}));
}

TEST(Hash, Fnv1aIsUnsignedAndStable) {
    // Both expected results have the top bit set, so a slip into signed arithmetic or a signed
    // return type would be noticed.
    EXPECT_EQ(fnv1a64(""), 14695981039346656037ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
TEST(Saturating, StopsAtTheEndsInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t a, b, sum, diff;
    };
    // In the last row the sum needs no clamping, since kMax + kMin is exactly -1, while the
    // difference would be far above kMax and stops there.
    const Case cases[] = {
        {2, 3, 5, -1},
        {kMax, 1, kMax, kMax - 1},
        {kMin, -1, kMin, kMin + 1},
        {0, kMin, kMin, kMax},  // -kMin does not exist: the difference stops at the top
        {kMax, kMin, -1, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(saturating_sub(c.a, c.b), c.diff) << c.a << " - " << c.b;
    }
}
}  // namespace cindermoth

namespace cindermoth {
namespace {

using testing::SaveStepHookGuard;
using testing::TempDir;

// A failed read becomes a marker text, so the comparison fails with a readable message instead of
// an exception.
std::string read_all(const std::filesystem::path& p) { return read_file(p).value_or("<unreadable>"); }

// What a folder holds, sorted by name.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted before being compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, TwoWritersInOneFolderNeverShareATemporaryFile) {
    TempDir dir;
    const auto path = dir.path() / "save.cfg";
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=0\n"));
    // Writer A stops just before its rename; writer B saves in full meanwhile,
    // as a second copy of the game would.
    bool b_saved = false;
    bool inside = false;
    // The hook also runs for writer B's own steps. Without the `inside` flag, B's rename would
    // start yet another B, and so on without end; `b_saved` keeps a later rename from starting a
    // second one.
    SaveStepHookGuard guard([&](SaveStep step) {
        if (step == SaveStep::Rename && !inside && !b_saved) {
            inside = true;
            b_saved = write_file_atomic(path, "[meta]\npoints=2\n");
            inside = false;
        }
        return 0;
    });
    // When B starts, A has its backup done and its new content staged. B backs up the same
    // points=0 and renames 2 into place, then A renames 66 over it, so the 2 survives in neither
    // file.
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=66\n"));
    EXPECT_TRUE(b_saved);
    // A's own content arrives whole, not B's and not a truncated mix.
    EXPECT_EQ(read_all(path), "[meta]\npoints=66\n");
    // Both took the file they found as the backup.
    EXPECT_EQ(read_all(backup_path_for(path)), "[meta]\npoints=0\n");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"save.cfg", "save.cfg.bak"}));
}

// Two writers whose save links lead to one main file: the other one has just
// made the backup a link to that same file, so the rename of the staged
// backup over it does nothing and succeeds.
TEST(AtomicFile, ABackupThatAlreadyIsTheMainFileLeavesNoStagedName) {
    TempDir dir;
    const auto path = dir.path() / "save.cfg";
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=1\n"));
    bool linked = false;
    SaveStepHookGuard guard([&](SaveStep step) {
        // The flag matters because create_hard_link throws if the name is already taken. The
        // backup name is still free here, as the first save had no older file to keep.
        if (step == SaveStep::Link && !linked) {
            linked = true;
            std::filesystem::create_hard_link(path, backup_path_for(path));
        }
        return 0;
    });
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=2\n"));
    EXPECT_EQ(read_all(path), "[meta]\npoints=2\n");
    EXPECT_EQ(read_all(backup_path_for(path)), "[meta]\npoints=1\n");
    // Since a rename between two names of one file removes neither, the save must delete the
    // staged name itself; otherwise it would show up here as a third entry.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"save.cfg", "save.cfg.bak"}));
}

TEST(AtomicFile, BackupCopyReplacesALinkInsteadOfWritingThroughIt) {
    TempDir dir;
    const auto path = dir.path() / "save.cfg";
    const auto victim = dir.path() / "elsewhere.txt";
    write_raw(victim, "someone else's file");
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=1\n"));
    // Opening the backup name for writing would follow this link and overwrite the unrelated file.
    // Renaming a finished copy over the name replaces the link itself.
    std::filesystem::create_symlink(victim, backup_path_for(path));
    // A file system without hard links: the backup has to be a copy.
    SaveStepHookGuard guard([](SaveStep step) { return step == SaveStep::Link ? EPERM : 0; });
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=2\n"));
    EXPECT_EQ(read_all(victim), "someone else's file");
    EXPECT_FALSE(std::filesystem::is_symlink(backup_path_for(path)));
    EXPECT_EQ(read_all(backup_path_for(path)), "[meta]\npoints=1\n");
    EXPECT_EQ(read_all(path), "[meta]\npoints=2\n");
}

TEST(AtomicFile, ASaveFileThatIsALinkStaysALink) {
    TempDir dir;
    const auto synced = dir.path() / "synced";
    std::filesystem::create_directories(synced);
    const auto target = synced / "save.cfg";
    write_raw(target, "[meta]\npoints=1\n");
    const auto path = dir.path() / "save.cfg";
    // The target is relative, so it resolves from the folder the link stands in, not from the
    // working directory.
    std::filesystem::create_symlink(std::filesystem::path("synced") / "save.cfg", path);

    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=2\n"));
    // Renaming onto the link's own path would replace it with a plain file, so the rename must
    // happen at the target. The second save also shows that the backup follows: points=2 ends up
    // beside the target.
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=3\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_all(target), "[meta]\npoints=3\n");
    // The backup lives beside the file it backs up, and is found through the link.
    EXPECT_EQ(backup_path_for(path), synced / "save.cfg.bak");
    EXPECT_EQ(read_all(synced / "save.cfg.bak"), "[meta]\npoints=2\n");

    // A damaged target is set aside beside itself; the link is left alone.
    write_raw(target, "[meta]\npoints=\x01");
    EXPECT_TRUE(set_aside_unreadable(path));
    // is_symlink examines the link itself, so the check holds whether or not the target still
    // exists.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_all(synced / "save.cfg.unreadable-1"), "[meta]\npoints=\x01");
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=4\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_all(target), "[meta]\npoints=4\n");
}

TEST(AtomicFile, AFailedStepKeepsTheOldFileAndSaysWhy) {
    const struct {
        SaveStep step;
        int error;
    } cases[] = {{SaveStep::Create, EACCES}, {SaveStep::Write, ENOSPC}, {SaveStep::Sync, EIO},
                 {SaveStep::Rename, EROFS}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.path() / "save.cfg";
        ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=1\n"));
        // Installed after the first save, so that one succeeds and only the second meets the
        // error. An errno value returned by the hook makes the step fail with it, and 0 lets it go
        // on.
        SaveStepHookGuard guard([&](SaveStep step) { return step == c.step ? c.error : 0; });
        std::error_code error;
        EXPECT_FALSE(write_file_atomic(path, "[meta]\npoints=2\n", true, &error));
        EXPECT_EQ(error.value(), c.error);
        EXPECT_EQ(read_all(path), "[meta]\npoints=1\n");
        // No temporary file is left behind by the failed save.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1 + (c.step == SaveStep::Rename));
    }
}

TEST(AtomicFile, LeftoverTemporariesOfAKilledSaveCanBeCleared) {
    TempDir dir;
    const auto path = dir.path() / "save.cfg";
    ASSERT_TRUE(write_file_atomic(path, "[meta]\npoints=1\n"));
    // Temporaries are recognised by the .tmp- part after the save name or the backup name. Both
    // forms must go, while a file without it stays.
    write_raw(dir.path() / "save.cfg.tmp-123-4-5678", "[meta]\npoi");
    write_raw(dir.path() / "save.cfg.bak.tmp-123-5-5678", "[meta]\npoi");
    write_raw(dir.path() / "notes.txt", "kept");
    remove_leftover_temporaries(dir.path());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.cfg.tmp-123-4-5678"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.cfg.bak.tmp-123-5-5678"));
}

TEST(ConfigFile, AByteOrderMarkInFrontIsSkipped) {
    ConfigFile cfg;
    // These three bytes are the UTF-8 byte order mark. If they were kept, the first line would not
    // begin with a bracket and points would come before any section.
    ASSERT_TRUE(cfg.parse("\xEF\xBB\xBF[meta]\npoints=66\n"));
    EXPECT_EQ(cfg.get_value("meta", "points"), Json(66));
    EXPECT_EQ(cfg.section_keys("meta"), std::vector<std::string>{"points"});
}

TEST(ConfigFile, AValueTooDeepToReadBackIsRefusedWhenSet) {
    // Arrays and objects alternate so that both kinds count towards the depth: 1 gives [1], 2
    // gives {"k":[1]} and 3 gives [{"k":[1]}].
    auto nested = [](std::size_t depth) {
        Json v = 1;
        for (std::size_t i = 0; i < depth; ++i) v = (i % 2 == 0) ? Json::array({v}) : Json{{"k", v}};
        return v;
    };
    TempDir dir;
    const auto path = dir.path() / "a.cfg";
    ConfigFile cfg;
    EXPECT_TRUE(cfg.set_value("run", "deepest", nested(ConfigFile::kMaxDepth)));
    // Refusing one level too many at this point keeps it out of the file, where a single
    // unreadable value would make the whole load fail.
    EXPECT_FALSE(cfg.set_value("run", "too_deep", nested(ConfigFile::kMaxDepth + 1)));
    EXPECT_FALSE(cfg.has_key("run", "too_deep"));
    ASSERT_TRUE(cfg.save(path));
    ConfigFile back;
    ASSERT_EQ(back.load(path), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(back.get_value("run", "deepest"), nested(ConfigFile::kMaxDepth));
}

}  // namespace
}  // namespace cindermoth

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/platform/data_lock.h"

namespace cindermoth {
namespace {

// A second copy of the game, in a child process: it takes the folder's lock,
// reports what it got through the pipe, then waits to be killed.
// `as_other` runs first in the child (to become another account).
pid_t start_other_copy(const std::filesystem::path& dir, DataFolderLock::State& got,
                       void (*as_other)() = nullptr) {
    int fds[2];
    // A failed pipe or fork returns -1, which is why callers assert that the pid is above 0 before
    // using it. Passing -1 to kill would signal every process the caller is allowed to signal.
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The account change has to come before the acquire, so that the lock file is opened with
        // the other account's rights.
        if (as_other) as_other();
        DataFolderLock lock;
        const char state = static_cast<char>(lock.acquire(dir));
        [[maybe_unused]] auto n = ::write(fds[1], &state, 1);
        // The child must not return, or it would carry on running the parent's tests. pause ends
        // after a handled signal, hence the loop, and the lock object stays alive until the
        // process is killed.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    // The read blocks until the child has tried for the lock, so the parent cannot get ahead of
    // it. If the child dies first, the closed pipe ends the read and the -1 remains.
    char state = -1;
    [[maybe_unused]] auto n = ::read(fds[0], &state, 1);
    ::close(fds[0]);
    got = static_cast<DataFolderLock::State>(state);
    return pid;
}

void kill_copy(pid_t pid) {
    ::kill(pid, SIGKILL);
    // Waiting is part of the kill: SIGKILL only requests the end, and until the child is reaped
    // its pid still exists, so a check of whether the holder is alive could still find it.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// With the system lock, and with the pid file that stands in for it where
// the file system refuses locks (a killed holder's file is stale).
TEST(DataFolderLock, OneCopyAtATimeAndACrashedCopyLeavesNoLock) {
    // With 0 the system lock is used as usual; with ENOLCK the hook makes it fail, which leaves
    // the pid file to do the work. The hook was installed before the fork, so the child inherits
    // it.
    for (const int refusal : {0, ENOLCK}) {
        testing::TempDir dir;
        testing::SaveStepHookGuard locks([&](SaveStep step) { return step == SaveStep::Lock ? refusal : 0; });
        DataFolderLock::State other{};
        const pid_t first = start_other_copy(dir.path(), other);
        ASSERT_GT(first, 0);
        EXPECT_EQ(other, DataFolderLock::State::Held) << refusal;

        DataFolderLock mine;
        EXPECT_EQ(mine.acquire(dir.path()), DataFolderLock::State::HeldByOther) << refusal;
        EXPECT_FALSE(mine.held());

        // Killed with the lock held, as a crash would end it: the lock goes with it.
        kill_copy(first);
        // The same object that was refused above tries again, so a failed acquire must leave it
        // ready for another attempt.
        EXPECT_EQ(mine.acquire(dir.path()), DataFolderLock::State::Held) << refusal;

        // Now the roles are swapped: this process holds the lock and the child is the one refused.
        const pid_t second = start_other_copy(dir.path(), other);
        ASSERT_GT(second, 0);
        EXPECT_EQ(other, DataFolderLock::State::HeldByOther) << refusal;
        kill_copy(second);
        // A clean quit leaves no pid file behind.
        mine.release();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / DataFolderLock::kPidFileName)) << refusal;
    }
}

TEST(DataFolderLock, TakingTheLockClearsWhatAKilledSaveLeft) {
    testing::TempDir dir;
    write_raw(dir.path() / "cindermoth_save.cfg", "[meta]\npoints=1\n");
    write_raw(dir.path() / "cindermoth_save.cfg.tmp-99-1-1", "[meta]\npoi");
    DataFolderLock lock;
    // Clearing belongs to taking the lock, because a temporary file might otherwise be part of a
    // save another copy is still writing.
    ASSERT_EQ(lock.acquire(dir.path()), DataFolderLock::State::Held);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "cindermoth_save.cfg"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "cindermoth_save.cfg.tmp-99-1-1"));
}

namespace fs = std::filesystem;

// The second copy belongs to an account that may not write the first one's
// lock file: as root the child becomes "nobody"; otherwise the file is made
// read-only, which stops its owner as well.
TEST(DataFolderLock, AnotherAccountsCopyFindsTheLockHeld) {
    testing::TempDir dir;
    // Others may enter and read the folder but not create files in it, so the child can reach the
    // lock file even after it has changed account.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    DataFolderLock mine;
    ASSERT_EQ(mine.acquire(dir.path()), DataFolderLock::State::Held);
    const bool root = ::geteuid() == 0;
    // Done after the acquire, which needs to write the file. A changed mode affects later opens
    // and not the descriptor already held. Root ignores these bits, hence the separate route for
    // it.
    if (!root) fs::permissions(dir.path() / DataFolderLock::kFileName, fs::perms::owner_read);
    DataFolderLock::State other{};
    // The plus sign turns the lambda into a plain function pointer, which the conditional needs to
    // find a common type with nullptr.
    const pid_t pid = start_other_copy(dir.path(), other, root ? +[] {
        // The group goes first: once the user id is no longer root, the process may not change its
        // group any more.
        [[maybe_unused]] int g = ::setgid(65534);
        [[maybe_unused]] int u = ::setuid(65534);
    } : nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(other, DataFolderLock::State::HeldByOther);
    kill_copy(pid);
}

// Saves linked into one place, whichever folders the links stand in, are
// guarded by one lock: the first copy holds it, the second is refused.
TEST(DataFolderLock, DataFoldersWhoseSavesLinkToOneFileExcludeEachOther) {
    // The last two cases share one layout and differ in who comes first. The folder with the link
    // and the folder with the real file must meet at the same lock in either order.
    const struct {
        const char* name;
        const char* real;         // the one real save file, under the root
        const char* links[2][2];  // link, its target as written
        const char* first;
        const char* second;
    } cases[] = {
        {"both link into a synced folder",
         "synced/cindermoth_run_save.cfg",
         {{"a/cindermoth_run_save.cfg", "../synced/cindermoth_run_save.cfg"},
          {"b/cindermoth_run_save.cfg", "../synced/cindermoth_run_save.cfg"}},
         "a",
         "b"},
        {"one links into the other's folder",
         "b/cindermoth_save.cfg",
         {{"a/cindermoth_save.cfg", "../b/cindermoth_save.cfg"}, {nullptr, nullptr}},
         "a",
         "b"},
        {"the other way round",
         "b/cindermoth_save.cfg",
         {{"a/cindermoth_save.cfg", "../b/cindermoth_save.cfg"}, {nullptr, nullptr}},
         "b",
         "a"},
    };
    for (const auto& c : cases) {
        testing::TempDir root;
        for (const char* folder : {"a", "b", "synced"}) fs::create_directories(root.path() / folder);
        write_raw(root.path() / c.real, "[meta]\npoints=100\n");
        for (const auto& link : c.links) {
            // Targets are stored as written and resolve from the link's folder, so ../synced seen
            // from a leads to synced under the root. A null name marks an unused slot.
            if (link[0]) fs::create_symlink(link[1], root.path() / link[0]);
        }
        DataFolderLock::State other{};
        const pid_t pid = start_other_copy(root.path() / c.first, other);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(other, DataFolderLock::State::Held) << c.name;
        DataFolderLock mine;
        EXPECT_EQ(mine.acquire(root.path() / c.second), DataFolderLock::State::HeldByOther) << c.name;
        kill_copy(pid);
        // Success after the kill shows that the refusal came from the other copy and not from the
        // links themselves.
        EXPECT_EQ(mine.acquire(root.path() / c.second), DataFolderLock::State::Held) << c.name;
    }
}

TEST(DataFolderLock, TakingTheLockClearsAKilledSavesTemporariesBesideALinkedTarget) {
    testing::TempDir root;
    const fs::path data = root.path() / "data";
    const fs::path synced = root.path() / "synced";
    fs::create_directories(data);
    fs::create_directories(synced);
    write_raw(synced / "p.cfg", "[meta]\npoints=1\n");
    // Link and target have different names, so leftovers must be looked for under the target's
    // name, p.cfg, and not under the name the game uses.
    fs::create_symlink(synced / "p.cfg", data / "cindermoth_save.cfg");
    // The first three are what saves of p.cfg and its backup can leave, including the plain .tmp
    // form. The last two look alike but start with other files' names.
    for (const char* name : {"p.cfg.tmp-99-1-1", "p.cfg.bak.tmp-99-1-2", "p.cfg.tmp", "notes.txt.tmp-5",
                             "other.cfg.tmp-1-1-1"}) {
        write_raw(synced / name, "[meta]\npoi");
    }
    DataFolderLock lock;
    // Taking the lock also creates cindermoth.lock beside the linked target, which is why that
    // name appears in the expected listing.
    ASSERT_EQ(lock.acquire(data), DataFolderLock::State::Held);
    // Only what a save of p.cfg makes goes; the folder's other files stay.
    EXPECT_EQ(names_in(synced), (std::vector<std::string>{"cindermoth.lock", "notes.txt.tmp-5",
                                                          "other.cfg.tmp-1-1-1", "p.cfg"}));
}

}  // namespace
}  // namespace cindermoth
