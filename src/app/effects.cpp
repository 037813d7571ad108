#include "app/effects.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/page_view.h"
#include "app/skins.h"

namespace cindermoth::app {

namespace {

double ease_out_cubic(double t) { return 1.0 - std::pow(1.0 - t, 3.0); }
double ease_out_quad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }
double ease_out_back(double t) {
    constexpr double c1 = 1.70158;
    constexpr double c3 = c1 + 1.0;
    return 1.0 + c3 * std::pow(t - 1.0, 3.0) + c1 * std::pow(t - 1.0, 2.0);
}
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

constexpr double kTextLife = 0.84;
const QColor kOutline(0x1a, 0x0d, 0x08, 230);
constexpr double kPulseLife = 0.22;
constexpr int kFrameMs = 16;
constexpr double kFrameSeconds = kFrameMs / 1000.0;

}  // namespace

EffectsLayer::EffectsLayer(QWidget* parent) : QWidget(parent), text_pictures_(64) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    clock_.start();
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &EffectsLayer::tick);
}

double EffectsLayer::now() const { return clock_.nsecsElapsed() / 1e9; }

int EffectsLayer::text_count() const { return static_cast<int>(texts_.size()); }

void EffectsLayer::clear_texts() {
    if (texts_.empty()) return;
    texts_.clear();
    repaint_dirty();
}

int EffectsLayer::active_count() const { return static_cast<int>(texts_.size() + chips_.size() + pulses_.size()); }

QFont EffectsLayer::text_font(int size) const {
    QFont f = font();
    f.setPixelSize(size);
    f.setBold(true);
    return f;
}

void paint_float_text(QPainter& p, const QString& text, const QRectF& box, const QColor& color, const QFont& font) {
    p.setFont(font);
    const QFontMetricsF fm(font);
    p.setPen(QColor(0, 0, 0, qRound(255 * 0.55)));
    p.drawText(box.translated(1, 2), Qt::AlignCenter, text);
    // A dark rim round every glyph, so gold on the beige of a revealed cell
    // reads as well as on the lacquer.
    const double x = box.left() + (box.width() - fm.horizontalAdvance(text)) / 2.0;
    const double baseline = box.top() + (box.height() - fm.height()) / 2.0 + fm.ascent();
    QPainterPath glyphs;
    glyphs.addText(QPointF(x, baseline), font, text);
    const double rim = std::max(2.0, font.pixelSize() / 7.0);
    p.strokePath(glyphs, QPen(kOutline, rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(glyphs, color);
}

void EffectsLayer::float_text(const QString& text, QPointF at, const QColor& color, int font_size) {
    const QFont f = text_font(font_size);
    const QFontMetricsF fm(f);
    const double w = std::max(84.0, fm.horizontalAdvance(text) + 8);
    Text t{mapFromGlobal(at.toPoint()), now(), w, {}, burst()};
    replace_earlier(texts_, t.origin, t.burst);
    // The label and its shadow are drawn once into a picture, which every
    // frame then moves and fades: laying out and blending faded glyphs sixty
    // times a second costs more than the whole press. The picture is kept for
    // the next float of the same text: the rim is the outline of every glyph
    // stroked, which for Han glyphs costs more than the rest of the press, and
    // the same few texts ("高倍率", a cell's value) come back press after press.
    const qreal dpr = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(text, QString::number(color.rgba()),
                                                          QString::number(font_size), QString::number(dpr));
    if (const QPixmap* kept = text_pictures_.object(key)) {
        t.picture = *kept;
    } else {
        const QSizeF box(w, fm.height() + 4);
        t.picture = QPixmap((QSizeF(box.width() + 1, box.height() + 2) * dpr).toSize());
        t.picture.setDevicePixelRatio(dpr);
        t.picture.fill(Qt::transparent);
        {
            QPainter p(&t.picture);
            p.setRenderHint(QPainter::Antialiasing, true);
            paint_float_text(p, text, QRectF(QPointF(0, 0), box), color, f);
        }
        text_pictures_.insert(key, new QPixmap(t.picture));
    }
    texts_.push_back(t);
    start_frames(text_rect(texts_.back()));
}

void EffectsLayer::chip(QPointF centre, const FeedbackEvent& e) {
    const Chip c{mapFromGlobal(centre.toPoint()), e, now(), burst()};
    replace_earlier(chips_, c.origin, c.burst);
    chips_.push_back(c);
    start_frames(chip_rect(chips_.back()));
}

// The effects started before the next first frame belong to one press.
int EffectsLayer::burst() {
    if (!burst_open_) ++burst_;
    burst_open_ = true;
    return burst_;
}

// A new press's texts and chips on a control take the place of an earlier
// press's still flying there, as a new pulse restarts a running one: however
// fast the presses come, each control carries one set, and a frame draws no
// more effects than there are controls. They leave the screen at the next tick.
template <typename Effect>
void EffectsLayer::replace_earlier(std::vector<Effect>& effects, QPointF origin, int burst) {
    std::erase_if(effects, [&](const Effect& x) { return x.origin == origin && x.burst != burst; });
}

// A reveal starts a pulse and nine chips at once: their first frame is asked
// for once, after the press has been handled. It repaints only where the new
// effects stand; the ones already running move on at their next tick, so a
// press never repaints the trail of the presses before it. The frame's time
// stays that of the last tick, so the running effects draw where that tick
// put them and the new ones at their start.
void EffectsLayer::start_frames(const QRect& bounds) {
    if (!timer_.isActive()) timer_.start();
    fresh_ += bounds;
    if (first_frame_pending_) return;
    first_frame_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            first_frame_pending_ = false;
            burst_open_ = false;
            // The next tick repaints these again, and clears them once they end.
            last_dirty_ += fresh_;
            update(fresh_);
            fresh_ = QRegion();
        },
        Qt::QueuedConnection);
}

