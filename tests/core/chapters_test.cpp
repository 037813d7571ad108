/*
 * Checks the story chapters of four characters on three tables, from the text helpers up to the
 * way a run offers them. The first tests pin how a record is built. The middle ones call
 * character_story_event with flags and truth as plain arguments, so they need no game, and compare
 * the results with character_cases, the expectations they share. The length and repetition tests
 * read each chapter in both openings. The ChapterFlow fixture then drives a ScratchGame, where
 * offering a chapter marks it seen and a choice writes the flags and truth that shape later
 * chapters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/chapters_common.h"
#include "core/data/characters.h"
#include "core/data/major_talents.h"
#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using story_text::character_story_event;

const std::vector<std::string> kModes = {"scratch", "poker", "mahjong"};

// Any mode other than the two card tables gets the digit form, as in the code under test:
// ("qin_jiu", "poker", 3) gives "qin_jiu_poker_3", while "scratch" gives "qin_jiu_chapter_3".
std::string expected_id(const std::string& character, const std::string& mode, int64_t chapter) {
    const std::string form = mode == "poker" ? "_poker_" : mode == "mahjong" ? "_mahjong_" : "_chapter_";
    return character + form + std::to_string(chapter);
}

// The opening is the part of a description that flags and truth can change. A description without
// a blank line comes back whole, because find then returns npos and substr takes everything.
std::string first_paragraph(const Json& record) {
    const std::string desc = jtext(record, "desc");
    return desc.substr(0, desc.find("\n\n"));
}

// Stores the boolean true, since story_flag_set does not count a 1 or the text "true" as a set
// flag.
Json flags_of(std::initializer_list<const char*> set) {
    Json flags = Json::object();
    for (const char* f : set) flags[f] = true;
    return flags;
}

// ---- Record builders -------------------------------------------------------

TEST(ChapterRecords, ParagraphsAndChapterNumbers) {
    EXPECT_EQ(story_text::_story_paragraphs({}), "");
    EXPECT_EQ(story_text::_story_paragraphs({"甲"}), "甲");
    EXPECT_EQ(story_text::_story_paragraphs({"甲", "乙", "丙"}), "甲\n\n乙\n\n丙");

    // The number is read from the end of the id and is not limited to the six chapters, as the 12
    // shows. An id with nothing numeric at its end gives 0 instead of failing.
    const std::vector<std::pair<std::string, int64_t>> ids = {
        {"gu_yan_chapter_1", 1}, {"luo_banxian_mahjong_6", 6}, {"qin_jiu_poker_12", 12},
        {"qin_jiu_poker_", 0},   {"plain", 0},                 {"gu_yan_poker_abc", 0},
    };
    for (const auto& [id, number] : ids) EXPECT_EQ(story_text::_story_chapter_from_id(id), number) << id;
}

TEST(ChapterRecords, NotesFollowModeAndCharacterPrefix) {
    EXPECT_EQ(story_text::_story_extension("gu_yan_chapter_3"), "");
    // Outside 1 to 6 only the character note is left; an unknown prefix keeps only the layer note.
    const std::string character = story_text::_character_mode_story_extension("gu_yan_poker_7");
    // Stops here if the note is empty; otherwise the comparisons below could hold between two
    // empty strings and show nothing.
    ASSERT_FALSE(character.empty());
    EXPECT_EQ(story_text::_story_extension("gu_yan_poker_7"), character);
    const std::string layer = story_text::_poker_story_extension("nobody_poker_2");
    ASSERT_NE(layer.find("\n\n"), std::string::npos);  // two paragraphs
    EXPECT_EQ(story_text::_story_extension("nobody_poker_2"), layer);
    // With a known character and a chapter from 1 to 6 both notes apply: the layer note comes
    // first, then a blank line, then the character note. The chapter tests below rely on this
    // being the exact tail of a description.
    EXPECT_EQ(story_text::_story_extension("gu_yan_poker_2"), layer + "\n\n" + character);
    // The tile notes are their own, and each character and layer has its own note.
    EXPECT_NE(story_text::_mahjong_story_extension("gu_yan_mahjong_2"), layer);
    // Equal notes collapse in the set, so the final count of 8, four characters times two tables,
    // holds only if every note differs from the others.
    std::set<std::string> notes;
    for (const char* c : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        for (const char* m : {"_poker_1", "_mahjong_1"}) {
            const std::string note = story_text::_character_mode_story_extension(std::string(c) + m);
            EXPECT_FALSE(note.empty()) << c << m;
            notes.insert(note);
        }
    }
    EXPECT_EQ(notes.size(), 8u);
}

TEST(ChapterRecords, StoryEventAddsSkipWeightMarkAndNotes) {
    const Json choice = story_text::_story_choice("看", "真相推进一步。", "后记", Json{{"truth", 1}});
    // One authored choice goes in and two come out, because the builder appends the skip choice at
    // the end. Later tests lean on that order: authored choices at 0 to 2, the skip at 3.
    const Json digit = story_text::_story_event("gu_yan_chapter_2", "顾砚：题", "正文", {choice});
    EXPECT_EQ(digit["desc"], "正文");
    EXPECT_EQ(digit["weight"], 999);
    EXPECT_EQ(digit["story_event"], true);
    ASSERT_EQ(digit["choices"].size(), 2u);
    EXPECT_EQ(digit["choices"][0], choice);
    const Json& skip = digit["choices"][1];
    EXPECT_EQ(skip["text"], "跳过这段");
    // The effects have to be present but empty, so that skipping goes through the same path as any
    // other choice and still changes nothing.
    EXPECT_TRUE(skip["effects"].is_object() && skip["effects"].empty());
    EXPECT_FALSE(jtext(skip, "result").empty());
    EXPECT_FALSE(jtext(skip, "after").empty());

    const Json tile = story_text::_story_event("gu_yan_mahjong_4", "顾砚：题", "正文", {choice});
    // A digit chapter gets no notes, so its description above is the bare text; a tile chapter
    // gets them joined on after a blank line.
    EXPECT_EQ(tile["desc"], "正文\n\n" + story_text::_story_extension("gu_yan_mahjong_4"));
}

TEST(ChapterRecords, FlagsCountOnlyWhenExactlyTrue) {
    // Each kind of value that might be taken for true is tried: false, the number 1, the text
    // "true" and a key that is not there. A flags value that is not an object at all also reads as
    // not set.
    const Json flags = {{"on", true}, {"off", false}, {"one", 1}, {"text", "true"}};
    EXPECT_TRUE(story_text::story_flag_set(flags, "on"));
    for (const char* f : {"off", "one", "text", "missing"}) EXPECT_FALSE(story_text::story_flag_set(flags, f)) << f;
    EXPECT_FALSE(story_text::story_flag_set(Json::array(), "on"));
}

TEST(ChapterRecords, DispatchByModeThenCharacter) {
    const Json none = Json::object();
    // Any mode but the two card tables is served by the digit chapters.
    EXPECT_EQ(jtext(character_story_event("gu_yan", 1, "weird", none, 0), "id"), "gu_yan_chapter_1");
    for (const std::string& mode : kModes) {
        EXPECT_TRUE(character_story_event("nobody", 1, mode, none, 0).empty()) << mode;
        EXPECT_TRUE(character_story_event("", 1, mode, none, 0).empty()) << mode;
        // The chapters run from 1 to 6. The numbers just outside that range and a negative one
        // give an empty record, which callers take as no chapter.
        for (const int64_t chapter : {0, 7, -1}) {
            EXPECT_TRUE(character_story_event("gu_yan", chapter, mode, none, 0).empty()) << mode << chapter;
        }
    }
}

// ---- The characters' chapters ------------------------------------------------

std::set<std::string> known_effect_ids() {
    // Collects both the ids of the talents, major talents and characters and the keys inside their
    // effects, because the upgrade map of a chapter may name either kind. An upgrade missing from
    // this set would be one that no catalog knows.
    std::set<std::string> ids;
    for (const auto& list : {catalogs::scratch_talent_catalog(), catalogs::poker_talent_catalog(),
                             catalogs::mahjong_talent_catalog(), catalogs::major_talent_catalog(),
                             catalogs::character_catalog()}) {
        for (const Json& record : list) {
            ids.insert(jtext(record, "id"));
            // Kept in a local so that begin and end in the loop belong to the same object.
            const Json effects = jobject(record, "effects");
            for (auto it = effects.begin(); it != effects.end(); ++it) ids.insert(it.key());
        }
    }
    return ids;
}

// What the tests expect of one character, written out by hand instead of being read from the
// chapters. A chapter that gains or loses a flag or a point of truth therefore needs its row
// changed too.
struct CharacterCase {
    std::string id;
    std::string name;
    std::set<std::string> flags;                // every flag a later chapter reads
    std::map<std::string, int64_t> truth;       // the most truth one pass through a table can earn
};

// Built on the first call and shared from then on; callers get a reference to the one constant
// list, so holding references to its rows is fine for the whole run. Flags of the card tables
// carry "_poker_" or "_mahjong_" in their names and digit flags carry neither, which the test on
// other tables' flags uses to sort them.
const std::vector<CharacterCase>& character_cases() {
    static const std::vector<CharacterCase> cases = {
        {"gu_yan",
         "顾砚",
         {"gu_seal_traced", "gu_saved_clerk", "gu_poker_red_book", "gu_poker_blank_file",
          "gu_poker_split_court_paint", "gu_poker_low_name_appendix", "gu_poker_refused_appraisal",
          "gu_mahjong_traced_winds", "gu_mahjong_exposed_black_umbrella", "gu_mahjong_named_children",
          "gu_mahjong_split_four_gates", "gu_mahjong_denied_proxy_ledger"},
         {{"scratch", 7}, {"poker", 6}, {"mahjong", 6}}},
        {"qin_jiu",
         "秦九",
         {"qin_kept_chip", "qin_poker_dealer_named", "qin_poker_refused_bottom", "qin_poker_cut_portrait",
          "qin_poker_returned_heart", "qin_poker_warned_newcomers", "qin_mahjong_zhao_wait",
          "qin_mahjong_broke_waiting_seat", "qin_mahjong_broke_zhong", "qin_mahjong_admitted_wrong",
          "qin_mahjong_stopped_young_player"},
         {{"scratch", 7}, {"poker", 5}, {"mahjong", 4}}},
        {"shen_wantang",
         "沈晚棠",
         {"shen_tied_badge", "shen_poker_queen_card", "shen_poker_refused_badge_print", "shen_poker_erased_crown",
          "shen_poker_refused_inheritance_contract", "shen_poker_public_contract", "shen_poker_saved_nameless_seat",
          "shen_mahjong_mother_set", "shen_mahjong_father_winds", "shen_mahjong_blank_start",
          "shen_mahjong_test_blank_house"},
         {{"scratch", 7}, {"poker", 5}, {"mahjong", 6}}},
        {"luo_banxian",
         "洛半仙",
         {"luo_saw_lu", "luo_poker_copied_lines", "luo_poker_ghost_eye", "luo_poker_admitted_wrong_hex",
          "luo_poker_tore_old_talisman", "luo_poker_refused_divination", "luo_mahjong_zhong_eye",
          "luo_mahjong_lit_three_lamps", "luo_mahjong_refused_fill", "luo_mahjong_collected_broken_tiles",
          "luo_mahjong_heard_all"},
         {{"scratch", 6}, {"poker", 6}, {"mahjong", 6}}},
    };
    return cases;
}

// Looks through the digit, poker and tile talents in that order and returns the name of the first
// record with this id. Major talents are not searched, as the ids asked for here are ordinary
// talents tied to one character.
std::string talent_name(const std::string& id) {
    for (const auto& list : {catalogs::scratch_talent_catalog(), catalogs::poker_talent_catalog(),
                             catalogs::mahjong_talent_catalog()}) {
        for (const Json& t : list) {
            if (jtext(t, "id") == id) return jtext(t, "name");
        }
    }
    return "";
}

TEST(CharacterChapters, EveryChapterIsWellFormed) {
    const std::set<std::string> effect_ids = known_effect_ids();
    // The full list of effect keys a choice may use. A chapter that brings in a new kind of effect
    // has to add its key here.
    const std::set<std::string> keys = {"truth", "story_flag", "upgrade", "gold", "debt_extra", "stage_points",
                                        "loan_limit_bonus"};
    // One talent for each character that the shop knows by name. When a choice grants it, the
    // result line has to contain that name, so renaming the talent in the catalog means changing
    // the chapter text as well.
    const std::set<std::string> exclusive = {"gu_yan_old_ledger_winds", "qin_jiu_leave_table_token",
                                             "shen_wantang_blank_house", "luo_banxian_three_lamps"};
    for (const CharacterCase& who : character_cases()) {
        // Titles open with the name the character choice shows.
        std::string catalog_name;
        for (const Json& c : catalogs::character_catalog()) {
            if (jtext(c, "id") == who.id) catalog_name = jtext(c, "name");
        }
        EXPECT_EQ(catalog_name, who.name);
        for (const std::string& mode : kModes) {
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                SCOPED_TRACE(who.id + " " + mode + " " + std::to_string(chapter));
                // No flags and no truth give the default form of the chapter. That is enough for
                // this test, because the openings test shows that the choices and the rest of the
                // text do not depend on either.
                const Json record = character_story_event(who.id, chapter, mode, Json::object(), 0);
                EXPECT_EQ(jtext(record, "id"), expected_id(who.id, mode, chapter));
                const std::string prefix = who.name + "：";
                // rfind with start position 0 can match only at the very beginning, so this is a
                // test for the prefix. The next check wants something after it, so a title made of
                // the name alone fails.
                EXPECT_EQ(jtext(record, "title").rfind(prefix, 0), 0u);
                EXPECT_GT(jtext(record, "title").size(), prefix.size());
                const std::string notes = story_text::_story_extension(jtext(record, "id"));
                const std::string desc = jtext(record, "desc");
                if (mode == "scratch") {
                    EXPECT_TRUE(notes.empty());
                } else {
                    // Guards the subtraction in the next line: sizes are unsigned, and a
                    // description shorter than its notes would wrap to a huge start position.
                    ASSERT_GT(desc.size(), notes.size());
                    EXPECT_EQ(desc.substr(desc.size() - notes.size()), notes);
                }
                const Json choices = jarray(record, "choices");
                // Three authored choices and the appended skip. The loop below indexes 0 to 2, so
                // a wrong count has to stop the test before that.
                ASSERT_EQ(choices.size(), 4u);
                EXPECT_EQ(choices[3]["text"], "跳过这段");
                for (int i = 0; i < 3; ++i) {
                    const Json& c = choices[i];
                    EXPECT_FALSE(jtext(c, "text").empty());
                    EXPECT_FALSE(jtext(c, "after").empty());
                    const std::string result = jtext(c, "result");
                    // The full stop "。" takes three bytes in UTF-8. The result is therefore
                    // compared by its last three bytes, and anything shorter is stopped here
                    // before the subtraction.
                    ASSERT_GE(result.size(), 3u);
                    EXPECT_EQ(result.substr(result.size() - 3), "。") << result;
                    const Json effects = jobject(c, "effects");
                    EXPECT_FALSE(effects.empty());
                    for (auto it = effects.begin(); it != effects.end(); ++it) {
                        EXPECT_TRUE(keys.count(it.key())) << it.key();
                    }
                    const Json upgrades = jobject(effects, "upgrade");
                    for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
                        // Catches a misspelt upgrade id, which would otherwise be text that
                        // nothing in the catalogs answers to.
                        EXPECT_TRUE(effect_ids.count(it.key())) << it.key();
                        // A character's own talent is announced by the name the shop shows.
                        if (exclusive.count(it.key())) {
                            EXPECT_NE(result.find(talent_name(it.key())), std::string::npos) << result;
                        }
                    }
                }
            }
        }
    }
}

TEST(CharacterChapters, FlagsSetAreExactlyTheFlagsRead) {
    for (const CharacterCase& who : character_cases()) {
        // Gathered across all three tables, so one flag may be set by a single choice in the whole
        // story of a character. The skip choice carries no effects and falls out at the empty
        // check.
        std::set<std::string> set_flags;
        for (const std::string& mode : kModes) {
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                const Json record = character_story_event(who.id, chapter, mode, Json::object(), 0);
                for (const Json& c : jarray(record, "choices")) {
                    const std::string flag = jtext(jobject(c, "effects"), "story_flag");
                    if (flag.empty()) continue;
                    EXPECT_TRUE(set_flags.insert(flag).second) << "set twice: " << flag;
                }
            }
        }
        // Works in both directions: a flag that a choice sets but the row does not list fails, and
        // so does a listed flag that no choice sets, since a chapter waiting for it could then
        // never take its other opening.
        EXPECT_EQ(set_flags, who.flags) << who.id;
    }
}

TEST(CharacterChapters, TruthAvailablePerStage) {
    for (const CharacterCase& who : character_cases()) {
        for (const std::string& mode : kModes) {
            int64_t total = 0;
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                // A reader takes one choice in each chapter, so the best of them counts and not
                // the sum. Choices giving 1, 0 and 2 would add 2. Starting from 0 means that a
                // chapter without any truth adds nothing.
                int64_t best = 0;
                for (const Json& c : jarray(character_story_event(who.id, chapter, mode, Json::object(), 0), "choices")) {
                    const int64_t truth = jint(jobject(c, "effects"), "truth");
                    EXPECT_GE(truth, 0);
                    best = std::max(best, truth);
                }
                total += best;
            }
            // These totals limit which truth openings can be reached. The card chapters ask for up
            // to 10, more than any one table gives, so part of that truth has to come from another
            // table.
            EXPECT_EQ(total, who.truth.at(mode)) << who.id << " " << mode;
        }
    }
}

TEST(CharacterChapters, OtherTablesFlagsChangeNothing) {
    // Every flag of every character set at once: a chapter may only react to its own table's flags.
    for (const CharacterCase& who : character_cases()) {
        for (const std::string& mode : kModes) {
            // Every known flag lands in exactly one of the two objects. For gu_yan on the digit
            // table, "gu_seal_traced" goes to own, while "gu_poker_red_book" and "qin_kept_chip"
            // go to others: the first belongs to another table, the second to another character.
            Json own = Json::object();
            Json others = Json::object();
            for (const CharacterCase& any : character_cases()) {
                for (const std::string& f : any.flags) {
                    const bool same_table = any.id == who.id &&
                                            (mode == "poker"     ? f.find("_poker_") != std::string::npos
                                             : mode == "mahjong" ? f.find("_mahjong_") != std::string::npos
                                                                 : f.find("_poker_") == std::string::npos &&
                                                                       f.find("_mahjong_") == std::string::npos);
                    (same_table ? own : others)[f] = true;
                }
            }
            Json all = own;
            for (auto it = others.begin(); it != others.end(); ++it) all[it.key()] = true;
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                // Whole records are compared, so a foreign flag may not alter the title, the text
                // or the choices. Truth stays at 0, because a high score would open the full form
                // on both sides and could hide a difference.
                EXPECT_EQ(character_story_event(who.id, chapter, mode, all, 0),
                          character_story_event(who.id, chapter, mode, own, 0))
                    << who.id << " " << mode << " " << chapter;
            }
        }
    }
}

// One call to character_story_event and the opening it should give. The flags and the truth are
// the whole input beyond character, table and chapter, so a row can be read without knowing any
// other.
struct OpeningCase {
    std::string character;
    std::string mode;
    int64_t chapter;
    Json flags;
    int64_t truth;
    bool full;  // the flag's (or the full) opening rather than the default one
};

TEST(CharacterChapters, OpeningsFollowFlagsAndTruth) {
    // Truth thresholds come in pairs, one row at the limit and one just below: gu_yan's poker
    // chapter 6 opens fully at 9 and not at 8. Where two flags are needed, rows also show that
    // other pairs do not do. With "gu_poker_refused_appraisal" either of two further flags is
    // enough, but those two without it are not. The row with truth 99 shows that a chapter which
    // reads a flag alone ignores the score.
    const std::vector<OpeningCase> cases = {
        {"gu_yan", "scratch", 2, flags_of({"gu_seal_traced"}), 0, true},
        {"gu_yan", "scratch", 2, flags_of({"gu_saved_clerk"}), 99, false},
        {"gu_yan", "scratch", 5, flags_of({"gu_saved_clerk"}), 0, true},
        {"gu_yan", "scratch", 6, Json::object(), 4, true},
        {"gu_yan", "scratch", 6, Json::object(), 3, false},
        {"gu_yan", "poker", 2, flags_of({"gu_poker_red_book"}), 0, true},
        {"gu_yan", "poker", 3, Json::object(), 5, true},
        {"gu_yan", "poker", 3, Json::object(), 4, false},
        {"gu_yan", "poker", 4, flags_of({"gu_poker_blank_file"}), 0, true},
        {"gu_yan", "poker", 5, flags_of({"gu_poker_split_court_paint"}), 0, true},
        {"gu_yan", "poker", 6, Json::object(), 9, true},
        {"gu_yan", "poker", 6, Json::object(), 8, false},
        {"gu_yan", "poker", 6, flags_of({"gu_poker_refused_appraisal", "gu_poker_split_court_paint"}), 0, true},
        {"gu_yan", "poker", 6, flags_of({"gu_poker_refused_appraisal", "gu_poker_low_name_appendix"}), 0, true},
        {"gu_yan", "poker", 6, flags_of({"gu_poker_refused_appraisal"}), 8, false},
        {"gu_yan", "poker", 6, flags_of({"gu_poker_split_court_paint", "gu_poker_low_name_appendix"}), 0, false},
        {"gu_yan", "mahjong", 2, flags_of({"gu_mahjong_traced_winds"}), 0, true},
        {"gu_yan", "mahjong", 3, flags_of({"gu_mahjong_exposed_black_umbrella"}), 0, true},
        {"gu_yan", "mahjong", 4, Json::object(), 7, true},
        {"gu_yan", "mahjong", 4, Json::object(), 6, false},
        {"gu_yan", "mahjong", 4, flags_of({"gu_mahjong_exposed_black_umbrella", "gu_mahjong_named_children"}), 0, true},
        {"gu_yan", "mahjong", 4, flags_of({"gu_mahjong_exposed_black_umbrella"}), 6, false},
        {"gu_yan", "mahjong", 5, flags_of({"gu_mahjong_split_four_gates"}), 0, true},
        {"gu_yan", "mahjong", 6, Json::object(), 10, true},
        {"gu_yan", "mahjong", 6, Json::object(), 9, false},
        {"gu_yan", "mahjong", 6, flags_of({"gu_mahjong_split_four_gates", "gu_mahjong_named_children"}), 0, true},
        {"gu_yan", "mahjong", 6, flags_of({"gu_mahjong_split_four_gates", "gu_mahjong_denied_proxy_ledger"}), 0, true},
        {"gu_yan", "mahjong", 6, flags_of({"gu_mahjong_split_four_gates"}), 9, false},
        {"qin_jiu", "scratch", 3, flags_of({"qin_kept_chip"}), 0, true},
        {"qin_jiu", "scratch", 6, Json::object(), 4, true},
        {"qin_jiu", "scratch", 6, Json::object(), 3, false},
        {"qin_jiu", "poker", 2, flags_of({"qin_poker_dealer_named"}), 0, true},
        {"qin_jiu", "poker", 3, flags_of({"qin_poker_refused_bottom"}), 0, true},
        {"qin_jiu", "poker", 4, flags_of({"qin_poker_cut_portrait"}), 0, true},
        {"qin_jiu", "poker", 5, flags_of({"qin_poker_returned_heart"}), 0, true},
        {"qin_jiu", "poker", 6, Json::object(), 9, true},
        {"qin_jiu", "poker", 6, Json::object(), 8, false},
        {"qin_jiu", "poker", 6, flags_of({"qin_poker_warned_newcomers"}), 0, false},
        {"qin_jiu", "poker", 6, flags_of({"qin_poker_warned_newcomers", "qin_poker_cut_portrait"}), 0, true},
        {"qin_jiu", "poker", 6, flags_of({"qin_poker_warned_newcomers", "qin_poker_returned_heart"}), 0, true},
        {"qin_jiu", "poker", 6, flags_of({"qin_poker_returned_heart", "qin_poker_cut_portrait"}), 0, false},
        {"qin_jiu", "mahjong", 2, flags_of({"qin_mahjong_zhao_wait"}), 0, true},
        {"qin_jiu", "mahjong", 3, flags_of({"qin_mahjong_broke_waiting_seat"}), 0, true},
        {"qin_jiu", "mahjong", 4, flags_of({"qin_mahjong_broke_waiting_seat"}), 0, true},
        {"qin_jiu", "mahjong", 5, flags_of({"qin_mahjong_admitted_wrong"}), 0, true},
        {"qin_jiu", "mahjong", 6, Json::object(), 10, true},
        {"qin_jiu", "mahjong", 6, Json::object(), 9, false},
        {"qin_jiu", "mahjong", 6, flags_of({"qin_mahjong_stopped_young_player"}), 0, false},
        {"qin_jiu", "mahjong", 6, flags_of({"qin_mahjong_stopped_young_player", "qin_mahjong_admitted_wrong"}), 0, true},
        {"qin_jiu", "mahjong", 6, flags_of({"qin_mahjong_stopped_young_player", "qin_mahjong_broke_zhong"}), 0, true},
        {"qin_jiu", "mahjong", 6, flags_of({"qin_mahjong_admitted_wrong", "qin_mahjong_broke_zhong"}), 0, false},
        {"shen_wantang", "scratch", 3, flags_of({"shen_tied_badge"}), 0, true},
        {"shen_wantang", "scratch", 3, Json{{"shen_tied_badge", false}}, 0, false},
        {"shen_wantang", "scratch", 6, Json::object(), 4, true},
        {"shen_wantang", "scratch", 6, Json::object(), 3, false},
        {"shen_wantang", "poker", 2, flags_of({"shen_poker_queen_card"}), 0, true},
        {"shen_wantang", "poker", 3, flags_of({"shen_poker_refused_badge_print"}), 0, true},
        {"shen_wantang", "poker", 4, flags_of({"shen_poker_erased_crown"}), 0, true},
        {"shen_wantang", "poker", 5, flags_of({"shen_poker_public_contract"}), 0, true},
        {"shen_wantang", "poker", 6, flags_of({"shen_poker_saved_nameless_seat", "shen_poker_erased_crown"}), 0, true},
        {"shen_wantang", "poker", 6,
         flags_of({"shen_poker_saved_nameless_seat", "shen_poker_refused_inheritance_contract"}), 0, true},
        {"shen_wantang", "poker", 6, flags_of({"shen_poker_erased_crown", "shen_poker_refused_inheritance_contract"}),
         8, false},
        {"shen_wantang", "poker", 6, flags_of({"shen_poker_erased_crown", "shen_poker_refused_inheritance_contract"}),
         9, true},
        {"shen_wantang", "poker", 6, Json::object(), 8, false},
        {"shen_wantang", "mahjong", 2, flags_of({"shen_mahjong_mother_set"}), 0, true},
        {"shen_wantang", "mahjong", 3, flags_of({"shen_mahjong_father_winds"}), 0, true},
        {"shen_wantang", "mahjong", 4, Json::object(), 8, true},
        {"shen_wantang", "mahjong", 4, flags_of({"shen_mahjong_blank_start", "shen_mahjong_mother_set"}), 7, false},
        {"shen_wantang", "mahjong", 5, flags_of({"shen_mahjong_blank_start"}), 0, true},
        {"shen_wantang", "mahjong", 6, flags_of({"shen_mahjong_blank_start"}), 0, true},
        {"shen_wantang", "mahjong", 6, flags_of({"shen_mahjong_test_blank_house"}), 0, true},
        {"shen_wantang", "mahjong", 6, Json::object(), 9, false},
        {"shen_wantang", "mahjong", 6, Json::object(), 10, true},
        {"luo_banxian", "scratch", 3, flags_of({"luo_saw_lu"}), 0, true},
        {"luo_banxian", "scratch", 3, Json{{"luo_saw_lu", false}}, 0, false},
        {"luo_banxian", "scratch", 6, Json::object(), 4, true},
        {"luo_banxian", "scratch", 6, Json::object(), 3, false},
        {"luo_banxian", "poker", 2, flags_of({"luo_poker_copied_lines"}), 0, true},
        {"luo_banxian", "poker", 3, flags_of({"luo_poker_ghost_eye"}), 0, true},
        {"luo_banxian", "poker", 4, flags_of({"luo_poker_admitted_wrong_hex"}), 0, true},
        {"luo_banxian", "poker", 5, flags_of({"luo_poker_tore_old_talisman"}), 0, true},
        {"luo_banxian", "poker", 6, flags_of({"luo_poker_refused_divination"}), 8, false},
        {"luo_banxian", "poker", 6, flags_of({"luo_poker_refused_divination", "luo_poker_admitted_wrong_hex"}), 8, true},
        {"luo_banxian", "poker", 6, flags_of({"luo_poker_refused_divination", "luo_poker_tore_old_talisman"}), 8, true},
        {"luo_banxian", "poker", 6, flags_of({"luo_poker_admitted_wrong_hex", "luo_poker_tore_old_talisman"}), 8, false},
        {"luo_banxian", "poker", 6, Json::object(), 9, true},
        {"luo_banxian", "mahjong", 2, flags_of({"luo_mahjong_zhong_eye"}), 0, true},
        {"luo_banxian", "mahjong", 3, flags_of({"luo_mahjong_lit_three_lamps"}), 0, true},
        {"luo_banxian", "mahjong", 4, Json::object(), 8, true},
        {"luo_banxian", "mahjong", 4, Json::object(), 7, false},
        {"luo_banxian", "mahjong", 5, flags_of({"luo_mahjong_refused_fill"}), 0, true},
        {"luo_banxian", "mahjong", 6, flags_of({"luo_mahjong_heard_all"}), 9, true},
        {"luo_banxian", "mahjong", 6, flags_of({"luo_mahjong_collected_broken_tiles"}), 9, false},
        {"luo_banxian", "mahjong", 6, flags_of({"luo_mahjong_refused_fill"}), 9, false},
        {"luo_banxian", "mahjong", 6, flags_of({"luo_mahjong_collected_broken_tiles", "luo_mahjong_refused_fill"}), 9,
         true},
        {"luo_banxian", "mahjong", 6, Json::object(), 10, true},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.character + " " + c.mode + " " + std::to_string(c.chapter) + " " + c.flags.dump() + " " + std::to_string(c.truth));
        // The default form is the yardstick: an opening counts as full when its first paragraph
        // differs from this one.
        const Json plain = character_story_event(c.character, c.chapter, c.mode, Json::object(), 0);
        const Json shaped = character_story_event(c.character, c.chapter, c.mode, c.flags, c.truth);
        EXPECT_EQ(first_paragraph(shaped) != first_paragraph(plain), c.full);
        // Only the opening moves; the rest of the text and every choice stay put.
        const std::string rest_plain = jtext(plain, "desc").substr(first_paragraph(plain).size());
        const std::string rest_shaped = jtext(shaped, "desc").substr(first_paragraph(shaped).size());
        EXPECT_EQ(rest_plain, rest_shaped);
        EXPECT_EQ(plain["choices"], shaped["choices"]);
        // Asking again with the same arguments must give the same record, so nothing in it may be
        // drawn at random or kept from an earlier call.
        EXPECT_EQ(shaped, character_story_event(c.character, c.chapter, c.mode, c.flags, c.truth));
    }
}

// ---- Length and repetition ---------------------------------------------------

constexpr std::size_t kOpen = static_cast<std::size_t>(-1);

// Characters as a reader counts them: code points, without spaces and line breaks.
std::size_t reading_length(const std::string& text) {
    // Counts code points, not bytes: "甲 乙" has seven bytes and a reading length of 2. Punctuation
    // counts like any other character, and the wide space U+3000 is left out like the narrow one.
    std::size_t n = 0;
    for (const std::string& cp : utf8::code_points(text)) {
        if (cp != " " && cp != "\n" && cp != "\t" && cp != "\u3000") ++n;
    }
    return n;
}

// Returns at least one element, an empty one for an empty text. "甲\n\n乙" gives two: the piece
// before the break, then the search goes on two bytes further, past both line breaks. The last
// piece has no break after it and ends the loop.
std::vector<std::string> split_paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\n\n", start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return out;
}

// The text a chapter's writer wrote: the description without the notes the framework appends.
std::string own_description(const Json& record) {
    const std::string desc = jtext(record, "desc");
    const std::string notes = story_text::_story_extension(jtext(record, "id"));
    // The extra 2 is the blank line that joins the notes to the text. Without it the split would
    // find one more, empty paragraph at the end. The length test also keeps the unsigned
    // subtraction below from wrapping.
    if (notes.empty() || desc.size() < notes.size() + 2) return desc;
    return desc.substr(0, desc.size() - notes.size() - 2);
}

// A span of allowed lengths, both ends included. In the tables below a missing third value leaves
// about at false, which makes the limits strict.
struct Range {
    std::size_t low, high;  // inclusive; 0 and kOpen for no bound
    bool about = false;     // a rough measure: a quarter short or over still fits
    bool holds(std::size_t n) const {
        if (!about) return low <= n && n <= high;
        // Whole-number arithmetic for three quarters of low and five quarters of high. A rough 200
        // to 380 accepts 150 (600 >= 600) up to 475 (1900 <= 1900) and refuses 149 and 476. The
        // open end is tested first, so kOpen itself is never multiplied.
        return n * 4 >= low * 3 && (high == kOpen || n * 4 <= high * 5);
    }
};

// The limits for one kind of table. paragraph applies to each paragraph separately and total to
// their sum, both without the appended notes, so the notes can change without moving these
// numbers.
struct LengthBounds {
    Range paragraphs;  // how many paragraphs the writer wrote
    Range total;       // characters of the writer's own description
    Range paragraph;   // characters of each of its paragraphs
    Range after;       // characters of each authored choice's after text
};

// digit is used for the scratch chapters and table for both poker and mahjong. The limits for
// result lines and captions are the same on all three.
struct CharacterBounds {
    std::string id;
    LengthBounds digit, table;
    Range result, text;  // each authored choice's result line and caption
};

// Each debtor's chapters have their own measure; a chapter must fit its debtor's.
const std::vector<CharacterBounds>& chapter_bounds() {
    // {0, kOpen} sets no limit at all, while {1, kOpen} asks only that the text is not empty. A
    // row is found by its id, so the order does not matter, but each character in character_cases
    // needs one.
    static const std::vector<CharacterBounds> bounds = {
        {"gu_yan",
         {{6, 22}, {380, kOpen, true}, {0, kOpen}, {200, 380, true}},
         {{3, 4}, {0, kOpen}, {20, 80}, {30, 55}},
         {7, 38},
         {4, 11}},
        {"qin_jiu",
         {{7, 17}, {0, kOpen}, {0, kOpen}, {1, kOpen}},
         {{3, 4}, {0, kOpen}, {0, kOpen}, {1, kOpen}},
         {1, kOpen},
         {1, kOpen}},
        {"shen_wantang",
         {{6, 14}, {0, kOpen}, {20, 160, true}, {120, 200, true}},
         {{3, 4}, {0, kOpen}, {20, 70, true}, {20, 50, true}},
         {7, 25},
         {4, 12}},
        {"luo_banxian",
         {{6, 15}, {400, 1700, true}, {16, 165}, {100, 240}},
         {{3, 4}, {120, 200}, {17, 70}, {25, 50}},
         {7, 25},
         {4, 10}},
    };
    return bounds;
}

// The chapter as built with no flags, and with every flag of the debtor and a truth
// score past every threshold: between them they show both forms of each opening.
std::vector<Json> both_openings(const CharacterCase& who, const std::string& mode, int64_t chapter) {
    // The flags of all three tables are set together, which does no harm because a chapter reacts
    // only to those of its own. A truth of 99 lies far above 10, the highest threshold in the
    // openings test. A chapter without a second opening simply gives the same record twice.
    Json all = Json::object();
    for (const std::string& f : who.flags) all[f] = true;
    return {character_story_event(who.id, chapter, mode, Json::object(), 0),
            character_story_event(who.id, chapter, mode, all, 99)};
}

TEST(ChapterLengths, EveryChapterFitsItsDebtorsMeasure) {
    for (const CharacterCase& who : character_cases()) {
        // Points into the constant list, which lives until the program ends, so the pointer stays
        // valid through the loops below. The assertion after the search has to come before its
        // first use.
        const CharacterBounds* bounds = nullptr;
        for (const CharacterBounds& b : chapter_bounds()) {
            if (b.id == who.id) bounds = &b;
        }
        ASSERT_NE(bounds, nullptr) << who.id;
        for (const std::string& mode : kModes) {
            const LengthBounds& want = mode == "scratch" ? bounds->digit : bounds->table;
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                for (const Json& record : both_openings(who, mode, chapter)) {
                    const std::string id = jtext(record, "id");
                    // Measured without the notes: they are joined on by the builder, and counting
                    // them would charge the writer for text shared between chapters.
                    const std::vector<std::string> paragraphs = split_paragraphs(own_description(record));
                    EXPECT_TRUE(want.paragraphs.holds(paragraphs.size())) << id << ": " << paragraphs.size();
                    std::size_t total = 0;
                    for (const std::string& p : paragraphs) {
                        const std::size_t n = reading_length(p);
                        // Adds up the paragraphs, so the line breaks between them are not part of
                        // the total.
                        total += n;
                        EXPECT_TRUE(want.paragraph.holds(n)) << id << ", " << n << " characters: " << p;
                    }
                    EXPECT_TRUE(want.total.holds(total)) << id << ": " << total << " characters of its own";
                    // Stops before index 3, because the skip choice is worded by the builder and
                    // not by the chapter, so the character's limits do not apply to it.
                    for (int i = 0; i < 3; ++i) {
                        const Json& c = record["choices"][i];
                        const std::size_t after = reading_length(jtext(c, "after"));
                        EXPECT_TRUE(want.after.holds(after)) << id << " after text, " << after << ": " << jtext(c, "after");
                        const std::size_t result = reading_length(jtext(c, "result"));
                        EXPECT_TRUE(bounds->result.holds(result)) << id << " result, " << result;
                        const std::size_t text = reading_length(jtext(c, "text"));
                        EXPECT_TRUE(bounds->text.holds(text)) << id << " caption, " << text;
                    }
                }
            }
        }
    }
}

// Sentences of a text, each with its closing mark; quotation marks do not split.
std::vector<std::string> sentences_of(const std::string& text) {
    // Walks the text by code point, since the marks it compares with are several bytes long.
    // "“好。”走。" gives "“好。”" and "走。": the first full stop ends a sentence, and the closing
    // quotation mark is then added to it.
    std::vector<std::string> out;
    std::string current;
    for (const std::string& cp : utf8::code_points(text)) {
        // Line breaks are dropped without ending a sentence. A line with no closing mark, such as
        // a heading, therefore runs on into the text that follows it.
        if (cp == "\n") continue;
        // A closing quotation mark belongs to the sentence it closes.
        if (current.empty() && !out.empty() && (cp == "”" || cp == "’" || cp == "」" || cp == "）")) {
            out.back() += cp;
            continue;
        }
        current += cp;
        if (cp == "。" || cp == "！" || cp == "？") {
            out.push_back(current);
            current.clear();
        }
    }
    // Text left over without a closing mark still counts as a sentence, so a repeated fragment at
    // the end is noticed too.
    if (!current.empty()) out.push_back(current);
    return out;
}

TEST(ChapterLengths, NoSentenceIsToldTwiceInOneChapter) {
    for (const CharacterCase& who : character_cases()) {
        for (const std::string& mode : kModes) {
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                // Each opening is judged separately. The two forms share most of their text, so
                // looking at them together would report nearly every sentence.
                for (const Json& record : both_openings(who, mode, chapter)) {
                    // The description with its notes, and every after text: what one reader meets in one sitting.
                    std::vector<std::string> all = sentences_of(jtext(record, "desc"));
                    for (const Json& c : jarray(record, "choices")) {
                        for (const std::string& s : sentences_of(jtext(c, "after"))) all.push_back(s);
                    }
                    std::set<std::string> seen;
                    for (const std::string& s : all) {
                        // A bare reply such as "“好。”" may well come twice.
                        if (reading_length(s) < 6) continue;
                        EXPECT_TRUE(seen.insert(s).second) << jtext(record, "id") << " says twice: " << s;
                    }
                }
            }
        }
    }
}

TEST(GuYanChapters, LastTileChapterIsNamedAfterTheExclusiveTalent) {
    // Taken from the catalog and not written out here, so the title and the result line have to
    // follow if the talent is renamed.
    std::string talent_name;
    for (const Json& t : catalogs::mahjong_talent_catalog()) {
        if (jtext(t, "id") == "gu_yan_old_ledger_winds") talent_name = jtext(t, "name");
    }
    // An empty name would make the search in the result line succeed everywhere, so the test stops
    // if the talent was not found.
    ASSERT_FALSE(talent_name.empty());
    const Json record = character_story_event("gu_yan", 6, "mahjong", Json::object(), 0);
    EXPECT_EQ(jtext(record, "title"), "顾砚：" + talent_name);
    const Json& take = record["choices"][0];
    EXPECT_NE(jtext(take, "result").find(talent_name), std::string::npos);
    // The first choice does not just name the talent; its effects have to grant exactly one level
    // of it.
    EXPECT_EQ(jint(jobject(jobject(take, "effects"), "upgrade"), "gu_yan_old_ledger_winds"), 1);
}

// ---- Offering chapters between rounds ----------------------------------------

class ChapterFlow : public ::testing::Test {
  protected:
    // The directory has to be declared before the game. Members are built in this order and torn
    // down in reverse, so the path exists when the game is constructed and as long as it lives.
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    // Starts each test on the digit table with gu_yan, fast story off and the story state cleared.
    // The tests then change just what they are about, mostly round_index.
    void SetUp() override {
        g.selected_character_id = "gu_yan";
        g.game_mode = "scratch";
        g.fast_story_mode = false;
        g._reset_character_story_flow();
    }
    // Asking is not a neutral look: the call marks the chapter it returns as seen, so a second
    // call gives the next one. With nothing to offer the record is empty and so is the id.
    std::string next_id() { return jtext(g._next_character_story_event(), "id"); }
    // Applies the effects directly. It does not go through _choose_between_round_event, so neither
    // the event's state nor the price check of that path is covered by the tests that use this
    // helper.
    void choose(const Json& record, int index) { g._apply_between_round_event_effects(record["choices"][index]); }
};

TEST_F(ChapterFlow, ChaptersFallDueByStageRound) {
    // The pairs sit on both sides of each step, at rounds 3, 6, 9, 12, 16 and 20. The last two
    // chapters take four rounds each instead of three: round 15 still gives 4 and round 16 gives
    // 5. After round 20 the count stays at 6.
    const std::vector<std::pair<int64_t, int64_t>> due = {{1, 0},  {2, 0},  {3, 1},  {5, 1},  {6, 2},  {8, 2},
                                                          {9, 3},  {11, 3}, {12, 4}, {15, 4}, {16, 5}, {19, 5},
                                                          {20, 6}, {30, 6}};
    for (const auto& [round, count] : due) {
        g.round_index = round;
        EXPECT_EQ(g._max_due_character_story_chapter(), count) << "round " << round;
    }
}

TEST_F(ChapterFlow, OneChapterPerRestInOrderAndOnlyOnce) {
    g.round_index = 2;
    EXPECT_EQ(next_id(), "");
    g.round_index = 5;
    EXPECT_EQ(next_id(), "gu_yan_chapter_1");
    // Marked as seen when it is offered, before any choice is made.
    EXPECT_TRUE(g.character_story_seen.get("gu_yan_chapter_1"));
    EXPECT_EQ(next_id(), "");  // only chapter 1 is due until round 6
    g.round_index = 6;
    EXPECT_EQ(next_id(), "gu_yan_chapter_2");

    // Rests taken by other encounters: the backlog comes one by one, lowest first.
    g._reset_character_story_flow();
    // Round 13 has four chapters due and none seen after the reset. Four calls return them in
    // order, and the fifth comes back empty although chapters 5 and 6 are still unseen.
    g.round_index = 13;
    for (const char* id : {"gu_yan_chapter_1", "gu_yan_chapter_2", "gu_yan_chapter_3", "gu_yan_chapter_4", ""}) {
        EXPECT_EQ(next_id(), id);
    }
}

TEST_F(ChapterFlow, NothingOfferedWithoutACharacterOrInFastStory) {
    // All six chapters are due at round 20, so an empty answer can come only from the setting
    // under test and not from the round.
    g.round_index = 20;
    g.fast_story_mode = true;
    EXPECT_EQ(next_id(), "");
    g.fast_story_mode = false;
    g.selected_character_id = "";
    EXPECT_EQ(next_id(), "");
    g.selected_character_id = "somebody_else";
    EXPECT_EQ(next_id(), "");
    // A refused request must not mark anything as seen either, or the chapter would be lost once
    // the setting changes.
    EXPECT_TRUE(g.character_story_seen.empty());
}

TEST_F(ChapterFlow, EachTableHasItsOwnChapters) {
    // Chapters are remembered by their full id, so the digit chapter 3 already seen does not hold
    // back the tile chapter 3. At round 9 three are due, and with tile chapters 1 and 2 seen the
    // third is next. On the poker table chapter 3 is seen but the lowest unseen one, chapter 1, is
    // still offered.
    g.character_story_seen.set("gu_yan_chapter_3", true);
    g.character_story_seen.set("gu_yan_poker_3", true);
    g.character_story_seen.set("gu_yan_mahjong_1", true);
    g.character_story_seen.set("gu_yan_mahjong_2", true);
    g.game_mode = "mahjong";
    g.round_index = 9;
    EXPECT_EQ(next_id(), "gu_yan_mahjong_3");
    g.game_mode = "poker";
    EXPECT_EQ(next_id(), "gu_yan_poker_1");
}

TEST_F(ChapterFlow, ChoicesShapeLaterChapters) {
    g.round_index = 3;
    const Json first = g._next_character_story_event();
    choose(first, 0);  // trace the crack
    EXPECT_EQ(g.character_truth_score, 1);
    // The stored value is wrapped in a small object so that story_flag_set can judge it: it has to
    // be a real true, or later chapters would not react to it.
    EXPECT_TRUE(story_text::story_flag_set(Json{{"f", g.character_story_flags.get("gu_seal_traced")}}, "f"));
    g.round_index = 6;
    const Json second = g._next_character_story_event();
    // The record the game offers must equal the one built directly from the same flag and a truth
    // of 1, which shows that the run passes its own state on. The next check makes sure that this
    // state really changes the opening, so the equality is not between two default texts.
    EXPECT_EQ(second, character_story_event("gu_yan", 2, "scratch", flags_of({"gu_seal_traced"}), 1));
    EXPECT_NE(first_paragraph(second),
              first_paragraph(character_story_event("gu_yan", 2, "scratch", Json::object(), 0)));

    // Skipping sets nothing, so the chapter reading the skipped flag takes its other opening.
    choose(second, 3);
    EXPECT_EQ(g.character_truth_score, 1);
    EXPECT_FALSE(g.character_story_flags.contains("gu_saved_clerk"));
    // Chapters 3 and 4 are marked by hand so that the fifth is the lowest unseen one. Round 16 is
    // the first at which it is due.
    g.character_story_seen.set("gu_yan_chapter_3", true);
    g.character_story_seen.set("gu_yan_chapter_4", true);
    g.round_index = 16;
    const Json fifth = g._next_character_story_event();
    EXPECT_EQ(jtext(fifth, "id"), "gu_yan_chapter_5");
    // Chapter 5 reads "gu_saved_clerk", which was never set, so its opening is the default one
    // even though another flag and a point of truth are present.
    EXPECT_EQ(first_paragraph(fifth),
              first_paragraph(character_story_event("gu_yan", 5, "scratch", Json::object(), 0)));

    // Truth earned on the digit table counts on the card tables.
    g.character_truth_score = 5;
    g.game_mode = "poker";
    g.round_index = 9;
    g.character_story_seen.set("gu_yan_poker_1", true);
    g.character_story_seen.set("gu_yan_poker_2", true);
    const Json third = g._next_character_story_event();
    // The expected record is built without flags, although the run still holds "gu_seal_traced".
    // The two agree because a poker chapter does not read digit flags.
    EXPECT_EQ(first_paragraph(third), first_paragraph(character_story_event("gu_yan", 3, "poker", Json::object(), 5)));
}

TEST_F(ChapterFlow, ADueChapterIsTheRestsEventAndItsChoiceApplies) {
    g.onboarding_tutorial_done = true;
    g.selected_difficulty = "easy";
    g.round_index = 3;
    g.gold = 100;
    g._ensure_between_round_event();
    ASSERT_EQ(jtext(g.between_round_event, "id"), "gu_yan_chapter_1");
    // Kept as a copy, so the choice does not depend on the event record that the next call
    // resolves.
    const Json trace = g.between_round_event["choices"][0];
    g._choose_between_round_event(trace);
    EXPECT_FALSE(g._has_active_between_round_event());
    EXPECT_EQ(g.character_truth_score, 1);
    EXPECT_TRUE(g.character_story_flags.get("gu_seal_traced").is_boolean());
    // The same choice also grants one level of this upgrade, so flag, truth and upgrade all arrive
    // through the one call.
    EXPECT_EQ(g.upgrade_levels.get("merchant_bonus"), 1);

    // A choice that costs more 灵印 than the purse holds changes nothing; the loan offer answers it.
    g.between_round_event = Json::object();
    // Both the record and the resolved mark are put back, so that the next call looks for a new
    // event instead of keeping the one just answered.
    g.between_round_event_resolved = false;
    // Chapter 1 was seen above and chapter 2 is marked here, so at round 9, with three due, the
    // third is offered. Its second choice costs 8, more than the 3 in the purse.
    g.character_story_seen.set("gu_yan_chapter_2", true);
    g.round_index = 9;
    g.gold = 3;
    const int64_t debt = g.debt_extra;
    g._ensure_between_round_event();
    ASSERT_EQ(jtext(g.between_round_event, "id"), "gu_yan_chapter_3");
    const Json wipe = g.between_round_event["choices"][1];
    ASSERT_EQ(jint(jobject(wipe, "effects"), "gold"), -8);
    g._choose_between_round_event(wipe);
    // The event stays open, so the player can still answer it. Gold and debt are both unchanged,
    // which shows that turning up short neither takes a part payment nor borrows by itself.
    EXPECT_TRUE(g._has_active_between_round_event());
    EXPECT_EQ(g.gold, 3);
    EXPECT_EQ(g.debt_extra, debt);
}

TEST_F(ChapterFlow, RunStartClearsTheStoryFlow) {
    // Fills all three parts of the story state first, so the checks after the reset cannot pass
    // just because nothing was there. A part left over would carry seen chapters, openings or
    // truth from one run into the next.
    g.character_story_seen.set("gu_yan_chapter_1", true);
    g.character_story_flags.set("gu_seal_traced", true);
    g.character_truth_score = 3;
    g._reset_character_story_flow();
    EXPECT_TRUE(g.character_story_seen.empty());
    EXPECT_TRUE(g.character_story_flags.empty());
    EXPECT_EQ(g.character_truth_score, 0);
}

}  // namespace
}  // namespace cindermoth
