// The two full-screen backgrounds, portrait at 2x (1080 x 1920). The game lays them over its own drawn
// backdrop with a warm tint and partial alpha, and the menus and the table sit on top, so the middle of
// each picture stays calm and the detail gathers at the edges.
//
// Each is drawn a second time on a canvas wider by a wing on either side, for windows wider than the
// portrait: the same scene continues (sky, stars, mountains, mist, lacquer and grain), and the middle of
// the wide canvas is the portrait pixel for pixel, so the window can show the portrait in its column and
// the wings beside it as one picture. Every position below is in portrait coordinates; the wings lie at
// x < 0 and x > W, and what is drawn only there has seeds of its own, so the portrait's draws are the same
// with or without wings.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <vector>

#include "canvas.h"
#include "drawings.h"
#include "slice_margins.h"

namespace cindermoth::assets {
namespace {

constexpr int W = skins::kBackgroundWidthPx;
constexpr int H = skins::kBackgroundHeightPx;
constexpr double kPi = 3.14159265358979;

// A shading pass in portrait coordinates on a canvas whose portrait starts `wing` pixels in.
void shade_at(QImage& img, int wing, const std::function<double(double, double)>& factor) {
    shade(img, [&](double x, double y) { return factor(x - wing, y); });
}

void vignette(QImage& img, int wing, double strength) {
    shade_at(img, wing, [&](double x, double y) {
        const double dx = (x - W * 0.5) / (W * 0.62);
        const double dy = (y - H * 0.46) / (H * 0.62);
        const double d = std::sqrt(dx * dx + dy * dy);
        return 1.0 - strength * smoothstep(0.45, 1.25, d);
    });
}

void film_grain(QImage& img, int wing, uint32_t seed, double amount) {
    shade_at(img, wing, [&](double x, double y) {
        return 1.0 + amount * (hash01(static_cast<int>(std::floor(x)), static_cast<int>(y), seed) - 0.5);
    });
}

// The two wings of a canvas, left then right, in portrait coordinates.
std::vector<QRectF> wings(int wing, double top, double bottom) {
    if (wing <= 0) return {};
    return {QRectF(-wing, top, wing, bottom - top), QRectF(W, top, wing, bottom - top)};
}

// Scattered detail for the wings at the portrait's own density: `per_portrait` items over the portrait's
// width become that many per portrait width of wing.
int wing_count(int per_portrait, int wing) { return static_cast<int>(std::lround(per_portrait * double(wing) / W)); }

void gold_dust(QPainter& p, uint32_t seed, int count, QRectF area, int alpha_max) {
    Rng rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
        const double r = rng.range(0.8, 2.6);
        const int a = rng.range_int(alpha_max / 4, alpha_max);
        QRadialGradient g(c, r * 3);
        g.setColorAt(0, QColor(0xf6, 0xd0, 0x6d, a));
        g.setColorAt(0.35, QColor(0xf0, 0xb8, 0x50, a / 2));
        g.setColorAt(1, QColor(0xf0, 0xb8, 0x50, 0));
        p.setBrush(g);
        p.drawEllipse(c, r * 3, r * 3);
    }
}

// A ridge line for a mountain layer: steep, separate peaks (cubed ridged noise) over a rolling base, the
// outline of ink-wash mountains.
// The samples run from 10 pixels past the canvas on either side, four apart from x = -10, so a wider
// canvas only adds samples beyond the portrait's.
QPainterPath ridge(double base_y, double amplitude, double freq, uint32_t seed, double bottom, int wing) {
    QPainterPath path;
    path.moveTo(-10 - wing, bottom);
    for (int x = -10 - wing; x <= W + 10 + wing; x += 4) {
        const double r = 1.0 - std::abs(2.0 * fbm(x * freq, 0.5, seed, 2, 0.35) - 1.0);
        const double peaks = std::pow(r, 3.0);
        const double roll = fbm(x * freq * 3.0, 7.5, seed + 5, 4, 0.5);
        path.lineTo(x, base_y - amplitude * (0.78 * peaks + 0.22 * roll));
    }
    path.lineTo(W + 10 + wing, bottom);
    path.closeSubpath();
    return path;
}

// A paper charm hanging on a string: aged paper strip with a cinnabar border and abstract brush marks
// (circles, a winding stroke, bars), a knot and a tassel. No writing on it.
void paper_charm(QPainter& p, QPointF top, double width, double length, double angle_deg, uint32_t seed) {
    p.save();
    p.translate(top);
    p.rotate(angle_deg);
    // String from the top edge.
    p.setPen(QPen(QColor(0x8e, 0x26, 0x17, 220), 2.2));
    p.drawLine(QPointF(0, -top.y() - 40), QPointF(0, 24));
    const QRectF strip(-width / 2, 24, width, length);
    // Shadow, then the paper, its foot torn.
    Rng rng(seed);
    QPainterPath paper_shape;
    paper_shape.moveTo(strip.topLeft());
    paper_shape.lineTo(strip.topRight());
    paper_shape.lineTo(strip.right(), strip.bottom());
    for (double x = strip.right() - 6; x > strip.left(); x -= 6)
        paper_shape.lineTo(x, strip.bottom() + rng.range(-7, 3));
    paper_shape.lineTo(strip.left(), strip.bottom());
    paper_shape.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(paper_shape.translated(7, 9));
    QLinearGradient paper(strip.topLeft(), strip.topRight());
    paper.setColorAt(0, rgb(0xcdb07a));
    paper.setColorAt(0.5, rgb(0xe4cf9e));
    paper.setColorAt(1, rgb(0xc6a870));
    p.setBrush(paper);
    p.drawPath(paper_shape);
    // Cinnabar frame.
    const QColor ink(0xb0, 0x2c, 0x1a, 235);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 3.0));
    p.drawRect(strip.adjusted(8, 8, -8, -10));
    p.setPen(QPen(ink, 1.2));
    p.drawRect(strip.adjusted(13, 13, -13, -15));
    // Brush marks: three bars, a double circle, a long winding stroke with loops, a spiral at the foot.
    const double cx = 0;
    double y = strip.top() + 32;
    p.setPen(QPen(ink, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 3; ++i) {
        const double half = width * (0.26 - 0.04 * i);
        p.drawLine(QPointF(cx - half, y + i * 12), QPointF(cx + half, y + i * 12 + rng.range(-2, 2)));
    }
    y += 56;
    p.setPen(QPen(ink, 3.6));
    p.drawEllipse(QPointF(cx, y), width * 0.2, width * 0.2);
    p.setPen(QPen(ink, 2.0));
    p.drawEllipse(QPointF(cx, y), width * 0.1, width * 0.1);
    y += width * 0.28;
    QPainterPath wind;
    wind.moveTo(cx, y);
    const double end_y = strip.bottom() - 70;
    int k = 0;
    for (double yy = y; yy < end_y; yy += 10, ++k) {
        const double sway = std::sin(k * 0.9 + seed) * width * 0.2 + rng.range(-2, 2);
        wind.lineTo(cx + sway, yy);
        if (k % 7 == 3) {  // a small loop in the stroke
            wind.cubicTo(cx + sway + 18, yy - 6, cx + sway + 14, yy + 16, cx + sway - 2, yy + 10);
        }
    }
    p.setPen(QPen(ink, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wind);
    for (int side = -1; side <= 1; side += 2) {  // side ticks along the stroke
        for (double yy = y + 20; yy < end_y - 10; yy += 46) {
            p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx + side * width * 0.22, yy), QPointF(cx + side * width * 0.32, yy + 10));
        }
    }
    QPainterPath spiral;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double a = t * kPi * 4;
        const QPointF pt(cx + std::cos(a) * (3 + 14 * t), end_y + 30 + std::sin(a) * (3 + 14 * t));
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spiral);
    // Knot and tassel under the strip.
    const double knot_y = strip.bottom() + 20;
    p.setPen(QPen(QColor(0x8e, 0x26, 0x17, 230), 2.0));
    p.drawLine(QPointF(0, strip.bottom()), QPointF(0, knot_y));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xc23a22));
    p.drawEllipse(QPointF(0, knot_y), 7, 7);
    p.setBrush(palette::kGoldDim);
    p.drawEllipse(QPointF(0, knot_y), 2.5, 2.5);
    for (int i = -4; i <= 4; ++i) {
        p.setPen(QPen(QColor(0xb0, 0x2c, 0x1a, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(i * 1.6, knot_y + 6), QPointF(i * 2.6, knot_y + 58 + std::abs(i) * -2));
    }
    p.restore();
}

// A bronze coin with a square hole.
void coin(QPainter& p, QPointF c, double r, int alpha) {
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a, alpha), 2.0));
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0, QColor(0xe8, 0xc2, 0x6a, alpha));
    g.setColorAt(1, QColor(0x8a, 0x60, 0x2a, alpha));
    p.setBrush(g);
    QPainterPath shape;
    shape.addEllipse(c, r, r);
    QPainterPath hole;
    hole.addRect(QRectF(c.x() - r * 0.28, c.y() - r * 0.28, r * 0.56, r * 0.56));
    p.drawPath(shape.subtracted(hole));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a, alpha * 2 / 3), 1.4));
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.drawRect(QRectF(c.x() - r * 0.4, c.y() - r * 0.4, r * 0.8, r * 0.8));
}

