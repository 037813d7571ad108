// The rune table's deck: a standard 52-card composition whose copy counts the
// talents raise and the stage's edits change, built afresh on every use (so
// cards dealt to earlier tickets are back in it), the card variants rolled at
// the draw, the deal, and the two redraws of hidden cards.

#include <algorithm>
#include <charconv>

#include "core/game/run_bounds.h"
#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/saturating.h"

namespace cindermoth {

namespace {

// Writes one cell of a parallel list, growing the list first when it is too short; cells in the
// gap get empty or zero values. The index must not be negative, since the cast would turn it into
// a huge size.
template <class T, class V>
void put(std::vector<T>& list, int64_t index, V value) {
    const auto i = static_cast<std::size_t>(index);
    if (list.size() <= i) list.resize(i + 1);
    list[i] = std::move(value);
}

bool valid_rank(int64_t rank) {
    return rank >= ScratchGame::POKER_RANK_MIN && rank <= ScratchGame::POKER_RANK_MAX;
}

bool valid_suit(const std::string& suit) {
    const auto& suits = ScratchGame::POKER_SUITS;
    return std::find(suits.begin(), suits.end(), suit) != suits.end();
}

// Copies of one card never pass what the run file holds, so no edit, however
// large, makes the deck builder loop for ever or run out of memory.
void add_copies(LevelMap& copies, const std::string& key, int64_t count, int64_t most) {
    // The addition saturates before the cap is applied, so a huge count cannot wrap round to a
    // negative number and slip under it.
    copies.set(key, std::min(most, saturating_add(copies.get(key), count)));
}

}  // namespace

// ---- Cards and keys ----------------------------------------------------------

Json ScratchGame::_poker_card_record(const PokerCard& card) {
    return Json{{"rank", card.rank}, {"suit", card.suit}, {"variant", card.variant}};
}

ScratchGame::PokerCard ScratchGame::_poker_card_from_record(const Json& record) {
    return PokerCard{jint(record, "rank", 1), jtext(record, "suit", "黑桃"), jtext(record, "variant")};
}

// For example, rank 12 of 黑桃 gives "12|黑桃". The bonus and the removed maps both use this form, so
// one key finds both counts of a card.
std::string ScratchGame::_poker_card_key(int64_t rank, const std::string& suit) {
    return std::to_string(rank) + "|" + suit;
}

// The plain key with the variant as a third part, such as "12|黑桃|gold".
// _parse_poker_special_card_key reads the parts back by position, so the order here and there must
// change together.
std::string ScratchGame::_poker_special_card_key(int64_t rank, const std::string& suit,
                                                 const std::string& variant) {
    return std::to_string(rank) + "|" + suit + "|" + variant;
}

// Splits on each bar and keeps empty parts. "12|黑桃|gold" gives three parts and reads as that card;
// "12|黑桃" gives two and falls back to the plain ace. Parts after the third are ignored.
Json ScratchGame::_parse_poker_special_card_key(std::string_view key) const {
    std::vector<std::string> parts(1);
    for (const char c : key) {
        if (c == '|') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    if (parts.size() < 3) return _poker_card_record(PokerCard{1, "黑桃", ""});
    // A rank that does not parse reads as an ace, like a key too short to read.
    int64_t rank = 1;
    // from_chars leaves rank untouched on failure, so the 1 set above stands. It stops at the
    // first character that is not a digit, so "7x" reads as 7.
    std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), rank);
    return _poker_card_record(PokerCard{rank, parts[1], parts[2]});
}

// ---- Composition -------------------------------------------------------------

