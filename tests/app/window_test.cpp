// The window against the core's screen: built once, drawn from ScreenState,
// driven with QTest clicks through a run start and a few reveals.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/effects.h"
#include "app/main_window.h"
#include "app/widgets.h"
#include "core/save_faults.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

std::vector<SkinButton*> pressable_buttons(QWidget* root) {
    std::vector<SkinButton*> out;
    if (root == nullptr || !root->isVisible()) return out;
    for (SkinButton* b : root->findChildren<SkinButton*>()) {
        if (b->isVisible() && b->isEnabled() && qobject_cast<TicketCellButton*>(b) == nullptr) out.push_back(b);
    }
    return out;
}

class WindowTest : public WindowFixture {
protected:
    // Lets pending layouts settle and the press's effects play out first, as a
    // player would see the screen a moment later.
    void Shot(const char* name) {
        // Nested layouts settle over a few turns of the loop.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        (void)QTest::qWaitFor([&] { return window->effects_layer()->active_count() == 0; }, 2000);
        window->grab().save(tour_dir() + "/" + name + ".png");
    }

    int visible_cells() const {
        int n = 0;
        for (int i = 0; i < window->cell_count(); ++i) n += window->cell_slot(i)->isVisible() ? 1 : 0;
        return n;
    }
    bool round_on_table() {
        return window->board_panel()->isVisible() && !game().shop_active && visible_cells() > 0 &&
               !window->story_popup().overlay->isVisible() && !window->status_popup().overlay->isVisible();
    }
    // Starts a run and answers every choice on the way with its first button:
    // the story pages, the character, the intro, the major talent.
    void StartRun() {
        game().settings_fast_story_default = true;
        window->dispatch(Action::with_id("_start_game", "easy"));
        for (int step = 0; step < 40 && !round_on_table(); ++step) {
            std::vector<SkinButton*> buttons;
            for (QWidget* layer : {window->story_popup().overlay, window->status_popup().overlay}) {
                if (buttons.empty()) buttons = pressable_buttons(layer);
            }
            if (buttons.empty()) buttons = pressable_buttons(window->shop_options());
            if (buttons.empty()) buttons = pressable_buttons(window->screen_root());
            ASSERT_FALSE(buttons.empty()) << "nothing to press at step " << step << "; log: " << game().ui.log_label.text
                                          << "; story: " << game().ui.story_popup.visible
                                          << "; shop entries: " << game().ui.shop_options.entries.size();
            if (step < 4) Shot(("run_start_" + std::to_string(step)).c_str());
            QTest::mouseClick(buttons.front(), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(round_on_table());
    }
    void ExpectCellsMatchCore() {
        const ScreenState& ui = game().ui;
        for (int i = 0; i < window->cell_count(); ++i) {
            const CellView& view = ui.cells[static_cast<std::size_t>(i)];
            EXPECT_EQ(window->cell_slot(i)->isVisible(), view.visible) << i;
            if (!view.visible) continue;
            EXPECT_EQ(window->cell(i)->text().toStdString(), view.text) << i;
            EXPECT_EQ(window->cell(i)->isEnabled(), !view.disabled) << i;
            EXPECT_EQ(window->cell(i)->size(), QSize(static_cast<int>(view.width), static_cast<int>(view.height)));
            EXPECT_EQ(window->cell_ring(i)->isVisible(), view.ring) << i;
        }
    }
    void ExpectHudMatchesCore() {
        const ScreenState& ui = game().ui;
        EXPECT_EQ(window->round_label()->text().toStdString(), ui.round_label.text);
        EXPECT_EQ(window->gold_label()->text().toStdString(), ui.gold_label.text);
        EXPECT_EQ(window->debt_label()->text().toStdString(), ui.debt_label.text);
        EXPECT_EQ(window->loan_label()->isVisible(), ui.loan_label.visible);
        EXPECT_EQ(window->collect_button()->text().toStdString(), ui.collect_button.text);
        EXPECT_EQ(window->collect_button()->isEnabled(), ui.collect_button.enabled);
        EXPECT_EQ(window->reroll_button()->isVisible(), ui.reroll_button.visible);
        EXPECT_EQ(window->log_label()->text().toStdString(), ui.log_label.text);
        EXPECT_EQ(window->result_panel()->isVisible(), ui.result_panel.visible);
    }
};

TEST_F(WindowTest, OpensOnTheMainMenuWithTheTableBuiltButHidden) {
    EXPECT_EQ(window->cell_count(), ScratchGame::MAX_CELL_COUNT);
    EXPECT_TRUE(window->menu_panel()->isVisible());
    EXPECT_FALSE(window->game_root()->isVisible());
    EXPECT_TRUE(window->title_label()->isVisible());
    EXPECT_FALSE(window->special_panel()->isVisibleTo(window->game_root()));
    EXPECT_FALSE(window->reroll_button()->isVisibleTo(window->game_root()));
    EXPECT_EQ(window->page_scroll()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(window->height(), window->width());  // a phone-like portrait window
    Shot("main_menu");
}

TEST_F(WindowTest, ClickThroughARunStartAndRevealCells) {
    StartRun();
    EXPECT_FALSE(window->menu_panel()->isVisible());
    EXPECT_TRUE(window->stats_panel()->isVisible());
    EXPECT_EQ(visible_cells(), 6);
    EXPECT_FALSE(window->title_label()->isVisible());
    ExpectCellsMatchCore();
    ExpectHudMatchesCore();

    for (int i : {0, 2, 4}) {
        ASSERT_TRUE(window->cell(i)->isEnabled());
        QTest::mouseClick(window->cell(i), Qt::LeftButton);
        EXPECT_TRUE(game()._cell_revealed(i)) << i;
        ExpectCellsMatchCore();
        ExpectHudMatchesCore();
    }
    EXPECT_FALSE(window->cell(0)->isEnabled());  // a revealed cell is not pressable again
    Shot("digit_round");

    // Asking the merchant, then selling, changes the collect caption each time.
    if (window->collect_button()->isEnabled()) {
        const QString before = window->collect_button()->text();
        QTest::mouseClick(window->collect_button(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either the merchant now quotes, or the sale settled the round.
        EXPECT_TRUE(window->collect_button()->text() != before || game().round_resolved || game().shop_active);
        ExpectHudMatchesCore();
        Shot("digit_quote");
    }
}

TEST_F(WindowTest, SettlingOpensTheRestScreenAndTheDoorLeadsBackToTheMenu) {
    StartRun();
    for (int i = 0; i < 6; ++i) {
        if (window->cell(i)->isEnabled()) QTest::mouseClick(window->cell(i), Qt::LeftButton);
    }
    EXPECT_EQ(window->collect_button()->text().toStdString(), "按结果结算");
    ASSERT_TRUE(window->collect_button()->isEnabled());
    QTest::mouseClick(window->collect_button(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(game().round_resolved || game().shop_active);
    EXPECT_EQ(window->board_panel()->isVisible(), game().ui.board_panel.visible);
    EXPECT_EQ(window->shop_panel()->isVisible(), game().ui.shop_panel.visible);
    EXPECT_EQ(window->result_label()->text().toStdString(), game().ui.result_label.text);
    Shot("rest_screen");

    // The rest screen's first button buys a talent; its offers show in a popup.
    std::vector<SkinButton*> shop = pressable_buttons(window->shop_options());
    if (!shop.empty() && !window->story_popup().overlay->isVisible()) {
        QTest::mouseClick(shop.front(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Shot("after_rest_choice");
    }

    game().ui.story_popup.visible = false;
    game().ui.status_popup.visible = false;
    game().ui.talent_popup.visible = false;
    window->sync();
    EXPECT_EQ(window->new_game_button()->isVisible(), game().ui.new_game_button.visible);
    if (window->new_game_button()->isVisible()) {
        QTest::mouseClick(window->new_game_button(), Qt::LeftButton);
    } else {
        window->dispatch(Action::of("_show_menu"));
    }
    EXPECT_TRUE(window->menu_panel()->isVisible());
    EXPECT_FALSE(window->game_root()->isVisible());
}

TEST_F(WindowTest, BoardFollowsTheModeCellCountAndSize) {
    struct Case {
        const char* mode;
        int cells;
        int columns;
        QSize size;
    } cases[] = {{"scratch", 6, 3, {138, 104}}, {"poker", 8, 4, {108, 82}}, {"mahjong", 20, 4, {82, 64}},
                 {"scratch", 6, 3, {138, 104}}};
    game().ui.game_root.visible = true;
    game().ui.menu_panel.visible = false;
    for (const auto& c : cases) {
        game().game_mode = c.mode;
        game()._update_cells();
        window->sync();
        EXPECT_EQ(visible_cells(), c.cells) << c.mode;
        EXPECT_EQ(window->grid_columns(), c.columns) << c.mode;
        EXPECT_EQ(window->cell(0)->size(), c.size) << c.mode;
        EXPECT_EQ(window->cell_slot(0)->size(), c.size) << c.mode;
        if (std::string(c.mode) == "mahjong") Shot("mahjong_board");
    }
}

// A save that fails puts a line above the page, outside what scrolls: it
// stands on the menu and on the table until a save works again.
TEST_F(WindowTest, TheSaveNoticeStandsAboveThePageUntilSavingWorks) {
    QLabel* notice = window->save_notice_label();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(window->page_scroll()->isAncestorOf(notice));
    int fault = ENOSPC;
    cindermoth::testing::SaveStepHookGuard disk(
        [&](SaveStep step) { return step == SaveStep::Write ? fault : 0; });
    game()._save_progress();
    window->sync();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text().toStdString(),
              ScratchGame::_save_failure_text(std::make_error_code(std::errc::no_space_on_device)));
    StartRun();
    EXPECT_TRUE(notice->isVisible());
    Shot("save_notice");
    for (const std::string& fault : layout_faults(*window)) ADD_FAILURE() << fault;
    fault = 0;
    game()._auto_save_run();
    window->sync();
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(WindowTest, PanelsFollowTheSwitches) {
    game().ui.game_root.visible = true;
    game().ui.menu_panel.visible = false;
    game().ui.rule_popup.visible = true;
    game()._set_ticket_board_visible(false);
    window->sync();
    EXPECT_FALSE(window->board_panel()->isVisible());
    EXPECT_FALSE(window->action_row()->isVisible());
    EXPECT_TRUE(window->stats_panel()->isVisible());
    game()._set_play_ui_visible(false);
    window->sync();
    EXPECT_FALSE(window->stats_panel()->isVisible());
    game()._set_play_ui_visible(true);
    window->sync();
    EXPECT_TRUE(window->board_panel()->isVisible());
    EXPECT_FALSE(window->special_panel()->isVisible());
}

TEST_F(WindowTest, ALongCaptionNeverWidensACell) {
    game().ui.game_root.visible = true;
    game().ui.menu_panel.visible = false;
    game()._update_cells();
    window->sync();
    const QSize before = window->cell(0)->size();
    game().ui.cells[0].text = "这是一段非常非常长的格子说明文字，远远超过格子的宽度\n第二行也很长很长很长很长";
    window->sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->cell(0)->size(), before);
    EXPECT_EQ(window->cell(0)->minimumSizeHint(), before);
    EXPECT_EQ(window->cell(0)->sizeHint(), before);
    EXPECT_EQ(window->cell(1)->size(), before);

    FixedActionButton action;
    action.setText("一个很长很长很长很长很长很长的特殊行动");
    EXPECT_EQ(action.minimumSizeHint(), QSize(104, 44));
    EXPECT_EQ(action.sizeHint(), QSize(104, 44));
}

TEST_F(WindowTest, AColumnRefilledByItsOwnButtonReleasesTheOldOneAfterTheEvent) {
    Column& menu = game().ui.menu_options;
    menu.clear();
    Entry entry;
    entry.text = "旧按钮";
    menu.add(entry);
    window->sync();
    std::vector<SkinButton*> buttons = pressable_buttons(window->menu_options());
    ASSERT_EQ(buttons.size(), 1u);
    QPointer<SkinButton> old = buttons.front();

    // The refill happens while the old button's press is still being handled.
    QObject::connect(old.data(), &QAbstractButton::clicked, window.get(), [&] {
        menu.clear();
        Entry fresh;
        fresh.text = "新按钮";
        menu.add(fresh);
        window->sync();
        EXPECT_FALSE(old.isNull());  // still alive inside its own handler
    });
    QTest::mouseClick(old.data(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    buttons = pressable_buttons(window->menu_options());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->text(), "新按钮");
}

TEST(BrushCircleTest, ZeroSizeDrawsNothingAndSmallOnesKeepTheirRadii) {
    BrushCircle circle;
    circle.resize(0, 0);
    QPaintEvent event(QRect(0, 0, 0, 0));
    QApplication::sendEvent(&circle, &event);
    EXPECT_EQ(circle.last_stroke_count(), 0);
    circle.resize(0, 40);
    QApplication::sendEvent(&circle, &event);
    EXPECT_EQ(circle.last_stroke_count(), 0);

    circle.resize(6, 6);
    circle.grab();
    EXPECT_EQ(circle.last_stroke_count(), 2);
    const auto pts = BrushCircle::loop_points(QPointF(3, 3), 10, 10, 0.0);
    ASSERT_EQ(pts.size(), 45u);
    EXPECT_NEAR(pts.front().x(), pts.back().x(), 1e-9);  // the ring is closed
    EXPECT_NEAR(pts.front().y(), pts.back().y(), 1e-9);
    double max_dx = 0;
    for (const auto& p : pts) max_dx = std::max(max_dx, std::abs(p.x() - 3));
    EXPECT_GT(max_dx, 9.0);  // radius 10 even though the widget is 6 wide
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

// The visible, enabled button whose caption contains `part`, searched from the
// topmost layer down as a player's eye would: popups over the page.
SkinButton* find_button(MainWindow& w, const QString& part) {
    const QWidget* layers[] = {w.onboarding_overlay(),       w.story_popup().overlay, w.status_popup().overlay,
                               w.talent_popup().overlay,     w.rule_popup().overlay,  w.menu_options(),
                               w.shop_options(),             w.game_root()};
    for (const QWidget* layer : layers) {
        if (layer == nullptr || !layer->isVisible()) continue;
        for (SkinButton* b : layer->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->text().contains(part)) return b;
        }
    }
    return nullptr;
}

void click(SkinButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    wait_for_held_popups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A whole visit, by clicks alone: the menu, a run at the unlocked difficulty,
// the character and major talent, a digit ticket, a talent between rounds, the
// door, the saved run continued, a setting changed.
class PlayerPath : public WindowFixture {
protected:
    bool press(const QString& part) {
        SkinButton* b = find_button(*window, part);
        if (b == nullptr) return false;
        click(b);
        return true;
    }
    // Whatever stands over the table (story pages, the tour, an event) is
    // answered with its first button until the board or the rest screen shows.
    void ClearOverlays() {
        for (int step = 0; step < 30; ++step) {
            QWidget* top = nullptr;
            for (QWidget* layer : {window->onboarding_overlay(), window->story_popup().overlay,
                                   window->status_popup().overlay}) {
                if (layer->isVisible()) top = layer;
            }
            if (top == nullptr) return;
            if (top == window->onboarding_overlay() && press("跳过")) continue;
            std::vector<SkinButton*> buttons = pressable_buttons(top);
            ASSERT_FALSE(buttons.empty()) << "an overlay with nothing to press";
            click(buttons.front());
        }
        FAIL() << "the overlays never cleared";
    }
};

TEST_F(PlayerPath, MenuRunTalentDoorContinueAndSettings) {
    // The main menu reads as the game's front door.
    ASSERT_TRUE(window->menu_panel()->isVisible());
    ASSERT_NE(find_button(*window, "入局"), nullptr);
    ASSERT_NE(find_button(*window, "灯火与声音"), nullptr);
    EXPECT_EQ(find_button(*window, "续局"), nullptr);  // nothing saved yet

    // Start at the one unlocked difficulty; the locked ones cannot be pressed.
    ASSERT_TRUE(press("入局"));
    ASSERT_NE(find_button(*window, "轻松"), nullptr);
    EXPECT_EQ(find_button(*window, "未解锁"), nullptr);
    ASSERT_TRUE(press("轻松"));

    // Story, character, intro and major talent: each a first choice.
    for (int step = 0; step < 40 && !(window->board_panel()->isVisible() && !game().shop_active); ++step) {
        ClearOverlays();
        if (window->board_panel()->isVisible()) break;
        std::vector<SkinButton*> choices = pressable_buttons(window->shop_options());
        ASSERT_FALSE(choices.empty()) << "no choice offered; log: " << game().ui.log_label.text;
        click(choices.front());
    }
    ClearOverlays();
    ASSERT_TRUE(window->board_panel()->isVisible());
    EXPECT_FALSE(game().selected_character_id.empty());
    EXPECT_FALSE(window->title_label()->isVisible());
    EXPECT_TRUE(window->round_label()->text().contains("1/"));

    // A digit ticket, revealed cell by cell and settled at its result.
    for (int i = 0; i < game()._active_cell_count(); ++i) {
        ClearOverlays();
        if (window->cell(i)->isEnabled()) QTest::mouseClick(window->cell(i), Qt::LeftButton);
        EXPECT_EQ(window->cell(i)->text().toStdString(), game().ui.cells[static_cast<std::size_t>(i)].text);
    }
    ClearOverlays();
    ASSERT_EQ(window->collect_button()->text(), "按结果结算");
    click(window->collect_button());
    ClearOverlays();
    EXPECT_TRUE(game().shop_active);
    EXPECT_TRUE(window->shop_panel()->isVisible());
    EXPECT_FALSE(window->board_panel()->isVisible());
    EXPECT_EQ(window->gold_label()->text().toStdString(), game().ui.gold_label.text);
    EXPECT_FALSE(window->result_label()->text().isEmpty());

    // A talent between rounds: the offer opens in its popup, a card buys it.
    // Count levels, not entries: the card may raise a talent the run already holds.
    const auto total_levels = [this] {
        int64_t total = 0;
        for (const auto& [id, level] : game().upgrade_levels) total += level;
        return total;
    };
    const int64_t talents_before = total_levels();
    ASSERT_TRUE(press("天赋\n")) << "no talent button on the rest screen";
    ASSERT_TRUE(window->talent_popup().overlay->isVisible());
    std::vector<SkinButton*> offers = pressable_buttons(window->talent_popup().overlay);
    ASSERT_FALSE(offers.empty());
    click(offers.front());
    ClearOverlays();
    EXPECT_GT(total_levels(), talents_before);
    EXPECT_FALSE(window->talent_popup().overlay->isVisible());

    // The next ticket, one cell of it, then back to the door.
    ASSERT_TRUE(press("购买下一份命契"));
    ClearOverlays();
    ASSERT_TRUE(window->board_panel()->isVisible());
    EXPECT_TRUE(window->round_label()->text().contains("2/"));
    QTest::mouseClick(window->cell(0), Qt::LeftButton);
    ClearOverlays();
    const std::string face = game().ui.cells[0].text;
    ASSERT_TRUE(game()._cell_revealed(0));

    // Back to the door mid-run and straight back in: the same round and cell.
    ASSERT_TRUE(window->new_game_button()->isVisible());
    click(window->new_game_button());
    EXPECT_TRUE(window->menu_panel()->isVisible());
    ASSERT_TRUE(press("续局"));
    ClearOverlays();
    EXPECT_TRUE(window->round_label()->text().contains("2/"));
    EXPECT_EQ(window->cell(0)->text().toStdString(), face);

    // The player quits and starts the game again: the menu offers the saved
    // run, which resumes on the same round with the same revealed cell.
    window.reset();
    SetUp();
    ASSERT_TRUE(press("续局"));
    ClearOverlays();
    EXPECT_TRUE(window->game_root()->isVisible());
    EXPECT_FALSE(window->menu_panel()->isVisible());
    EXPECT_TRUE(window->round_label()->text().contains("2/"));
    EXPECT_EQ(window->cell(0)->text().toStdString(), face);
    EXPECT_FALSE(window->cell(0)->isEnabled());

    // The door leads back to the menu and leaves the run saved.
    ASSERT_TRUE(window->new_game_button()->isVisible());
    click(window->new_game_button());
    EXPECT_TRUE(window->menu_panel()->isVisible());
    EXPECT_FALSE(window->game_root()->isVisible());
    EXPECT_TRUE(window->title_label()->isVisible());
    EXPECT_NE(find_button(*window, "续局"), nullptr);

    // Settings: a toggle flips, shows its new value and is kept.
    ASSERT_TRUE(press("灯火与声音"));
    const bool low = game().settings_low_effects;
    ASSERT_TRUE(press("画面特效"));
    EXPECT_NE(game().settings_low_effects, low);
    EXPECT_NE(find_button(*window, low ? "画面特效  完整" : "画面特效  省电"), nullptr);
    ASSERT_TRUE(press("返回主菜单"));
    EXPECT_NE(find_button(*window, "入局"), nullptr);
    window.reset();
    SetUp();
    EXPECT_NE(game().settings_low_effects, low);
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

TEST_F(WindowTest, ThePayoutBreakdownOpensFromTheResultTextOrItsMargin) {
    StartRun();
    for (int i = 0; i < game()._active_cell_count(); ++i) {
        if (window->cell(i)->isEnabled()) QTest::mouseClick(window->cell(i), Qt::LeftButton);
    }
    ASSERT_TRUE(window->collect_button()->isEnabled());
    QTest::mouseClick(window->collect_button(), Qt::LeftButton);
    wait_for_held_popups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    game()._close_story_popup();
    window->sync();
    ASSERT_TRUE(window->result_panel()->isVisible());
    QWidget* panel = window->result_panel();
    QWidget* label = window->result_label();
    struct Case {
        QWidget* target;
        QPoint at;
    } cases[] = {{label, label->rect().center()}, {panel, QPoint(3, 3)}};
    for (const Case& c : cases) {
        game()._close_status_popup();
        window->sync();
        ASSERT_FALSE(window->status_popup().overlay->isVisible());
        QTest::mousePress(c.target, Qt::LeftButton, {}, c.at);  // the press opens it, not the release
        EXPECT_TRUE(window->status_popup().overlay->isVisible()) << (c.target == label ? "text" : "margin");
        QTest::mouseRelease(c.target, Qt::LeftButton, {}, c.at);
    }
    Shot("payout_breakdown");
}

// The program quit at the rest screen and started again: 续局 in the new
// window brings back the result panel, and a press on it opens the saved
// breakdown of the last settlement.
TEST_F(WindowTest, AResumeInANewProgramStillOpensTheLastPayoutBreakdown) {
    StartRun();
    for (int i = 0; i < game()._active_cell_count(); ++i) {
        if (window->cell(i)->isEnabled()) QTest::mouseClick(window->cell(i), Qt::LeftButton);
    }
    ASSERT_TRUE(window->collect_button()->isEnabled());
    QTest::mouseClick(window->collect_button(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(game().shop_active);
    const std::size_t rows = game().payout_breakdown_entries.size();
    ASSERT_GT(rows, 0u);

    window.reset();  // quitting waits for the last save
    window = std::make_unique<MainWindow>(dir.path().toStdString());
    testing::seed_run(window->game());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    SkinButton* resume = find_button(*window, "续局");
    ASSERT_NE(resume, nullptr);
    QTest::mouseClick(resume, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(game().shop_active);
    game()._close_story_popup();  // an event waiting at the rest
    window->sync();

    ASSERT_TRUE(window->result_panel()->isVisible());
    EXPECT_TRUE(window->result_label()->text().endsWith("点击查看灵印明细"))
        << window->result_label()->text().toStdString();
    QWidget* label = window->result_label();
    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_TRUE(window->status_popup().overlay->isVisible());
    EXPECT_EQ(window->status_popup().title->text(), "灵印明细");
    EXPECT_EQ(game().ui.status_popup.content.entries.size(), rows);
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().center());
    Shot("payout_breakdown_resumed");
}

TEST_F(WindowTest, EntriesSharingARowKeyStandOnOneLine) {
    Column& menu = game().ui.menu_options;
    menu.clear();
    const char* rows[] = {"a", "a", "", "b", "b", "b"};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Entry e;
        e.text = "键" + std::to_string(i);
        e.row = rows[i];
        menu.add(e);
    }
    window->sync();
    QCoreApplication::processEvents();
    std::vector<int> tops;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SkinButton* b = find_button(*window, QString::fromStdString("键" + std::to_string(i)));
        ASSERT_NE(b, nullptr) << i;
        tops.push_back(b->mapTo(window->menu_options(), QPoint(0, 0)).y());
    }
    EXPECT_EQ(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_LT(tops[2], tops[3]);
    EXPECT_EQ(tops[3], tops[4]);
    EXPECT_EQ(tops[4], tops[5]);
}

// On the real page: a drag that starts on a menu button scrolls the page and
// presses nothing; a tap on the same button presses it once.
TEST_F(WindowTest, DraggingThePageFromAButtonScrollsWithoutPressingIt) {
    // The page scales to fit the window, so a short window no longer makes the
    // menu scroll: a tall blank row under its buttons does.
    Entry tall;
    tall.kind = EntryKind::Spacer;
    tall.look.min_height = 900;
    game().ui.menu_options.add(tall);
    window->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QScrollBar* bar = window->page_scroll()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 40; }, 1000)) << bar->maximum();
    bar->setValue(40);
    const int start = bar->value();
    SkinButton* settings = find_button(*window, "灯火与声音");
    ASSERT_NE(settings, nullptr);
    const QPoint c = settings->rect().center();

    for (bool touch : {false, true}) {
        bar->setValue(start);
        if (touch) {
            QPointingDevice* device = QTest::createTouchDevice();
            const QPoint at = window->mapFromGlobal(settings->mapToGlobal(c));
            QTest::touchEvent(window.get(), device).press(0, at, window.get());
            QTest::touchEvent(window.get(), device).move(0, at + QPoint(0, 30), window.get());
            QTest::touchEvent(window.get(), device).release(0, at + QPoint(0, 30), window.get());
        } else {
            QTest::mousePress(settings, Qt::LeftButton, {}, c);
            QTest::mouseMove(settings, c + QPoint(0, 30));
            EXPECT_FALSE(settings->isDown());  // the drag took the pressed look away
            QTest::mouseRelease(settings, Qt::LeftButton, {}, c + QPoint(0, 30));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bar->value(), start - 30) << (touch ? "touch" : "mouse");
        EXPECT_NE(find_button(*window, "入局"), nullptr) << "the drag opened the settings";
        EXPECT_FALSE(settings->isDown());
    }
    QTest::mouseClick(settings, Qt::LeftButton);
    EXPECT_NE(find_button(*window, "画面特效"), nullptr);
}

TEST_F(WindowTest, APulseEndsWithItsControl) {
    // What the layer draws, judged by pictures rather than by the clock: the
    // pulse of a control hidden mid-way leaves nothing over the screen that
    // replaced it, from the very next paint, and then goes away.
    EffectsLayer* layer = window->effects_layer();
    const QImage bare = layer->grab().toImage();
    layer->pulse(window->menu_panel(), 1.05);
    EXPECT_EQ(layer->active_count(), 1);
    EXPECT_NE(layer->grab().toImage(), bare) << "the pulse draws the panel's picture";
    window->menu_panel()->hide();
    EXPECT_EQ(layer->grab().toImage(), bare) << "a stale picture of the hidden panel";
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->active_count() == 0; }, 10000));
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

// The ring circles the named control, a rest-screen button named by its place
// among them included, and the card stands clear of it inside the screen.
TEST_F(WindowTest, TheTourRingCirclesItsTargetAndHidesWithoutOne) {
    ScreenState& ui = game().ui;
    ui.menu_panel.visible = false;
    ui.game_root.visible = true;
    ui.shop_panel.visible = true;
    ui.shop_options.clear();
    for (const char* caption : {"甲", "乙", "丙"}) {
        Entry e;
        e.text = caption;
        ui.shop_options.add(e);
    }
    OnboardingOverlay& tour = ui.onboarding;
    tour.visible = true;
    tour.title = "看这里";
    tour.body = QString("这一段说明很长。").repeated(12).toStdString();
    struct Case {
        const char* target;
        const char* caption;  // of the circled button; empty for the collect button
        bool ring;
    } cases[] = {{"collect_button", "", true},  {"rule_toggle_button", "规则", true}, {"shop_option:1", "乙", true},
                 {"shop_option:3", "", false},  {"shop_option:x", "", false},      {"no_such_control", "", false}};
    const QRect screen = window->screen_root()->rect();
    const auto where = [&](QWidget* w) { return QRect(w->mapTo(window->screen_root(), QPoint(0, 0)), w->size()); };
    for (const Case& c : cases) {
        tour.focus_target = c.target;
        tour.focus_visible = true;
        window->sync();
        QCoreApplication::processEvents();
        QWidget* ring = window->onboarding_overlay()->findChild<BrushCircle*>();
        QWidget* card = window->onboarding_overlay()->findChild<StyledPanel*>();
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(ring->isVisible(), c.ring) << c.target;
        EXPECT_TRUE(screen.contains(where(card))) << c.target;
        QLabel* body = nullptr;
        for (QLabel* l : card->findChildren<QLabel*>()) {
            if (l->text() == QString::fromStdString(tour.body)) body = l;
        }
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->height(), body->heightForWidth(body->width())) << "the tour's text is cut";
        if (!c.ring) continue;
        QWidget* target = *c.caption == 0 ? static_cast<QWidget*>(window->collect_button())
                                          : find_button(*window, c.caption);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(where(ring).contains(where(target))) << c.target;
        EXPECT_FALSE(where(card).intersects(where(target))) << c.target << ": the card covers what it explains";
    }
}

TEST_F(WindowTest, ALongEntryWrapsWithinItsColumnInsteadOfWideningIt) {
    Column& menu = game().ui.menu_options;
    menu.clear();
    Entry e;
    e.text = QString("很长的说明").repeated(30).toStdString();
    menu.add(e);
    window->sync();
    QCoreApplication::processEvents();
    SkinButton* b = find_button(*window, "很长的说明");
    ASSERT_NE(b, nullptr);
    EXPECT_LE(b->width(), window->menu_options()->width());
    EXPECT_LE(window->page_scroll()->widget()->width(), window->page_scroll()->viewport()->width());
    EXPECT_GT(b->height(), 2 * QFontMetrics(b->font()).height());  // several lines, all of them shown
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

// The rules open from the board's header, scroll as one list and close from
// the button beside their title, whichever way the core refills them.
TEST_F(WindowTest, RulesScrollInTheirListAndCloseFromTheHeader) {
    StartRun();
    SkinButton* rules = find_button(*window, "规则");
    ASSERT_NE(rules, nullptr);
    click(rules);
    const PopupView& view = window->rule_popup();
    ASSERT_TRUE(view.overlay->isVisible());
    EXPECT_FALSE(view.body->text().isEmpty());
    EXPECT_TRUE(view.list_scroll->isAncestorOf(view.body));  // a long text scrolls instead of growing the panel
    EXPECT_LE(view.panel->height(), window->screen_root()->height());
    SkinButton* close = nullptr;
    for (SkinButton* b : view.overlay->findChildren<SkinButton*>()) {
        if (b->isVisible() && b->text() == "关闭") close = b;
    }
    ASSERT_NE(close, nullptr);
    // Beside the title, not under the list.
    EXPECT_LT(close->mapTo(view.panel, QPoint(0, 0)).y(), view.list_scroll->mapTo(view.panel, QPoint(0, 0)).y());
    Shot("rules_popup");
    click(close);
    EXPECT_FALSE(view.overlay->isVisible());
    EXPECT_FALSE(game().ui.rule_popup.visible);
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

// The HUD lays its shown labels two to a row, so a hidden loan line leaves no
// hole before the favoured suit, and a shown one takes its place again.
TEST_F(WindowTest, HudLabelsCloseUpAroundAHiddenOne) {
    ScreenState& ui = game().ui;
    ui.menu_panel.visible = false;
    ui.game_root.visible = true;
    ui.round_label.text = "轻松 符纹揭牌 3/20";
    ui.gold_label.text = "灵印 120";
    ui.debt_label.text = "契约 R5: 100";
    ui.loan_label.text = "高息契 0/300";
    ui.favored_suit_label.text = "信仰 ♥";
    ui.favored_suit_label.visible = true;
    auto where = [&](QLabel* l) { return l->mapTo(window->stats_panel(), QPoint(0, 0)); };
    for (bool loan : {false, true, false}) {
        ui.loan_label.visible = loan;
        window->sync();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->favored_suit_label()->isVisible());
        EXPECT_EQ(window->loan_label()->isVisible(), loan);
        const QPoint debt = where(window->debt_label());
        const QPoint suit = where(window->favored_suit_label());
        if (loan) {
            EXPECT_EQ(where(window->loan_label()).y(), debt.y());
            EXPECT_GT(suit.y(), debt.y());  // the fifth label opens a third row
        } else {
            EXPECT_EQ(suit.y(), debt.y()) << "the suit should stand beside the debt";
            EXPECT_GT(suit.x(), debt.x());
        }
    }
}

}  // namespace
}  // namespace cindermoth::app

namespace cindermoth::app {
namespace {

TEST_F(WindowTest, SpecialActionsStandThreeToARowAtTheirFixedSize) {
    StartRun();
    ScreenState& ui = game().ui;
    ui.special_options.clear();
    const char* captions[] = {"遮数", "藏格", "梦蝶重拓", "讨价还价：这是一段很长很长很长的说明", "配对磁石"};
    for (const char* caption : captions) {
        Entry e;
        e.text = caption;
        e.look.style = "contract";
        e.look.font_color = "#eef7ff";
        e.look.font_size = 14;
        e.look.min_width = 104;
        e.look.min_height = 44;
        e.action = Action::of("_use_mask_digit");
        ui.special_options.add(e);
    }
    ui.special_panel.visible = true;
    window->sync();
    QCoreApplication::processEvents();
    std::vector<FixedActionButton*> buttons;
    for (const char* caption : captions) {
        for (FixedActionButton* b : window->special_options()->findChildren<FixedActionButton*>()) {
            if (b->isVisible() && b->text() == caption) buttons.push_back(b);
        }
    }
    ASSERT_EQ(buttons.size(), std::size(captions));
    auto top_left = [&](QWidget* w) { return w->mapTo(window->special_options(), QPoint(0, 0)); };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->minimumSizeHint(), QSize(104, 44)) << i;
        EXPECT_EQ(top_left(buttons[i]).y(), top_left(buttons[i / 3 * 3]).y()) << i;  // rows of three
    }
    EXPECT_GT(top_left(buttons[3]).y(), top_left(buttons[0]).y());
    EXPECT_EQ(buttons[3]->width(), buttons[4]->width());  // the long caption is cut, not widened
    EXPECT_LE(window->special_panel()->width(), window->board_panel()->width());
    Shot("special_actions");
}

// The core refills the panel on every cell press; the same buttons again keep
// their widgets, so the press only updates the screen.
TEST_F(WindowTest, TheSpecialPanelRefilledWithTheSameButtonsKeepsThem) {
    StartRun();
    ScreenState& ui = game().ui;
    const auto fill = [&](const char* caption) {
        ui.special_options.clear();
        Entry e;
        e.text = caption;
        e.action = Action::of("_use_mask_digit");
        ui.special_options.add(e);
        ui.special_panel.visible = true;
    };
    const auto shown = [&]() -> FixedActionButton* {
        for (FixedActionButton* b : window->special_options()->findChildren<FixedActionButton*>()) {
            if (b->isVisible()) return b;
        }
        return nullptr;
    };
    fill("遮数");
    window->sync();
    QPointer<FixedActionButton> first = shown();
    ASSERT_FALSE(first.isNull());
    fill("遮数");
    window->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(shown(), first.data());
    fill("藏格");
    window->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->text(), "藏格");
}

// A trick's caption in its fixed box reads whole on two lines; only one too
// long for the box is cut, and then with an ellipsis.
TEST(FixedActionButtonTest, ACaptionWrapsInsideTheBoxBeforeItIsCut) {
    struct Case {
        const char* caption;
        bool whole;
    } cases[] = {{"遮数", true}, {"假面数字：骗商人 x1", true}, {"对子磁石 x2", true},
                 {"一个很长很长很长很长很长很长很长很长很长的特殊行动", false}};
    for (int size : {13, 14}) {
        for (const Case& c : cases) {
            FixedActionButton b;
            b.set_look(colors::menu_action_style("#eef7ff", size, false));
            QFont f = b.font();
            f.setPixelSize(size);
            b.setFont(f);
            b.setText(c.caption);
            b.resize(b.sizeHint());
            b.grab();
            ASSERT_EQ(b.size(), QSize(104, 44));
            const QStringList lines = b.painted_lines();
            ASSERT_FALSE(lines.isEmpty()) << c.caption;
            EXPECT_LE(lines.size(), 2) << c.caption;
            const QFontMetrics fm(f);
            for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), 104) << c.caption;
            QString joined = lines.join(QString());
            if (c.whole) {
                EXPECT_EQ(joined.remove(' '), QString(c.caption).remove(' ')) << size << " " << c.caption;
            } else {
                EXPECT_TRUE(joined.endsWith(QChar(0x2026))) << c.caption;
            }
        }
    }
}

TEST_F(WindowTest, TheRankChoiceStandsFourToARowWithItsCancelBelow) {
    StartRun();
    ScreenState& ui = game().ui;
    ui.special_options.clear();
    const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int i = 0; i < 13; ++i) {
        Entry e;
        e.text = ranks[i];
        e.look.style = "contract";
        e.look.min_width = 58;
        e.look.min_height = 40;
        e.row = "poker_rank_grid_" + std::to_string(i / 4);
        e.action = Action::with_index("_choose_poker_ghost_rank", i + 1);
        ui.special_options.add(e);
    }
    Entry cancel;
    cancel.text = "取消";
    cancel.action = Action::of("_cancel_poker_tool");
    ui.special_options.add(cancel);
    ui.special_panel.visible = true;
    window->sync();
    QCoreApplication::processEvents();
    std::map<QString, QPoint> at;
    for (FixedActionButton* b : window->special_options()->findChildren<FixedActionButton*>()) {
        if (b->isVisible()) at[b->text()] = b->mapTo(window->special_options(), QPoint(0, 0));
    }
    ASSERT_EQ(at.size(), 14u);
    EXPECT_EQ(at["4"].y(), at["A"].y());
    EXPECT_GT(at["5"].y(), at["A"].y());
    EXPECT_EQ(at["5"].x(), at["A"].x());
    EXPECT_EQ(at["K"].x(), at["A"].x());
    EXPECT_GT(at["取消"].y(), at["K"].y());
}

}  // namespace
}  // namespace cindermoth::app
