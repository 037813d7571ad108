// The regret contract: at the moment of a sale the merchant holds the ticket
// while the player decides whether to sell after all or pay to take it back
// and go on revealing. The readiness rule and the fee live with the collect
// handler; this file is the popup and its two answers.

#include "core/ui/entries.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {
long long ll(int64_t v) {
    return static_cast<long long>(v);
}
}  // namespace

void ScratchGame::_open_regret_contract_popup() {
    // Computed once, so the body and the button quote the same fee.
    const int64_t fee = _regret_contract_fee();
    _fill_story_popup_direct(
        "反悔契约",
        utf8::format("%s把手按在命契边上：“现在卖，就按当前报价%lld灵印结算。”你的反悔契约还亮着，"
                     "结算前可以付%lld灵印手续费，把这份命契要回来。",
                     _ticket_merchant_name().c_str(), ll(current_offer), ll(fee)) +
            "\n\n每隔3回合才能反悔一次");
    ui.story_popup.actions.add(entries::button("确认卖出\n按当前报价结算",
                                                 entries::look("contract", "#fff2dc", 14, 62),
                                                 Action::of("_confirm_regret_contract_sale")));
    Entry back = entries::button(utf8::format("支付%lld灵印撤回\n要回命契，继续揭", ll(fee)),
                                   entries::look("tab", "#eef7ff", 14, 62), Action::of("_use_regret_contract"));
    back.enabled = gold >= fee;
    ui.story_popup.actions.add(std::move(back));
    ui.story_popup.visible = true;
}

bool ScratchGame::_regret_contract_popup_due() const {
    // What held the sale: an open round with the quote on the table and the
    // ability ready. A button left over from a closed popup finds one of these gone.
    return !shop_active && !round_resolved && merchant_offer_visible && _should_open_regret_contract(false);
}

void ScratchGame::_confirm_regret_contract_sale() {
    if (!_regret_contract_popup_due()) return;
    // The collect handler sees the flag and settles at the quote as any sale
    // would; the flag never outlives this call, so a loaded run is never stuck in it.
    regret_contract_confirming_sale = true;
    _close_story_popup();
    _on_collect_pressed();
    regret_contract_confirming_sale = false;
}

void ScratchGame::_use_regret_contract() {
    // After the round, or once a take-back has rested the ability, a second
    // press must not charge again.
    if (!_regret_contract_popup_due()) return;
    const int64_t fee = _regret_contract_fee();
    if (gold < fee) {
        _set_log("灵印不足，无法支付反悔手续费");
        return;
    }
    gold -= fee;
    regret_contract_last_round = round_index;
    // The quote is withdrawn: a new one starts the bargaining afresh.
    _reset_merchant_quote();
    _close_story_popup();
    _update_offer();
    _update_cells();
    _update_hud();
    _set_log(utf8::format("支付%lld灵印手续费，命契已撤回，可以继续揭。下一次反悔最早在第%lld回合。", ll(fee),
                          ll(round_index + 3)));
}

}  // namespace cindermoth
