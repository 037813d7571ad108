/*
 * Tests the poker and mahjong card encounters as data and as actions on a run. The data tests read
 * Json records from the fixed tables, or from the two builders that derive an event from the
 * current poker deck, and check ids, weights, texts and effect shapes. The action tests build a
 * run, pick a choice out of such a record, apply its effects and compare deck, gold, debt and
 * upgrade levels with what the choice states. Decks for the small cases are laid out by deck_of
 * before an event is built, because the builders read the deck at the moment of the call. The last
 * test goes through the full choosing path, where the purse decides whether the effects happen.
 */
#include "core/data/card_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/data/discovery_catalog.h"
#include "core/data/events.h"
#include "core/data/items.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using Card = ScratchGame::PokerCard;

// Empties the deck of its plain cards, then adds the given cards one copy each.
void deck_of(ScratchGame& g, const std::vector<Card>& cards) {
    // One removal is made per rank and suit, so this empties a deck holding at most one plain copy
    // of each face. It must therefore run on an untouched deck: a second call on the same run
    // would not clear doubled cards.
    for (const std::string& suit : ScratchGame::POKER_SUITS) {
        for (int64_t rank = 1; rank <= 13; ++rank) g._remove_poker_card_copy(rank, suit);
    }
    for (const Card& c : cards) {
        // Plain and special cards are added by different calls, and an empty variant marks a plain
        // one. Each entry adds one copy, so listing the same card twice yields two copies.
        if (c.variant.empty()) {
            g._add_poker_card_bonus(c.rank, c.suit, 1);
        } else {
            g._add_poker_special_card_bonus(c.rank, c.suit, c.variant, 1);
        }
    }
}

// The deck is a flat list with one entry per copy held, so counting equal entries gives the number
// of copies. The variant is part of the wanted card.
int64_t copies(const ScratchGame& g, const Card& wanted) {
    const std::vector<Card> deck = g._poker_deck_cards();
    return std::count(deck.begin(), deck.end(), wanted);
}

// Shared ground for the tests: one prepared poker run in `game`, plus extra runs from fresh() for
// case tables whose rows must not see each other's changes.
class CardEvents : public ::testing::Test {
  protected:
    // Declared before `game` and `runs` because both are built on its path. Members are destroyed
    // in reverse order, so the runs are gone before the directory object is.
    testing::TempDir dir;
    ScratchGame game{dir.path()};

    void SetUp() override {
        game.onboarding_tutorial_done = true;
        game.fast_story_mode = true;
        // Both the run's own generator and the global one get a set state, so draws from either
        // repeat from one test execution to the next.
        game.rng.set_state(0xcafe);
        seed_global_random(1231);
        game.game_mode = "poker";
        game.round_index = 4;
        game.gold = 500;
    }

    // A rune-table run of its own for one row of a case table.
    ScratchGame& fresh(int64_t gold) {
        // Holding each run by unique_ptr keeps its address stable, so a reference returned earlier
        // survives when the vector grows. Unlike SetUp, this sets no generator state, so a test
        // using it should accept whichever order a random sample comes out in. The runs share the
        // directory of `game`.
        runs.push_back(std::make_unique<ScratchGame>(dir.path()));
        ScratchGame& g = *runs.back();
        g.game_mode = "poker";
        g.round_index = 4;
        g.gold = gold;
        return g;
    }
    std::vector<std::unique_ptr<ScratchGame>> runs;

    static Json find_event(const std::vector<Json>& events, const std::string& id) {
        for (const Json& e : events) {
            if (jtext(e, "id") == id) return e;
        }
        // FAIL and ASSERT_* return without a value and cannot be used in a function that returns
        // one. The failure is recorded here and an empty object is handed back instead.
        ADD_FAILURE() << "no event " << id;
        return Json::object();
    }
};

// ---- Every record the discovery can meet is whole --------------------------------

