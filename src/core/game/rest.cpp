// The rest screen between rounds. It is rebuilt whole from the run state after
// every action taken on it, and every build saves the run, so a resume always
// lands on the same screen.

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/ui/entries.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// The first rest of a run has no event; the workshop explains instead what
// the rest is for.
constexpr const char* kFirstRestTitle = "首次休整：把运气拧成方向";
constexpr const char* kFirstRestParagraphs[] = {
    R"(第一份命契揭开的数字褪成了金粉，顺着桌缝流进一叠空白契券里。命契工坊的灯晃了一下，像是有人在暗处记账。)",
    R"(陆铁算盘拨着算珠，头也不抬：一张好契只能救你一回合，一副好纹路却能救你一整夜。)",
    R"(天赋会把往后的命契慢慢拧向某一类结果，但灵印同样是你撑下去的本钱。契期将至时，先留足周转，再谈运气。)",
};

Entry rest_label(std::string text, int64_t font_size, const char* color) {
    return entries::label(std::move(text), color, font_size);
}

Entry rest_button(std::string text, Action action, bool enabled) {
    return entries::button(std::move(text), entries::look("contract", "#fff3ce", 16, 64), std::move(action), enabled);
}

}  // namespace

void ScratchGame::_show_talent_shop() {
    shop_active = true;
    // Hiding the board also closes the status, talent and story popups.
    _set_ticket_board_visible(false);
    ui.shop_panel.visible = true;
    _close_talent_popup();
    ui.shop_options.clear();

    const bool first_intro_due = _should_open_first_talent_intro();
    if (first_intro_due) {
        between_round_event = Json::object();
        between_round_event_resolved = true;
    } else {
        _ensure_between_round_event();
    }
    const bool event_pending = _has_active_between_round_event();

    ui.shop_options.add(rest_label("局间休整", 22, "#f6d06d"));
    ui.shop_options.add(rest_label("在这里购买天赋、处理事件，然后进入下一回合。", 14, "#eadcc2"));
    ui.shop_options.add(rest_label(_shop_guidance_line(), 14, "#cdd4b7"));

    if (event_pending) {
        // The rest options come back once the event is answered.
        ui.shop_options.add(rest_label("先处理弹出的事件。处理完成后，休整选项会重新出现。", 14, "#f0c866"));
        // The event popup can be closed without an answer (a refused loan
        // offer for a choice's price); this brings it back instead of leaving
        // the rest screen with nothing to press.
        ui.shop_options.add(
            rest_button("回到眼前的事件\n看完再做决定", Action::of("_open_between_round_event_popup"), true));
        _update_cells();
        _update_hud();
        _auto_save_run();
        _open_between_round_event_popup();
        return;
    }

    const int64_t price = _talent_cost();
    const std::string caption = price <= 0 ? std::string("领取首次天赋\n首次免费")
                                           : utf8::format("购买随机天赋\n%lld 灵印", ll(price));
    ui.shop_options.add(
        rest_button(caption, Action::of("_open_talent_choices"), _has_available_talent()));
    _add_loan_shop_actions();
    _add_discovery_actions();
    ui.shop_options.add(
        rest_button(utf8::format("购买下一份命契  %lld灵印", ll(_ticket_price_for_round(round_index + 1))),
                    Action::of("_next_round"), true));

    _update_cells();
    _update_hud();
    _auto_save_run();

    if (_needs_onboarding_rest_tutorial()) {
        // The tour points at laid-out widgets, so it waits for the current frame.
        defer([this] { _maybe_open_onboarding_rest_step(); });
    } else if (first_intro_due) {
        _open_first_talent_intro_popup();
    } else {
        _show_between_round_story_popup();
    }
}

void ScratchGame::_open_talent_choices() {
    // Rolled before the gold check: an unaffordable press still draws, as the
    // run's random sequence expects.
    const int64_t price = _talent_cost();
    const std::vector<Json> offers = _roll_talent_options();
    // Checked before any payment: the choice popup has no close button, so it
    // must never open empty after the price is gone.
    if (offers.empty()) {
        _set_log("现在没有可以购买的新天赋");
        return;
    }
    if (gold < price) {
        _open_loan_offer_popup(price - gold);
        return;
    }
    gold -= price;
    _play_sfx("sfx_buy");
    talent_purchases += 1;
    if (!_open_talent_popup(offers)) {
        // Cannot happen with offers in hand; undo rather than keep the price.
        gold += price;
        talent_purchases -= 1;
        _set_log("现在没有可以购买的新天赋");
        return;
    }
    _set_log(utf8::format("已支付%lld灵印。请选择一张命运契券。", ll(price)));
    _update_hud();
}

void ScratchGame::_apply_talent(const Json& talent) {
    // Only a card on show counts, and only once: a second press on a closed
    // popup (a double click), or a stale card while the stage-reward shop
    // borrows the overlay, must not add a level nobody paid for.
    const std::string id = jtext(talent, "id");
    if (!ui.talent_popup.visible) return;
    const bool offered =
        std::any_of(ui.talent_popup.content.entries.begin(), ui.talent_popup.content.entries.end(),
                    [&](const Entry& card) {
                        return card.action.op == "_apply_talent" && jtext(card.action.record, "id") == id;
                    });
    if (!offered) return;
    _close_talent_popup();
    if (!id.empty()) {
        upgrade_levels.set(id, upgrade_levels.get(id) + 1);
        // Taken back out when the next stage starts.
        paid_talent_upgrades.set(id, paid_talent_upgrades.get(id) + 1);
        _play_sfx("sfx_stamp");
        _set_log(utf8::format("获得天赋%s。\n%s", jtext(talent, "name", id).c_str(),
                              _talent_lore_text(talent).c_str()));
        _update_rules_visibility();
    }
    _show_talent_shop();
}

bool ScratchGame::_should_open_first_talent_intro() const {
    return game_mode == "scratch" && round_index == 1 && !talent_intro_seen;
}

void ScratchGame::_open_first_talent_intro_popup() {
    talent_intro_seen = true;
    if (fast_story_mode) return;
    std::string body;
    for (const char* paragraph : kFirstRestParagraphs) {
        if (!body.empty()) body += "\n\n";
        body += paragraph;
    }
    _open_story_popup(kFirstRestTitle, body);
}

}  // namespace cindermoth
