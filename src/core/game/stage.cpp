// The end of a stage and the way into the next one: the stage settlement, the
// temporary stage points, the exit choice (cash out or go on), turning the
// leftover gold into points, the stage-reward shop, the fresh start of the
// next table, and the full clear after the third.

#include <algorithm>
#include <limits>

#include "core/data/catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// The debt lines that every stage-end text carries.
std::string paid_lines(int64_t casino, int64_t loan) {
    // Each line brings its own leading newline, and with nothing paid the result is empty, so the
    // %s in the stage texts leaves no blank line. A casino payment of 120 and no loan gives one
    // line.
    std::string out;
    if (casino > 0) out += utf8::format("\n已结清命契工坊契约：%lld灵印", ll(casino));
    if (loan > 0) out += utf8::format("\n已结清黑伞高息契%lld灵印", ll(loan));
    return out;
}

// result_format is filled by finish_stage with the round limit, the gold and the debt lines, so it
// must hold %lld, %lld and %s in that order. The compiler can't be relied on to check a format
// passed through a field.
struct StageEnd {
    const char* settlement_name;
    int64_t completed;
    const char* result_format;
    const char* log_line;
};

constexpr StageEnd kDigitStageEnd{
    "数字拓印板", 1, "数字关完成！\n%lld回合后还剩%lld灵印%s\n可见好就收，或继续进入符纹台。",
    "第一处大试炼已经清账，现在离场能带走稳定的命运碎片，继续深入则会把这份安全感重新压回命契工坊"};
constexpr StageEnd kPokerStageEnd{
    "符纹揭牌", 2, "符纹关完成！\n%lld回合后还剩%lld灵印%s\n可见好就收，或继续进入方纹台。",
    "第二处大试炼也清账了，离场能带走更厚的命运碎片，继续则要面对更复杂的方纹阵"};

// The digit and rune stage ends differ only in their texts and counts.
void finish_stage(ScratchGame& g, const StageEnd& end) {
    // The debts come before any reward because settling them can end the run; in that case the
    // state below must stay untouched.
    const Json settled = g._settle_stage_debts_before_reward(end.settlement_name);
    if (!jbool(settled, "ok")) return;  // the run has ended
    const int64_t casino = jint(settled, "casino");
    const int64_t loan = jint(settled, "loan");
    // max keeps the count from falling: a count of 2 stays 2 when a stage worth 1 ends.
    g.completed_stage_count = std::max(g.completed_stage_count, end.completed);
    // Assigned, not added, so points from an earlier stage don't carry over. With 2 pending points
    // and a scholar level of 1 this gives 5 + 2 + 1 = 8. The pending points are zeroed next so
    // that they are paid once.
    g.stage_talent_points = 5 + g.pending_stage_talent_points + g._meta_level("stage_scholar");
    g.pending_stage_talent_points = 0;
    // Reopens the conversion, which runs once per stage end; without this the flag of an earlier
    // conversion would block the next one.
    g._reset_stage_gold_conversion();
    // The finished stage's rewards and contracts end with it.
    g.stage_talent_upgrades.clear();
    // Together these flags keep _refresh_special_actions from offering tricks on the settled
    // ticket, and round_resolved is also one of the conditions of at_stage_exit.
    g.shop_active = true;
    g.round_resolved = true;
    g._clear_waiting_tool_modes();
    g.ui.result_label.text =
        utf8::format(end.result_format, ll(g.run_round_limit), ll(g.gold), paid_lines(casino, loan).c_str());
    g._set_log(end.log_line);
    g._update_cells();  // the settled ticket stays on the board, every cell shown
    g._lock_table_controls();
    g.ui.special_panel.visible = false;
    // Comes after the points and flags are set, because it saves the run and the save has to hold
    // them.
    g._show_stage_exit_choice(casino, loan);
    g._update_hud();
}

