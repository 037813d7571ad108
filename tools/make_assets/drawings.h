#pragma once

// The individual pictures. Each function draws one picture from scratch with fixed seeds.

#include <QColor>
#include <QImage>

namespace cindermoth::assets {

// The game's palette: dark lacquer, old paper, cinnabar and gold.
namespace palette {
inline const QColor kLacquer{0x1d, 0x11, 0x12};
inline const QColor kLacquerDeep{0x12, 0x0a, 0x0b};
inline const QColor kPaper{0xef, 0xe0, 0xbe};
inline const QColor kPaperAged{0xd8, 0xbf, 0x8e};
inline const QColor kCinnabar{0xc2, 0x3a, 0x22};
inline const QColor kCinnabarDeep{0x8e, 0x26, 0x17};
inline const QColor kGold{0xf6, 0xd0, 0x6d};
inline const QColor kGoldDim{0xc9, 0xa2, 0x5a};
inline const QColor kGoldDark{0x9b, 0x76, 0x4c};
}  // namespace palette

enum class ButtonState { Normal, Hover, Pressed };

QImage draw_menu_background();
QImage draw_table_background();
// The same paintings on a canvas wider by a wing on either side (slice_margins.h).
QImage draw_menu_background_wide();
QImage draw_table_background_wide();
QImage draw_contract_button(ButtonState state);
QImage draw_tab_button(ButtonState state);
QImage draw_ticket_panel();
QImage draw_cell_hidden();
QImage draw_cell_peek();
QImage draw_cell_revealed();
QImage draw_cell_select();
QImage draw_cell_magic();

}  // namespace cindermoth::assets