TEST_F(CardEvents, EveryRecordIsWellFormedAndRefersToKnownEffects) {
    const Json lookup = game._upgrade_lookup();
    struct Source {
        const char* name;
        std::vector<Json> events;
    };
    // The deck builders return an empty record when the deck is too small. The starting deck of
    // `game` is large enough for both, so their records go through the same checks as the fixed
    // ones.
    const std::vector<Source> sources = {
        {"poker cards", events::card_discovery_events("poker")},
        {"mahjong cards", events::card_discovery_events("mahjong")},
        {"deck events", game._poker_dynamic_card_events()},
    };
    // Lives outside the source loop, so an id shared between two sources fails just like one
    // repeated within a source.
    std::set<std::string> ids;
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_FALSE(source.events.empty());
        for (const Json& e : source.events) {
            const std::string id = jtext(e, "id");
            SCOPED_TRACE(id);
            EXPECT_TRUE(ids.insert(id).second) << "id used twice";
            EXPECT_FALSE(jtext(e, "title").empty());
            EXPECT_FALSE(jtext(e, "desc").empty());
            EXPECT_GT(jint(e, "weight"), 0);
            const Json choices = jarray(e, "choices");
            ASSERT_FALSE(choices.empty());
            for (const Json& c : choices) {
                SCOPED_TRACE(jtext(c, "text"));
                EXPECT_FALSE(jtext(c, "text").empty());
                EXPECT_FALSE(jtext(c, "result").empty());
                EXPECT_FALSE(jhas(c, "after"));
                // This has to stop the test before the next line: `c` is const, so indexing it
                // cannot create an absent "effects" key. An empty object passes, which is what the
                // refusals of the deck events carry, and the loops below then have nothing to
                // visit.
                ASSERT_TRUE(c.contains("effects") && c["effects"].is_object());
                const Json effects = c["effects"];
                const Json upgrades = jobject(effects, "upgrade");
                for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
                    EXPECT_TRUE(lookup.contains(it.key())) << "unknown effect " << it.key();
                    // An upgrade entry raises its effect by exactly one level per pick.
                    EXPECT_EQ(as_int(it.value()), 1);
                }
                // Items may be granted in two shapes, a single id under "item" or a list of id and
                // count under "items". Both are gathered so that one lookup covers them.
                std::vector<std::string> item_ids;
                if (jhas(effects, "item")) item_ids.push_back(jtext(effects, "item"));
                for (const Json& entry : jarray(effects, "items")) {
                    item_ids.push_back(jtext(entry, "id"));
                    EXPECT_GE(jint(entry, "count"), 1);
                }
                for (const std::string& item : item_ids) {
                    EXPECT_FALSE(items::item_data(item).empty()) << "unknown item " << item;
                }
                for (const Json& card : jarray(effects, "poker_cards")) {
                    // Ranks run from 1 for the ace to 13 for the king, and the suit must be spelt
                    // as in POKER_SUITS, the same values deck_of walks.
                    EXPECT_GE(jint(card, "rank"), 1);
                    EXPECT_LE(jint(card, "rank"), 13);
                    EXPECT_NE(std::find(ScratchGame::POKER_SUITS.begin(), ScratchGame::POKER_SUITS.end(),
                                        jtext(card, "suit")),
                              ScratchGame::POKER_SUITS.end());
                    EXPECT_GE(jint(card, "count"), 1);
                }
                // The button shows the price before the player picks, with one
                // deliberate exception: the incense burner hides what it burns.
                const int64_t gold = jint(effects, "gold");
                // A cost is stored as negative gold, so it is negated to match the text: -40
                // becomes "40", which is found in "（40灵印）". The match is on a substring, so "140"
                // would satisfy it too.
                const std::string price = std::to_string(-gold);
                if (gold < 0 && id != "poker_relic_suit_incense") {
                    EXPECT_NE(jtext(c, "text").find(price), std::string::npos) << "price not shown";
                }
                // A gain is looked for in the result sentence rather than on the button. Zero gold
                // falls through both checks.
                if (gold > 0) {
                    EXPECT_NE(jtext(c, "result").find(std::to_string(gold)), std::string::npos)
                        << "gain not shown";
                }
            }
        }
    }
}

