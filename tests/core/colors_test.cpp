/*
 * Checks how color strings become RGBA values and how shades, tints, boxes and complete button
 * looks are built from them. The tests go from the parser outward, and the later ones use color,
 * lighten and darken to state what they expect. When several fail together, start with the first,
 * because a parsing error spreads to the rest.
 */
#include "core/ui/colors.h"

#include <gtest/gtest.h>

#include "core/ui/screen_state.h"

namespace cindermoth::colors {
namespace {

// Compares channel by channel, so a failure names the one that is off. The tolerance absorbs
// rounding from dividing by 255 and multiplying tints.
void ExpectRgba(const Rgba& got, const Rgba& want) {
    EXPECT_NEAR(got.r, want.r, 1e-9);
    EXPECT_NEAR(got.g, want.g, 1e-9);
    EXPECT_NEAR(got.b, want.b, 1e-9);
    EXPECT_NEAR(got.a, want.a, 1e-9);
}

// Six digits mean full opacity, and a fourth pair is the alpha: 80 gives 128/255, about 0.5.
// Unreadable or empty text becomes opaque black instead of an error.
TEST(Colors, ParsesBothSpellingsAndSurvivesGarbage) {
    ExpectRgba(color("#f6d06d"), {0xf6 / 255.0, 0xd0 / 255.0, 0x6d / 255.0, 1.0});
    ExpectRgba(color("f6d06d"), color("#f6d06d"));
    ExpectRgba(color("#ffffff80"), {1, 1, 1, 0x80 / 255.0});
    ExpectRgba(color("#zzzzzz"), {0, 0, 0, 1});
    ExpectRgba(color(""), {0, 0, 0, 1});
}

// Lightening moves a channel toward 255 by the given share, darkening scales it toward 0, and the
// result is rounded to the nearest step. For c8 lightened by 0.1, 200 + 5.5 = 205.5 becomes 206,
// or ce; darkened by 0.24, 200 * 0.76 = 152 is 98. The result has no leading hash.
TEST(Colors, LightenAndDarkenWriteSixDigitsThatReadBack) {
    struct Case {
        std::string (*fn)(std::string_view, double);
        const char* in;
        double amount;
        const char* want;
    } cases[] = {
        {lighten, "#ffffff", 0.3, "ffffff"}, {darken, "#f6d06d", 0.0, "f6d06d"}, {lighten, "#000000", 0.5, "808080"},
        {darken, "#ffffff", 0.5, "808080"},  {lighten, "#fff1c8", 0.1, "fff2ce"}, {darken, "#fff1c8", 0.24, "c2b798"},
    };
    for (const auto& c : cases) {
        const std::string got = c.fn(c.in, c.amount);
        EXPECT_EQ(got, c.want) << c.in << " by " << c.amount;
        ExpectRgba(color(got), color(std::string("#") + c.want));
    }
}

TEST(Colors, TintShiftClampsToItsRangeAndKeepsAlpha) {
    ExpectRgba(tint_shift({0.05, 0.05, 0.05, 0.4}, -0.08), {0, 0, 0, 0.4});
    ExpectRgba(tint_shift({1.3, 1.0, 0.2, 1.0}, 0.1), {1.35, 1.1, 0.3, 1.0});
    ExpectRgba(disabled_tint({1.18, 0.96, 0.55, 1.0}), {1.18 * 0.78, 0.96 * 0.78, 0.55 * 0.78, 0.88});
}

TEST(Colors, HighContrastBrightensAndMakesOpaque) {
    // Black cannot be brightened by scaling, so the lift to 0.2 shows that something is added.
    // Half transparency is also raised to full.
    ExpectRgba(ui_text_color("#000000", true), {0.2, 0.2, 0.2, 1.0});
    ExpectRgba(ui_text_color("#00000080", true), {0.2, 0.2, 0.2, 1.0});
    ExpectRgba(ui_text_color("#00000080", false), color("#00000080"));
}

TEST(Colors, FlatAndPanelBoxes) {
    const FlatBox thin = style("#101010", "#202020", 6, 0);
    const FlatBox bordered = style("#101010", "#202020", 6, 1);
    // The shadow depends on the border: 2 without one, 4 with a width of 1.
    EXPECT_EQ(thin.shadow_size, 2);
    EXPECT_EQ(bordered.shadow_size, 4);
    EXPECT_EQ(bordered.content, (Margins{10, 7, 10, 7}));
    EXPECT_EQ(bordered.shadow_offset_y, 2);

    // The values lie on both sides of the limits. The fill keeps its alpha up to 1, so 1.4 becomes
    // 1, while the border never passes 0.82.
    for (double alpha : {0.0, 0.5, 0.72, 0.9, 1.4}) {
        const FlatBox p = panel_style("#1a1210", "#9b764c", 8, 1, alpha);
        EXPECT_LE(p.border.a, 0.82) << alpha;
        EXPECT_NEAR(p.bg.a, std::min(1.0, alpha), 1e-12);
        EXPECT_NEAR(p.shadow.a, 0.28, 1e-12);
    }
    // Below its cap the border is a little more opaque than the fill: 0.62 gives 0.72.
    EXPECT_NEAR(panel_style("#000000", "#000000", 8, 1, 0.62).border.a, 0.72, 1e-12);
    EXPECT_NEAR(menu_shell_style().bg.a, 0.08, 1e-12);
    EXPECT_EQ(ticket_panel_style().texture, SCRATCH_TICKET_PANEL);
}

TEST(Colors, SkinnedButtonsReusePressedPictureWhenDisabledAndIgnoreHighContrastThere) {
    // Runs both settings because only the normal font may react to high contrast; the disabled
    // expectations are the same in both passes.
    for (bool hc : {false, true}) {
        const ButtonLook contract = menu_action_style("#fff1c8", 16, hc);
        EXPECT_EQ(contract.box[kDisabled].picture.texture, BUTTON_CONTRACT_PRESSED);
        ExpectRgba(contract.box[kDisabled].picture.tint, {0.55, 0.55, 0.55, 0.7});
        ExpectRgba(contract.font[kDisabled], color(darken("#fff1c8", 0.24)));
        ExpectRgba(contract.font[kNormal], ui_text_color("#fff1c8", hc));
        EXPECT_EQ(contract.box[kNormal].picture.texture_margin, 20);

        const ButtonLook tab = utility_button_style("#eaf8ff", 15, hc);
        EXPECT_EQ(tab.box[kDisabled].picture.texture, BUTTON_TAB_PRESSED);
        ExpectRgba(tab.box[kDisabled].picture.tint, {0.55, 0.55, 0.55, 0.68});
        EXPECT_EQ(tab.box[kHover].picture.texture, BUTTON_TAB_HOVER);
        EXPECT_NEAR(tab.font_shadow.a, 0.34, 1e-12);
    }
    const ButtonLook flat = button_style("#2a1d18", "#9b764c", "#f0f0f0", 14, false);
    ExpectRgba(flat.box[kHover].flat.bg, color(lighten("#2a1d18", 0.08)));
    ExpectRgba(flat.box[kDisabled].flat.border, color(darken("#9b764c", 0.14)));
    EXPECT_EQ(flat.box[kNormal].flat.radius, 6);
}

TEST(Colors, CellLookFollowsTheViewsSkinAndOverrides) {
    CellView revealed;
    revealed.skin = "revealed";
    revealed.font_color = "#2c170b";
    revealed.font_size = 24;
    const ButtonLook look = cell_look(revealed, false);
    EXPECT_EQ(look.box[kNormal].picture.texture, SCRATCH_CELL_REVEALED);
    ExpectRgba(look.box[kDisabled].picture.tint, {0.78, 0.78, 0.78, 0.88});
    ExpectRgba(look.font[kDisabled], color(darken("#2c170b", 0.18)));
    // Pressing darkens the picture by 0.08 per channel and leaves its alpha at 1.
    ExpectRgba(look.box[kPressed].picture.tint, {0.92, 0.92, 0.92, 1.0});

    CellView peek = revealed;
    peek.skin = "peek";
    peek.disabled_font_color = "#7a5528";
    // A disabled font color given by the view is used as it is, without the 0.18 darkening above,
    // even with high contrast on.
    ExpectRgba(cell_look(peek, true).font[kDisabled], color("#7a5528"));

    CellView flat = revealed;
    // An empty skin selects the flat box, drawn from the view's own colors instead of a picture.
    flat.skin.clear();
    flat.bg = "#2a1d18";
    flat.border = "#9b764c";
    EXPECT_FALSE(cell_look(flat, false).box[kNormal].textured);
}

}  // namespace
}  // namespace cindermoth::colors
