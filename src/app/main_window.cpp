#include "app/main_window.h"

#include <QLabel>

namespace cindermoth::app {

MainWindow::MainWindow(const std::filesystem::path& data_dir, QWidget* parent)
    : QMainWindow(parent), game_(std::make_unique<ScratchGame>(data_dir)) {
    setWindowTitle(QString::fromStdString(game_->ui.app_title_label.text));
    auto* title = new QLabel(QString::fromStdString(game_->ui.app_title_label.text), this);
    title->setAlignment(Qt::AlignCenter);
    setCentralWidget(title);
    resize(540, 960);
}

}  // namespace cindermoth::app
