// The two read-only popups of the board's header row: the rules of the current
// table, and what the run's deck (rune table) or wall (square-pattern table)
// holds. The deck is rebuilt from the run state at every opening; the rules
// text is rewritten on every HUD refresh, so an open rules popup follows the
// game.

#include <algorithm>
#include <array>
#include <string>

#include "core/data/rules_text.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

constexpr const char* kRulesTitle = "规则说明";
constexpr const char* kDeckTitle = "当前命匣";
constexpr const char* kDeckHint = "基础纹先从命匣抽出，再按特殊纹面池决定是否变成金、鬼、封、或透明纹";
constexpr const char* kPokerDeckNote =
    "每一轮都会从这个命匣中抽8道纹，不放回。特殊纹面池会在抽到基础纹后附加金纹、鬼纹、封印纹、透明纹等效果。";
constexpr const char* kMahjongDeckNote =
    "附魔纹会占用对应方纹的一道基础纹。例如金一万出现后，普通一万会从 x4 变成 x3，金一万会紧跟在一万后面。";
constexpr int64_t kDeckGridColumns = 4;

// The front end lays entries that share a row key side by side, so a grid is
// a run of rows of four tiles, each row with its own key.
class DeckGrid {
public:
    DeckGrid(Column& column, int64_t number) : column_(column), number_(number) {}
    void add(Entry tile) {
        tile.row = utf8::format("deck_grid_%lld_%lld", static_cast<long long>(number_),
                                static_cast<long long>(count_ / kDeckGridColumns));
        ++count_;
        column_.add(std::move(tile));
    }

private:
    Column& column_;
    int64_t number_;
    int64_t count_ = 0;
};

// A grid of 4 columns, 8 between columns and rows (the front end's row spacing).
DeckGrid _deck_grid(Column& column, int64_t& grids) { return DeckGrid(column, grids++); }

Entry deck_note(const char* text) { return entries::label(text, "#b8c7b0", 12); }

std::string count_text(int64_t count) { return "x" + std::to_string(count); }

}  // namespace

// ---- Header row ---------------------------------------------------------------------

namespace {
void reset_header(ScreenState& ui, const std::string& game_mode) {
    ui.rule_toggle_button.text = "规则";
    ui.deck_toggle_button.visible = game_mode == "poker" || game_mode == "mahjong";
    ui.talent_toggle_button.visible = true;
    ui.bag_toggle_button.visible = true;
}
}  // namespace

// ---- Close buttons ---------------------------------------------------------------------

Entry ScratchGame::_popup_close_button(const std::string& op, const std::string& bg, const std::string& border,
                                       const std::string& font) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = "关闭";
    e.row = "popup_header";
    e.look.style = "tab";
    e.look.bg = bg;
    e.look.border = border;
    e.look.font_color = font;
    e.look.font_size = 14;
    e.look.min_width = 82;
    e.look.min_height = 40;
    e.action = Action::of(op);
    return e;
}

namespace {
// Without its close button a popup could never be left, so every opening
// makes sure the button is there, built or not.
void ensure_close_button(Popup& popup, const Entry& close) {
    if (popup.actions.entries.size() == 1 && popup.actions.entries.front() == close) return;
    popup.actions.clear();
    popup.actions.add(close);
}

Entry rules_close_button() {
    return ScratchGame::_popup_close_button("_close_rules_popup", "#3b2422", "#b98678", "#fff0ea");
}
Entry deck_close_button() {
    return ScratchGame::_popup_close_button("_close_deck_popup", "#263020", "#8bab70", "#f4ffe7");
}
}  // namespace

// ---- Rules popup ----------------------------------------------------------------------

void ScratchGame::_build_rule_popup() {
    ui.rule_popup.visible = false;
    ui.rule_popup.title = kRulesTitle;
    // Built before any run, so this is the digit board at the first difficulty;
    // the first HUD refresh puts the detailed text in its place.
    ui.rule_popup.body = _rules_text();
    ui.rule_popup.hint.clear();
    ui.rule_popup.content.clear();
    ensure_close_button(ui.rule_popup, rules_close_button());
}

std::string ScratchGame::_detailed_rules_text() const {
    return rules_text::detailed_rules_text(game_mode, _ticket_merchant_name(), _merchant_rule_line(), _merchant_rate());
}

std::string ScratchGame::_rules_text() const {
    return rules_text::short_rules_text(game_mode, _ticket_merchant_name(), _merchant_rate());
}

void ScratchGame::_open_rules_popup() {
    _update_rules_visibility();
    ensure_close_button(ui.rule_popup, rules_close_button());
    ui.rule_popup.visible = true;
}

void ScratchGame::_close_rules_popup() {
    ui.rule_popup.visible = false;
    reset_header(ui, game_mode);
}

void ScratchGame::_update_rules_visibility() {
    ui.rule_popup.title = kRulesTitle;
    ui.rule_popup.body = _detailed_rules_text();
    reset_header(ui, game_mode);
}

// ---- Deck popup -----------------------------------------------------------------------

void ScratchGame::_open_deck_popup() {
    if (game_mode != "poker" && game_mode != "mahjong") {
        _set_log("命匣目前只在符纹和方纹玩法里使用");
        return;
    }
    _refresh_deck_popup();
    ensure_close_button(ui.deck_popup, deck_close_button());
    ui.deck_popup.visible = true;
}

