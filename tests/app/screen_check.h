#pragma once
// What a player would notice first on a screen: a text or a button cut off
// at an edge, buttons lying over each other. Shared by the walks through the
// window that also leave pictures in the build tree.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <string>
#include <vector>

#include "app/effects.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/widgets.h"
#include "seeded_sources.h"

namespace cindermoth::app {

inline QString tour_dir() {
    const QString dir = QStringLiteral(CINDERMOTH_ASSET_DIR) + "/../screenshots";
    QDir().mkpath(dir);
    return dir;
}

// A popup opened by a settling press waits for the payout float to rise;
// a player sees it a moment later, and so does a test.
inline void wait_for_held_popups() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* w = qobject_cast<MainWindow*>(top)) {
            (void)QTest::qWaitFor([w] { return !w->holding_popups(); }, 3000);
        }
    }
}

inline QRect on_screen(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

inline bool shown_on(const QWidget* w, const QWidget* layer) { return w->isVisible() && layer->isAncestorOf(w); }

// The layer a player looks at: the topmost open overlay, else the page.
inline QWidget* top_layer(MainWindow& w) {
    QWidget* top = w.page_scroll();
    int best = -1;
    for (QWidget* layer : {w.rule_popup().overlay, w.status_popup().overlay, w.talent_popup().overlay,
                           w.story_popup().overlay, w.onboarding_overlay()}) {
        if (layer == nullptr || !layer->isVisible()) continue;
        const int z = w.screen_root()->children().indexOf(layer);
        if (z > best) {
            best = z;
            top = layer;
        }
    }
    return top;
}

// Where a button's caption puts ink: the pixels that differ from the same
// button painted without it.
inline QRect caption_ink(SkinButton* b) {
    const QImage with = b->grab().toImage();
    const QString text = b->text();
    const bool blocked = b->blockSignals(true);
    b->setText(QString());
    const QImage without = b->grab().toImage();
    b->setText(text);
    b->blockSignals(blocked);
    QRect box;
    for (int y = 0; y < with.height() && y < without.height(); ++y) {
        for (int x = 0; x < with.width() && x < without.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The drawing area of a window opened on a 1366x768 laptop screen (a panel
// and a title bar take some of its height).
inline QSize laptop_page_size() { return first_window_rect(QRect(0, 0, 1366, 740), QMargins(4, 36, 4, 4)).size(); }

// The rectangle a widget covers on the real screen, through the page's scale.
inline QRectF global_rect(const QWidget* w) {
    return QRectF(w->mapToGlobal(QPointF(0, 0)), w->mapToGlobal(QPointF(w->width(), w->height())));
}

// The shown controls of a part of the page that the window does not show
// whole without scrolling.
inline std::vector<std::string> outside_view(MainWindow& w, QWidget* part) {
    std::vector<std::string> faults;
    const QRectF shown = global_rect(w.page_scroll()->viewport());
    const QRectF win(w.mapToGlobal(QPointF(0, 0)), QSizeF(w.size()));
    if (!win.adjusted(-1, -1, 1, 1).contains(shown)) faults.push_back("the page runs past the window");
    for (SkinButton* b : part->findChildren<SkinButton*>()) {
        if (!b->isVisible()) continue;
        const QRectF r = global_rect(b);
        if (!shown.adjusted(-1, -1, 1, 1).contains(r)) {
            faults.push_back("\"" + b->text().toStdString() + "\" lies outside the window at " +
                             std::to_string(static_cast<int>(r.top())) + ".." + std::to_string(static_cast<int>(r.bottom())) +
                             " of " + std::to_string(static_cast<int>(shown.top())) + ".." +
                             std::to_string(static_cast<int>(shown.bottom())));
        }
    }
    return faults;
}

// What a player would see cut off or piled up on the layer in front.
inline std::vector<std::string> layout_faults(MainWindow& w) {
    std::vector<std::string> faults;
    QWidget* root = w.screen_root();
    QWidget* layer = top_layer(w);
    const auto name = [](const QWidget* x) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(x)) text = l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(x)) text = b->text();
        return QString("%1 \"%2\"").arg(x->metaObject()->className(), text.left(24)).toStdString();
    };
    std::vector<QWidget*> readable;
    for (QWidget* x : layer->findChildren<QWidget*>()) {
        if (!shown_on(x, layer)) continue;
        if (qobject_cast<QLabel*>(x) == nullptr && qobject_cast<SkinButton*>(x) == nullptr) continue;
        readable.push_back(x);
    }
    for (QWidget* x : readable) {
        const QRect r = on_screen(x, root);
        // Sideways, nothing may leave any box it stands in; up and down, only
        // the boxes inside the nearest scrolling list.
        bool vertical = true;
        for (QWidget* up = x->parentWidget(); up != nullptr && up != root; up = up->parentWidget()) {
            // A list's viewport shows only part of its page on purpose.
            if (qobject_cast<QScrollArea*>(up->parentWidget()) != nullptr) vertical = false;
            const QRect box = on_screen(up, root);
            if (r.left() < box.left() - 1 || r.right() > box.right() + 1) {
                faults.push_back(name(x) + " runs past the side of " + up->metaObject()->className());
                break;
            }
            if (vertical && (r.top() < box.top() - 1 || r.bottom() > box.bottom() + 1)) {
                faults.push_back(name(x) + " runs past the top or bottom of " + up->metaObject()->className());
                break;
            }
        }
        if (r.left() < -1 || r.right() > root->width() + 1) faults.push_back(name(x) + " runs off the screen");
        // A wrapped text must have the height its lines take.
        if (auto* l = qobject_cast<QLabel*>(x); l != nullptr && !l->text().isEmpty()) {
            if (l->wordWrap() && l->heightForWidth(l->width()) > l->height() + 1) {
                faults.push_back(name(x) + " shows only part of its lines");
            } else if (!l->wordWrap() && l->sizeHint().width() > l->width() + 1) {
                faults.push_back(name(x) + " is cut at its end");
            }
        }
        // A caption's ink stays inside its skin's content margins: past them
        // it runs over the frame, the rails or a paper patch's edge. A button
        // of fixed height may use the frame's band above and below, never
        // the rails at its sides.
        if (auto* b = qobject_cast<SkinButton*>(x); b != nullptr && !b->text().isEmpty()) {
            const QRect ink = caption_ink(b);
            const colors::Margins m = b->look().box[static_cast<std::size_t>(b->visual_state())].content();
            QRect box = b->rect().adjusted(static_cast<int>(m.left), static_cast<int>(m.top),
                                           -static_cast<int>(m.right), -static_cast<int>(m.bottom));
            if (b->wordWrap() && !b->hasHeightForWidth()) box.setTop(3), box.setBottom(b->height() - 4);
            // The caption's one-pixel shadow may fall just past the glyphs.
            if (!ink.isEmpty() && !box.adjusted(-1, -1, 2, 2).contains(ink)) {
                faults.push_back(name(x) + " writes outside its skin's content box");
            }
        }
        if (auto* b = qobject_cast<SkinButton*>(x); b != nullptr && b->hasHeightForWidth()) {
            if (b->heightForWidth(b->width()) > b->height() + 1) faults.push_back(name(x) + " shows only part of its caption");
        }
    }
    // Buttons that are not nested in each other must not overlap.
    std::vector<QWidget*> buttons;
    for (QWidget* x : readable) {
        if (qobject_cast<SkinButton*>(x) != nullptr) buttons.push_back(x);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            if (buttons[i]->isAncestorOf(buttons[j]) || buttons[j]->isAncestorOf(buttons[i])) continue;
            const QRect both = on_screen(buttons[i], root).intersected(on_screen(buttons[j], root));
            if (both.width() > 1 && both.height() > 1) faults.push_back(name(buttons[i]) + " overlaps " + name(buttons[j]));
        }
    }
    return faults;
}

// A shown window on a fresh data folder, so no test sees another's saves.
// The window seeds the run's generator from the machine; the fixture puts it
// back on the shared seed, so every walk deals the same tickets.
class WindowFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<MainWindow>(dir.path().toStdString());
        testing::seed_run(window->game());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ScratchGame& game() { return window->game(); }
};

