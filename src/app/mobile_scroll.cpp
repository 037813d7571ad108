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

namespace cindermoth::app {

namespace {
// Interface units per screen pixel at the area: the page may be drawn scaled,
// and the threshold and the scroll steps are in units, so the content still
// follows the finger exactly.
double units_per_pixel(const QWidget* area) {
    const QPointF top = area->mapToGlobal(QPointF(0, 0));
    const QPointF below = area->mapToGlobal(QPointF(0, 100));
    const double pixels = below.y() - top.y();
    return pixels > 0.0 ? 100.0 / pixels : 1.0;
}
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
    const double dy = (p.y() - mobile_scroll_last_position.y()) * units_per_pixel(area);
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(std::max(0, bar->value() - static_cast<int>(std::round(dy))));
    mobile_scroll_last_position = p;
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

bool MobileScroll::seen(const EventKey& key, bool* consumed) const {
    if (!(key == last_key_)) return false;
    *consumed = last_consumed_;
    return true;
}

void MobileScroll::remember(const EventKey& key, bool consumed) {
    last_key_ = key;
    last_consumed_ = consumed;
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
            if (seen(key, &consumed)) return false;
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
            remember(key, consumed);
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
            if (seen(key, &consumed)) return at_widget && consumed;
            const QPointF g = me->globalPosition();
            const bool left = me->button() == Qt::LeftButton;
            if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && left) {
                QWidget* target = at_widget ? static_cast<QWidget*>(watched) : QApplication::widgetAt(g.toPoint());
                _handle_press(g, target);
            } else if (type == QEvent::MouseButtonRelease && left) {
                consumed = _handle_release();
            } else if (type == QEvent::MouseMove && !mobile_active_scroll.isNull()) {
                consumed = _handle_mobile_scroll_drag(g);
            }
            remember(key, consumed);
            // At the window Qt still does its own bookkeeping; the widgets are
            // where a drag's events stop.
            return at_widget && consumed;
        }
        default:
            return false;
    }
}

}  // namespace cindermoth::app
