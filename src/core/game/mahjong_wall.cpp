// The square-pattern table's wall: how many copies of each tile the run's
// talents put in it, which copies carry a special face, building, drawing and
// dealing, and how a tile reads and looks on the board.

#include <algorithm>
#include <array>
#include <set>

#include "core/game/scratch_game.h"
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// Tile codes run from 0 to 33: nine ranks in each of three suits (0-8, 9-17, 18-26), four winds
// (27-30) and three dragons (31-33). Every range test and text table below assumes this layout.
constexpr int64_t kLastTileCode = 33;
// The fixed order in which special faces are handed out and walked.
constexpr const char* kSpecialFaces[] = {"gold", "ghost", "sealed", "debt", "transparent"};

// The first and last rank of each suit. Honours are left out, so the terminal pack adds nothing to
// winds or dragons.
bool is_terminal(int64_t code) {
    return code == 0 || code == 8 || code == 9 || code == 17 || code == 18 || code == 26;
}

}  // namespace

// Both stores count alike and add up: one level in the run's upgrades and one in the stage talents
// read as 2.
int64_t ScratchGame::_mahjong_upgrade_level(const std::string& id) const {
    return upgrade_levels.get(id) + stage_talent_upgrades.get(id);
}

// ---- Wall composition ------------------------------------------------------------

int64_t ScratchGame::_mahjong_deck_tile_count(int64_t code) const {
    // Four copies are the base and each bonus stacks on it. With one level each of the wan and
    // terminal packs, code 8 gets 4 + 1 + 1 = 6 copies, while code 7 gets 5.
    int64_t count = 4 + _mahjong_upgrade_level("mahjong_extra_tile_" + std::to_string(code));
    // The bounds are tested in rising order, so exactly one group pack applies: code 20 fails 8
    // and 17 and lands in the third.
    if (code <= 8) {
        count += _mahjong_upgrade_level("mahjong_wan_pack");
    } else if (code <= 17) {
        count += _mahjong_upgrade_level("mahjong_tong_pack");
    } else if (code <= 26) {
        count += _mahjong_upgrade_level("mahjong_tiao_pack");
    } else if (code <= 30) {
        count += _mahjong_upgrade_level("mahjong_wind_pack");
    } else {
        count += _mahjong_upgrade_level("mahjong_dragon_pack");
    }
    if (is_terminal(code)) count += _mahjong_upgrade_level("mahjong_terminal_pack");
    if (code == MAHJONG_ZHONG) count += _mahjong_upgrade_level("mahjong_red_wild");
    // Levels may be negative and take copies away. At zero the tile is missing from the wall, and
    // the floor keeps the loops over copies from seeing less.
    return std::max<int64_t>(0, count);
}

// Works out which copies carry a face, without touching the wall. The faces are first put in one
// sequence, then laid on the copies from code 0 upwards, one face per copy. Two gold and one ghost
// give gold, ghost, gold, all on code 0 while it has its four copies. Faces left over once every
// copy has one are dropped.
IntMap<std::vector<std::string>> ScratchGame::_mahjong_enchanted_cards_by_tile() const {
    // Faces are dealt round-robin, so a few levels of each show up side by
    // side on the lowest codes instead of one face filling them all.
    std::array<int64_t, 5> left{};
    // The upgrade id is built from the face name, such as mahjong_gold_cards, so renaming a face
    // also changes the level it reads. The array length must match the number of faces.
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = _mahjong_upgrade_level(std::string("mahjong_") + kSpecialFaces[i] + "_cards");
    }
    std::vector<std::string> sequence;
    // Each pass hands out at most one of each face, and the loop ends after a pass that hands out
    // none. Gold 2 and debt 1 give gold, debt, then gold, then an empty pass.
    for (bool appended = true; appended;) {
        appended = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (left[i] <= 0) continue;
            sequence.emplace_back(kSpecialFaces[i]);
            --left[i];
            appended = true;
        }
    }
    IntMap<std::vector<std::string>> out;
    std::size_t next = 0;
    // A code with no copies takes no face and gets no key, so the sequence simply moves on to the
    // next code.
    for (int64_t code = 0; code <= kLastTileCode && next < sequence.size(); ++code) {
        const int64_t copies = _mahjong_deck_tile_count(code);
        for (int64_t c = 0; c < copies && next < sequence.size(); ++c) out[code].push_back(sequence[next++]);
    }
    return out;
}