// The window, and the hands that walk it.
class ScreenWalk : public WindowFixture {
protected:
    QString picture_prefix = "tour_";

    void settle() {
        wait_for_held_popups();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void go(const Action& action) {
        window->dispatch(action);
        settle();
    }
    void poke() {
        window->sync();
        settle();
    }
    // One stop of the walk: the picture, then the check of the front layer.
    void Stop(const std::string& name) {
        settle();
        (void)QTest::qWaitFor([&] { return window->effects_layer()->active_count() == 0; }, 1500);
        window->grab().save(tour_dir() + "/" + picture_prefix + QString::fromStdString(name) + ".png");
        for (const std::string& fault : layout_faults(*window)) ADD_FAILURE() << name << ": " << fault;
    }
    SkinButton* button(const QString& part) {
        QWidget* layer = top_layer(*window);
        for (SkinButton* b : layer->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->text().contains(part)) return b;
        }
        return nullptr;
    }
    void click(SkinButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // From the front door to the first ticket, taking the first offer of
    // every opening choice.
    void reach_first_ticket() {
        game().settings_fast_story_default = true;
        game().rng.set_seed(20261231);
        go(Action::with_id("_start_game", "easy"));
        for (int step = 0; step < 40 && !(window->board_panel()->isVisible() && !game().shop_active); ++step) {
            close_overlays();
            if (window->board_panel()->isVisible()) break;
            SkinButton* first = nullptr;
            for (SkinButton* b : window->shop_options()->findChildren<SkinButton*>()) {
                if (b->isVisible() && b->isEnabled()) {
                    first = b;
                    break;
                }
            }
            ASSERT_NE(first, nullptr);
            click(first);
        }
        close_overlays();
        ASSERT_TRUE(window->board_panel()->isVisible());
    }

    void close_overlays() {
        for (int i = 0; i < 30; ++i) {
            QWidget* top = top_layer(*window);
            if (top == window->page_scroll()) return;
            // The way out a player takes: close or skip, else the first choice.
            SkinButton* b = button("关闭");
            if (b == nullptr) b = button("跳过");
            if (b == nullptr) {
                for (SkinButton* c : top->findChildren<SkinButton*>()) {
                    // The quick buttons to the bag and talents open more popups.
                    if (c->text() == "背包" || c->text() == "天赋") continue;
                    if (c->isVisible() && c->isEnabled()) {
                        b = c;
                        break;
                    }
                }
            }
            ASSERT_NE(b, nullptr) << "an overlay with nothing to press";
            click(b);
        }
    }
};

}  // namespace cindermoth::app