// The exit choice and the reward shop belong to a stage whose last round is
// settled and whose run goes on. A press left over from those screens (a
// double tap, a button not yet taken down) must not end the run or skip the
// rest of a stage that is already in play. The stage points tell the exit
// apart from a rest phase whose round limit an event cut to the current round.
bool at_stage_exit(const ScratchGame& g) {
    // With round 10 of 10 settled and 5 points the exit is open. Spending all 5 in the shop keeps
    // it open through stage_reward_shop_active. start_stage zeroes the points after that flag has
    // been dropped, which closes it for the new stage.
    return g.round_resolved && !g.run_awarded && g.round_index >= g.run_round_limit &&
           (g.stage_talent_points > 0 || g.stage_reward_shop_active);
}

Entry popup_button(std::string text, Action action, int64_t min_height) {
    return entries::button(std::move(text), entries::look("contract", "", 0, min_height), std::move(action));
}

}  // namespace

// ---- Stage ends -------------------------------------------------------------

void ScratchGame::_win_game() {
    // A mode that is neither poker nor mahjong ends as the digit stage.
    if (game_mode == "poker") return _finish_poker_stage();
    if (game_mode == "mahjong") return _finish_mahjong_stage();
    finish_stage(*this, kDigitStageEnd);
}

void ScratchGame::_finish_poker_stage() {
    finish_stage(*this, kPokerStageEnd);
}

// The last stage has no exit choice and no reward shop: it awards the points and closes the run at
// once. The run save is cleared before the debts are settled, so the run is also over when that
// settlement fails and the method returns early.
void ScratchGame::_finish_mahjong_stage() {
    _clear_run_save();
    _mark_run_over();
    stage_reward_shop_active = false;
    const Json settled = _settle_stage_debts_before_reward("方纹揭牌");
    if (!jbool(settled, "ok")) return;
    const int64_t casino = jint(settled, "casino");
    const int64_t loan = jint(settled, "loan");
    completed_stage_count = std::max<int64_t>(completed_stage_count, 3);
    // The award and the unlock go into the progress file together: a stop
    // between two writes would keep the points and lose the new difficulty.
    const int64_t points = _award_meta_points(true, "", false);
    // The false here and in the award call leaves the writing to _save_progress, which must
    // therefore stay after both.
    const Json unlock = _unlock_next_difficulty_after_win(false);
    _save_progress();
    const bool unlocked = jbool(unlock, "unlocked");
    shop_active = false;
    round_resolved = true;
    _clear_waiting_tool_modes();
    const std::string unlock_line =
        unlocked ? utf8::format("\n新难度已解锁%s", jtext(unlock, "name").c_str()) : std::string();
    // %+lld prints the sign, so 3 points read as +3. With no points earned the line is left out
    // entirely.
    const std::string character_line =
        last_character_points_earned > 0
            ? utf8::format("\n%s专属天赋%+lld", _selected_character_name().c_str(),
                           ll(last_character_points_earned))
            : std::string();
    ui.result_label.text = utf8::format("方纹关完成！\n%lld回合后还剩%lld灵印%s\n获得命运碎片：%lld%s%s",
                                        ll(run_round_limit), ll(gold), paid_lines(casino, loan).c_str(),
                                        ll(points), unlock_line.c_str(), character_line.c_str());
    std::string log = "三张地图已经打完。";
    if (casino > 0) log += " 命契工坊契约已经清账。";
    if (loan > 0) log += " 黑伞账册已经清零。";
    if (unlocked) log += " 新难度已经打开。";
    _set_log(log);
    _lock_table_controls();
    ui.shop_panel.visible = false;
    // The board is taken down here, unlike at the two earlier stage ends, where the settled ticket
    // stays in view.
    _set_ticket_board_visible(false);
    ui.special_panel.visible = false;
    _update_hud();
}

// ---- Exit choice --------------------------------------------------------------

std::string ScratchGame::_stage_exit_title() const {
    // Two titles are enough, since the mahjong stage never shows the exit choice.
    return game_mode == "poker" ? "红门外的逢场" : "第一笔清账";
}

