#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "app/main_window.h"
#include "app/skins.h"
#include "app/widgets.h"

namespace cindermoth::app {

namespace {

constexpr qsizetype kCommandSize = sizeof(kRaiseCommand) - 1;
// A later start writes its few bytes at once; a connection that says nothing
// useful within this time is someone else's and is closed.
constexpr int kConnectionLifeMs = 1000;
// More callers than this at a time are not a second start.
constexpr int kMostConnections = 4;
constexpr int kConnectMs = 500;

}  // namespace

QString instance_server_name(const std::filesystem::path& data_dir) {
    const QFileInfo info(QString::fromStdString(data_dir.string()));
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty()) folder = info.absoluteFilePath();
    QByteArray key = folder.toUtf8();
#ifdef Q_OS_UNIX
    // Two accounts with the same folder name never meet on one socket.
    key += '\n' + QByteArray::number(static_cast<qulonglong>(::getuid()));
#endif
    const QString name =
        "cindermoth-" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_UNIX
    // The runtime folder is the user's alone; without one the socket goes
    // where Qt puts named ones, the shared temporary folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime + "/" + name;
#endif
    return name;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMostConnections);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::take_connection);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& name) {
    // A copy that was killed leaves its socket file; holding the folder's
    // lock means it is nobody's now.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::take_connection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (findChildren<QLocalSocket*>().size() > kMostConnections) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
        QTimer::singleShot(kConnectionLifeMs, socket, [socket] { socket->abort(); });
        read_from(socket);
    }
}

// The bytes so far must be the start of the command; the moment they are not,
// or once it is whole, the connection ends. Never more than the command's
// length is read, whatever the caller sends.
void InstanceServer::read_from(QLocalSocket* socket) {
    QByteArray heard = socket->property("heard").toByteArray();
    const QByteArray more = socket->read(kCommandSize - heard.size() + 1);
    heard += more;
    socket->setProperty("heard", heard);
    if (heard.isEmpty()) return;
    if (std::memcmp(heard.constData(), kRaiseCommand, static_cast<std::size_t>(std::min(heard.size(), kCommandSize))) != 0 ||
        heard.size() > kCommandSize) {
        socket->abort();
        return;
    }
    if (heard.size() < kCommandSize) return;
    socket->disconnectFromServer();
    emit raise_requested();
}

bool ask_first_copy_to_raise(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(kRaiseCommand, kCommandSize);
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

void raise_window(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
}

AlreadyOpenDialog::AlreadyOpenDialog(QWidget* parent) : QDialog(parent) {
    // A second start has no game window: it reads the same pictures and font.
    SkinCache::instance().set_asset_dir(QStringLiteral(CINDERMOTH_ASSET_DIR));
    apply_game_font();
    setWindowTitle(QStringLiteral("岚纸星桥"));
    setModal(true);
    backdrop_ = new FateBackdrop(this);

    auto* panel = new StyledPanel(colors::flat_box(colors::style("#1b1319", "#d0aa5a", 8, 2)), this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(panel->content_margins(18, 18, 16, 16));
    column->setSpacing(12);
    const auto label = [&](const QString& text, int size, const char* colour) {
        auto* l = new QLabel(text, panel);
        style_label(l, size, QColor(colour), Qt::AlignCenter, true);
        column->addWidget(l);
    };
    label(QStringLiteral("岚纸星桥已经开着了"), 20, "#f6d06d");
    label(QStringLiteral("同一份存档一次只能由一个窗口使用，请回到已经打开的那个窗口。"), 14, "#eadcc2");
    button_ = new SkinButton(panel);
    button_->setText(QStringLiteral("知道了"));
    button_->set_look(colors::menu_action_style("#fff1c8", 16, false));
    button_->setMinimumHeight(44);
    button_->setFocusPolicy(Qt::StrongFocus);
    connect(button_, &QAbstractButton::clicked, this, &QDialog::accept);
    column->addWidget(button_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 22, 22, 22);
    outer->addWidget(panel);
    setFixedWidth(420);
    button_->setFocus();
}

void AlreadyOpenDialog::resizeEvent(QResizeEvent* event) {
    backdrop_->setGeometry(rect());
    QDialog::resizeEvent(event);
}

// Enter answers as the button does; Esc closes, as for any dialog.
void AlreadyOpenDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace cindermoth::app