TEST_F(CardEvents, EachTableListsItsOwnEncountersInOrderWithTheirWeights) {
    struct Expected {
        const char* mode;
        std::vector<std::pair<std::string, int64_t>> events;
    };
    // The rows compare as whole vectors, so a changed order, an extra event and a different weight
    // each fail. The last two rows require a mode without card encounters to yield an empty list.
    const std::vector<Expected> cases = {
        {"poker",
         {{"poker_discard_ace_box", 120},
          {"poker_discard_flush_pack", 110},
          {"poker_discard_pair_cache", 105},
          {"poker_discard_gold_scrap", 95},
          {"poker_discard_ghost_corner", 80},
          {"poker_discard_sealed_debt", 90},
          {"poker_discard_clear_film", 85},
          {"poker_route_broker", 105},
          {"poker_court_box", 95},
          {"poker_low_stall", 100},
          {"poker_relic_666_dice", 85},
          {"poker_relic_noble_cane", 80},
          {"poker_relic_prism_crystal", 70},
          {"poker_relic_pair_ring", 90},
          {"poker_relic_suit_incense", 85},
          {"poker_relic_black_lantern", 75},
          {"poker_relic_red_contract", 75},
          {"poker_relic_low_bell", 85},
          {"poker_backroom_tool_bag", 95},
          {"poker_tool_crate", 90}}},
        {"mahjong",
         {{"mahjong_old_tile_box", 120},
          {"mahjong_red_zhong_temple", 105},
          {"mahjong_four_winds_stall", 105},
          {"mahjong_lacquer_tile_worker", 110},
          {"mahjong_rule_broker", 115},
          {"mahjong_pair_manual", 95},
          {"mahjong_old_toad_charm", 95},
          {"mahjong_old_beggar_note", 90},
          {"mahjong_old_ink_ruler", 90}}},
        {"scratch", {}},
        {"", {}},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.mode);
        // Two calls: the second must not see what a caller did to the first.
        std::vector<Json> first = events::card_discovery_events(expected.mode);
        // If the records were shared between calls, the first poker weight would come back as 1
        // below instead of 120.
        for (Json& e : first) e["weight"] = 1;
        const std::vector<Json> got = events::card_discovery_events(expected.mode);
        std::vector<std::pair<std::string, int64_t>> seen;
        for (const Json& e : got) seen.emplace_back(jtext(e, "id"), jint(e, "weight"));
        EXPECT_EQ(seen, expected.events);
    }
}

TEST_F(CardEvents, CardEncounterIdsBelongToNoOtherEncounter) {
    // Sightings are counted by id, so a shared id would make one encounter fade the other.
    std::set<std::string> others;
    // Three kinds in two modes give six catalogs, joined below by the between-round one. Ids are
    // held against this union rather than against each catalog in turn.
    for (const char* kind : {"table", "alley", "ledger"}) {
        for (const char* mode : {"scratch", "mahjong"}) {
            for (const Json& e : events::discovery_event_catalog(kind, mode)) others.insert(jtext(e, "id"));
        }
    }
    for (const Json& e : events::between_round_event_catalog("")) others.insert(jtext(e, "id"));
    std::vector<Json> ours = events::card_discovery_events("poker");
    for (const Json& e : events::card_discovery_events("mahjong")) ours.push_back(e);
    for (const Json& e : game._poker_dynamic_card_events()) ours.push_back(e);
    for (const Json& e : ours) EXPECT_EQ(others.count(jtext(e, "id")), 0u) << jtext(e, "id");
}

TEST_F(CardEvents, TileWallEncountersSurviveTheSquarePatternFilterWhole) {
    for (const Json& e : events::card_discovery_events("mahjong")) {
        // The whole record is compared, so a dropped choice or an altered text fails as surely as
        // a discarded event.
        EXPECT_EQ(events::sanitize_event_for_mode(e, "mahjong"), e) << jtext(e, "id");
    }
}

// ---- What the fixed choices do to the run ----------------------------------------

