// The window on a desktop: the page fits the screen it opens on, scales as a
// whole in a large or full-screen window, answers F11 and Esc, keeps its
// state outside the saves, holds a popup back while the payout rises, and a
// refilled column keeps no stale hover. Pictures go to build/screenshots.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <fstream>

#include "app/data_folder.h"
#include "app/effects.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "core/platform/global_random.h"
#include "make_assets/slice_margins.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

TEST(DesktopWindow, TheFirstWindowIsTheLargestPortraitThatFitsTheScreen) {
    const QMargins frame(4, 36, 4, 4);
    const QRect screens[] = {QRect(0, 0, 1366, 740), QRect(0, 27, 1280, 997), QRect(0, 0, 1920, 1040),
                             QRect(1920, 0, 3840, 2100)};
    for (const QRect& available : screens) {
        const QRect r = first_window_rect(available, frame);
        EXPECT_TRUE(available.contains(r.marginsAdded(frame))) << available.width() << "x" << available.height();
        // Portrait in the column's proportions, as tall as the screen allows.
        EXPECT_NEAR(r.width() * double(kColumnHeight) / kColumnWidth, r.height(), 2.0);
        EXPECT_EQ(r.height(), available.height() - frame.top() - frame.bottom());
        EXPECT_GE(r.width(), minimum_page_area().width());
    }
    // The page's scale follows the narrower of the two ratios, never below its floor.
    EXPECT_DOUBLE_EQ(page_scale_for(QSize(540, 960)), 1.0);
    EXPECT_DOUBLE_EQ(page_scale_for(QSize(1920, 1080)), 1.125);
    EXPECT_DOUBLE_EQ(page_scale_for(QSize(1080, 1920)), 2.0);
    EXPECT_DOUBLE_EQ(page_scale_for(QSize(100, 100)), kMinPageScale);
}

class DesktopWalk : public ScreenWalk {
protected:
    void SetUp() override {
        ScreenWalk::SetUp();
        picture_prefix = "desktop_";
        seed_global_random(20261231);
        game().rng.set_seed(20261231);
    }
    void resize_to(QSize size) {
        window->resize(size);
        settle();
        ASSERT_EQ(window->size(), size);
    }
    // Every shown control of a part of the page, whole inside the window
    // without scrolling, and at the page's scale.
    void expect_in_view(QWidget* part, const std::string& where) {
        for (const std::string& fault : outside_view(*window, part)) ADD_FAILURE() << where << ": " << fault;
    }
    // A first start on the 1366x768 laptop screen: no kept state, so the
    // largest portrait that fits.
    void open_on_laptop() {
        QScreen* laptop = nullptr;
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->size() == QSize(1366, 768)) laptop = screen;
        }
        ASSERT_NE(laptop, nullptr) << "the test desk has no laptop screen";
        window->hide();
        window->windowHandle()->setScreen(laptop);
        window->show_as_last_left();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        EXPECT_TRUE(laptop->availableGeometry().contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        EXPECT_GE(window->height(), laptop->availableGeometry().height() - 60) << "as tall as the screen allows";
    }
    // Every cell revealed and the ticket settled: the rest screen.
    void settle_the_round() {
        for (int i = 0; i < game()._active_cell_count(); ++i) {
            if (window->cell(i)->isEnabled()) click(window->cell(i));
            close_overlays();
        }
        for (int press = 0; press < 10 && !game().shop_active && window->collect_button()->isEnabled(); ++press) {
            click(window->collect_button());
            close_overlays();
        }
        ASSERT_TRUE(game().shop_active);
    }
};

// The menu's notes never run under the paper charms that hang at the menu
// picture's edges, at the window's own size and at a wide one, where the
// picture keeps its shape over the column.
TEST_F(DesktopWalk, MenuTextStaysClearOfTheHangingCharms) {
    const char* screens[] = {"_show_menu", "_show_start_game_menu", "_show_meta_upgrade_menu",
                             "_show_character_growth_menu", "_show_settings_menu"};
    for (const QSize size : {QSize(540, 960), QSize(1280, 960)}) {
        resize_to(size);
        for (const char* screen : screens) {
            go(Action::of(screen));
            QWidget* root = window->screen_root();
            const QRectF picture = PictureLayer::portrait_rect(root->size());
            for (QLabel* l : window->menu_options()->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().isEmpty()) continue;
                const QRect lines = l->fontMetrics().boundingRect(l->contentsRect(), static_cast<int>(l->alignment()) |
                                                                      (l->wordWrap() ? Qt::TextWordWrap : 0),
                                                                  l->text());
                const QRect at(l->mapTo(root, lines.topLeft()), lines.size());
                if (at.top() > picture.top() + skins::kMenuCharmsFoot * picture.height()) continue;
                EXPECT_GE(at.left(), picture.left() + skins::kMenuClearLeft * picture.width())
                    << screen << ": " << l->text().toStdString();
                EXPECT_LE(at.right(), picture.left() + skins::kMenuClearRight * picture.width())
                    << screen << ": " << l->text().toStdString();
            }
        }
    }
}

