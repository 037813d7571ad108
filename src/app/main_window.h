#pragma once
#include <QMainWindow>
#include <memory>

#include "core/game/scratch_game.h"

namespace cindermoth::app {

// The game's window: owns the game object and draws its screen state.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const std::filesystem::path& data_dir, QWidget* parent = nullptr);
    ScratchGame& game() { return *game_; }

private:
    std::unique_ptr<ScratchGame> game_;
};

}  // namespace cindermoth::app
