#include "app/mobile_scroll.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/page_view.h"

namespace cindermoth::app {

namespace {
// Interface units per screen pixel at the area: the page may be drawn scaled,
// and the threshold and the scroll steps are in units, so the content still
// follows the finger exactly.
double units_per_pixel(const QWidget* area) { return 1.0 / screen_pixels_per_unit(area); }
}  // namespace

MobileScroll::MobileScroll(QObject* parent) : QObject(parent) {}

void MobileScroll::_setup_mobile_scroll(QAbstractScrollArea* area) {
    if (area == nullptr) return;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& known : mobile_scroll_containers) {
        if (known == area) return;
    }
    mobile_scroll_containers.emplace_back(area);
}

QAbstractScrollArea* MobileScroll::_mobile_scroll_at_position(QPointF global) const {
    for (auto it = mobile_scroll_containers.rbegin(); it != mobile_scroll_containers.rend(); ++it) {
        QAbstractScrollArea* area = it->data();
        if (area == nullptr || !area->isVisible()) continue;
        const QRectF on_screen(area->mapToGlobal(QPointF(0, 0)),
                               area->mapToGlobal(QPointF(area->width(), area->height())));
        if (on_screen.contains(global)) return area;
    }
    return nullptr;
}

bool MobileScroll::_handle_press(QPointF global, QWidget* pressed_widget) {
    mobile_active_scroll = _mobile_scroll_at_position(global);
    mobile_scroll_start_position = global;
    mobile_scroll_last_position = global;
    mobile_scroll_dragging = false;
    pressed_widget_ = pressed_widget;
    return false;  // the control under the press still receives it
}

bool MobileScroll::_handle_release() {
    const bool consumed = !mobile_active_scroll.isNull() && mobile_scroll_dragging;
    mobile_active_scroll = nullptr;
    mobile_scroll_dragging = false;
    pressed_widget_ = nullptr;
    return consumed;
}

bool MobileScroll::_handle_mobile_scroll_drag(QPointF p) {
    QAbstractScrollArea* area = mobile_active_scroll.data();
    if (area == nullptr) return false;
    if (!mobile_scroll_dragging) {
        const QPointF d = p - mobile_scroll_start_position;
        if (std::hypot(d.x(), d.y()) * units_per_pixel(area) >= MOBILE_SCROLL_DRAG_THRESHOLD) {
            mobile_scroll_dragging = true;
            cancel_pressed_button();
        }
    }
    if (!mobile_scroll_dragging) return false;
    const double units = units_per_pixel(area);
    const int step = static_cast<int>(std::round((p.y() - mobile_scroll_last_position.y()) * units));
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(std::max(0, bar->value() - step));
    // On a page drawn larger a pixel is less than a unit: the part of the
    // travel the whole-unit step left over stays for the next one, else a
    // slow drag, a pixel at a time, would never scroll.
    mobile_scroll_last_position = QPointF(p.x(), mobile_scroll_last_position.y() + step / units);
    return true;
}

// A drag that began on a button must not leave it looking pressed, nor let a
// later move back over it arm a click.
void MobileScroll::cancel_pressed_button() {
    for (QWidget* w = pressed_widget_.data(); w != nullptr; w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setDown(false);
            break;
        }
    }
}

// The window sees an event in the screen's own pixels; a widget of the scaled
// page gets it again from the view with its position rounded to whole units,
// so there it is the same event whatever its position says.
bool MobileScroll::seen(const EventKey& key, bool at_widget, bool* consumed) const {
    const bool same = key.type == last_key_.type && key.timestamp == last_key_.timestamp &&
                      key.button == last_key_.button &&
                      (key.global == last_key_.global || (at_widget && last_at_window_));
    if (!same) return false;
    *consumed = last_consumed_;
    return true;
}

void MobileScroll::remember(const EventKey& key, bool at_widget, bool consumed) {
    last_key_ = key;
    last_at_window_ = !at_widget;
    last_consumed_ = consumed;
}

// The window's hit test stops at the view that draws the page; the widget of
// the page that takes the press is found as the press reaches it: the first
// one inside the page, or one inside the widget known so far.
void MobileScroll::refine_pressed_widget(QWidget* w) {
    QWidget* known = pressed_widget_.data();
    const auto on_page = [](const QWidget* x) { return x->window()->graphicsProxyWidget() != nullptr; };
    if (known == nullptr || (on_page(w) && !on_page(known)) || known->isAncestorOf(w)) pressed_widget_ = w;
}

bool MobileScroll::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool at_widget = watched->isWidgetType();
    if (!at_widget && !watched->isWindowType()) return false;

    switch (type) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* te = static_cast<QTouchEvent*>(event);
            if (te->points().isEmpty()) return false;
            const QPointF g = te->points().first().globalPosition();
            const EventKey key{type, te->timestamp(), g, 0};
            bool consumed = false;
            if (seen(key, at_widget, &consumed)) return false;
            if (type == QEvent::TouchBegin) {
                swallow_synth_release_ = false;
                touch_drag_ = false;
                _handle_press(g, QApplication::widgetAt(g.toPoint()));
            } else if (type == QEvent::TouchUpdate) {
                consumed = _handle_mobile_scroll_drag(g);
                touch_drag_ = mobile_scroll_dragging;
            } else {
                consumed = _handle_release();
                swallow_synth_release_ = consumed;
                touch_drag_ = false;
            }
            remember(key, at_widget, consumed);
            // The touch itself flows on, so Qt's bookkeeping and its mouse
            // copy stay whole; the copy is swallowed below when it must be.
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPointingDevice* device = me->pointingDevice();
            const bool from_touch = device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
            if (from_touch) {
                if (!at_widget) return false;
                if (type == QEvent::MouseMove) return touch_drag_;
                if (type == QEvent::MouseButtonRelease && (swallow_synth_release_ || touch_drag_)) {
                    swallow_synth_release_ = false;
                    touch_drag_ = false;
                    return true;
                }
                return false;
            }
            const EventKey key{type, me->timestamp(), me->globalPosition(), static_cast<int>(me->button())};
            bool consumed = false;
            const bool left = me->button() == Qt::LeftButton;
            const bool press = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && left;
            if (seen(key, at_widget, &consumed)) {
                if (press && at_widget) refine_pressed_widget(static_cast<QWidget*>(watched));
                return at_widget && consumed;
            }
            // A press the window saw is measured in its exact pixels alone: a
            // move the page's widgets hear of on their own (a hover Qt makes
            // up, with a position rounded to units) only follows the drag.
            if (at_widget && press_from_window_ && type == QEvent::MouseMove) return mobile_scroll_dragging;
            const QPointF g = me->globalPosition();
            if (press) {
                QWidget* target = at_widget ? static_cast<QWidget*>(watched) : QApplication::widgetAt(g.toPoint());
                _handle_press(g, target);
                press_from_window_ = !at_widget;
            } else if (type == QEvent::MouseButtonRelease && left) {
                consumed = _handle_release();
            } else if (type == QEvent::MouseMove && !mobile_active_scroll.isNull()) {
                consumed = _handle_mobile_scroll_drag(g);
            }
            remember(key, at_widget, consumed);
            // At the window Qt still does its own bookkeeping; the widgets are
            // where a drag's events stop.
            return at_widget && consumed;
        }
        default:
            return false;
    }
}

}  // namespace cindermoth::app
