/*
 * Prices a hand given as parallel lists and writes the name the player reads with it. PrizeRules
 * decides the hand, base, multiplier and notes; the code here turns the lists into typed cards
 * before that and the answer into text after it. Questions about runs and chains take another
 * path, folding ranks into a bit mask that the inline helpers of poker_prize.h measure, while the
 * royal flush check reads the lists directly. No state outlives a call, so score_cards and
 * rank_value build a PrizeRules of their own when they need one.
 */
#include "core/data/poker_scoring.h"

#include "core/data/poker_prize.h"
#include "core/platform/utf8.h"

namespace cindermoth::poker_scoring {

namespace {

using Hand = PrizeRules::Hand;
using Note = PrizeRules::Note;

// The %lld in the formats below wants a long long, whatever type int64_t is on the platform.
long long ll(int64_t v) { return static_cast<long long>(v); }

// Repeated ranks set the same bit and ranks outside 1..13 set none: 1, 13, 13, 20 marks 1, 13 and
// 14.
Marks marks_of(const std::vector<int64_t>& ranks) {
    Marks marks = 0;
    for (const int64_t r : ranks) mark_rank(marks, r);
    return marks;
}

// The length is read only by hands whose text carries a number. The switch has no default, so a
// new Hand without a case here would show as empty text.
std::string hand_text(Hand hand, int64_t length) {
    switch (hand) {
        case Hand::high_card: return "散牌";
        case Hand::one_pair: return "一对";
        case Hand::two_pairs: return "两对";
        case Hand::three_pairs: return "三组对子";
        case Hand::four_pairs: return "四组对子";
        case Hand::pair_chain: return utf8::format("%lld连对", ll(length));
        case Hand::three_of_a_kind: return "三条";
        case Hand::full_house: return "葫芦";
        case Hand::two_triples: return "双三条";
        case Hand::of_a_kind: return utf8::format("%lld条", ll(length));
        case Hand::straight: return utf8::format("%lld连顺", ll(length));
        case Hand::gap_straight: return utf8::format("%lld缺口顺", ll(length));
        case Hand::flush: return utf8::format("%lld张同花", ll(length));
        case Hand::incense_flush: return utf8::format("%lld张花香", ll(length));
        case Hand::straight_flush: return utf8::format("%lld连同花顺", ll(length));
        case Hand::royal_flush: return "皇家同花顺";
        case Hand::lonely_high: return "孤牌之王";
    }
    return "";
}

// The amount changes meaning with the note: 12 reads as x12 for the 666 note but as Q for a marked
// rank. The debt text brings its own minus sign, so that amount has to come in positive.
std::string note_text(const PrizeRules::Told& told, const std::string& favored_suit) {
    const int64_t amount = told.amount;
    switch (told.note) {
        case Note::run_stipend: return "（顺路底金）";
        case Note::four_run_stipend: return "（四连铺垫）";
        case Note::same_stipend: return "（重号赏格）";
        case Note::pair_chip: return "（成双凭印）";
        case Note::straight_chip: return "（顺路凭印）";
        case Note::flush_chip: return "（同花凭印）";
        case Note::split_pair: return "（拆对子）";
        case Note::pair_ring: return "（双生戒）";
        case Note::red_black: return "（红黑誓约）";
        case Note::low_revolt: return "（低牌暴动）";
        case Note::royal_table: return "（宫廷压桌）";
        case Note::suit_faith: return utf8::format("（%s信仰）", favored_suit.c_str());
        case Note::red_flush: return "（红色同花）";
        case Note::black_flush: return "（黑色同花）";
        case Note::incense: return "（四花香炉）";
        case Note::black_lantern: return "（黑灯笼）";
        case Note::red_contract: return "（红袖契）";
        case Note::low_bell: return "（小牌铃）";
        case Note::six_six_six: return utf8::format("（666 x%lld）", ll(amount));
        case Note::noble_cane: return "（贵族手杖）";
        case Note::crystal: return "（珍贵水晶）";
        case Note::mark_hit: return utf8::format("（记号命中%s）", rank_text(amount).c_str());
        case Note::mark_miss: return "（记号落空）";
        case Note::fixed_bonus: return utf8::format("（固定+%lld）", ll(amount));
        case Note::all_in: return "（孤契）";
        case Note::stage_all_in: return "（孤契）";
        case Note::poker_all_in: return "（孤契纹台）";
        case Note::all_in_chip: return "（孤契凭印）";
        case Note::gold: return utf8::format("（金牌+%lld）", ll(amount));
        case Note::ghost: return "（鬼牌拟态）";
        case Note::sealed: return utf8::format("（封印+%lld）", ll(amount));
        case Note::debt: return utf8::format("（债牌-%lld）", ll(amount));
        case Note::high_score: return utf8::format("（高分牌x%lld）", ll(amount));
    }
    return "";
}

}  // namespace

// Everything but upgrades is passed as zero or empty, so stage levels and table marks play no
// part.
int64_t rank_value(int64_t rank, const OrderedMap<int64_t>& upgrades) {
    return PrizeRules(upgrades, {}, {}, 0, 0, "", 0, 0, 0).rank_value(rank);
}

std::string rank_text(int64_t rank) {
    switch (rank) {
        case 1: return "A";
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        default: return std::to_string(rank);
    }
}

// Each round of the helper keeps only numbers whose lower neighbour also survived, so the rounds
// until nothing is left are the length. Ranks 3, 4, 5, 9 shrink to 4, 5, then to 5, then to none:
// 3.
int64_t longest_straight(const std::vector<int64_t>& ranks) {
    return longest_marked_stretch(marks_of(ranks));
}

// The result counts the missing number too: 4, 5, 7, 8 gives 5 for the window 4 to 8.
int64_t longest_gap_straight(const std::vector<int64_t>& ranks) {
    return longest_one_gap_window(marks_of(ranks));
}

// Pairs of 12, 13 and 1 with needed_count 2 give 3, because the ace is marked above the king as
// well.
int64_t longest_count_chain(const IntMap<int64_t>& counts, int64_t needed_count) {
    Marks marks = 0;
    for (const auto& [rank, n] : counts) {
        if (n >= needed_count) mark_rank(marks, rank);
    }
    return longest_marked_stretch(marks);
}

// All five ranks must be held in one and the same suit of poker_suits; extra cards do no harm, and
// an empty poker_suits gives false.
bool has_poker_royal_flush(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                           const std::vector<std::string>& poker_suits) {
    // The ace is looked for as 1; the 14 of the bit masks never appears in a list of ranks here.
    static constexpr int64_t kRoyal[] = {1, 10, 11, 12, 13};
    for (const std::string& suit : poker_suits) {
        bool all = true;
        for (const int64_t need : kRoyal) {
            bool found = false;
            for (std::size_t i = 0; i < ranks.size() && i < suits.size(); ++i) {
                if (ranks[i] == need && suits[i] == suit) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

Json score_cards(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                 const std::vector<std::string>& variants, const OrderedMap<int64_t>& up,
                 const OrderedMap<int64_t>& stage_up, const std::vector<std::string>& poker_suits,
                 int64_t full_card_count, int64_t poker_mark_rank, const std::string& favored_suit,
                 int64_t pair_growth_bonus, int64_t straight_growth_bonus, int64_t same_growth_bonus) {
    // An empty hand returns before any rules are built, and its name has no base and multiplier
    // after it.
    if (ranks.empty()) return Json{{"name", "未揭开"}, {"prize", 0}};
    PrizeRules rules(up, stage_up, poker_suits, full_card_count, poker_mark_rank, favored_suit,
                     pair_growth_bonus, straight_growth_bonus, same_growth_bonus);
    // A missing suit is the empty one, a missing variant a plain card.
    std::vector<PrizeRules::Card> cards(ranks.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        cards[i].rank = ranks[i];
        // Ids must come from the same rules object that scores the cards.
        cards[i].suit = i < suits.size() ? rules.suit_id(suits[i]) : 0;
        cards[i].variant =
            i < variants.size() ? PrizeRules::variant_of(variants[i]) : PrizeRules::Variant::plain;
    }
    const PrizeRules::Score score = rules.score(std::move(cards));
    std::string name = hand_text(score.hand, score.hand_length);
    // The notes array has no initializer, so entries from note_count on must not be read.
    for (std::size_t i = 0; i < score.note_count; ++i) name += note_text(score.notes[i], favored_suit);
    // One pair with base 80 reads 一对（基础80 x 1.5）. The multiplier is rounded to one decimal for
    // display only, so the prize must be taken from the score and not worked out from this text.
    return Json{{"name", utf8::format("%s（基础%lld x %.1f）", name.c_str(), ll(score.base), score.mult)},
                {"prize", score.prize}};
}

}  // namespace cindermoth::poker_scoring
