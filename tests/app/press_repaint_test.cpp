// What a cell press repaints: the cell, the texts it changed and the reach of
// its own effects, never the rest of the board, the labels it left alone or
// the effects of earlier presses. Counted in paint events; no clock involved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/effects.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/widgets.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

// How many paint events each widget received while it was installed.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int of(const QObject* w) const {
        const auto it = paints_.find(w);
        return it == paints_.end() ? 0 : it->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_[watched];
        return false;
    }

private:
    std::map<const QObject*, int> paints_;
};

// What a label or button shows; a press that leaves it equal has no reason to repaint it.
struct Face {
    QString text;
    bool enabled;
    bool visible;
    QRect geometry;
    bool operator==(const Face&) const = default;
};

class PressRepaint : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        game().rng.set_seed(20261231);
        game().settings_fast_story_default = true;
        game()._start_game("easy");
        game()._close_story_popup();
        game()._start_round();
        window->sync();
        Settle();
    }
    // The layouts, the effects' frames and their end, as a moment later.
    void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->effects_layer()->active_count() == 0; }, 3000));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // The press and the frame that shows it, without any animation frame: only
    // posted events run (the layouts, the first frame of the new effects, the
    // repaint), no timer.
    void Press(int cell) {
        Click(cell);
        for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(game()._cell_revealed(cell)) << cell;
    }
    // The press and its handling alone, before any frame.
    void Click(int cell) {
        TicketCellButton* b = window->cell(cell);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << cell;
        const QPointF local = QRectF(b->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, local, b->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, b->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }
    std::map<QWidget*, Face> Faces() const {
        std::map<QWidget*, Face> out;
        for (QWidget* w : window->screen_root()->findChildren<QWidget*>()) {
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                text = l->text();
            } else if (auto* b = qobject_cast<SkinButton*>(w); b != nullptr && qobject_cast<TicketCellButton*>(b) == nullptr) {
                text = b->text();
            } else {
                continue;
            }
            out[w] = Face{text, w->isEnabled(), w->isVisible(), on_screen(w, window->screen_root())};
        }
        return out;
    }
    // Where a press's chips, text and pulse may reach: the cell and a margin.
    QRect Reach(int cell) const { return on_screen(window->cell(cell), window->screen_root()).adjusted(-16, -16, 16, 16); }
    bool Near(const QWidget* w, int cell) const { return on_screen(w, window->screen_root()).intersects(Reach(cell)); }

    // Presses `cell` and checks that nothing it left unchanged and (with the
    // effects on) out of its effects' reach was repainted.
    void ExpectPressRepaintsOnlyWhatChanged(int cell, bool effects) {
        SCOPED_TRACE("cell " + std::to_string(cell) + (effects ? ", effects on" : ", effects off"));
        game().settings_low_effects = !effects;
        const std::vector<CellView> cells_before = game().ui.cells;
        const std::map<QWidget*, Face> before = Faces();
        PaintCounter counter;
        Press(cell);
        EXPECT_GT(counter.of(window->cell(cell)), 0);
        for (int i = 0; i < window->cell_count(); ++i) {
            if (i == cell || !window->cell(i)->isVisible()) continue;
            if (game().ui.cells[static_cast<std::size_t>(i)] != cells_before[static_cast<std::size_t>(i)]) continue;
            if (effects && Near(window->cell(i), cell)) continue;
            EXPECT_EQ(counter.of(window->cell(i)), 0) << "cell " << i << " did not change";
        }
        const std::map<QWidget*, Face> after = Faces();
        for (const auto& [w, face] : after) {
            const auto it = before.find(w);
            if (it == before.end() || !(it->second == face) || !face.visible) continue;
            if (effects && Near(w, cell)) continue;
            EXPECT_EQ(counter.of(w), 0) << w->metaObject()->className() << " \"" << face.text.toStdString()
                                         << "\" did not change";
        }
    }

    // The presses every case makes, at whatever size the window has.
    void PressFarCornersThenANeighbour() {
        ASSERT_TRUE(window->board_panel()->isVisible());
        ASSERT_EQ(window->grid_columns(), 3);
        // The first reveal brings the result line in and moves what stands below
        // it; the presses measured come after it.
        Press(2);
        Settle();
        // Two far corners of the board pressed one right after the other: the
        // second press must not repaint the first one's cell, whose chips and
        // text still fly.
        ASSERT_FALSE(on_screen(window->cell(0), window->screen_root()).intersects(Reach(5)));
        ExpectPressRepaintsOnlyWhatChanged(0, true);
        ExpectPressRepaintsOnlyWhatChanged(5, true);
        // With the effects off, not even a neighbour of the cell repaints.
        Settle();
        ExpectPressRepaintsOnlyWhatChanged(4, false);
    }
};

TEST_F(PressRepaint, ACellPressRepaintsTheCellAndTheTextsItChangedAlone) { PressFarCornersThenANeighbour(); }

