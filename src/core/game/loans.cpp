// The black-umbrella loan account: the limit, the rate, the interest step of
// each bought round, the loan offer that opens whenever a payment falls
// short, borrowing and repaying, and the loan rows of the rest screen.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game/scratch_game.h"
#include "core/ui/entries.h"
#include "core/platform/saturating.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

constexpr const char* kUmbrellaSealLine = "黑伞旧印生效：这笔账只能在阶段结算时强制清偿。";
constexpr const char* kLedgerColor = "#e8b4a8";

using Wide = __int128;

// Never below nothing, never past what the ledger can write.
int64_t clamp_wide(Wide value) {
    return static_cast<int64_t>(std::clamp<Wide>(value, 0, std::numeric_limits<int64_t>::max()));
}

Entry loan_button(std::string text, Action action, bool enabled) {
    return entries::button(std::move(text), entries::look("contract", "#fff3ce", 15, 52), std::move(action), enabled);
}

// Gold and the ledger changed: the HUD, a laid ticket and whichever panel is
// up (the rest screen or the tool panel) show the new amounts.
void show_new_balance(ScratchGame& g) {
    g._update_hud();
    if (static_cast<int64_t>(g.cell_values.size()) >= g._active_cell_count()) g._update_cells();
    if (g.shop_active) {
        g._show_talent_shop();
    } else {
        g._refresh_special_actions();
    }
}

}  // namespace

int64_t ScratchGame::_loan_limit() const {
    // Summed wide: the levels and the bonus come from saved files too, and a
    // damaged one must not wrap the limit around.
    Wide limit = Wide{LOAN_LIMIT} + loan_limit_bonus;
    limit += Wide{500} * stage_talent_upgrades.get("loan_boost");
    limit += Wide{100} * _meta_level("black_credit");
    limit += Wide{1000} * upgrade_levels.get("relic_black_umbrella_badge");
    limit -= Wide{100} * upgrade_levels.get("story_loan_blacklist");
    return clamp_wide(limit);
}

int64_t ScratchGame::_loan_remaining_limit() const {
    return clamp_wide(Wide{_loan_limit()} - loan_balance);
}

double ScratchGame::_loan_interest_rate() const {
    double rate = stage_talent_upgrades.get("loan_boost") > 0 ? 1.35 : 1.2;
    if (upgrade_levels.get("relic_black_umbrella_badge") > 0) rate = 1.1;
    rate -= 0.02 * static_cast<double>(_meta_level("interest_talk"));
    return std::max(rate, 1.1);
}

int64_t ScratchGame::_loan_interest_percent() const {
    return static_cast<int64_t>(std::round((_loan_interest_rate() - 1.0) * 100.0));
}

int64_t ScratchGame::_loan_next_balance() const {
    return _loan_next_balance(loan_balance);
}

int64_t ScratchGame::_loan_next_balance(int64_t balance) const {
    if (balance <= 0) return 0;
    // The product is a double on purpose: a hair above a whole number rounds
    // up, which is how the ledger has always rolled (100 at 1.1 gives 111).
    const double grown = std::ceil(static_cast<double>(balance) * _loan_interest_rate());
    return std::max<int64_t>(saturating_add(balance, 1), clamp_to_int64(grown));
}

std::string ScratchGame::_apply_loan_interest() {
    if (loan_balance <= 0) return "";
    const int64_t before = loan_balance;
    loan_balance = _loan_next_balance(before);
    return utf8::format("\n黑伞账册滚息%lld -> %lld", static_cast<long long>(before),
                        static_cast<long long>(loan_balance));
}

int64_t ScratchGame::_rounded_loan_amount(int64_t required_amount) {
    // In reals, and clamped back: a shortfall can be as large as a record says.
    const double steps = std::ceil(static_cast<double>(required_amount) / 50.0);
    return std::max<int64_t>(50, clamp_to_int64(steps * 50.0));
}

void ScratchGame::_open_loan_offer_popup(int64_t required_amount) {
    _play_music_cue("music_cue_tension", 0.006);
    loan_unlocked = true;
    const std::string body = utf8::format(
        "你伸手去摸钱袋，才发现灵印不够。门边那把黑伞早已撑开，伞下的人像是一直在等你。\n\n"
        "黑伞放印人压低了声音：差多少，我都能先垫上。只是这笔账会自己长大，每买一份新契，欠印滚息%lld%%。\n\n"
        "黑伞账册最多借给你%lld灵印。想从容地借和还，等本回合结算后，到休整页再来找我。",
        static_cast<long long>(_loan_interest_percent()), static_cast<long long>(_loan_limit()));
    _fill_story_popup_direct("黑伞放印人", body);

    std::vector<int64_t> amounts;
    for (const int64_t wanted : {_rounded_loan_amount(required_amount), int64_t{100}, int64_t{200}}) {
        const int64_t amount = std::min(wanted, _loan_remaining_limit());
        if (amount > 0 && std::find(amounts.begin(), amounts.end(), amount) == amounts.end()) {
            amounts.push_back(amount);
        }
    }
    Column& actions = ui.story_popup.actions;
    const Look offer_look = entries::look("contract", "", 0, 58);
    for (const int64_t amount : amounts) {
        const std::string text = utf8::format("%lld灵印\n当前欠印变为%lld，下回合%lld", static_cast<long long>(amount),
                                              static_cast<long long>(loan_balance + amount),
                                              static_cast<long long>(_loan_next_balance(loan_balance + amount)));
        actions.add(entries::button(text, offer_look, Action::with_index("_accept_loan_offer", amount)));
    }
    if (amounts.empty()) {
        Entry line;
        line.kind = EntryKind::Label;
        line.text =
            utf8::format("黑伞账册已经到达%lld灵印上限，不能继续借", static_cast<long long>(_loan_limit()));
        actions.add(std::move(line));
    }
    actions.add(entries::button("先不借了\n黑伞放印人收回借据：我记住你了", offer_look, Action::of("_close_story_popup")));
    ui.story_popup.visible = true;
    _update_hud();
}

