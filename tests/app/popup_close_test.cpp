// The list popups drawn by the window can be left with the button in their
// header: a popup with no way out would lock the table behind its shade.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/widgets.h"
#include "seeded_sources.h"

namespace cindermoth::app {
namespace {

SkinButton* close_button(QWidget* overlay) {
    for (SkinButton* b : overlay->findChildren<SkinButton*>()) {
        if (b->isVisible() && b->text() == QStringLiteral("关闭")) return b;
    }
    return nullptr;
}

TEST(PopupCloseTest, RulesAndStatusPopupsCloseFromTheirButton) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MainWindow window(dir.path().toStdString());
    testing::seed_run(window.game());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* open;
        const PopupView& view;
    } cases[] = {{"_open_rules_popup", window.rule_popup()},
                 {"_open_current_talents_popup", window.status_popup()}};
    for (const Case& c : cases) {
        window.dispatch(Action::of(c.open));
        ASSERT_TRUE(c.view.overlay->isVisible()) << c.open;
        SkinButton* close = close_button(c.view.overlay);
        ASSERT_NE(close, nullptr) << c.open;
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(c.view.overlay->isVisible()) << c.open;
    }
}

}  // namespace
}  // namespace cindermoth::app
