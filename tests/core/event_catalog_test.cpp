/*
 * Checks the event records shown between rounds, in discoveries, at stalls and in story chapters,
 * comparing the text a player reads with the effects that come with it. Helper functions first
 * gather records from the catalogs, some of them fitted to a table mode. The EventWording tests
 * then search the texts for required and banned phrases, while the EventCatalog tests check ids,
 * keys, weights, mode filtering, bounds and one set of effects applied to a game. Loops that skip
 * records without a relevant effect count what they did check, so that a test cannot pass by
 * finding nothing.
 */
#include "core/data/event_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/catalogs.h"
#include "core/data/chapters_common.h"
#include "core/data/characters.h"
#include "core/data/discovery_catalog.h"
#include "core/data/events.h"
#include "core/data/items.h"
#include "core/data/major_talents.h"
#include "core/data/merchants.h"
#include "core/data/talent_catalogs.h"
#include "core/game/run_bounds.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// The order matters as much as the content: the catalog test compares whole lists, and the
// midnight clock test takes its record by position, with midnight_clock at index 6 counting from
// zero.
const std::vector<std::string> kCommonIds = {
    "old_chips",        "debt_note",          "broken_scraper",       "masked_merchant",
    "lu_bargain",       "blank_ticket",       "midnight_clock",       "fate_mark_contract",
    "house_cut",        "rain_leak_ticket",   "black_umbrella_stamp", "dealer_shift",
    "quiet_patron",     "sealed_table_trial", "accountant_walk",      "lucky_receipt",
    "thin_wall_whisper"};

// Keeps order and duplicates, so comparing the result with an expected list catches a moved or
// repeated record as well as a lost one.
std::vector<std::string> ids_of(const std::vector<Json>& records) {
    std::vector<std::string> ids;
    for (const Json& r : records) ids.push_back(jtext(r, "id"));
    return ids;
}

// Every record a rest screen can show outside the discoveries, at its fullest.
std::vector<Json> every_scheduled_and_random_record() {
    // An empty character name yields the common events alone, so they enter the list once.
    std::vector<Json> all = events::between_round_event_catalog("");
    // A character's own event stands last in its catalog, so back() picks just that one. Adding
    // the whole catalog would repeat the common ids, which the well-formedness test rejects.
    for (const char* character : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"})
        all.push_back(events::between_round_event_catalog(character).back());
    for (const char* queued : {"qingyi_return", "pawn_counterfeit_return", "runner_delivery_return",
                               "ledger_audit_return", "heirloom_buyer_return"})
        all.push_back(events::linked_event(queued));
    // The three rolls have to lead to three records with different ids, because the
    // well-formedness test allows each id once in this list.
    for (int64_t roll : {1, 50, 90}) all.push_back(events::stranger_loan_followup_event("阿七", 60, roll));
    all.push_back(events::loan_shark_event(300));
    for (const Json& r : events::difficulty_pressure_event_catalog(3, true)) all.push_back(r);
    return all;
}

// Every record whose choices a player can meet between rounds or at the start of a
// run, at every table: the scheduled and random events, the discoveries (as each
// table fits them), the stalls, the intro choices and the story chapters.
std::vector<Json> every_record_at_every_table() {
    // Starts from the records as built, before any table has fitted them. The fitted versions are
    // added on top, so the same id can occur several times here, unlike in the list it starts
    // from.
    std::vector<Json> all = every_scheduled_and_random_record();
    const std::vector<Json> items = items::item_catalog();
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        for (const char* kind : {"table", "alley", "ledger", "cards"}) {
            for (const Json& r : events::discovery_event_catalog(kind, mode)) all.push_back(r);
        }
        // This one catalog brings in the common events plus luo_banxian's own. The other
        // characters' own events are present only in the unfitted form added above.
        for (const Json& r : events::between_round_event_catalog("luo_banxian")) {
            const Json fit = events::sanitize_event_for_mode(r, mode);
            // Fitting gives back an empty value when no choice is left for the table. Such an
            // event is not shown there, so it has no text or effects to check.
            if (!fit.empty()) all.push_back(fit);
        }
        all.push_back(merchants::travelling_merchant_event("random", mode, items, 3, 0));
    }
    for (const char* character : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        // Intro choices come as a bare list. Wrapping them in a record with an id and a choices
        // array lets the loops that walk events handle them too, and gives failure messages a name
        // to print.
        Json intro = Json{{"id", std::string(character) + "_intro"}, {"choices", Json::array()}};
        for (const Json& c : catalogs::character_intro_choices(character)) intro["choices"].push_back(c);
        all.push_back(intro);
        for (const char* mode : {"scratch", "poker", "mahjong"}) {
            // Chapters are built here with no story flags and the last argument at zero. Branches
            // that need flags are not reached this way; the test on resumed amounts builds the
            // chapters a second time for those.
            for (int64_t chapter = 1; chapter <= 6; ++chapter)
                all.push_back(story_text::character_story_event(character, chapter, mode, Json::object(), 0));
        }
    }
    return all;
}