// A tall window draws the page scaled up, here so far that the page takes
// more screen pixels than Qt keeps for cached pictures by default; a press
// repaints no more widgets for it.
TEST_F(PressRepaint, AScaledUpPageRepaintsNoMoreWidgets) {
    window->resize(1440, 2560);
    Settle();
    ASSERT_EQ(window->size(), QSize(1440, 2560));
    ASSERT_GT(window->page_view()->scale(), 2.5);
    PressFarCornersThenANeighbour();
}

// A high combination pulses the whole board: the press that sets it off only
// starts the pulse, which begins at the board's own size, so the press
// paints none of the board's widgets to picture it (for the board that is
// most of the table); the picture is taken when the pulse begins to grow.
TEST_F(PressRepaint, APressThatPulsesTheBoardPaintsNoneOfItsWidgets) {
    Press(2);
    Settle();
    game()._pulse_control("board_panel", 1.025);  // played with the next press's feedback
    PaintCounter counter;
    Click(0);
    ASSERT_TRUE(game()._cell_revealed(0));
    ASSERT_GT(window->effects_layer()->active_count(), 0);
    for (QWidget* w : window->board_panel()->findChildren<QWidget*>()) {
        if (w->isVisible()) EXPECT_EQ(counter.of(w), 0) << w->metaObject()->className() << " painted by the press";
    }
    EXPECT_EQ(counter.of(window->board_panel()), 0);
}

// However fast the presses come, a control carries the texts and chips of one
// press: a later press's burst on it takes the place of the one still flying,
// while a burst elsewhere, or the rest of the same press, keeps its own.
TEST(EffectsLayerTest, ALaterBurstOnAControlReplacesTheOneStillFlyingThere) {
    EffectsLayer layer;
    layer.resize(400, 300);
    const QPointF here = layer.mapToGlobal(QPointF(100, 100));
    const QPointF there = layer.mapToGlobal(QPointF(300, 200));
    FeedbackEvent chip;
    chip.size = 5;
    chip.height_factor = 1;
    chip.duration = 0.4;
    chip.alpha = 0.7;
    const auto burst = [&](QPointF at) {
        for (int i = 0; i < 9; ++i) layer.chip(at, chip);
        layer.float_text("+5", at, Qt::yellow, 17);
    };
    burst(here);
    EXPECT_EQ(layer.active_count(), 10);
    QCoreApplication::sendPostedEvents();  // the press's first frame: the next burst is another press's
    burst(here);
    EXPECT_EQ(layer.active_count(), 10);
    burst(there);  // the same press, another control
    EXPECT_EQ(layer.active_count(), 20);
    QCoreApplication::sendPostedEvents();
    burst(there);
    EXPECT_EQ(layer.active_count(), 20);
}

// The effects repaint only where they stand and stood a frame before: what
// the window shows must still be what a full render of it draws, while chips
// of several presses fly over each other and after the last one has landed.
TEST_F(PressRepaint, TheScreenMatchesAFullRenderWhileEffectsFlyAndAfter) {
    auto* shown = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    if (shown == nullptr) GTEST_SKIP() << "this platform keeps its frames elsewhere";
    const auto pixels_off = [&] {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        const QImage full = window->grab().toImage().convertToFormat(shown->format());
        if (full.size() != shown->size()) return -1;
        int off = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) off += full.pixel(x, y) != shown->pixel(x, y) ? 1 : 0;
        }
        return off;
    };
    for (int cell : {0, 1, 4}) {
        Press(cell);
        QTest::qWait(30);  // a couple of frames in
        EXPECT_EQ(pixels_off(), 0) << "after pressing cell " << cell;
    }
    Settle();
    EXPECT_EQ(pixels_off(), 0) << "once the effects have ended";
}

// What the presses left on screen is what a paint of the whole page shows: the
// parts repainted alone join the rest without a seam, at the column's own
// scale and at the uneven scales of a laptop's and a full-HD window. The page
// covers the whole window, so behind it goes a green that no seam could hide;
// a repaint of part of the page may round its edge pixels a shade apart.
TEST_F(PressRepaint, APressLeavesThePictureAWholePaintWouldShow) {
    window->page_view()->setBackgroundBrush(QColor(0, 255, 0));
    for (const QSize size : {QSize(540, 960), QSize(393, 700), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size);
        Settle();
        for (const int cell : {0, 4, 5}) {
            if (window->cell(cell)->isEnabled()) Press(cell);
        }
        Settle();
        const QImage pressed = window->grab().toImage();
        window->screen_root()->graphicsProxyWidget()->update();
        const QImage whole = window->grab().toImage();
        ASSERT_EQ(pressed.size(), whole.size());
        int differ = 0;
        QRect where;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = pressed.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                const int off = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (off > 24) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(differ, 0) << differ << " within " << where.x() << "," << where.y() << " " << where.width() << "x"
                             << where.height();
        game()._start_round();
        window->sync();
        Settle();
    }
}

}  // namespace
}  // namespace cindermoth::app