// Faces replace plain copies instead of adding to them, so the wall's size depends on the tile
// counts alone: four copies with three faces leave one plain tile.
std::vector<ScratchGame::WallTile> ScratchGame::_mahjong_new_wall() const {
    const IntMap<std::vector<std::string>> enchanted = _mahjong_enchanted_cards_by_tile();
    std::vector<WallTile> wall;
    // Room for the 136 tiles of a wall without bonuses; a bigger one just grows the vector.
    wall.reserve(4 * (kLastTileCode + 1));
    for (int64_t code = 0; code <= kLastTileCode; ++code) {
        const std::vector<std::string> faces = enchanted.get(code);
        const int64_t plain =
            std::max<int64_t>(0, _mahjong_deck_tile_count(code) - static_cast<int64_t>(faces.size()));
        for (int64_t c = 0; c < plain; ++c) wall.push_back(WallTile{code, ""});
        for (const std::string& face : faces) wall.push_back(WallTile{code, face});
    }
    // The process-wide source, not the run's: a run's seed does not fix its walls.
    global_shuffle(wall);
    return wall;
}

// ---- Drawing and dealing ----------------------------------------------------------

std::optional<ScratchGame::WallTile> ScratchGame::_draw_mahjong_card() {
    // A wall that runs out is replaced by a complete new one at the current levels, so tiles
    // already on the board can be drawn again.
    if (mahjong_wall.empty()) mahjong_wall = _mahjong_new_wall();
    // Talents can take every copy away; nothing drawn tells the caller so.
    if (mahjong_wall.empty()) return std::nullopt;
    // The wall is shuffled, so the back is as random as any place, and taking from it shifts
    // nothing. The tile must be moved out before the pop destroys it.
    WallTile entry = std::move(mahjong_wall.back());
    mahjong_wall.pop_back();
    return entry;
}

// Appends one entry per cell to three parallel vectors, where the same index means the same cell.
// They must be empty on entry, or the new tiles land behind the old ones.
void ScratchGame::_deal_mahjong_tiles() {
    // What was left of the previous wall is thrown away, so talents gained since then take effect
    // with this deal.
    mahjong_wall = _mahjong_new_wall();
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        std::optional<WallTile> entry = _draw_mahjong_card();
        // An empty wall deals the first tile, plain, as an empty record did.
        cell_values.push_back(entry ? std::clamp<int64_t>(entry->tile, 0, kLastTileCode) : 0);
        card_variants.push_back(entry ? std::move(entry->variant) : std::string());
        // Tiles have no separate suit, but the blank entry keeps this vector as long as the other
        // two.
        card_suits.emplace_back();
    }
}

std::string ScratchGame::_mahjong_card_variant(int64_t index) const {
    return _cell_variant(index);
}

// ---- Texts ------------------------------------------------------------------------

std::string ScratchGame::_mahjong_variant_short_name(std::string_view variant) const {
    // An empty result means no badge, both for plain tiles and for a face not listed here; the
    // card text relies on that.
    if (variant == "gold") return "金";
    if (variant == "ghost") return "鬼";
    if (variant == "sealed") return "封";
    if (variant == "debt") return "契印";
    if (variant == "transparent") return "透";
    return "";
}

// Ranks start at 1 and are clamped to the table: 0 reads as one and 12 as nine.
std::string ScratchGame::_mahjong_rank_text(int64_t rank) const {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    return kNumerals[std::clamp<int64_t>(rank - 1, 0, 8)];
}