void ScratchGame::_accept_loan_offer(int64_t amount) {
    _borrow_loan(amount, true);
}

void ScratchGame::_borrow_loan(int64_t amount, bool close_popup) {
    if (amount <= 0) return;
    const int64_t lent = std::min(amount, _loan_remaining_limit());
    if (lent <= 0) {
        _set_log(
            utf8::format("黑伞账册已经到达%lld灵印上限，不能继续借", static_cast<long long>(_loan_limit())));
        if (close_popup) _close_story_popup();
        _update_hud();
        return;
    }
    loan_unlocked = true;
    gold = saturating_add(gold, lent);
    loan_balance = saturating_add(loan_balance, lent);
    if (close_popup) _close_story_popup();
    const std::string hint = close_popup && _has_active_between_round_event() ? " 资金已到账，可以继续处理刚才的事件。" : "";
    _set_log(utf8::format("黑伞放印人借给你%lld灵印。当前高息契欠印：%lld/%lld。%s",
                          static_cast<long long>(lent), static_cast<long long>(loan_balance),
                          static_cast<long long>(_loan_limit()), hint.c_str()));
    // The payment that fell short is not retried: the player presses it again.
    show_new_balance(*this);
}

int64_t ScratchGame::_borrow_to_loan_limit_quiet() {
    const int64_t amount = _loan_remaining_limit();
    if (amount <= 0) return 0;
    loan_unlocked = true;
    gold = saturating_add(gold, amount);
    loan_balance = saturating_add(loan_balance, amount);
    return amount;
}

void ScratchGame::_borrow_loan_from_button(int64_t amount) {
    _borrow_loan(amount, false);
}

void ScratchGame::_repay_loan(int64_t amount) {
    if (amount <= 0 || loan_balance <= 0 || gold <= 0) return;
    // The old umbrella seal lets the debt be taken only by the stage's
    // settlement; the rest screen offers no repayment then, and a stray press
    // must not settle it early either.
    if (upgrade_levels.get("relic_black_umbrella_badge") > 0) {
        _set_log(kUmbrellaSealLine);
        return;
    }
    const int64_t paid = std::min({amount, gold, loan_balance});
    gold -= paid;
    loan_balance -= paid;
    _set_log(loan_balance > 0
                 ? utf8::format("你还给黑伞放印人%lld灵印，黑伞账册还欠%lld灵印。", static_cast<long long>(paid),
                                static_cast<long long>(loan_balance))
                 : utf8::format("你还给黑伞放印人%lld灵印，黑伞账册已经结清。", static_cast<long long>(paid)));
    show_new_balance(*this);
}

std::string ScratchGame::_loan_status_text() const {
    if (loan_balance > 0) {
        return utf8::format("黑伞账册：欠%lld/%lld，下回合将滚%lld", static_cast<long long>(loan_balance),
                            static_cast<long long>(_loan_limit()), static_cast<long long>(_loan_next_balance()));
    }
    return utf8::format("黑伞账册：眼下没有欠印，最多可借%lld灵印", static_cast<long long>(_loan_limit()));
}

void ScratchGame::_add_loan_shop_actions() {
    if (!loan_unlocked) return;
    ui.shop_options.add(entries::label(_loan_status_text(), kLedgerColor, 14));

    const int64_t remaining = _loan_remaining_limit();
    ui.shop_options.add(loan_button(utf8::format("向黑伞借50灵印（剩余额度%lld）", static_cast<long long>(remaining)),
                                    Action::with_index("_borrow_loan_from_button", 50), remaining > 0));

    if (upgrade_levels.get("relic_black_umbrella_badge") > 0 && loan_balance > 0) {
        ui.shop_options.add(entries::label(kUmbrellaSealLine, kLedgerColor, 14));
        return;
    }
    ui.shop_options.add(
        loan_button("结清50", Action::with_index("_repay_loan", 50), loan_balance > 0 && gold > 0));
}

}  // namespace cindermoth
