// A second start: it finds the first copy by its socket and has it raise its
// window, the first copy heeds nothing but the one fixed request, and the
// refusal speaks in the game's own look and words.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/single_instance.h"
#include "app/widgets.h"
#include "screen_check.h"

namespace cindermoth::app {
namespace {

TEST(SecondStart, RaisesTheFirstCopysWindow) {
    QTemporaryDir dir;
    const QString name = instance_server_name(dir.path().toStdString());
    EXPECT_EQ(name, instance_server_name(dir.path().toStdString()));
    EXPECT_NE(name, instance_server_name((dir.path() + "/other").toStdString()));
    // What a killed copy left at the name does not keep the next one deaf.
    {
        QFile left(name);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    QWidget first;
    first.showMinimized();
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QObject::connect(&server, &InstanceServer::raise_requested, &first, [&first] { raise_window(&first); });
    QSignalSpy raised(&server, &InstanceServer::raise_requested);

    EXPECT_TRUE(ask_first_copy_to_raise(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised.count() == 1; }, 10000));
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(first.isMinimized());

    // Nobody listening: the second start still refuses, it only cannot raise.
    EXPECT_FALSE(ask_first_copy_to_raise(name + "-none"));
}

// The socket is anyone's to write to: only the exact request raises, and the
// first copy reads no more than its length from any caller.
TEST(SecondStart, TheFirstCopyHeedsOnlyItsOneRequest) {
    QTemporaryDir dir;
    const QString name = instance_server_name(dir.path().toStdString());
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QSignalSpy raised(&server, &InstanceServer::raise_requested);
    const QByteArray payloads[] = {"RAISE\n", "raise", "raise\nraise\n", "x", QByteArray(1 << 20, 'r')};
    for (const QByteArray& bytes : payloads) {
        QLocalSocket caller;
        caller.connectToServer(name);
        ASSERT_TRUE(caller.waitForConnected(1000));
        caller.write(bytes);
        caller.waitForBytesWritten(1000);
        // The first copy hangs up on whatever is not the request.
        EXPECT_TRUE(QTest::qWaitFor([&] { return caller.state() == QLocalSocket::UnconnectedState; }, 10000))
            << bytes.left(12).toStdString();
        EXPECT_EQ(raised.count(), 0) << bytes.left(12).toStdString();
    }
    EXPECT_TRUE(ask_first_copy_to_raise(name));
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised.count() == 1; }, 10000));
}

TEST(SecondStart, TheRefusalIsInTheGamesLookAndWords) {
    AlreadyOpenDialog refusal;
    refusal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&refusal));
    ASSERT_NE(refusal.button(), nullptr);
    EXPECT_EQ(refusal.button()->text(), QStringLiteral("知道了"));
    EXPECT_TRUE(refusal.button()->look().box[colors::kNormal].textured) << "a skinned button of the game";
    const QRegularExpression latin("[A-Za-z]");
    QStringList texts = {refusal.windowTitle()};
    for (QLabel* l : refusal.findChildren<QLabel*>()) texts << l->text();
    for (QAbstractButton* b : refusal.findChildren<QAbstractButton*>()) texts << b->text();
    for (const QString& t : texts) EXPECT_FALSE(t.contains(latin)) << t.toStdString();
    refusal.grab().save(tour_dir() + "/second_start.png");
    QTest::keyClick(&refusal, Qt::Key_Return);
    EXPECT_EQ(refusal.result(), QDialog::Accepted);
    EXPECT_FALSE(refusal.isVisible());
}

}  // namespace
}  // namespace cindermoth::app