// A 1366x768 laptop: the window opens at the largest portrait that fits, and
// the whole table, collect and door buttons included, is in view at once.
TEST_F(DesktopWalk, OnALaptopTheWholeTableAndTheRestsFirstScreenAreInView) {
    QScreen* laptop = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->size() == QSize(1366, 768)) laptop = screen;
    }
    ASSERT_NE(laptop, nullptr) << "the test desk has no laptop screen";
    open_on_laptop();
    EXPECT_NEAR(window->width() * double(kColumnHeight) / kColumnWidth, window->height(), 2.0);
    reach_first_ticket();
    Stop("laptop_table");
    expect_in_view(window->game_root(), "table");
    EXPECT_LT(window->page_view()->scale(), 1.0);
    EXPECT_EQ(window->page_scroll()->verticalScrollBar()->maximum(), 0) << "the table should not need scrolling";
    settle_the_round();
    Stop("laptop_rest");
    // The rest screen may scroll; what its first screenful shows is whole.
    const QRectF shown = global_rect(window->page_scroll()->viewport());
    for (SkinButton* b : window->game_root()->findChildren<SkinButton*>()) {
        if (!b->isVisible()) continue;
        const QRectF br = global_rect(b);
        if (!br.intersects(shown)) continue;
        EXPECT_GE(br.left(), shown.left() - 1) << b->text().toStdString();
        EXPECT_LE(br.right(), shown.right() + 1) << b->text().toStdString();
    }
}

// A rest screen longer than the laptop's window: the door and the log lie
// below the fold, and the page shows that it goes on (its foot fades out, a
// slim bar stands at its side) until it is scrolled to its end, where the
// door is whole.
TEST_F(DesktopWalk, OnALaptopALongRestScreenShowsThatItGoesOn) {
    open_on_laptop();
    struct Case {
        const char* name;
        void (*start)(ScratchGame&);
        const char* entry;  // an entry that makes the screen long
    } cases[] = {{"layer_contract", [](ScratchGame& g) { g.round_index = 5; }, "命契夹层"},
                 {"runes", [](ScratchGame& g) { g._start_poker_stage(); }, nullptr},
                 {"tiles", [](ScratchGame& g) { g._start_mahjong_stage(); }, nullptr}};
    reach_first_ticket();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game().shop_active) {
            go(Action::of("_show_menu"));
            reach_first_ticket();
        }
        c.start(game());
        poke();
        close_overlays();
        settle_the_round();
        if (c.entry != nullptr) ASSERT_NE(button(c.entry), nullptr) << "no " << c.entry << " on the rest screen";
        QScrollBar* bar = window->page_scroll()->verticalScrollBar();
        bar->setValue(0);
        settle();
        Stop(std::string("laptop_rest_") + c.name);
        ScrollCue* cue = window->page_scroll_cue();
        const QRectF shown = global_rect(window->page_scroll()->viewport());
        const QRectF door = global_rect(window->new_game_button());
        if (shown.adjusted(-1, -1, 1, 1).contains(door)) {
            EXPECT_FALSE(cue->isVisible() && cue->more_below()) << "a cue with the door in view";
            continue;
        }
        ASSERT_TRUE(cue->isVisible()) << "the door is cut and nothing shows the page goes on";
        EXPECT_TRUE(cue->more_below());
        EXPECT_FALSE(cue->more_above());
        // It lies over the whole view and darkens its foot, whatever the page shows there.
        EXPECT_EQ(global_rect(cue), shown);
        QImage paper(cue->size(), QImage::Format_ARGB32_Premultiplied);
        paper.fill(Qt::white);
        {
            QPainter p(&paper);
            cue->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        EXPECT_LT(qGray(paper.pixel(paper.width() / 2, paper.height() - 2)), 80) << "the foot does not fade";
        EXPECT_EQ(qGray(paper.pixel(paper.width() / 2, paper.height() / 2)), 255) << "the cue covers the page";
        // At the end of the page the door is whole and the foot clear.
        bar->setValue(bar->maximum());
        settle();
        const QRectF end_view = global_rect(window->page_scroll()->viewport());
        EXPECT_TRUE(end_view.adjusted(-1, -1, 1, 1).contains(global_rect(window->new_game_button())));
        EXPECT_FALSE(cue->more_below());
        EXPECT_TRUE(cue->more_above());
        bar->setValue(0);
    }
}