void ScratchGame::_close_deck_popup() { ui.deck_popup.visible = false; }

void ScratchGame::_refresh_deck_popup() {
    ui.deck_popup.title = kDeckTitle;
    ui.deck_popup.hint = kDeckHint;
    ui.deck_popup.content.clear();
    if (game_mode == "poker") {
        _refresh_poker_deck_popup();
    } else {
        _refresh_mahjong_deck_popup();
    }
}

Entry ScratchGame::_deck_section_label(const std::string& text) const {
    Entry e = entries::label(text, "#f6d06d", 16);
    e.title = text;
    return e;
}

Entry ScratchGame::_deck_card(const std::string& text, const std::string& variant, bool special) const {
    struct Skin {
        const char* skin;
        const char* font;
        std::array<double, 4> tint;
    };
    Skin s{"revealed", "#2c170b", {0.98, 0.94, 0.84, 1.0}};
    if (variant == "gold") {
        s = {"revealed", "#2a1704", {1.0, 0.88, 0.48, 1.0}};
    } else if (variant == "ghost") {
        s = {"magic", "#fff4ff", {0.72, 0.58, 1.0, 0.96}};
    } else if (variant == "sealed") {
        s = {"select", "#effaff", {0.68, 0.86, 1.0, 0.94}};
    } else if (variant == "debt") {
        s = {"magic", "#fff1ec", {1.0, 0.58, 0.48, 0.94}};
    } else if (variant == "transparent") {
        s = {"peek", "#6f4f28", {0.78, 0.68, 0.48, 0.78}};
    } else if (variant == "high_score") {
        s = {"revealed", "#2b1900", {1.0, 0.94, 0.7, 1.0}};
    } else if (special) {
        s = {"select", "#f0f5ec", {0.72, 0.76, 0.7, 0.92}};
    }
    Look look = entries::look(s.skin, s.font, 12, 64);
    look.min_width = 94;
    look.tint = s.tint;
    // Only shows: a disabled button wears its skin's disabled look.
    return entries::button(text, std::move(look), Action{}, false);
}

void ScratchGame::_refresh_poker_deck_popup() {
    Column& content = ui.deck_popup.content;
    int64_t grids = 0;

    content.add(_deck_section_label("当前符纹命匣"));
    DeckGrid plain = _deck_grid(content, grids);
    for (const std::string& suit : POKER_SUITS) {
        for (int64_t rank = POKER_RANK_MIN; rank <= POKER_RANK_MAX; ++rank) {
            const int64_t count = _poker_deck_card_count(rank, suit);
            if (count <= 0) continue;  // a card removed to nothing leaves the grid
            plain.add(_deck_card(suit + _poker_rank_text(rank) + "\n" + count_text(count), "", false));
        }
    }

    if (!poker_special_card_copies.empty()) {
        content.add(_deck_section_label("改牌"));
        DeckGrid special = _deck_grid(content, grids);
        for (const auto& [key, count] : poker_special_card_copies) {
            if (count <= 0) continue;
            const Json card = _parse_poker_special_card_key(key);
            const std::string variant = jtext(card, "variant");
            special.add(_deck_card(jtext(card, "suit") + _poker_rank_text(jint(card, "rank", 1)) + "\n" +
                                       _poker_variant_full_name(variant) + " " + count_text(count),
                                   variant, true));
        }
    }

    const LevelMap weights = _poker_variant_weights();
    static const char* const kFaces[] = {"gold", "ghost", "sealed", "debt", "transparent"};
    bool any_face = false;
    for (const char* face : kFaces) any_face = any_face || weights.get(face) > 0;
    if (any_face) {
        content.add(_deck_section_label("特殊纹面"));
        DeckGrid faces = _deck_grid(content, grids);
        for (const char* face : kFaces) {
            const int64_t weight = weights.get(face);
            if (weight <= 0) continue;
            // The pool weight, not a card count; the plain weight of 100 is not shown.
            faces.add(_deck_card(_poker_variant_full_name(face) + "\n" + count_text(weight), face, true));
        }
    }

    content.add(deck_note(kPokerDeckNote));
}

void ScratchGame::_refresh_mahjong_deck_popup() {
    Column& content = ui.deck_popup.content;
    int64_t grids = 0;

    content.add(_deck_section_label("当前方纹命匣"));
    DeckGrid grid = _deck_grid(content, grids);
    const IntMap<std::vector<std::string>> enchanted = _mahjong_enchanted_cards_by_tile();
    for (int64_t code = 0; code <= 33; ++code) {
        const std::vector<std::string> faces = enchanted.get(code);
        const int64_t plain = std::max<int64_t>(0, _mahjong_deck_tile_count(code) - static_cast<int64_t>(faces.size()));
        const std::string name = _mahjong_tile_text(code);
        if (plain > 0) grid.add(_deck_card(name + "\n" + count_text(plain), "", false));
        // An enchanted copy stands right after the plain tiles of its kind.
        for (const std::string& face : faces) {
            grid.add(_deck_card(_mahjong_variant_short_name(face) + name + "\nx1", face, true));
        }
    }

    content.add(deck_note(kMahjongDeckNote));
}

}  // namespace cindermoth
