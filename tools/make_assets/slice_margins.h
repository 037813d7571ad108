#pragma once

// Nine-slice margins and sizes of the skins that make_assets draws.
//
// Every skin is drawn at two picture pixels per interface unit, so it stays sharp on a 2x screen, and
// written once more at one pixel per unit ("name@1x.png", each pixel the mean of a 2x2 block) for 1x
// screens, where its corners then fall on whole pixels; the front end picks by pixel density. A margin
// of 20 units is therefore 40 pixels of the picture: the four corner squares of that many pixels are drawn
// unscaled (at `margin_units` interface units), the edge strips stretch along their length, the centre
// stretches both ways. Everything inside an edge strip is plain along the strip (lines, bands and smooth
// gradients only; noise, ornaments and glints live in the corners and the centre), so any stretch keeps
// the borders clean. The front end draws a skin with `margin_units` as the destination corner size and
// `margin_pixels()` as the source corner size.
//
// Header only and free of Qt, so the front end and the tests can include it as they are.

namespace cindermoth::skins {

inline constexpr int kPixelsPerUnit = 2;

struct SkinSlice {
    int width_px;      // picture width in pixels
    int height_px;     // picture height in pixels
    int margin_units;  // nine-slice margin on all four sides, in interface units

    constexpr int margin_pixels() const { return margin_units * kPixelsPerUnit; }
    constexpr int width_units() const { return width_px / kPixelsPerUnit; }
    constexpr int height_units() const { return height_px / kPixelsPerUnit; }
};

// button_contract_{normal,hover,pressed}.png: main actions and menu entries (240 x 64 units).
inline constexpr SkinSlice kContractButton{480, 128, 20};
// button_tab_{normal,hover,pressed}.png: header, reroll, close and back buttons (68 x 32 units).
inline constexpr SkinSlice kTabButton{136, 64, 14};
// scratch_ticket_panel.png: the board behind the cells (400 x 480 units).
inline constexpr SkinSlice kTicketPanel{800, 960, 34};
// scratch_cell_{hidden,peek,revealed,select,magic}.png: one cell of the digit table (138 x 104 units);
// the card and tile tables shrink the centre.
inline constexpr SkinSlice kCell{276, 208, 14};

// The full-screen backgrounds are portrait pictures at 2x, drawn over the page's column at their own
// shape. Each also exists wider by a wing of kBackgroundWingPx on either side ("x_wide.png"), whose middle
// is the portrait itself: the scene continues beside the column, up to a 16:9 screen at full height.
inline constexpr int kBackgroundWidthPx = 1080;
inline constexpr int kBackgroundHeightPx = 1920;
inline constexpr int kBackgroundWingPx = 1168;

// The menu background's paper charms hang at its left and right edges down to about a third of its
// height; between these fractions of its width the picture leaves room for the menu's text.
inline constexpr double kMenuClearLeft = 0.115;
inline constexpr double kMenuClearRight = 0.885;
inline constexpr double kMenuCharmsFoot = 0.34;

}  // namespace cindermoth::skins
