// One name and one description for every effect id a run can hold, whatever
// granted it; and the popup in which a paid talent is chosen.

#include "core/data/catalogs.h"
#include "core/data/story_text.h"
#include "core/data/talent_catalogs.h"
#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

constexpr const char* kTalentPopupTitle = "选择一个天赋";
constexpr const char* kTalentPopupHint = "命运凭印已经付出，三张契券只能带走一张";

struct DirectRecord {
    const char* id;
    const char* name;
    const char* desc;
};

// Effects that events and layer contracts grant without any catalog behind them.
constexpr DirectRecord kDirectRecords[] = {
    {"merchant_hint_small", "台边小消息", "商人的报价提高3%。"},
    {"merchant_hint", "台边情报", "商人的报价提高5%。"},
    {"stage_trinity_apostle", "圣三一使徒", "本阶段数字3出现的概率约为88%；本阶段不能探索。"},
    {"stage_arrogance", "狂妄", "本阶段不能窥探、不能重拓、不能提前卖出；完整结算收益翻倍。"},
    {"stage_operator", "操盘手", "本阶段假面数字会改写真实数字；之后的命契票价至少为当前灵印的15%。"},
    {"stage_speculator_trick", "投机者的把戏", "本阶段每张命契多一格；命契票价翻倍。"},
    {"stage_butterfly_dream", "庄周梦蝶", "本阶段已揭开的数字可以重拓；每用一次，虚空格的概率提高5%。"},
    {"stage_uniformity", "千篇一律", "本阶段只计同号，每个数字也算作它两旁的相邻数；本阶段不能探索。"},
};

Json with_id_name_desc(std::string_view id, std::string name, std::string desc) {
    return Json{{"id", id}, {"name", std::move(name)}, {"desc", std::move(desc)}};
}

}  // namespace

void ScratchGame::_merge_upgrade_catalog(Json& lookup, const std::vector<Json>& catalog, bool overwrite) {
    if (!lookup.is_object()) lookup = Json::object();
    for (const auto& record : catalog) {
        const std::string id = jtext(record, "id");
        if (id.empty()) continue;
        if (overwrite || !lookup.contains(id)) lookup[id] = record;
    }
}

Json ScratchGame::_upgrade_lookup() const {
    Json lookup = Json::object();
    // The later talent catalog wins a shared id: merchant_bonus shows the
    // rune table's record, base_value the square-pattern table's.
    _merge_upgrade_catalog(lookup, catalogs::scratch_talent_catalog(), true);
    _merge_upgrade_catalog(lookup, _poker_talent_catalog(), true);
    _merge_upgrade_catalog(lookup, _mahjong_talent_catalog(), true);
    // Stage rewards that reuse a mahjong talent's id keep the talent's record.
    for (const char* mode : {"scratch", "poker", "mahjong"}) {
        _merge_upgrade_catalog(lookup, catalogs::stage_reward_catalog(mode), false);
    }
    _merge_upgrade_catalog(lookup, catalogs::relic_catalog(), true);
    for (const auto& direct : kDirectRecords) {
        lookup[direct.id] = with_id_name_desc(direct.id, direct.name, direct.desc);
    }

    for (const auto& character : _character_catalog()) {
        const Json effects = jobject(character, "effects");
        if (!effects.is_object()) continue;
        for (const auto& [effect_id, level] : effects.items()) {
            if (lookup.contains(effect_id)) continue;
            lookup[effect_id] =
                with_id_name_desc(effect_id, utf8::format("%s的角色效果", jtext(character, "name").c_str()),
                                  jtext(character, "talent"));
        }
    }

    // A major talent's own id names the major talent itself, even where an
    // ordinary talent has the same id (fire_eye).
    for (const auto& major : _major_talent_catalog()) {
        const std::string id = jtext(major, "id");
        if (!id.empty()) lookup[id] = major;
        const Json effects = jobject(major, "effects");
        if (!effects.is_object()) continue;
        for (const auto& [effect_id, level] : effects.items()) {
            if (lookup.contains(effect_id)) continue;
            lookup[effect_id] = with_id_name_desc(
                effect_id, utf8::format("%s的分支效果", jtext(major, "name").c_str()), jtext(major, "desc"));
        }
    }
    return lookup;
}

std::string ScratchGame::_upgrade_detail_text(std::string_view /*id*/, const Json& data, bool temporary) {
    std::string desc = jtext(data, "desc");
    if (desc.empty()) desc = "这个效果已经写入本局，正在生效";
    const char* tag = temporary ? "阶段临时效果" : "本局长期效果";
    return utf8::format("%s\n类型：%s", desc.c_str(), tag);
}

std::string ScratchGame::_round_bonus_name(std::string_view id) {
    if (id == "poker_item_straight_chip") return "顺路凭印";
    if (id == "poker_item_pair_chip") return "成双凭印";
    if (id == "poker_item_flush_chip") return "同花凭印";
    if (id == "poker_item_all_in_chip") return "孤契凭印";
    return std::string(id);
}

void ScratchGame::_build_talent_popup() {
    ui.talent_popup.visible = false;
    ui.talent_popup.title = kTalentPopupTitle;
    ui.talent_popup.hint = kTalentPopupHint;
    ui.talent_popup.content.clear();
    ui.talent_popup.actions.clear();
}

bool ScratchGame::_open_talent_popup(const std::vector<Json>& options) {
    // With no card to press the popup could never be left again.
    if (options.empty()) return false;
    // The stage-reward shop borrows this popup and may have changed both.
    ui.talent_popup.title = kTalentPopupTitle;
    ui.talent_popup.hint = kTalentPopupHint;
    ui.talent_popup.content.clear();
    ui.talent_popup.actions.clear();
    for (const auto& talent : options) ui.talent_popup.content.add(_talent_choice_card(talent));
    ui.talent_popup.visible = true;
    return true;
}

void ScratchGame::_close_talent_popup() {
    ui.talent_popup.visible = false;
}

Entry ScratchGame::_talent_choice_card(const Json& talent) const {
    const std::string name = jtext(talent, "name");
    const std::string lore = _talent_lore_text(talent);
    const std::string desc = jtext(talent, "desc");
    Entry card = entries::button(utf8::format("%s\n来源%s\n效果%s", name.c_str(), lore.c_str(), desc.c_str()),
                                 entries::look("contract", "#fff0cf", 14, 126),
                                 Action::with_record("_apply_talent", talent));
    card.title = name;
    card.body = utf8::format("来源%s\n效果%s", lore.c_str(), desc.c_str());
    return card;
}

std::string ScratchGame::_talent_lore_text(const Json& talent) const {
    return story_text::talent_lore_text(talent, game_mode);
}

}  // namespace cindermoth
