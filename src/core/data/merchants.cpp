#include "core/data/merchants.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/platform/global_random.h"
#include "core/platform/utf8.h"

namespace cindermoth::merchants {

namespace {

// Wares on a stall; the rest of the pool stays in the box.
constexpr size_t kItemOffers = 3;
constexpr int64_t kStallWeight = 135;

// The items that work at every table and still earn their place at the rune table.
constexpr std::array<std::string_view, 4> kRuneTableCommonItems = {"peek_lamp", "price_note", "debt_charm",
                                                                  "credit_ticket"};

constexpr const char* kBagFullLine = "你的背包已经满了，得先用掉一些道具，才能再买新的。";
// The rune table's paper deals go through with a full bag: only its wares need room.
constexpr const char* kBagFullWaresLine = "你的背包已经满了：道具得先用掉一些才能再买，纸上的买卖不占背包。";

bool is_rune_table_item(std::string_view id) {
    return id.substr(0, 6) == "poker_";
}

std::string stall_title(const std::string& kind) {
    return kind == "fixed" ? "旧货郎的小木箱" : "路过的旧货摊";
}

// A stall that sells wares ends its description with a word on the full bag.
std::string with_bag_note(std::string desc, bool bag_full, const char* line) {
    if (bag_full) desc += line;
    return desc;
}

std::string digit_stall_desc(bool bag_full) {
    return with_bag_note(
        "陆铁算盘还没开口，一个背着木箱的旧货郎先在桌上敲了两下：“命契看运气，道具看胆子。”"
        "他说买下的道具会放在桌边的道具栏里，等你下一回合揭契时取用，用过一次便化成灰。",
        bag_full, kBagFullLine);
}

std::string card_stall_desc(bool bag_full) {
    return with_bag_note(
        "旧货郎背着木箱挤到桌边，箱里的东西更像牌桌上的家伙：看纹的镜子、重洗的纹券、镀金的印章。"
        "箱底还压着几张薄纸，写着关于契约印和讨价还价的买卖。",
        bag_full, kBagFullWaresLine);
}

// The tile table's stall carries no tools at all, only the four paper deals,
// and none of them goes into the bag: a full bag is no concern of it.
std::string tile_stall_desc() {
    return "旧货郎背着木箱挤到桌边，箱子却是空的：方纹台上用不着镜子和纹券。"
           "他只从袖里抽出四张薄纸：清契封条、命纹线索、议价凭条，最后一张写着“赊来的一袋印封”，都是关于契约印和讨价还价的买卖。";
}

std::string item_offer_result(const Json& item, int64_t carry_limit, int64_t inventory_count) {
    return utf8::format("%s 最多携带%lld件；当前%lld件。", jtext(item, "desc").c_str(),
                        static_cast<long long>(carry_limit), static_cast<long long>(inventory_count));
}

Json item_offer(const Json& item, int64_t carry_limit, int64_t inventory_count) {
    const int64_t price = jint(item, "price");
    return Json{
        {"text", utf8::format("购买%s（%lld灵印）", jtext(item, "name").c_str(), static_cast<long long>(price))},
        {"result", item_offer_result(item, carry_limit, inventory_count)},
        {"effects", Json{{"gold", -price}, {"item", jtext(item, "id")}}},
    };
}

Json leave_choice() {
    // Empty effects and "暂时" / "不买" in the caption are what tell the event
    // flow that this choice closes the stall.
    return Json{{"text", "暂时不买"}, {"result", "你按住钱袋，向旧货郎点点头，离开了货摊。"}, {"effects", Json::object()}};
}

std::vector<Json> card_table_deals() {
    return {
        Json{{"text", "清契封条（45灵印）"},
             {"result", "契约印-90。"},
             {"effects", Json{{"gold", -45}, {"debt_extra", -90}}}},
        Json{{"text", "命纹线索（70灵印）"},
             {"result", "本阶段结束时多得1点临时天赋点。"},
             {"effects", Json{{"gold", -70}, {"stage_points", 1}}}},
        Json{{"text", "议价凭条（35灵印）"},
             {"result", "陆铁算盘之后的报价会更好一些。"},
             {"effects", Json{{"gold", -35}, {"upgrade", Json{{"merchant_bonus", 1}}}}}},
        Json{{"text", "赊来的一袋印封"},
             {"result", "立刻得到80灵印，契约印+105。"},
             {"effects", Json{{"gold", 80}, {"debt_extra", 105}}}},
    };
}

// Up to three offers from a freshly shuffled pool. The process-wide source
// shuffles the wares, so the run's own generator is left untouched.
void add_item_offers(Json& choices, std::vector<Json> pool, int64_t carry_limit, int64_t inventory_count) {
    global_shuffle(pool);
    const size_t count = std::min(pool.size(), kItemOffers);
    for (size_t i = 0; i < count; ++i) choices.push_back(item_offer(pool[i], carry_limit, inventory_count));
}

}  // namespace

std::vector<int64_t> fixed_item_merchant_rounds() {
    return {4, 11, 18, 25};
}

std::vector<Json> item_merchant_pool(const std::string& game_mode, const std::vector<Json>& item_catalog) {
    std::vector<Json> pool;
    if (game_mode == "mahjong") return pool;
    const bool rune_table = game_mode == "poker";
    for (const Json& item : item_catalog) {
        const std::string id = jtext(item, "id");
        if (id.empty()) continue;
        const bool wanted =
            rune_table ? is_rune_table_item(id) ||
                             std::find(kRuneTableCommonItems.begin(), kRuneTableCommonItems.end(), id) !=
                                 kRuneTableCommonItems.end()
                       : !is_rune_table_item(id);
        if (wanted) pool.push_back(item);
    }
    return pool;
}

Json item_merchant_event(const std::string& kind, const std::vector<Json>& item_catalog, int64_t carry_limit,
                         int64_t inventory_count) {
    Json choices = Json::array();
    add_item_offers(choices, item_merchant_pool("scratch", item_catalog), carry_limit, inventory_count);
    choices.push_back(leave_choice());
    return Json{
        {"id", "item_merchant_" + kind},
        {"title", stall_title(kind)},
        {"desc", digit_stall_desc(inventory_count >= carry_limit)},
        {"weight", kStallWeight},
        {"choices", std::move(choices)},
    };
}

Json travelling_merchant_event(const std::string& kind, const std::string& game_mode,
                               const std::vector<Json>& item_catalog, int64_t carry_limit, int64_t inventory_count) {
    if (game_mode != "poker" && game_mode != "mahjong") {
        return item_merchant_event(kind, item_catalog, carry_limit, inventory_count);
    }
    Json choices = Json::array();
    if (game_mode == "poker") {
        add_item_offers(choices, item_merchant_pool(game_mode, item_catalog), carry_limit, inventory_count);
    }
    for (Json& deal : card_table_deals()) choices.push_back(std::move(deal));
    choices.push_back(leave_choice());
    return Json{
        {"id", "travelling_merchant_" + kind},
        {"title", stall_title(kind)},
        {"desc", game_mode == "mahjong" ? tile_stall_desc() : card_stall_desc(inventory_count >= carry_limit)},
        {"weight", kStallWeight},
        {"choices", std::move(choices)},
    };
}

void restate_item_count(Json& offer, const std::vector<Json>& item_catalog, int64_t carry_limit,
                        int64_t inventory_count) {
    if (!offer.is_object()) return;
    const std::string id = jtext(jobject(offer, "effects"), "item");
    if (id.empty()) return;
    for (const Json& item : item_catalog) {
        if (jtext(item, "id") != id) continue;
        // Only a line the stall wrote itself carries the count to restate.
        if (jtext(offer, "result").starts_with(jtext(item, "desc") + " 最多携带")) {
            offer["result"] = item_offer_result(item, carry_limit, inventory_count);
        }
        return;
    }
}

}  // namespace cindermoth::merchants
