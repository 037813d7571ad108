#pragma once
// How the game's portrait column meets a desktop screen. The whole widget tree
// is laid out in interface units on a screen of its own, and this view draws
// it scaled, so a large window or a full screen shows the same page bigger and
// a short laptop screen shows all of it smaller. Input reaches the widgets
// through the view's mapping; rules and sizes never see the scale.

#include <QGraphicsView>
#include <QMargins>
#include <QRect>
#include <QSize>

class QGraphicsProxyWidget;

namespace cindermoth::app {

// The column the page is designed for, in interface units.
inline constexpr int kColumnWidth = 540;
inline constexpr int kColumnHeight = 960;
// The least height on screen, in pixels, of a text a player must read.
inline constexpr double kReadablePixels = 10.0;
// The smallest font of the page, in interface units, at any scale: below
// it a caption is cut rather than shrunk.
inline constexpr int kTextFloorUnits = 10;
// The window's minimum size is the column at this scale: the smallest page
// whose texts, held at the readable height, need no more than 14 units, a
// size at which the cells' and the special actions' captions still stand
// whole in their room. A 1366x768 screen's window is a little larger.
inline constexpr double kMinPageScale = 0.715;
// The smallest font, in interface units, that the page at this scale draws
// at a readable height on screen.
int readable_text_floor(double scale);

// The scale at which the whole column fits a drawing area of this size.
double page_scale_for(QSize area);
// The window's smallest drawing area: the column at the minimum scale.
QSize minimum_page_area();
// Where the page's column stands in a root of this size, in interface units:
// the column's width in the middle of a wider root, else the whole root.
QRect column_rect(QSize root);
// The largest portrait drawing area of the column's proportions that fits the
// screen's available area once the window frame is added, centred in it.
QRect first_window_rect(const QRect& available, const QMargins& frame);
// Screen pixels per interface unit where the widget stands: the page's scale
// for a widget of a page drawn by a PageView, 1 elsewhere. Read from the
// view's transform, not from mapped points, which come back rounded.
double screen_pixels_per_unit(const QWidget* widget);

class PageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    // The root of the widget tree; it is sized to the view in interface units.
    void set_root(QWidget* root);
    QWidget* root() const { return root_; }
    double scale() const { return scale_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();
    // Room in the pixmap cache for the page at the viewport's size and the
    // screen's density as they are now.
    void make_room();

    QWidget* root_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    double scale_ = 1.0;
    QSize room_for_;  // the device pixels the cache last made room for
};

}  // namespace cindermoth::app
