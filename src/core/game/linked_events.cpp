// Follow-ups a discovery choice planted: a queue of ids with the round from
// which each may come back. One comes per rest screen, in the order queued.

#include <algorithm>

#include "core/data/event_catalog.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

void ScratchGame::_queue_linked_event(const std::string& id, int64_t delay) {
    if (id.empty()) return;
    const int64_t due = round_index + std::max<int64_t>(1, delay);
    // Planting the same consequence twice never brings it twice, only sooner.
    for (Json& entry : pending_linked_events) {
        if (jtext(entry, "id") == id) {
            entry["due"] = std::min(jint(entry, "due"), due);
            return;
        }
    }
    pending_linked_events.push_back(Json{{"id", id}, {"due", due}});
}

Json ScratchGame::_next_due_linked_event() {
    for (auto it = pending_linked_events.begin(); it != pending_linked_events.end(); ++it) {
        if (jint(*it, "due") > round_index) continue;
        // Taken off even when it has no record, so a stray id never blocks the queue.
        const std::string id = jtext(*it, "id");
        pending_linked_events.erase(it);
        return _linked_event(id);
    }
    return Json::object();
}

Json ScratchGame::_linked_event(const std::string& id) const {
    return events::linked_event(id);
}

}  // namespace cindermoth
