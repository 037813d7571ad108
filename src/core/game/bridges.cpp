// Interim versions of operations whose own areas are not written yet. Each
// owner deletes its entry here when it writes the real one.

#include <algorithm>

#include "core/game/scratch_game.h"

// ---- Interim versions the rest screen, the bag and the story popup call ----
#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth {

// Interim: the discoveries add their heading, block reason and buttons.
void ScratchGame::_add_discovery_actions() {}
// Interim: the event selection draws this rest's event (merchants, chapters, random events).
void ScratchGame::_ensure_between_round_event() {}
// Interim: the event selection keeps this rule; it is complete as it stands.
bool ScratchGame::_has_active_between_round_event() const {
    return between_round_event.is_object() && !between_round_event.empty() && !between_round_event_resolved;
}
// Interim: the between-round story lines (the text is _between_round_story_text).
void ScratchGame::_show_between_round_story_popup() {}
// Interim: the regret-contract area adds its button styles; the rules are these.
void ScratchGame::_open_regret_contract_popup() {
    const int64_t fee = _regret_contract_fee();
    _fill_story_popup_direct(
        "反悔契约",
        utf8::format("%s按住命契的边角：现在卖，就按当前报价%lld灵印结算。你的反悔契约还亮着，结算前可以付%lld灵印把命契要回来。"
                     "\n\n每隔3回合才能反悔一次",
                     _ticket_merchant_name().c_str(), static_cast<long long>(current_offer),
                     static_cast<long long>(fee)));
    Entry sell;
    sell.text = "确认卖出\n按当前报价结算";
    sell.look.style = "contract";
    sell.look.min_height = 62;
    sell.action = Action::of("_confirm_regret_contract_sale");
    ui.story_popup.actions.add(std::move(sell));
    Entry back;
    back.text = utf8::format("支付%lld灵印撤回\n要回命契，继续揭", static_cast<long long>(fee));
    back.look.style = "tab";
    back.look.min_height = 62;
    back.enabled = gold >= fee;
    back.action = Action::of("_use_regret_contract");
    ui.story_popup.actions.add(std::move(back));
    ui.story_popup.visible = true;
}
void ScratchGame::_confirm_regret_contract_sale() {
    regret_contract_confirming_sale = true;
    _close_story_popup();
    _on_collect_pressed();
    regret_contract_confirming_sale = false;
}
void ScratchGame::_use_regret_contract() {
    const int64_t fee = _regret_contract_fee();
    if (gold < fee) {
        _set_log("灵印不足，无法支付反悔手续费");
        return;
    }
    gold -= fee;
    regret_contract_last_round = round_index;
    merchant_offer_visible = false;
    negotiation_used = false;
    merchant_bargain_bonus = 0.0;
    _close_story_popup();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(utf8::format("支付%lld灵印手续费，命契撤回。下一次反悔要等到第 %lld 回合之后。", static_cast<long long>(fee),
                          static_cast<long long>(round_index + 3)));
}

}  // namespace cindermoth
