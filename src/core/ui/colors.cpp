/*
 * Turns colour texts and style names into finished descriptions of how boxes and buttons should
 * look. A text is parsed into real channels by color, the shading helpers go back to text through
 * hex6, and the box builders parse that text again, so shades can be chained freely. Button looks
 * are assembled from four boxes and four font colours in the order of ButtonState. cell_look and
 * entry_look sit on top and choose a builder from a cell's skin or an entry's style. The functions
 * keep no state between calls.
 */
#include "core/ui/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ui/screen_state.h"

namespace cindermoth::colors {

namespace {

// Gives 0 to 15 for a digit in either case, such as 11 for 'b' or 'B', and -1 for anything else,
// which color takes as a garbled text.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::string hex6(double r, double g, double b) {
    auto channel = [](double c) {
        // Rounded to the nearest step and clamped before the cast, so a channel outside 0..1 still
        // prints as two digits: 0.5 becomes 127.5, then 128, printed as 80.
        return static_cast<int>(std::clamp(std::round(255.0 * c), 0.0, 255.0));
    };
    // Six digits and the terminating zero need seven bytes. The clamp above is what keeps the
    // digits at six.
    char out[8];
    std::snprintf(out, sizeof out, "%02x%02x%02x", channel(r), channel(g), channel(b));
    return out;
}


}  // namespace

std::string cell_skin_texture(std::string_view skin) {
    if (skin == "hidden") return SCRATCH_CELL_HIDDEN;
    if (skin == "peek") return SCRATCH_CELL_PEEK;
    if (skin == "revealed") return SCRATCH_CELL_REVEALED;
    if (skin == "select") return SCRATCH_CELL_SELECT;
    if (skin == "magic") return SCRATCH_CELL_MAGIC;
    // cell_look and entry_look test for this empty text to tell that the name is no cell skin, and
    // then choose another kind of look.
    return {};
}