int64_t ScratchGame::_poker_deck_card_count(int64_t rank, const std::string& suit) const {
    // Each card starts with one copy and the talents stack on it. Rank 1 is also a low card: with
    // poker_low_pack at 2 and poker_ace_pack and one_weight at 1 each, an ace has 1 + 2 + 2 = 5
    // copies in every suit.
    int64_t count = 1;
    if (rank >= 11) count += upgrade_levels.get("poker_face_weight");
    if (rank <= 5) count += upgrade_levels.get("poker_low_pack");
    if (rank == 1) count += upgrade_levels.get("poker_ace_pack") + upgrade_levels.get("one_weight");
    const std::string key = _poker_card_key(rank, suit);
    // The rank bonus applies to this rank in every suit, the key bonus to this one card.
    count += poker_rank_bonus_copies.get(rank) + poker_card_bonus_copies.get(key);
    count -= poker_card_removed_copies.get(key);
    // Removals may outnumber copies: one copy with three removals gives -2, which counts as none.
    return std::max<int64_t>(0, count);
}

// The order is fixed, suit by suit and then by rising rank. Draws pick a card by its position, so
// another order would deal other cards from the same seed.
std::vector<ScratchGame::PokerCard> ScratchGame::_poker_deck_cards() const {
    std::vector<PokerCard> deck;
    deck.reserve(64);
    for (const std::string& suit : POKER_SUITS) {
        for (int64_t rank = POKER_RANK_MIN; rank <= POKER_RANK_MAX; ++rank) {
            const int64_t copies = _poker_deck_card_count(rank, suit);
            for (int64_t c = 0; c < copies; ++c) deck.push_back(PokerCard{rank, suit, ""});
        }
    }
    // Special copies stand after every plain card, in the order they were first added.
    for (const auto& [key, count] : poker_special_card_copies) {
        // These cards already carry their variant, so the draw does not roll one for them. Plain
        // removals do not reduce them either, as those are only subtracted in
        // _poker_deck_card_count.
        const PokerCard card = _poker_card_from_record(_parse_poker_special_card_key(key));
        for (int64_t c = 0; c < count; ++c) deck.push_back(card);
    }
    return deck;
}

std::vector<Json> ScratchGame::_poker_deck() const {
    std::vector<Json> out;
    for (const PokerCard& card : _poker_deck_cards()) out.push_back(_poker_card_record(card));
    return out;
}

void ScratchGame::_add_poker_card_bonus(int64_t rank, const std::string& suit, int64_t count) {
    if (count <= 0 || !valid_rank(rank) || !valid_suit(suit)) return;
    add_copies(poker_card_bonus_copies, _poker_card_key(rank, suit), count, run_bounds::kMaxDeckCopies);
}

void ScratchGame::_add_poker_special_card_bonus(int64_t rank, const std::string& suit,
                                                const std::string& variant, int64_t count) {
    // A face no card can carry would be dropped by the next resume.
    if (count <= 0 || !valid_rank(rank) || !valid_suit(suit) || variant.empty() ||
        !run_bounds::is_known_variant(variant)) {
        return;
    }
    add_copies(poker_special_card_copies, _poker_special_card_key(rank, suit, variant), count,
               run_bounds::kMaxDeckCopies);
}

// Works on one of two separate counts. With a variant it lowers the special copies; without one it
// adds to the removals that _poker_deck_card_count subtracts.
void ScratchGame::_remove_poker_card_copy(int64_t rank, const std::string& suit, const std::string& variant,
                                          int64_t count) {
    if (count <= 0 || !valid_rank(rank) || !valid_suit(suit)) return;
    if (!variant.empty()) {
        const std::string key = _poker_special_card_key(rank, suit, variant);
        // A special copy that is not there is not made up for by taking a plain one. The same
        // holds for a surplus: removing three of two copies drops the entry and the third removal
        // is lost.
        if (!poker_special_card_copies.contains(key)) return;
        const int64_t left = poker_special_card_copies.get(key) - count;
        if (left <= 0) {
            poker_special_card_copies.erase(key);
        } else {
            poker_special_card_copies.set(key, left);
        }
        return;
    }
    // Removals are not capped by the copies present: they keep counting
    // against bonus copies added later in the stage.
    add_copies(poker_card_removed_copies, _poker_card_key(rank, suit), count, run_bounds::kMaxCount);
}

// ---- Variants ----------------------------------------------------------------