TEST_F(CardEvents, FixedChoicesChangeTheDeckAndPurseAsTheyOffer) {
    // `choice` counts from zero, while the trace prints it from one. `deck_changes` holds
    // differences in copies, so a 0 states that the card must not be added. `levels` are the
    // levels reached, and `debt_change` is compared with debt_extra itself, which relies on a new
    // run starting at zero.
    struct Case {
        const char* id;
        std::size_t choice;
        std::vector<std::pair<Card, int64_t>> deck_changes;
        int64_t gold_change;
        std::vector<std::pair<std::string, int64_t>> levels;
        int64_t debt_change;
    };
    // Rows with zeros pin down what a choice leaves out. The second option of the ace box gives
    // two spades and two hearts but no diamond or club, and the low stall adds the three of
    // diamonds but not the six. A choice may also pay and indebt at once: the noble cane takes the
    // purse from 500 to 550 and adds 150 of debt.
    const std::vector<Case> cases = {
        {"poker_discard_ace_box",
         0,
         {{{1, "黑桃", ""}, 1}, {{1, "红心", ""}, 1}, {{1, "方片", ""}, 1}, {{1, "梅花", ""}, 1}},
         0,
         {},
         0},
        {"poker_discard_ace_box",
         1,
         {{{1, "黑桃", ""}, 2}, {{1, "红心", ""}, 2}, {{1, "方片", ""}, 0}, {{1, "梅花", ""}, 0}},
         0,
         {},
         0},
        {"poker_discard_flush_pack",
         1,
         {{{10, "红心", ""}, 1}, {{11, "红心", ""}, 1}, {{12, "红心", ""}, 1}},
         0,
         {},
         0},
        {"poker_court_box",
         1,
         {{{12, "梅花", ""}, 1}, {{13, "黑桃", ""}, 1}, {{13, "红心", ""}, 1}},
         0,
         {},
         0},
        {"poker_relic_black_lantern",
         1,
         {{{7, "黑桃", ""}, 1}, {{8, "梅花", ""}, 1}, {{9, "黑桃", ""}, 1}},
         0,
         {},
         0},
        {"poker_low_stall", 0, {{{3, "方片", ""}, 1}, {{6, "方片", ""}, 0}}, -35, {{"poker_low_pack", 1}}, 0},
        {"poker_relic_suit_incense", 0, {}, -55, {{"poker_relic_suit_incense", 1}}, 0},
        {"poker_relic_prism_crystal",
         1,
         {},
         0,
         {{"poker_relic_prism_crystal", 1}, {"poker_debt_cards", 1}},
         180},
        {"poker_relic_noble_cane", 1, {}, 50, {{"poker_relic_noble_cane", 1}}, 150},
    };
    const std::vector<Json> catalog = events::card_discovery_events("poker");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " choice " + std::to_string(c.choice + 1));
        ScratchGame& g = fresh(500);
        std::vector<int64_t> before;
        // Counts are taken first because the starting deck already has plain cards. An ace of
        // spades going from one copy to three is a change of 2, which is the number in the table.
        for (const auto& [card, delta] : c.deck_changes) {
            const std::vector<Card> deck = g._poker_deck_cards();
            before.push_back(std::count(deck.begin(), deck.end(), card));
        }
        const Json chosen = jarray(find_event(catalog, c.id), "choices").at(c.choice);
        // Effects are applied directly, without the choosing step, so these rows test the effects
        // alone.
        g._apply_between_round_event_effects(chosen);
        const std::vector<Card> deck = g._poker_deck_cards();
        for (std::size_t i = 0; i < c.deck_changes.size(); ++i) {
            const auto& [card, delta] = c.deck_changes[i];
            EXPECT_EQ(std::count(deck.begin(), deck.end(), card) - before[i], delta)
                << card.rank << card.suit;
        }
        EXPECT_EQ(g.gold - 500, c.gold_change);
        EXPECT_EQ(g.debt_extra, c.debt_change);
        for (const auto& [id, level] : c.levels) EXPECT_EQ(g.upgrade_levels.get(id), level) << id;
    }
}

// ---- The deck events built from the player's own cards ---------------------------