// Every player text of those records, and the descriptions of everything a choice can grant.
std::vector<std::string> every_player_text() {
    // One flat list with no link back to the record, which is why the wording test prints the
    // whole text on a failure. Texts shared by several tables are repeated.
    std::vector<std::string> texts;
    for (const Json& r : every_record_at_every_table()) {
        for (const char* key : {"title", "desc"}) texts.push_back(jtext(r, key));
        for (const Json& c : jarray(r, "choices")) {
            for (const char* key : {"text", "result", "after"}) texts.push_back(jtext(c, key));
        }
    }
    // The braced list holds its own copies of the catalogs until the loop ends, so the references
    // taken inside stay valid although the calls return temporaries.
    for (const auto& list : {catalogs::scratch_talent_catalog(), catalogs::poker_talent_catalog(),
                             catalogs::mahjong_talent_catalog(), catalogs::major_talent_catalog(),
                             catalogs::stage_reward_catalog("poker"), catalogs::meta_catalog(),
                             catalogs::relic_catalog(), catalogs::character_catalog(), items::item_catalog()}) {
        for (const Json& r : list) {
            for (const char* key : {"name", "desc", "talent"}) texts.push_back(jtext(r, key));
        }
    }
    return texts;
}

// Looks for old or competing names in all gathered player texts. A banned word also counts when it
// is part of a longer phrase, so a new entry must not be a piece of any wording that is still
// wanted.
TEST(EventWording, OneNameForEachThing) {
    // 欠印 is the loan's balance; the contract debt is 契约印. The lender has one name.
    // The points the stage's end pays out are the ones its reward shop counts: 临时天赋点.
    const std::vector<std::pair<const char*, const char*>> banned = {
        {"契约欠印", "the loan's word for the contract debt"},
        {"放贷人", "another name for 黑伞放印人"},
        {"阶段天赋点", "another name for 临时天赋点"},
        {"关卡天赋点", "another name for 临时天赋点"},
        {"本关结束", "another word for the stage"},
        {"后悔契约", "the talent is 反悔契约"},
        {"方块", "the suit is 方片"},
        {"窥视天赋", "the peek talent is 透视拓印层"},
        {"慧眼天赋", "the peek talent is 透视拓印层"},
        {"强力窥视", "the peek talent is 透视拓印层"},
        {"所有基础", "the base-value talent goes by its name"},
        {"数字台上", "the digit table is 数字拓印板"},
        {"方纹桌", "the tile table is 方纹台"},
        {"青瓦堂", "the tiled house is 方纹屋"},
        {"共抽", "a draw of several says so in one sentence"},
    };
    for (const std::string& text : every_player_text()) {
        // The reason stored beside each word goes into the failure message, telling the reader
        // which name to use instead.
        for (const auto& [word, why] : banned) EXPECT_EQ(text.find(word), std::string::npos) << why << ": " << text;
    }
    // The ban above only shows that the other name is gone; this line checks that the right one is
    // in its place.
    EXPECT_EQ(jtext(events::loan_shark_event(300), "title"), "黑伞放印人");
}

// What a player meets at one table: its discoveries and between-round events as
// the table fits them, its story chapters, and at the digit table the intros.
std::vector<Json> records_at_table(const std::string& mode) {
    // Unlike the wider list above, this one belongs to a single table, so a talent's name can be
    // checked against the name that table uses.
    std::vector<Json> all;
    for (const char* kind : {"table", "alley", "ledger", "cards"}) {
        for (const Json& r : events::discovery_event_catalog(kind, mode)) all.push_back(r);
    }
    for (const char* character : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        // Each of the four characters' catalogs repeats the common events, so a common event that
        // fits the table enters this list four times. Counts taken over the list include those
        // repeats.
        for (const Json& r : events::between_round_event_catalog(character)) {
            const Json fit = events::sanitize_event_for_mode(r, mode);
            if (!fit.empty()) all.push_back(fit);
        }
        for (int64_t chapter = 1; chapter <= 6; ++chapter)
            all.push_back(story_text::character_story_event(character, chapter, mode, Json::object(), 0));
        if (mode == "scratch") {
            Json intro = Json{{"id", std::string(character) + "_intro"}, {"choices", Json::array()}};
            for (const Json& c : catalogs::character_intro_choices(character)) intro["choices"].push_back(c);
            all.push_back(intro);
        }
    }
    return all;
}