// How tall a caption's ink stands per line, in the button's own pixels: the
// rows where it differs from the same button painted without its caption,
// its one-pixel shadow left out, shared among its painted lines. Han type
// fills its em, so this is about the size the caption is set in.
double caption_ink_per_line(SkinButton* b) {
    const QRect ink = caption_ink(b);
    (void)b->grab();  // the lines of a paint with the caption
    const qsizetype lines = std::max<qsizetype>(1, b->painted_lines().size());
    return (ink.height() - b->look().shadow_offset_y) / double(lines);
}

// On a 1366x768 laptop's window and at the smallest window the game allows,
// every text is drawn at a readable size on screen: the merchant's button on
// the special row and the peeked rune and tile cells too, whose captions are
// the longest for their room. None is cut.
TEST_F(DesktopWalk, TextsStayReadableOnALaptopAndAtTheSmallestWindow) {
    const auto hidden_cell = [&] {
        for (int i = 0; i < game()._active_cell_count(); ++i) {
            if (!game()._cell_revealed(i)) return i;
        }
        return -1;
    };
    // A hidden cell of a table of the mode peeked at, as the peeking talents do.
    const auto peek_at = [&](void (ScratchGame::*start_table)()) {
        return [&, start_table]() -> SkinButton* {
            (game().*start_table)();
            poke();
            close_overlays();
            const int i = hidden_cell();
            if (i < 0) return nullptr;
            game().peeked_cells[static_cast<std::size_t>(i)] = true;
            game()._update_cells();
            poke();
            return window->cell(i);
        };
    };
    struct Case {
        const char* name;
        std::function<SkinButton*()> reach;
        const char* lead;  // what the caption's first line says
    } cases[] = {
        {"bargain",
         [&]() -> SkinButton* {
             click(window->cell(0));
             close_overlays();
             click(window->collect_button());  // the merchant's first offer
             close_overlays();
             for (SkinButton* b : window->special_options()->findChildren<SkinButton*>()) {
                 if (b->isVisible() && b->text() == "陆铁算盘讲价") return b;
             }
             return nullptr;
         },
         "陆铁算盘"},
        {"rune_peek", peek_at(&ScratchGame::_start_poker_stage), nullptr},
        {"tile_peek", peek_at(&ScratchGame::_start_mahjong_stage), nullptr},
    };
    for (const QSize size : {laptop_page_size(), minimum_page_area()}) {
        resize_to(size);
        const double s = window->page_view()->scale();
        go(Action::of("_show_menu"));
        reach_first_ticket();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            SkinButton* b = c.reach();
            ASSERT_NE(b, nullptr);
            Stop("readable_" + std::string(c.name) + "_" + std::to_string(size.width()));
            const double ink = caption_ink_per_line(b);
            ASSERT_FALSE(b->painted_lines().isEmpty());
            for (const QString& line : b->painted_lines()) EXPECT_FALSE(line.contains(QChar(0x2026))) << "cut";
            if (c.lead != nullptr) EXPECT_TRUE(b->painted_lines().front().startsWith(c.lead));
            EXPECT_GE(ink * s, kReadablePixels) << b->painted_lines().join("/").toStdString() << ": " << ink
                                                 << " units a line at a scale of " << s;
            // And every text on the page is set at a readable size.
            for (QWidget* w : window->page_scroll()->findChildren<QWidget*>()) {
                const bool text = (qobject_cast<QLabel*>(w) != nullptr && !static_cast<QLabel*>(w)->text().isEmpty()) ||
                                  (qobject_cast<SkinButton*>(w) != nullptr && !static_cast<SkinButton*>(w)->text().isEmpty());
                if (!text || !w->isVisible()) continue;
                EXPECT_GE(w->font().pixelSize() * s, kReadablePixels - 1e-6) << w->metaObject()->className();
            }
        }
    }
}

