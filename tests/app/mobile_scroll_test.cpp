// Touch-drag scrolling: the threshold, taps passing through, drags never
// pressing the button they began on, and each touch handled once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/mobile_scroll.h"
#include "app/page_view.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

// A tall list of buttons in a registered scroll area, scrolled part way down.
class ScrollFixture : public ::testing::Test {
protected:
    QWidget window;
    QScrollArea* area = nullptr;
    std::vector<QPushButton*> buttons;
    std::vector<int> clicks;
    MobileScroll scroll;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        area = new QScrollArea;
        layout->addWidget(area);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        for (int i = 0; i < 30; ++i) {
            auto* b = new QPushButton(QString("行 %1").arg(i));
            b->setMinimumHeight(48);
            column->addWidget(b);
            buttons.push_back(b);
            clicks.push_back(0);
            QObject::connect(b, &QPushButton::clicked, [this, i] { ++clicks[static_cast<std::size_t>(i)]; });
        }
        area->setWidget(list);
        area->setWidgetResizable(true);
        scroll._setup_mobile_scroll(area);
        scroll._setup_mobile_scroll(area);  // registering twice keeps one entry
        window.resize(300, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        area->verticalScrollBar()->setValue(200);
        qApp->installEventFilter(&scroll);
    }
    void TearDown() override { qApp->removeEventFilter(&scroll); }
    int offset() const { return area->verticalScrollBar()->value(); }
    QPushButton* visible_button() {
        for (auto* b : buttons) {
            const QPoint c = b->mapTo(area->viewport(), b->rect().center());
            if (area->viewport()->rect().contains(c)) return b;
        }
        return nullptr;
    }
    int clicks_of(QPushButton* b) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == b) return clicks[i];
        }
        return -1;
    }
};

TEST_F(ScrollFixture, ThresholdIsEightUnitsMeasuredInBothDirections) {
    EXPECT_EQ(scroll.containers().size(), 1u);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QPointF start = area->mapToGlobal(QPointF(100, 100));
    struct Case {
        QPointF travel;
        bool drags;
        int scrolled;  // how far the offset falls
    } cases[] = {
        {{0, 7.9}, false, 0}, {{0, 8.0}, true, 8}, {{7.9, 0}, false, 0}, {{8.0, 0}, true, 0},
        {{0, -12}, true, -12},
    };
    for (const auto& c : cases) {
        area->verticalScrollBar()->setValue(200);
        scroll._handle_press(start, nullptr);
        EXPECT_EQ(scroll.active(), area);
        EXPECT_EQ(scroll._handle_mobile_scroll_drag(start + c.travel), c.drags) << c.travel.x() << "," << c.travel.y();
        EXPECT_EQ(scroll.dragging(), c.drags);
        EXPECT_EQ(offset(), 200 - c.scrolled);
        EXPECT_EQ(scroll._handle_release(), c.drags);
        EXPECT_EQ(scroll.active(), nullptr);
    }
}

TEST_F(ScrollFixture, OffsetNeverGoesBelowZeroAndADragFromOutsideScrollsNothing) {
    const QPointF start = area->mapToGlobal(QPointF(100, 100));
    scroll._handle_press(start, nullptr);
    EXPECT_TRUE(scroll._handle_mobile_scroll_drag(start + QPointF(0, 500)));
    EXPECT_EQ(offset(), 0);
    scroll._handle_release();

    area->verticalScrollBar()->setValue(200);
    const QPointF outside = area->mapToGlobal(QPointF(-50, -50));
    scroll._handle_press(outside, nullptr);
    EXPECT_EQ(scroll.active(), nullptr);
    EXPECT_FALSE(scroll._handle_mobile_scroll_drag(start + QPointF(0, 40)));
    EXPECT_EQ(offset(), 200);
    EXPECT_FALSE(scroll._handle_release());
}