// For every upgrade a choice grants, looks up the expected name and requires it in the result
// text. An upgrade without an entry in the map is passed over, so a new talent is checked only
// once it is added there.
TEST(EventWording, ResultsNameTheTalentTheyGrantAsTheTableDoes) {
    // One name for each of these in every result that grants it; the base-value
    // talent goes by the record of the table in play.
    const std::map<std::string, std::string> names = {
        {"fire_eye", "透视拓印层+"},        {"regret_contract", "反悔契约"},
        {"bargain_master", "讲价老手"},     {"reroll", "每回合多一次重拓"},
        {"poker_red_merge", "红心与方片可以合凑同花"}, {"poker_straight_growth", "顺路复利"},
    };
    std::size_t named = 0;
    // The mode is held as a string rather than a character pointer, so the comparison with the
    // tile table's name further down compares text, not addresses.
    for (const std::string mode : {"scratch", "poker", "mahjong"}) {
        for (const Json& record : records_at_table(mode)) {
            for (const Json& c : jarray(record, "choices")) {
                const std::string result = jtext(c, "result");
                const Json upgrades = jobject(jobject(c, "effects"), "upgrade");  // outlives items()
                for (const auto& [id, level] : upgrades.items()) {
                    std::string name = names.contains(id) ? names.at(id) : "";
                    // This talent has a different name at the tile table, so it cannot sit in the
                    // fixed map: mahjong expects 镀金纹面, the other two modes 镀金拓印层.
                    if (id == "base_value") name = mode == "mahjong" ? "镀金纹面" : "镀金拓印层";
                    if (name.empty()) continue;
                    ++named;
                    // The fire_eye entry ends in a plus sign, so a result must state a gain such
                    // as 透视拓印层+1; merely mentioning the talent is not enough.
                    EXPECT_NE(result.find(name), std::string::npos)
                        << mode << " " << jtext(record, "id") << " / " << jtext(c, "text") << ": " << result;
                }
            }
        }
    }
    // Fails if the loops stop finding upgrades, for instance after a key is renamed, since the
    // checks inside would then never run.
    EXPECT_GT(named, 40u);
}

// Captions that once told the player something the effect does not do.
TEST(EventWording, CaptionsSayWhatTheEffectDoes) {
    // Choices are counted from 1 here, matching labels such as c3 in the claims, and reduced by
    // one for the index. A choice that does not exist makes at() throw, which fails the test.
    auto chapter_result = [](const char* character, const char* mode, int64_t chapter, std::size_t choice) {
        const Json record = story_text::character_story_event(character, chapter, mode, Json::object(), 0);
        return jtext(jarray(record, "choices").at(choice - 1), "result");
    };
    // Reads the tile table's version of a discovery. An unknown id returns a text starting with
    // "missing", which contains none of the required phrases, so the claim fails and shows the id.
    auto drawn = [](const char* kind, const char* id, std::size_t choice) {
        for (const Json& r : events::discovery_event_catalog(kind, "mahjong")) {
            if (jtext(r, "id") == id) return jtext(jarray(r, "choices").at(choice - 1), "result");
        }
        return std::string("missing ") + id;
    };
    const std::vector<Json> items = items::item_catalog();
    // Passing 3 and 3 gives the full bag that the claims name; the other stall lists here mostly
    // pass 3 and 0.
    auto stall = [&](const char* mode) {
        return jtext(merchants::travelling_merchant_event("random", mode, items, 3, 3), "desc");
    };
    testing::TempDir dir;
    ScratchGame g{dir.path()};
    g.game_mode = "scratch";
    std::string uniformity;
    // The contract choices are drawn at random, so seeds are tried from 1 up to 399 until one draw
    // offers the wanted contract. If none does, the text stays empty and the first claim fails on
    // its required phrase.
    for (uint64_t seed = 1; seed < 400 && uniformity.empty(); ++seed) {
        seed_global_random(seed);
        for (const Json& c : g._layer_contract_choices()) {
            if (jtext(c, "text") == "签下千篇一律") uniformity = jtext(c, "result");
        }
    }
    const char* neighbours = "只计同号，每个数字也算作它两旁的相邻数";
    const char* cheaper = "休整时的随机天赋便宜一成";
    const char* red = "红心与方片可以合凑同花";
    // A text must contain every phrase in says and none in never. An empty list makes no demand,
    // so a claim may check one side only.
    struct Claim {
        std::string where, text;
        std::vector<const char*> says, never;
    };
    const std::vector<Claim> claims = {
        {"千篇一律 contract", uniformity, {neighbours}, {"相差不过1"}},
        {"千篇一律 in 当前天赋", jtext(g._upgrade_data("stage_uniformity"), "desc"), {neighbours}, {}},
        {"full bag, tile stall", stall("mahjong"), {}, {"背包"}},
        {"full bag, rune stall", stall("poker"), {"纸上的买卖不占背包"}, {}},
        {"full bag, digit stall", stall("scratch"), {"你的背包已经满了"}, {}},
        {"gu_yan_chapter_2 c3", chapter_result("gu_yan", "scratch", 2, 3), {"讲价老手+1", cheaper}, {"抬价"}},
        {"qin_jiu_chapter_5 c1", chapter_result("qin_jiu", "scratch", 5, 1), {"讲价老手+1", cheaper}, {"抬价"}},
        {"gu_yan_poker_1 c1", chapter_result("gu_yan", "poker", 1, 1), {red}, {"红色花色"}},
        {"gu_yan_poker_5 c2", chapter_result("gu_yan", "poker", 5, 2), {red, "已有则不叠加"}, {"红色花色"}},
        {"qin_jiu_poker_4 c2", chapter_result("qin_jiu", "poker", 4, 2), {red}, {"红色花色"}},
        {"luo_banxian_chapter_2 c2", chapter_result("luo_banxian", "scratch", 2, 2),
         {"透视拓印层+1", "每回合多一次重拓"}, {"火眼", "一次重抽"}},
        {"qin_jiu_chapter_2 c1", chapter_result("qin_jiu", "scratch", 2, 1), {"每回合多一次重拓"}, {"重抽"}},
        {"ledger_talent_receipt c2", drawn("ledger", "ledger_talent_receipt", 2), {"随机获得两门不同的方纹小天赋"},
         {"之一"}},
        {"table_lucky_drawer c1", drawn("table", "table_lucky_drawer", 1), {"随机获得方纹小天赋：", "刻子"},
         {"小技", "同号"}},
        {"table_lucky_drawer c2", drawn("table", "table_lucky_drawer", 2), {"随机获得两门不同的方纹小天赋"},
         {"小技"}},
    };
    // Runs through all claims without stopping at a failure, so one run reports every caption that
    // is wrong.
    for (const Claim& c : claims) {
        for (const char* word : c.says) EXPECT_NE(c.text.find(word), std::string::npos) << c.where << ": " << c.text;
        for (const char* word : c.never) EXPECT_EQ(c.text.find(word), std::string::npos) << c.where << ": " << c.text;
    }
}

