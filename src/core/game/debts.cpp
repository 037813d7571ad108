// Contract debts: what falls due on each debt round, what the stage end must
// still collect, the reminder of the rest screen, and the four difficulties
// with their unlock order.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

// Index of the round in DEBT_ROUNDS, or -1 for a round that owes nothing.
int debt_round_position(int64_t round) {
    for (int i = 0; i < static_cast<int>(std::size(ScratchGame::DEBT_ROUNDS)); ++i) {
        if (ScratchGame::DEBT_ROUNDS[i] == round) return i;
    }
    return -1;
}

}  // namespace

int64_t ScratchGame::_base_debt_for_round(int64_t round) const {
    const int position = debt_round_position(round);
    int64_t base = 0;
    const Json debts = jarray(_difficulty_config(selected_difficulty), "debt");
    if (position >= 0 && !debts.empty()) {
        // Rounds past the list reuse its last entry: a lengthened stage keeps
        // paying the top debt rather than nothing.
        const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(position), debts.size() - 1);
        base = as_int(debts[index]);
    }
    // The long square-pattern stage ramps its two extra debts up.
    if (game_mode == "mahjong") {
        if (round == 25) base = static_cast<int64_t>(std::round(static_cast<double>(base) * 1.75));
        if (round == 30) base = static_cast<int64_t>(std::round(static_cast<double>(base) * 2.5));
    }
    double relief = 1.0;
    relief -= 0.05 * static_cast<double>(_meta_level("debt_relief"));
    relief -= 0.15 * static_cast<double>(stage_talent_upgrades.get("debt_buffer"));
    relief = std::max(relief, 0.35);
    const int64_t relieved = static_cast<int64_t>(std::round(static_cast<double>(base) * relief));
    return std::max<int64_t>(0, relieved + debt_extra);
}

int64_t ScratchGame::_debt_for_round(int64_t round) const {
    return std::max<int64_t>(0, _base_debt_for_round(round) - next_debt_reduction);
}

std::vector<int64_t> ScratchGame::_unpaid_casino_debt_rounds_for_stage() const {
    std::vector<int64_t> rounds;
    for (const int64_t r : DEBT_ROUNDS) {
        if (r <= round_index && !paid_debt_rounds.get(r, false)) rounds.push_back(r);
    }
    return rounds;
}

int64_t ScratchGame::_casino_debt_total_for_rounds(const std::vector<int64_t>& rounds) const {
    int64_t total = 0;
    bool first = true;
    for (const int64_t r : rounds) {
        // The one-time reduction can only ever lighten one debt.
        const int64_t reduction = first ? next_debt_reduction : 0;
        total += std::max<int64_t>(0, _base_debt_for_round(r) - reduction);
        first = false;
    }
    return total;
}

Json ScratchGame::_settle_stage_debts_before_reward(const std::string& stage_name) {
    const std::vector<int64_t> rounds = _unpaid_casino_debt_rounds_for_stage();
    int64_t casino = _casino_debt_total_for_rounds(rounds);
    // An unpaid round's debt already holds debt_extra and with it any carried
    // shortfall. Without one, a shortfall carried on the stage's last debt
    // round (a stage shortened or lengthened by events) would never be asked
    // for again, so the stage end collects it here.
    if (rounds.empty()) casino += std::max<int64_t>(0, carried_debt_uncharged);
    const int64_t loan = std::max<int64_t>(0, loan_balance);
    const int64_t due = casino + loan;
    Json result = Json::object();
    if (due <= 0) {
        result["ok"] = true;
        result["casino"] = 0;
        result["loan"] = 0;
        return result;
    }
    if (gold < due) {
        result["ok"] = false;
        result["casino"] = casino;
        result["loan"] = loan;
        _game_over(utf8::format(
            "%s阶段结算失败：命契工坊契约需%lld灵印，黑伞高息契需%lld灵印，共需%lld灵印，你只有%lld灵印",
            stage_name.c_str(), static_cast<long long>(casino), static_cast<long long>(loan),
            static_cast<long long>(due), static_cast<long long>(gold)));
        return result;
    }
    gold -= casino;
    for (const int64_t r : rounds) paid_debt_rounds.set(r, true);
    if (!rounds.empty() && next_debt_reduction > 0) next_debt_reduction = 0;
    carried_debt_uncharged = 0;
    gold -= loan;
    loan_balance = 0;
    result["ok"] = true;
    result["casino"] = casino;
    result["loan"] = loan;
    return result;
}

int64_t ScratchGame::_next_unpaid_debt_round() const {
    for (const int64_t r : DEBT_ROUNDS) {
        if (r >= round_index && !paid_debt_rounds.get(r, false)) return r;
    }
    return 0;
}

std::string ScratchGame::_shop_guidance_line() const {
    const int64_t next = _next_unpaid_debt_round();
    if (next > 0) {
        return utf8::format(
            "账房提醒：第 %lld 回合需交付 %lld 灵印。灵印宽裕时买天赋，临近契期时先留足周转。",
            static_cast<long long>(next), static_cast<long long>(_debt_for_round(next)));
    }
    return "休整不是奖励页，而是构筑页：买天赋、打听事件、整理道具，下一份契才会更像你的命阵";
}

std::vector<std::string> ScratchGame::_difficulty_order() const {
    return {"easy", "normal", "hard", "nightmare"};
}

int64_t ScratchGame::_difficulty_rank(std::string_view id) const {
    return jint(_difficulty_config(id), "rank", 0);
}

int64_t ScratchGame::_max_difficulty_rank() const {
    int64_t best = 0;
    for (const auto& id : _difficulty_order()) best = std::max(best, _difficulty_rank(id));
    return best;
}

bool ScratchGame::_is_difficulty_unlocked(std::string_view id) const {
    return _difficulty_rank(id) <= highest_unlocked_difficulty_rank;
}

std::string ScratchGame::_highest_unlocked_difficulty_name() const {
    std::string best_id = "easy";
    int64_t best_rank = -1;
    for (const auto& id : _difficulty_order()) {
        const int64_t rank = _difficulty_rank(id);
        if (_is_difficulty_unlocked(id) && rank > best_rank) {
            best_rank = rank;
            best_id = id;
        }
    }
    return jtext(_difficulty_config(best_id), "name");
}

std::string ScratchGame::_difficulty_unlock_hint(std::string_view id) const {
    const int64_t rank = _difficulty_rank(id);
    if (rank <= 0) return "默认解锁";
    for (const auto& other : _difficulty_order()) {
        if (_difficulty_rank(other) == rank - 1) {
            return utf8::format("完整通关%s难度后解锁", jtext(_difficulty_config(other), "name").c_str());
        }
    }
    return "完整通关前一档难度后解锁";
}

Json ScratchGame::_unlock_next_difficulty_after_win(bool write_progress) {
    Json result = Json::object();
    result["unlocked"] = false;
    result["name"] = "";
    const int64_t played = _difficulty_rank(selected_difficulty);
    // Clearing an easier difficulty again opens nothing new.
    if (played < highest_unlocked_difficulty_rank || played >= _max_difficulty_rank()) return result;
    highest_unlocked_difficulty_rank += 1;
    if (write_progress) _save_progress();
    for (const auto& id : _difficulty_order()) {
        if (_difficulty_rank(id) == highest_unlocked_difficulty_rank) {
            result["name"] = jtext(_difficulty_config(id), "name");
            break;
        }
    }
    result["unlocked"] = true;
    return result;
}

}  // namespace cindermoth