TEST_F(ScrollFixture, MouseTapPassesThroughAndADragNeverPresses) {
    QPushButton* b = visible_button();
    ASSERT_NE(b, nullptr);
    const QPoint c = b->rect().center();

    // A tap with a little travel still presses the button.
    QTest::mousePress(b, Qt::LeftButton, {}, c);
    QTest::mouseMove(b, c + QPoint(0, 3));
    QTest::mouseRelease(b, Qt::LeftButton, {}, c + QPoint(0, 3));
    EXPECT_EQ(clicks_of(b), 1);
    EXPECT_EQ(offset(), 200);

    // A drag scrolls, takes the pressed look off the button and never clicks.
    QTest::mousePress(b, Qt::LeftButton, {}, c);
    EXPECT_TRUE(b->isDown());
    QTest::mouseMove(b, c + QPoint(0, 20));
    EXPECT_FALSE(b->isDown());
    EXPECT_EQ(offset(), 180);
    QTest::mouseMove(b, c + QPoint(0, 1));  // back over the button's old spot
    QTest::mouseRelease(b, Qt::LeftButton, {}, c + QPoint(0, 1));
    EXPECT_EQ(clicks_of(b), 1);
    EXPECT_FALSE(b->isDown());
    EXPECT_FALSE(scroll.dragging());

    // Another button is not pressed either, and the right button starts nothing.
    QTest::mousePress(b, Qt::RightButton, {}, c);
    EXPECT_EQ(scroll.active(), nullptr);
    QTest::mouseRelease(b, Qt::RightButton, {}, c);
}

TEST_F(ScrollFixture, TouchTapPressesOnceAndTouchDragScrollsWithoutPressing) {
    QPointingDevice* device = QTest::createTouchDevice();
    QPushButton* b = visible_button();
    ASSERT_NE(b, nullptr);
    const QPoint c = b->mapTo(&window, b->rect().center());

    QTest::touchEvent(&window, device).press(0, c, &window);
    QTest::touchEvent(&window, device).move(0, c + QPoint(0, 2), &window);
    QTest::touchEvent(&window, device).release(0, c + QPoint(0, 2), &window);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks_of(b), 1);  // one click: the touch and its mouse copy are one press
    EXPECT_EQ(offset(), 200);

    QTest::touchEvent(&window, device).press(0, c, &window);
    QTest::touchEvent(&window, device).move(0, c + QPoint(0, 30), &window);
    QTest::touchEvent(&window, device).move(0, c + QPoint(0, 2), &window);
    QTest::touchEvent(&window, device).release(0, c + QPoint(0, 2), &window);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks_of(b), 1);
    EXPECT_EQ(offset(), 198);  // down 30 then back up 28
    EXPECT_FALSE(b->isDown());
    EXPECT_FALSE(scroll.dragging());

    // After a drag, the next tap works as usual.
    QTest::touchEvent(&window, device).press(0, c, &window);
    QTest::touchEvent(&window, device).release(0, c, &window);
    QCoreApplication::processEvents();
    int total = 0;
    for (int n : clicks) total += n;
    EXPECT_EQ(total, 2);
}

// In a window that draws the page larger, the pointer moves in screen pixels
// and the threshold is still 8 units of the page, wherever between two units
// the press begins: a move just short of it stays a press, 8 units drag.
TEST_F(WindowFixture, TheThresholdIsEightUnitsAtEveryScaleOfThePage) {
    struct Case {
        double scale;
        int short_px;   // just under 8 units
        int enough_px;  // 8 units or a little more
    } cases[] = {{1.0, 7, 8}, {1.5, 11, 12}, {2.0, 15, 16}, {2.5, 19, 20}};
    QWindow* screen = window->windowHandle();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        window->resize(static_cast<int>(kColumnWidth * c.scale), static_cast<int>(kColumnHeight * c.scale));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        ASSERT_DOUBLE_EQ(window->page_view()->scale(), c.scale);
        // A menu button: the press is its own, and a tap opens its screen,
        // which the menu then replaces again (with new buttons).
        const auto menu_button = [&]() -> SkinButton* {
            for (SkinButton* b : window->menu_options()->findChildren<SkinButton*>()) {
                if (b->isVisible() && b->text().contains("灯火与声音")) return b;
            }
            return nullptr;
        };
        SkinButton* first = menu_button();
        ASSERT_NE(first, nullptr);
        const QPoint at = window->mapFromGlobal(first->mapToGlobal(QPointF(first->rect().center())).toPoint());
        for (int start = 0; start < 3; ++start) {
            for (const auto& [px, drags] : {std::pair{c.short_px, false}, std::pair{c.enough_px, true}}) {
                const QPoint from = at + QPoint(0, start);
                QTest::mousePress(screen, Qt::LeftButton, {}, from);
                QTest::mouseMove(screen, from + QPoint(0, px));
                EXPECT_EQ(window->mobile_scroll()->dragging(), drags)
                    << "scale " << c.scale << ", " << px << " px from " << from.y();
                // A drag takes the pressed look off the button it began on.
                EXPECT_EQ(menu_button()->isDown(), !drags) << "scale " << c.scale;
                QTest::mouseRelease(screen, Qt::LeftButton, {}, from + QPoint(0, px));
                window->dispatch(Action::of("_show_menu"));
            }
        }
    }
}

}  // namespace
}  // namespace cindermoth::app