// Compares the numbers in a choice's effects with its result text, over all tables, so a changed
// amount must be changed in both places.
TEST(EventWording, ResultsStateTheDebtAndThePointsTheyGive) {
    std::size_t debts = 0;
    std::size_t points = 0;
    for (const Json& record : every_record_at_every_table()) {
        for (const Json& c : jarray(record, "choices")) {
            SCOPED_TRACE(jtext(record, "id") + " / " + jtext(c, "text"));
            const std::string result = jtext(c, "result");
            const Json effects = jobject(c, "effects");
            // One phrasing for a rise and one for a fall: 契约印+35, 契约印-20. The rich
            // guest's lead is the one choice whose debt is meant to come as a surprise.
            const bool hidden = jtext(record, "id") == "mahjong_alley_rich_guest_leftovers" &&
                                jtext(c, "text") == "追上去问规矩";
            // The sign comes from the format itself: a debt of 35 is searched for as 契约印+35 and
            // one of -20 as 契约印-20. A debt of zero needs no mention.
            if (const int64_t debt = jint(effects, "debt_extra"); debt != 0 && !hidden) {
                ++debts;
                EXPECT_NE(result.find(utf8::format("契约印%+lld", static_cast<long long>(debt))), std::string::npos)
                    << result;
            }
            // Only gains are checked; a choice that gives no points is skipped. The name and the
            // number are searched for separately, so the wording between them is free.
            if (const int64_t stage_points = jint(effects, "stage_points"); stage_points > 0) {
                ++points;
                EXPECT_NE(result.find("临时天赋点"), std::string::npos) << result;
                EXPECT_NE(result.find(std::to_string(stage_points)), std::string::npos) << result;
            }
        }
    }
    // These floors count choices per table, so an event met at three tables counts three times.
    // They guard against the loops silently finding no effects.
    EXPECT_GT(debts, 200u);
    EXPECT_GT(points, 40u);
}

