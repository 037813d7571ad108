/*
 * Checks the random encounters a player meets between rounds, from the raw event records up to the
 * shop buttons that open them. The first tests read the catalogs and the filter for the
 * square-pattern table directly, as plain functions on JSON. The later ones drive a real game
 * through the Discoveries fixture: it sets up a rest, finds shop buttons by their operation,
 * presses them and reads the pending event back from the game. Two random sources matter here, the
 * game's own generator for discovery draws and the global one for layer contracts, so tests that
 * depend on chance set the state of the right one first.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/card_events.h"
#include "core/data/discovery_catalog.h"
#include "core/data/events.h"
#include "core/data/items.h"
#include "core/data/mahjong_discoveries.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

// Yields a copy of the first record with this id, or an empty object when none matches, so callers
// test the result with empty() instead of handling a missing value.
Json find_event(const std::vector<Json>& list, const std::string& id) {
    for (const Json& e : list) {
        if (jtext(e, "id") == id) return e;
    }
    return Json::object();
}

// Keeps the order of the choices, so comparing two results checks both which choices remain and
// where they stand.
std::vector<std::string> choice_texts(const Json& event) {
    std::vector<std::string> out;
    for (const Json& c : jarray(event, "choices")) out.push_back(jtext(c, "text"));
    return out;
}

// Adds up the weights of one half of a mixed list. rfind(prefix, 0) == 0 is a "starts with" test;
// comparing it with mahjong_own selects the ids that start with "mahjong_" when true and the
// others when false.
int64_t weight_sum(const std::vector<Json>& list, bool mahjong_own) {
    int64_t sum = 0;
    for (const Json& e : list) {
        if ((jtext(e, "id").rfind("mahjong_", 0) == 0) == mahjong_own) sum += jint(e, "weight");
    }
    return sum;
}

// ---- The catalogs ------------------------------------------------------------

TEST(DiscoveryCatalog, EveryRecordIsWellFormedAndRefersToKnownThings) {
    // The game is created just to supply the table of known upgrades, against which the ids
    // granted by the records are checked.
    testing::TempDir dir;
    ScratchGame game{dir.path()};
    const Json lookup = game._upgrade_lookup();
    // The ids a choice may name in queue_event. A new follow-up encounter has to be added here as
    // well, or the check on queued events below fails.
    const std::set<std::string> follow_ups = {"qingyi_return", "pawn_counterfeit_return",
                                              "runner_delivery_return", "ledger_audit_return",
                                              "heirloom_buyer_return"};
    struct Source {
        std::string name;
        std::vector<Json> events;
    };
    std::vector<Source> sources;
    for (const char* kind : {"table", "alley", "ledger"}) {
        sources.push_back({std::string("common ") + kind, events::discovery_event_catalog(kind, "scratch")});
        sources.push_back({std::string("mahjong ") + kind, events::mahjong_discovery_event_catalog(kind)});
    }
    // Ids are unique among every record a discovery can meet, card ones included.
    std::set<std::string> ids;
    // Puts the card ids into the set before the main loop. The result of insert is not looked at
    // here, so an id shared by the two card lists passes, while a table, alley or ledger record
    // reusing one fails below.
    for (const char* mode : {"poker", "mahjong"}) {
        for (const Json& e : events::card_discovery_events(mode)) ids.insert(jtext(e, "id"));
    }
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_FALSE(source.events.empty());
        for (const Json& e : source.events) {
            const std::string id = jtext(e, "id");
            SCOPED_TRACE(id);
            // The set carries over from source to source, so this catches a repeat across catalogs
            // as well as inside one.
            EXPECT_TRUE(ids.insert(id).second) << "id used twice";
            EXPECT_FALSE(jtext(e, "title").empty());
            EXPECT_FALSE(jtext(e, "desc").empty());
            EXPECT_GT(jint(e, "weight"), 0);
            ASSERT_TRUE(jhas(e, "weight"));
            const Json choices = jarray(e, "choices");
            // ASSERT leaves the whole test at the first record with fewer than two choices, while
            // the EXPECT checks around it go on and report further records.
            ASSERT_GE(choices.size(), 2u);
            for (const Json& c : choices) {
                const std::string text = jtext(c, "text");
                const std::string result = jtext(c, "result");
                SCOPED_TRACE(text);
                EXPECT_FALSE(text.empty());
                EXPECT_FALSE(result.empty());
                // Layer contracts are the opposite case: their test requires a non-empty "after"
                // on all three choices.
                EXPECT_FALSE(jhas(c, "after"));
                // This has to hold before the effects are read on the next line, hence ASSERT and
                // not EXPECT.
                ASSERT_TRUE(c.contains("effects") && c["effects"].is_object());
                const Json fx = c["effects"];
                const Json upgrades = jobject(fx, "upgrade");
                for (const auto& [up, level] : upgrades.items()) {
                    EXPECT_TRUE(lookup.contains(up)) << "unknown effect " << up;
                    // Catalog choices grant upgrades one level at a time; a record that gives two
                    // levels at once fails here.
                    EXPECT_EQ(as_int(level), 1);
                }
                for (const Json& entry : jarray(fx, "random_upgrade_pool")) {
                    const std::string up = as_text(entry);
                    // "next_reroll" is accepted by name, without needing an entry in the upgrade
                    // lookup. Other pool entries must be found there.
                    EXPECT_TRUE(up == "next_reroll" || lookup.contains(up)) << "unknown pool entry " << up;
                }
                // Items come in two shapes, a single id under "item" or a list of objects under
                // "items". Both are gathered into one list so the same lookup checks them.
                std::vector<std::string> item_ids;
                if (jhas(fx, "item")) item_ids.push_back(jtext(fx, "item"));
                for (const Json& entry : jarray(fx, "items")) item_ids.push_back(jtext(entry, "id"));
                for (const std::string& item : item_ids) {
                    EXPECT_FALSE(items::item_data(item).empty()) << "unknown item " << item;
                }
                if (jhas(fx, "queue_event")) {
                    EXPECT_TRUE(follow_ups.count(jtext(fx, "queue_event"))) << jtext(fx, "queue_event");
                    // A queued event needs a delay of at least one; zero or a missing delay fails.
                    EXPECT_GT(jint(fx, "queue_delay"), 0);
                }
                // The button states the price and the gain before the player
                // picks. Two encounters keep a cost to themselves on purpose:
                // the forger's twenty and the rich guest's favour.
                const int64_t gold = jint(fx, "gold");
                // The exemption covers just the pawn shop choice that also queues an event. The
                // other choices of that encounter must still state their gold.
                const bool forger = id == "alley_pawn_shop" && jhas(fx, "queue_event");
                if (gold != 0 && !forger) {
                    // The sign is dropped because the text states a price or a gain in words: gold
                    // of -40 needs "40" somewhere in the label or the result.
                    const std::string amount = std::to_string(gold < 0 ? -gold : gold);
                    EXPECT_TRUE(text.find(amount) != std::string::npos ||
                                result.find(amount) != std::string::npos)
                        << "gold " << gold << " not stated";
                }
                const int64_t debt = jint(fx, "debt_extra");
                // Told apart by the missing gold entry, so a choice of the same encounter that
                // does carry gold must still state its debt.
                const bool rich_guest = id == "mahjong_alley_rich_guest_leftovers" && !jhas(fx, "gold");
                if (debt != 0 && !rich_guest) {
                    // Stricter than the gold check: the debt amount has to appear in the result
                    // text, and finding it in the label alone is not enough.
                    EXPECT_NE(result.find(std::to_string(debt < 0 ? -debt : debt)), std::string::npos)
                        << "debt " << debt << " not stated";
                }
            }
        }
    }
}

// Digit and rune tables share one catalog per kind, and leaving the mode out gives that same list.
// The square-pattern table gets those encounters at reduced weight, followed by its own.
TEST(DiscoveryCatalog, EachTableDrawsItsOwnMixOfKinds) {
    for (const char* kind : {"table", "alley", "ledger"}) {
        SCOPED_TRACE(kind);
        const std::vector<Json> digit = events::discovery_event_catalog(kind, "scratch");
        EXPECT_EQ(events::discovery_event_catalog(kind, "poker"), digit);
        EXPECT_EQ(events::discovery_event_catalog(kind), digit);
        const std::vector<Json> own = events::mahjong_discovery_event_catalog(kind);
        const std::vector<Json> mix = events::discovery_event_catalog(kind, "mahjong");
        // Common encounters first, faint, then the square-pattern table's own at full weight.
        ASSERT_EQ(mix.size(), digit.size() + own.size());
        for (std::size_t i = 0; i < digit.size(); ++i) {
            EXPECT_EQ(jtext(mix[i], "id"), jtext(digit[i], "id"));
            // Repeats the scaling independently of the catalog code. std::round takes halves away
            // from zero, and 12 is the floor: a weight of 125 gives 22.5 and becomes 23, while a
            // weight of 50 gives 9 and is lifted to 12.
            const double scaled = std::round(static_cast<double>(jint(digit[i], "weight")) * 0.18);
            EXPECT_EQ(jint(mix[i], "weight"), std::max<int64_t>(12, static_cast<int64_t>(scaled)));
        }
        for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(mix[digit.size() + i], own[i]);
        // A later call for the digit table is untouched by the mix.
        EXPECT_EQ(events::discovery_event_catalog(kind, "scratch"), digit);
    }
    // For each kind, the summed weight of the common encounters, then that of the table's own. At
    // "table" that is 262 of 1072, so the common ones hold about a quarter of the weight. Changing
    // a weight or adding a record means updating these numbers.
    const std::map<std::string, std::pair<int64_t, int64_t>> sums = {
        {"table", {262, 810}}, {"alley", {238, 800}}, {"ledger", {238, 795}}};
    for (const auto& [kind, expected] : sums) {
        const std::vector<Json> mix = events::discovery_event_catalog(kind, "mahjong");
        EXPECT_EQ(weight_sum(mix, false), expected.first) << kind;
        EXPECT_EQ(weight_sum(mix, true), expected.second) << kind;
    }
    EXPECT_EQ(jint(events::discovery_event_catalog("table", "mahjong").front(), "weight"),
              23);  // 22.5 rounds up
    // An unknown kind gives an empty list in all three modes, not an error. "cards" is a valid
    // kind just for the two card tables, where it hands back the card events as they are.
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        EXPECT_TRUE(events::discovery_event_catalog("garden", mode).empty()) << mode;
        EXPECT_TRUE(events::mahjong_discovery_event_catalog("cards").empty());
    }
    EXPECT_TRUE(events::discovery_event_catalog("cards", "scratch").empty());
    EXPECT_EQ(events::discovery_event_catalog("cards", "poker"), events::card_discovery_events("poker"));
    EXPECT_EQ(events::discovery_event_catalog("cards", "mahjong"), events::card_discovery_events("mahjong"));
}

TEST(DiscoveryCatalog, TheSquarePatternMixDropsExactlyTheDeadRewards) {
    // Choices (by position) that survive in the mahjong mix, for each common
    // encounter that loses something; every other encounter keeps all of its own.
    const std::map<std::string, std::vector<std::size_t>> survivors = {
        {"table_scraper_vendor", {0}},     {"table_gold_dust_bowl", {1}},  {"table_second_floor_note", {1}},
        {"alley_black_market_tools", {0}}, {"alley_rain_cache", {1}},      {"alley_shadow_lesson", {0}},
        {"alley_fortune_awning", {0}},     {"ledger_tool_inventory", {1}},
    };
    // Every lucky draw reads alike at the tile table, whether or not its pool lost entries.
    const std::set<std::string> rewritten_pools = {"alley_loaded_chips", "ledger_talent_receipt",
                                                   "ledger_character_files", "table_lucky_drawer"};
    for (const char* kind : {"table", "alley", "ledger"}) {
        const std::vector<Json> mix = events::discovery_event_catalog(kind, "mahjong");
        for (const Json& common : events::discovery_event_catalog(kind, "scratch")) {
            const std::string id = jtext(common, "id");
            SCOPED_TRACE(id);
            const Json fit = find_event(mix, id);
            ASSERT_FALSE(fit.empty()) << "no common encounter vanishes";
            const std::vector<std::string> before = choice_texts(common);
            // Starts from the full list of choices and narrows it when the encounter is listed in
            // survivors. An encounter that loses a choice without being listed there therefore
            // fails too.
            std::vector<std::string> expected = before;
            if (auto it = survivors.find(id); it != survivors.end()) {
                expected.clear();
                // The numbers are positions in the common record, so reordering the choices of one
                // of these encounters means changing the table above.
                for (std::size_t i : it->second) expected.push_back(before[i]);
            }
            EXPECT_EQ(choice_texts(fit), expected);
            bool pool_rewritten = false;
            for (const Json& c : jarray(fit, "choices")) {
                for (const Json& entry : jarray(jobject(c, "effects"), "random_upgrade_pool")) {
                    EXPECT_NE(as_text(entry), "last_cut");
                }
                // This phrase appears in the result text the filter writes for a lucky draw, which
                // makes it the sign that the text was replaced.
                if (jtext(c, "result").find("方纹小天赋") != std::string::npos) pool_rewritten = true;
            }
            // Compares in both directions: a listed encounter must have been rewritten, and one
            // that is not listed must have kept its own wording.
            EXPECT_EQ(pool_rewritten, rewritten_pools.count(id) == 1);
        }
    }
    // The table's own records already suit it, so passing them through the filter must change
    // nothing at all, including the result text of any lucky draw.
    for (const char* kind : {"table", "alley", "ledger"}) {
        for (const Json& own : events::mahjong_discovery_event_catalog(kind)) {
            EXPECT_EQ(events::sanitize_event_for_mode(own, "mahjong"), own) << jtext(own, "id");
        }
    }
}

// ---- The square-pattern filter -----------------------------------------------------

TEST(MahjongSanitiser, KeepsOnlyRewardsThatWorkAtTheTable) {
    // Seven entries of which "last_cut" alone is unusable at the tile table, so the first case
    // below expects the other six in the same order.
    const Json pool7 = Json::array({"merchant_hint_small", "base_value", "next_reroll", "pair_bonus",
                                    "straight_bonus", "same_bonus", "last_cut"});
    struct Case {
        const char* name;
        Json effects;
        bool kept;
        Json expected_effects;        // null: the effects come through unchanged
        const char* expected_result;  // nullptr: the result comes through unchanged
    };
    // Three pool rules show here. Losing entries writes a count, 1 when none was given; a count of
    // 3 with two entries left becomes 2. A pool that loses nothing keeps its effects, with no
    // count added, yet still gets the new text. Labels are not repeated: merchant_hint and
    // merchant_bonus both read as 报价. Gold and debt are stated after the draw. Outside pools
    // nothing is trimmed: one bad item or upgrade drops the whole choice, while an empty poker
    // list does no harm.
    const std::vector<Case> cases = {
        {"a pool losing last_cut", Json{{"gold", -40}, {"random_upgrade_pool", pool7}}, true,
         Json{{"gold", -40},
              {"random_upgrade_pool", Json::array({"merchant_hint_small", "base_value", "next_reroll",
                                                   "pair_bonus", "straight_bonus", "same_bonus"})},
              {"random_upgrade_count", 1}},
         "随机获得方纹小天赋：报价、底分、下回合重拓、对子、顺子、刻子之一。支付40灵印。"},
        {"a count cut to what is left",
         Json{{"random_upgrade_pool",
               Json::array({"reroll", "merchant_hint", "merchant_bonus", "poker_flush"})},
              {"random_upgrade_count", 3}},
         true,
         Json{{"random_upgrade_pool", Json::array({"merchant_hint", "merchant_bonus"})},
              {"random_upgrade_count", 2}},
         "从报价中随机获得两门不同的方纹小天赋。"},
        {"a pool that lost nothing reads like the others",
         Json{{"random_upgrade_pool", Json::array({"fire_eye", "mahjong_wan_pack"})}, {"debt_extra", 30}}, true,
         nullptr, "随机获得方纹小天赋：偷看、方纹之一。契约印+30。"},
        {"a pool of nothing usable", Json{{"random_upgrade_pool", Json::array({"last_cut", "reroll"})}},
         false, nullptr, nullptr},
        {"a safe item", Json{{"item", "peek_lamp"}}, true, nullptr, nullptr},
        {"a tool for digits", Json{{"item", "gold_brush"}}, false, nullptr, nullptr},
        {"a rune-table tool", Json{{"item", "poker_mulligan"}}, false, nullptr, nullptr},
        {"one bad item in a list",
         Json{{"items", Json::array({Json{{"id", "price_note"}, {"count", 1}},
                                     Json{{"id", "guide_powder"}, {"count", 1}}})}},
         false, nullptr, nullptr},
        {"a bad item named bare", Json{{"items", Json::array({"debt_charm", "poker_peek_mirror"})}}, false,
         nullptr, nullptr},
        {"safe items", Json{{"items", Json::array({"debt_charm", Json{{"id", "credit_ticket"}}})}}, true,
         nullptr, nullptr},
        {"rerolls", Json{{"upgrade", Json{{"reroll", 1}}}}, false, nullptr, nullptr},
        {"the last cut", Json{{"upgrade", Json{{"last_cut", 1}}}}, false, nullptr, nullptr},
        {"a poker talent", Json{{"upgrade", Json{{"merchant_hint", 1}, {"poker_flush", 1}}}}, false, nullptr,
         nullptr},
        {"poker cards", Json{{"poker_cards", Json::array({Json{{"rank", 1}}})}}, false, nullptr, nullptr},
        {"an empty poker list", Json{{"poker_remove_cards", Json::array()}, {"gold", 5}}, true, nullptr,
         nullptr},
        {"stage talents go unexamined", Json{{"stage_upgrade", Json{{"poker_anything", 1}}}}, true, nullptr,
         nullptr},
        {"tiles are fine",
         Json{{"mahjong_cards", Json::array({31})}, {"upgrade", Json{{"mahjong_red_wild", 1}}}}, true,
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is a fixed phrase, so the check below can tell a result that came through
        // from one the filter wrote.
        const Json choice = Json{{"text", "拿走"}, {"result", "原来的结果"}, {"effects", c.effects}};
        const Json before = choice;
        const Json fit = events::_sanitize_choice_for_mahjong(choice);
        EXPECT_EQ(choice, before) << "the given choice is never changed";
        if (!c.kept) {
            // A choice that cannot be used comes back as an empty object, which is how the event
            // filter can tell it should be left out.
            EXPECT_TRUE(fit.empty());
            continue;
        }
        ASSERT_FALSE(fit.empty());
        EXPECT_EQ(fit["effects"], c.expected_effects.is_null() ? c.effects : c.expected_effects);
        EXPECT_EQ(jtext(fit, "result"), c.expected_result ? c.expected_result : "原来的结果");
        EXPECT_EQ(jtext(fit, "text"), "拿走");
    }
}

TEST(MahjongSanitiser, FiltersWholeEventsOnlyAtTheSquarePatternTable) {
    // The single choice grants rerolls, which the square-pattern table cannot use. With no choice
    // left the event itself comes back empty, while the other two modes return it unchanged.
    const Json reroll_only =
        Json{{"id", "x_reroll"},
             {"title", "刻笔"},
             {"choices",
              Json::array({Json{{"text", "学"}, {"effects", Json{{"upgrade", Json{{"reroll", 1}}}}}}})}};
    EXPECT_TRUE(events::sanitize_event_for_mode(reroll_only, "mahjong").empty());
    EXPECT_EQ(events::sanitize_event_for_mode(reroll_only, "poker"), reroll_only);
    EXPECT_EQ(events::sanitize_event_for_mode(reroll_only, "scratch"), reroll_only);

    // Three choices, one survivor: the bare string is not an object, the second gives a rune-table
    // item, and leaving with no effects is fine. The weight of 70 must come through, since
    // dropping choices does not change how heavy the event is.
    const Json mixed = Json{
        {"id", "x_mixed"},
        {"weight", 70},
        {"choices",
         Json::array({"not a choice", Json{{"text", "扑克"}, {"effects", Json{{"item", "poker_mulligan"}}}},
                      Json{{"text", "离开"}, {"effects", Json::object()}}})}};
    const Json fit = events::sanitize_event_for_mode(mixed, "mahjong");
    EXPECT_EQ(jint(fit, "weight"), 70);
    EXPECT_EQ(choice_texts(fit), std::vector<std::string>{"离开"});
    // Outside the square-pattern table the record is not even tidied: the stray string among the
    // choices stays.
    EXPECT_EQ(events::sanitize_event_for_mode(mixed, "poker"), mixed);
    // Input that is not an event object, and an event without choices, both give an empty result
    // rather than a failure.
    EXPECT_TRUE(events::sanitize_event_for_mode(Json::array(), "mahjong").empty());
    EXPECT_TRUE(events::sanitize_event_for_mode(Json{{"id", "x"}}, "mahjong").empty());

    // The narrower label wins: the seven pairs, sequence and triplet ids read as pair, run and
    // triplet although they start with "mahjong_", while the suit pack falls back to 方纹. An id
    // that fits no group, such as gold_one, gets 通用.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"merchant_friend", "报价"},       {"next_reroll", "下回合重拓"},
        {"mahjong_seven_pairs", "对子"},   {"mahjong_sequence_bonus", "顺子"},
        {"mahjong_triplet_bonus", "刻子"}, {"fire_eye", "偷看"},
        {"mahjong_wan_pack", "方纹"},      {"gold_one", "通用"}};
    for (const auto& [id, label] : labels) EXPECT_EQ(events::_mahjong_upgrade_label(id), label) << id;
}

// ---- The game side: pools, weights, the section and the draw -------------------------

class Discoveries : public ::testing::Test {
  protected:
    // Must stay above the game. Members are built in order of declaration, so the path exists when
    // the game asks for it, and they are destroyed in reverse, so the directory outlives the game.
    testing::TempDir dir;
    ScratchGame g{dir.path()};

    void SetUp() override {
        g.onboarding_tutorial_done = true;
        g.fast_story_mode = true;
        // Both generators get a fixed state, so a test that does not set its own still runs the
        // same way each time.
        g.rng.set_state(0x5eed5eedULL);
        seed_global_random(20261231);
    }

    // The rest phase after a settled round, with this rest's event answered.
    void rest_at(const std::string& mode, int64_t round) {
        // Writes the state of a finished round straight into the game instead of playing one. It
        // leaves the exploration count and the seen contract rounds alone, so tests that loop over
        // several rests reset those themselves.
        g.selected_difficulty = "normal";
        g.game_mode = mode;
        g.round_index = round;
        g.talent_intro_seen = true;
        g.round_resolved = true;
        g.gold = 500;
        g._pad_cell_lists();
        g.between_round_event = Json::object();
        g.between_round_event_resolved = true;
        // Comes last because the shop entries are built from the state set above; a field changed
        // after this call does not show in the buttons until the shop is shown again.
        g._show_talent_shop();
    }

    // Returns disabled buttons too, so callers check enabled separately. The pointers lead into
    // the shop's own entries, so ask again after anything that rebuilds the shop.
    std::vector<const Entry*> by_op(const std::string& op) const {
        std::vector<const Entry*> out;
        for (const Entry& e : g.ui.shop_options.entries) {
            if (e.kind == EntryKind::Button && e.action.op == op) out.push_back(&e);
        }
        return out;
    }
    // Needs the whole text of a label to match; a button with the same text does not count.
    bool has_line(const std::string& text) const {
        for (const Entry& e : g.ui.shop_options.entries) {
            if (e.kind == EntryKind::Label && e.text == text) return true;
        }
        return false;
    }
    // Answers the pending event with its first choice that needs no bag room.
    void answer() {
        // An ASSERT inside a helper ends the helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(g._has_active_between_round_event());
        for (const Json& c : jarray(g.between_round_event, "choices")) {
            const Json fx = jobject(c, "effects");
            // Choices that hand out items are passed over. If no other choice exists nothing is
            // picked, and the last ASSERT reports that the event is still pending.
            if (jhas(fx, "item") || jhas(fx, "items")) continue;
            g._choose_between_round_event(c);
            break;
        }
        ASSERT_FALSE(g._has_active_between_round_event());
    }
};

TEST_F(Discoveries, WeightsShrinkAtTheCardTablesByWhatTheyGrant) {
    // The relic upgrade sits in the second choice, behind one that gives stage points, so a scan
    // that stopped at the first choice would not see it.
    const Json relic_pool =
        Json::array({Json{{"effects", Json{{"stage_points", 1}}}},
                     Json{{"effects", Json{{"upgrade", Json{{"mahjong_relic_gold_toad", 1}}}}}}});
    auto record = [](const char* id, Json weight, Json choices) {
        Json r = Json{{"id", id}, {"choices", std::move(choices)}};
        // Leaving the key out, rather than storing null, lets a case cover a record that has no
        // weight at all.
        if (!weight.is_null()) r["weight"] = weight;
        return r;
    };
    const Json fusion_choices =
        Json::array({Json{{"effects", Json{{"gold", -40},
                                           {"poker_remove_cards", Json::array({Json::object()})},
                                           {"poker_special_cards", Json::array({Json::object()})}}}}});
    struct Case {
        const char* mode;
        const char* kind;
        Json event;
        int64_t weight;
    };
    // The expected weights show how the grants weigh in. At the rune table's cards, plain gold
    // takes 100 to 70, while a tool keeps more and goes from 90 to 77. The relic pair takes 100 to
    // 36 in the rune ledger and to 20 in the tile alley, yet a weight of 1 stays 1, so the result
    // does not fall to zero. A record without a weight still gets one, 34. The digit table changes
    // nothing.
    const std::vector<Case> cases = {
        {"scratch", "table", record("table_x", 100, relic_pool), 100},
        {"poker", "cards", record("poker_mystic_fusion", 85, fusion_choices), 33},
        {"poker", "cards",
         record("poker_relic_x", nullptr,
                Json::array({Json{{"effects", Json{{"upgrade", Json{{"poker_relic_x", 1}}}}}}})),
         34},
        {"poker", "cards",
         record("poker_tool_crate", 90, Json::array({Json{{"effects", Json{{"item", "poker_mulligan"}}}}})),
         77},
        {"poker", "cards", record("poker_plain", 100, Json::array({Json{{"effects", Json{{"gold", 5}}}}})),
         70},
        {"poker", "table",
         record("table_x", 100, Json::array({Json{{"effects", Json{{"upgrade", Json{{"a", 1}}}}}}})), 65},
        {"poker", "ledger", record("ledger_x", 100, relic_pool), 36},
        {"poker", "alley",
         record("alley_x", 100, Json::array({Json{{"effects", Json{{"poker_cards", Json::array()}}}}})), 50},
        {"mahjong", "cards",
         record("mahjong_red_zhong_temple", 105,
                Json::array({Json{{"effects", Json{{"upgrade", Json{{"mahjong_red_wild", 1}}}}}}})),
         44},
        // 0.7 x 0.65 is a hair under 0.455 in doubles, so 100 weighs 45, not 46.
        {"mahjong", "cards",
         record("mahjong_tiles", 100,
                Json::array({Json{{"effects", Json{{"mahjong_cards", Json::array({3})}}}}})),
         45},
        {"mahjong", "alley", record("mahjong_alley_x", 100, relic_pool), 20},
        {"mahjong", "table", record("mahjong_table_x", 1, relic_pool), 1},
        {"mahjong", "ledger",
         record("ledger_plain", 100, Json::array({Json{{"effects", Json{{"gold", 5}}}}})), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.kind + " " + jtext(c.event, "id"));
        g.game_mode = c.mode;
        const Json before = c.event;
        const std::vector<Json> out = g._balance_discovery_events_for_mode({c.event}, c.kind);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(jint(out[0], "weight"), c.weight);
        EXPECT_EQ(c.event, before);
    }
    // With no scaling in this mode, the game's catalog must equal the plain one record for record.
    g.game_mode = "scratch";
    for (const char* kind : {"table", "alley", "ledger"}) {
        EXPECT_EQ(g._discovery_event_catalog(kind), events::discovery_event_catalog(kind, "scratch"));
    }
}

TEST_F(Discoveries, TheRuneTableCardsPoolAddsTheDeckEvents) {
    g.game_mode = "poker";
    const std::vector<Json> pool = g._discovery_event_catalog("cards");
    const Json fusion = find_event(pool, "poker_mystic_fusion");
    const Json trimmer = find_event(pool, "poker_card_trimmer");
    ASSERT_FALSE(fusion.empty());
    ASSERT_FALSE(trimmer.empty());
    // The pool the game hands out is already balanced: 33 is what the weight test gets for a
    // fusion record that starts at 85.
    EXPECT_EQ(jint(fusion, "weight"), 33);
    EXPECT_EQ(jint(trimmer, "weight"), 33);
    // The deck events are added at the end of the pool, fusion in the last place but one. The
    // position counts because a weighted draw walks the list in order.
    EXPECT_EQ(jtext(pool[pool.size() - 2], "id"), "poker_mystic_fusion");
    EXPECT_TRUE(find_event(pool, "mahjong_old_tile_box").empty())
        << "no tile encounter at the rune table";
    g.game_mode = "mahjong";
    EXPECT_EQ(jint(find_event(g._discovery_event_catalog("cards"), "mahjong_red_zhong_temple"), "weight"),
              44);
}

TEST_F(Discoveries, OneExplorationPerRoundThenTheButtonsCloseWithTheReason) {
    rest_at("scratch", 3);
    std::vector<const Entry*> buttons = by_op("_open_discovery_event");
    ASSERT_EQ(buttons.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"table", "契台听风\n听契客闲谈，找机会和人做交易。"},
        {"alley", "后巷走一圈\n风险更高，但可能遇到遗物、道具或隐秘交换。"},
        {"ledger", "账房查册\n翻看契约、账册和命契工坊旧规矩。"}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->action.id, expected[i].first);
        EXPECT_EQ(buttons[i]->text, expected[i].second);
        EXPECT_TRUE(buttons[i]->enabled);
    }
    // Checked before the cast below, since a negative index turned into size_t would become a huge
    // number and read far outside the entries.
    ASSERT_GE(g.onboarding_discovery_target_button, 0);
    EXPECT_EQ(&g.ui.shop_options.entries[static_cast<std::size_t>(g.onboarding_discovery_target_button)],
              buttons[0]);
    EXPECT_TRUE(has_line("打听与寻迹"));
    EXPECT_TRUE(by_op("_open_layer_contract_event").empty()) << "no seam on round 3";

    g.press(buttons[0]->action);
    EXPECT_EQ(g.discovery_count_this_round, 1);
    EXPECT_TRUE(g.discovery_used_this_round);
    ASSERT_TRUE(g._has_active_between_round_event());
    const std::string drawn = jtext(g.between_round_event, "id");
    // The id must come from the catalog of the button pressed, so this also shows that the kind in
    // the action reached the draw.
    EXPECT_FALSE(find_event(events::discovery_event_catalog("table"), drawn).empty()) << drawn;
    EXPECT_EQ(g.event_seen_counts.get(drawn), 1);
    EXPECT_TRUE(g.ui.story_popup.visible);
    EXPECT_TRUE(by_op("_open_discovery_event").empty()) << "the event comes first";

    answer();
    buttons = by_op("_open_discovery_event");
    ASSERT_EQ(buttons.size(), 3u);
    // The three entrances remain on the page once the allowance is spent; they are disabled and a
    // label gives the reason.
    for (const Entry* b : buttons) EXPECT_FALSE(b->enabled);
    EXPECT_TRUE(has_line("本回合探索次数已经用完。"));
    g.press(Action::with_id("_open_discovery_event", "alley"));  // a press that still arrives
    EXPECT_FALSE(g._has_active_between_round_event());
    EXPECT_EQ(g.discovery_count_this_round, 1);

    // Starting the next round is what gives the allowance back, both the count and the flag.
    g._next_round();
    EXPECT_EQ(g.round_index, 4);
    EXPECT_EQ(g.discovery_count_this_round, 0);
    EXPECT_FALSE(g.discovery_used_this_round);
    // A stale button pressed on the live ticket of the new round does nothing.
    g.press(Action::with_id("_open_discovery_event", "table"));
    EXPECT_FALSE(g._has_active_between_round_event());
    EXPECT_FALSE(g.shop_active);
    EXPECT_EQ(g.discovery_count_this_round, 0);
}

// One level of extra_discovery raises the allowance from one to two. The flag means "allowance
// spent", not "explored at least once": it is false after the first exploration and true after the
// second.
TEST_F(Discoveries, AnExtraDiscoveryAllowsTwoInOneRest) {
    g.upgrade_levels.set("extra_discovery", 1);
    rest_at("scratch", 4);
    for (int64_t n = 1; n <= 2; ++n) {
        // Fetched again on each pass, since pressing and answering change the shop.
        const std::vector<const Entry*> buttons = by_op("_open_discovery_event");
        ASSERT_EQ(buttons.size(), 3u);
        ASSERT_TRUE(buttons[2]->enabled) << n;
        g.press(buttons[2]->action);
        EXPECT_EQ(g.discovery_count_this_round, n);
        EXPECT_EQ(g.discovery_used_this_round, n == 2);
        answer();
    }
    EXPECT_FALSE(by_op("_open_discovery_event")[0]->enabled);
}

TEST_F(Discoveries, NothingIsDrawnWhileAnEventWaitsOrWhereNothingIsFound) {
    rest_at("scratch", 3);
    const Json waiting = Json{{"id", "x_wait"}, {"choices", Json::array({Json{{"text", "好"}}})}};
    // With an event already pending, opening a discovery must neither replace it nor count as an
    // exploration.
    g._set_between_round_event(waiting);
    g._open_discovery_event("table");
    EXPECT_EQ(jtext(g.between_round_event, "id"), "x_wait");
    EXPECT_EQ(g.discovery_count_this_round, 0);

    // Clears the waiting event by hand; otherwise the next call would stop at the pending event
    // and never reach the empty pool.
    g.between_round_event = Json::object();
    g.between_round_event_resolved = true;
    g._open_discovery_event("garden");
    EXPECT_EQ(g.ui.log_label.text, "这里暂时没有发现什么");
    EXPECT_EQ(g.discovery_count_this_round, 0) << "an empty find does not use the allowance";
    EXPECT_FALSE(g._has_active_between_round_event());
}

TEST_F(Discoveries, TheDeckEntranceOpensOnlyOnEvenRoundsOfTheCardTables) {
    for (const char* mode : {"poker", "mahjong"}) {
        for (const int64_t round : {3, 4}) {
            SCOPED_TRACE(std::string(mode) + " round " + std::to_string(round));
            // Needed because rest_at does not reset the count: the exploration made on round 4 at
            // the rune table would otherwise close the buttons of the mahjong rests.
            g.discovery_count_this_round = 0;
            rest_at(mode, round);
            const std::vector<const Entry*> buttons = by_op("_open_discovery_event");
            ASSERT_EQ(buttons.size(), 4u);
            const Entry* cards = buttons[3];
            EXPECT_EQ(cards->action.id, "cards");
            const bool even = round % 2 == 0;
            EXPECT_EQ(cards->enabled, even);
            const bool says_wait =
                cards->text.find("\n命匣还没攒出新东西，下回合再搜。") != std::string::npos;
            EXPECT_EQ(says_wait, !even);
            for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(buttons[i]->enabled);
            if (!even) {
                // Goes round the disabled button on purpose. The handler has to refuse an odd
                // round itself, say why in the log and leave the allowance untouched.
                g._open_discovery_event("cards");
                EXPECT_EQ(g.ui.log_label.text, "命匣还没攒出新东西，下回合再搜。");
                EXPECT_EQ(g.discovery_count_this_round, 0);
            } else {
                g.press(cards->action);
                EXPECT_EQ(g.discovery_count_this_round, 1);
                EXPECT_TRUE(g._has_active_between_round_event());
            }
        }
    }
}

TEST_F(Discoveries, SquarePatternEntrancesChangeNamesEveryRound) {
    // Rebuilds the rest for the given round and keeps the part of each button before the line
    // break, which is the name without its description.
    auto names = [&](int64_t round) {
        rest_at("mahjong", round);
        std::vector<std::string> out;
        for (const Entry* b : by_op("_open_discovery_event"))
            out.push_back(b->text.substr(0, b->text.find('\n')));
        return out;
    };
    // Each entrance takes the name at (round + its offset) in its own rotation.
    const std::vector<std::string> at5 = names(5);
    EXPECT_EQ(at5, (std::vector<std::string>{"观察契客风", "寻巷口旧摊", "翻烛河旧约", "寻访命阵旧闻"}));
    // Four rounds later all four names are back, while one round later, checked next, the list
    // differs.
    EXPECT_EQ(names(9), at5);
    EXPECT_NE(names(6), at5);
    const std::vector<const Entry*> buttons = by_op("_open_discovery_event");
    EXPECT_EQ(buttons[0]->text, names(6)[0] + "\n听契客闲谈，寻找纹路、遗物和台边线索。");
    // An empty rotation has no name to give and must yield an empty string, not divide by its size
    // of zero.
    EXPECT_EQ(g._rotating_discovery_name({}, 2), "");
    g.round_index = -3;
    // Round plus offset is -3 + 1 = -2, which wraps to index 1 in a list of three, hence "b". The
    // % operator alone would leave -2, outside the list.
    EXPECT_EQ(g._rotating_discovery_name({"a", "b", "c"}, 1), "b");
}

TEST_F(Discoveries, TheDrawFollowsTheRunSeed) {
    // Pins the order of draws: a change in how the pool is weighted or walked shows here.
    std::map<std::string, std::string> first;
    for (const char* mode : {"scratch", "mahjong"}) {
        // The second pass restores the generator state and the count and must draw the same id.
        // The global generator is not seeded again between passes, so the draw has to follow
        // g.rng.
        for (int pass = 0; pass < 2; ++pass) {
            g.rng.set_state(0x1234);
            g.discovery_count_this_round = 0;
            rest_at(mode, 3);
            g._open_discovery_event("alley");
            const std::string id = jtext(g.between_round_event, "id");
            if (pass == 0) first[mode] = id;
            EXPECT_EQ(id, first[mode]) << mode;
            g.between_round_event = Json::object();
            // Seen counts are cleared so the second pass starts from the same history as the
            // first.
            g.event_seen_counts.clear();
        }
    }
    EXPECT_EQ(first["scratch"], "alley_rain_runner");
    EXPECT_EQ(first["mahjong"], "alley_runner_deal");
}

// ---- Layer contracts -----------------------------------------------------------------

TEST_F(Discoveries, LayerContractsOpenOnTheirRoundsOnce) {
    struct Case {
        const char* mode;
        int64_t round;
        bool open;
    };
    // A multiple of five is not enough: the digit table is closed at 20, the rune table already at
    // 15 and the tile table at 25.
    const std::vector<Case> cases = {{"scratch", 4, false}, {"scratch", 5, true},   {"scratch", 10, true},
                                     {"scratch", 15, true}, {"scratch", 20, false}, {"poker", 5, true},
                                     {"poker", 10, true},   {"poker", 15, false},   {"mahjong", 15, true},
                                     {"mahjong", 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.round));
        // A round that has been opened stays closed, so the record is emptied before each case to
        // test the mode and round alone.
        g.layer_contract_seen_rounds.clear();
        g.game_mode = c.mode;
        g.round_index = c.round;
        EXPECT_EQ(g._has_layer_contract_available(), c.open);
    }

    rest_at("scratch", 5);
    const std::vector<const Entry*> seam = by_op("_open_layer_contract_event");
    ASSERT_EQ(seam.size(), 1u);
    EXPECT_EQ(seam[0]->text, "命契夹层\n第5回合夹层开缝：随机三份契约，只能签下一份。");
    EXPECT_TRUE(seam[0]->enabled);
    g.press(seam[0]->action);
    ASSERT_TRUE(g._has_active_between_round_event());
    const Json event = g.between_round_event;
    EXPECT_EQ(jtext(event, "id"), "layer_contract_scratch_5");
    EXPECT_EQ(jtext(event, "title"), "命契夹层：第5回合");
    EXPECT_EQ(jint(event, "weight"), 999);
    EXPECT_NE(jtext(event, "desc").find("临时天赋只在本阶段结束前效力"), std::string::npos);
    // The key joins mode and round, and it is set when the seam is opened, before any contract is
    // signed.
    EXPECT_TRUE(g.layer_contract_seen_rounds.contains("scratch_5"));
    const Json choices = jarray(event, "choices");
    ASSERT_EQ(choices.size(), 3u);
    std::set<std::string> names;
    for (const Json& c : choices) {
        EXPECT_EQ(jtext(c, "text").rfind("签下", 0), 0u);
        EXPECT_FALSE(jtext(c, "after").empty());
        names.insert(jtext(c, "text"));
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(g.discovery_count_this_round, 0) << "the seam is not a discovery";

    g._choose_between_round_event(choices[0]);
    EXPECT_FALSE(g._has_active_between_round_event());
    EXPECT_TRUE(by_op("_open_layer_contract_event").empty());
    // Calls the handler without its button: the round is marked as seen, so no second event may
    // appear.
    g._open_layer_contract_event();
    EXPECT_FALSE(g._has_active_between_round_event());

    // The next stage offers its own seams again.
    g._reset_event_flow();
    EXPECT_TRUE(g._has_layer_contract_available());
}

TEST_F(Discoveries, EachContractGrantsItsLevelWhereItBelongs) {
    // Gathers every contract the seam can offer at the digit table.
    std::map<std::string, Json> offered;
    g.game_mode = "scratch";
    // Tries seeds until all twelve contracts have turned up, giving up after 399. The map is keyed
    // by the label, so repeats overwrite themselves; if some contract never shows, the size check
    // below fails.
    for (uint64_t seed = 1; seed < 400 && offered.size() < 12; ++seed) {
        seed_global_random(seed);
        for (const Json& c : g._layer_contract_choices()) offered[jtext(c, "text")] = c;
    }
    // Where a contract's level belongs: with stage true it goes to the talents of the stage,
    // otherwise to the lasting upgrade levels.
    struct Grant {
        const char* id;
        bool stage;
    };
    const std::map<std::string, Grant> grants = {
        {"签下黑伞旧印", {"relic_black_umbrella_badge", false}},
        {"签下取印者的凭印", {"relic_winner_chip", false}},
        {"签下66大顺", {"relic_sixty_six", false}},
        {"签下锋利刻笔", {"relic_sharp_scraper", false}},
        {"签下铁算盘的旧盘珠", {"relic_old_abacus_bead", false}},
        {"签下伪契印泥", {"relic_fake_ticket_ink", false}},
        {"签下圣三一使徒", {"stage_trinity_apostle", true}},
        {"签下狂妄", {"stage_arrogance", true}},
        {"签下操盘手", {"stage_operator", true}},
        {"签下投机者的把戏", {"stage_speculator_trick", true}},
        {"签下庄周梦蝶", {"stage_butterfly_dream", true}},
        {"签下千篇一律", {"stage_uniformity", true}},
    };
    ASSERT_EQ(offered.size(), grants.size());
    for (const auto& [text, grant] : grants) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(offered.count(text));
        testing::TempDir own_dir;
        // A fresh game for each contract keeps levels, loans and gold from adding up across the
        // loop.
        ScratchGame run{own_dir.path()};
        run.game_mode = "scratch";
        run.round_index = 5;
        run.gold = 40;
        run._apply_between_round_event_effects(offered[text]);
        const LevelMap& where = grant.stage ? run.stage_talent_upgrades : run.upgrade_levels;
        EXPECT_EQ(where.get(grant.id), 1);
        EXPECT_EQ(run.paid_talent_upgrades.get(grant.id), 0) << "a contract is never a bought level";
        EXPECT_FALSE(jtext(offered[text], "result").empty());
        // The period a contract speaks of is the stage, named as the events name it.
        for (const char* other : {"本关", "大关"}) {
            EXPECT_EQ(jtext(offered[text], "result").find(other), std::string::npos) << other;
            const Json& record = g._upgrade_data(grant.id);
            EXPECT_EQ(jtext(record, "desc").find(other), std::string::npos) << other;
        }
        if (std::string(grant.id) == "relic_black_umbrella_badge") {
            // The order of effects shows in these numbers. The limit must be raised first, so that
            // borrowing all of it brings 1300, and the 40 gold at the start becomes 1340.
            EXPECT_EQ(run._loan_limit(), 1300);
            EXPECT_EQ(run.loan_balance, 1300) << "the whole raised limit is borrowed at once";
            EXPECT_EQ(run.gold, 1340);
        }
    }
    // The card tables only ever see the five that work everywhere.
    g.game_mode = "poker";
    for (uint64_t seed = 1; seed < 60; ++seed) {
        seed_global_random(seed);
        for (const Json& c : g._layer_contract_choices()) {
            // at() throws on a label missing from the table above, so a contract unknown to this
            // test cannot slip by.
            const std::string id = grants.at(jtext(c, "text")).id;
            // Six of the twelve ids start with "relic_", and ruling out the ink leaves five.
            EXPECT_EQ(id.rfind("relic_", 0), 0u) << id;
            EXPECT_NE(id, "relic_fake_ticket_ink");
        }
    }
}

TEST_F(Discoveries, HeldContractsAreNeverOfferedAgain) {
    // These are all five contracts a card table can offer. Holding them leaves nothing to sign, so
    // the seam stays hidden on round 5, when it would normally open.
    for (const char* relic : {"relic_black_umbrella_badge", "relic_winner_chip", "relic_sixty_six",
                              "relic_sharp_scraper", "relic_old_abacus_bead"}) {
        g.upgrade_levels.set(relic, 1);
    }
    rest_at("poker", 5);
    EXPECT_FALSE(g._has_layer_contract_available());
    EXPECT_TRUE(by_op("_open_layer_contract_event").empty());

    g.game_mode = "scratch";
    // At the digit table, twelve contracts less the five relics and this talent leave six, enough
    // for three distinct offers with any seed.
    g.stage_talent_upgrades.set("stage_arrogance", 1);
    for (uint64_t seed = 1; seed < 40; ++seed) {
        seed_global_random(seed);
        const std::vector<Json> choices = g._layer_contract_choices();
        EXPECT_EQ(choices.size(), 3u);
        for (const Json& c : choices) {
            const std::string text = jtext(c, "text");
            // Stage contracts have no "upgrade" entry and pass through the empty test. Among those
            // that do have one, the ink is the one relic not yet held.
            EXPECT_TRUE(jobject(jobject(c, "effects"), "upgrade").empty() ||
                        jobject(jobject(c, "effects"), "upgrade").contains("relic_fake_ticket_ink"))
                << text;
            EXPECT_NE(text, "签下狂妄");
        }
    }
}

TEST_F(Discoveries, ClosingContractsShutEveryExplorationForTheStage) {
    for (const char* blocker : {"stage_trinity_apostle", "stage_uniformity"}) {
        SCOPED_TRACE(blocker);
        // Removes the blocker of the previous pass, so each of the two is shown to close the
        // exploration by itself.
        g.stage_talent_upgrades.clear();
        g.stage_talent_upgrades.set(blocker, 1);
        g.layer_contract_seen_rounds.clear();
        rest_at("scratch", 10);
        const std::vector<const Entry*> buttons = by_op("_open_discovery_event");
        ASSERT_EQ(buttons.size(), 3u);
        for (const Entry* b : buttons) EXPECT_FALSE(b->enabled);
        EXPECT_TRUE(has_line(g._discovery_block_reason(false)));
        const std::vector<const Entry*> seam = by_op("_open_layer_contract_event");
        ASSERT_EQ(seam.size(), 1u);
        // A blocked seam is shown but disabled, unlike one already used, which disappears from the
        // shop.
        EXPECT_FALSE(seam[0]->enabled);
        // Both handlers are called directly, since a disabled button alone would not show that
        // they refuse. A refused seam must also leave its round unmarked, or it would count as
        // used without having been opened.
        g._open_layer_contract_event();
        g._open_discovery_event("table");
        EXPECT_FALSE(g._has_active_between_round_event());
        EXPECT_FALSE(g.layer_contract_seen_rounds.contains("scratch_10"));
    }
}

}  // namespace
}  // namespace cindermoth