std::string ScratchGame::_character_stage_exit_line() const {
    if (selected_character_id == "gu_yan") {
        return "顾砚合上账册：这一回，账面是真的平了。可翻到背面，那些被墨涂掉的名字还在。";
    }
    if (selected_character_id == "qin_jiu") {
        return "秦九掂了掂手里的灵印：离场是活路，接着下注，是我最熟的老毛病。";
    }
    if (selected_character_id == "shen_wantang") {
        return "沈晚棠摸了摸袖中的家徽，它已经凉了。现在走，能赎回几分体面；留下，才有机会把家里那笔旧债连根"
               "拔起。";
    }
    if (selected_character_id == "luo_banxian") {
        return "洛半仙掐指一算：现在走，保得住自己；再往深处，也许能找到徒弟那张没揭完的契。";
    }
    // Also the fallback for an id not listed above, so a new character works without a line of its
    // own.
    return "今晚离开，不会有人追出来；往下走，命契工坊会为你点亮新的桌灯。";
}

std::string ScratchGame::_stage_exit_choice_text(int64_t casino_paid, int64_t loan_paid) const {
    std::string text = game_mode == "poker"
                           ? "符纹台后那扇红门开了一道缝，门缝里透出方纹台的灯光。再往前，就是最后一处试炼。"
                           : "数字拓印板上的灰慢慢落定，账房合上了这一册。门外的风还在等你：可以就此离开，也"
                             "可以再往里走一层。";
    text += "\n\n";
    text += _character_stage_exit_line();
    if (casino_paid > 0) text += utf8::format("\n命契工坊契约已清%lld灵印", ll(casino_paid));
    if (loan_paid > 0) text += utf8::format("\n黑伞账册已清%lld灵印", ll(loan_paid));
    text += "\n\n";
    // Quotes the same preview as the cash-out button, so text and button show the same number of
    // points.
    text += utf8::format(
        "%s把一张出门签推到你面前：现在签下，你能带走%lld命运碎片。"
        "继续往下走，到此为止清掉的账不会变成长久的成长；"
        "若是后面倒下，能带走的就少得多了。",
        _ticket_merchant_name().c_str(), ll(_stage_cashout_preview()));
    return text;
}

// Uses the same arguments, false and "cashout", as the award in _cash_out_current_run. Change them
// together, or the popup promises a different sum from the one paid. After the award there is
// nothing left to offer, hence 0.
int64_t ScratchGame::_stage_cashout_preview() const {
    if (run_awarded) return 0;
    return _calculated_meta_points(false, "cashout");
}

// Must agree with the branch in _finish_stage_reward_shop, which picks the stage that really
// starts.
std::string ScratchGame::_stage_continue_target_name() const {
    return game_mode == "poker" ? "方纹" : "符纹";
}

void ScratchGame::_show_stage_exit_choice(int64_t casino_paid, int64_t loan_paid) {
    // The exit choice stands before the shop, so the shop flag is dropped. at_stage_exit still
    // accepts the buttons because finish_stage has just granted points.
    stage_reward_shop_active = false;
    _fill_story_popup_direct(_stage_exit_title(), _stage_exit_choice_text(casino_paid, loan_paid));
    Column& actions = ui.story_popup.actions;
    // The story popup is shared with the shop's introduction, so the buttons of its last use have
    // to go first.
    actions.clear();
    actions.add(
        popup_button(utf8::format("见好就收\n离开命契工坊，获%lld命运碎片", ll(_stage_cashout_preview())),
                     Action::of("_cash_out_current_run"), 70));
    actions.add(popup_button(
        utf8::format("继续深入\n先进入关卡天赋，再前往%s", _stage_continue_target_name().c_str()),
        Action::of("_show_stage_reward_shop"), 70));
    ui.story_popup.visible = true;
    _auto_save_run();
}

// A count of 2 or more names the rune stage and 1 the digit stage; the neutral word covers a count
// below 1.
std::string ScratchGame::_stage_name_for_completed_count() const {
    if (completed_stage_count >= 2) return "符纹";
    if (completed_stage_count == 1) return "数字";
    return "本关";
}