// Only where an effect is this frame or was last frame is repainted: the layer
// covers the whole screen, and a full-screen update would repaint every panel
// beneath it sixty times a second while a chip flies. Every paint draws the
// effects as they stand at the frame's time, so whatever repaints the layer
// in between draws them where the dirty region expects them.
void EffectsLayer::repaint_dirty() {
    frame_time_ = now();
    QRegion now_dirty;
    for (const Text& x : texts_) now_dirty += text_rect(x);
    for (const Chip& c : chips_) now_dirty += chip_rect(c);
    for (const Pulse& p : pulses_) {
        if (!p.control.isNull() && !p.picture.isNull()) now_dirty += pulse_rect(p);
    }
    const QRegion region = now_dirty + last_dirty_;
    last_dirty_ = now_dirty;
    if (!region.isEmpty()) update(region);
}

// Where each effect draws at the frame's time, with a pixel or two for the
// smoothed edges. A new effect (started after the frame's time) stands at its start.
QPointF EffectsLayer::text_top_left(const Text& x) const {
    const double age = frame_time_ - x.start;
    const double rise = 34.0 * ease_out_cubic(clamp01(age / 0.72));
    // The label is centred on its own box, as the game's floating labels are.
    return QPointF(std::round(x.origin.x() - x.width / 2), std::round(x.origin.y() - 18.0 - rise));
}

