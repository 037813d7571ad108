#include "app/effects.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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
constexpr double kPulseLife = 0.22;

}  // namespace

EffectsLayer::EffectsLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    clock_.start();
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &EffectsLayer::tick);
}

double EffectsLayer::now() const { return clock_.nsecsElapsed() / 1e9; }

int EffectsLayer::active_count() const { return static_cast<int>(texts_.size() + chips_.size() + pulses_.size()); }

void EffectsLayer::float_text(const QString& text, QPointF at, const QColor& color, int font_size) {
    texts_.push_back(Text{text, mapFromGlobal(at.toPoint()), color, font_size, now()});
    if (!timer_.isActive()) timer_.start();
    update();
}

void EffectsLayer::chip(QPointF centre, const FeedbackEvent& e) {
    chips_.push_back(Chip{mapFromGlobal(centre.toPoint()), e, now()});
    if (!timer_.isActive()) timer_.start();
    update();
}

void EffectsLayer::pulse(QWidget* control, double factor) {
    if (control == nullptr || !control->isVisible() || control->width() <= 0 || control->height() <= 0) return;
    // A pulse that starts while another runs on the same place starts again from 1.
    const QRectF rect(mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), QSizeF(control->size()));
    pulses_.erase(std::remove_if(pulses_.begin(), pulses_.end(), [&](const Pulse& p) { return p.rect == rect; }),
                  pulses_.end());
    pulses_.push_back(Pulse{control->grab(), rect, factor, now()});
    if (!timer_.isActive()) timer_.start();
    update();
}

void EffectsLayer::tick() {
    const double t = now();
    std::erase_if(texts_, [&](const Text& x) { return t - x.start > kTextLife; });
    std::erase_if(chips_, [&](const Chip& c) { return t - c.start > std::max(c.e.duration, 0.54); });
    std::erase_if(pulses_, [&](const Pulse& p) { return t - p.start > kPulseLife; });
    if (active_count() == 0) timer_.stop();
    update();
}

void EffectsLayer::paintEvent(QPaintEvent*) {
    if (active_count() == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double t = now();

    for (const Pulse& pulse : pulses_) {
        const double age = t - pulse.start;
        double scale = 1.0;
        if (age < 0.08) {
            scale = 1.0 + (pulse.factor - 1.0) * ease_out_back(clamp01(age / 0.08));
        } else {
            scale = pulse.factor + (1.0 - pulse.factor) * ease_out_back(clamp01((age - 0.08) / 0.14));
        }
        const QPointF c = pulse.rect.center();
        const QSizeF s = pulse.rect.size() * scale;
        p.drawPixmap(QRectF(c - QPointF(s.width() / 2, s.height() / 2), s), pulse.picture, QRectF(pulse.picture.rect()));
    }

    for (const Chip& chip : chips_) {
        const FeedbackEvent& e = chip.e;
        const double age = t - chip.start;
        const double drift = ease_out_quad(clamp01(age / std::max(0.01, e.duration)));
        const double spin = e.spin * clamp01(age / 0.48);
        const double fade = 1.0 - clamp01((age - 0.12) / 0.42);
        QColor c = to_qcolor(colors::color(e.color.empty() ? "#dbb87a" : e.color));
        c.setAlphaF(static_cast<float>(std::clamp(e.alpha * fade, 0.0, 1.0)));
        const QPointF at = chip.origin + QPointF(e.x + e.drift_x * drift, e.y + e.drift_y * drift);
        p.save();
        p.translate(at);
        p.rotate((e.rotation + spin) * 180.0 / 3.14159265358979323846);
        const double w = e.size;
        const double h = e.size * e.height_factor;
        p.fillRect(QRectF(-w / 2, -h / 2, w, h), c);
        p.restore();
    }

    for (const Text& text : texts_) {
        const double age = t - text.start;
        const double rise = 34.0 * ease_out_cubic(clamp01(age / 0.72));
        double opacity = clamp01(age / 0.1);
        if (age > 0.22) opacity *= 1.0 - clamp01((age - 0.22) / 0.62);
        QFont f = font();
        f.setPixelSize(text.size);
        f.setBold(true);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const double w = std::max(84.0, fm.horizontalAdvance(text.text) + 8);
        const QRectF box(text.origin.x() - 42.0, text.origin.y() - 18.0 - rise, w, fm.height() + 4);
        // The label is centred on its own box, as the game's floating labels are.
        const QRectF centred = box.translated(42.0 - w / 2, 0);
        p.setOpacity(opacity);
        p.setPen(QColor(0, 0, 0, qRound(255 * 0.55)));
        p.drawText(centred.translated(1, 2), Qt::AlignCenter, text.text);
        p.setPen(text.color);
        p.drawText(centred, Qt::AlignCenter, text.text);
        p.setOpacity(1.0);
    }
}

}  // namespace cindermoth::app
