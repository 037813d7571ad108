// Interim versions of operations whose own areas are not written yet. Each
// owner deletes its entry here when it writes the real one.

#include <algorithm>

#include "core/data/events.h"
#include "core/game/scratch_game.h"

// ---- Interim versions the rest screen, the bag and the story popup call ----
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

}  // namespace cindermoth
