// Button skins, the ticket panel and the five cell skins.
//
// Nine-slice rule for every skin here: inside the margin strips only lines, bands and smooth gradients that
// run parallel to the edge are drawn, so the front end may stretch an edge strip to any length. Ornaments
// sit in the corner squares; noise, glints and patterns sit in the centre (faded in by centre_mask). The
// margins are the ones in slice_margins.h and are repeated next to each skin below.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "canvas.h"
#include "drawings.h"
#include "slice_margins.h"

namespace cindermoth::assets {
namespace {

using skins::kCell;
using skins::kContractButton;
using skins::kTabButton;
using skins::kTicketPanel;

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A blurred-looking shadow: the shape filled faintly, then ringed by wider, fainter strokes.
void soft_shadow(QPainter& p, const QPainterPath& shape, double dy, int alpha, int spread) {
    p.save();
    p.translate(0, dy);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alpha));
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= spread; ++k) {
        const int a = alpha * (spread + 1 - k) / (spread + 1) / 2;
        p.setPen(QPen(QColor(0, 0, 0, a), 2.0 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    p.restore();
}

void stroke(QPainter& p, const QPainterPath& path, const QColor& color, double width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void fill_vertical(QPainter& p, const QPainterPath& path, const QRectF& r,
                   std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient g(0, r.top(), 0, r.bottom());
    for (const auto& [at, color] : stops) g.setColorAt(at, color);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

// A four-pointed glint.
void glint(QPainter& p, QPointF c, double size, const QColor& color) {
    QPainterPath star;
    const double s = size;
    const double w = size * 0.22;
    star.moveTo(c.x(), c.y() - s);
    star.quadTo(c.x() + w, c.y() - w, c.x() + s, c.y());
    star.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + s);
    star.quadTo(c.x() - w, c.y() + w, c.x() - s, c.y());
    star.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - s);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(star);
}

// A small square meander (the fret of old lattice work), drawn as one polyline spiralling inwards.
QPainterPath meander(QPointF centre, double size, int turns, bool mirror_x, bool mirror_y) {
    QPainterPath path;
    const double step = size / (2.0 * turns + 1.0);
    double x = -size / 2, y = -size / 2, len = size;
    auto at = [&](double px, double py) {
        return QPointF(centre.x() + (mirror_x ? -px : px), centre.y() + (mirror_y ? -py : py));
    };
    path.moveTo(at(x, y + size));
    path.lineTo(at(x, y));
    for (int i = 0; i < turns * 4 && len > step; ++i) {
        switch (i % 4) {
            case 0:
                x += len;
                break;
            case 1:
                y += len;
                break;
            case 2:
                x -= len;
                break;
            case 3:
                y -= len;
                break;
        }
        path.lineTo(at(x, y));
        if (i % 2 == 0 && i > 0) len -= step;
        if (i == 0) len -= step;
    }
    return path;
}

// ---- Contract button: margin 20 units = 40 px, picture 480 x 128 px (240 x 64 units). ----
// Edge strips (40 px) carry the outline, the outer gold line (6 px in), the inner gold line (13 px in) and
// vertical gradients only; the corner squares carry the diamond studs; the lacquer grain is centre-only.

struct ContractLook {
    QColor top, mid, bottom, gold, gold_inner, outline;
    double dy;         // the pressed plate sinks
    int shadow_alpha;  // no shadow when pressed
    bool glow;
};

ContractLook contract_look(ButtonState state) {
    switch (state) {
        case ButtonState::Hover:
            return {rgb(0xe0603a), rgb(0xc2432a), rgb(0x9a2c1b), rgb(0xfbdc86), rgb(0xffe9a8),
                    rgb(0x3c0c07), 0.0,           110,           true};
        case ButtonState::Pressed:
            return {rgb(0x731c11), rgb(0x8e2616), rgb(0xa0321d), rgb(0xb48a46),
                    rgb(0xcaa35b), rgb(0x2a0805), 3.0,           0,
                    false};
        case ButtonState::Normal:
        default:
            return {rgb(0xcc4a2c), rgb(0xac3420), rgb(0x842316), rgb(0xe4bb5f), rgb(0xf0cf7e),
                    rgb(0x3a0d08), 0.0,           110,           false};
    }
}

}  // namespace

QImage draw_contract_button(ButtonState state) {
    const int w = kContractButton.width_px;
    const int h = kContractButton.height_px;
    const int m = kContractButton.margin_pixels();  // 40 px: the nine-slice margin
    const ContractLook look = contract_look(state);
    QImage img = new_canvas(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plate(4, 3 + look.dy, w - 8, h - 11);
        const QPainterPath shape = chamfered_rect(plate, 12);
        if (look.shadow_alpha > 0) soft_shadow(p, chamfered_rect(plate.adjusted(1, 0, -1, 0), 12), 4, 70, 3);
        fill_vertical(p, shape, plate, {{0.0, look.top}, {0.5, look.mid}, {1.0, look.bottom}});
        p.save();
        p.setClipPath(shape);
        if (state == ButtonState::Pressed) {
            // Sunk plate: shade falling from the top edge instead of a sheen.
            QLinearGradient sink(0, plate.top(), 0, plate.top() + 22);
            sink.setColorAt(0, QColor(0, 0, 0, 110));
            sink.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(plate, sink);
        } else {
            QLinearGradient sheen(0, plate.top(), 0, plate.top() + plate.height() * 0.45);
            sheen.setColorAt(0, QColor(255, 236, 200, look.glow ? 70 : 48));
            sheen.setColorAt(1, QColor(255, 236, 200, 0));
            p.fillRect(plate, sheen);
        }
        p.restore();
        stroke(p, shape, look.outline, 2.0);
        const QPainterPath outer_gold = chamfered_rect(plate.adjusted(6, 6, -6, -6), 9);
        const QPainterPath inner_gold = chamfered_rect(plate.adjusted(13, 13, -13, -13), 5);
        if (look.glow) stroke(p, outer_gold, with_alpha(look.gold, 70), 8.0);
        stroke(p, outer_gold, QColor(0x4a, 0x10, 0x08, 140), 4.6);  // dark bed under the gold reads as inlay
        stroke(p, outer_gold, look.gold, 2.8);
        stroke(p, inner_gold, with_alpha(look.gold_inner, 190), 1.3);
        // Scroll ends: at each side a darker cap closed by a double gold rod line, like the rollers of a
        // contract scroll. The rods run straight down the side strips (x = 26 and 29 px in), so they stay
        // clean when the button stretches.
        const double cap_in = 13.5, rod = 26;
        for (int side = 0; side < 2; ++side) {
            const double x0 = side == 0 ? plate.left() + cap_in : plate.right() - rod;
            p.save();
            p.setClipPath(inner_gold);
            p.fillRect(QRectF(x0, plate.top(), rod - cap_in, plate.height()), QColor(0x30, 0x06, 0x02, 70));
            p.restore();
            const double xr = side == 0 ? plate.left() + rod : plate.right() - rod;
            const double xr2 = side == 0 ? xr + 3 : xr - 3;
            p.setPen(QPen(look.gold_inner, 1.4));
            p.drawLine(QPointF(xr, plate.top() + 13), QPointF(xr, plate.bottom() - 13));
            p.setPen(QPen(with_alpha(look.gold_inner, 150), 0.9));
            p.drawLine(QPointF(xr2, plate.top() + 13), QPointF(xr2, plate.bottom() - 13));
        }
        // Corner studs: gold diamonds on the caps, inside the 40 px corner squares.
        const double stud_x = (cap_in + rod) / 2, stud_y = 23;
        const QPointF corners[4] = {{plate.left() + stud_x, plate.top() + stud_y},
                                    {plate.right() - stud_x, plate.top() + stud_y},
                                    {plate.left() + stud_x, plate.bottom() - stud_y},
                                    {plate.right() - stud_x, plate.bottom() - stud_y}};
        for (const QPointF& c : corners) {
            QPainterPath diamond;
            diamond.moveTo(c.x(), c.y() - 5);
            diamond.lineTo(c.x() + 4.5, c.y());
            diamond.lineTo(c.x(), c.y() + 5);
            diamond.lineTo(c.x() - 4.5, c.y());
            diamond.closeSubpath();
            p.setPen(QPen(look.outline, 1.0));
            p.setBrush(look.gold);
            p.drawPath(diamond);
        }
    }
    // Lacquer grain, centre only: fine horizontal fibres that survive a horizontal stretch.
    shade(img, [&](double x, double y) {
        const double mask = centre_mask(x, y, w, h, m, 8);
        if (mask <= 0) return 1.0;
        const double fibre = fbm(x * 0.015, y * 0.45, 11, 3) - 0.5;
        const double grain = hash01(static_cast<int>(x), static_cast<int>(y), 12) - 0.5;
        return 1.0 + mask * (0.10 * fibre + 0.035 * grain);
    });
    return img;
}

// ---- Tab button: margin 14 units = 28 px, picture 136 x 64 px (68 x 32 units, the header buttons). ----
// Edge strips carry the outline, a gold line 4 px in and a cinnabar hairline 8 px in; gold studs sit in
// the corner squares; the centre is a smooth lacquer gradient.

QImage draw_tab_button(ButtonState state) {
    const int w = kTabButton.width_px;
    const int h = kTabButton.height_px;
    const int m = kTabButton.margin_pixels();  // 28 px
    struct Look {
        QColor top, bottom, gold, outline;
        double dy;
        bool shadow;
    };
    Look look{rgb(0x3e2924), rgb(0x1d1211), rgb(0xc0925a), rgb(0x0c0606), 0, true};
    if (state == ButtonState::Hover)
        look = {rgb(0x533630), rgb(0x2a1a17), rgb(0xf0c878), rgb(0x0c0606), 0, true};
    if (state == ButtonState::Pressed)
        look = {rgb(0x150c0b), rgb(0x2c1c19), rgb(0x8f6a42), rgb(0x050202), 2.0, false};
    QImage img = new_canvas(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plate(3, 2 + look.dy, w - 6, h - 8);
        const QPainterPath shape = rounded(plate, 9);
        if (look.shadow) soft_shadow(p, shape, 3, 80, 2);
        fill_vertical(p, shape, plate, {{0.0, look.top}, {1.0, look.bottom}});
        p.save();
        p.setClipPath(shape);
        if (state == ButtonState::Pressed) {
            QLinearGradient sink(0, plate.top(), 0, plate.top() + 14);
            sink.setColorAt(0, QColor(0, 0, 0, 120));
            sink.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(plate, sink);
        } else {
            QLinearGradient sheen(0, plate.top(), 0, plate.top() + plate.height() * 0.5);
            sheen.setColorAt(0, QColor(255, 230, 190, state == ButtonState::Hover ? 46 : 30));
            sheen.setColorAt(1, QColor(255, 230, 190, 0));
            p.fillRect(plate, sheen);
        }
        p.restore();
        stroke(p, shape, look.outline, 1.6);
        if (state == ButtonState::Hover)
            stroke(p, rounded(plate.adjusted(4, 4, -4, -4), 6), with_alpha(look.gold, 60), 5);
        stroke(p, rounded(plate.adjusted(4, 4, -4, -4), 6), look.gold, 1.7);
        stroke(p, rounded(plate.adjusted(8, 8, -8, -8), 3), QColor(0xc2, 0x3a, 0x22, 130), 1.0);
        const double inset = 12;
        for (const QPointF c : {QPointF(plate.left() + inset, plate.top() + inset),
                                QPointF(plate.right() - inset, plate.top() + inset),
                                QPointF(plate.left() + inset, plate.bottom() - inset),
                                QPointF(plate.right() - inset, plate.bottom() - inset)}) {
            p.setPen(Qt::NoPen);
            p.setBrush(look.gold);
            p.drawEllipse(c, 1.9, 1.9);
        }
    }
    shade(img, [&](double x, double y) {
        const double mask = centre_mask(x, y, w, h, m, 4);
        return 1.0 + mask * 0.05 * (fbm(x * 0.03, y * 0.5, 21, 2) - 0.5);
    });
    return img;
}

// ---- Ticket panel: margin 34 units = 68 px, picture 800 x 960 px (400 x 480 units). ----
// A lacquer board cut like a ticket, with concave corners. Edge strips carry the outline, the gold frame
// (12 px in), the cinnabar band (16..26 px in) and a fine gold line (30 px in); the corner squares hold
// the notches and the gold meanders; the lacquer grain and the glow are centre-only.

namespace {
QPainterPath notched(const QRectF& r, double notch) {
    QPainterPath rect;
    rect.addRect(r);
    QPainterPath cuts;
    for (const QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        cuts.addEllipse(c, notch, notch);
    return rect.subtracted(cuts);
}
}  // namespace

QImage draw_ticket_panel() {
    const int w = kTicketPanel.width_px;
    const int h = kTicketPanel.height_px;
    const int m = kTicketPanel.margin_pixels();  // 68 px
    QImage img = new_canvas(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF board(4, 4, w - 8, h - 8);
        const QPainterPath shape = notched(board, 20);
        fill_vertical(p, shape, board, {{0.0, rgb(0x33191a)}, {0.45, rgb(0x261314)}, {1.0, rgb(0x1a0d0e)}});
        stroke(p, shape, rgb(0x080303), 2.5);
        // Cinnabar band with a gold frame on its outside and a fine gold line inside it.
        const QPainterPath band = notched(board.adjusted(14, 14, -14, -14), 24)
                                      .subtracted(notched(board.adjusted(26, 26, -26, -26), 30));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x8a2818));
        p.drawPath(band);
        stroke(p, notched(board.adjusted(12, 12, -12, -12), 23), palette::kGoldDim, 3.0);
        stroke(p, notched(board.adjusted(27, 27, -27, -27), 31), QColor(0xe2, 0xbb, 0x66, 220), 1.4);
        stroke(p, notched(board.adjusted(31, 31, -31, -31), 30), QColor(0x00, 0x00, 0x00, 90), 2.0);
        // Inner shadow under the frame: four bands, each plain along its edge.
        p.save();
        p.setClipPath(notched(board.adjusted(32, 32, -32, -32), 29));
        const double in0 = 36, in1 = m - 2;
        auto band_shadow = [&](QPointF from, QPointF to, QRectF area) {
            QLinearGradient g(from, to);
            g.setColorAt(0, QColor(0, 0, 0, 120));
            g.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(area, g);
        };
        band_shadow(QPointF(0, in0), QPointF(0, in1), QRectF(0, in0, w, in1 - in0));
        band_shadow(QPointF(0, h - in0), QPointF(0, h - in1), QRectF(0, h - in1, w, in1 - in0));
        band_shadow(QPointF(in0, 0), QPointF(in1, 0), QRectF(in0, 0, in1 - in0, h));
        band_shadow(QPointF(w - in0, 0), QPointF(w - in1, 0), QRectF(w - in1, 0, in1 - in0, h));
        p.restore();
        // Corner meanders in gold, one per 68 px corner square, mirrored into each corner.
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner % 2 == 1;
            const bool bottom = corner >= 2;
            // Kept close to the corner (31..49 px) so it stays clear of the header caption.
            const QPointF c(right ? w - 40.0 : 40.0, bottom ? h - 40.0 : 40.0);
            stroke(p, meander(c, 18, 2, right, bottom), rgb(0x3a1208), 4.0);
            stroke(p, meander(c, 18, 2, right, bottom), palette::kGold, 2.2);
        }
    }
    // Centre only: a warm glow under the cells and a faint lacquer grain.
    wash(img, rgb(0x4a221c), [&](double x, double y) {
        const double mask = centre_mask(x, y, w, h, m, 60);
        const double dx = (x - w * 0.5) / (w * 0.55);
        const double dy = (y - h * 0.42) / (h * 0.55);
        return mask * 0.55 * std::max(0.0, 1.0 - (dx * dx + dy * dy));
    });
    shade(img, [&](double x, double y) {
        const double mask = centre_mask(x, y, w, h, m, 24);
        if (mask <= 0) return 1.0;
        const double grain = fbm(x * 0.006, y * 0.09, 31, 4) - 0.5;
        return 1.0 + mask * 0.16 * grain;
    });
    return img;
}

