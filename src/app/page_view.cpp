#include "app/page_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace cindermoth::app {

double page_scale_for(QSize area) {
    if (area.width() <= 0 || area.height() <= 0) return 1.0;
    const double s = std::min(area.width() / double(kColumnWidth), area.height() / double(kColumnHeight));
    return std::max(kMinPageScale, s);
}

int readable_text_floor(double scale) {
    if (scale <= 0) return kTextFloorUnits;
    return std::max(kTextFloorUnits, static_cast<int>(std::ceil(kReadablePixels / scale - 1e-9)));
}

QSize minimum_page_area() {
    return QSize(static_cast<int>(std::ceil(kColumnWidth * kMinPageScale)),
                 static_cast<int>(std::ceil(kColumnHeight * kMinPageScale)));
}

QRect column_rect(QSize root) {
    if (root.width() <= kColumnWidth) return QRect(QPoint(0, 0), root);
    return QRect((root.width() - kColumnWidth) / 2, 0, kColumnWidth, root.height());
}

QRect first_window_rect(const QRect& available, const QMargins& frame) {
    const int room_w = available.width() - frame.left() - frame.right();
    const int room_h = available.height() - frame.top() - frame.bottom();
    int h = room_h;
    int w = static_cast<int>(std::floor(h * double(kColumnWidth) / kColumnHeight));
    if (w > room_w) {
        w = room_w;
        h = static_cast<int>(std::floor(w * double(kColumnHeight) / kColumnWidth));
    }
    const QSize least = minimum_page_area();
    w = std::max(w, least.width());
    h = std::max(h, least.height());
    const int outer_w = w + frame.left() + frame.right();
    const int outer_h = h + frame.top() + frame.bottom();
    const int x = available.left() + std::max(0, (available.width() - outer_w) / 2) + frame.left();
    const int y = available.top() + std::max(0, (available.height() - outer_h) / 2) + frame.top();
    return QRect(x, y, w, h);
}

double screen_pixels_per_unit(const QWidget* widget) {
    const QGraphicsProxyWidget* proxy = widget != nullptr ? widget->window()->graphicsProxyWidget() : nullptr;
    if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty()) return 1.0;
    const QTransform t = proxy->sceneTransform() * proxy->scene()->views().first()->viewportTransform();
    const double s = std::hypot(t.m21(), t.m22());
    return s > 0.0 ? s : 1.0;
}

namespace {

// Holds the page in the scene and repaints only what the page asked for.
//
// A widget of the page that calls update() reaches this item one rectangle at
// a time, but the scene keeps a single dirty rectangle per item, and the stock
// proxy renders the page over the bounding box of what is exposed: a press on
// one cell and a label at the other end of the page would repaint every
// widget between them. Cached in device coordinates, the item keeps each of
// those rectangles apart and repaints its cache clipped to exactly them;
// painting the page over that clip, not over its bounding box, sends paint
// events only to the widgets that lie in it. The view then copies the cached
// page to the screen, which costs a blit, not a repaint of the widgets.
class PageProxy : public QGraphicsProxyWidget {
public:
    PageProxy() { setCacheMode(QGraphicsItem::DeviceCoordinateCache); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
        QWidget* page = this->widget();
        if (page == nullptr || !page->isVisible() || !painter->hasClipping()) {
            QGraphicsProxyWidget::paint(painter, option, widget);
            return;
        }
        QRegion exposed = painter->clipRegion();
        // At a scale other than 1 the clip comes back from screen pixels to
        // units rounded, and may fall short of the pixels the cache clears
        // for this paint; one the page left out would stay see-through, a
        // seam of the background. A unit more on each side covers any
        // rounding, and the edges then join the rest as a whole paint would.
        if (painter->worldTransform().type() > QTransform::TxTranslate) {
            QRegion grown;
            for (const QRect& r : exposed) grown += r.adjusted(-1, -1, 1, 1);
            exposed = grown;
        }
        exposed &= rect().toAlignedRect();
        if (exposed.isEmpty()) return;
        page->render(painter, exposed.boundingRect().topLeft(), exposed);
    }
};

// The page's picture is kept in Qt's pixmap cache. One larger than the cache
// is dropped as soon as it is painted, and then every frame repaints the whole
// page, so the cache grows with the window and its screen's density: room for
// the page twice (the old and the new picture while the window changes size
// or screen) on top of what the rest of the program had.
void make_room_for_page(QSize device_pixels) {
    static const int others_kb = QPixmapCache::cacheLimit();
    const qint64 page_kb = qint64(device_pixels.width()) * device_pixels.height() * 4 / 1024 + 1;
    const qint64 wanted = others_kb + 2 * page_kb;
    if (wanted > QPixmapCache::cacheLimit()) {
        QPixmapCache::setCacheLimit(static_cast<int>(std::min<qint64>(wanted, std::numeric_limits<int>::max())));
    }
}

}  // namespace

PageView::PageView(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);  // keys go to the window: Esc and F11 are its own
    // Only text is smoothed for every widget; a widget that wants its shapes
    // smoothed says so itself, as it would drawn straight into a window.
    // Smoothing every fill of the page cost more than the rest of its paint.
    setRenderHints(QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setBackgroundBrush(QColor("#100d13"));
    setCacheMode(QGraphicsView::CacheNone);
}

void PageView::set_root(QWidget* root) {
    root_ = root;
    proxy_ = new PageProxy;
    proxy_->setWidget(root);
    scene()->addItem(proxy_);
    proxy_->setPos(0, 0);
    fit();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fit();
}

// The page's picture has as many pixels as the screen gives the viewport: a
// window moved to a denser screen at the same size needs more room, though
// nothing was resized.
bool PageView::event(QEvent* event) {
    const bool handled = QGraphicsView::event(event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange) make_room();
#endif
    if (event->type() == QEvent::ScreenChangeInternal) make_room();
    return handled;
}

// A density can change on the same screen without a word to the widgets on
// some platforms; the paint that would draw at it still finds the room first.
void PageView::paintEvent(QPaintEvent* event) {
    make_room();
    QGraphicsView::paintEvent(event);
}

void PageView::make_room() {
    const QSize device = (QSizeF(viewport()->size()) * viewport()->devicePixelRatioF()).toSize();
    if (device == room_for_) return;
    room_for_ = device;
    make_room_for_page(device);
}

// The root takes the view's size in interface units, and the view draws it at
// the scale that fits the column, so the column keeps its proportions at
// every window size.
void PageView::fit() {
    if (proxy_ == nullptr) return;
    const QSize area = viewport()->size();
    scale_ = page_scale_for(area);
    const QSize logical(static_cast<int>(std::ceil(area.width() / scale_)),
                        static_cast<int>(std::ceil(area.height() / scale_)));
    QTransform t;
    t.scale(scale_, scale_);
    setTransform(t);
    // Pictures drawn at another scale than their own are filtered, not
    // sampled; at the column's own size nothing is scaled.
    setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1.0);
    make_room();
    proxy_->resize(QSizeF(logical));
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(logical)));
    centerOn(QPointF(0, 0));
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

}  // namespace cindermoth::app
