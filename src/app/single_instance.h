#pragma once
// One copy of the game per data folder, and a second start that says so. The
// copy that holds the folder listens on a local socket; a later start asks it
// to bring its window forward, tells the player in the game's own look, and
// leaves without touching the saves.

#include <QDialog>
#include <QObject>
#include <QString>
#include <filesystem>

class QLocalServer;
class QLocalSocket;

namespace cindermoth::app {

class SkinButton;

// The socket's name for this user and data folder: a path in the user's own
// runtime folder where there is one.
QString instance_server_name(const std::filesystem::path& data_dir);

// What a later start sends: the whole of what the first copy ever answers to.
inline constexpr char kRaiseCommand[] = "raise\n";

// The first copy's ear. Whatever reaches the socket is treated as coming from
// anyone: only the fixed command counts, anything else (or too much, or too
// slow) closes the connection.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    // Listens on `name`, first clearing a socket left behind by a copy that
    // died. Only call it while holding the data folder: then no live copy
    // can be serving that name.
    bool listen(const QString& name);

signals:
    void raise_requested();

private:
    void take_connection();
    void read_from(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

// A second start's request; whether the first copy took it.
bool ask_first_copy_to_raise(const QString& name);

// Brings a window to the front: shown, out of the task bar, raised, active.
void raise_window(QWidget* window);

// The refusal of a second start, drawn as the game draws its popups.
class AlreadyOpenDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlreadyOpenDialog(QWidget* parent = nullptr);
    SkinButton* button() const { return button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* backdrop_ = nullptr;
    SkinButton* button_ = nullptr;
};

}  // namespace cindermoth::app
