// The way from the last round of a table to the first round of the next one,
// walked with the mouse: the quote, the sale that ends the stage, the exit
// choice, the reward shop and the new table, twice over. Every stop is checked
// for cut or piled-up texts and leaves a picture in the build tree.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/main_window.h"
#include "app/widgets.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

class StagePath : public ScreenWalk {
protected:
    void SetUp() override {
        ScreenWalk::SetUp();
        picture_prefix = "stage_";
    }

    QString front_title() {
        if (window->talent_popup().overlay->isVisible()) return window->talent_popup().title->text();
        if (window->story_popup().overlay->isVisible()) return window->story_popup().title->text();
        return {};
    }

    // The stage's last ticket: a few cells, the merchant's quote, the sale.
    // The purse is filled so that the stage's debts never end the run here.
    void sell_last_ticket(const std::string& table) {
        game().round_index = game().run_round_limit;
        game().gold = 5000;
        game()._update_hud();
        poke();
        for (int i = 0; i < 3; ++i) {
            if (window->cell(i)->isEnabled()) click(window->cell(i));
            close_overlays();
        }
        ASSERT_TRUE(window->collect_button()->isEnabled()) << table;
        // Some runs have the merchant's word on the table already; else the
        // first press asks for it and sells nothing.
        if (!game().merchant_offer_visible) {
            click(window->collect_button());
            ASSERT_FALSE(game().round_resolved) << table << ": the first press only asks for the quote";
            close_overlays();
        }
        ASSERT_TRUE(game().merchant_offer_visible) << table;
        EXPECT_TRUE(window->result_label()->text().contains("评估")) << window->result_label()->text().toStdString();
        EXPECT_TRUE(window->collect_button()->text().contains(QString::number(game().current_offer)))
            << window->collect_button()->text().toStdString();
        EXPECT_TRUE(window->collect_button()->isEnabled());
        Stop(table + "_quote");
        click(window->collect_button());
        // A run that carries the regret contract is asked once more before the sale.
        if (front_title() == "反悔契约") {
            Stop(table + "_regret");
            click(button("确认卖出"));
        }
    }

    // The stage end seen from the table, with the exit choice in front.
    void expect_stage_end(const std::string& table, const QString& title, const QString& result_head,
                          const QString& onward) {
        ASSERT_TRUE(game().round_resolved) << table;
        EXPECT_EQ(front_title(), title);
        EXPECT_TRUE(window->result_label()->text().startsWith(result_head))
            << window->result_label()->text().toStdString();
        for (int i = 0; i < window->cell_count(); ++i) {
            if (!window->cell(i)->isVisible()) continue;
            EXPECT_FALSE(window->cell(i)->isEnabled()) << table << i;
        }
        EXPECT_FALSE(window->collect_button()->isEnabled());
        EXPECT_FALSE(window->reroll_button()->isEnabled());
        EXPECT_FALSE(window->special_panel()->isVisible());
        EXPECT_TRUE(window->new_game_button()->isVisible());
        ASSERT_NE(button("见好就收"), nullptr);
        SkinButton* go_on = button("继续深入");
        ASSERT_NE(go_on, nullptr);
        EXPECT_TRUE(go_on->text().contains(onward)) << go_on->text().toStdString();
        Stop(table + "_exit_choice");
    }

    // Onward through the conversion, one purchase and the finish button.
    void take_rewards(const std::string& table) {
        // 650 gold buys 200 + 400 and the 50 left over is one point more.
        game().gold = 650;
        const int64_t points_before = game().stage_talent_points;
        click(button("继续深入"));
        EXPECT_EQ(front_title(), "命契工坊夹层");
        EXPECT_EQ(game().gold, 0);
        EXPECT_EQ(game().stage_talent_points, points_before + 3);
        EXPECT_TRUE(window->story_popup().body->text().contains("650")) << table;
        Stop(table + "_reward_intro");

        click(button("进入关卡天赋"));
        EXPECT_FALSE(window->story_popup().overlay->isVisible());
        ASSERT_EQ(front_title(), "关卡天赋");
        EXPECT_TRUE(window->talent_popup().hint->text().contains("已将650灵印兑换为3点"))
            << window->talent_popup().hint->text().toStdString();
        Stop(table + "_reward_shop");

        SkinButton* reward = button("花费");
        ASSERT_NE(reward, nullptr) << table << ": nothing affordable with " << game().stage_talent_points;
        const QString name = reward->text().section("  ", 0, 0);
        click(reward);
        EXPECT_LT(game().stage_talent_points, points_before + 3);
        EXPECT_TRUE(window->log_label()->text().contains("购买" + name)) << window->log_label()->text().toStdString();
        bool raised = false;
        for (SkinButton* b : window->talent_popup().overlay->findChildren<SkinButton*>()) {
            if (b->isVisible() && b->text().startsWith(name + "  ") && b->text().contains("Lv.1/")) raised = true;
        }
        EXPECT_TRUE(raised) << name.toStdString();
        EXPECT_TRUE(window->talent_popup().hint->text().contains(
            QString("剩余临时天赋点：%1").arg(game().stage_talent_points)));
        Stop(table + "_reward_bought");

        // The finish button closes the list: scrolled down, it stands whole in view.
        QScrollBar* bar = window->talent_popup().list_scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
        SkinButton* finish = button("完成选择");
        ASSERT_NE(finish, nullptr);
        QWidget* view = window->talent_popup().list_scroll->viewport();
        EXPECT_TRUE(QRect(QPoint(0, 0), view->size()).contains(QRect(finish->mapTo(view, QPoint(0, 0)), finish->size())))
            << table;
        Stop(table + "_reward_shop_end");
        click(finish);
        EXPECT_FALSE(window->talent_popup().overlay->isVisible());
        EXPECT_FALSE(window->story_popup().overlay->isVisible());
    }