// Price and number of picks are checked in the loop below. The debt is covered by the test before
// this one, whose list includes the same tile table discoveries.
TEST(EventWording, TileTableDrawsSayWhatTheyCostAndHowManyTheyPick) {
    // The tile table rewrites a lucky draw's result; the rewrite keeps the price, the
    // debt and the number of picks of the choice it replaces.
    std::size_t rewritten = 0;
    for (const char* kind : {"table", "alley", "ledger"}) {
        for (const Json& record : events::discovery_event_catalog(kind, "mahjong")) {
            for (const Json& c : jarray(record, "choices")) {
                const std::string result = jtext(c, "result");
                // This phrase is what marks a rewritten draw; results without it are ordinary
                // choices and are left alone.
                if (result.find("方纹小天赋") == std::string::npos) continue;
                ++rewritten;
                SCOPED_TRACE(jtext(record, "id") + ": " + result);
                const Json effects = jobject(c, "effects");
                const int64_t gold = jint(effects, "gold");
                // A price is stored as negative gold but written as a positive amount, so -40 must
                // appear as 支付40灵印.
                if (gold < 0) {
                    EXPECT_NE(result.find(utf8::format("支付%lld灵印", static_cast<long long>(-gold))),
                              std::string::npos);
                }
                // A choice without this key makes a single draw, hence the default of 1.
                const int64_t picks = jint(effects, "random_upgrade_count", 1);
                // One draw is "one of" the pool; more say how many, in one sentence.
                EXPECT_EQ(result.find("之一") == std::string::npos, picks > 1);
                if (picks > 1) {
                    // Two picks must match the full sentence. For three or more only the part
                    // after the number is required, so the numeral itself is not checked.
                    EXPECT_NE(result.find(picks == 2 ? "随机获得两门不同的方纹小天赋" : "门不同的方纹小天赋"),
                              std::string::npos);
                }
            }
        }
    }
    EXPECT_GE(rewritten, 4u);
    const auto ledger = events::discovery_event_catalog("ledger", "mahjong");
    for (const Json& record : ledger) {
        if (jtext(record, "id") != "ledger_talent_receipt") continue;
        // Pins the full sentences for one record with both forms: a single pick paid in gold, and
        // a double pick paid with 95 of debt.
        EXPECT_EQ(jtext(record["choices"][0], "result"),
                  "随机获得方纹小天赋：报价、底分、下回合重拓、对子、顺子、刻子之一。支付40灵印。");
        EXPECT_EQ(jtext(record["choices"][1], "result"),
                  "从报价、底分、下回合重拓、对子、顺子、刻子中随机获得两门不同的方纹小天赋；契约印+95。");
    }
}

// Ties each queued event to the discovery that sets it up: the same name must be found in both, so
// renaming a person or thing on one side alone fails here.
TEST(EventWording, FollowUpsCallThingsWhatTheirFirstEventsDid) {
    struct Case {
        const char* queued;
        const char* planted_by;  // the discovery whose choice queues the follow-up
        const char* name;        // what both call the person or thing
    };
    for (const Case& c : {Case{"qingyi_return", "table_qingyi_player", "青衣契客"},
                          Case{"pawn_counterfeit_return", "alley_pawn_shop", "伪契"},
                          Case{"runner_delivery_return", "alley_runner_deal", "跑腿"}}) {
        // Stays null unless the search finds the discovery, which is what the object check after
        // the loops relies on.
        Json planter;
        for (const char* kind : {"table", "alley"}) {
            for (const Json& r : events::discovery_event_catalog(kind, "scratch")) {
                if (jtext(r, "id") == c.planted_by) planter = r;
            }
        }
        ASSERT_TRUE(planter.is_object()) << c.planted_by;
        // Searches the whole record as JSON text, so the name may be in the title, the description
        // or any choice. By default dump() writes Chinese characters as they are, so a plain
        // search finds them.
        EXPECT_NE(planter.dump().find(c.name), std::string::npos) << c.planted_by;
        const Json back = events::linked_event(c.queued);
        // The follow-up has to give the name in its title or description, where the player sees it
        // before choosing; a mention in a choice alone does not count.
        EXPECT_NE((jtext(back, "title") + jtext(back, "desc")).find(c.name), std::string::npos) << c.queued;
    }
}

TEST(EventWording, TheTileTableStallDescribesOnlyWhatItSells) {
    const std::vector<Json> items = items::item_catalog();
    // Both stalls are built from the same arguments apart from the mode, so a difference in their
    // descriptions comes from the table.
    const Json runes = merchants::travelling_merchant_event("random", "poker", items, 3, 0);
    const Json tiles = merchants::travelling_merchant_event("random", "mahjong", items, 3, 0);
    EXPECT_NE(jtext(runes, "desc"), jtext(tiles, "desc"));
    for (const char* tool : {"镜子", "纹券", "印章"}) {
        EXPECT_NE(jtext(runes, "desc").find(tool), std::string::npos) << tool;
    }
    // Only the four deals are for sale there, and the stall names each of them.
    for (const Json& c : jarray(tiles, "choices")) {
        // A choice with no effects is the refusal, which sells nothing and need not be named in
        // the description.
        if (jobject(c, "effects").empty()) continue;
        std::string name = jtext(c, "text");
        // Cuts the text at the full-width bracket, leaving the deal's bare name. Without a bracket
        // the search returns npos and the whole text is kept.
        name = name.substr(0, name.find("（"));
        EXPECT_FALSE(jobject(c, "effects").contains("item")) << name;
        EXPECT_NE(jtext(tiles, "desc").find(name), std::string::npos) << name;
    }
}