// Full screen on 1920x1080: the column scales to the screen's height, its
// proportions kept, instead of small tiles in the middle of a huge board.
TEST_F(DesktopWalk, AtFullHdThePageScalesToTheHeight) {
    ASSERT_EQ(window->screen()->size(), QSize(1920, 1080));
    QTest::keyClick(window.get(), Qt::Key_F11);
    settle();
    ASSERT_TRUE(window->isFullScreen());
    ASSERT_EQ(window->size(), QSize(1920, 1080));
    reach_first_ticket();
    Stop("full_hd_table");
    EXPECT_DOUBLE_EQ(window->page_view()->scale(), 1.125);
    // The page runs from the top margin to the foot of the screen.
    const QRectF shown = global_rect(window->page_scroll()->viewport());
    const QPointF origin = window->mapToGlobal(QPointF(0, 0));
    EXPECT_NEAR(shown.top() - origin.y(), 64 * 1.125, 1.5);
    EXPECT_NEAR(origin.y() + 1080 - shown.bottom(), 8 * 1.125, 1.5);
    // The board's cells are drawn at the same scale, centred in the screen.
    const QRectF cell = global_rect(window->cell(0));
    EXPECT_NEAR(cell.width(), window->cell(0)->width() * 1.125, 1.0);
    const QRectF board = global_rect(window->board_panel());
    EXPECT_NEAR(board.center().x() - origin.x(), 960, 2.0);
    EXPECT_NEAR(board.width(), 520 * 1.125, 2.0);
    expect_in_view(window->game_root(), "full hd table");
}

// Full screen on a landscape screen: each painting keeps its own shape (the
// moon stays round), the column shows the whole portrait as it does at the
// column's own size, and the picture runs on past the column's edges with no
// seam there. In a window taller than the column it keeps its shape too.
TEST_F(DesktopWalk, WideOrTallThePaintingsKeepTheirShapeAndMeetTheColumnWithoutASeam) {
    QTest::keyClick(window.get(), Qt::Key_F11);
    settle();
    ASSERT_EQ(window->size(), QSize(1920, 1080));
    const double s = window->page_view()->scale();
    const auto luma = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)); };
    // A painting alone, drawn at the page's scale.
    const auto painting_alone = [&](PictureLayer* layer) {
        QImage alone(window->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::black);
        QPainter p(&alone);
        p.scale(window->page_view()->scale(), window->page_view()->scale());
        layer->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        return alone;
    };
    // The menu's moon: a disc as wide as it is high, of the painting's size.
    const auto expect_round_moon = [&](const QImage& alone, const QRectF& shown) {
        const QPoint moon((shown.left() + 0.66 * shown.width()), (shown.top() + 0.205 * shown.height()));
        const int bright = luma(alone, moon.x(), moon.y());
        const auto reach = [&](int dx, int dy) {
            int n = 0;
            while (n < 600 && luma(alone, moon.x() + dx * n, moon.y() + dy * n) > bright / 2) ++n;
            return n;
        };
        const double across = reach(1, 0) + reach(-1, 0);
        const double down = reach(0, 1) + reach(0, -1);
        EXPECT_NEAR(across / down, 1.0, 0.05) << across << " x " << down;
        EXPECT_NEAR(down, 150.0 / skins::kBackgroundHeightPx * shown.height() * 2, 8.0);
    };
    struct Case {
        const char* name;
        PictureLayer* layer;
        const char* portrait;
        int seam_reach;  // pixels either side of an edge clear of the page's own panels
    } cases[] = {{"menu", window->menu_painting(), colors::FATE_MENU_BG, 14},
                 {"table", window->table_painting(), colors::FATE_TABLE_BG, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.layer == window->table_painting()) reach_first_ticket();
        Stop(std::string("wide_") + c.name);
        ASSERT_TRUE(c.layer->isVisible());
        const QSize root = window->screen_root()->size();
        const QImage alone = painting_alone(c.layer);
        EXPECT_NE(c.layer->drawn_from().find("_wide"), std::string::npos) << c.layer->drawn_from();
        const QRectF portrait = PictureLayer::portrait_rect(root);
        const QRectF shown(portrait.topLeft() * s, portrait.size() * s);
        EXPECT_NEAR(shown.height(), 1080, 2.0);
        // Inside the column: the portrait at its own shape, pixel for pixel.
        QImage expected(alone.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const QPixmap& pic =
                SkinCache::instance().tinted(SkinCache::one_times_path(c.portrait), c.layer->tint());
            ASSERT_FALSE(pic.isNull());
            p.drawPixmap(shown, pic, QRectF(pic.rect()));
        }
        double off = 0;
        int samples = 0;
        for (int y = 4; y < alone.height() - 4; y += 7) {
            for (int x = static_cast<int>(shown.left()) + 4; x < shown.right() - 4; x += 7) {
                off += std::abs(luma(alone, x, y) - luma(expected, x, y));
                ++samples;
            }
        }
        EXPECT_LT(off / samples, 2.0) << "the column does not show the portrait as it is";
        if (c.layer == window->menu_painting()) {
            expect_round_moon(alone, shown);
        }
        // At both edges of the column, on the window as the player sees it:
        // no step between neighbouring pixel columns that runs down the screen.
        const QImage screen = window->grab().toImage();
        const QRect column = column_rect(root);
        for (const double edge : {column.left() * s, (column.right() + 1) * s}) {
            double worst = 0;
            for (int x = static_cast<int>(edge) - c.seam_reach; x < edge + c.seam_reach; ++x) {
                double step = 0;
                for (int y = 0; y < screen.height(); ++y) {
                    step += std::clamp(luma(screen, x + 1, y) - luma(screen, x, y), -12, 12);
                }
                worst = std::max(worst, std::abs(step / screen.height()));
            }
            EXPECT_LT(worst, 1.0) << "a seam near x = " << edge;
        }
    }
    // A window taller than the column's shape: the painting covers it at its
    // own shape, a little of its sides beyond the window.
    QTest::keyClick(window.get(), Qt::Key_F11);
    settle();
    resize_to(QSize(420, 1000));
    go(Action::of("_show_menu"));
    const QRectF portrait = PictureLayer::portrait_rect(window->screen_root()->size());
    const double tall = window->page_view()->scale();
    EXPECT_GT(portrait.width(), window->screen_root()->width());
    expect_round_moon(painting_alone(window->menu_painting()),
                      QRectF(portrait.topLeft() * tall, portrait.size() * tall));
}

