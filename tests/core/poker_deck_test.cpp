/*
 * Checks which cards the scratch game's poker deck holds, how variants are weighted and rolled,
 * and how cards leave the deck when a ticket is dealt, filled or rerolled. The tests write levels,
 * bonus copies or removals straight into the fixture's game, then either rebuild the deck with
 * _poker_deck_cards or lay out a board and read it back through cell. Where a test needs both
 * helpers, keep_only narrows the deck before board places the ticket. Chance is held in check by
 * setting the generator's state, or by a deck so small that the outcome is forced or easy to
 * bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "game_fixture.h"

namespace cindermoth {

namespace {

using Card = ScratchGame::PokerCard;
using PokerDeck = testing::PokerTable;

// Variants are ignored here, so a gold ace of spades would count beside the plain one. That is why
// the callers use it on decks without special copies.
int64_t copies_of(const std::vector<Card>& deck, int64_t rank, const std::string& suit) {
    return std::count_if(deck.begin(), deck.end(),
                         [&](const Card& c) { return c.rank == rank && c.suit == suit; });
}

TEST_F(PokerDeck, PlainDeckIsFiftyTwoCardsSuitBySuit) {
    const std::vector<Card> deck = game._poker_deck_cards();
    ASSERT_EQ(deck.size(), 52u);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        // Integer division picks the suit and the remainder picks the rank. Index 14 gives suit 1
        // and rank 2, the second card of the second suit, so this pins the order as well as the
        // contents.
        EXPECT_EQ(deck[i].suit, ScratchGame::POKER_SUITS[i / 13]);
        EXPECT_EQ(deck[i].rank, static_cast<int64_t>(i % 13) + 1);
        EXPECT_EQ(deck[i].variant, "");
    }
    EXPECT_EQ(game._poker_deck().front(), (Json{{"rank", 1}, {"suit", "黑桃"}, {"variant", ""}}));
}

TEST_F(PokerDeck, TalentsRaiseCopyCounts) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int64_t>> levels;
        // The expected numbers include the card that is in the deck anyway. The ace pack and
        // one_weight at level 1 give 1 + 1 + 1 = 3 aces per suit, and poker_face_weight at level 2
        // gives 1 + 2 = 3 of each face card. Ranks just outside a talent's reach, such as 6 for
        // the low pack and 10 for the face weight, show where it stops.
        std::vector<std::pair<int64_t, int64_t>> rank_copies;  // rank, expected copies per suit
    };
    const Case cases[] = {
        {"ace pack and one weight", {{"poker_ace_pack", 1}, {"one_weight", 1}}, {{1, 3}, {2, 1}}},
        {"low pack covers A to 5", {{"poker_low_pack", 1}}, {{1, 2}, {5, 2}, {6, 1}}},
        {"all three on the ace",
         {{"poker_ace_pack", 1}, {"one_weight", 1}, {"poker_low_pack", 1}},
         {{1, 4}, {3, 2}}},
        {"face weight covers J to K", {{"poker_face_weight", 2}}, {{10, 1}, {11, 3}, {13, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh map for each case. Without it the ace pack of the first case would still be
        // active in the second and raise the count to 3.
        game.upgrade_levels = LevelMap();
        for (const auto& [id, level] : c.levels) game.upgrade_levels.set(id, level);
        const std::vector<Card> deck = game._poker_deck_cards();
        for (const auto& [rank, copies] : c.rank_copies) {
            for (const std::string& suit : ScratchGame::POKER_SUITS) {
                // The count query and the built deck are checked against the same number, because
                // a change to one of them alone would let them drift apart.
                EXPECT_EQ(game._poker_deck_card_count(rank, suit), copies) << rank << suit;
                EXPECT_EQ(copies_of(deck, rank, suit), copies) << rank << suit;
            }
        }
    }
    // Stage talents do not change the composition.
    game.upgrade_levels = LevelMap();
    // Run levels were just cleared, so a count above 1 could come only from this stage level.
    game.stage_talent_upgrades.set("poker_ace_pack", 3);
    EXPECT_EQ(game._poker_deck_card_count(1, "黑桃"), 1);
}

TEST_F(PokerDeck, EditsChangeTheDeck) {
    // This map is keyed by rank alone, without a suit, so the clubs seven rises to two copies
    // although no suit was named.
    game.poker_rank_bonus_copies[7] = 1;
    EXPECT_EQ(game._poker_deck_card_count(7, "梅花"), 2);

    // Removals beyond the copies present keep counting against later bonuses.
    game._remove_poker_card_copy(4, "红心", "", 3);
    EXPECT_EQ(game._poker_deck_card_count(4, "红心"), 0);
    // Copies are summed before the floor at zero. One card less three removals is -2, and this
    // bonus brings it to -1, which still reads as 0. The two added next make 1 + 3 - 3 = 1.
    // Clamping at the time of removal would give 3 instead.
    game._add_poker_card_bonus(4, "红心", 1);
    EXPECT_EQ(game._poker_deck_card_count(4, "红心"), 0);
    game._add_poker_card_bonus(4, "红心", 2);
    EXPECT_EQ(game._poker_deck_card_count(4, "红心"), 1);

    // Special copies stand after every plain card, and vanish when spent.
    game._add_poker_special_card_bonus(1, "黑桃", "gold", 1);
    game._add_poker_special_card_bonus(1, "黑桃", "gold", 1);
    // Two gold copies were added and one is taken here, which leaves exactly one for the checks on
    // the end of the deck.
    game._remove_poker_card_copy(1, "黑桃", "gold", 1);
    std::vector<Card> deck = game._poker_deck_cards();
    EXPECT_EQ(deck.back(), (Card{1, "黑桃", "gold"}));
    EXPECT_EQ(std::count(deck.begin(), deck.end(), Card{1, "黑桃", "gold"}), 1);
    game._remove_poker_card_copy(1, "黑桃", "gold", 1);
    // Spending the last copy must erase the key, not leave it at zero, since the map's contents
    // are compared directly.
    EXPECT_FALSE(game.poker_special_card_copies.contains("1|黑桃|gold"));
    // Removing from an absent key must not create an entry with zero or a negative count. Such a
    // debt would swallow a later bonus, as it does for plain cards.
    game._remove_poker_card_copy(1, "黑桃", "gold", 1);
    EXPECT_FALSE(game.poker_special_card_copies.contains("1|黑桃|gold"));
}

TEST_F(PokerDeck, InvalidEditsChangeNothing) {
    // Each edit breaks one precondition: a count of zero or below, a rank outside 1 to 13, a suit
    // that is unknown or blank, or a special card with no variant.
    const std::vector<std::function<void(ScratchGame&)>> edits = {
        [](ScratchGame& g) { g._add_poker_card_bonus(3, "黑桃", 0); },
        [](ScratchGame& g) { g._add_poker_card_bonus(14, "黑桃", 1); },
        [](ScratchGame& g) { g._add_poker_card_bonus(0, "黑桃", 1); },
        [](ScratchGame& g) { g._add_poker_card_bonus(3, "星辰", 1); },
        [](ScratchGame& g) { g._add_poker_special_card_bonus(3, "黑桃", "", 1); },
        [](ScratchGame& g) { g._add_poker_special_card_bonus(3, "黑桃", "gold", -2); },
        [](ScratchGame& g) { g._remove_poker_card_copy(3, "黑桃", "", 0); },
        [](ScratchGame& g) { g._remove_poker_card_copy(3, "", "", 1); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The game is not reset between edits, so once one of them changes the deck, later rounds
        // may fail as well. The first index reported is the one to look at.
        edits[i](game);
        EXPECT_EQ(game._poker_deck_cards().size(), 52u) << "edit " << i;
    }
    // Deck size alone would miss an entry stored with a zero count or under a key that matches no
    // card, so the maps must be empty too.
    EXPECT_TRUE(game.poker_card_bonus_copies.empty());
    EXPECT_TRUE(game.poker_special_card_copies.empty());
    EXPECT_TRUE(game.poker_card_removed_copies.empty());
}

TEST_F(PokerDeck, KeysReadBack) {
    EXPECT_EQ(ScratchGame::_poker_card_key(12, "红心"), "12|红心");
    EXPECT_EQ(ScratchGame::_poker_special_card_key(1, "黑桃", "gold"), "1|黑桃|gold");
    // A key needs its three fields to be read. "12|红心" has two and gives the plain ace of spades,
    // not the queen of hearts, and the empty key does the same.
    const std::pair<const char*, Json> cases[] = {
        {"13|红心|ghost", Json{{"rank", 13}, {"suit", "红心"}, {"variant", "ghost"}}},
        {"12|红心", Json{{"rank", 1}, {"suit", "黑桃"}, {"variant", ""}}},
        {"", Json{{"rank", 1}, {"suit", "黑桃"}, {"variant", ""}}},
    };
    for (const auto& [key, record] : cases) EXPECT_EQ(game._parse_poker_special_card_key(key), record) << key;
    // A malformed key in the map still deals aces of spades, never crashes.
    game.poker_special_card_copies.set("broken", 2);
    const std::vector<Card> deck = game._poker_deck_cards();
    // 52 plain cards plus the two copies stored under the unreadable key. The count is honoured
    // even though the card falls back to the ace.
    ASSERT_EQ(deck.size(), 54u);
    EXPECT_EQ(deck.back(), (Card{1, "黑桃", ""}));
}

TEST_F(PokerDeck, VariantWeightsFollowRunAndStageLevels) {
    EXPECT_EQ(game._poker_variant_weights().size(), 1u);
    // With no variant talents the plain face stands alone at weight 100, so a roll has nothing
    // else to land on.
    EXPECT_EQ(game._poker_variant_weights().get(""), 100);
    game.upgrade_levels.set("poker_transparent_cards", 1);
    game.upgrade_levels.set("poker_gold_cards", 1);
    // Run and stage levels add up. Gold has one of each, and 8 per level gives 16, while ghost has
    // two stage levels at 4 each and gives 8.
    game.stage_talent_upgrades.set("poker_gold_cards", 1);
    game.stage_talent_upgrades.set("poker_ghost_cards", 2);
    game.upgrade_levels.set("poker_debt_cards", 1);
    game.upgrade_levels.set("poker_sealed_cards", 1);
    std::vector<std::pair<std::string, int64_t>> weights;
    for (const auto& [id, w] : game._poker_variant_weights()) weights.emplace_back(id, w);
    // Compared as a list because the order matters: a roll walks these entries in turn. The levels
    // were set with transparent first, yet it comes out last, so the order does not follow the
    // order in which talents were gained.
    const std::vector<std::pair<std::string, int64_t>> expected{
        {"", 100}, {"gold", 16}, {"ghost", 8}, {"sealed", 6}, {"debt", 7}, {"transparent", 7}};
    EXPECT_EQ(weights, expected);
}

TEST_F(PokerDeck, VariantRollWalksTheWeights) {
    // With one level of gold, draws 1..100 are plain and 101..108 gold.
    game.upgrade_levels.set("poker_gold_cards", 1);
    // The four draws sit on both edges of each band. The total is 100 + 8 = 108, so an off-by-one
    // in the walk would show at 100 or 101.
    const std::pair<int64_t, const char*> cases[] = {{1, ""}, {100, ""}, {101, "gold"}, {108, "gold"}};
    for (const auto& [draw, variant] : cases) {
        // A new generator per draw, so the state set on the next line is the one the roll sees.
        Rng generator;
        generator.set_state(testing::state_rolling(108, draw));
        EXPECT_EQ(game._roll_poker_variant(generator), variant) << draw;
    }
    game.upgrade_levels = LevelMap();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(game._roll_poker_variant(), "");
}

TEST_F(PokerDeck, DrawTakesTheCardOutAndRollsPlainVariants) {
    std::vector<Card> deck{{5, "方片", ""}, {9, "梅花", "sealed"}};
    Rng generator(7);
    // The deck is passed by reference and shrinks with each draw. No variant talent is set, so the
    // plain five rolls a plain face, while the nine arrives sealed and must keep that face.
    std::vector<Card> drawn{game._draw_poker_card(deck, generator), game._draw_poker_card(deck, generator)};
    EXPECT_TRUE(deck.empty());
    // Which card comes first depends on the seed. Sorting by rank leaves the test to check what
    // was drawn, not in what order.
    std::sort(drawn.begin(), drawn.end(), [](const Card& a, const Card& b) { return a.rank < b.rank; });
    EXPECT_EQ(drawn, (std::vector<Card>{{5, "方片", ""}, {9, "梅花", "sealed"}}));
    // An empty deck still gives a card.
    EXPECT_EQ(game._draw_poker_card(deck, generator), (Card{1, "黑桃", ""}));

    // The special copy at the end goes first.
    std::vector<Card> built{{3, "红心", ""}, {4, "红心", ""}, {3, "红心", "gold"}};
    // Matching goes by rank and suit, without the variant, and starts from the back. Special
    // copies stand at the end, so the gold three leaves and the plain three stays.
    ScratchGame::_remove_card_from_deck(built, 3, "红心");
    EXPECT_EQ(built, (std::vector<Card>{{3, "红心", ""}, {4, "红心", ""}}));
    // No nine is present, so the call must leave the deck as it was.
    ScratchGame::_remove_card_from_deck(built, 9, "红心");
    EXPECT_EQ(built.size(), 2u);
}

TEST_F(PokerDeck, FixedSeedDealsTheSameTicket) {
    game.upgrade_levels.set("poker_gold_cards", 6);
    // Set directly before the deal, so that no other use of the generator can come between the
    // state and the pinned cards.
    game.rng.set_state(0x5eed);
    game._deal_poker_cards();
    std::vector<Card> dealt;
    for (int64_t i = 0; i < 8; ++i) dealt.push_back(cell(i));
    // Pinned: a change in the order of the draws or of the variant rolls shows here.
    const std::vector<Card> expected{{10, "方片", ""},    {12, "黑桃", "gold"}, {10, "黑桃", ""},
                                     {7, "红心", "gold"}, {9, "黑桃", "gold"},  {4, "梅花", ""},
                                     {3, "红心", ""},     {9, "红心", "gold"}};
    EXPECT_EQ(dealt, expected);
    // One deal never repeats a deck entry.
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        // Starting at i + 1 visits each pair once. The deck has one card per rank and suit here,
        // so a repeat would mean that a drawn card was not taken out.
        for (std::size_t j = i + 1; j < dealt.size(); ++j) {
            EXPECT_FALSE(dealt[i].rank == dealt[j].rank && dealt[i].suit == dealt[j].suit) << i << "," << j;
        }
    }
}

TEST_F(PokerDeck, FillAfterGrowthDrawsFromTheWholeDeck) {
    const std::vector<Card> cards{{1, "黑桃", ""}, {2, "黑桃", ""}, {3, "黑桃", ""}, {4, "黑桃", ""},
                                  {5, "红心", ""}, {6, "红心", ""}, {7, "红心", ""}, {8, "红心", ""}};
    keep_only(cards);
    board(cards, 2);
    // This stage talent enlarges the ticket from eight cells to nine, which leaves one cell for
    // the next call to fill.
    game.stage_talent_upgrades.set("stage_speculator_trick", 1);
    game._ensure_round_cell_arrays();
    ASSERT_EQ(game.cell_values.size(), 9u);
    // The eight cards of the deck already lie on the board, so the ninth cell has to double one of
    // them. If the fill held back the cards in play, the deck would be empty and this call could
    // only give the fallback ace.
    EXPECT_NE(std::find(cards.begin(), cards.end(), cell(8)), cards.end());
    EXPECT_EQ(game.revealed_cells.size(), 9u);
    EXPECT_FALSE(game.revealed_cells[8]);
}

TEST_F(PokerDeck, RerollKeepsShownAndSealedCardsAndHoldsThemBack) {
    // Ten cards in the deck: two shown, one sealed hidden, five hidden to redraw.
    const std::vector<Card> deck_cards{{1, "黑桃", ""}, {2, "黑桃", ""}, {3, "黑桃", ""}, {4, "黑桃", ""},
                                       {5, "黑桃", ""}, {6, "红心", ""}, {7, "红心", ""}, {8, "红心", ""},
                                       {9, "红心", ""}, {10, "红心", ""}};
    keep_only(deck_cards);
    const std::vector<Card> start{{1, "黑桃", ""}, {2, "黑桃", ""}, {3, "黑桃", "sealed"}, {4, "黑桃", ""},
                                  {5, "黑桃", ""}, {6, "红心", ""}, {7, "红心", ""},       {8, "红心", ""}};
    for (int round = 0; round < 30; ++round) {
        board(start, 2);
        // Eight cells less two shown and one sealed leaves five to redraw. Holding back the three
        // kept cards leaves seven of the ten in the deck, enough for five draws.
        EXPECT_EQ(game._reroll_poker_hidden_cards(), 5);
        EXPECT_EQ(cell(0), start[0]);
        EXPECT_EQ(cell(1), start[1]);
        EXPECT_EQ(cell(2), start[2]);
        // The kept three is sealed on the board but plain in the deck, so it must be held back by
        // rank and suit. Thirty rounds of five draws make a leak unlikely to go unnoticed.
        for (int64_t i = 3; i < 8; ++i) {
            // The single copies of the kept cards never come back in the draws.
            EXPECT_FALSE(cell(i).rank <= 3 && cell(i).suit == "黑桃") << i;
        }
    }
    // Only sealed cards hidden: nothing to redraw.
    std::vector<Card> all_sealed = start;
    for (Card& c : all_sealed) c.variant = "sealed";
    board(all_sealed, 2);
    EXPECT_EQ(game._reroll_poker_hidden_cards(), 0);
    // A count of zero must also mean an untouched board, both the shown cells and the hidden ones.
    for (int64_t i = 0; i < 8; ++i) EXPECT_EQ(cell(i), all_sealed[static_cast<std::size_t>(i)]);
}

TEST_F(PokerDeck, TailRerollReplacesTheFirstLowCardOnly) {
    // The deck holds the board's eight cards and one king: the replacement must be the king.
    const std::vector<Card> cards{{2, "黑桃", "sealed"}, {3, "红心", ""},  {9, "黑桃", ""}, {10, "黑桃", ""},
                                  {11, "红心", ""},      {12, "红心", ""}, {6, "方片", ""}, {7, "方片", ""}};
    std::vector<Card> kept = cards;
    kept.push_back({13, "梅花", ""});
    keep_only(kept);
    board(cards, 0);
    game.upgrade_levels.set("poker_tail_reroll", 1);
    // Both overrides belong to the card about to be replaced. Left in place, they would apply the
    // old card's rank and offer to the king.
    game.poker_final_rank_overrides.set(0, 2);
    game.merchant_overrides.set(0, 9);

    // The press, not a direct call, sets off the reroll. The first card is sealed and still gets
    // replaced, so a seal guards against the hidden reroll but not against this one.
    game._on_cell_pressed(0);
    EXPECT_EQ(cell(0), (Card{13, "梅花", ""}));
    EXPECT_TRUE(game.poker_tail_reroll_used);
    EXPECT_FALSE(game.poker_final_rank_overrides.contains(0));
    EXPECT_FALSE(game.merchant_overrides.contains(0));
    // rfind with position 0 tests for a prefix: the message must open the log, and other text may
    // follow it.
    EXPECT_EQ(game.ui.log_label.text.rfind("断尾重排触发，低牌被立刻换掉。\n", 0), 0u)
        << game.ui.log_label.text;

    // The three of hearts is low as well, so what stops a second swap is the flag set by the
    // first.
    game._on_cell_pressed(1);
    EXPECT_EQ(cell(1), cards[1]);  // the second low card of the round stays
}

TEST_F(PokerDeck, TailRerollNeedsItsTalentAndALowFinalRank) {
    const std::vector<Card> cards{{2, "黑桃", ""},  {3, "红心", ""},  {9, "黑桃", ""}, {10, "黑桃", ""},
                                  {11, "红心", ""}, {12, "红心", ""}, {6, "方片", ""}, {7, "方片", ""}};
    board(cards, 0);
    EXPECT_FALSE(game._maybe_apply_poker_tail_reroll(0));  // no talent
    game.upgrade_levels.set("poker_tail_reroll", 1);
    // The final rank decides, not the printed one: the two now counts as a four and is no longer
    // low.
    game.poker_final_rank_overrides.set(0, 4);  // shifted up past the low cards
    EXPECT_FALSE(game._maybe_apply_poker_tail_reroll(0));
    // Cells run from 0 to 7, so 8 lies past the end of the board and must give false instead of
    // reading there.
    EXPECT_FALSE(game._maybe_apply_poker_tail_reroll(8));
    game.game_mode = "scratch";
    // Cell 1 holds a three with no override and the talent is set, so the mode is what blocks the
    // reroll here.
    EXPECT_FALSE(game._maybe_apply_poker_tail_reroll(1));
    EXPECT_EQ(cell(1), cards[1]);
    EXPECT_FALSE(game.poker_tail_reroll_used);
}

}  // namespace
}  // namespace cindermoth