// Compares complete id lists, so an extra, missing or reordered event fails. An empty name and an
// unknown one must both give just the common events.
TEST(EventCatalog, HoldsTheCommonEventsThenOnlyTheCharactersOwn) {
    struct Case {
        const char* character;
        const char* own;
    };
    for (const Case& c : {Case{"", ""}, Case{"stranger", ""}, Case{"gu_yan", "gu_yan_page"},
                          Case{"qin_jiu", "qin_jiu_old_win"}, Case{"shen_wantang", "shen_family_ring"},
                          Case{"luo_banxian", "luo_apprentice_note"}}) {
        std::vector<std::string> expected = kCommonIds;
        // Tests the first character, so an empty string means that no event of the character's own
        // is expected.
        if (*c.own) expected.push_back(c.own);
        EXPECT_EQ(ids_of(events::between_round_event_catalog(c.character)), expected) << c.character;
    }
}

// Checks the shape that event records share: a unique id, a title and description, at least two
// choices, and effects made only of known keys with values of the right kind.
TEST(EventCatalog, EveryRecordIsWellFormedForTheFramework) {
    // Declared before the game so that it is destroyed after it; the directory exists for as long
    // as the game may use it.
    testing::TempDir dir;
    ScratchGame g{dir.path()};
    const Json talents = g._upgrade_lookup();
    // The complete set of effect keys allowed in these records. An event that uses a new key fails
    // until the key is added here.
    const std::set<std::string> known_keys = {
        "gold",        "debt_extra",      "upgrade",          "item",
        "round_limit", "stage_points",    "loan_limit_bonus", "loan",
        "next_peek",   "stranger_reloan", "stranger_due",     "stranger_clear"};

    std::set<std::string> seen;
    for (const Json& event : every_scheduled_and_random_record()) {
        const std::string id = jtext(event, "id");
        SCOPED_TRACE(id);
        ASSERT_FALSE(id.empty());
        // insert() reports false when the id is already there, which shows a duplicate while still
        // going through the remaining records.
        EXPECT_TRUE(seen.insert(id).second) << "id used twice";
        EXPECT_FALSE(jtext(event, "title").empty());
        EXPECT_FALSE(jtext(event, "desc").empty());
        // A weight may be left out, but one that is present must be a whole number above zero.
        if (event.contains("weight")) {
            ASSERT_TRUE(event["weight"].is_number_integer());
            EXPECT_GT(event["weight"].get<int64_t>(), 0);
        }
        const Json choices = jarray(event, "choices");
        ASSERT_GE(choices.size(), 2u);
        for (const Json& choice : choices) {
            ASSERT_TRUE(choice.is_object());
            EXPECT_FALSE(jtext(choice, "text").empty());
            EXPECT_FALSE(jtext(choice, "result").empty());
            EXPECT_FALSE(choice.contains("after"));
            // A stray format mark means a number never made it into the text.
            for (const char* key : {"text", "result"})
                EXPECT_EQ(jtext(choice, key).find('%'), std::string::npos);
            // The effects object is required even for a refusal, where it is empty; leaving the
            // key out fails.
            ASSERT_TRUE(choice.contains("effects") && choice["effects"].is_object());
            const Json& effects = choice["effects"];
            for (auto it = effects.begin(); it != effects.end(); ++it) {
                EXPECT_TRUE(known_keys.count(it.key())) << it.key();
                if (it.key() == "upgrade") {
                    ASSERT_TRUE(it.value().is_object());
                    for (auto up = it.value().begin(); up != it.value().end(); ++up) {
                        // The key must be a talent the game can look up, so a misspelled id is
                        // caught here and not when a player takes the choice.
                        EXPECT_TRUE(talents.contains(up.key())) << up.key();
                        EXPECT_TRUE(up.value().is_number_integer() && up.value().get<int64_t>() > 0);
                    }
                } else if (it.key() == "item") {
                    EXPECT_TRUE(items::is_known_item(it.value().get<std::string>()));
                } else {
                    // Everything except upgrades and items must be a whole number; a fraction, a
                    // string or a true/false value fails.
                    EXPECT_TRUE(it.value().is_number_integer()) << it.key();
                }
            }
        }
        EXPECT_EQ(jtext(event, "desc").find('%'), std::string::npos);
    }
}

