#pragma once
// Touch-drag scrolling for the page and the popups' lists, with mouse and
// finger alike: a press that travels at least MOBILE_SCROLL_DRAG_THRESHOLD
// becomes a scroll of the registered area under its start, and the controls
// beneath get neither the rest of the drag nor its release. A shorter press
// stays an ordinary press.
//
// The watcher sits on the application and sees each event once: the window
// receives it first (where Qt keeps its own press bookkeeping, so nothing is
// swallowed there), then the widgets, where a drag's moves and release are
// consumed. Mouse events that Qt synthesises from a touch are never treated as
// a second press: the touch already was one.

#include <QAbstractScrollArea>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <vector>

namespace cindermoth::app {

class MobileScroll : public QObject {
    Q_OBJECT
public:
    static constexpr double MOBILE_SCROLL_DRAG_THRESHOLD = 8.0;

    explicit MobileScroll(QObject* parent = nullptr);

    // Registers an area once: no horizontal scrolling, no visible bar, vertical
    // scrolling still possible.
    void _setup_mobile_scroll(QAbstractScrollArea* area);
    // The last-registered visible area whose screen rectangle holds the point.
    QAbstractScrollArea* _mobile_scroll_at_position(QPointF global) const;

    // The steps of one press, in screen coordinates. Each returns whether the
    // event is consumed.
    bool _handle_press(QPointF global, QWidget* pressed_widget);
    bool _handle_release();
    bool _handle_mobile_scroll_drag(QPointF global);

    bool dragging() const { return mobile_scroll_dragging; }
    QAbstractScrollArea* active() const { return mobile_active_scroll.data(); }
    const std::vector<QPointer<QAbstractScrollArea>>& containers() const { return mobile_scroll_containers; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct EventKey {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        int button = 0;
    };
    bool seen(const EventKey& key, bool at_widget, bool* consumed) const;
    void remember(const EventKey& key, bool at_widget, bool consumed);
    void refine_pressed_widget(QWidget* w);
    void cancel_pressed_button();

    std::vector<QPointer<QAbstractScrollArea>> mobile_scroll_containers;
    QPointer<QAbstractScrollArea> mobile_active_scroll;
    bool mobile_scroll_dragging = false;
    QPointF mobile_scroll_start_position;
    QPointF mobile_scroll_last_position;
    QPointer<QWidget> pressed_widget_;
    // The touch path: a drag that began with a finger swallows the mouse
    // events Qt makes from that finger until their release.
    bool touch_drag_ = false;
    bool swallow_synth_release_ = false;
    EventKey last_key_;
    bool last_at_window_ = false;
    bool last_consumed_ = false;
    // The current press came through a window, in the screen's own pixels.
    bool press_from_window_ = false;
};

}  // namespace cindermoth::app