void ScratchGame::_cash_out_current_run() {
    // Only from a finished stage: never from a ticket in play or twice.
    if (!at_stage_exit(*this)) return;
    _clear_run_save();
    _mark_run_over();
    stage_reward_shop_active = false;
    // Both popups are closed because at_stage_exit also accepts a press while the reward shop is
    // active.
    _close_story_popup();
    _close_talent_popup();
    const int64_t points = _award_meta_points(false, "cashout");
    shop_active = false;
    round_resolved = true;
    ui.shop_panel.visible = false;
    ui.special_panel.visible = false;
    ui.result_label.text = utf8::format("见好就收\n你在%s后离开了命契工坊\n带走灵印%lld\n获得命运碎片%lld",
                                        _stage_name_for_completed_count().c_str(), ll(gold), ll(points));
    _set_log("你签下出门签，门外的冷风吹灭了桌灯。命契工坊没有追出来，只把下一次入场的路留在你身后");
    _lock_table_controls();
    _update_hud();
}

// ---- Gold conversion and the reward shop ----------------------------------------

void ScratchGame::_show_stage_reward_shop() {
    if (!at_stage_exit(*this)) return;
    // Set before the conversion and the save, so that a saved run is known to be in the shop even
    // when its points are later spent down to zero.
    stage_reward_shop_active = true;
    ui.shop_panel.visible = false;
    // Runs before the save, so the emptied purse, the new points and the converted flag are stored
    // together. The introduction also needs the amounts recorded here.
    _convert_stage_gold_to_talent_points();
    _update_hud();
    _auto_save_run();
    _open_stage_reward_intro_popup();
}

// Repeated calls are harmless: the flag lets the gold be turned into points once per stage end.
// The amounts are kept apart because the popups quote them after gold is already 0.
void ScratchGame::_convert_stage_gold_to_talent_points() {
    if (stage_gold_converted) return;
    // A negative purse counts as empty and yields no points.
    stage_conversion_gold = std::max<int64_t>(0, gold);
    stage_conversion_points = _stage_talent_points_from_gold(stage_conversion_gold);
    stage_talent_points += stage_conversion_points;
    gold = 0;
    stage_gold_converted = true;
}

// The price doubles after each point and any remainder buys one more. With a first price of 100,
// 350 gold pays 100 and 200, leaves 50, and that rest makes 3 points. Exactly 300 gives 2 and 0
// gives none.
int64_t ScratchGame::_stage_talent_points_from_gold(int64_t amount) {
    int64_t remaining = amount;
    int64_t price = STAGE_GOLD_PER_TALENT_POINT;
    int64_t points = 0;
    while (remaining >= price) {
        remaining -= price;
        ++points;
        // Past this the next point costs more than any purse can hold.
        if (price > std::numeric_limits<int64_t>::max() / 2) break;
        price *= 2;
    }
    if (remaining > 0) ++points;
    return points;
}

// Called at a stage's end, to allow a new conversion, and at the next stage's start, so that old
// amounts aren't carried along.
void ScratchGame::_reset_stage_gold_conversion() {
    stage_gold_converted = false;
    stage_conversion_gold = 0;
    stage_conversion_points = 0;
}

std::string ScratchGame::_stage_reward_intro_text() const {
    std::string text = game_mode == "poker" ? "符纹台的灯一盏盏熄了。你顺着红门后的窄梯往下走，来到命契工坊的"
                                              "夹层：墙上挂满没人认领的旧契，案上摆着一排上了锁的小匣。"
                                            : "数字拓印板被收进柜里。伙计领你穿过后堂，来到命契工坊的夹层：这"
                                              "里不做买卖，只替还想往里走的人备一点行装。";
    text += "\n\n";
    // Reads the recorded amounts, not gold, so this text is right only after
    // _convert_stage_gold_to_talent_points has run.
    text += utf8::format(
        "%s拨着算盘说：剩下的灵印，这里按规矩换成临时天赋点。第一点要%lld灵印，之后每一点的价钱翻一倍，"
        "最后不够一点的零头也算一点。你这回交出%lld灵印，换到%lld点。"
        "这些点只在下一处试炼里管用，离开命契工坊就作废。",
        _ticket_merchant_name().c_str(), ll(STAGE_GOLD_PER_TALENT_POINT), ll(stage_conversion_gold),
        ll(stage_conversion_points));
    text += "\n\n";
    text += game_mode == "poker"
                ? "下一处是方纹台：二十张方纹揭开，小组合先给小奖，越成形的阵越值钱，成阵才是大回响。"
                : "下一处是符纹台：基础灵印给你托底，组合倍率给你爆发，命匣里的纹要靠你一张张构筑起来。";
    return text;
}

