// The two money stories of the rest screen: the stranger who borrowed gold
// coming back, and the black-umbrella lender's first call.

#include "core/data/event_catalog.h"
#include "core/game/scratch_game.h"

namespace cindermoth {

Json ScratchGame::_stranger_loan_followup_event() {
    // Every return rolls afresh, so a relent loan can still end either way.
    const int64_t roll = rng.randi_range(1, 100);
    return events::stranger_loan_followup_event(stranger_loan_name, stranger_loan_amount, roll);
}

Json ScratchGame::_loan_shark_event() const {
    return events::loan_shark_event(_loan_limit());
}

}  // namespace cindermoth
