// A walk through every screen a player meets, from the front door to the end
// of a run. Each stop is checked for what a player would notice first: a text
// or a button cut off at an edge, buttons lying over each other. A picture of
// each stop goes into the build tree for people to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "app/effects.h"
#include "app/main_window.h"
#include "app/widgets.h"

namespace cindermoth::app {
namespace {

QString tour_dir() {
    const QString dir = QStringLiteral(CINDERMOTH_ASSET_DIR) + "/../screenshots";
    QDir().mkpath(dir);
    return dir;
}

QRect on_screen(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

bool shown_on(const QWidget* w, const QWidget* layer) { return w->isVisible() && layer->isAncestorOf(w); }

// The layer a player looks at: the topmost open overlay, else the page.
QWidget* top_layer(MainWindow& w) {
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

// What a player would see cut off or piled up on the layer in front.
std::vector<std::string> layout_faults(MainWindow& w) {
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

class ScreenTour : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<MainWindow>(dir.path().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ScratchGame& game() { return window->game(); }
    void settle() {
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
        window->grab().save(tour_dir() + "/tour_" + QString::fromStdString(name) + ".png");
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

TEST_F(ScreenTour, MenusReadWhole) {
    Stop("menu");
    go(Action::of("_show_start_game_menu"));
    Stop("menu_difficulties");
    go(Action::of("_show_meta_upgrade_menu"));
    Stop("menu_meta_book");
    go(Action::of("_show_character_growth_menu"));
    Stop("menu_characters");
    go(Action::with_id("_show_character_detail_menu", "gu_yan"));
    Stop("menu_character_training");
    go(Action::of("_show_settings_menu"));
    Stop("menu_settings");
    go(Action::of("_toggle_high_contrast_setting"));
    Stop("menu_settings_high_contrast");
}

// The first run with the guide on: the opening story, the character, the
// intro, the major talent, the tour over the first ticket.
TEST_F(ScreenTour, FirstRunWithTheGuide) {
    go(Action::with_id("_start_game", "easy"));
    for (int step = 0; step < 40; ++step) {
        QWidget* top = top_layer(*window);
        if (top == window->onboarding_overlay()) break;
        if (top == window->page_scroll() && window->board_panel()->isVisible() && !game().shop_active) break;
        Stop("start_" + std::to_string(step));
        std::vector<SkinButton*> buttons;
        for (SkinButton* b : top->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->isEnabled()) buttons.push_back(b);
        }
        ASSERT_FALSE(buttons.empty()) << step;
        // The last button of a paged story turns the page; elsewhere the first choice.
        click(buttons.front());
    }
    for (int step = 0; step < 12 && window->onboarding_overlay()->isVisible(); ++step) {
        Stop("tour_" + std::to_string(step) + "_" + game().ui.onboarding.focus_target);
        SkinButton* next = nullptr;
        for (SkinButton* b : window->onboarding_overlay()->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->text() == QString::fromStdString(game().ui.onboarding.next_text)) next = b;
        }
        if (next == nullptr) break;
        click(next);
    }
}

// A digit round, the rest and its popups, an event, the loan, the card tables,
// the stage screens and the end of the run.
TEST_F(ScreenTour, ARunScreenByScreen) {
    game().settings_fast_story_default = true;
    go(Action::with_id("_start_game", "easy"));
    for (int step = 0; step < 40 && !(window->board_panel()->isVisible() && !game().shop_active); ++step) {
        close_overlays();
        if (window->board_panel()->isVisible()) break;
        std::vector<SkinButton*> choices;
        for (SkinButton* b : window->shop_options()->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->isEnabled()) choices.push_back(b);
        }
        ASSERT_FALSE(choices.empty());
        click(choices.front());
    }
    close_overlays();
    ASSERT_TRUE(window->board_panel()->isVisible());
    Stop("digit_hidden");
    // Two cells seen through the lamp, a bag to open, a trick to hand.
    game()._peek_random_hidden_cells(2);
    game()._add_item("pair_magnet", 1);
    game()._add_item("peek_lamp", 2);
    game().mask_uses_left = 1;
    game()._update_cells();
    game()._update_hud();
    poke();
    Stop("digit_peeked");
    for (int i = 0; i < 3; ++i) {
        if (window->cell(i)->isEnabled()) click(window->cell(i));
        close_overlays();
    }
    Stop("digit_revealed");
    game()._update_cells();
    poke();
    for (const char* part : {"规则", "命匣", "天赋", "背包"}) {
        if (SkinButton* b = button(part)) {
            click(b);
            Stop(std::string("popup_") + part);
            close_overlays();
        }
    }
    if (window->collect_button()->isEnabled()) {
        click(window->collect_button());
        close_overlays();
        Stop("digit_quote");
    }
    for (int i = 0; i < game()._active_cell_count(); ++i) {
        if (window->cell(i)->isEnabled()) click(window->cell(i));
        close_overlays();
    }
    Stop("digit_all_revealed");
    while (!game().shop_active && window->collect_button()->isEnabled()) {
        click(window->collect_button());
        close_overlays();
    }
    ASSERT_TRUE(game().shop_active);
    Stop("rest");
    game()._open_payout_breakdown_popup();
    poke();
    Stop("payout_breakdown");
    close_overlays();
    if (SkinButton* b = button("天赋\n")) {
        click(b);
        Stop("rest_talent_choice");
        close_overlays();
    }

    // An event at the rest, and the loan shark's offer.
    for (const Json& event : {game()._between_round_event_catalog().front(), game()._loan_shark_event()}) {
        if (!event.is_object() || event.empty()) continue;
        game().between_round_event_resolved = false;
        game()._set_between_round_event(event);
        game()._show_talent_shop();
        poke();
        Stop("event_" + event.value("id", std::string("x")));
        if (SkinButton* b = button("进入选择")) {
            click(b);
            Stop("event_choices_" + event.value("id", std::string("x")));
        }
        if (SkinButton* b = button("借50")) click(b);  // the loan rows join the rest screen
        close_overlays();
        Stop("event_after_" + event.value("id", std::string("x")));
    }

    // The rune table with its tools.
    game()._start_poker_stage();
    poke();
    close_overlays();
    for (const char* trick : {"poker_suit_ink", "poker_rank_up", "poker_rank_down", "poker_fake_card"}) {
        game().upgrade_levels.set(trick, 1);
    }
    game().hide_uses_left = 1;
    game()._add_item("poker_peek_mirror", 1);
    for (int i = 0; i < 3; ++i) {
        if (window->cell(i)->isEnabled()) click(window->cell(i));
        close_overlays();
    }
    game()._update_cells();
    game()._update_hud();
    poke();
    Stop("poker_round");
    if (SkinButton* b = button("升点刻笔")) {
        click(b);
        Stop("poker_tool_waiting");
    }
    if (SkinButton* b = button("命匣")) {
        click(b);
        Stop("popup_deck");
        close_overlays();
    }
    // The tile table.
    game()._start_mahjong_stage();
    poke();
    close_overlays();
    for (int i = 0; i < 6; ++i) {
        if (window->cell(i)->isEnabled()) click(window->cell(i));
        close_overlays();
    }
    Stop("mahjong_round");

    game()._show_stage_exit_choice(0, 0);
    poke();
    Stop("stage_exit");
    if (SkinButton* b = button("继续深入")) {
        click(b);
        Stop("stage_exit_onward");
    }
    game()._close_story_popup();
    game()._show_stage_reward_shop();
    poke();
    Stop("stage_reward_shop");
    close_overlays();
    game()._game_over("测试结束");
    poke();
    Stop("run_end");
}

}  // namespace
}  // namespace cindermoth::app