LevelMap ScratchGame::_poker_variant_weights() const {
    // Weights are relative, not percentages. With gold at level 2 and ghost at level 1 the total
    // is 100 + 16 + 4 = 120, so gold comes up 16 times in 120. Run levels and stage levels of a
    // face add up, and a face at level 0 gets no entry.
    LevelMap weights;
    weights.set("", 100);
    const std::pair<const char*, int64_t> faces[] = {
        {"gold", 8}, {"ghost", 4}, {"sealed", 6}, {"debt", 7}, {"transparent", 7}};
    for (const auto& [face, per_level] : faces) {
        const std::string id = std::string("poker_") + face + "_cards";
        const int64_t level = upgrade_levels.get(id) + stage_talent_upgrades.get(id);
        if (level > 0) weights.set(face, per_level * level);
    }
    return weights;
}

namespace {
// Walks the running sum until it reaches the drawn number. With plain at 100 and gold at 16, draws
// 1 to 100 give plain and 101 to 116 give gold. The total must be at least 1, which the plain
// weight of 100 ensures for the table's own weights. A number is drawn even when plain is the only
// entry.
std::string roll_variant_from(const LevelMap& weights, Rng& generator) {
    int64_t total = 0;
    for (const auto& [id, w] : weights) total += w;
    const int64_t drawn = generator.randi_range(1, total);
    int64_t running = 0;
    for (const auto& [id, w] : weights) {
        running += w;
        if (running >= drawn) return id;
    }
    return "";
}
}  // namespace

std::string ScratchGame::_roll_poker_variant(Rng& generator) const {
    return roll_variant_from(_poker_variant_weights(), generator);
}

// Both ghost variants share one name, so the text does not tell them apart. An empty or unknown
// variant reads as a plain card.
std::string ScratchGame::_poker_variant_full_name(std::string_view variant) const {
    if (variant == "gold") return "金纹";
    if (variant == "ghost" || variant == "ghost_manual") return "鬼纹";
    if (variant == "sealed") return "封印";
    if (variant == "debt") return "契印牌";
    if (variant == "transparent") return "透明";
    if (variant == "high_score") return "高分";
    return "普牌";
}

// Plain and unknown variants give an empty text, so _poker_card_label shows them with no prefix.
std::string ScratchGame::_poker_variant_short_name(std::string_view variant) const {
    if (variant == "gold") return "金";
    if (variant == "ghost" || variant == "ghost_manual") return "鬼";
    if (variant == "sealed") return "封";
    if (variant == "debt") return "契印";
    if (variant == "transparent") return "透";
    if (variant == "high_score") return "高";
    return "";
}

// ---- Drawing and dealing -------------------------------------------------------

ScratchGame::PokerCard ScratchGame::_draw_poker_card(std::vector<PokerCard>& deck, Rng& generator) const {
    return _draw_poker_card(deck, generator, _poker_variant_weights());
}

// Takes the card out of the caller's deck, so one copy cannot be dealt twice from the same deck. A
// plain card uses two draws, position and then variant, while a special one uses only the first;
// changing this shifts every later draw of the generator. An empty deck still yields a card, an
// ace of the first suit with a rolled variant.
ScratchGame::PokerCard ScratchGame::_draw_poker_card(std::vector<PokerCard>& deck, Rng& generator,
                                                     const LevelMap& weights) {
    if (deck.empty()) return PokerCard{1, POKER_SUITS.front(), roll_variant_from(weights, generator)};
    const auto index =
        static_cast<std::size_t>(generator.randi_range(0, static_cast<int64_t>(deck.size()) - 1));
    PokerCard card = std::move(deck[index]);
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(index));
    if (card.variant.empty()) card.variant = roll_variant_from(weights, generator);
    return card;
}

// Takes out one copy at most and ignores the variant when matching. A card that is not in the deck
// leaves it unchanged.
void ScratchGame::_remove_card_from_deck(std::vector<PokerCard>& deck, int64_t rank,
                                         const std::string& suit) {
    // From the end, so a special copy of the card goes before a plain one.
    for (auto it = deck.rbegin(); it != deck.rend(); ++it) {
        if (it->rank == rank && it->suit == suit) {
            // A reverse iterator's base points one element past the card it stands on, so it is
            // stepped once before the conversion. The erase invalidates the iterators, hence the
            // return at once.
            deck.erase(std::next(it).base());
            return;
        }
    }
}

