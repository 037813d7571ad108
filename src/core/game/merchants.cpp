// The old-goods merchant between rounds: his fixed visits on set rounds of
// every stage, and the stall record built for the table in play. The event
// flow shows the stall and keeps it open after each purchase.

#include "core/data/merchants.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

std::vector<int64_t> ScratchGame::_fixed_item_merchant_rounds() const {
    return merchants::fixed_item_merchant_rounds();
}

int64_t ScratchGame::_due_fixed_item_merchant_round() const {
    // A visit pushed aside by a weightier event stays due, so missed visits
    // come one per rest, the earliest first.
    for (const int64_t merchant_round : _fixed_item_merchant_rounds()) {
        if (round_index >= merchant_round && !fixed_item_merchant_seen_rounds.get(merchant_round)) {
            return merchant_round;
        }
    }
    return 0;
}

void ScratchGame::_mark_fixed_item_merchant_seen(int64_t merchant_round) {
    if (merchant_round > 0) fixed_item_merchant_seen_rounds.set(merchant_round, true);
}

Json ScratchGame::_travelling_merchant_event(const std::string& kind) const {
    return merchants::travelling_merchant_event(kind, game_mode, _item_catalog(), _item_carry_limit(),
                                                _item_inventory_count());
}

}  // namespace cindermoth
