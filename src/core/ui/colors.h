#pragma once
// The game's small colour and style toolkit, as pure data: colour texts and
// their arithmetic, flat and picture style boxes, the four button looks and the
// ticket-cell skins. The core decides which look a control wears; the front end
// paints these descriptions with QPainter. Nothing here is cached or shared, so
// a look always reflects the settings in force when it was built.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cindermoth {
struct CellView;
struct Look;
}  // namespace cindermoth

namespace cindermoth::colors {

// Red, green, blue and alpha as reals. A picture tint may go above 1, which
// brightens the picture.
struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
    bool operator==(const Rgba&) const = default;
};

struct Margins {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool operator==(const Margins&) const = default;
};

struct FlatBox {
    Rgba bg;
    Rgba border;
    double radius = 0.0;
    double border_width = 0.0;
    Margins content;
    Rgba shadow{0, 0, 0, 0};
    double shadow_offset_x = 0.0;
    double shadow_offset_y = 0.0;
    double shadow_size = 0.0;
    bool anti_aliased = true;
    double anti_aliasing_size = 0.8;
    bool operator==(const FlatBox&) const = default;
};

// A nine-slice picture: corners of `texture_margin` drawn unscaled, edges
// stretched, centre drawn, everything multiplied by the tint.
struct TextureBox {
    std::string texture;  // an asset path such as "assets/ui/button_tab_normal.png"
    double texture_margin = 0.0;
    Margins content;
    Rgba tint{1, 1, 1, 1};
    bool draw_center = true;
    bool operator==(const TextureBox&) const = default;
};

struct StyleBox {
    bool textured = false;
    FlatBox flat;
    TextureBox picture;
    Margins content() const { return textured ? picture.content : flat.content; }
    bool operator==(const StyleBox&) const = default;
};

enum ButtonState { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

// A button's whole look: per state a box and a font colour, one font size and
// a font shadow offset 1 right and 1 down.
struct ButtonLook {
    std::array<StyleBox, 4> box;
    std::array<Rgba, 4> font;
    int64_t font_size = 16;
    Rgba font_shadow{0, 0, 0, 0.36};
    double shadow_offset_x = 1.0;
    double shadow_offset_y = 1.0;
    bool operator==(const ButtonLook&) const = default;
};

// ---- The art the looks refer to ---------------------------------------------
inline constexpr const char* FATE_MENU_BG = "assets/ui/fate_menu_bg.png";
inline constexpr const char* FATE_TABLE_BG = "assets/ui/fate_table_bg.png";
inline constexpr const char* BUTTON_CONTRACT_NORMAL = "assets/ui/button_contract_normal.png";
inline constexpr const char* BUTTON_CONTRACT_HOVER = "assets/ui/button_contract_hover.png";
inline constexpr const char* BUTTON_CONTRACT_PRESSED = "assets/ui/button_contract_pressed.png";
inline constexpr const char* BUTTON_TAB_NORMAL = "assets/ui/button_tab_normal.png";
inline constexpr const char* BUTTON_TAB_HOVER = "assets/ui/button_tab_hover.png";
inline constexpr const char* BUTTON_TAB_PRESSED = "assets/ui/button_tab_pressed.png";
inline constexpr const char* SCRATCH_TICKET_PANEL = "assets/ui/scratch_ticket_panel.png";
inline constexpr const char* SCRATCH_CELL_HIDDEN = "assets/ui/scratch_cell_hidden.png";
inline constexpr const char* SCRATCH_CELL_PEEK = "assets/ui/scratch_cell_peek.png";
inline constexpr const char* SCRATCH_CELL_REVEALED = "assets/ui/scratch_cell_revealed.png";
inline constexpr const char* SCRATCH_CELL_SELECT = "assets/ui/scratch_cell_select.png";
inline constexpr const char* SCRATCH_CELL_MAGIC = "assets/ui/scratch_cell_magic.png";

// The texture of a cell skin name ("hidden", "peek", "revealed", "select",
// "magic"); empty for an unknown name.
std::string cell_skin_texture(std::string_view skin);

// ---- Colour texts and arithmetic ----------------------------------------------
// Reads "#rrggbb", "rrggbb", and the short and alpha forms; alpha 1 unless
// given. A garbled text reads as opaque black rather than failing.
Rgba color(std::string_view text);
// Each channel moved toward 1 by the fraction; six lower-case digits, no "#".
std::string lighten(std::string_view text, double amount);
// Each channel scaled by (1 - amount); six lower-case digits, no "#".
std::string darken(std::string_view text, double amount);
// Red, green and blue plus the amount, held in 0..1.35; alpha unchanged.
Rgba tint_shift(const Rgba& tint, double amount);
// Brightened 20% toward white and made opaque in high-contrast mode.
Rgba ui_text_color(std::string_view text, bool high_contrast);
// The disabled state of a textured cell: channels ×0.78, alpha ×0.88, unclamped.
Rgba disabled_tint(const Rgba& tint);
// "#rrggbb" (alpha ignored), for tests and logs.
std::string to_hex(const Rgba& c);

// ---- Style boxes ----------------------------------------------------------------
FlatBox style(std::string_view bg, std::string_view border, double radius, double border_width);
FlatBox panel_style(std::string_view bg, std::string_view border, double radius, double border_width,
                    double alpha);
FlatBox menu_shell_style();
TextureBox texture_button_style(std::string_view texture, double margin, double left, double top,
                                double right, double bottom, Rgba tint = {1, 1, 1, 1});
TextureBox ticket_panel_style();

StyleBox flat_box(FlatBox box);
StyleBox picture_box(TextureBox box);

// ---- Button looks ---------------------------------------------------------------
ButtonLook button_style(std::string_view bg, std::string_view border, std::string_view font,
                        int64_t font_size, bool high_contrast);
// Contract skin: main actions, menu entries, choice cards, popup actions.
ButtonLook menu_action_style(std::string_view font, int64_t font_size, bool high_contrast);
// Tab skin: small and secondary buttons.
ButtonLook utility_button_style(std::string_view font, int64_t font_size, bool high_contrast);
ButtonLook texture_cell_style(std::string_view texture, std::string_view font, int64_t font_size,
                              Rgba tint, bool high_contrast);

// The look of one cell as the core left it in its CellView.
ButtonLook cell_look(const CellView& cell, bool high_contrast);
// The look of a column entry's button by its Look ("contract", "tab", "flat"...).
ButtonLook entry_look(const Look& look, bool high_contrast);

}  // namespace cindermoth::colors