TEST(EventCatalog, WeightsAndTheValuesThatWeightingReads) {
    const std::vector<Json> catalog = events::between_round_event_catalog("qin_jiu");
    // Returns a copy of the record, or an empty object for an unknown id, so both ways out of the
    // lambda have the same type.
    auto find = [&](const std::string& id) {
        for (const Json& r : catalog)
            if (jtext(r, "id") == id) return r;
        return Json::object();
    };
    struct WeightCase {
        const char* id;
        int64_t weight;  // 0: no weight key at all
    };
    for (const WeightCase& c :
         {WeightCase{"old_chips", 0}, WeightCase{"black_umbrella_stamp", 0}, WeightCase{"dealer_shift", 95},
          WeightCase{"quiet_patron", 85}, WeightCase{"sealed_table_trial", 75},
          WeightCase{"accountant_walk", 95}, WeightCase{"lucky_receipt", 90},
          WeightCase{"thin_wall_whisper", 90}, WeightCase{"qin_jiu_old_win", 0}}) {
        const Json r = find(c.id);
        if (c.weight == 0) {
            EXPECT_FALSE(r.contains("weight")) << c.id;
        } else {
            EXPECT_EQ(jint(r, "weight"), c.weight) << c.id;
        }
    }
    // The priced choices keep their value on the key the effects and the
    // paid-talent rule read; the refusals are truly empty.
    struct EffectCase {
        const char* id;
        // Counted from zero, unlike the numbering in the caption claims above.
        std::size_t choice;
        const char* effects;
    };
    for (const EffectCase& c : {
             EffectCase{"midnight_clock", 0, R"({"gold": -40, "round_limit": 1})"},
             EffectCase{"midnight_clock", 1, R"({"round_limit": 1, "debt_extra": 70})"},
             EffectCase{"midnight_clock", 2, R"({})"},
             EffectCase{"fate_mark_contract", 1, R"({"stage_points": 1, "debt_extra": 75})"},
             EffectCase{"fate_mark_contract", 2, R"({})"},
             EffectCase{"black_umbrella_stamp", 0, R"({"gold": -40, "loan_limit_bonus": 100})"},
             EffectCase{"black_umbrella_stamp", 1, R"({"loan_limit_bonus": 100, "debt_extra": 60})"},
             EffectCase{"black_umbrella_stamp", 2, R"({})"},
             EffectCase{"sealed_table_trial", 0, R"({"gold": -35, "stage_points": 1})"},
             EffectCase{"dealer_shift", 0, R"({"gold": -20, "upgrade": {"merchant_bonus": 1}})"},
             EffectCase{"broken_scraper", 1, R"({"upgrade": {"last_cut": 1}, "debt_extra": 20})"},
             EffectCase{"rain_leak_ticket", 0, R"({"item": "peek_lamp", "debt_extra": 15})"},
             EffectCase{"qin_jiu_old_win", 0, R"({"gold": 35, "debt_extra": 30})"},
         }) {
        const Json choices = jarray(find(c.id), "choices");
        // Must come before the indexing below. It also catches an id that was not found, since
        // that leaves no choices at all.
        ASSERT_LT(c.choice, choices.size()) << c.id;
        // Compares the whole effects object, so an added key fails just as a changed amount does.
        EXPECT_EQ(choices[c.choice]["effects"], Json::parse(c.effects)) << c.id << " choice " << c.choice;
    }
}

// Edits one set of records, then asks for another and compares it with an untouched one. If calls
// shared their data, the changes to the nested gold value and to the title would show up in the
// last set.
TEST(EventCatalog, EachCallBuildsFreshRecords) {
    std::vector<Json> first = events::between_round_event_catalog("gu_yan");
    const std::vector<Json> pristine = events::between_round_event_catalog("gu_yan");
    first[0]["choices"][0]["effects"]["gold"] = 999;
    first.back()["title"] = "改过";
    EXPECT_EQ(events::between_round_event_catalog("gu_yan"), pristine);
}

// Builds the expected outcome by hand and compares it with the filter: scratch and poker must
// return each record unchanged, while mahjong may drop choices and rename one talent.
TEST(EventCatalog, OnTheSquarePatternTableOnlyDigitOnlyChoicesFallAway) {
    struct Kept {
        const char* id;
        std::vector<std::size_t> choices;  // indices that survive; none: the event is gone
    };
    // Lists only the events that lose something; one not named here must keep all its choices. For
    // example, debt_note keeps just its first choice and quiet_patron just its second.
    const std::vector<Kept> changed = {
        {"broken_scraper", {}}, {"debt_note", {0}}, {"qin_jiu_old_win", {0}}, {"quiet_patron", {1}}};
    for (const char* character : {"qin_jiu", "luo_banxian"}) {
        for (const Json& record : events::between_round_event_catalog(character)) {
            const std::string id = jtext(record, "id");
            SCOPED_TRACE(id);
            for (const char* mode : {"scratch", "poker"})
                EXPECT_EQ(events::sanitize_event_for_mode(record, mode), record) << mode;

            const Json fit = events::sanitize_event_for_mode(record, "mahjong");
            Json expected = record;
            // The base-value talent goes by the tile table's name there.
            for (Json& c : expected["choices"]) {
                std::string result = jtext(c, "result");
                // Position and length are both in bytes, so the length is taken from the string
                // itself: five Chinese characters are 15 bytes in UTF-8.
                if (const auto at = result.find("镀金拓印层"); at != std::string::npos) {
                    c["result"] = result.replace(at, std::string("镀金拓印层").size(), "镀金纹面");
                }
            }
            for (const Kept& k : changed) {
                if (id != k.id) continue;
                Json kept = Json::array();
                // The survivors are copied from the original record, not from the renamed copy, so
                // the renaming above does not apply to the events in this list.
                for (std::size_t i : k.choices) kept.push_back(record["choices"][i]);
                expected["choices"] = kept;
            }
            // An event with no choices left must come back as an empty value, not as a record with
            // an empty list; callers test for that to skip it.
            if (jarray(expected, "choices").empty()) {
                EXPECT_TRUE(fit.empty());
            } else {
                // Only the choices are compared here; the title and description of a fitted event
                // are not part of this check.
                EXPECT_EQ(jarray(fit, "choices"), jarray(expected, "choices"));
            }
        }
    }
}