    // The new table's first round, open for play.
    void expect_first_round(const std::string& mode, const QString& opening, int cells) {
        EXPECT_EQ(game().game_mode, mode);
        EXPECT_EQ(game().round_index, 1);
        EXPECT_EQ(game().stage_talent_points, 0);
        EXPECT_TRUE(window->log_label()->text().startsWith(opening)) << window->log_label()->text().toStdString();
        Stop(mode + "_first_round_opening");
        close_overlays();
        ASSERT_TRUE(window->board_panel()->isVisible());
        EXPECT_FALSE(game().round_resolved);
        int open = 0;
        for (int i = 0; i < window->cell_count(); ++i) {
            if (window->cell(i)->isVisible() && window->cell(i)->isEnabled()) ++open;
        }
        EXPECT_EQ(open, cells) << mode;
        Stop(mode + "_first_round");
        // Two cells seen through the lamp: a rune card then names the glimpse,
        // the suit and the rank on one small face.
        game()._peek_random_hidden_cells(2);
        game()._update_cells();
        poke();
        Stop(mode + "_first_round_peeked");
        int glimpses = 0;
        for (int i = 0; i < window->cell_count(); ++i) {
            TicketCellButton* cell = window->cell(i);
            // A rune card's glimpse has three lines on a face sized for two.
            if (!cell->isVisible() || !cell->text().startsWith("窥见") || cell->text().count('\n') < 2) continue;
            ++glimpses;
            const QRect ink = caption_ink(cell);
            const colors::Margins m = cell->look().box[0].content();
            const QRect face = cell->rect().adjusted(static_cast<int>(m.left), static_cast<int>(m.top),
                                                     -static_cast<int>(m.right), -static_cast<int>(m.bottom));
            // The skin's bevel reaches a few pixels into the face: the lines
            // keep clear of it at the top and the bottom.
            EXPECT_TRUE(face.adjusted(0, 3, 0, -3).contains(ink))
                << mode << " cell " << i << ": the glimpse is written over the frame, ink rows " << ink.top()
                << " to " << ink.bottom() << " on a face from " << face.top() << " to " << face.bottom();
        }
        if (mode == "poker") {
            EXPECT_GT(glimpses, 0) << "no rune card was seen through the lamp";
        }
        // On a 1366x768 laptop the whole table of this mode is in view at once.
        const QSize was = window->size();
        window->resize(laptop_page_size());
        settle();
        for (const std::string& fault : outside_view(*window, window->game_root())) ADD_FAILURE() << mode << ": " << fault;
        Stop(mode + "_first_round_laptop");
        window->resize(was);
        settle();
    }

};

TEST_F(StagePath, FromTheDigitTableToTheTileTable) {
    reach_first_ticket();
    sell_last_ticket("digit");
    expect_stage_end("digit", "第一笔清账", "数字关完成！", "符纹");
    EXPECT_EQ(game().completed_stage_count, 1);
    take_rewards("digit");
    expect_first_round("poker", "第二幅地图", 8);

    sell_last_ticket("poker");
    expect_stage_end("poker", "红门外的逢场", "符纹关完成！", "方纹");
    EXPECT_EQ(game().completed_stage_count, 2);
    take_rewards("poker");
    expect_first_round("mahjong", "第三幅地图", 20);
}

}  // namespace
}  // namespace cindermoth::app
