// The characters' story chapters between rounds: which chapter is due in the
// current stage and which one the rest offers next. Each chapter is offered
// once per run; the flags and truth score its choices leave behind shape the
// openings of the later chapters, across all three stages.

#include <array>

#include "core/data/chapters_common.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

// The stage rounds on which chapters 1 to 6 fall due.
constexpr std::array<int64_t, 6> kChapterDueRounds = {3, 6, 9, 12, 16, 20};

}  // namespace

int64_t ScratchGame::_max_due_character_story_chapter() const {
    int64_t due = 0;
    for (const int64_t round : kChapterDueRounds) {
        if (round <= round_index) ++due;
    }
    return due;
}

Json ScratchGame::_next_character_story_event() {
    if (fast_story_mode || selected_character_id.empty()) return Json::object();
    const int64_t due = _max_due_character_story_chapter();
    if (due <= 0) return Json::object();
    Json flags = Json::object();
    for (const auto& [id, value] : character_story_flags) flags[id] = value;
    for (int64_t chapter = 1; chapter <= due; ++chapter) {
        Json record = story_text::character_story_event(selected_character_id, chapter, game_mode, flags,
                                                        character_truth_score);
        const std::string id = jtext(record, "id");
        if (id.empty() || character_story_seen.get(id)) continue;
        // Offered the moment it is handed out, so a resumed rest never offers it twice.
        character_story_seen.set(id, true);
        return record;
    }
    return Json::object();
}

}  // namespace cindermoth
