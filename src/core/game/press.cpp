#include "core/game/scratch_game.h"

namespace cindermoth {

// Every button of every screen lands here with the action its entry carries.
// Each area adds the operations it offers; an unknown name does nothing.
void ScratchGame::press(const Action& a) {
    if (a.op.empty()) return;
    // (areas add their dispatch lines below, grouped by file)
}

}  // namespace cindermoth