// ---- Cells: margin 14 units = 28 px, picture 276 x 208 px (138 x 104 units, the digit cell). ----
// Each cell has the same geometry: an outer rim (3 px in, radius 14), a rim line 3.5 px in and a pad 9 px
// in; the strips stay plain, the corners take the per-skin marks, the centre the per-skin texture.

namespace {

constexpr double kRimRadius = 14;

struct CellFrame {
    QColor rim, outline, rim_line;
    double rim_line_width;
    QColor pad_top, pad_mid, pad_bottom;
    double pad_inset;
};

QRectF cell_rect() {
    return QRectF(3, 3, kCell.width_px - 6, kCell.height_px - 6);
}
QRectF pad_rect(double inset) {
    return cell_rect().adjusted(inset, inset, -inset, -inset);
}
QPainterPath pad_path(double inset) {
    return rounded(pad_rect(inset), std::max(4.0, kRimRadius - inset + 2));
}

QImage cell_base(const CellFrame& f) {
    QImage img = new_canvas(kCell.width_px, kCell.height_px);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = cell_rect();
    const QPainterPath outer = rounded(r, kRimRadius);
    soft_shadow(p, outer, 2, 60, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(f.rim);
    p.drawPath(outer);
    stroke(p, outer, f.outline, 1.6);
    stroke(p, rounded(r.adjusted(3.5, 3.5, -3.5, -3.5), kRimRadius - 3), f.rim_line, f.rim_line_width);
    const QPainterPath pad = pad_path(f.pad_inset);
    fill_vertical(p, pad, pad_rect(f.pad_inset), {{0.0, f.pad_top}, {0.5, f.pad_mid}, {1.0, f.pad_bottom}});
    return img;
}

// Draws into a layer clipped to the pad, which the caller then lays over the cell through the centre mask.
template <class Fn>
QImage pad_layer(double inset, Fn&& draw) {
    QImage layer = new_canvas(kCell.width_px, kCell.height_px);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(pad_path(inset));
    draw(p);
    return layer;
}

double cell_mask(double x, double y, double ramp) {
    return centre_mask(x, y, kCell.width_px, kCell.height_px, kCell.margin_pixels(), ramp);
}

// One corner mark per corner square, mirrored so that each points into its corner.
template <class Fn>
void each_corner(QPainter& p, Fn&& draw_top_left) {
    for (int corner = 0; corner < 4; ++corner) {
        p.save();
        if (corner % 2 == 1) {
            p.translate(kCell.width_px, 0);
            p.scale(-1, 1);
        }
        if (corner >= 2) {
            p.translate(0, kCell.height_px);
            p.scale(1, -1);
        }
        draw_top_left(p, corner);
        p.restore();
    }
}

}  // namespace

// Hidden: the scratch-off foil. Pewter-silver with a printed coin lattice, brushed streaks, grain and a
// few glints, on a dark ticket rim with a gold line. White captions read on it.
QImage draw_cell_hidden() {
    const CellFrame frame{rgb(0x2a1c18), rgb(0x0d0807), palette::kGoldDim, 2.0,
                          rgb(0xaab0b8), rgb(0x8b9199), rgb(0x676c75),     9};
    QImage img = cell_base(frame);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF pad = pad_rect(frame.pad_inset);
        // Bevel of the foil pad: light along the top, dark along the bottom (parallel to the strips).
        p.setClipPath(pad_path(frame.pad_inset));
        p.fillRect(QRectF(pad.left(), pad.top(), pad.width(), 2.0), QColor(255, 255, 255, 90));
        p.fillRect(QRectF(pad.left(), pad.bottom() - 2.0, pad.width(), 2.0), QColor(0, 0, 0, 70));
    }
    const double cx = kCell.width_px / 2.0;
    const double cy = kCell.height_px / 2.0;
    // The printed lattice of coins, embossed: a dark line under a light one.
    QImage coins = pad_layer(frame.pad_inset, [&](QPainter& p) {
        const double step_x = 46, step_y = 40;
        for (int row = -3; row <= 3; ++row) {
            for (int col = -4; col <= 4; ++col) {
                const QPointF c(cx + col * step_x + (row % 2 == 0 ? 0 : step_x / 2), cy + row * step_y);
                for (int pass = 0; pass < 2; ++pass) {
                    const QPointF o = pass == 0 ? QPointF(1.2, 1.2) : QPointF(0, 0);
                    const QColor col_line = pass == 0 ? QColor(40, 44, 52, 90) : QColor(235, 240, 248, 95);
                    p.setPen(QPen(col_line, 1.6));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(c + o, 13, 13);
                    p.drawRect(QRectF(c + o - QPointF(4.5, 4.5), QSizeF(9, 9)));
                }
            }
        }
    });
    composite_masked(img, coins, [](double x, double y) { return cell_mask(x, y, 8); });
    shade(img, [&](double x, double y) {
        const double mask = cell_mask(x, y, 8);
        if (mask <= 0) return 1.0;
        const double brushed = value_noise((x - y) * 0.9, (x + y) * 0.025, 41) - 0.5;
        const double grain = hash01(static_cast<int>(x), static_cast<int>(y), 42) - 0.5;
        const double cloud = fbm(x * 0.02, y * 0.02, 43, 3) - 0.5;
        return 1.0 + mask * (0.16 * brushed + 0.12 * grain + 0.14 * cloud);
    });
    QImage sparkle = pad_layer(frame.pad_inset, [&](QPainter& p) {
        Rng rng(44);
        for (int i = 0; i < 16; ++i) {
            const QPointF c(rng.range(36, kCell.width_px - 36), rng.range(34, kCell.height_px - 34));
            glint(p, c, rng.range(2.5, 6.5), QColor(255, 255, 255, rng.range_int(120, 220)));
        }
    });
    composite_masked(img, sparkle, [](double x, double y) { return cell_mask(x, y, 6); });
    return img;
}