// An event read back from a run file has every amount held to a table of
// what the game's records give. Each record of the game's own passes it
// unchanged, so a resume never changes what a choice of the game does.
TEST(EventCatalog, EveryAmountIsOneAResumedEventKeeps) {
    testing::TempDir dir;
    // Fixes the random draws made further down, such as the contract choices, so that a failure
    // can be repeated.
    seed_global_random(5);
    std::vector<Json> all = every_record_at_every_table();
    for (int64_t rank = 0; rank <= 3; ++rank) {
        for (const bool late : {false, true}) {
            for (const Json& r : events::difficulty_pressure_event_catalog(rank, late)) all.push_back(r);
        }
    }
    // The chapters again, with every flag a chapter sets and the truth high,
    // for the branches those open.
    for (const char* character : {"gu_yan", "qin_jiu", "shen_wantang", "luo_banxian"}) {
        for (const char* mode : {"scratch", "poker", "mahjong"}) {
            // Starts again for each character and mode, so flags from one story never open
            // branches in another.
            Json flags = Json::object();
            for (int64_t chapter = 1; chapter <= 6; ++chapter) {
                // A first pass with no flags collects what the chapters' choices set; the second
                // pass below feeds all of it back in. Flags set only in branches that need other
                // flags are not collected.
                const Json r = story_text::character_story_event(character, chapter, mode, Json::object(), 0);
                for (const Json& c : jarray(r, "choices")) {
                    const Json effects = jobject(c, "effects");
                    // Chapters can set flags in two ways: a single name, which is stored as true,
                    // or an object of names with their own values.
                    if (!jtext(effects, "story_flag").empty()) flags[jtext(effects, "story_flag")] = true;
                    const Json set = jobject(effects, "story_flags");
                    for (const auto& [flag, value] : set.items()) flags[flag] = value;
                }
            }
            for (int64_t chapter = 1; chapter <= 6; ++chapter)
                all.push_back(story_text::character_story_event(character, chapter, mode, flags, 9));
        }
    }
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        all.push_back(merchants::travelling_merchant_event("fixed", mode, items::item_catalog(), 3, 3));
        ScratchGame g{dir.path()};
        g.game_mode = mode;
        // Each call draws a random offer, so several draws per table cover more of the possible
        // contracts than one would.
        for (int draw = 0; draw < 8; ++draw) {
            Json contracts = Json{{"id", "layer_contract"}, {"choices", Json::array()}};
            for (const Json& c : g._layer_contract_choices()) contracts["choices"].push_back(c);
            all.push_back(contracts);
        }
        if (std::string(mode) == "poker") {
            for (const Json& r : g._poker_dynamic_card_events()) all.push_back(r);
        }
    }
    // Bounding must leave each record exactly equal to what it was. An event with a larger amount
    // than the table of bounds allows fails here until that table is raised to match.
    for (const Json& r : all) EXPECT_EQ(run_bounds::bounded_event(r), r) << jtext(r, "id");
}

TEST(EventCatalog, ChoosingMidnightClockAddsARoundEitherWay) {
    testing::TempDir dir;
    ScratchGame g{dir.path()};
    // Taken by position, so the next line confirms the id before the record is used; if the common
    // events are reordered, the test stops there.
    const Json clock = events::between_round_event_catalog("")[6];
    ASSERT_EQ(jtext(clock, "id"), "midnight_clock");
    struct Case {
        std::size_t choice;
        int64_t limit, gold, debt;
    };
    // From 20 rounds and 100 gold, the first choice pays 40 and leaves 60 with 21 rounds, the
    // second keeps the gold and adds 70 debt for the same extra round, and the refusal changes
    // nothing.
    for (const Case& c : {Case{0, 21, 60, 0}, Case{1, 21, 100, 70}, Case{2, 20, 100, 0}}) {
        // The same game serves all three cases, so every value the choices touch is set again
        // first; otherwise the second case would start from the first one's 60 gold and 21 rounds.
        g.round_index = 6;
        g.run_round_limit = 20;
        g.gold = 100;
        g.debt_extra = 0;
        g._apply_between_round_event_effects(clock["choices"][c.choice]);
        EXPECT_EQ(g.run_round_limit, c.limit) << c.choice;
        EXPECT_EQ(g.gold, c.gold) << c.choice;
        EXPECT_EQ(g.debt_extra, c.debt) << c.choice;
    }
}

}  // namespace
}  // namespace cindermoth
