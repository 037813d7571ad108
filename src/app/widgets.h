#pragma once
// The game's own widget classes. Each paints itself with QPainter from a look
// description of the core (core/ui/colors.h); none uses style sheets, so a
// refresh only swaps data and repaints.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "app/page_view.h"
#include "core/ui/colors.h"

namespace cindermoth::app {

// The caption's lines as they wrap at `width`: its own line breaks first,
// then between words, or between any two characters where there are no words.
QStringList wrap_lines(const QString& text, const QFont& font, double width);

// A button painted from a ButtonLook: the box and font colour of its state
// (normal, hover, pressed, disabled), the caption centred line by line with a
// one-pixel shadow, and every line clipped with an ellipsis to the content box.
class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SkinButton(QWidget* parent = nullptr);
    void set_look(const colors::ButtonLook& look);
    const colors::ButtonLook& look() const { return look_; }
    // The smallest font the caption is drawn in, in interface units: the
    // look's own size when it is below, and the least the caption shrinks to
    // when it is too long. The page raises it where its scale would draw
    // small type too small to read.
    void set_text_floor(int units);
    int text_floor() const { return text_floor_; }
    // Which of the four states paints now.
    colors::ButtonState visual_state() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Wrapped captions break lines at the content box's width and ask the
    // layout for the height that takes; unwrapped ones end a long line with
    // an ellipsis. Column entries and fixed buttons wrap (a fixed one cuts its
    // last line with an ellipsis when the caption outgrows it), cells do not.
    void set_word_wrap(bool wrap);
    bool wordWrap() const { return wrap_; }
    // The caption's lines as the last paint drew them, and where their ink
    // lies in the button (empty for no caption).
    const QStringList& painted_lines() const { return painted_lines_; }
    const QRectF& painted_bounds() const { return painted_bounds_; }
    // The box the caption must keep inside: the skin's content margins.
    QRectF content_box() const;
    // Whether the pointer really rests on the button: a column refilled under
    // a resting pointer must not keep a hover from where a button stood
    // before the layout placed it.
    void refresh_hover();
    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    // A shorter caption in the game's words for when this one cannot stand
    // whole at the floor; empty for none.
    virtual QString shorter_caption() const { return {}; }

private:
    void apply_font_size();
    colors::ButtonLook look_;
    int text_floor_ = kTextFloorUnits;
    bool hovered_ = false;
    bool wrap_ = false;
    QStringList painted_lines_;
    QRectF painted_bounds_;
};

