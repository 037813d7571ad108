// The collect button and what follows it: selling at the quote or settling
// a full reveal, the bonuses that effects grant, the surcharges on later
// debts, growth rewards, the contract debt of a debt round, and then the rest
// phase or the stage end. Also the price of the next ticket, the merchant's
// fixed lines, the discovery gates and the regret contract's timing.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// The %lld format expects long long, while int64_t is plain long on some platforms, so each number
// is converted before it is formatted.
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

bool is_debt_round(int64_t round) {
    return std::find(std::begin(ScratchGame::DEBT_ROUNDS), std::end(ScratchGame::DEBT_ROUNDS), round) !=
           std::end(ScratchGame::DEBT_ROUNDS);
}

// Longest run of consecutive ranks present, the ace counting both below the
// 2 and above the king.
int64_t longest_poker_straight(const std::vector<int64_t>& ranks) {
    // Ranks run from 1 to 13, slot 14 is the ace again above the king, and slot 0 is unused. Flags
    // make duplicates harmless. The ranks 10, 11, 12, 13, 1 fill slots 10 to 14 and give 5. There
    // is no wrap through the ace: 13, 1, 2 fills 1, 2, 13 and 14 and gives 2. Ranks out of range
    // are skipped, and an empty list gives 0.
    std::array<bool, 15> present{};
    for (const int64_t r : ranks) {
        if (r < 1 || r > 13) continue;
        present[static_cast<std::size_t>(r)] = true;
        if (r == 1) present[14] = true;
    }
    int64_t best = 0;
    int64_t run = 0;
    for (std::size_t r = 1; r <= 14; ++r) {
        run = present[r] ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The facts about a settled ticket on which the growth rewards depend. The meaning shifts with the
// mode: for digits and cards most_alike is the largest number of equal values, for tiles it is how
// many kinds appear at least three times. Likewise run is a length for digits and cards but only 0
// or 3 for tiles. straight_flush is filled for poker alone.
struct TicketShape {
    int64_t pairs = 0;
    int64_t most_alike = 0;
    int64_t run = 0;
    int64_t straight_flush = 0;
};

}  // namespace

// ---- Collect ------------------------------------------------------------------

void ScratchGame::_on_collect_pressed() {
    const bool full = scratched_count >= _active_cell_count();
    const bool mahjong = game_mode == "mahjong";
    // This also stops a second press from paying twice, because round_resolved is set below before
    // any gold is added.
    if (shop_active || round_resolved) return;
    // Only a sale needs a price: a full reveal always settles, even a ticket
    // whose true value came out at 0 (void cells, debt cards).
    if (!full && !mahjong && current_offer <= 0) return;
    if (mahjong && !full) {
        _set_log("先揭20张方纹，再结算本回合");
        return;
    }
    if (!full) {
        if (_must_full_reveal()) {
            _set_log("这份契约必须全揭开，不能提前卖");
            return;
        }
        // The first press on an unfinished ticket sells nothing; it only brings out the quote. The
        // flag is set first because _update_cells picks the price label by it, and the offer is
        // updated before the cells because that label prints current_offer. A later press finds
        // the flag set and goes on to the sale.
        if (!merchant_offer_visible) {
            merchant_offer_visible = true;
            _update_offer();
            _update_cells();
            _play_sfx("sfx_popup");
            _pulse_control("collect_button", 1.06);
            _set_log(utf8::format("%s拨了拨算盘，给出了这张未完成命契的预判价。你可以直接卖，也可以试着讲价",
                                  _ticket_merchant_name().c_str()));
            _maybe_open_merchant_quote_tutorial();
            _auto_save_run();
            return;
        }
    }
    // The last way out before the settlement. No gold has moved and the round is still open, so
    // the popup can decide what follows. A sale confirmed with regret_contract_confirming_sale set
    // passes this test and continues below.
    if (_should_open_regret_contract(full)) {
        _open_regret_contract_popup();
        return;
    }

    // The amount is copied once, and every sum and message below uses the copy, so a later change
    // of current_offer in this call cannot alter what was paid.
    const int64_t payout = current_offer;
    const Json truth = _score_current_truth();
    // The cut bonus belongs to a full reveal only. It is added before _full_reveal_prize, so it
    // passes through that step together with the scored prize; on a sale it is left out of the
    // true value.
    int64_t true_prize = jint(truth, "prize") + (full ? last_cut_bonus : 0);
    // The square-pattern table is paid what its tiles score, with no reveal factors.
    if (!mahjong) true_prize = _full_reveal_prize(true_prize);
    const std::string true_name = jtext(truth, "name");

    _pad_cell_lists();
    const int64_t cells = _active_cell_count();
    for (std::size_t i = 0; i < revealed_cells.size() && static_cast<int64_t>(i) < cells; ++i) {
        revealed_cells[i] = true;
    }
    round_resolved = true;
    // Tool branches in _update_cells make cells pressable even when the round is settled. A mode
    // left waiting here would keep offering targets on a finished ticket.
    _clear_waiting_tool_modes();
    gold += payout;
    _play_sfx("sfx_stamp");
    // The panel, the row and the button each have their own flag, so all three are checked before
    // the number floats up from the button.
    if (ui.collect_button.visible && ui.action_row.visible && ui.board_panel.visible) {
        _emit_float_text(utf8::format("+%lld", ll(payout)), "collect_button", "#fac757", 22);
    }

    std::string message;
    int64_t floor_bonus = 0;
    int64_t insurance_bonus = 0;
    int64_t stage_insurance_bonus = 0;
    if (full) {
        ui.result_label.text =
            utf8::format("真实结果%s\n收入%lld 灵印\n点击查看灵印明细", true_name.c_str(), ll(payout));
        message = "按完整结果结算";
    } else {
        const std::string merchant = _ticket_merchant_name();
        // The plus sign in the format forces a sign on the difference: a true value of 180 against
        // a sale at 150 shows +30, and the reverse shows -30.
        ui.result_label.text = utf8::format(
            "卖给%s：%lld 灵印\n真实结果%s，价值%lld（差%+lld）\n点击查看灵印明细", merchant.c_str(),
            ll(payout), true_name.c_str(), ll(true_prize), ll(true_prize - payout));
        message = utf8::format("你卖的是%s的预判，不是真实结果。他吃的是稳定差价。", merchant.c_str());
        const int64_t floor_level = upgrade_levels.get("black_market_floor");
        // The floor pays when the merchant gave more than the ticket was worth, the two insurances
        // below when he gave less. They can therefore never meet on one sale, and an exact match
        // earns neither. The amount is flat, not a share of the gap: level 2 pays 80.
        if (floor_level > 0 && true_prize < payout) {
            floor_bonus = 40 * floor_level;
            gold += floor_bonus;
            message += utf8::format(" 暗巷托底补偿 %lld 灵印", ll(floor_bonus));
        }
        const int64_t insurance_level = upgrade_levels.get("poker_insurance");
        if (game_mode == "poker" && insurance_level > 0 && true_prize > payout) {
            // Each level returns a fifth of the gap: a ticket worth 300 sold for 200 at level 2
            // gives 100 * 0.2 * 2 = 40.
            insurance_bonus = static_cast<int64_t>(std::round(static_cast<double>(true_prize - payout) * 0.2 *
                                                              static_cast<double>(insurance_level)));
            gold += insurance_bonus;
            message += utf8::format(" 保险合同返还 %lld 灵印", ll(insurance_bonus));
        }
        const int64_t stage_insurance_level = stage_talent_upgrades.get("stage_insurance");
        if (stage_insurance_level > 0 && true_prize > payout) {
            // This is taken from the same full gap, not from what the first insurance left over,
            // so the two add up. With a gap of 100 and both at level 1, a poker sale returns 20 +
            // 35 = 55.
            stage_insurance_bonus =
                static_cast<int64_t>(std::round(static_cast<double>(true_prize - payout) * 0.35 *
                                                static_cast<double>(stage_insurance_level)));
            gold += stage_insurance_bonus;
            message += utf8::format(" 稳妥保单返还 %lld 灵印", ll(stage_insurance_bonus));
        }
    }

    int64_t winner_bonus = 0;
    const int64_t winner_level = upgrade_levels.get("relic_winner_chip");
    if (winner_level > 0 && payout > 200) {
        // The bonus grows first and is then paid out in full, so the payments climb: starting from
        // 0 at level 1, three qualifying rounds pay 10, 20 and 30. Only the payout itself is
        // compared with 200; floor and insurance money does not help to pass it, and exactly 200
        // is not enough.
        winner_chip_bonus += 10 * winner_level;
        winner_bonus = winner_chip_bonus;
        gold += winner_bonus;
        message += utf8::format(" 取印者的凭印成长并发放 %lld 灵印", ll(winner_bonus));
    }

    _record_payout_breakdown(full, true_name, payout, true_prize, floor_bonus, insurance_bonus,
                             stage_insurance_bonus, full ? last_cut_bonus : 0, winner_bonus);

    // Surcharges come before this round's debt, so they already raise it.
    const int64_t black_market =
        upgrade_levels.get("black_market") + stage_talent_upgrades.get("black_market");
    // Levels from both sources add up, and the surcharge is applied at every settlement, not just
    // in debt rounds. One level from each puts 120 on debt_extra per round.
    if (black_market > 0) {
        debt_extra += 60 * black_market;
        message += " 暗巷担保让后续契约更贵";
    }
    const int64_t greedy = upgrade_levels.get("greedy_contract");
    if (greedy > 0) {
        debt_extra += 40 * greedy;
        message += " 贪婪契约抬高报价，也抬高了后续契约";
    }

    // Growth is granted for sales as well as full reveals. Only the scratch branch uses the values
    // passed here; the poker and mahjong branches read the cells themselves.
    _apply_scratch_growth_rewards(game_mode == "scratch" ? _scratch_all_truth_values() : cell_values);
    if (full) {
        // Copy-back needs a full reveal. Outside poker the list stays empty, and the call returns
        // an empty text because of its own check of the mode.
        std::vector<int64_t> final_ranks;
        if (game_mode == "poker") {
            for (int64_t i = 0; i < cells; ++i) final_ranks.push_back(_poker_final_rank(i));
        }
        message += _apply_poker_copy_back_rewards(final_ranks);
    }

    if (is_debt_round(round_index) && !paid_debt_rounds.get(round_index, false)) {
        // The amount is fetched before next_debt_reduction is cleared. Clearing it first would
        // take the reduction away from the very debt the message says it was used on.
        const int64_t debt = _debt_for_round(round_index);
        if (next_debt_reduction > 0) {
            message += " 清债符已抵扣本次契约";
            next_debt_reduction = 0;
        }
        if (gold >= debt) {
            gold -= debt;
            paid_debt_rounds.set(round_index, true);
            // This debt held debt_extra, and with it any earlier shortfall.
            carried_debt_uncharged = 0;
            message += utf8::format(" 第 %lld 回合契约印已支付：%lld。", ll(round_index), ll(debt));
        } else if (round_index >= run_round_limit) {
            // Only in the stage's last round does a shortfall end the run. Gold is left untouched
            // so that the message can state what the player had, and the return keeps the stage
            // from also being won below.
            _game_over(utf8::format("阶段终局契约未清：第 %lld 回合需要 %lld 灵印，你只有 %lld 灵印。",
                                    ll(round_index), ll(debt), ll(gold)));
            return;
        } else {
            // With 120 gold against a debt of 300, 120 is paid, gold drops to 0 and 180 goes into
            // debt_extra for a later debt round. The round is still marked as paid, otherwise it
            // could be charged again. Gold below zero counts as paying nothing, so the whole debt
            // is carried over.
            const int64_t paid = std::max<int64_t>(0, gold);
            const int64_t shortage = debt - paid;
            gold = 0;
            paid_debt_rounds.set(round_index, true);
            debt_extra += shortage;
            // This is assigned, not added: the debt just charged already contained any earlier
            // shortfall, so the new shortage is the whole amount still carried.
            carried_debt_uncharged = shortage;
            message += utf8::format(
                " 第 %lld 回合契约印只付了%lld，还差%lld；命契工坊把欠账并入后续契约，没有立刻赶你出局。",
                ll(round_index), ll(paid), ll(shortage));
        }
    }

    // The stage end is checked after the debt, so a debt due in the last round is settled before
    // the stage can be won. On this path the message built above is not logged.
    if (round_index >= run_round_limit) {
        _win_game();
        return;
    }
    _set_log(message);
    _update_cells();
    _update_hud();
    _show_talent_shop();
}

void ScratchGame::_clear_waiting_tool_modes() {
    // A mode and its target are cleared together. An empty string means no mode and -1 no target,
    // since 0 is a valid cell index.
    mask_digit_mode.clear();
    mask_digit_target_index = -1;
    choosing_hide_cell = false;
    dream_reroll_mode = false;
    pair_magnet_mode.clear();
    pair_magnet_target_index = -1;
    _clear_poker_tool_state();
}

// ---- Growth and copy-back -------------------------------------------------------

void ScratchGame::_apply_scratch_growth_rewards(const std::vector<int64_t>& values) {
    // Reads the levels, works out the ticket's shape, then raises the growth counters. The payout
    // of this ticket has already been added to the gold when this runs, so the growth cannot
    // change it.
    const bool poker = game_mode == "poker";
    const int64_t pair_level = upgrade_levels.get("pair_growth");
    const int64_t straight_level = upgrade_levels.get("straight_growth");
    const int64_t same_level = upgrade_levels.get("same_growth");
    const int64_t poker_straight_level = poker ? upgrade_levels.get("poker_straight_growth") : 0;
    const int64_t poker_same_level = poker ? upgrade_levels.get("poker_same_growth") : 0;
    const int64_t poker_flush_level = poker ? upgrade_levels.get("poker_straight_flush_growth") : 0;
    if (pair_level <= 0 && straight_level <= 0 && same_level <= 0 && poker_straight_level <= 0 &&
        poker_same_level <= 0 && poker_flush_level <= 0) {
        return;
    }

    TicketShape shape;
    const int64_t cells = _active_cell_count();
    if (game_mode == "scratch") {
        // Values 1 to 6 use the slot of their own number; others are ignored. The digits 2, 2, 3,
        // 4, 4, 6 give two pairs, at most two alike and a run of 3 from 2, 3, 4. A value that
        // appears three times still counts as one pair. The run relies on DIGITS listing the
        // values in rising order.
        std::array<int64_t, 7> counts{};
        for (const int64_t v : values) {
            if (v >= 1 && v <= 6) ++counts[static_cast<std::size_t>(v)];
        }
        int64_t run = 0;
        for (const int64_t d : DIGITS) {
            const int64_t c = counts[static_cast<std::size_t>(d)];
            if (c >= 2) ++shape.pairs;
            shape.most_alike = std::max(shape.most_alike, c);
            run = c > 0 ? run + 1 : 0;
            shape.run = std::max(shape.run, run);
        }
    } else if (poker) {
        std::array<int64_t, 14> counts{};
        std::vector<int64_t> ranks;
        for (int64_t i = 0; i < cells; ++i) {
            const int64_t rank = _poker_final_rank(i);
            // Every cell adds its rank here, valid or not, because the suit loop below uses the
            // cell index to look it up. Skipping one would shift all the ranks after it.
            ranks.push_back(rank);
            if (rank >= 1 && rank <= 13) ++counts[static_cast<std::size_t>(rank)];
        }
        for (const int64_t c : counts) {
            if (c >= 2) ++shape.pairs;
            shape.most_alike = std::max(shape.most_alike, c);
        }
        shape.run = longest_poker_straight(ranks);
        // The straight is measured again within each suit. A long run over the whole ticket
        // together with many cards of one suit would not prove that the run itself is of that
        // suit.
        for (const std::string& suit : POKER_SUITS) {
            std::vector<int64_t> suited;
            for (int64_t i = 0; i < cells; ++i) {
                if (_poker_final_suit(i) == suit) suited.push_back(ranks[static_cast<std::size_t>(i)]);
            }
            shape.straight_flush = std::max(shape.straight_flush, longest_poker_straight(suited));
        }
    } else if (game_mode == "mahjong") {
        std::array<int64_t, 34> counts{};
        for (int64_t i = 0; i < cells; ++i) {
            // A ghost tile plays as the wild centre tile.
            const int64_t code = _cell_variant(i) == "ghost" ? MAHJONG_ZHONG : _cell_value(i);
            if (code >= 0 && code <= 33) ++counts[static_cast<std::size_t>(code)];
        }
        int64_t triples = 0;
        int64_t quads = 0;
        for (const int64_t c : counts) {
            if (c >= 2) ++shape.pairs;
            if (c >= 3) ++triples;
            if (c >= 4) ++quads;
        }
        // A kind with four copies is counted in triples as well, so the result equals the number
        // of kinds with at least three. A single set of three gives 1, which is why tiles are
        // tested against 0 below while digits and cards need 3.
        shape.most_alike = std::max(triples, quads);
        for (std::size_t code = 0; code + 2 < 27; ++code) {
            // Code 6 may start a sequence with 7 and 8, but 7 would need 9, the first code of the
            // next nine. Codes from 27 up are never part of a sequence, since the loop ends before
            // they can be reached.
            if (code % 9 > 6) continue;  // a sequence never crosses into the next suit
            if (counts[code] > 0 && counts[code + 1] > 0 && counts[code + 2] > 0) shape.run = 3;
        }
    } else {
        // Any other mode earns no growth at all, whatever the levels.
        return;
    }

    const bool alike = game_mode == "mahjong" ? shape.most_alike > 0 : shape.most_alike >= 3;
    if (pair_level > 0 && shape.pairs > 0) pair_growth_bonus += 10 * pair_level;
    if (straight_level > 0 && shape.run >= 3) straight_growth_bonus += 15 * straight_level;
    if (same_level > 0 && alike) same_growth_bonus += 20 * same_level;
    if (poker) {
        // These poker rewards come on top of the general ones and feed the same counters. With all
        // levels at 1, a run of five adds 15 + 20 = 35 to straight_growth_bonus, and a straight
        // flush another 60. Three cards alike add 20 + 25 = 45 to same_growth_bonus.
        if (poker_straight_level > 0 && shape.run >= 5) straight_growth_bonus += 20 * poker_straight_level;
        if (poker_same_level > 0 && shape.most_alike >= 3) same_growth_bonus += 25 * poker_same_level;
        if (poker_flush_level > 0 && shape.straight_flush >= 5)
            straight_growth_bonus += 60 * poker_flush_level;
    }
}

std::string ScratchGame::_apply_poker_copy_back_rewards(const std::vector<int64_t>& ranks) {
    const int64_t level = upgrade_levels.get("poker_copy_back");
    if (game_mode != "poker" || level <= 0) return "";
    // Remembers the order in which ranks first appear, so the message follows the cards on the
    // ticket and not the order of the map.
    std::vector<int64_t> order;
    IntMap<int64_t> counts;
    for (const int64_t r : ranks) {
        if (!counts.contains(r)) order.push_back(r);
        counts[r] += 1;
    }
    std::string entries;
    for (const int64_t r : order) {
        if (counts.get(r) < 2) continue;
        // A rank is rewarded once, however many copies it has. The ranks 5, 9, 5, 9, 9 at level 1
        // add one copy each for 5 and 9.
        poker_rank_bonus_copies[r] += level;
        entries += _poker_rank_text(r) + "+" + std::to_string(level);
    }
    if (entries.empty()) return "";
    return " 复写纹背加入命匣" + entries;
}

// ---- Next round and ticket price ----------------------------------------------------

int64_t ScratchGame::_ticket_price_for_round(int64_t round) const {
    if (round <= 1) return 0;  // the first ticket of a stage is the workshop's gift
    // Round 2 costs 10, round 7 costs 20, and from round 12 on the base stays at 30. The cap
    // covers only this base, not the additions below.
    int64_t price = std::min<int64_t>(30, 10 + 2 * (round - 2));
    // The order of these steps matters: the chip's surcharge comes before the doubling, so round 2
    // with one chip level and the speculator trick costs (10 + 30) * 2 = 80.
    price += 30 * upgrade_levels.get("relic_winner_chip");
    if (stage_talent_upgrades.get("stage_speculator_trick") > 0) price *= 2;
    if (stage_talent_upgrades.get("stage_operator") > 0) {
        // This can only raise the price. It makes the price depend on the gold held at the time of
        // the call: 990 gold gives 148.5, rounded up to 149.
        price = std::max(price, clamp_to_int64(std::ceil(static_cast<double>(gold) * 0.15)));
    }
    const int64_t discount = stage_talent_upgrades.get("ticket_discount");
    if (discount > 0) {
        // Formed in doubles on purpose: at three levels the factor lies just
        // below 0.4, and the price has always been floored from that.
        const double factor = 1.0 - 0.2 * static_cast<double>(discount);
        // The discount comes last and so reduces all the additions above. At three levels a price
        // of 10 becomes 3, not 4. At five levels the factor is 0 and the ticket is free; beyond
        // that it turns negative, and the max holds the price at 0.
        price = std::max<int64_t>(0, clamp_to_int64(std::floor(static_cast<double>(price) * factor)));
    }
    // A ticket is never paid for the player, whatever the levels say.
    return std::max<int64_t>(0, price);
}

void ScratchGame::_next_round() {
    // Only from the rest phase: not mid-round, not at a stage exit, not after the run.
    if (!shop_active || !round_resolved || stage_reward_shop_active || stage_talent_points > 0 ||
        run_awarded) {
        return;
    }
    // An event at this rest can cut the stage's limit to the round just
    // settled: that round was the stage's last, so the stage ends here rather
    // than dealing a round past its limit.
    if (round_index >= run_round_limit) {
        _win_game();
        return;
    }
    const int64_t next = round_index + 1;
    const int64_t price = _ticket_price_for_round(next);
    if (gold < price) {
        // Only the missing part is offered: a price of 24 with 10 gold asks for 14. Neither the
        // gold nor the round has changed, so the step can be tried again afterwards.
        _open_loan_offer_popup(price - gold);
        return;
    }
    gold -= price;
    round_index = next;
    // Interest is applied after the ticket is paid and the round counter has moved on, but before
    // the new round starts. Its text is kept and added to the log at the end.
    const std::string loan_line = _apply_loan_interest();
    _start_round();
    std::string log = _merchant_next_round_line();
    if (price > 0) log += utf8::format("\n本轮命契花费%lld灵印", ll(price));
    log += loan_line;
    _set_log(log);
}

// ---- The merchant's lines --------------------------------------------------------

std::string ScratchGame::_ticket_merchant_name() const {
    return "陆铁算盘";
}

std::string ScratchGame::_merchant_opening_line() const {
    return utf8::format(
        "%s把一张未揭命契推到你面前：第一份算命契工坊送的，揭完是你的命，未揭完可以卖给我。第二份以后，你买风"
        "险，我买差价",
        _ticket_merchant_name().c_str());
}

std::string ScratchGame::_merchant_rule_line() const {
    // The 20 percent per level and the figures 10, +2 and 30 in the text repeat the formula in
    // _ticket_price_for_round. Change both together, or the merchant will quote a wrong rule.
    const int64_t discount = stage_talent_upgrades.get("ticket_discount");
    const std::string discount_text =
        discount > 0 ? utf8::format(" 当前商会小契生效：命契价格降%lld%%", ll(20 * discount)) : std::string();
    const std::string name = _ticket_merchant_name();
    return utf8::format(
        "第一份命契由命契工坊赠送。第二份开始需要买契：第二份10灵印，之后每回合+2灵印，最高30灵印。"
        "未揭完时，%s会按当前明牌和暗格概率给预判价；"
        "他只想稳定留差价，所以报价常低于完整期望。%s",
        name.c_str(), discount_text.c_str());
}

std::string ScratchGame::_merchant_next_round_line() const {
    return utf8::format("%s敲了敲台面：新契已经摆好。买下它，你可以继续揭，也可以揭几格后拿来跟我谈价",
                        _ticket_merchant_name().c_str());
}

// ---- Discovery gates ---------------------------------------------------------------

int64_t ScratchGame::_max_discoveries_per_round() const {
    // One discovery is always granted, and each level from either source adds one: levels 2 and 1
    // allow four in a round.
    return 1 + upgrade_levels.get("extra_discovery") + _meta_level("street_contacts");
}

bool ScratchGame::_stage_blocks_exploration() const {
    return stage_talent_upgrades.get("stage_trinity_apostle") > 0 ||
           stage_talent_upgrades.get("stage_uniformity") > 0;
}

bool ScratchGame::_can_discover_this_round() const {
    return !_stage_blocks_exploration() && discovery_count_this_round < _max_discoveries_per_round();
}

std::string ScratchGame::_discovery_block_reason(bool has_event) const {
    // The first reason that applies is the one shown, and an empty text means nothing stands in
    // the way. The later checks repeat the conditions of _can_discover_this_round, so a new
    // obstacle has to be added in both places.
    if (has_event) return "先处理当前事件，处理完后才能继续探索。";
    if (stage_talent_upgrades.get("stage_trinity_apostle") > 0) return "圣三一使徒契约生效：本大关不能探索。";
    if (stage_talent_upgrades.get("stage_uniformity") > 0) return "千篇一律契约生效：本大关不能探索。";
    if (discovery_count_this_round >= _max_discoveries_per_round()) return "本回合探索次数已经用完。";
    return "";
}

bool ScratchGame::_deck_discovery_available() const {
    // In poker and mahjong this is open only in even rounds, such as 2, 4 and 6.
    if (game_mode == "poker" || game_mode == "mahjong") return round_index % 2 == 0;
    return true;
}

// ---- Regret contract ----------------------------------------------------------------

bool ScratchGame::_regret_contract_available() const {
    // After use in round 4 the contract is available again from round 7.
    return upgrade_levels.get("regret_contract") > 0 && round_index - regret_contract_last_round >= 3;
}

bool ScratchGame::_should_open_regret_contract(bool sold_after_full_reveal) const {
    // The contract is for early sales only. The confirming flag keeps the popup from opening again
    // when the sale it led to is carried out.
    if (regret_contract_confirming_sale || sold_after_full_reveal || game_mode == "mahjong") return false;
    return _regret_contract_available();
}

int64_t ScratchGame::_regret_contract_fee() const {
    // The fee is a fifth of the offer but at least 20: an offer of 250 costs 50, and any offer up
    // to 100 costs 20.
    return std::max<int64_t>(20, static_cast<int64_t>(std::round(static_cast<double>(current_offer) * 0.2)));
}

// ---- The merchant-quote tutorial -------------------------------------------------------

void ScratchGame::_maybe_open_merchant_quote_tutorial() {
    // From _on_collect_pressed, poker is in practice the mode that gets this far: scratch returns
    // here, and an unfinished mahjong ticket is turned away before any quote is made.
    if (game_mode == "scratch") return;
    _open_tutorial_once("merchant_quote", "报价不是命运",
                        "报价不是结算价，而是商人愿意为暗格里的风险付的钱。\n\n"
                        "他从已揭开的纹和暗格的概率算出一个期望，再压到自己的收购价。你可以现在卖掉锁住收益，"
                        "也可以继续揭下去。\n\n"
                        "兆头好就接着揭，牌面别扭就让他接手；讲价、藏纹和假牌，都会让这一步更有得选。");
}

}  // namespace cindermoth