void ScratchGame::_open_stage_reward_intro_popup() {
    _fill_story_popup_direct("命契工坊夹层", _stage_reward_intro_text());
    Column& actions = ui.story_popup.actions;
    actions.clear();
    actions.add(popup_button("进入关卡天赋", Action::of("_open_stage_reward_popup"), 54));
    ui.story_popup.visible = true;
}

// game_mode still names the stage just finished while the shop is open, so the catalog is looked
// up by the old stage and not by the one to come.
const std::vector<Json>& ScratchGame::_stage_reward_catalog() const {
    return catalogs::stage_reward_catalog(game_mode);
}

void ScratchGame::_open_stage_reward_popup() {
    // The shop sells the points of a conversion already made at this exit.
    if (!at_stage_exit(*this) || !stage_gold_converted) return;
    stage_reward_shop_active = true;
    _close_story_popup();
    Popup& popup = ui.talent_popup;
    popup.title = "关卡天赋";
    const std::string converted = stage_gold_converted
                                      ? utf8::format(" 已将%lld灵印兑换为%lld点", ll(stage_conversion_gold),
                                                     ll(stage_conversion_points))
                                      : std::string();
    popup.hint = utf8::format("剩余临时天赋点：%lld%s。这里的选择只服务后续关卡", ll(stage_talent_points),
                              converted.c_str());
    // _buy_stage_reward reopens this popup after each purchase, so the rows are rebuilt from
    // nothing and show the new levels.
    popup.body.clear();
    popup.content.clear();
    popup.actions.clear();
    for (const Json& reward : _stage_reward_catalog()) {
        const int64_t level = stage_talent_upgrades.get(jtext(reward, "id"));
        const int64_t max_level = jint(reward, "max");
        const int64_t cost = jint(reward, "cost");
        Entry e;
        e.look.style = "contract";
        e.look.min_height = 76;
        e.title = jtext(reward, "name");
        // A reward at its limit stays listed for reference, but disabled and without an action.
        if (level >= max_level) {
            e.text = utf8::format("%s  Lv.%lld/%lld\n%s", jtext(reward, "name").c_str(), ll(level),
                                  ll(max_level), jtext(reward, "desc").c_str());
            e.enabled = false;
        } else {
            e.text = utf8::format("%s  花费%lld  Lv.%lld/%lld\n%s", jtext(reward, "name").c_str(), ll(cost),
                                  ll(level), ll(max_level), jtext(reward, "desc").c_str());
            // A reward that costs too much keeps its action and is only disabled;
            // _buy_stage_reward checks the price again at the press.
            e.enabled = stage_talent_points >= cost;
            e.action = Action::with_record("_buy_stage_reward", reward);
        }
        popup.content.add(std::move(e));
    }
    // Added whatever the points left, so the player can go on without spending them all.
    popup.content.add(popup_button("完成选择，进入下一处试炼", Action::of("_finish_stage_reward_shop"), 54));
    popup.visible = true;
    _auto_save_run();
}

// A purchase checks everything again, since the pressed row may be older than the current points
// and levels. Points and level change together, and the popup is then rebuilt.
void ScratchGame::_buy_stage_reward(const Json& reward) {
    if (!stage_reward_shop_active) return;
    // Price and limit come from the catalog, not from the pressed record.
    const std::string id = jtext(reward, "id");
    // Stays null when no catalog entry has the pressed id, and the press is then dropped.
    Json record;
    for (const Json& r : _stage_reward_catalog()) {
        if (jtext(r, "id") == id) record = r;
    }
    if (record.is_null()) return;
    const int64_t level = stage_talent_upgrades.get(id);
    const int64_t cost = jint(record, "cost");
    // With 3 points and a cost of 2, the first press leaves 1 and a second one is refused here.
    // The level test likewise stops a press beyond the limit.
    if (level >= jint(record, "max") || stage_talent_points < cost) return;
    stage_talent_points -= cost;
    stage_talent_upgrades.set(id, level + 1);
    _set_log(
        utf8::format("购买%s。剩余临时天赋点 %lld", jtext(record, "name").c_str(), ll(stage_talent_points)));
    // Refreshes the rows and also saves the run, so the purchase needs no save of its own. It
    // still opens at zero points because the shop flag is set.
    _open_stage_reward_popup();
}