// F11 and the settings switch make the same change; the state is kept with
// the window's own settings and never reaches the progress file.
TEST_F(DesktopWalk, FullScreenFollowsF11AndTheSwitchAndIsKeptOutsideTheSaves) {
    auto settings = std::make_unique<QSettings>(dir.filePath("window.ini"), QSettings::IniFormat);
    QSettings* kept = settings.get();
    window->use_window_settings(std::move(settings));
    go(Action::of("_show_settings_menu"));
    ASSERT_NE(button("全屏  关"), nullptr);
    QTest::keyClick(window.get(), Qt::Key_F11);
    settle();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(game().window_full_screen);
    EXPECT_NE(button("全屏  开"), nullptr) << "the switch shows the window's state";
    EXPECT_DOUBLE_EQ(window->page_view()->scale(), page_scale_for(window->size()));
    EXPECT_TRUE(kept->value("window/full_screen").toBool());
    click(button("全屏  开"));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(kept->value("window/full_screen").toBool());
    click(button("全屏  关"));
    EXPECT_TRUE(window->isFullScreen());

    // Nothing of it is in the progress file.
    QFile progress(dir.filePath("cindermoth_save.cfg"));
    if (progress.open(QIODevice::ReadOnly)) {
        const QByteArray text = progress.readAll();
        EXPECT_FALSE(text.contains("full")) << text.toStdString();
        EXPECT_FALSE(text.contains("window")) << text.toStdString();
    }

    // The next start opens as this one was left.
    window->close();
    MainWindow later(dir.path().toStdString());
    later.use_window_settings(std::make_unique<QSettings>(dir.filePath("window.ini"), QSettings::IniFormat));
    later.show_as_last_left();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    EXPECT_TRUE(later.isFullScreen());
    EXPECT_TRUE(later.game().window_full_screen);
    later.set_full_screen(false);
    later.resize(500, 900);
    later.close();
    MainWindow third(dir.path().toStdString());
    third.use_window_settings(std::make_unique<QSettings>(dir.filePath("window.ini"), QSettings::IniFormat));
    third.show_as_last_left();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    EXPECT_FALSE(third.isFullScreen());
    EXPECT_EQ(third.size(), QSize(500, 900));
    // Below its minimum the window does not go: the column stays readable.
    third.resize(200, 200);
    EXPECT_EQ(third.size(), minimum_page_area());
}

// Esc does what the close button of the popup in front does, and nothing
// where the front layer has no close button; it never leaves the run.
TEST_F(DesktopWalk, EscClosesTheTopmostPopupAndNothingElse) {
    reach_first_ticket();
    const auto esc = [&] {
        QTest::keyClick(window.get(), Qt::Key_Escape);
        settle();
    };
    esc();  // nothing open: the table stays
    EXPECT_TRUE(window->board_panel()->isVisible());
    EXPECT_TRUE(window->game_root()->isVisible());

    go(Action::of("_open_rules_popup"));
    go(Action::of("_open_current_talents_popup"));
    ASSERT_TRUE(window->rule_popup().overlay->isVisible());
    ASSERT_TRUE(window->status_popup().overlay->isVisible());
    esc();  // the status popup stands on top of the rules
    EXPECT_FALSE(window->status_popup().overlay->isVisible());
    EXPECT_TRUE(window->rule_popup().overlay->isVisible());
    esc();
    EXPECT_FALSE(window->rule_popup().overlay->isVisible());

    // A story page has no close button: Esc leaves it for the player.
    game()._set_between_round_event(game()._between_round_event_catalog().front());
    poke();
    if (window->story_popup().overlay->isVisible()) {
        esc();
        EXPECT_TRUE(window->story_popup().overlay->isVisible());
    }
    EXPECT_TRUE(window->game_root()->isVisible());
}