Rgba color(std::string_view text) {
    // The '#' is optional because lighten and darken return bare digits that are read here again.
    // Just one is dropped; a second fails as a digit.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::size_t n = text.size();
    // This length check also guarantees that the digits fit the array of eight below.
    if (n != 3 && n != 4 && n != 6 && n != 8) return {0, 0, 0, 1};
    int digits[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        digits[i] = hex_digit(text[i]);
        if (digits[i] < 0) return {0, 0, 0, 1};
    }
    // Alpha starts at 1 and is overwritten only by the forms with four or eight digits.
    double ch[4] = {0, 0, 0, 1};
    if (n <= 4) {
        // Times 17 doubles the digit, as the short form means: f gives 255, and 8 gives 136, the
        // same as 88.
        for (std::size_t i = 0; i < n; ++i) ch[i] = (digits[i] * 17) / 255.0;
    } else {
        // Two digits make one channel: 80 gives 8 * 16 + 0 = 128, about 0.502.
        for (std::size_t i = 0; i < n / 2; ++i) ch[i] = (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Black lightened by 0.08 gives 20.4 per channel, so "141414". Any alpha in the text is lost,
// since the result carries six digits.
std::string lighten(std::string_view text, double amount) {
    const Rgba c = color(text);
    auto up = [amount](double v) { return v + (1.0 - v) * amount; };
    return hex6(up(c.r), up(c.g), up(c.b));
}

// White darkened by 0.24 gives 193.8 per channel, so "c2c2c2". Alpha is dropped here too.
std::string darken(std::string_view text, double amount) {
    const Rgba c = color(text);
    auto down = [amount](double v) { return v * (1.0 - amount); };
    return hex6(down(c.r), down(c.g), down(c.b));
}

Rgba tint_shift(const Rgba& tint, double amount) {
    // The ceiling lies above 1 so that a full white tint can still brighten on hover, from 1 to
    // 1.05.
    auto shift = [amount](double v) { return std::clamp(v + amount, 0.0, 1.35); };
    return {shift(tint.r), shift(tint.g), shift(tint.b), tint.a};
}

Rgba ui_text_color(std::string_view text, bool high_contrast) {
    Rgba c = color(text);
    if (!high_contrast) return c;
    auto up = [](double v) { return v + (1.0 - v) * 0.2; };
    // A channel of 0.5 becomes 0.6. Without high contrast the alpha written in the text is kept
    // instead.
    return {up(c.r), up(c.g), up(c.b), 1.0};
}

Rgba disabled_tint(const Rgba& t) { return {t.r * 0.78, t.g * 0.78, t.b * 0.78, t.a * 0.88}; }

// A tint channel above 1 prints as ff, because hex6 clamps.
std::string to_hex(const Rgba& c) { return "#" + hex6(c.r, c.g, c.b); }

// ---- Style boxes ------------------------------------------------------------------

FlatBox style(std::string_view bg, std::string_view border, double radius, double border_width) {
    FlatBox box;
    box.bg = color(bg);
    box.border = color(border);
    box.radius = radius;
    box.border_width = border_width;
    box.content = Margins{10, 7, 10, 7};
    box.shadow = Rgba{0, 0, 0, 0.3};
    box.shadow_offset_x = 0;
    box.shadow_offset_y = 2;
    // A box with a border of at least 1 casts the wider shadow.
    box.shadow_size = border_width >= 1 ? 4 : 2;
    box.anti_aliased = true;
    box.anti_aliasing_size = 0.8;
    return box;
}

FlatBox panel_style(std::string_view bg, std::string_view border, double radius, double border_width,
                    double alpha) {
    FlatBox box = style(bg, border, radius, border_width);
    // The parameter replaces whatever alpha the background text carried.
    box.bg.a = clamp01(alpha);
    // The border stays a little denser than the fill, up to a cap: alpha 0.5 gives 0.6, while
    // alpha 1 gives 0.82.
    box.border.a = std::clamp(alpha + 0.1, 0.0, 0.82);
    // Overrides the shadow that style chose, so a panel's shadow does not depend on its border
    // width.
    box.shadow = Rgba{0, 0, 0, 0.28};
    box.shadow_size = 4;
    return box;
}

FlatBox menu_shell_style() {
    FlatBox box;
    // A barely visible wash with no border, padding or shadow.
    box.bg = Rgba{0.04, 0.025, 0.02, 0.08};
    box.border = Rgba{0, 0, 0, 0};
    box.radius = 0;
    box.border_width = 0;
    box.content = Margins{0, 0, 0, 0};
    box.shadow = Rgba{0, 0, 0, 0};
    box.shadow_size = 0;
    return box;
}

TextureBox texture_button_style(std::string_view texture, double margin, double left, double top,
                                double right, double bottom, Rgba tint) {
    TextureBox box;
    box.texture = std::string(texture);
    box.texture_margin = margin;
    box.content = Margins{left, top, right, bottom};
    box.tint = tint;
    box.draw_center = true;
    return box;
}

TextureBox ticket_panel_style() {
    return texture_button_style(SCRATCH_TICKET_PANEL, 34, 18, 14, 18, 14, Rgba{1, 1, 1, 0.96});
}

StyleBox flat_box(FlatBox box) {
    StyleBox s;
    // StyleBox::content reads the member this flag selects; the other one keeps its defaults.
    // picture_box is the counterpart.
    s.textured = false;
    s.flat = std::move(box);
    return s;
}

StyleBox picture_box(TextureBox box) {
    StyleBox s;
    s.textured = true;
    s.picture = std::move(box);
    return s;
}

// ---- Button looks -----------------------------------------------------------------

namespace {

// The font colours every look shares in shape: three states through the
// high-contrast filter, the disabled one plain.
std::array<Rgba, 4> font_states(std::string_view f, double hover_lighten, double pressed_darken,
                                double disabled_darken, bool hc) {
    // The order must match ButtonState: normal, hover, pressed, disabled.
    return {ui_text_color(f, hc), ui_text_color(lighten(f, hover_lighten), hc),
            ui_text_color(darken(f, pressed_darken), hc), color(darken(f, disabled_darken))};
}

ButtonLook skin_look(const char* normal, const char* hover, const char* pressed, Rgba disabled_tint_,
                     double margin, Margins content) {
    ButtonLook look;
    auto pic = [&](const char* tex, Rgba tint) {
        return picture_box(
            texture_button_style(tex, margin, content.left, content.top, content.right, content.bottom, tint));
    };
    // The disabled state reuses the pressed picture under its own tint. Fonts are left for the
    // caller to fill in.
    look.box = {pic(normal, {1, 1, 1, 1}), pic(hover, {1, 1, 1, 1}), pic(pressed, {1, 1, 1, 1}),
                pic(pressed, disabled_tint_)};
    return look;
}

}  // namespace

ButtonLook button_style(std::string_view bg, std::string_view border, std::string_view font,
                        int64_t font_size, bool high_contrast) {
    ButtonLook look;
    auto s = [](const std::string& x, const std::string& y) { return flat_box(style(x, y, 6, 1)); };
    const std::string b(bg);
    const std::string e(border);
    // Hover lightens both colours and pressed darkens them; disabled is darkened further, the
    // border more than the fill.
    look.box = {s(b, e), s(lighten(b, 0.08), lighten(e, 0.05)), s(darken(b, 0.08), darken(e, 0.06)),
                s(darken(b, 0.1), darken(e, 0.14))};
    look.font = font_states(font, 0.08, 0.06, 0.24, high_contrast);
    look.font_size = font_size;
    look.font_shadow = Rgba{0, 0, 0, 0.36};
    return look;
}

ButtonLook menu_action_style(std::string_view font, int64_t font_size, bool high_contrast) {
    ButtonLook look = skin_look(BUTTON_CONTRACT_NORMAL, BUTTON_CONTRACT_HOVER, BUTTON_CONTRACT_PRESSED,
                                Rgba{0.55, 0.55, 0.55, 0.7}, 20, Margins{18, 12, 18, 12});
    look.font = font_states(font, 0.1, 0.06, 0.24, high_contrast);
    look.font_size = font_size;
    look.font_shadow = Rgba{0, 0, 0, 0.5};
    return look;
}

ButtonLook utility_button_style(std::string_view font, int64_t font_size, bool high_contrast) {
    ButtonLook look = skin_look(BUTTON_TAB_NORMAL, BUTTON_TAB_HOVER, BUTTON_TAB_PRESSED,
                                Rgba{0.55, 0.55, 0.55, 0.68}, 14, Margins{11, 7, 11, 7});
    look.font = font_states(font, 0.08, 0.05, 0.24, high_contrast);
    look.font_size = font_size;
    look.font_shadow = Rgba{0, 0, 0, 0.34};
    return look;
}

ButtonLook texture_cell_style(std::string_view texture, std::string_view font, int64_t font_size, Rgba tint,
                              bool high_contrast) {
    ButtonLook look;
    // A peeked cell's caption stands on the scratched paper window in the
    // middle of its skin, not on the foil around it.
    const bool window = texture == SCRATCH_CELL_PEEK;
    // The wider padding keeps the caption inside that window.
    const double mx = window ? 16 : 8;
    const double my = window ? 16 : 6;
    auto pic = [&](Rgba t) { return picture_box(texture_button_style(texture, 14, mx, my, mx, my, t)); };
    // A white tint gives 1.05 on hover, 0.92 when pressed, and 0.78 with alpha 0.88 when disabled.
    look.box = {pic(tint), pic(tint_shift(tint, 0.05)), pic(tint_shift(tint, -0.08)), pic(disabled_tint(tint))};
    look.font = font_states(font, 0.08, 0.06, 0.18, high_contrast);
    look.font_size = font_size;
    look.font_shadow = Rgba{0, 0, 0, 0.36};
    return look;
}

ButtonLook cell_look(const CellView& cell, bool high_contrast) {
    const std::string texture = cell_skin_texture(cell.skin);
    ButtonLook look;
    if (texture.empty()) {
        look = button_style(cell.bg, cell.border, cell.font_color, cell.font_size, high_contrast);
    } else {
        const Rgba tint{cell.tint[0], cell.tint[1], cell.tint[2], cell.tint[3]};
        look = texture_cell_style(texture, cell.font_color, cell.font_size, tint, high_contrast);
    }
    // Must follow the builders, which fill all four font colours. The cell's own colour is used as
    // written, without the high-contrast filter.
    if (!cell.disabled_font_color.empty()) look.font[kDisabled] = color(cell.disabled_font_color);
    return look;
}

ButtonLook entry_look(const Look& look, bool high_contrast) {
    const std::string font = look.font_color.empty() ? "#fff1c8" : look.font_color;
    // Zero or a negative size means the entry names none.
    const int64_t size = look.font_size > 0 ? look.font_size : 16;
    if (look.style == "tab" || look.style == "utility") return utility_button_style(font, size, high_contrast);
    if (look.style == "flat" || look.style == "button") {
        const std::string bg = look.bg.empty() ? "#2a1d18" : look.bg;
        const std::string border = look.border.empty() ? "#9b764c" : look.border;
        return button_style(bg, border, font, size, high_contrast);
    }
    const std::string texture = cell_skin_texture(look.style);
    if (!texture.empty()) return texture_cell_style(texture, font, size, Rgba{1, 1, 1, 1}, high_contrast);
    // Reached by "contract" and by any style that matched nothing above, an empty one included.
    return menu_action_style(font, size, high_contrast);
}

}  // namespace cindermoth::colors
