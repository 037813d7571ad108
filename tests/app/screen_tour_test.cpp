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
#include "screen_check.h"

namespace cindermoth::app {
namespace {

class ScreenTour : public ScreenWalk {};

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
