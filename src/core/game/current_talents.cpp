// The current talents popup: every lasting effect the run has gathered, in the
// status popup. Relics, items and this round's rune-table chips belong to the
// bag popup instead. Also the small record lookups the popups share.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data/catalogs.h"
#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"

namespace cindermoth {

namespace {

long long ll(int64_t v) { return static_cast<long long>(v); }

// Ids with a level above 0 in ascending text order (UTF-8 byte order is
// code-point order).
std::vector<std::pair<std::string, int64_t>> sorted_positive_levels(const LevelMap& levels) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& [id, level] : levels) {
        if (level > 0) out.emplace_back(id, level);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The record of `id` in a built _upgrade_lookup(); the popup builds that once
// for all its rows, since it merges every catalog.
Json upgrade_record(const Json& lookup, std::string_view id) {
    if (lookup.is_object()) {
        auto it = lookup.find(std::string(id));
        if (it != lookup.end() && it->is_object()) return *it;
    }
    return Json{{"id", id}, {"name", id}, {"desc", "这个效果已经写入本局，正在生效。"}};
}

Json stage_upgrade_record(const std::vector<Json>& stage_catalog, const Json& lookup, std::string_view id) {
    for (const Json& reward : stage_catalog) {
        if (jtext(reward, "id") == id) return reward;
    }
    return upgrade_record(lookup, id);
}

// The ordinary talent that shares an id with a major talent (fire_eye), or an
// empty record. The later catalog wins, as in the general lookup.
Json ordinary_talent_record(std::string_view id, const std::vector<std::vector<Json>>& catalogs) {
    Json found = Json::object();
    for (const auto& catalog : catalogs) {
        for (const Json& talent : catalog) {
            if (jtext(talent, "id") == id) found = talent;
        }
    }
    return found;
}

}  // namespace

// ---- Record lookups ---------------------------------------------------------------

Json ScratchGame::_major_talent_data(std::string_view id) const {
    for (const Json& talent : _major_talent_catalog()) {
        if (jtext(talent, "id") == id) return talent;
    }
    return Json::object();
}

bool ScratchGame::_is_relic_id(std::string_view id) {
    return id.starts_with("relic_") || id.starts_with("poker_relic_") || id.starts_with("mahjong_relic_");
}

bool ScratchGame::_is_resolved_effect_id(std::string_view id) { return id == "steady_start"; }

Json ScratchGame::_upgrade_data(std::string_view id) const { return upgrade_record(_upgrade_lookup(), id); }

Json ScratchGame::_stage_upgrade_data(std::string_view id) const {
    for (const Json& reward : _stage_reward_catalog()) {
        if (jtext(reward, "id") == id) return reward;
    }
    return _upgrade_data(id);
}

// ---- The popup --------------------------------------------------------------------

void ScratchGame::_open_current_talents_popup() {
    _open_status_popup("当前天赋", "这里显示本局已经拿到的长期效果；阶段天赋只服务下一处试炼，不是一次道具");
    _refresh_current_talents_popup();
}

void ScratchGame::_refresh_current_talents_popup() {
    bool any = false;
    const Json lookup = _upgrade_lookup();

    const Json character = _selected_character();
    if (!selected_character_id.empty() && character.is_object() && !character.empty()) {
        _add_status_section("角色天赋");
        _add_status_entry(jtext(character, "name") + jtext(character, "role"), jtext(character, "talent"), "#2f2734",
                          jtext(character, "border", "#8d78ad"), "#fff4ff");
        any = true;
    }

    if (!major_talent_id.empty()) {
        const Json major = _major_talent_data(major_talent_id);
        if (!major.empty()) {
            _add_status_section("开局强力天赋");
            _add_status_entry(jtext(major, "name", major_talent_id), jtext(major, "desc"), "#302842", "#aa89c8",
                              "#fff4ff");
            any = true;
        }
    }

    // The character's and the major talent's own effects are listed here as
    // well, under the names the general lookup gives them.
    bool run_section = false;
    for (const auto& [id, level] : sorted_positive_levels(upgrade_levels)) {
        if (_is_relic_id(id) || _is_resolved_effect_id(id)) continue;
        if (!run_section) {
            _add_status_section("局内长期效果");
            run_section = true;
        }
        Json data = upgrade_record(lookup, id);
        // The lookup names fire_eye after the major talent, whose text promises two peeks and a
        // higher base price; a level here (洛半仙's trait, a bought talent) is one peek. The major
        // talent has its own row above, so this row tells what each level gives.
        if (!_major_talent_data(id).empty()) {
            const Json ordinary = ordinary_talent_record(
                id, {catalogs::scratch_talent_catalog(), _poker_talent_catalog(), _mahjong_talent_catalog()});
            if (!ordinary.empty()) data = ordinary;
        }
        _add_status_entry(utf8::format("%s  Lv.%lld", jtext(data, "name", id).c_str(), ll(level)),
                          _upgrade_detail_text(id, data, false), "#242a36", "#7180a5", "#f0f4ff");
        any = true;
    }

    if (pair_growth_bonus > 0 || straight_growth_bonus > 0 || same_growth_bonus > 0) {
        _add_status_section("已成长结果");
        const std::pair<const char*, int64_t> growth[] = {{"对子滚利 +%lld", pair_growth_bonus},
                                                          {"顺子熟手 +%lld", straight_growth_bonus},
                                                          {"同号祭坛 +%lld", same_growth_bonus}};
        const char* const bodies[] = {"本局对子类奖励已经永久成长", "本局顺子类奖励已经永久成长",
                                      "本局同号类奖励已经永久成长"};
        for (int i = 0; i < 3; ++i) {
            if (growth[i].second <= 0) continue;
            _add_status_entry(utf8::format(growth[i].first, ll(growth[i].second)), bodies[i], "#24302b", "#83a779",
                              "#f2ffe8");
        }
        any = true;
    }

    bool stage_section = false;
    const std::vector<Json> stage_catalog = _stage_reward_catalog();
    for (const auto& [id, level] : sorted_positive_levels(stage_talent_upgrades)) {
        if (!stage_section) {
            _add_status_section("阶段天赋（下一桌临时）");
            stage_section = true;
        }
        const Json data = stage_upgrade_record(stage_catalog, lookup, id);
        _add_status_entry(utf8::format("%s  Lv.%lld", jtext(data, "name", id).c_str(), ll(level)),
                          _upgrade_detail_text(id, data, true), "#303044", "#8d8fbd", "#f2f2ff");
        any = true;
    }

    if (!any) _add_status_entry("暂无天赋", "当前还没有获得可展示的天赋效果", "#252a30", "#5a6670", "#dce6ee");
}

}  // namespace cindermoth