void ScratchGame::_finish_stage_reward_shop() {
    if (!stage_reward_shop_active) return;
    // Dropped before the next stage starts, so a second press on the finish button stops at the
    // check above.
    stage_reward_shop_active = false;
    _close_talent_popup();
    ui.shop_panel.visible = false;
    // game_mode is still the finished stage here; start_stage changes it.
    if (game_mode == "poker") {
        _start_mahjong_stage();
    } else {
        _start_poker_stage();
    }
}

// ---- Stage start ------------------------------------------------------------------

void ScratchGame::_clear_paid_talent_upgrades_for_next_stage() {
    for (const auto& [id, count] : paid_talent_upgrades) {
        if (count <= 0) continue;
        // Takes off only the paid part: level 3 with 2 paid levels keeps 1. When nothing is left
        // the entry is erased, so no zero or negative level stays behind.
        const int64_t left = upgrade_levels.get(id) - count;
        if (left <= 0) {
            upgrade_levels.erase(id);
        } else {
            upgrade_levels.set(id, left);
        }
    }
    paid_talent_upgrades.clear();
}

// Each meta level adds 15 to the difficulty's own sum, so level 2 brings 30 more.
int64_t ScratchGame::_stage_start_gold() const {
    return jint(_difficulty_config(selected_difficulty), "start_gold") + 15 * _meta_level("start_gold");
}

namespace {

// Resets the run for a new table. stage_talent_upgrades is left alone on purpose of its use: the
// rewards just bought serve this stage, and finish_stage clears them when a stage ends.
void start_stage(ScratchGame& g, const std::string& mode, const char* opening_line) {
    // Paid levels go first, so that the badge test below and the first round see only the levels
    // that last.
    g._clear_paid_talent_upgrades_for_next_stage();
    g.game_mode = mode;
    g.round_index = 1;
    g.run_round_limit = g._stage_round_limit();
    g.pending_stage_talent_points = 0;
    g.stage_talent_points = 0;  // points not spent in the reward shop are forfeited
    g._reset_stage_gold_conversion();
    g.discovery_used_this_round = false;
    g.discovery_count_this_round = 0;
    g._reset_stranger_loan_story();
    g._reset_event_flow();
    g._reset_poker_run_state();
    g.talent_purchases = 0;
    g.debt_extra = 0;
    g.paid_debt_rounds.clear();
    g.carried_debt_uncharged = 0;
    // Assigned, not added, so nothing from the last stage's purse remains. The borrowing has to
    // follow, or this line would wipe out the borrowed gold.
    g.gold = g._stage_start_gold();
    int64_t borrowed = 0;
    if (g.upgrade_levels.get("relic_black_umbrella_badge") > 0) borrowed = g._borrow_to_loan_limit_quiet();
    g._fill_stage_item_box(mode);
    g.ui.shop_panel.visible = false;
    g.ui.new_game_button.visible = true;
    g._start_round();
    std::string log = opening_line;
    if (borrowed > 0) {
        log += utf8::format("\n黑伞旧印自动借满，本阶段入场多出%lld灵印，也多出同等欠印。", ll(borrowed));
    }
    // Set after _start_round, so that the opening line is the last text put into the log.
    g._set_log(log);
}

}  // namespace

void ScratchGame::_start_poker_stage() {
    start_stage(*this, "poker",
                "第二幅地图：符纹鉴牌铺。8道纹从命匣抽出，先算基础灵印，再乘最佳组合倍率。顺子、连对、同花都"
                "可以靠命匣构筑做大。");
}

void ScratchGame::_start_mahjong_stage() {
    start_stage(*this, "mahjong", "第三幅地图：方纹谱台。揭开20张方纹，未成阵也有组合奖励，成阵是大回响。");
}

}  // namespace cindermoth
