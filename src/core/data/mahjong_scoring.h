#pragma once
// The square-pattern table's prize rule. Stateless: the tiles, their faces,
// every effect counter and the player's gold come in as arguments, because
// the same rule prices the revealed tiles, the whole ticket and the highlight.
//
// Tile codes: 0-8 万, 9-17 筒, 18-26 条 (rank = code % 9 + 1), 27-30 the winds,
// 31-33 the dragons (31 is the red centre, wild under the right conditions).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"

namespace cindermoth::mahjong_scoring {

constexpr int64_t TILE_KINDS = 34;
using Counts = std::array<int64_t, TILE_KINDS>;

// Tiles held per code; a ghost tile is counted at the red centre code instead
// of its printed one. Codes outside 0..33 are left out.
Counts counts_with_variants(const std::vector<int64_t>& tiles, const std::vector<std::string>& variants,
                            int64_t red_code);
// The rank for suit tiles, 10 for every honour.
int64_t tile_value(int64_t code);

int64_t tile_total(const Counts& counts);
int64_t pair_count_from_counts(const Counts& counts);     // codes held 2+ times
int64_t triplet_count_from_counts(const Counts& counts);  // codes held 3+ times
int64_t quad_count_from_counts(const Counts& counts);     // codes held 4+ times
// Windows of three consecutive ranks of one suit all held; overlaps each count.
int64_t sequence_count(const Counts& counts);
int64_t honor_triplet_count(const Counts& counts);
int64_t dragon_triplet_count(const Counts& counts);
int64_t wind_triplet_count(const Counts& counts);
int64_t honor_count_from_counts(const Counts& counts);
int64_t wind_count_from_counts(const Counts& counts);
int64_t dragon_count_from_counts(const Counts& counts);
int64_t terminal_count_from_counts(const Counts& counts);
int64_t best_suit_count_from_counts(const Counts& counts);

// "十三幺", "七对子", "普通胡" or the empty text. Any subset of the tiles may
// make the hand; the rest are left out.
std::string win_type(const Counts& counts, int64_t red_code, bool wild, bool wind_sets = false);
bool is_thirteen_orphans(const Counts& counts);
bool is_seven_pairs(const Counts& counts);
bool is_standard_win(const Counts& counts, bool wind_sets);
bool can_form_melds_subset(Counts counts, int64_t melds, bool wind_sets);
// The wild forms treat every tile at red_code as a wild.
bool is_thirteen_orphans_wild(const Counts& counts, int64_t red_code);
bool is_seven_pairs_wild(const Counts& counts, int64_t red_code);
bool is_standard_win_wild(const Counts& counts, int64_t red_code, bool wind_sets);
// The natural counts exclude the wilds, which come in as a number.
bool can_form_melds_wild_subset(Counts natural, int64_t wilds, int64_t melds, bool wind_sets);

struct RelicFlags {
    bool red_lantern = false;
    bool four_wind_bell = false;
    bool lacquer_box = false;
    bool orphan_lamp = false;
    bool pure_suit_seal = false;
    bool jade_abacus = false;
    bool gold_toad = false;
    bool beggar_bowl = false;
    bool pair_mirror = false;
    bool moon_gate = false;
    bool ink_ruler = false;
};
// The relics as the run's counters hold them.
RelicFlags relic_flags(const OrderedMap<int64_t>& upgrades);

std::string variant_score_note(int64_t gold, int64_t ghost, int64_t sealed, int64_t debt, int64_t transparent,
                               int64_t debt_levy_per_tile = 25);
std::string relic_score_note(const RelicFlags& relics);
// Ghosts take up to 35% off, then the debt levy; never below 0.
int64_t apply_variant_penalties(int64_t value, int64_t ghosts, int64_t debt_levy);
int64_t apply_wealth_relics(int64_t value, int64_t current_gold, bool gold_toad, bool beggar_bowl);

// The score result {"name", "prize", "win", "win_prize"}. Variants may be
// shorter than tiles; a missing entry is a plain tile.
Json score_tiles(const std::vector<int64_t>& tiles, const std::vector<std::string>& variants,
                 int64_t red_code, const OrderedMap<int64_t>& upgrades,
                 const OrderedMap<int64_t>& stage_upgrades, int64_t pair_growth_bonus = 0,
                 int64_t straight_growth_bonus = 0, int64_t same_growth_bonus = 0, int64_t current_gold = 0);

}  // namespace cindermoth::mahjong_scoring