// Appends to the three lists in step, so they must be empty beforehand for the indexes to match
// the cells.
void ScratchGame::_deal_poker_cards() {
    std::vector<PokerCard> deck = _poker_deck_cards();
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        PokerCard card = _draw_poker_card(deck, rng);
        cell_values.push_back(card.rank);
        card_suits.push_back(std::move(card.suit));
        card_variants.push_back(std::move(card.variant));
    }
}

// Fills only what is missing up to the active cell count; existing entries stay, and longer lists
// are not cut.
void ScratchGame::_ensure_round_cell_arrays() {
    const int64_t n = _active_cell_count();
    const auto want = static_cast<std::size_t>(n);
    if (game_mode == "poker") {
        if (cell_values.size() < want) {
            // A whole deck: the cards already on the board stay in it.
            std::vector<PokerCard> deck = _poker_deck_cards();
            while (cell_values.size() < want) {
                const std::size_t i = cell_values.size();
                PokerCard card = _draw_poker_card(deck, rng);
                cell_values.push_back(card.rank);
                // Suit and variant are taken from the drawn card only when their list ends exactly
                // at this cell. With five values but three suits, a push here would put the card's
                // suit on cell 3 instead of cell 5.
                if (card_suits.size() == i) card_suits.push_back(std::move(card.suit));
                if (card_variants.size() == i) card_variants.push_back(std::move(card.variant));
            }
        }
        const auto last = static_cast<int64_t>(POKER_SUITS.size()) - 1;
        // Suits still missing are rolled evenly, without regard to the deck.
        while (card_suits.size() < want) {
            card_suits.push_back(POKER_SUITS[static_cast<std::size_t>(rng.randi_range(0, last))]);
        }
        while (card_variants.size() < want) card_variants.push_back(_roll_poker_variant());
    } else if (game_mode == "mahjong") {
        while (cell_values.size() < want) {
            const std::size_t i = cell_values.size();
            const std::optional<WallTile> tile = _draw_mahjong_card();
            // With no tile to draw the cell gets 0 and no variant, so the list still grows and the
            // loop ends.
            cell_values.push_back(tile ? tile->tile : 0);
            if (card_suits.size() == i) card_suits.emplace_back();
            if (card_variants.size() == i) card_variants.push_back(tile ? tile->variant : std::string());
        }
        if (card_suits.size() < want) card_suits.resize(want);
        if (card_variants.size() < want) card_variants.resize(want);
    } else {
        while (cell_values.size() < want) {
            const std::size_t i = cell_values.size();
            cell_values.push_back(_roll_digit());
            if (card_suits.size() == i) card_suits.emplace_back();
            if (card_variants.size() == i) card_variants.emplace_back();
        }
        if (card_suits.size() < want) card_suits.resize(want);
        if (card_variants.size() < want) card_variants.resize(want);
    }
    for (std::vector<bool>* flags :
         {&suit_peeked_cells, &revealed_cells, &peeked_cells, &hidden_from_merchant}) {
        if (flags->size() < want) flags->resize(want, false);
    }
    // Keeps the count within the ticket when the number of active cells has dropped below it.
    scratched_count = std::clamp<int64_t>(scratched_count, 0, n);
}

// ---- Redraws -------------------------------------------------------------------

