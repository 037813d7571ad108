#include "core/data/catalogs.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

// A level never bought reads as 0 (the progress file clamps stored levels on load).
int64_t ScratchGame::_meta_level(std::string_view id) const {
    return meta_upgrades.get(id, 0);
}

const std::vector<Json>& ScratchGame::_meta_catalog() const {
    return catalogs::meta_catalog();
}

const Json& ScratchGame::_difficulty_config(std::string_view id) const {
    return catalogs::difficulty_config(id);
}

}  // namespace cindermoth