QRect EffectsLayer::text_rect(const Text& x) const {
    const QRectF r(text_top_left(x), x.picture.deviceIndependentSize());
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

QPointF EffectsLayer::chip_at(const Chip& c) const {
    const FeedbackEvent& e = c.e;
    const double drift = ease_out_quad(clamp01((frame_time_ - c.start) / std::max(0.01, e.duration)));
    return c.origin + QPointF(e.x + e.drift_x * drift, e.y + e.drift_y * drift);
}

// The chip may be turned any way: the square its diagonal spans holds it.
QRect EffectsLayer::chip_rect(const Chip& c) const {
    const double reach = std::hypot(c.e.size, c.e.size * c.e.height_factor) / 2.0 + 2.0;
    const QPointF at = chip_at(c);
    return QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

// The control's rectangle where it is now (a layout may have moved it since
// the press), scaled about its centre.
QRectF EffectsLayer::pulse_target(const Pulse& p) const {
    const QRectF rect(mapFromGlobal(p.control->mapToGlobal(QPoint(0, 0))), QSizeF(p.control->size()));
    const double age = frame_time_ - p.start;
    double scale = 1.0;
    if (age < 0.08) {
        scale = 1.0 + (p.factor - 1.0) * ease_out_back(clamp01(age / 0.08));
    } else {
        scale = p.factor + (1.0 - p.factor) * ease_out_back(clamp01((age - 0.08) / 0.14));
    }
    const QPointF c = rect.center();
    const QSizeF s = rect.size() * scale;
    return QRectF(c - QPointF(s.width() / 2, s.height() / 2), s);
}

QRect EffectsLayer::pulse_rect(const Pulse& p) const {
    return pulse_target(p).toAlignedRect().adjusted(-2, -2, 2, 2);
}

// A pulse starts at its control's own size, over the control's own pixels:
// until it grows there is nothing to draw, so the press that starts it
// neither pictures the control nor repaints the rectangle it covers (for the
// board, most of the table). Both wait for the first frame of its growth.
void EffectsLayer::pulse(QWidget* control, double factor) {
    if (control == nullptr || !control->isVisible() || control->width() <= 0 || control->height() <= 0) return;
    // A pulse that starts while another runs on the same control starts again from 1.
    std::erase_if(pulses_, [&](const Pulse& p) { return p.control == control; });
    pulses_.push_back(Pulse{QPointer<QWidget>(control), QPixmap(), factor, now()});
    if (!timer_.isActive()) timer_.start();
}

// The control's own pixels only: a grab with the window background would
// paint a box around a rounded skin while it grows. At the density the page
// is drawn with: the screen's own, times the page's scale when the window
// shows it larger or smaller.
void EffectsLayer::picture_pulse(Pulse& pulse) {
    QWidget* control = pulse.control.data();
    const qreal dpr = control->devicePixelRatioF() * screen_pixels_per_unit(control);
    pulse.picture = QPixmap((QSizeF(control->size()) * dpr).toSize());
    pulse.picture.setDevicePixelRatio(dpr);
    pulse.picture.fill(Qt::transparent);
    control->render(&pulse.picture, QPoint(), QRegion(), QWidget::DrawChildren);
}

void EffectsLayer::tick() {
    const double t = now();
    std::erase_if(texts_, [&](const Text& x) { return t - x.start > kTextLife; });
    std::erase_if(chips_, [&](const Chip& c) { return t - c.start > std::max(c.e.duration, 0.54); });
    // A control that went away or was hidden mid-pulse takes its pulse with it,
    // so no stale picture hangs over the screen that replaced it.
    std::erase_if(pulses_, [&](const Pulse& p) {
        return t - p.start > kPulseLife || p.control.isNull() || !p.control->isVisible();
    });
    // A tick may fall inside the press that started a pulse; its growth is
    // first drawn a frame later, by which time the press has been shown.
    for (Pulse& p : pulses_) {
        if (p.picture.isNull() && t - p.start >= kFrameSeconds) picture_pulse(p);
    }
    if (active_count() == 0) timer_.stop();
    repaint_dirty();
}

void EffectsLayer::paintEvent(QPaintEvent* event) {
    if (active_count() == 0) return;
    // Effects outside the repainted region are left out: a button's own
    // repaint, or another effect's frame, never draws every running effect.
    const QRegion& region = event->region();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double t = frame_time_;

    for (Pulse& pulse : pulses_) {
        if (pulse.control.isNull() || !pulse.control->isVisible()) continue;
        const QRect reach = pulse_rect(pulse);
        if (!region.intersects(reach)) continue;
        // One not pictured yet has not begun to grow and stands over its
        // control's own pixels: a frame that repaints only part of it (the
        // chips of the same press) leaves it for its first frame, a paint of
        // all of it (a grab, the window shown again) draws it as it stands.
        if (pulse.picture.isNull()) {
            if (!(QRegion(reach) - region).isEmpty()) continue;
            picture_pulse(pulse);
            // Drawn before any tick knew of it: the next frame clears it from here.
            last_dirty_ += reach;
        }
        p.drawPixmap(pulse_target(pulse), pulse.picture, QRectF(pulse.picture.rect()));
    }

    for (const Chip& chip : chips_) {
        if (!region.intersects(chip_rect(chip))) continue;
        const FeedbackEvent& e = chip.e;
        const double age = t - chip.start;
        const double spin = e.spin * clamp01(age / 0.48);
        const double fade = 1.0 - clamp01((age - 0.12) / 0.42);
        QColor c = to_qcolor(colors::color(e.color.empty() ? "#dbb87a" : e.color));
        c.setAlphaF(static_cast<float>(std::clamp(e.alpha * fade, 0.0, 1.0)));
        p.save();
        p.translate(chip_at(chip));
        p.rotate((e.rotation + spin) * 180.0 / 3.14159265358979323846);
        const double w = e.size;
        const double h = e.size * e.height_factor;
        p.fillRect(QRectF(-w / 2, -h / 2, w, h), c);
        p.restore();
    }

    for (const Text& text : texts_) {
        const double age = t - text.start;
        double opacity = clamp01(age / 0.1);
        if (age > 0.22) opacity *= 1.0 - clamp01((age - 0.22) / 0.62);
        if (opacity <= 0.0 || !region.intersects(text_rect(text))) continue;
        p.setOpacity(opacity);
        p.drawPixmap(text_top_left(text), text.picture);
        p.setOpacity(1.0);
    }
}

}  // namespace cindermoth::app