int64_t ScratchGame::_reroll_poker_hidden_cards() {
    const int64_t n = _active_cell_count();
    std::vector<PokerCard> deck = _poker_deck_cards();
    // Cards that stay on the board (shown, or sealed) are held back from the draws.
    for (int64_t i = 0; i < n; ++i) {
        if (_cell_revealed(i) || _cell_variant(i) == "sealed") {
            // One copy goes per card kept on the board, so a rank and suit with a single copy
            // cannot turn up a second time.
            _remove_card_from_deck(deck, _cell_value(i), _cell_suit(i));
        }
    }
    global_shuffle(deck);
    int64_t written = 0;
    for (int64_t i = 0; i < n; ++i) {
        // The same test as in the loop above, so the cells held back are exactly those left alone.
        // Cards that were hidden go back into the deck and may be drawn again.
        if (_cell_revealed(i) || _cell_variant(i) == "sealed") continue;
        PokerCard card = _draw_poker_card(deck, rng);
        put(cell_values, i, card.rank);
        put(card_suits, i, std::move(card.suit));
        put(card_variants, i, std::move(card.variant));
        ++written;
    }
    return written;
}

// Redraws one cell whose final rank is 3 or lower, aces included, as long as the talent is owned
// and not yet used. A refused call leaves everything as it was, including the use.
bool ScratchGame::_maybe_apply_poker_tail_reroll(int64_t index) {
    const int64_t n = _active_cell_count();
    if (game_mode != "poker" || poker_tail_reroll_used || upgrade_levels.get("poker_tail_reroll") <= 0)
        return false;
    if (index < 0 || index >= n || _poker_final_rank(index) > 3) return false;
    std::vector<PokerCard> deck = _poker_deck_cards();
    // Every cell's card is taken out, hidden ones and the target's own too, so that same copy
    // cannot come back. Another copy of it still can.
    for (int64_t i = 0; i < n; ++i) _remove_card_from_deck(deck, _cell_value(i), _cell_suit(i));
    PokerCard card = _draw_poker_card(deck, rng);
    put(cell_values, index, card.rank);
    put(card_suits, index, std::move(card.suit));
    put(card_variants, index, std::move(card.variant));
    // Overrides set for the old card must go, or they would go on covering the new one.
    poker_final_rank_overrides.erase(index);
    poker_final_suit_overrides.erase(index);
    merchant_overrides.erase(index);
    merchant_suit_overrides.erase(index);
    poker_tail_reroll_used = true;
    return true;
}

// ---- Card helpers of the events and the bag --------------------------------------

bool ScratchGame::_has_rerollable_hidden_poker_card() const {
    // Uses the same test as _reroll_poker_hidden_cards, so a true answer means that redraw would
    // write at least one cell.
    if (game_mode != "poker") return false;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        if (!_cell_revealed(i) && _cell_variant(i) != "sealed") return true;
    }
    return false;
}

std::string ScratchGame::_poker_card_label(const Json& card) const {
    const PokerCard c = _poker_card_from_record(card);
    return _poker_variant_short_name(c.variant) + c.suit + _poker_rank_text(c.rank);
}

// The higher rank wins with its suit, and a tie goes to the left card. Aces count as 1 here, so a
// 12 beats an ace. The variants of both cards are dropped for high_score.
Json ScratchGame::_poker_fusion_result_card(const Json& left, const Json& right) {
    const PokerCard a = _poker_card_from_record(left);
    const PokerCard b = _poker_card_from_record(right);
    const PokerCard& winner = a.rank >= b.rank ? a : b;
    return Json{{"rank", winner.rank}, {"suit", winner.suit}, {"variant", "high_score"}, {"count", 1}};
}

// Returns up to amount different cards. Extra copies make a card likelier to come early in the
// shuffle but it is listed once; fewer come back when the deck has too few different cards, and
// none for an amount of zero or less. The shuffle is the process-wide one, so sampling leaves the
// run's seeded draws alone.
std::vector<Json> ScratchGame::_poker_sample_deck_cards(int64_t amount) const {
    std::vector<PokerCard> deck = _poker_deck_cards();
    global_shuffle(deck);
    std::vector<PokerCard> kept;
    for (const PokerCard& card : deck) {
        if (static_cast<int64_t>(kept.size()) >= amount) break;
        if (std::find(kept.begin(), kept.end(), card) == kept.end()) kept.push_back(card);
    }
    std::vector<Json> out;
    for (const PokerCard& card : kept) out.push_back(_poker_card_record(card));
    return out;
}

}  // namespace cindermoth