// Peek: the foil with a window scratched through it. Around the window the silver foil stays (plain in
// the strips, brushed in the centre); through the ragged window a cool, misty vellum shows, with a faint
// watch-ring. Brown captions read in the window; hidden (all foil) and revealed (warm paper, red frame)
// both look clearly different.
QImage draw_cell_peek() {
    const CellFrame frame{rgb(0x2f3b3b), rgb(0x0b1010), rgb(0xc4d0ce), 1.8,
                          rgb(0xb4bac2), rgb(0x979da5), rgb(0x777c85), 8};
    QImage img = cell_base(frame);
    {
        QPainter p(&img);
        const QRectF pad = pad_rect(frame.pad_inset);
        p.setClipPath(pad_path(frame.pad_inset));
        p.fillRect(QRectF(pad.left(), pad.top(), pad.width(), 2.0), QColor(255, 255, 255, 90));
        p.fillRect(QRectF(pad.left(), pad.bottom() - 2.0, pad.width(), 2.0), QColor(0, 0, 0, 60));
    }
    shade(img, [&](double x, double y) {
        const double mask = cell_mask(x, y, 8);
        if (mask <= 0) return 1.0;
        const double brushed = value_noise((x - y) * 0.9, (x + y) * 0.025, 61) - 0.5;
        const double grain = hash01(static_cast<int>(x), static_cast<int>(y), 62) - 0.5;
        return 1.0 + mask * (0.16 * brushed + 0.12 * grain);
    });
    const double cx = kCell.width_px / 2.0;
    const double cy = kCell.height_px / 2.0;
    // The scratched window: an oval with a torn edge, kept inside the centre of the nine-slice.
    QPainterPath window;
    {
        Rng rng(63);
        const int points = 72;
        for (int k = 0; k <= points; ++k) {
            const double t = 2 * 3.14159265 * (k % points) / points;
            const double jag = k % points == 0 ? 0.0 : rng.range(-3.5, 3.5);
            const double ex = std::cos(t), ey = std::sin(t);
            // A squarish oval (superellipse) so the caption has room right to its corners.
            const double sx = (ex < 0 ? -1 : 1) * std::pow(std::abs(ex), 0.7);
            const double sy = (ey < 0 ? -1 : 1) * std::pow(std::abs(ey), 0.7);
            const QPointF pt(cx + sx * (100 + jag), cy + sy * (66 + jag * 0.8));
            if (k == 0)
                window.moveTo(pt);
            else
                window.lineTo(pt);
        }
        window.closeSubpath();
    }
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The foil's torn edge casts a thin shadow into the window.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x36, 0x3c, 120));
        p.drawPath(window.translated(0.8, 1.6));
        QLinearGradient mist(0, cy - 66, 0, cy + 66);
        mist.setColorAt(0, rgb(0xf2f6f1));
        mist.setColorAt(1, rgb(0xd9e3dd));
        p.setBrush(mist);
        p.drawPath(window.translated(0, 0.6));
        p.setClipPath(window.translated(0, 0.6));
        // Fine diagonal hatch: the look of a card seen through glass.
        p.setPen(QPen(QColor(0x7c, 0x90, 0x8c, 40), 1.0));
        for (double x = -kCell.height_px; x < kCell.width_px; x += 9)
            p.drawLine(QPointF(x, 0), QPointF(x + kCell.height_px, kCell.height_px));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x6d, 0x84, 0x80, 64), 2.0));
        p.drawEllipse(QPointF(cx, cy), 52, 38);
        p.setPen(QPen(QColor(0x6d, 0x84, 0x80, 46), 1.0));
        p.drawEllipse(QPointF(cx, cy), 45, 31);
        for (const QPointF d : {QPointF(0, -38), QPointF(0, 38), QPointF(-52, 0), QPointF(52, 0)})
            p.drawLine(QPointF(cx, cy) + d * 0.9, QPointF(cx, cy) + d * 1.12);
        // Silver crumbs left along the scratched edge.
        Rng rng(64);
        for (int i = 0; i < 26; ++i) {
            const double t = rng.range(0, 6.2831853);
            const double r = rng.range(0.84, 0.97);
            const QPointF c(cx + std::cos(t) * 100 * r, cy + std::sin(t) * 66 * r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x9a, 0xa0, 0xa8, rng.range_int(90, 180)));
            p.drawEllipse(c, rng.range(0.8, 2.0), rng.range(0.6, 1.5));
        }
    }
    return img;
}