// A ticket cell: its minimum size is its fixed cell size alone, whatever its
// caption, so a long caption never widens the board.
class TicketCellButton : public SkinButton {
    Q_OBJECT
public:
    explicit TicketCellButton(QWidget* parent = nullptr);
    void set_fixed_cell_size(QSize size);
    QSize fixed_cell_size() const { return fixed_size_; }
    QSize sizeHint() const override { return fixed_size_; }
    QSize minimumSizeHint() const override { return fixed_size_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A peeked cell's skin, its scratched window, already says it is peeked:
    // when the glimpse cannot stand whole, the face alone does.
    QString shorter_caption() const override;

private:
    QSize fixed_size_{124, 88};
};

// The grid's holder of one cell: the same fixed size, applied at once.
class TicketCellSlot : public QWidget {
    Q_OBJECT
public:
    explicit TicketCellSlot(QWidget* parent = nullptr);
    void set_fixed_cell_size(QSize size);
    QSize fixed_cell_size() const { return fixed_size_; }
    QSize sizeHint() const override { return fixed_size_; }
    QSize minimumSizeHint() const override { return fixed_size_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QSize fixed_size_{124, 88};
};

// The special-actions buttons: a fixed minimum size that a caption never grows.
class FixedActionButton : public SkinButton {
    Q_OBJECT
public:
    explicit FixedActionButton(QWidget* parent = nullptr);
    void set_fixed_action_size(QSize size);
    QSize sizeHint() const override { return fixed_size_; }
    QSize minimumSizeHint() const override { return fixed_size_; }
    bool hasHeightForWidth() const override { return false; }

private:
    QSize fixed_size_{104, 44};
};

// A hand-brushed red ring drawn inside its own rectangle; passes input through.
class BrushCircle : public QWidget {
    Q_OBJECT
public:
    explicit BrushCircle(QWidget* parent = nullptr);
    // The closed 45-point loop of one stroke, for painting and for tests.
    static std::vector<QPointF> loop_points(QPointF centre, double rx, double ry, double phase);
    // How many strokes the last paint drew (0 for an empty rectangle).
    int last_stroke_count() const { return last_strokes_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Strokes both loops into `p` at this widget's size; returns how many.
    int draw(QPainter& p) const;
    int last_strokes_ = 0;
    QPixmap cache_;  // the strokes at the current size
    int cache_strokes_ = 0;
};

// The table backdrop behind everything: glow rings, cloth, contract lines and
// gold dust that stays put between paints.
class FateBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit FateBackdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void draw(QPainter& p) const;
    // Drawn once per size: every press repaints a part of the screen over it.
    QPixmap cache_;
};

// A full-screen painting multiplied by a tint; passes input through. The
// painting keeps its own shape at every window size: the portrait covers the
// page's column (all of it at the column's proportions), and the painting's
// wide copy ("x_wide.png"), whose middle is the portrait, goes on with the
// scene beside the column; past its own ends it fades into the backdrop. With
// no wide copy the portrait alone stands over the column.
class PictureLayer : public QWidget {
    Q_OBJECT
public:
    PictureLayer(std::string texture, QWidget* parent = nullptr);
    void set_tint(const colors::Rgba& tint);
    const colors::Rgba& tint() const { return tint_; }
    // Where the portrait lies in a layer of this size, in interface units.
    static QRectF portrait_rect(QSize layer);
    // The picture file the last paint was made from (empty before the first).
    const std::string& drawn_from() const { return drawn_from_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void draw_painting(double density);

    std::string texture_;
    std::string wide_texture_;
    colors::Rgba tint_{1, 1, 1, 1};
    // The tinted painting at the current size in screen pixels, made once per
    // size, density and tint.
    QPixmap scaled_;
    double scaled_density_ = 0;
    std::string drawn_from_;
};

// What a player sees of a page that goes on past its view, since the page
// scrolls by dragging and shows no scroll bar: the content fades out at an
// edge it goes on beyond, and a slim bar at the side tells how much there is
// and where the view stands. Passes input through; hidden while all fits.
class ScrollCue : public QWidget {
    Q_OBJECT
public:
    explicit ScrollCue(QAbstractScrollArea* area);
    bool more_above() const { return value_ > 0; }
    bool more_below() const { return value_ < maximum_; }
    static constexpr int kFadeBelow = 40;
    static constexpr int kFadeAbove = 24;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stays over the viewport and repaints only the parts it draws.
    void follow();
    QRect bar_rect() const;

    QAbstractScrollArea* area_;
    int value_ = 0;
    int maximum_ = 0;
};

// A container painted with a style box (flat or picture); its layout's margins
// are the box's content margins plus the panel's own inner margins.
class StyledPanel : public QFrame {
    Q_OBJECT
public:
    explicit StyledPanel(const colors::StyleBox& box, QWidget* parent = nullptr);
    void set_box(const colors::StyleBox& box);
    const colors::StyleBox& box() const { return box_; }
    // The layout margins for inner margins l/r/t/b on top of the box's own.
    QMargins content_margins(int left, int right, int top, int bottom) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    colors::StyleBox box_;
};

// A text's colour in the palette roles a label or button reads it from.
void set_text_color(QWidget* w, const QColor& color);
// A label of the game: its pixel size, colour, alignment and wrapping; never focused.
void style_label(QLabel* label, int size, const QColor& color, Qt::Alignment align, bool wrap);

}  // namespace cindermoth::app
