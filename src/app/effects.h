#pragma once
// The topmost layer: floating texts, paper chips and control pulses, drawn
// over everything (popups included) and never taking pointer input. Effects
// live under a second; a frame timer runs only while one is alive.

#include <QElapsedTimer>
#include <QFont>
#include <QCache>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/ui/screen_state.h"

namespace cindermoth::app {

// One floating text at full opacity in its box: the shadow, a dark rim round
// each glyph, then the glyphs in their colour.
void paint_float_text(QPainter& p, const QString& text, const QRectF& box, const QColor& color, const QFont& font);

class EffectsLayer : public QWidget {
    Q_OBJECT
public:
    explicit EffectsLayer(QWidget* parent = nullptr);

    // A rising text whose label's top-left sits 42 left of and 18 above the point.
    void float_text(const QString& text, QPointF at, const QColor& color, int font_size);
    // One chip of a scratch burst, from the point, with the core's drawn values.
    void chip(QPointF centre, const FeedbackEvent& e);
    // A brief scale pulse of a control, drawn as its picture growing and settling.
    void pulse(QWidget* control, double factor);
    int active_count() const;
    // The rising texts alive now; clearing them ends them at once.
    int text_count() const;
    void clear_texts();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Text {
        QPointF origin;
        double start;
        double width;     // of the label's box, centred on the origin
        QPixmap picture;  // the label and its shadow, drawn once
        int burst;        // the press it came with
    };
    struct Chip {
        QPointF origin;
        FeedbackEvent e;
        double start;
        int burst;
    };
    struct Pulse {
        QPointer<QWidget> control;
        QPixmap picture;  // made at its first frame
        double factor;
        double start;
    };
    double now() const;
    void tick();
    void picture_pulse(Pulse& pulse);
    int burst();
    template <typename Effect>
    void replace_earlier(std::vector<Effect>& effects, QPointF origin, int burst);
    void start_frames(const QRect& bounds);
    void repaint_dirty();
    QPointF text_top_left(const Text& x) const;
    QRect text_rect(const Text& x) const;
    QPointF chip_at(const Chip& c) const;
    QRect chip_rect(const Chip& c) const;
    QRectF pulse_target(const Pulse& p) const;
    QRect pulse_rect(const Pulse& p) const;
    QFont text_font(int size) const;

    QElapsedTimer clock_;
    QTimer timer_;
    std::vector<Text> texts_;
    std::vector<Chip> chips_;
    std::vector<Pulse> pulses_;
    // The pictures of the floating texts drawn lately, by text, colour, size
    // and density; payouts differ from ticket to ticket, so the ones used
    // least lately make room.
    QCache<QString, QPixmap> text_pictures_;
    QRegion last_dirty_;
    QRegion fresh_;  // where effects started since the last first frame
    // The time every paint draws the effects at: the last tick's.
    double frame_time_ = 0.0;
    int burst_ = 0;
    bool burst_open_ = false;
    bool first_frame_pending_ = false;
};

}  // namespace cindermoth::app