// Revealed: warm old paper with a cinnabar double frame and seal marks in the corners; the dark brown
// caption sits on it like ink. (Revealed cells are disabled, so the game shows it a little darker.)
QImage draw_cell_revealed() {
    const CellFrame frame{rgb(0xb48d5a), rgb(0x4a2a14), rgb(0xe8d3a2), 1.2,
                          rgb(0xf4e6c5), rgb(0xebd8ae), rgb(0xdcc391), 5};
    QImage img = cell_base(frame);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = cell_rect();
        stroke(p, rounded(r.adjusted(10, 10, -10, -10), 7), rgb(0xb8321f), 2.2);
        stroke(p, rounded(r.adjusted(15, 15, -15, -15), 4), QColor(0xb8, 0x32, 0x1f, 150), 1.0);
        each_corner(p, [&](QPainter& q, int) {
            const QPointF c(21, 21);
            QPainterPath seal;
            seal.moveTo(c.x(), c.y() - 4.5);
            seal.lineTo(c.x() + 4.5, c.y());
            seal.lineTo(c.x(), c.y() + 4.5);
            seal.lineTo(c.x() - 4.5, c.y());
            seal.closeSubpath();
            q.setPen(Qt::NoPen);
            q.setBrush(rgb(0xb8321f));
            q.drawPath(seal);
        });
    }
    QImage fibres = pad_layer(frame.pad_inset, [&](QPainter& p) {
        Rng rng(71);
        for (int i = 0; i < 70; ++i) {
            const QPointF s(rng.range(20, kCell.width_px - 20), rng.range(20, kCell.height_px - 20));
            const double ang = rng.range(0, 6.283);
            const double len = rng.range(4, 14);
            p.setPen(QPen(QColor(0x8a, 0x62, 0x2e, rng.range_int(18, 45)), rng.range(0.6, 1.2), Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(s, s + QPointF(std::cos(ang) * len, std::sin(ang) * len));
        }
        for (int i = 0; i < 5; ++i) {  // foxing: faint age spots
            const QPointF c(rng.range(40, kCell.width_px - 40), rng.range(36, kCell.height_px - 36));
            QRadialGradient spot(c, rng.range(5, 12));
            spot.setColorAt(0, QColor(0xa0, 0x70, 0x30, 36));
            spot.setColorAt(1, QColor(0xa0, 0x70, 0x30, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(spot);
            p.drawEllipse(c, 14, 14);
        }
    });
    composite_masked(img, fibres, [](double x, double y) { return cell_mask(x, y, 8); });
    shade(img, [&](double x, double y) {
        const double mask = cell_mask(x, y, 8);
        if (mask <= 0) return 1.0;
        return 1.0 + mask * (0.09 * (fbm(x * 0.05, y * 0.05, 72, 4) - 0.5) +
                             0.03 * (hash01(static_cast<int>(x), static_cast<int>(y), 73) - 0.5));
    });
    return img;
}

// Select: a jade plate with a glowing gold rim and gold corner brackets, the look of "pick me".
QImage draw_cell_select() {
    const CellFrame frame{rgb(0x0f2a22), rgb(0x06130f), rgb(0xf0cc72), 2.4,
                          rgb(0x3f9a80), rgb(0x2a6f5a), rgb(0x1b4f41), 9};
    QImage img = cell_base(frame);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = cell_rect();
        stroke(p, rounded(r.adjusted(3.5, 3.5, -3.5, -3.5), kRimRadius - 3), QColor(0xf6, 0xd0, 0x6d, 70),
               6.0);
        const QRectF pad = pad_rect(frame.pad_inset);
        p.save();
        p.setClipPath(pad_path(frame.pad_inset));
        p.fillRect(QRectF(pad.left(), pad.top(), pad.width(), 2.0), QColor(0xa8, 0xf0, 0xd2, 110));
        p.restore();
        each_corner(p, [&](QPainter& q, int) {
            QPainterPath bracket;
            bracket.moveTo(13, 24);
            bracket.lineTo(13, 13);
            bracket.lineTo(24, 13);
            q.setBrush(Qt::NoBrush);
            q.setPen(QPen(rgb(0x3a2a08), 4.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            q.drawPath(bracket);
            q.setPen(QPen(palette::kGold, 2.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            q.drawPath(bracket);
        });
    }
    const double cx = kCell.width_px / 2.0;
    const double cy = kCell.height_px / 2.0;
    wash(img, rgb(0x7fe0bc), [&](double x, double y) {
        const double dx = (x - cx) / 110.0;
        const double dy = (y - cy) / 70.0;
        return cell_mask(x, y, 14) * 0.28 * std::max(0.0, 1.0 - (dx * dx + dy * dy));
    });
    shade(img, [&](double x, double y) {
        const double mask = cell_mask(x, y, 10);
        if (mask <= 0) return 1.0;
        // Marbled jade: soft clouds crossed by thin pale veins.
        const double cloud = fbm(x * 0.018, y * 0.024, 81, 4) - 0.5;
        const double vein = std::abs(fbm(x * 0.012 + 3.1, y * 0.02, 82, 3) - 0.5);
        return 1.0 + mask * (0.22 * cloud + 0.22 * (0.05 - std::min(vein, 0.05)) / 0.05 * 0.8);
    });
    return img;
}

// Magic: deep violet with a faint talisman spiral and a ring of dots, pink-gold rim and corner stars, a
// glow in the middle. It marks tool targets and cells the merchant cannot see.
QImage draw_cell_magic() {
    const CellFrame frame{rgb(0x1a0c26), rgb(0x08030d), rgb(0xe2a6ee), 1.8,
                          rgb(0x6a3494), rgb(0x44206a), rgb(0x2a1244), 9};
    QImage img = cell_base(frame);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = cell_rect();
        stroke(p, rounded(r.adjusted(7, 7, -7, -7), kRimRadius - 6), QColor(0xe0, 0x50, 0x3a, 150), 1.2);
        each_corner(p, [&](QPainter& q, int) {
            glint(q, QPointF(19, 19), 6.5, QColor(0xff, 0xd8, 0x90, 230));
            q.setBrush(QColor(0xff, 0xf0, 0xff, 200));
            q.drawEllipse(QPointF(19, 19), 1.3, 1.3);
        });
    }
    const double cx = kCell.width_px / 2.0;
    const double cy = kCell.height_px / 2.0;
    wash(img, rgb(0xb874e0), [&](double x, double y) {
        const double dx = (x - cx) / 100.0;
        const double dy = (y - cy) / 64.0;
        return cell_mask(x, y, 14) * 0.42 * std::max(0.0, 1.0 - (dx * dx + dy * dy));
    });
    QImage sigil = pad_layer(frame.pad_inset, [&](QPainter& p) {
        // Two interleaved spirals and a ring of dots: a talisman's seal, no writing.
        for (int arm = 0; arm < 2; ++arm) {
            QPainterPath spiral;
            for (int k = 0; k <= 120; ++k) {
                const double t = k / 120.0;
                const double ang = arm * 3.14159 + t * 3.14159 * 3.2;
                const double rr = 6 + t * 54;
                const QPointF pt(cx + std::cos(ang) * rr * 1.3, cy + std::sin(ang) * rr * 0.85);
                if (k == 0)
                    spiral.moveTo(pt);
                else
                    spiral.lineTo(pt);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xff, 0x9b, 0xd8, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(spiral);
        }
        for (int i = 0; i < 12; ++i) {
            const double ang = i * 3.14159 * 2 / 12;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xff, 0xd0, 0xf4, 90));
            p.drawEllipse(QPointF(cx + std::cos(ang) * 84, cy + std::sin(ang) * 52), 2.2, 2.2);
        }
        Rng rng(91);
        for (int i = 0; i < 10; ++i)
            glint(p, QPointF(rng.range(36, kCell.width_px - 36), rng.range(34, kCell.height_px - 34)),
                  rng.range(2, 4.5), QColor(0xff, 0xe6, 0xff, rng.range_int(90, 180)));
    });
    composite_masked(img, sigil, [](double x, double y) { return cell_mask(x, y, 8); });
    shade(img, [&](double x, double y) {
        const double mask = cell_mask(x, y, 10);
        return 1.0 + mask * 0.14 * (fbm(x * 0.025, y * 0.03, 92, 4) - 0.5);
    });
    return img;
}

}  // namespace cindermoth::assets