// Each suit subtracts its own offset to get a rank from 1 to 9: code 13 is 13 - 8 = 5, code 20 is
// 20 - 17 = 3. Codes outside the range fall on the nearest end of the tables.
std::string ScratchGame::_mahjong_tile_text(int64_t code) const {
    static const char* const kHonours[] = {"东风", "南风", "西风", "北风", "红中", "青发", "白板"};
    if (code < 9) return _mahjong_rank_text(code + 1) + "万";
    if (code < 18) return _mahjong_rank_text(code - 8) + "筒";
    if (code < 27) return _mahjong_rank_text(code - 17) + "条";
    return kHonours[std::clamp<int64_t>(code - 27, 0, 6)];
}

std::string ScratchGame::_mahjong_card_text(int64_t index, bool multi_line) const {
    const std::string name = _mahjong_tile_text(_cell_value(index));
    const std::string badge = _mahjong_variant_short_name(_mahjong_card_variant(index));
    if (badge.empty()) return name;
    return badge + (multi_line ? "\n" : "·") + name;
}

std::string ScratchGame::_mahjong_phase_text() const {
    return utf8::format("重拓暗牌 x%lld", static_cast<long long>(rerolls_left));
}

// ---- Board look -------------------------------------------------------------------

void ScratchGame::_apply_mahjong_cell_style(CellView& cell, int64_t index) const {
    // The comparisons use the same face names the wall hands out; a new face needs a branch here,
    // or it looks like a plain tile.
    const std::string variant = _mahjong_card_variant(index);
    if (variant == "gold")
        return _apply_texture_cell_style(cell, "revealed", "#2a1704", 15, {1.0, 0.88, 0.48, 1.0});
    if (variant == "ghost")
        return _apply_texture_cell_style(cell, "magic", "#fff4ff", 15, {0.72, 0.58, 1.0, 0.96});
    if (variant == "sealed")
        return _apply_texture_cell_style(cell, "select", "#effaff", 15, {0.68, 0.86, 1.0, 0.94});
    if (variant == "debt")
        return _apply_texture_cell_style(cell, "magic", "#fff1ec", 15, {1.0, 0.58, 0.48, 0.94});
    if (variant == "transparent") {
        return _apply_texture_cell_style(cell, "peek", "#6f4f28", 14, {0.78, 0.68, 0.48, 0.78});
    }
    _apply_scratch_revealed_cell_style(cell, 16);
}

// Lights revealed tiles that share a code with another, and those in a run of three within one
// suit. A tile can qualify both ways, so a set gathers the indices and returns them once each, in
// rising order.
std::vector<int64_t> ScratchGame::_mahjong_highlighted_cell_indices() const {
    if (game_mode != "mahjong") return {};
    // The printed code: a ghost tile groups with its own face here.
    std::array<std::vector<int64_t>, kLastTileCode + 1> cells_by_code;
    const int64_t n = _active_cell_count();
    for (int64_t i = 0; i < n; ++i) {
        const int64_t code = _cell_value(i);
        // The range test guards the array index below: a cell holding a code outside 0 to 33 is
        // passed over.
        if (_cell_revealed(i) && code >= 0 && code <= kLastTileCode) {
            cells_by_code[static_cast<std::size_t>(code)].push_back(i);
        }
    }
    // The reference return type matters. Returning by value would make begin() and end() below
    // come from two different copies, which is no valid range.
    const auto cells_of = [&](int64_t code) -> const std::vector<int64_t>& {
        return cells_by_code[static_cast<std::size_t>(code)];
    };
    std::set<int64_t> out;
    for (const auto& cells : cells_by_code) {
        if (cells.size() >= 2) out.insert(cells.begin(), cells.end());
    }
    for (const int64_t start : {0, 9, 18}) {
        // The run may start no later than the seventh rank, so it stays in its suit: 9 + 6 + 2 =
        // 17. One step more would join the last tile of one suit to the first of the next.
        for (int64_t offset = 0; offset <= 6; ++offset) {
            const int64_t first = start + offset;
            if (cells_of(first).empty() || cells_of(first + 1).empty() || cells_of(first + 2).empty())
                continue;
            // Every revealed copy of the three codes is lit, not just one of each.
            for (int64_t code = first; code <= first + 2; ++code)
                out.insert(cells_of(code).begin(), cells_of(code).end());
        }
    }
    return {out.begin(), out.end()};
}

}  // namespace cindermoth