TEST_F(CardEvents, DeckEventsAppearOnlyWhenTheDeckHoldsEnoughDistinctCards) {
    struct Case {
        const char* name;
        std::vector<Card> deck;
        bool fusion;
        bool trimmer;
    };
    // Fusion needs two distinct cards and trimming needs one. Distinct means rank, suit and
    // variant together: two plain fives of hearts count as one card, while a plain and a gold five
    // of hearts count as two and make a fusion possible.
    const std::vector<Case> cases = {
        {"empty deck", {}, false, false},
        {"one card", {{5, "红心", ""}}, false, true},
        {"two copies of one card", {{5, "红心", ""}, {5, "红心", ""}}, false, true},
        {"plain and gold of one card", {{5, "红心", ""}, {5, "红心", "gold"}}, true, true},
        {"two cards", {{5, "红心", ""}, {9, "梅花", ""}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchGame& g = fresh(500);
        deck_of(g, c.deck);
        const std::vector<Json> built = g._poker_dynamic_card_events();
        // The list keeps two slots whatever the deck holds, fusion first and trimmer second.
        // Stopping here protects the indexing of built[1] below.
        ASSERT_EQ(built.size(), 2u);
        // An event left out is an empty record, not a record without choices.
        EXPECT_EQ(built[0].empty(), !c.fusion);
        EXPECT_EQ(built[1].empty(), !c.trimmer);
        EXPECT_EQ(jtext(built[0], "id"), c.fusion ? "poker_mystic_fusion" : "");
        EXPECT_EQ(jtext(built[1], "id"), c.trimmer ? "poker_card_trimmer" : "");
        for (const Json& e : built) {
            if (!e.empty()) {
                EXPECT_EQ(jint(e, "weight"), 85);
            }
        }
    }
}

TEST_F(CardEvents, FullDeckOffersEveryPairOfFiveDistinctCardsAndEachCardToTrim) {
    const Json fusion = game._poker_fusion_event();
    const Json trimmer = game._poker_delete_event();
    const Json offers = jarray(fusion, "choices");
    // Both events draw up to five distinct cards. Five cards make 4 + 3 + 2 + 1 = 10 pairs, plus
    // the refusal; the trimmer has one choice per card plus its refusal, hence 6.
    ASSERT_EQ(offers.size(), 11u);  // ten pairs, then the refusal
    ASSERT_EQ(jarray(trimmer, "choices").size(), 6u);

    // The pairs walk the sample in order: the first card with each later one, and so on.
    std::vector<Json> cards;
    // The first four offers pair card 0 with cards 1 to 4. Taking both cards of the first offer
    // and the second card of the next three therefore recovers the sample of five in order.
    for (std::size_t i = 0; i < 4; ++i) {
        const Json removed = offers[i]["effects"]["poker_remove_cards"];
        ASSERT_EQ(removed.size(), 2u);
        if (i == 0) cards.push_back(removed[0]);
        EXPECT_EQ(removed[0], cards[0]);
        cards.push_back(removed[1]);
    }
    std::set<std::string> distinct;
    // The serialized text serves as the key, so two cards count as the same only if their whole
    // records match.
    for (const Json& card : cards) distinct.insert(card.dump());
    EXPECT_EQ(distinct.size(), 5u) << "a card offered twice";
    std::size_t k = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // `k` advances with the inner loop and is not reset: card 0 covers offers 0 to 3, card 1
        // covers 4 to 6, card 2 covers 7 and 8, and card 3 covers 9. The last card has no later
        // partner, and `k` ends at 10, the index of the refusal.
        for (std::size_t j = i + 1; j < cards.size(); ++j, ++k) {
            const Json& choice = offers[k];
            EXPECT_EQ(choice["effects"]["poker_remove_cards"], Json::array({cards[i], cards[j]}));
            EXPECT_EQ(jtext(choice, "text"), "合成" + game._poker_card_label(cards[i]) + " + " +
                                                 game._poker_card_label(cards[j]) + "（40灵印）");
            EXPECT_EQ(jint(choice["effects"], "gold"), -40);
        }
    }
    // The refusal comes after the pairs and has empty effects, so declining costs no gold and
    // changes no card.
    const Json refusal = offers.back();
    EXPECT_EQ(jtext(refusal, "text"), "暂时不合");
    EXPECT_EQ(jtext(refusal, "result"), "保留当前命匣");
    EXPECT_TRUE(refusal["effects"].empty());

    const Json trims = jarray(trimmer, "choices");
    EXPECT_EQ(jtext(trims.back(), "text"), "不删");
    EXPECT_EQ(jtext(trims.back(), "result"), "保留当前命匣");
    EXPECT_TRUE(trims.back()["effects"].empty());
}

TEST_F(CardEvents, FusionKeepsTheHigherCardAsAHighScoreCopyWhateverTheSources) {
    // Each deck has exactly two distinct cards, so the first choice is the only pair, but which
    // card the sample puts first is left to the draw. Each row therefore lists the result for both
    // orders. They differ only for equal ranks, since otherwise the higher rank decides.
    struct Case {
        const char* name;
        std::vector<Card> deck;
        Card fused_if_first_is_0;  // the result when deck[0] comes first in the sample
        Card fused_if_first_is_1;
    };
    const std::vector<Case> cases = {
        // Equal ranks: the card first in the sample gives its suit.
        {"seven and gold seven",
         {{7, "梅花", ""}, {7, "红心", "gold"}},
         {7, "梅花", "high_score"},
         {7, "红心", "high_score"}},
        {"three and queen",
         {{3, "黑桃", ""}, {12, "方片", ""}},
         {12, "方片", "high_score"},
         {12, "方片", "high_score"}},
        {"high-score king and ghost two",
         {{13, "红心", "high_score"}, {2, "梅花", "ghost"}},
         {13, "红心", "high_score"},
         {13, "红心", "high_score"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchGame& g = fresh(100);
        deck_of(g, c.deck);
        const Json offer = jarray(g._poker_fusion_event(), "choices").at(0);
        const Json effects = offer["effects"];
        // The order drawn is read back from the offer, as poker_remove_cards keeps the sample
        // order. With the two sevens, if the gold heart comes first, the expected card is the
        // high-score seven of hearts; if the plain club does, it is the club.
        const Card first = ScratchGame::_poker_card_from_record(effects["poker_remove_cards"][0]);
        const Card want = first == c.deck[0] ? c.fused_if_first_is_0 : c.fused_if_first_is_1;
        // The result is a high-score card regardless of the variants going in, so a gold or ghost
        // mark on a source is not carried over.
        const Json fused = effects["poker_special_cards"].at(0);
        EXPECT_EQ(ScratchGame::_poker_card_from_record(fused), want);
        EXPECT_EQ(jint(fused, "count"), 1);
        // The sentence names the kind in full; the one-character tag is for the button.
        const std::string fused_name = "高分纹" + want.suit + g._poker_rank_text(want.rank);
        EXPECT_NE(jtext(offer, "result").find("压成一张" + fused_name + "放回"), std::string::npos)
            << jtext(offer, "result");
        // The two sources are spelt out alike, a plain card by suit and rank alone.
        auto in_full = [&](const Json& card) {
            const std::string variant = jtext(card, "variant");
            const std::string face = variant == "gold"         ? "金纹"
                                     : variant == "ghost"      ? "鬼纹"
                                     : variant == "high_score" ? "高分纹"
                                                               : "";
            return face + jtext(card, "suit") + g._poker_rank_text(jint(card, "rank"));
        };
        // Anchored to the start of the sentence, unlike the search for the fused name, so the
        // sources must be named in the same order as they stand in poker_remove_cards.
        EXPECT_TRUE(jtext(offer, "result")
                        .starts_with(in_full(effects["poker_remove_cards"][0]) + "和" +
                                     in_full(effects["poker_remove_cards"][1]) + "从命匣中取出"))
            << jtext(offer, "result");

        // Taking the offer swaps the two sources for the fused card.
        g._apply_between_round_event_effects(offer);
        // Comparing the whole deck shows that both sources left and one card came back. In the
        // king row the result equals one of its sources, so adding without removing would leave
        // extra cards here. The purse goes from 100 to 60 for the price of 40.
        EXPECT_EQ(g._poker_deck_cards(), std::vector<Card>{want});
        EXPECT_EQ(g.gold, 60);
    }
}

TEST_F(CardEvents, TrimmingTakesOneCopyOfTheChosenCard) {
    struct Case {
        const char* name;
        std::vector<Card> deck;
        Card trimmed;
        std::string text;
    };
    // Each deck holds two copies of one card, so a copy left over shows that trimming takes one
    // and not both. The labels put a short variant tag before the suit: a high-score card is
    // marked 高 here, where the fusion sentence writes 高分纹.
    const std::vector<Case> cases = {
        {"plain ten of hearts, one of two",
         {{10, "红心", ""}, {10, "红心", ""}},
         {10, "红心", ""},
         "删掉红心10（30灵印）"},
        {"debt ace of diamonds",
         {{1, "方片", "debt"}, {1, "方片", "debt"}},
         {1, "方片", "debt"},
         "删掉契印方片A（30灵印）"},
        {"high-score king of spades",
         {{13, "黑桃", "high_score"}, {13, "黑桃", "high_score"}},
         {13, "黑桃", "high_score"},
         "删掉高黑桃K（30灵印）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchGame& g = fresh(100);
        deck_of(g, c.deck);
        const Json trimmer = g._poker_delete_event();
        const Json offers = jarray(trimmer, "choices");
        // Two copies of a card still make a single offer, because the trimmer lists distinct
        // cards.
        ASSERT_EQ(offers.size(), 2u);  // the one distinct card, then the refusal
        EXPECT_EQ(jtext(offers[0], "text"), c.text);
        g._apply_between_round_event_effects(offers[0]);
        EXPECT_EQ(copies(g, c.trimmed), 1);
        // 100 less the 30 named on the button.
        EXPECT_EQ(g.gold, 70);
    }
}

TEST_F(CardEvents, OnlyTheRuneTableCardsPoolCarriesTheDeckEvents) {
    struct Case {
        const char* mode;
        const char* kind;
        bool empty_deck;
        int64_t deck_event_weight;  // 0: neither deck event is in the pool
    };
    // The later rows each change one condition of the first: the deck, the kind of pool, or the
    // mode. The builders give these events a weight of 85, yet the pool reports 33, so the weight
    // is adjusted on the way into the pool.
    const std::vector<Case> cases = {
        {"poker", "cards", false, 33},
        {"poker", "cards", true, 0},
        {"poker", "table", false, 0},
        {"mahjong", "cards", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.kind + (c.empty_deck ? " empty deck" : ""));
        ScratchGame& g = fresh(100);
        // fresh() sets poker mode, so the row's mode has to be set before the pool is asked for.
        g.game_mode = c.mode;
        if (c.empty_deck) deck_of(g, {});
        const std::vector<Json> pool = g._discovery_event_catalog(c.kind);
        for (const char* id : {"poker_mystic_fusion", "poker_card_trimmer"}) {
            const auto it =
                std::find_if(pool.begin(), pool.end(), [&](const Json& e) { return jtext(e, "id") == id; });
            // The absent case is separated from the weight check so that the iterator is
            // dereferenced only when the event was found.
            if (c.deck_event_weight == 0) {
                EXPECT_EQ(it, pool.end()) << id;
            } else if (it == pool.end()) {
                ADD_FAILURE() << "missing " << id;
            } else {
                EXPECT_EQ(jint(*it, "weight"), c.deck_event_weight) << id;
            }
        }
        // The builders signal an impossible event with an empty record. The empty-deck row checks
        // that such records are dropped instead of entering the pool.
        for (const Json& e : pool) EXPECT_FALSE(e.empty()) << "an empty record in the pool";
    }
}

TEST_F(CardEvents, AShortPurseLeavesTheDeckAlone) {
    deck_of(game, {{4, "梅花", ""}, {8, "红心", ""}});
    // Fusion costs 40, so a purse of 10 cannot pay for it.
    game.gold = 10;
    game._set_between_round_event(game._poker_fusion_event());
    // The event must be set first, as the offer is read back from the active event. It is copied
    // by value, so it stays usable whatever choosing does to that event.
    const Json offer = jarray(game.between_round_event, "choices").at(0);
    const std::vector<Card> before = game._poker_deck_cards();
    game._choose_between_round_event(offer);
    // Cards and gold have to stay together: neither the removal, the fused card nor a partial
    // payment may go through when the price is not met.
    EXPECT_EQ(game._poker_deck_cards(), before);
    EXPECT_EQ(game.gold, 10);
    EXPECT_TRUE(game._has_active_between_round_event()) << "the offer must still be there after borrowing";
}

}  // namespace
}  // namespace cindermoth