// A settling press shows its payout float first; a popup the same press opens
// comes only after it, and nothing is pressed in between.
TEST_F(DesktopWalk, APayoutFloatAndThePopupOfTheSamePressAreNotOnScreenAtOnce) {
    reach_first_ticket();
    // The stage's last ticket: its settlement opens the exit choice.
    game().round_index = game().run_round_limit;
    game().gold = 5000;
    game()._update_hud();
    poke();
    for (int i = 0; i < game()._active_cell_count(); ++i) {
        if (window->cell(i)->isEnabled()) click(window->cell(i));
        close_overlays();
    }
    game().settings_low_effects = false;
    bool floated = false;
    bool together = false;
    bool held = false;
    for (int press = 0; press < 3 && !game().shop_active; ++press) {
        game()._open_rules_popup();  // an open popup does not stop the float
        game()._close_rules_popup();
        QTest::mouseClick(window->collect_button(), Qt::LeftButton);
        // Watch it frame by frame as a player would.
        for (int frame = 0; frame < 120; ++frame) {
            const bool text = window->effects_layer()->text_count() > 0;
            bool popup = false;
            for (const PopupView* v : {&window->story_popup(), &window->status_popup(), &window->talent_popup()}) {
                popup = popup || v->overlay->isVisible();
            }
            floated = floated || text;
            held = held || window->holding_popups();
            together = together || (text && popup && !window->holding_popups() && held);
            if (window->holding_popups()) {
                // Nothing takes a press meanwhile, Esc included.
                const ScreenState before = game().ui;
                QTest::keyClick(window.get(), Qt::Key_Escape);
                EXPECT_TRUE(window->holding_popups());
                EXPECT_EQ(game().ui.story_popup.visible, before.story_popup.visible);
            }
            if (!text && !window->holding_popups()) break;
            QTest::qWait(10);
        }
        close_overlays();
    }
    EXPECT_TRUE(floated) << "the settlement showed no payout";
    EXPECT_TRUE(held) << "no popup opened with the settlement";
    EXPECT_FALSE(together) << "the popup opened over the rising payout";
}

// The choices of an event fill the popup's column where the pointer rests:
// no button is drawn hovered unless the pointer is really on it.
TEST_F(DesktopWalk, ARefilledColumnKeepsNoStaleHover) {
    // A popup of two choices, as an event's choice page has.
    StoryPopup& story = game().ui.story_popup;
    story.visible = true;
    story.title = "签匣小技";
    story.actions.clear();
    for (const char* caption : {"第一项\n试试手气", "第二项\n先看一眼"}) {
        Entry e;
        e.kind = EntryKind::Button;
        e.text = caption;
        e.action = Action::of("_close_story_popup");
        story.actions.add(e);
    }
    poke();
    std::vector<SkinButton*> rows;
    for (SkinButton* b : window->story_popup().overlay->findChildren<SkinButton*>()) {
        if (b->isVisible()) rows.push_back(b);
    }
    ASSERT_EQ(rows.size(), 2u);
    // The pointer rests on the first choice while the column is refilled, as
    // the next page of choices brings. Qt tells each new row that the pointer
    // came in when it is shown, before the layout has put it in its place.
    QCursor::setPos(rows[0]->mapToGlobal(rows[0]->rect().center()));
    story.actions.touch();
    window->sync();
    for (SkinButton* b : window->story_popup().overlay->findChildren<SkinButton*>()) {
        if (!b->isVisible()) continue;
        const QPointF local(4, 4);
        QEnterEvent in(local, local, QPointF(b->mapToGlobal(QPoint(4, 4))));
        QCoreApplication::sendEvent(b, &in);
    }
    settle();
    const QPoint pointer = QCursor::pos();
    int checked = 0;
    for (SkinButton* b : window->story_popup().overlay->findChildren<SkinButton*>()) {
        if (!b->isVisible()) continue;
        ++checked;
        if (!b->rect().contains(b->mapFromGlobal(pointer))) {
            EXPECT_NE(b->visual_state(), colors::kHover) << b->text().toStdString() << " keeps a stale hover";
        }
    }
    EXPECT_EQ(checked, 2);
}

