// Most encounters were written for the digit table and are reused at the card
// tables. At the square-pattern table a reward for poker cards, poker talents,
// rerolls or tools that only work on digits or cards would be a dead button,
// so such choices are dropped, and a lucky draw keeps only what works there.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/discovery_catalog.h"
#include "core/data/events.h"
#include "core/game/record_view.h"
#include "core/platform/utf8.h"

namespace cindermoth::events {

namespace {

bool non_empty_array(const Json& effects, std::string_view key) {
    const Json list = jarray(effects, key);
    return list.is_array() && !list.empty();
}

// What else a rewritten draw costs or gives, said after its sentence.
std::vector<std::string> cost_terms(const Json& effects) {
    std::vector<std::string> terms;
    const int64_t gold = jint(effects, "gold");
    if (gold < 0) terms.push_back(utf8::format("支付%lld灵印", static_cast<long long>(-gold)));
    if (gold > 0) terms.push_back(utf8::format("获得%lld灵印", static_cast<long long>(gold)));
    const int64_t debt = jint(effects, "debt_extra");
    if (debt != 0) terms.push_back(utf8::format("契约印%+lld", static_cast<long long>(debt)));
    return terms;
}

// The labels of a pool, each once, in pool order, joined by "、".
std::string pool_labels(const std::vector<std::string>& ids) {
    std::vector<std::string> labels;
    for (const std::string& id : ids) {
        std::string label = _mahjong_upgrade_label(id);
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(std::move(label));
    }
    std::string joined;
    for (const std::string& label : labels) {
        if (!joined.empty()) joined += "、";
        joined += label;
    }
    return joined;
}

std::string count_in_words(int64_t n) {
    static constexpr std::array<const char*, 7> kWords = {"零", "一", "两", "三", "四", "五", "六"};
    if (n >= 0 && n < static_cast<int64_t>(kWords.size())) return kWords[static_cast<std::size_t>(n)];
    return std::to_string(n);
}

// The generated draw sentence replaces the whole result, so it says how many
// picks the draw makes and, after it, what else the choice costs or gives.
std::string pool_result(const std::vector<std::string>& ids, const Json& effects) {
    const std::vector<std::string> terms = cost_terms(effects);
    const int64_t picks = jint(effects, "random_upgrade_count", 1);
    std::string sentence;
    if (picks > 1) {
        sentence = utf8::format("从%s中随机获得%s门不同的方纹小天赋", pool_labels(ids).c_str(),
                                count_in_words(picks).c_str());
        for (const std::string& term : terms) sentence += "；" + term;
        return sentence + "。";
    }
    sentence = _mahjong_random_upgrade_result_text(ids);
    for (std::size_t i = 0; i < terms.size(); ++i) sentence += (i == 0 ? "" : "；") + terms[i];
    if (!terms.empty()) sentence += "。";
    return sentence;
}

// The base-value talent goes by the square-pattern table's own name there.
void with_table_talent_names(Json& choice) {
    static const std::string digit_name = "镀金拓印层";
    static const std::string tile_name = "镀金纹面";
    std::string result = jtext(choice, "result");
    for (std::size_t at = result.find(digit_name); at != std::string::npos;
         at = result.find(digit_name, at + tile_name.size())) {
        result.replace(at, digit_name.size(), tile_name);
    }
    if (jhas(choice, "result")) choice["result"] = result;
}

}  // namespace

bool _is_mahjong_safe_item(std::string_view id) {
    return id.empty() || id == "debt_charm" || id == "credit_ticket" || id == "peek_lamp" ||
           id == "price_note";
}

bool _is_mahjong_safe_upgrade(std::string_view id) {
    return !id.starts_with("poker_") && id != "reroll" && id != "last_cut";
}

bool _choice_has_mahjong_blocked_item(const Json& choice) {
    const Json effects = jobject(choice, "effects");
    if (!_is_mahjong_safe_item(jtext(effects, "item"))) return true;
    for (const Json& entry : jarray(effects, "items")) {
        const std::string id = entry.is_object() ? jtext(entry, "id") : as_text(entry);
        if (!_is_mahjong_safe_item(id)) return true;
    }
    return false;
}

bool _choice_has_mahjong_blocked_upgrade(const Json& choice) {
    const Json effects = jobject(choice, "effects");
    const Json upgrades = jobject(effects, "upgrade");  // items() must not outlive what it walks
    for (const auto& [id, level] : upgrades.items()) {
        (void)level;
        if (!_is_mahjong_safe_upgrade(id)) return true;
    }
    return non_empty_array(effects, "poker_cards") || non_empty_array(effects, "poker_special_cards") ||
           non_empty_array(effects, "poker_remove_cards");
}

Json _sanitize_choice_for_mahjong(const Json& choice) {
    if (!choice.is_object()) return Json::object();
    if (_choice_has_mahjong_blocked_item(choice) || _choice_has_mahjong_blocked_upgrade(choice)) {
        return Json::object();
    }
    Json copy = choice;
    with_table_talent_names(copy);
    const Json effects = jobject(choice, "effects");
    const Json pool = jarray(effects, "random_upgrade_pool");
    if (pool.empty()) return copy;
    Json kept = Json::array();
    std::vector<std::string> kept_ids;
    for (const Json& entry : pool) {
        const std::string id = as_text(entry);
        if (!_is_mahjong_safe_upgrade(id)) continue;
        kept.push_back(entry);
        kept_ids.push_back(id);
    }
    if (kept.empty()) return Json::object();
    Json fitted = effects;
    fitted["random_upgrade_pool"] = kept;
    const int64_t count = jint(effects, "random_upgrade_count", 1);
    fitted["random_upgrade_count"] = std::min<int64_t>(count, static_cast<int64_t>(kept.size()));
    // Every draw at this table reads alike, whether or not it lost entries;
    // one that lost none keeps its own effects.
    copy["result"] = pool_result(kept_ids, fitted);
    if (kept.size() == pool.size()) return copy;
    copy["effects"] = std::move(fitted);
    return copy;
}

std::string _mahjong_upgrade_label(std::string_view id) {
    if (id == "merchant_hint_small" || id == "merchant_hint" || id == "merchant_bonus" ||
        id == "merchant_friend") {
        return "报价";
    }
    if (id == "next_reroll") return "下回合重拓";
    if (id == "base_value") return "底分";
    if (id == "pair_bonus" || id == "mahjong_pair_bonus" || id == "mahjong_seven_pairs") return "对子";
    if (id == "straight_bonus" || id == "mahjong_sequence_bonus") return "顺子";
    if (id == "same_bonus" || id == "mahjong_triplet_bonus") return "刻子";
    if (id == "fire_eye") return "偷看";
    if (id.starts_with("mahjong_")) return "方纹";
    return "通用";
}

std::string _mahjong_random_upgrade_result_text(const std::vector<std::string>& ids) {
    return utf8::format("随机获得方纹小天赋：%s之一。", pool_labels(ids).c_str());
}

Json sanitize_event_for_mode(const Json& event, std::string_view mode) {
    if (!event.is_object()) return Json::object();
    if (mode != "mahjong") return event;
    Json copy = event;
    Json kept = Json::array();
    for (const Json& choice : jarray_view(event, "choices")) {
        if (!choice.is_object()) continue;
        Json fit = _sanitize_choice_for_mahjong(choice);
        if (!fit.empty()) kept.push_back(std::move(fit));
    }
    if (kept.empty()) return Json::object();
    copy["choices"] = std::move(kept);
    return copy;
}

}  // namespace cindermoth::events
