/*
 * Holds the one-use items as a compile-time table and serves them as Json records. The records are
 * made once, on first use, and every later call hands out references to that shared list. Lookups
 * scan the table by id and use the row's position to find its record, so the table and the list
 * must stay in the same order.
 */
#include "core/data/items.h"

#include <array>
#include <cstdint>

namespace cindermoth::items {

namespace {

struct ItemRow {
    const char* id;
    const char* name;
    int64_t price;  // what a merchant charges; half of it comes back on a discard
    const char* desc;
};

// The seven items of every table first, then the rune table's nineteen.
constexpr std::array<ItemRow, 26> kItems = {{
    {"peek_lamp", "透光灯", 18, "立刻偷看2个未揭开的暗格。"},
    {"guide_powder", "引路粉", 24, "本轮暗格更容易补出相邻数字。"},
    {"gold_brush", "金粉刷", 30, "本轮命契结算价格额外+80。"},
    {"price_note", "压价契据", 28, "本轮提前卖出报价额外提高20%。"},
    {"pair_magnet", "对子磁石", 26, "把1个暗格牵引成已揭数字之一，并提前看见它。"},
    {"debt_charm", "清债符", 35, "下一次契约印降低90。"},
    {"credit_ticket", "赊账券", 0, "立刻获得45灵印，但后续契约印增加60。"},
    {"poker_peek_mirror", "透光镜", 24, "符纹模式：选择1张未揭纹，看完整纹面但不算揭开。"},
    {"poker_gold_stamp", "金边印章", 42, "符纹模式：选择1张已揭纹，变成金纹。"},
    {"poker_score_glaze", "白芯釉", 46, "符纹模式：选择1张已揭纹，变成高分纹，基础分按自身点数翻倍。"},
    {"poker_suit_ink_item", "换花墨水", 36, "符纹模式：选择1张已揭纹，改变它的结算花色。"},
    {"poker_rank_up_item", "升点刻笔", 34, "符纹模式：选择1张已揭纹，点数+1。"},
    {"poker_rank_down_item", "降点刻笔", 30, "符纹模式：选择1张已揭纹，点数-1。"},
    {"poker_wild_corner", "万能裂角", 52,
     "符纹模式：选择1张已揭纹，本轮临时变成鬼纹，并由你指定点数和花色。"},
    {"poker_mulligan", "重洗纹券", 34, "符纹模式：重抽所有还没揭开的普通暗纹，封印纹不动。"},
    {"poker_single_reroll", "单纹退换券", 26, "符纹模式：选择1张未揭纹重抽。"},
    {"poker_straight_chip", "顺路凭印", 35, "符纹模式：本轮顺子、同花顺倍率+20%。"},
    {"poker_pair_chip", "成双凭印", 35, "符纹模式：本轮对子、连对、三同倍率+20%。"},
    {"poker_flush_chip", "同花凭印", 35, "符纹模式：本轮同花倍率+20%。"},
    {"poker_all_in_chip", "孤契凭印", 38, "符纹模式：本轮不能提前卖出，完整揭完收益+35%。"},
    {"poker_trim_knife", "削纹刀", 38, "符纹模式：从随机5道纹里选择1张，删除一份复制。"},
    {"poker_copy_paper", "复写纸", 40, "符纹模式：选择1张已揭纹，往命匣加入1张同点同花复制。"},
    {"poker_gold_copy_paper", "镀金复写纸", 58, "符纹模式：选择1张已揭纹，往命匣加入1张同点同花金纹。"},
    {"poker_fusion_ticket", "合纹券", 55, "符纹模式：随机展示5道纹，选择2张合成1张高分纹。"},
    {"poker_face_pack_item", "人物纹补包", 32, "符纹模式：向命匣加入随机J/Q/K。"},
    {"poker_low_pack_item", "小纹补包", 28, "符纹模式：向命匣加入随机A-5。"},
}};

Json item_record(const ItemRow& row) {
    return Json{{"id", row.id}, {"name", row.name}, {"price", row.price}, {"desc", row.desc}};
}

// Compares text, not pointers, and returns a pointer into kItems so that item_data can turn it
// into an index. Null means no row has the id.
const ItemRow* find_row(std::string_view id) {
    for (const auto& row : kItems) {
        if (id == row.id) return &row;
    }
    return nullptr;
}

}  // namespace

// Built once and shared: every refresh of the item bag reads them.
const std::vector<Json>& item_catalog() {
    // Kept in row order with nothing skipped, because item_data relies on record n belonging to
    // row n.
    static const std::vector<Json> catalog = [] {
        std::vector<Json> out;
        out.reserve(kItems.size());
        for (const auto& row : kItems) out.push_back(item_record(row));
        return out;
    }();
    return catalog;
}

const Json& item_data(std::string_view id) {
    static const Json none = Json::object();
    const ItemRow* row = find_row(id);
    // Subtracting the start of the table gives the row number: "gold_brush" is row 2, so its
    // record is item_catalog()[2]. The empty object is static too, so the returned reference stays
    // valid on either path.
    return row ? item_catalog()[static_cast<std::size_t>(row - kItems.data())] : none;
}

// The empty test only saves a scan, as no row has an empty id.
bool is_known_item(std::string_view id) {
    return !id.empty() && find_row(id) != nullptr;
}

// Looks at the prefix alone, so an id the catalog lacks still passes if it begins with "poker_".
// Shorter ids are fine, because substr stops at the end of the text.
bool is_poker_item(std::string_view id) {
    return id.substr(0, 6) == "poker_";
}

}  // namespace cindermoth::items