// At a scale of two the skins are cut from their pictures at full density:
// the cached box of a cell has two pixels per unit.
TEST_F(DesktopWalk, AtScaleTwoTheSkinsAreDrawnFromTheTwoTimesPictures) {
    resize_to(QSize(1080, 1920));
    Stop("scale_two_menu");
    {
        // The title and its shadow are drawn at the page's scale too.
        const QImage menu = window->grab().toImage();
        const QRectF title = global_rect(window->title_label()).translated(-QPointF(window->mapToGlobal(QPoint(0, 0))));
        int gold = 0;
        for (int y = static_cast<int>(title.top()); y < title.bottom(); ++y) {
            for (int x = static_cast<int>(title.left()); x < title.right(); ++x) {
                const QColor c = menu.pixelColor(x, y);
                if (c.red() > 220 && c.green() > 180 && c.blue() < 140) ++gold;
            }
        }
        EXPECT_GT(gold, 400) << "the title is missing at scale two";
    }
    reach_first_ticket();
    EXPECT_DOUBLE_EQ(window->page_view()->scale(), 2.0);
    Stop("scale_two_table");
    TicketCellButton* cell = window->cell(0);
    const colors::StyleBox& box = cell->look().box[colors::kNormal];
    ASSERT_TRUE(box.textured);
    EXPECT_EQ(SkinCache::instance().source_for(box.picture.texture, 2.0), box.picture.texture);
    EXPECT_EQ(SkinCache::instance().source_for(box.picture.texture, 1.0),
              SkinCache::one_times_path(box.picture.texture));
    const QPixmap& at_two = SkinCache::instance().slice(box.picture, cell->size(), 2.0);
    ASSERT_FALSE(at_two.isNull());
    EXPECT_EQ(at_two.size(), cell->size() * 2);
    // Its top-left corner is the picture's own pixels, not a stretched copy.
    const QImage picture = SkinCache::instance().tinted(box.picture.texture, box.picture.tint).toImage();
    const QImage slice = at_two.toImage();
    int same = 0;
    int total = 0;
    for (int y = 2; y < 20; y += 3) {
        for (int x = 2; x < 20; x += 3) {
            ++total;
            const QColor a = picture.pixelColor(x, y);
            const QColor b = slice.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
                std::abs(a.alpha() - b.alpha()) <= 6) {
                ++same;
            }
        }
    }
    EXPECT_GE(same, total * 9 / 10);
    // The window draws them so: the painted cell is as sharp as the picture.
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.devicePixelRatio(), 1.0);
    EXPECT_EQ(shot.size(), QSize(1080, 1920));
}

// Moved to a denser screen, the window keeps its size, but its page has four
// times the pixels: the pixmap cache makes room for that picture too (twice,
// the old and the new), else it would be dropped and every frame would
// repaint the whole page.
TEST_F(WindowFixture, ThePixmapCacheFollowsTheScreensDensity) {
    QScreen* dense = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == 2.0) dense = screen;
    }
    ASSERT_NE(dense, nullptr) << "the test desk has no dense screen";
    const auto page_kb = [&] {
        const QWidget* viewport = window->page_view()->viewport();
        const QSizeF pixels = QSizeF(viewport->size()) * viewport->devicePixelRatioF();
        return static_cast<int>(pixels.width() * pixels.height() * 4 / 1024);
    };
    ASSERT_EQ(window->devicePixelRatioF(), 1.0);
    EXPECT_GE(QPixmapCache::cacheLimit(), 2 * page_kb());
    const QSize size = window->size();
    window->windowHandle()->setScreen(dense);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(window->page_view()->viewport()->devicePixelRatioF(), 2.0);
    ASSERT_EQ(window->size(), size);
    EXPECT_GE(QPixmapCache::cacheLimit(), 2 * page_kb());
}

// The "高倍率" burst in gold over the beige of a revealed cell: a dark rim
// runs round its glyphs, so it reads on any skin.
TEST(FloatingText, GoldOnPaperHasADarkRim) {
    QImage paper(200, 80, QImage::Format_ARGB32_Premultiplied);
    paper.fill(QColor("#efe1bf"));
    {
        QPainter p(&paper);
        p.setRenderHint(QPainter::Antialiasing, true);
        QFont f = QApplication::font();
        f.setPixelSize(20);
        f.setBold(true);
        paint_float_text(p, "高倍率", QRectF(0, 0, 200, 80), QColor::fromRgbF(1.0, 0.76, 0.32, 0.96), f);
    }
    int dark = 0;
    int gold = 0;
    for (int y = 0; y < paper.height(); ++y) {
        for (int x = 0; x < paper.width(); ++x) {
            const QColor c = paper.pixelColor(x, y);
            if (qGray(c.rgb()) < 70) ++dark;
            if (c.red() > 230 && c.green() > 170 && c.green() < 210 && c.blue() < 120) ++gold;
        }
    }
    EXPECT_GT(gold, 30) << "the glyphs keep their gold";
    EXPECT_GT(dark, 60) << "the gold text has no dark rim on paper";
}