// A cloud scroll (xiangyun): a run of curls along a baseline.
QPainterPath cloud_scroll(QPointF start, double scale, int curls) {
    QPainterPath path;
    path.moveTo(start);
    QPointF at = start;
    for (int i = 0; i < curls; ++i) {
        const double s = scale * (i % 2 == 0 ? 1.0 : 0.72);
        path.cubicTo(at + QPointF(s * 0.2, -s * 1.1), at + QPointF(s * 1.3, -s * 1.1),
                     at + QPointF(s * 1.2, -s * 0.2));
        path.cubicTo(at + QPointF(s * 1.1, s * 0.4), at + QPointF(s * 0.5, s * 0.3),
                     at + QPointF(s * 0.65, -s * 0.2));
        path.moveTo(at + QPointF(s * 1.2, -s * 0.2));
        path.cubicTo(at + QPointF(s * 1.5, s * 0.25), at + QPointF(s * 1.9, s * 0.2),
                     at + QPointF(s * 2.1, 0));
        at += QPointF(s * 2.1, 0);
    }
    return path;
}

}  // namespace

namespace {

QImage menu_painting(int wing) {
    QImage img = new_canvas(W + 2 * wing, H);
    {
        QPainter p(&img);
        p.translate(wing, 0);
        p.setRenderHint(QPainter::Antialiasing);
        // Night sky over lacquer: indigo at the top to red-black at the foot.
        QLinearGradient sky(0, 0, 0, H);
        sky.setColorAt(0.0, rgb(0x0b0913));
        sky.setColorAt(0.32, rgb(0x19112a));
        sky.setColorAt(0.58, rgb(0x2a1624));
        sky.setColorAt(0.8, rgb(0x1c0e12));
        sky.setColorAt(1.0, rgb(0x110909));
        p.fillRect(QRect(-wing, 0, W + 2 * wing, H), sky);

        // The star bridge: a band of light arching across the sky, then its stars. The portrait shows the
        // part from 20 to 160 degrees; the wings show the whole half circle down to the mountains, each
        // drawing kept to its own side of the portrait's edges so the two meet there.
        const QPointF arc_centre(W * 0.5, H * 0.62);
        const double arc_r = W * 0.95;
        const QRectF arc_box(arc_centre.x() - arc_r, arc_centre.y() - arc_r, arc_r * 2, arc_r * 2);
        const auto bridge_band = [&](int from_deg, int span_deg) {
            for (int i = 0; i < 6; ++i) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(0xf0, 0xc8, 0x88, 9), 120 - i * 18.0, Qt::SolidLine, Qt::RoundCap));
                p.drawArc(arc_box, from_deg * 16, span_deg * 16);
            }
        };
        if (wing > 0) {
            p.save();
            QPainterPath beside;
            for (const QRectF& r : wings(wing, 0, H)) beside.addRect(r);
            p.setClipPath(beside);
            bridge_band(0, 180);
            p.restore();
            p.save();
            p.setClipRect(QRectF(0, 0, W, H));
        }
        bridge_band(20, 140);
        if (wing > 0) p.restore();
        Rng rng(101);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 900; ++i) {
            const double ang = rng.range(20, 160) * kPi / 180;
            const double rr = arc_r + rng.gaussish() * 34;
            const QPointF c(arc_centre.x() + std::cos(ang) * rr, arc_centre.y() - std::sin(ang) * rr);
            p.setBrush(QColor(0xff, 0xe8, 0xc0, rng.range_int(30, 150)));
            p.drawEllipse(c, rng.range(0.6, 1.8), rng.range(0.6, 1.8));
        }
        if (wing > 0) {
            // The band's stars where it runs down past 20 and 160 degrees, as dense as above them.
            Rng more(105);
            for (int i = 0; i < 900 * 40 / 140; ++i) {
                const double deg = more.range(0, 40);
                const double ang = (deg < 20 ? deg : 140 + deg) * kPi / 180;
                const double rr = arc_r + more.gaussish() * 34;
                const QPointF c(arc_centre.x() + std::cos(ang) * rr, arc_centre.y() - std::sin(ang) * rr);
                p.setBrush(QColor(0xff, 0xe8, 0xc0, more.range_int(30, 150)));
                p.drawEllipse(c, more.range(0.6, 1.8), more.range(0.6, 1.8));
            }
        }
        const auto sky_star = [&](Rng& r, QRectF area) {
            const QPointF c(r.range(area.left(), area.right()), r.range(area.top(), area.bottom()));
            const bool warm = r.uniform() < 0.4;
            p.setBrush(warm ? QColor(0xff, 0xdc, 0x9a, r.range_int(40, 190))
                            : QColor(0xdc, 0xe4, 0xff, r.range_int(40, 170)));
            const double radius = r.range(0.7, 2.2);
            p.drawEllipse(c, radius, radius);
        };
        for (int i = 0; i < 320; ++i) sky_star(rng, QRectF(0, 0, W, H * 0.6));
        Rng wing_stars(106);
        for (const QRectF& area : wings(wing, 0, H * 0.6)) {
            for (int i = 0; i < wing_count(320, wing); ++i) sky_star(wing_stars, area);
        }
        const auto bright_star = [&](Rng& rng, QRectF area) {
            const QPointF c(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
            const double s = rng.range(7, 15);
            QRadialGradient halo(c, s * 2.2);
            halo.setColorAt(0, QColor(0xff, 0xe6, 0xb0, 90));
            halo.setColorAt(1, QColor(0xff, 0xe6, 0xb0, 0));
            p.setBrush(halo);
            p.drawEllipse(c, s * 2.2, s * 2.2);
            p.setBrush(QColor(0xff, 0xf4, 0xdc, 230));
            QPainterPath star;
            const double w = s * 0.16;
            star.moveTo(c.x(), c.y() - s);
            star.quadTo(c.x() + w, c.y() - w, c.x() + s, c.y());
            star.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + s);
            star.quadTo(c.x() - w, c.y() + w, c.x() - s, c.y());
            star.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - s);
            p.drawPath(star);
        };
        for (int i = 0; i < 14; ++i) bright_star(rng, QRectF(40, 40, W - 80, H * 0.5 - 40));
        Rng wing_bright(107);
        for (const QRectF& area : wings(wing, 40, H * 0.5)) {
            for (int i = 0; i < wing_count(14, wing); ++i) bright_star(wing_bright, area.adjusted(40, 0, -40, 0));
        }

        // A paper moon with a soft halo.
        const QPointF moon(W * 0.66, H * 0.205);
        QRadialGradient glow(moon, 470);
        glow.setColorAt(0, QColor(0xf6, 0xd0, 0x6d, 70));
        glow.setColorAt(0.35, QColor(0xf0, 0xa8, 0x50, 26));
        glow.setColorAt(1, QColor(0xf0, 0xa8, 0x50, 0));
        p.setBrush(glow);
        p.drawEllipse(moon, 470, 470);
        QRadialGradient disc(moon - QPointF(30, 30), 190);
        disc.setColorAt(0, rgb(0xf7ecd0));
        disc.setColorAt(0.7, rgb(0xe9d3a2));
        disc.setColorAt(1, rgb(0xcfae72));
        p.setBrush(disc);
        p.drawEllipse(moon, 150, 150);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xf6, 0xd0, 0x6d, 60), 2.0));
        p.drawEllipse(moon, 172, 172);
        p.setPen(QPen(QColor(0xf6, 0xd0, 0x6d, 30), 1.5));
        p.drawEllipse(moon, 196, 196);
    }
    // Fibres and shade on the moon's paper.
    {
        const double mx = W * 0.66, my = H * 0.205;
        shade_at(img, wing, [&](double x, double y) {
            const double d = std::hypot(x - mx, y - my);
            if (d > 151) return 1.0;
            return 1.0 - 0.12 * smoothstep(0.45, 0.75, fbm(x * 0.012, y * 0.012, 102, 5)) +
                   0.04 * (hash01(static_cast<int>(x), static_cast<int>(y), 103) - 0.5);
        });
    }
    {
        QPainter p(&img);
        p.translate(wing, 0);
        p.setRenderHint(QPainter::Antialiasing);
        // Mountains in mist, far to near.
        struct Layer {
            double base, amp, freq;
            QColor color;
            uint32_t seed;
        };
        const Layer layers[] = {
            {H * 0.58, 330, 0.0021, rgb(0x3a2440), 111},
            {H * 0.65, 300, 0.0030, rgb(0x2d1a2c), 112},
            {H * 0.73, 250, 0.0040, rgb(0x21121c), 113},
            {H * 0.84, 190, 0.0052, rgb(0x160b11), 114},
        };
        auto draw_layer = [&](const Layer& l) {
            p.setPen(Qt::NoPen);
            p.setBrush(l.color);
            p.drawPath(ridge(l.base, l.amp, l.freq, l.seed, H + 10, wing));
            // Mist settling into the valleys in front of the layer.
            QLinearGradient mist(0, l.base - l.amp * 0.3, 0, l.base + 90);
            mist.setColorAt(0, QColor(0xd8, 0xb8, 0xb0, 0));
            mist.setColorAt(0.6, QColor(0xd8, 0xb8, 0xb0, 34));
            mist.setColorAt(1, QColor(0xd8, 0xb8, 0xb0, 0));
            p.fillRect(QRectF(-wing, l.base - l.amp * 0.3, W + 2 * wing, l.amp * 0.3 + 90), mist);
        };
        for (int i = 0; i < 3; ++i) draw_layer(layers[i]);

        // An arched bridge between two near peaks, with posts and lanterns.
        const double left = W * 0.1, right = W * 0.62, deck_y = H * 0.745, rise = 80;
        QPainterPath deck;
        deck.moveTo(left, deck_y);
        deck.quadTo((left + right) / 2, deck_y - rise * 2, right, deck_y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgb(0x0b0609), 16, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(deck);
        p.setPen(QPen(QColor(0xe2, 0xb0, 0x5a, 150), 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(deck.translated(0, -8));
        QPainterPath rail = deck.translated(0, -44);
        p.setPen(QPen(rgb(0x0b0609), 4));
        p.drawPath(rail);
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            const QPointF base = deck.pointAtPercent(t);
            const QPointF top = rail.pointAtPercent(t);
            p.setPen(QPen(rgb(0x0b0609), 5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(base, top - QPointF(0, 6));
            if (i % 4 == 2) {
                const QPointF lamp = top + QPointF(0, 18);
                QRadialGradient lg(lamp, 60);
                lg.setColorAt(0, QColor(0xff, 0x90, 0x50, 110));
                lg.setColorAt(1, QColor(0xff, 0x70, 0x40, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(lg);
                p.drawEllipse(lamp, 60, 60);
                p.setBrush(rgb(0xd8482a));
                p.drawRoundedRect(QRectF(lamp.x() - 8, lamp.y() - 11, 16, 22), 7, 7);
                p.setBrush(QColor(0xff, 0xd0, 0x80, 200));
                p.drawEllipse(lamp, 3, 5);
            }
        }
        // Piers at both ends, sinking into the mist, then the nearest hills in front of them.
        for (const double px : {left + 10, right - 10}) {
            QLinearGradient pier(0, deck_y, 0, H * 0.86);
            pier.setColorAt(0, rgb(0x0b0609));
            pier.setColorAt(1, QColor(0x0b, 0x06, 0x09, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(pier);
            p.drawRect(QRectF(px - 14, deck_y - 4, 28, H * 0.86 - deck_y));
        }
        draw_layer(layers[3]);
        // Lantern reflections in the mist below.
        const auto reflection = [&](Rng& rng, double from, double to) {
            const double y = rng.range(H * 0.82, H * 0.97);
            const double x = rng.range(from, to);
            const double len = rng.range(20, 90);
            p.setPen(QPen(QColor(0xf0, 0xb0, 0x60, rng.range_int(10, 36)), rng.range(1.0, 2.4), Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(QPointF(x, y), QPointF(x + len, y));
        };
        Rng rng(121);
        for (int i = 0; i < 60; ++i) reflection(rng, 0, W);
        Rng wing_lights(122);
        for (const QRectF& area : wings(wing, 0, H)) {
            for (int i = 0; i < wing_count(60, wing); ++i) reflection(wing_lights, area.left(), area.right());
        }

        // Paper charms hanging from the top at both edges, outside the band that slice_margins.h
        // keeps clear for the menu's text (kMenuClearLeft to kMenuClearRight above kMenuCharmsFoot).
        paper_charm(p, QPointF(72, 180), 84, 420, -2.5, 131);
        paper_charm(p, QPointF(W - 78, 120), 78, 360, 3.0, 132);
        paper_charm(p, QPointF(168, 40), 62, 250, 1.5, 133);
        gold_dust(p, 141, 90, QRectF(0, 0, W, H), 90);
        uint32_t seed = 142;
        for (const QRectF& area : wings(wing, 0, H)) gold_dust(p, seed++, wing_count(90, wing), area, 90);
    }
    vignette(img, wing, 0.55);
    film_grain(img, wing, 151, 0.05);
    return img;
}

QImage table_painting(int wing) {
    QImage img = new_canvas(W + 2 * wing, H);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient lacquer(0, 0, 0, H);
        lacquer.setColorAt(0.0, rgb(0x2e1513));
        lacquer.setColorAt(0.5, rgb(0x221010));
        lacquer.setColorAt(1.0, rgb(0x150a0a));
        p.fillRect(QRect(0, 0, W + 2 * wing, H), lacquer);
    }
    // Wood under the lacquer: long grain running across the table.
    shade_at(img, wing, [](double x, double y) {
        const double warp = fbm(x * 0.002, y * 0.002, 201, 3) * 40.0;
        const double grain = fbm(x * 0.0015, (y + warp) * 0.035, 202, 5, 0.6) - 0.5;
        return 1.0 + 0.22 * grain;
    });
    {
        QPainter p(&img);
        p.translate(wing, 0);
        p.setRenderHint(QPainter::Antialiasing);
        // Old tickets tucked under the edges of the cloth, and a few more left lying on the table beside it.
        Rng rng(211);
        const QPointF ticket_spots[3] = {{W * 0.1, H * 0.93}, {W * 0.93, H * 0.9}, {W * 0.9, H * 0.05}};
        const auto old_ticket = [&](Rng& rng, QPointF at) {
            p.save();
            p.translate(at);
            p.rotate(rng.range(-28, 28));
            const QRectF t(-120, -76, 240, 152);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 90));
            p.drawRect(t.translated(6, 8));
            p.setBrush(QColor(0xd8, 0xc0, 0x8c, 150));
            p.drawRect(t);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xb0, 0x2c, 0x1a, 150), 3));
            p.drawRect(t.adjusted(8, 8, -8, -8));
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 3; ++i) {
                p.setBrush(QColor(0x9a, 0xa0, 0xa8, 150));
                p.drawRoundedRect(QRectF(t.left() + 22 + i * 68, t.top() + 44, 56, 44), 6, 6);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xc2, 0x3a, 0x22, 140), 4));
            p.drawEllipse(QPointF(t.right() - 42, t.bottom() - 30), 18, 18);
            p.restore();
        };
        for (const QPointF& at : ticket_spots) old_ticket(rng, at);
        Rng wing_rng(212);
        for (const QRectF& area : wings(wing, 0, H)) {
            for (const double fy : {0.2, 0.55, 0.85}) {
                old_ticket(wing_rng, QPointF(wing_rng.range(area.left() + 160, area.right() - 160), H * fy));
            }
        }
        // The cloth: deep cinnabar felt inlaid in the lacquer, framed in gold.
        const QRectF cloth(64, 150, W - 128, H - 300);
        QPainterPath cloth_path;
        cloth_path.addRoundedRect(cloth, 46, 46);
        QRadialGradient felt(QPointF(W * 0.5, H * 0.38), H * 0.62);
        felt.setColorAt(0, rgb(0x4a1a17));
        felt.setColorAt(0.6, rgb(0x35110f));
        felt.setColorAt(1, rgb(0x210a09));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawPath(cloth_path.translated(0, 8));
        p.setBrush(felt);
        p.drawPath(cloth_path);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x0c, 0x04, 0x03, 200), 6));
        p.drawPath(cloth_path);
        p.setPen(QPen(QColor(0xc9, 0xa2, 0x5a, 170), 3));
        QPainterPath frame1;
        frame1.addRoundedRect(cloth.adjusted(18, 18, -18, -18), 32, 32);
        p.drawPath(frame1);
        p.setPen(QPen(QColor(0xc9, 0xa2, 0x5a, 90), 1.5));
        QPainterPath frame2;
        frame2.addRoundedRect(cloth.adjusted(28, 28, -28, -28), 24, 24);
        p.drawPath(frame2);

        // Meander corners of the frame.
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner % 2 == 1;
            const bool bottom = corner >= 2;
            p.save();
            p.translate(right ? cloth.right() - 62 : cloth.left() + 62,
                        bottom ? cloth.bottom() - 62 : cloth.top() + 62);
            p.scale(right ? -1 : 1, bottom ? -1 : 1);
            QPainterPath fret;
            const double s = 10;
            fret.moveTo(0, 6 * s);
            fret.lineTo(0, 0);
            fret.lineTo(6 * s, 0);
            fret.moveTo(1.5 * s, 4.5 * s);
            fret.lineTo(1.5 * s, 1.5 * s);
            fret.lineTo(4.5 * s, 1.5 * s);
            fret.lineTo(4.5 * s, 3.2 * s);
            fret.lineTo(3.0 * s, 3.2 * s);
            fret.lineTo(3.0 * s, 2.6 * s);
            p.setPen(QPen(QColor(0x14, 0x06, 0x04, 160), 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPath(fret);
            p.setPen(QPen(QColor(0xe2, 0xbb, 0x66, 190), 3.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPath(fret);
            p.restore();
        }

        // The wheel of fate behind the board: rings, spokes and eight groups of bars.
        const QPointF hub(W * 0.5, H * 0.4);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(0xe2, 0xb0, 0x5a, 34 - i * 5), 3.0 - i * 0.5));
            p.drawEllipse(hub, 420.0 - i * 70, 420.0 - i * 70);
        }
        p.setPen(QPen(QColor(0xc2, 0x3a, 0x22, 40), 10));
        p.drawEllipse(hub, 385, 385);
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4 + kPi / 8;
            p.save();
            p.translate(hub);
            p.rotate(a * 180 / kPi + 90);
            for (int bar = 0; bar < 3; ++bar) {
                const bool broken = ((k >> bar) & 1) != 0;
                const double y = -330 + bar * 22;
                p.setPen(QPen(QColor(0xf0, 0xc0, 0x60, 46), 11, Qt::SolidLine, Qt::FlatCap));
                if (broken) {
                    p.drawLine(QPointF(-52, y), QPointF(-10, y));
                    p.drawLine(QPointF(10, y), QPointF(52, y));
                } else {
                    p.drawLine(QPointF(-52, y), QPointF(52, y));
                }
            }
            p.restore();
            p.setPen(QPen(QColor(0xe2, 0xb0, 0x5a, 22), 2));
            p.drawLine(hub + QPointF(std::cos(a + kPi / 8) * 140, std::sin(a + kPi / 8) * 140),
                       hub + QPointF(std::cos(a + kPi / 8) * 280, std::sin(a + kPi / 8) * 280));
        }

        // Cloud scrolls along the top and the foot of the cloth.
        p.setPen(QPen(QColor(0xe2, 0xb0, 0x5a, 46), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cloud_scroll(QPointF(205, 252), 42, 8));
        p.drawPath(cloud_scroll(QPointF(215, H - 236), 40, 8));
        p.setPen(QPen(QColor(0xe2, 0xb0, 0x5a, 26), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cloud_scroll(QPointF(300, 300), 28, 9));

        coin(p, QPointF(W * 0.1, H * 0.06), 34, 120);
        coin(p, QPointF(W * 0.17, H * 0.085), 28, 100);
        coin(p, QPointF(W * 0.92, H * 0.955), 30, 110);
        for (const QRectF& area : wings(wing, 0, H)) {
            for (const double fy : {0.1, 0.4, 0.7}) {
                coin(p, QPointF(wing_rng.range(area.left() + 80, area.right() - 80), H * fy + wing_rng.range(-60, 60)),
                     wing_rng.range(26, 34), 100);
            }
        }
        gold_dust(p, 221, 70, QRectF(0, 0, W, H), 70);
        uint32_t seed = 222;
        for (const QRectF& area : wings(wing, 0, H)) gold_dust(p, seed++, wing_count(70, wing), area, 70);
    }
    // Felt nap, inside the cloth only.
    shade_at(img, wing, [](double x, double y) {
        if (x < 70 || x > W - 70 || y < 156 || y > H - 156) return 1.0;
        return 1.0 + 0.06 * (fbm(x * 0.05, y * 0.05, 231, 3) - 0.5) +
               0.05 * (hash01(static_cast<int>(x), static_cast<int>(y), 232) - 0.5);
    });
    vignette(img, wing, 0.6);
    film_grain(img, wing, 241, 0.035);
    return img;
}

}  // namespace

QImage draw_menu_background() { return menu_painting(0); }
QImage draw_menu_background_wide() { return menu_painting(skins::kBackgroundWingPx); }
QImage draw_table_background() { return table_painting(0); }
QImage draw_table_background_wide() { return table_painting(skins::kBackgroundWingPx); }

}  // namespace cindermoth::assets