// Saves live one folder deep; the first start with an empty folder brings the
// files of the old, doubled place up once, and never over newer saves.
TEST(DataFolder, TheOldPlaceIsReadOnceIntoAnEmptyFolder) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool new_has_save;
        bool old_has_save;
        int moved;
    } cases[] = {{"empty new, old saves", false, true, 2}, {"new saves kept", true, true, 0},
                 {"nothing old", false, false, 0}};
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const fs::path dir = tmp.path().toStdString() + "/cindermoth";
        const fs::path old_dir = dir / "cindermoth";
        fs::create_directories(old_dir);
        const auto write = [](const fs::path& p, const char* text) { std::ofstream(p) << text; };
        if (c.old_has_save) {
            write(old_dir / "cindermoth_save.cfg", "old progress");
            write(old_dir / "cindermoth_run_save.cfg", "old run");
        }
        if (c.new_has_save) write(dir / "cindermoth_save.cfg", "new progress");
        EXPECT_EQ(adopt_old_saves(dir, old_dir), c.moved) << c.name;
        std::ifstream progress(dir / "cindermoth_save.cfg");
        std::string text;
        std::getline(progress, text);
        if (c.new_has_save) {
            EXPECT_EQ(text, "new progress") << c.name;
            EXPECT_TRUE(fs::exists(old_dir / "cindermoth_save.cfg")) << c.name;
        } else if (c.old_has_save) {
            EXPECT_EQ(text, "old progress") << c.name;
            EXPECT_FALSE(fs::exists(old_dir)) << c.name << ": read once, the old place goes";
            EXPECT_EQ(adopt_old_saves(dir, old_dir), 0) << c.name;
        }
    }
    // The folder the game picks is one level under the data home.
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const fs::path chosen = choose_data_folder();
    if (before.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", before);
    }
    EXPECT_EQ(chosen, fs::path(home.path().toStdString()) / "cindermoth");
    EXPECT_TRUE(fs::is_directory(chosen));
}

// A save of the old place that is a relative link must reach the same file
// from its new place, one folder up.
TEST(DataFolder, AMovedUpLinkStillReachesItsFile) {
    namespace fs = std::filesystem;
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path old_dir = root / "cindermoth" / "cindermoth";
    fs::create_directories(old_dir);
    fs::create_directories(root / "synced");
    std::ofstream(root / "synced" / "progress.cfg") << "synced progress";
    fs::create_symlink("../../synced/progress.cfg", old_dir / "cindermoth_save.cfg");
    ASSERT_EQ(adopt_old_saves(root / "cindermoth", old_dir), 1);
    const fs::path moved = root / "cindermoth" / "cindermoth_save.cfg";
    EXPECT_TRUE(fs::is_symlink(moved));
    std::string text;
    std::getline(std::ifstream(moved), text);
    EXPECT_EQ(text, "synced progress");
}

// Picking the folder moves nothing: the old saves come up only for the copy
// that holds the folder's lock, so a second copy never moves them under the first.
TEST(DataFolder, OldSavesComeUpOnlyUnderTheLock) {
    namespace fs = std::filesystem;
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const fs::path old_dir = fs::path(home.path().toStdString()) / "cindermoth" / "cindermoth";
    fs::create_directories(old_dir);
    std::ofstream(old_dir / "cindermoth_save.cfg") << "old progress";
    const fs::path dir = choose_data_folder();
    if (before.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", before);
    }
    EXPECT_TRUE(fs::exists(old_dir / "cindermoth_save.cfg"));
    DataFolderLock lock;
    EXPECT_EQ(adopt_old_saves(lock, dir), 0);
    EXPECT_TRUE(fs::exists(old_dir / "cindermoth_save.cfg"));
    ASSERT_EQ(lock.acquire(dir), DataFolderLock::State::Held);
    EXPECT_EQ(adopt_old_saves(lock, dir), 1);
    EXPECT_TRUE(fs::exists(dir / "cindermoth_save.cfg"));
}

}  // namespace
}  // namespace cindermoth::app
