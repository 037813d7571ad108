/*
 * Pins down how a run is written to its file, read back and resumed, and what becomes of a file
 * that is damaged or holds values play could not produce. fill_run moves the run's fields off
 * their defaults, _auto_save_run writes them, and another ScratchGame over the same directory
 * reads them with _load_run_save or goes on to a screen with _continue_saved_game. Two games are
 * compared through _run_save_data, the record of what is stored. A readable file replaces what is
 * in memory, with bad values bounded or dropped, while an unreadable one leaves memory alone and
 * is set aside under another name at the next save or clearing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/atomic_file.h"
#include "core/platform/config_file.h"
#include "core/platform/global_random.h"
#include "game_fixture.h"
#include "test_support.h"

namespace cindermoth {
namespace {

using testing::fixture;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// The file's keys, in the order the file holds them.
const std::vector<std::string> kRunKeys = {
    "version", "rng_state", "selected_difficulty", "game_mode", "round_index", "run_round_limit", "gold",
    "loan_unlocked", "loan_balance", "loan_limit_bonus", "talent_purchases", "debt_extra", "paid_debt_rounds",
    "run_awarded", "completed_stage_count", "stage_talent_points", "pending_stage_talent_points",
    "stage_talent_upgrades", "paid_talent_upgrades", "stage_reward_shop_active", "stage_gold_converted",
    "stage_conversion_gold", "stage_conversion_points", "discovery_used_this_round", "discovery_count_this_round",
    "layer_contract_seen_rounds", "regret_contract_last_round", "regret_contract_confirming_sale",
    "event_seen_counts", "fixed_item_merchant_seen_rounds", "pending_linked_events", "stranger_loan_active",
    "stranger_loan_due_round", "stranger_loan_amount", "stranger_loan_name", "item_inventory", "item_offer_bonus",
    "item_gold_dust_bonus", "item_straight_paving_bonus", "next_debt_reduction", "next_round_peek_bonus",
    "next_round_reroll_bonus", "winner_chip_bonus", "major_talent_id", "major_talent_options",
    "selected_character_id", "talent_intro_seen", "fast_story_mode", "tutorial_seen", "character_story_seen",
    "character_story_flags", "character_truth_score", "cell_values", "card_suits", "card_variants",
    "suit_peeked_cells", "revealed_cells", "peeked_cells", "hidden_from_merchant", "merchant_overrides",
    "merchant_suit_overrides", "poker_final_rank_overrides", "poker_final_suit_overrides", "scratched_count",
    "mask_uses_left", "hide_uses_left", "poker_suit_ink_used", "poker_rank_up_used", "poker_rank_down_used",
    "poker_fake_used", "poker_round_bonus_upgrades", "poker_rank_bonus_copies", "poker_card_bonus_copies",
    "poker_card_removed_copies", "poker_special_card_copies", "poker_tail_reroll_used", "poker_mark_rank",
    "poker_favored_suit", "mahjong_wall", "mahjong_phase", "mahjong_score_ghost_active", "last_cut_bonus",
    "parity_target", "current_offer", "current_expected_value", "current_combo_name", "current_true_prize",
    "payout_breakdown_title", "payout_breakdown_total", "payout_breakdown_entries", "merchant_offer_visible",
    "negotiation_used", "merchant_bargain_bonus", "round_resolved", "shop_active", "rerolls_left",
    "upgrade_levels", "between_round_event", "between_round_event_resolved", "story_popup_seen_round",
    "pair_growth_bonus", "straight_growth_bonus", "same_growth_bonus", "carried_debt_uncharged"};

// A run in the middle of a round, with every stored field away from its default.
void fill_run(ScratchGame& g, const std::string& mode) {
    // Without a table on show _auto_save_run writes nothing, so the tests that save after fill_run
    // depend on this line.
    g.ui.game_root.visible = true;
    g.rng.set_state(0xF3A5C2E1D4B69788ULL);  // above 2^63: must survive exactly
    g.selected_difficulty = "hard";
    g.game_mode = mode;
    g.round_index = 7;
    // 32 lies above the 30 rounds that a loaded mahjong run is raised to, so the limit comes
    // through a round trip unchanged.
    g.run_round_limit = mode == "mahjong" ? 32 : 22;
    g.gold = 345;
    g.loan_unlocked = true;
    g.loan_balance = 120;
    g.loan_limit_bonus = 50;
    g.talent_purchases = 2;
    g.debt_extra = 15;
    g.carried_debt_uncharged = 15;
    g.paid_debt_rounds.set(5, true);
    g.run_awarded = false;
    g.completed_stage_count = mode == "scratch" ? 0 : (mode == "poker" ? 1 : 2);
    g.stage_talent_points = 0;
    g.pending_stage_talent_points = 1;
    g.stage_talent_upgrades.set("debt_buffer", 1);
    g.paid_talent_upgrades.set("reroll", 1);
    g.stage_gold_converted = true;
    g.stage_conversion_gold = 400;
    g.stage_conversion_points = 2;
    g.discovery_used_this_round = true;
    g.discovery_count_this_round = 1;
    // The key joins table and round, as in poker_5.
    g.layer_contract_seen_rounds.set(mode + "_5", true);
    g.regret_contract_last_round = 3;
    g.event_seen_counts.set("night_market", 2);
    g.fixed_item_merchant_seen_rounds.set(6, true);
    g.pending_linked_events.push_back(Json{{"id", "debt_collector_return"}, {"due", 9}});
    g.stranger_loan_active = true;
    g.stranger_loan_due_round = 9;
    g.stranger_loan_amount = 80;
    g.stranger_loan_name = "阿九";
    g.item_inventory.set("poker_mulligan", 2);
    g.item_offer_bonus = 0.15;
    g.item_gold_dust_bonus = 3;
    g.item_straight_paving_bonus = 1;
    g.next_debt_reduction = 20;
    g.next_round_peek_bonus = 1;
    g.next_round_reroll_bonus = 2;
    g.winner_chip_bonus = 30;
    g.major_talent_id = "steady_banker";
    // Holds a record inside a record, so that the round trip also covers nested values.
    g.major_talent_options = {Json{{"id", "steady_banker"}, {"name", "稳健"}, {"effects", {{"steady_start", 3}}}}};
    g.selected_character_id = "qin_jiu";
    g.talent_intro_seen = true;
    g.fast_story_mode = true;
    g.tutorial_seen.set("merchant_quote", true);
    g.character_story_seen.set("qin_jiu_scratch_1", true);
    g.character_story_flags.set("qin_owes_favor", true);
    g.character_truth_score = -2;
    // Six digits, eight cards or twenty tiles. The values below run from 1 to 6, from 6 to 13 and
    // from 12 to 31, each within its table's range, because a load corrects values outside it and
    // the round trip would then differ.
    const std::size_t n = mode == "poker" ? 8 : (mode == "mahjong" ? 20 : 6);
    g.cell_values.clear();
    for (std::size_t i = 0; i < n; ++i) {
        g.cell_values.push_back(mode == "poker" ? static_cast<int64_t>(i + 6)
                                                : (mode == "mahjong" ? static_cast<int64_t>(i + 12)
                                                                     : static_cast<int64_t>(i % 6 + 1)));
    }
    g.card_suits.assign(n, mode == "poker" ? "红心" : "");
    g.card_variants.assign(n, "");
    // The dream reroll voids a shown digit only, so the void cell is a revealed one.
    if (mode == "scratch") {
        // Face and value go together: a void cell left with its digit would come back from the
        // file as 0. Cell 2 is one of those opened below.
        g.card_variants[2] = "void";
        g.cell_values[2] = 0;
    } else {
        g.card_variants[1] = "gold";
    }
    g.suit_peeked_cells.assign(n, false);
    g.suit_peeked_cells[3] = mode == "poker";
    g.revealed_cells.assign(n, false);
    // Two open cells, in agreement with the scratched_count of 2 set further down.
    g.revealed_cells[0] = g.revealed_cells[2] = true;
    g.peeked_cells.assign(n, false);
    g.peeked_cells[4] = true;
    g.hidden_from_merchant.assign(n, false);
    g.hidden_from_merchant[2] = true;
    // The override indexes used here, 3, 4 and 5, exist even on the smallest ticket of six cells.
    // A load drops overrides for cells that do not exist.
    g.merchant_overrides.set(3, mode == "mahjong" ? 30 : 5);
    g.merchant_suit_overrides.set(4, "梅花");
    g.poker_final_rank_overrides.set(5, 12);
    g.poker_final_suit_overrides.set(5, "方片");
    g.scratched_count = 2;
    g.mask_uses_left = 1;
    g.hide_uses_left = 1;
    g.poker_suit_ink_used = true;
    g.poker_rank_up_used = true;
    g.poker_rank_down_used = true;
    g.poker_fake_used = true;
    g.poker_round_bonus_upgrades.set("poker_round_chip_pair", 1);
    g.poker_rank_bonus_copies.set(13, 2);
    // Deck edits are keyed by text: rank and suit for plain cards, rank, suit and variant for
    // special ones. Keys of another form are dropped on load.
    g.poker_card_bonus_copies.set("12|红心", 1);
    g.poker_card_removed_copies.set("2|梅花", 3);
    g.poker_special_card_copies.set("1|黑桃|gold", 2);
    g.poker_tail_reroll_used = true;
    g.poker_mark_rank = 11;
    g.poker_favored_suit = "方片";
    // Each tile is a number with a variant, here one plain tile and one with a face.
    g.mahjong_wall = {{31, ""}, {0, "ghost"}};
    g.mahjong_phase = mode == "mahjong" ? "scratch" : "";
    g.mahjong_score_ghost_active = true;
    g.last_cut_bonus = 12;
    g.parity_target = 2;
    g.current_offer = 88;
    g.current_expected_value = 101.25;
    g.current_combo_name = "顺子";
    g.current_true_prize = 120;
    g.payout_breakdown_title = "上一张结算";
    g.payout_breakdown_total = 77;
    g.payout_breakdown_entries = {Json{{"section", true}, {"title", "基础"}},
                                  Json{{"title", "对子"}, {"body", "+30"}, {"bg", "#242a36"}, {"border", "#555"},
                                       {"font", "#fff"}}};
    g.merchant_offer_visible = true;
    g.negotiation_used = true;
    g.merchant_bargain_bonus = -0.05;
    // An open round without the rest screen is one of the two states in which a save is made.
    // Tests that want the rest screen set this flag and shop_active to true together.
    g.round_resolved = false;
    g.shop_active = false;
    g.rerolls_left = 2;
    g.upgrade_levels.set("reroll", 2);
    g.upgrade_levels.set("relic_winner_chip", 1);
    g.between_round_event = Json{{"id", "night_market"}, {"title", "夜市"}, {"choices", Json::array()}};
    g.between_round_event_resolved = true;
    g.story_popup_seen_round = 6;
    g.pair_growth_bonus = 4;
    g.straight_growth_bonus = 5;
    g.same_growth_bonus = 6;
}

// Reads the file with ConfigFile and not with the game's loader, so the order compared is the one
// on disk. A new stored field has to enter kRunKeys at the place where it is written, or this test
// fails.
TEST(RunFile, HoldsEveryKeyInTableOrder) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    g._auto_save_run();
    ConfigFile file;
    ASSERT_EQ(file.load(g.RUN_SAVE_PATH()), ConfigFile::LoadResult::Ok);
    EXPECT_EQ(file.section_keys("run"), kRunKeys);
    // Each key once in what is written, too (a repeated key would read back once).
    const Json data = g._run_save_data();
    // items() walks the record in its own order. The comparison with kRunKeys, which is not
    // alphabetical, holds only as long as the Json type keeps insertion order.
    std::vector<std::string> written;
    for (const auto& [key, value] : data.items()) written.push_back(key);
    EXPECT_EQ(written, kRunKeys);
    EXPECT_EQ(file.get_value("run", "version"), Json(1));
    // Integer-keyed maps are spelled with text keys.
    EXPECT_EQ(file.get_value("run", "paid_debt_rounds"), Json::parse(R"({"5":true})"));
}

// The file is spelled field by field without building its record; what it
// holds must be, byte for byte, the record put into a ConfigFile and written.
std::string text_through_config_file(const ScratchGame& g) {
    // The slow way, used as the reference: the record is built in full, each key goes into section
    // run in the record's order, and the text is made in memory without touching a file.
    ConfigFile file;
    const Json data = g._run_save_data();
    for (auto it = data.begin(); it != data.end(); ++it) file.set_value("run", it.key(), it.value());
    return file.serialize();
}

// Each case starts from the same filled run, changes one group of fields and compares two texts
// with the reference. A field added to the record but not to the direct writer, or spelled
// differently there, shows up here.
TEST(RunFile, TextIsWhatTheRecordWouldBeWrittenAs) {
    // Nested as deep as the reader takes, and one level more.
    Json deepest = Json::object();
    // An empty object is depth 1 and each pass wraps it once more, so kMaxDepth - 1 passes end at
    // exactly kMaxDepth levels. too_deep then has kMaxDepth + 1.
    for (std::size_t depth = 1; depth < ConfigFile::kMaxDepth; ++depth) deepest = Json{{"next", deepest}};
    const Json too_deep = Json{{"next", deepest}};
    const struct {
        const char* name;
        std::function<void(ScratchGame&)> change;
    } cases[] = {
        {"as filled", [](ScratchGame&) {}},
        {"texts to escape",
         [](ScratchGame& g) {
             // A quote, a backslash, a line break, a tab and two control characters. A raw quote
             // or line break would end the value or the line early when the file is read.
             g.stranger_loan_name = "引号\"与\\反斜杠\n换行\t\x01\x7f";
             // Bytes that are not valid UTF-8; the last two begin a three-byte character that is
             // cut short. Whatever the reference puts in their place, the direct writer has to put
             // there as well.
             g.current_combo_name = std::string("bad \xff\xfe utf-8 \xe4\xb8");
             g.event_seen_counts.set("key \"quoted\"", 3);
             g.mahjong_wall = {{-7, "红\"中"}, {31, ""}, {4, "plain"}};
         }},
        {"reals and extremes",
         [](ScratchGame& g) {
             // This sum is not exactly 0.3 as a double, so a writer that prints fewer digits than
             // the reference gives a different text.
             g.item_offer_bonus = 0.1 + 0.2;
             g.current_expected_value = -1.5e300;
             g.gold = std::numeric_limits<int64_t>::min();
             g.round_index = std::numeric_limits<int64_t>::max();
             // All 64 bits are set. Handled as a signed number this state would be spelled -1.
             g.rng.set_state(0xFFFFFFFFFFFFFFFFULL);
         }},
        {"empty lists and maps",
         [](ScratchGame& g) {
             g.mahjong_wall.clear();
             g.card_suits.clear();
             g.paid_debt_rounds.clear();
             g.event_seen_counts.clear();
             g.between_round_event = Json::object();
         }},
        {"a record just deep enough", [&](ScratchGame& g) { g.between_round_event = deepest; }},
        {"a record one level too deep", [&](ScratchGame& g) { g.between_round_event = too_deep; }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        fill_run(g, "scratch");
        g.mahjong_wall = {{3, "gold"}, {27, ""}};
        // Runs after both the fill and the wall above, so that a case has the last word on its
        // fields, the wall included.
        c.change(g);
        g._auto_save_run();
        const std::string expected = text_through_config_file(g);
        // Compares the text made in memory; the next check compares the bytes that reached the
        // disk, so a failure tells spelling from writing.
        EXPECT_EQ(g._run_save_text(), expected) << c.name;
        EXPECT_EQ(read_text(g.RUN_SAVE_PATH()), expected) << c.name;
    }
}

// The parameter is the mode handed to fill_run, so cell count, value range, round limit and stage
// count differ from pass to pass.
class RunFileRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RunFileRoundTrip, GivesAnEqualStateAndTheSameDraws) {
    TempDir dir;
    ScratchGame saved(dir.path());
    fill_run(saved, GetParam());
    saved._auto_save_run();

    ScratchGame resumed(dir.path());
    // Any amount other than the saved 345 would do; the record comparison below fails if it
    // survives the load.
    resumed.gold = 1;  // anything in memory is replaced
    ASSERT_TRUE(resumed._load_run_save());
    // Covers the stored fields in one go. The checks after it read the live maps by integer key,
    // which the record spells as text, so a key lost or misread on the way back is named directly.
    EXPECT_EQ(resumed._run_save_data(), saved._run_save_data());
    EXPECT_EQ(resumed.rng.state(), 0xF3A5C2E1D4B69788ULL);
    EXPECT_TRUE(resumed.paid_debt_rounds.contains(5));
    EXPECT_EQ(resumed.carried_debt_uncharged, 15);
    EXPECT_EQ(resumed.merchant_overrides.get(3), saved.merchant_overrides.get(3));
    EXPECT_EQ(resumed.poker_rank_bonus_copies.get(13), 2);
    EXPECT_EQ(resumed.poker_final_suit_overrides.get(5), "方片");
    // Each pass draws once from both games. A single extra draw on either side would shift its
    // sequence against the other from there on.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(resumed.rng.randi_range(1, 1000000), saved.rng.randi_range(1, 1000000));
}

// The literals become the std::string parameter. A further table joins the round trip by being
// named here.
INSTANTIATE_TEST_SUITE_P(EachTable, RunFileRoundTrip, ::testing::Values("scratch", "poker", "mahjong"));

TEST(RunFile, TwoResumesOfOneFileDrawTheSame) {
    TempDir dir;
    ScratchGame saved(dir.path());
    fill_run(saved, "poker");
    saved._auto_save_run();
    std::vector<int64_t> first;
    std::vector<int64_t> second;
    ScratchGame g(dir.path());
    ASSERT_TRUE(g._load_run_save());
    for (int i = 0; i < 10; ++i) first.push_back(g.rng.randi_range(1, 6));
    // The ten draws above moved this game's generator on. The second load has to put the stored
    // state back even though the object already holds a loaded run.
    ASSERT_TRUE(g._load_run_save());
    for (int i = 0; i < 10; ++i) second.push_back(g.rng.randi_range(1, 6));
    EXPECT_EQ(first, second);
}

// The generator is set to 42 before the load, so 42 afterwards means that the stored text was
// rejected, and the load succeeds all the same. As 64 bits, -1 and 18446744073709551615 are the
// same state, so both are accepted with one result. A state in quotes is read like a bare number,
// provided the whole text is a number.
TEST(RunFile, GeneratorStateIsReadAsNumberOrText) {
    const struct {
        std::string stored;
        uint64_t expected;
    } cases[] = {
        {"18446744073709551615", 18446744073709551615ULL},
        {"\"17557014521052301192\"", 17557014521052301192ULL},
        {"-1", 18446744073709551615ULL},
        {"1.5", 42},        // a real is no state: the generator keeps its own
        {"\"12ab\"", 42},   // nor is a text that is not a number
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        // A whole ticket, so that filling missing cells draws nothing after the state is set.
        write_text(g.RUN_SAVE_PATH(), "[run]\nrng_state=" + c.stored + "\ncell_values=[1,2,3,4,5,6]\n");
        g.rng.set_state(42);
        ASSERT_TRUE(g._load_run_save()) << c.stored;
        EXPECT_EQ(g.rng.state(), c.expected) << c.stored;
    }
}

// Old values are planted after the file is written, in an integer, a map, a text and a field whose
// default is not zero. Keys absent from the file must give what a new game has, round 1 and -999
// for instance, and not the planted 9 and 4. A version of 7 does not stop the load.
TEST(RunFile, MissingKeysTakeFreshDefaultsNotStaleMemory) {
    TempDir dir;
    ScratchGame g(dir.path());
    write_text(g.RUN_SAVE_PATH(), "[run]\nversion=7\ngold=50\ncell_values=[1,2,3,4,5,6]\n");
    g.round_index = 9;
    g.item_inventory.set("poker_mulligan", 1);
    g.stranger_loan_name = "旧名";
    g.regret_contract_last_round = 4;
    ASSERT_TRUE(g._load_run_save());
    EXPECT_EQ(g.gold, 50);
    EXPECT_EQ(g.round_index, 1);
    EXPECT_TRUE(g.item_inventory.empty());
    EXPECT_EQ(g.stranger_loan_name, "阿七");
    EXPECT_EQ(g.regret_contract_last_round, -999);
    EXPECT_FALSE(g.stage_reward_shop_active);
}

// The selections are made after the save, so the file knows nothing of them and the load itself
// has to reset them: texts to empty, indexes to -1, flags to false. One that stayed would apply to
// the loaded ticket a target picked on another.
TEST(RunFile, ResumeDropsEveryWaitingSelection) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "poker");
    g._auto_save_run();
    g.mask_digit_mode = "digit";
    g.mask_digit_target_index = 2;
    g.choosing_hide_cell = true;
    g.dream_reroll_mode = true;
    g.pair_magnet_mode = "hidden";
    g.pair_magnet_target_index = 1;
    g.poker_tool_mode = "suit_ink";
    g.poker_tool_target_index = 3;
    g.poker_tool_item_id = "poker_mulligan";
    g.poker_tool_deck_sample = {Json{{"rank", 1}}};
    g.regret_contract_confirming_sale = true;
    g.discard_confirm_item_id = "poker_mulligan";
    ASSERT_TRUE(g._load_run_save());
    EXPECT_EQ(g.mask_digit_mode, "");
    EXPECT_EQ(g.mask_digit_target_index, -1);
    EXPECT_FALSE(g.choosing_hide_cell);
    EXPECT_FALSE(g.dream_reroll_mode);
    EXPECT_EQ(g.pair_magnet_mode, "");
    EXPECT_EQ(g.pair_magnet_target_index, -1);
    EXPECT_EQ(g.poker_tool_mode, "");
    EXPECT_EQ(g.poker_tool_target_index, -1);
    EXPECT_EQ(g.poker_tool_item_id, "");
    EXPECT_TRUE(g.poker_tool_deck_sample.empty());
    EXPECT_FALSE(g.regret_contract_confirming_sale);
    EXPECT_EQ(g.discard_confirm_item_id, "");
    EXPECT_EQ(g.item_inventory.get("poker_mulligan"), 2);  // the item that started a tool is still held
}

// The least limit for mahjong is 30 plus 2 for each level of stage_extension, so a stored 20
// becomes 30, or 34 at level 2. A stored 35 is higher and stays. Poker keeps its 20 even with
// level 2, so the rule belongs to the one table.
TEST(RunFile, MahjongStageIsNeverShorterThanItsOwnLimit) {
    const struct {
        std::string mode;
        int64_t stored;
        int64_t stage_extension;
        int64_t expected;
    } cases[] = {
        {"mahjong", 20, 0, 30},
        {"mahjong", 20, 2, 34},
        {"mahjong", 35, 0, 35},
        {"poker", 20, 2, 20},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        // A permanent upgrade is not among the run file's keys, so it has to be in memory before
        // the load that uses it.
        g.meta_upgrades.set("stage_extension", c.stage_extension);
        write_text(g.RUN_SAVE_PATH(), "[run]\ngame_mode=\"" + c.mode +
                                          "\"\nrun_round_limit=" + std::to_string(c.stored) + "\n");
        ASSERT_TRUE(g._load_run_save());
        EXPECT_EQ(g.run_round_limit, c.expected) << c.mode << " " << c.stored;
    }
}

// The table's own count is the least a ticket can have: 3 stored digits are filled up to 6, and
// none at all to 7 when the extra cell is owned. Further stored cells stay, up to the 21 the board
// can hold, so 40 become 21. scratched_count is then held between 0 and the cell count: 9 becomes
// 7, -2 becomes 0 and 30 becomes 21.
TEST(RunFile, TicketHasTheTablesCellCountWithinTheBoard) {
    const struct {
        std::string mode;
        std::string extra_cells;  // stored stage_speculator_trick level
        int stored_cells;
        std::size_t expected;
        int64_t scratched_stored;
        int64_t scratched;
    } cases[] = {
        {"scratch", "0", 3, 6, 5, 5},
        {"scratch", "1", 0, 7, 9, 7},
        {"poker", "-5", 8, 8, -2, 0},
        {"mahjong", "500", 40, 21, 30, 21},
        {"scratch", "0", 40, 21, 6, 6},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        std::string cells = "[";
        // Puts a comma before each element but the first, so a count of 0 leaves an empty list.
        for (int i = 0; i < c.stored_cells; ++i) cells += (i ? ",1" : "1");
        cells += "]";
        write_text(g.RUN_SAVE_PATH(), "[run]\ngame_mode=\"" + c.mode + "\"\nstage_talent_upgrades={\"stage_speculator_trick\":" +
                                          c.extra_cells + "}\ncell_values=" + cells + "\nrevealed_cells=[true]\n" +
                                          "scratched_count=" + std::to_string(c.scratched_stored) + "\n");
        ASSERT_TRUE(g._load_run_save());
        EXPECT_EQ(g.cell_values.size(), c.expected) << c.mode << " " << c.extra_cells;
        EXPECT_EQ(g.revealed_cells.size(), c.expected) << c.mode << " " << c.extra_cells;
        EXPECT_EQ(g.card_suits.size(), c.expected) << c.mode << " " << c.extra_cells;
        // The file holds a single flag. It keeps its place at the front while the list is filled
        // up to the length of the values.
        EXPECT_TRUE(g.revealed_cells[0]);
        EXPECT_EQ(g.scratched_count, c.scratched) << c.mode << " " << c.extra_cells;
    }
}

// The bounds depend on the id as well as on the map. A relic lies between 0 and 1, ticket_discount
// stops at 3, and reroll passes at 40. Levels below zero become 0, except for the extra tile,
// where a negative level is meaningful: -2 stays, and -50 stops at -4, as a mahjong set has four
// of each tile.
TEST(RunFile, LevelsStayWithinWhatPlayCanProduce) {
    const struct {
        const char* key;  // upgrade_levels, stage_talent_upgrades, ...
        const char* id;
        int64_t stored;
        int64_t expected;
    } cases[] = {
        {"upgrade_levels", "relic_winner_chip", -1, 0},
        {"upgrade_levels", "relic_winner_chip", -999, 0},
        {"upgrade_levels", "relic_winner_chip", 5, 1},  // a contract is signed once
        {"upgrade_levels", "merchant_bonus", -3, 0},
        {"upgrade_levels", "reroll", 40, 40},
        {"upgrade_levels", "mahjong_extra_tile_5", -2, -2},  // tiles taken out of the wall
        {"upgrade_levels", "mahjong_extra_tile_5", -50, -4},
        {"stage_talent_upgrades", "ticket_discount", 5, 3},
        {"stage_talent_upgrades", "ticket_discount", 999, 3},
        {"stage_talent_upgrades", "ticket_discount", -2, 0},
        {"stage_talent_upgrades", "stage_free_talent_buys", 9, 2},
        {"stage_talent_upgrades", "stage_speculator_trick", 7, 1},
        {"paid_talent_upgrades", "reroll", -1, 0},
        {"poker_round_bonus_upgrades", "poker_item_pair_chip", -1, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        write_text(g.RUN_SAVE_PATH(), std::string("[run]\ngame_mode=\"scratch\"\nround_index=3\ngold=100\n") +
                                          c.key + "={\"" + c.id + "\":" + std::to_string(c.stored) + "}\n");
        ASSERT_TRUE(g._load_run_save()) << c.key << " " << c.id;
        const std::string key = c.key;
        // The last branch takes whatever key is left over. A row for another map needs its own
        // branch here, or its level would be looked up in poker_round_bonus_upgrades.
        const LevelMap& levels = key == "upgrade_levels"          ? g.upgrade_levels
                                 : key == "stage_talent_upgrades" ? g.stage_talent_upgrades
                                 : key == "paid_talent_upgrades"  ? g.paid_talent_upgrades
                                                                  : g.poker_round_bonus_upgrades;
        EXPECT_EQ(levels.get(c.id), c.expected) << c.key << " " << c.id << " " << c.stored;
    }
}

TEST(RunFile, NoTicketPaysThePlayer) {
    // Levels a file cannot hold, set in memory: the price still stops at nothing.
    TempDir dir;
    // The first loop sets the relic level straight in memory, past the bounds a load applies, so
    // it tests the price calculation on its own.
    ScratchGame g(dir.path());
    for (int64_t relic : {int64_t{-1}, int64_t{-999}}) {
        g.upgrade_levels.set("relic_winner_chip", relic);
        for (int64_t round = 1; round <= 30; ++round) EXPECT_GE(g._ticket_price_for_round(round), 0) << relic;
    }
    g.upgrade_levels.clear();
    // From a file, the discount at its maximum leaves the ticket its price.
    write_text(g.RUN_SAVE_PATH(), "[run]\nstage_talent_upgrades={\"ticket_discount\":999}\n"
                                  "upgrade_levels={\"relic_winner_chip\":-999}\n");
    ASSERT_TRUE(g._load_run_save());
    // A game that has loaded nothing and holds the discount at 3, the level that 999 is cut to.
    // Equal prices in each round show that the file gained nothing over a run played to the
    // maximum.
    ScratchGame played(dir.path());
    played.stage_talent_upgrades.set("ticket_discount", 3);
    for (int64_t round = 2; round <= 20; ++round) {
        EXPECT_EQ(g._ticket_price_for_round(round), played._ticket_price_for_round(round)) << round;
        EXPECT_GT(g._ticket_price_for_round(round), 0) << round;
    }
}

// One record is taken just before the load and one after it. Comparing them catches a load that
// had set some fields before it gave up, so parsing has to be finished before the first field is
// touched.
TEST(RunFile, UnreadableFilesChangeNothing) {
    const char* names[] = {"run_garbage.cfg", "run_truncated.cfg", "run_deep.cfg", "run_binary.cfg",
                           "run_empty.cfg", "run_foreign.cfg"};
    for (const char* name : names) {
        TempDir dir;
        ScratchGame g(dir.path());
        // copy_file throws when the fixture is not there, so a misspelled name fails here and
        // cannot pass as a file that would not load.
        std::filesystem::copy_file(fixture(name), g.RUN_SAVE_PATH());
        g.gold = 4321;
        g.round_index = 4;
        g.cell_values = {1, 2, 3, 4, 5, 6};
        const Json before = g._run_save_data();
        EXPECT_FALSE(g._load_run_save()) << name;
        EXPECT_EQ(g._run_save_data(), before) << name;
    }
}

// This file parses, so the load succeeds and repairs it value by value. Numbers are mostly pulled
// to the nearest bound, while keys, items and tiles that name nothing real are dropped.
TEST(RunFile, HostileValuesAreBoundedOrDropped) {
    TempDir dir;
    ScratchGame g(dir.path());
    std::filesystem::copy_file(fixture("run_hostile.cfg"), g.RUN_SAVE_PATH());
    ASSERT_TRUE(g._load_run_save());
    EXPECT_EQ(g.game_mode, "poker");
    EXPECT_EQ(g.selected_difficulty, "normal");
    EXPECT_EQ(g.round_index, 1);
    // The round is repaired too, so the limit is compared with the round and not with a fixed
    // number.
    EXPECT_GE(g.run_round_limit, g.round_index);
    EXPECT_EQ(g.completed_stage_count, 3);
    EXPECT_LE(g.gold, 1'000'000'000'000);
    EXPECT_GE(g.loan_balance, 0);
    // At most the board's cells, every list as long as the values, every value a card.
    ASSERT_EQ(g.cell_values.size(), static_cast<std::size_t>(ScratchGame::MAX_CELL_COUNT));
    EXPECT_EQ(g.card_suits.size(), g.cell_values.size());
    EXPECT_EQ(g.card_variants.size(), g.cell_values.size());
    EXPECT_EQ(g.revealed_cells.size(), g.cell_values.size());
    EXPECT_EQ(g.hidden_from_merchant.size(), g.cell_values.size());
    // The table is poker, so a cell's value is a rank from 1 to 13.
    for (int64_t v : g.cell_values) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 13);
    }
    for (const auto& s : g.card_suits) {
        EXPECT_NE(std::find(ScratchGame::POKER_SUITS.begin(), ScratchGame::POKER_SUITS.end(), s),
                  ScratchGame::POKER_SUITS.end());
    }
    EXPECT_EQ(g.card_variants[0], "gold");
    EXPECT_EQ(g.card_variants[1], "");  // an unknown variant is plain
    EXPECT_LE(g.scratched_count, g._active_cell_count());
    EXPECT_GE(g.scratched_count, 0);
    // Overrides only on cells that exist, with values in range.
    for (const auto& [index, value] : g.merchant_overrides) {
        EXPECT_GE(index, 0);
        // The size is cast to a signed type, so that a negative index is not compared as a huge
        // unsigned number.
        EXPECT_LT(index, static_cast<long long>(g.cell_values.size()));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 13);
    }
    EXPECT_FALSE(g.merchant_overrides.contains(99));
    EXPECT_FALSE(g.merchant_overrides.contains(-1));
    EXPECT_EQ(g.poker_final_rank_overrides.get(2), 13);
    EXPECT_FALSE(g.merchant_suit_overrides.contains(1));  // not a suit
    // Deck edits: malformed keys dropped, counts bounded.
    EXPECT_EQ(g.poker_card_bonus_copies.keys(), std::vector<std::string>({"12|红心"}));
    EXPECT_EQ(g.poker_card_bonus_copies.get("12|红心"), 999);
    EXPECT_EQ(g.poker_rank_bonus_copies.get(5), 999);
    // 0 and 14 lie just outside the ranks 1 to 13. Such keys are dropped, not moved to the nearest
    // rank, which would add cards to a rank the file did not name.
    EXPECT_FALSE(g.poker_rank_bonus_copies.contains(0));
    EXPECT_FALSE(g.poker_rank_bonus_copies.contains(14));
    EXPECT_EQ(g.poker_special_card_copies.keys(), std::vector<std::string>({"1|黑桃|gold"}));
    EXPECT_GE(g.poker_card_removed_copies.get("3|方片"), 0);
    // Items the catalog does not know are gone; counts are never negative.
    EXPECT_FALSE(g.item_inventory.contains("no_such_item"));
    EXPECT_FALSE(g.item_inventory.contains("poker_mulligan"));  // stored with -4 copies
    // A count of zero or less means the entry is gone, so code that walks the bag meets no empty
    // items.
    for (const auto& [id, count] : g.item_inventory) EXPECT_GT(count, 0) << id;
    for (const auto& [id, level] : g.upgrade_levels) EXPECT_LE(level, 999) << id;
    // Wall entries must name a tile.
    for (const auto& tile : g.mahjong_wall) {
        EXPECT_GE(tile.tile, 0);
        EXPECT_LE(tile.tile, 33);
    }
    // One tile came through, which also shows that the loop above did not pass on an empty wall.
    EXPECT_EQ(g.mahjong_wall.size(), 1u);
    EXPECT_EQ(g.rerolls_left, 999);
    EXPECT_EQ(g.parity_target, 2);
    EXPECT_EQ(g.poker_favored_suit, "");
    EXPECT_EQ(g.item_offer_bonus, 0.25);
    EXPECT_LE(g.current_expected_value, 1e12);
    // Records keep their shape but no number beyond the bound.
    EXPECT_LE(jint(g.between_round_event, "weight"), 1'000'000'000'000);
    EXPECT_TRUE(g.payout_breakdown_entries.size() == 1u);
}

// In the digit row, cell 0 is a proper void. Cell 1 is void with a 5 in it, so its value becomes
// 0. Cell 2 is a plain 0, which is no digit, and becomes 1. Cells 3 and 4 lose faces that digits
// do not have but keep 3 and 4. Cell 5 is void yet hidden, so the face goes and the 6 stays. In
// the poker row void is the face that does not belong; the values are left alone.
TEST(RunFile, CellFacesBelongToTheirTable) {
    const struct {
        std::string mode;
        std::string values;
        std::string variants;
        std::vector<int64_t> expected_values;
        std::vector<std::string> expected_variants;
    } cases[] = {
        // Only the dream reroll's void is a digit face, a void cell is 0, and
        // it is a shown cell: the dream reroll never reaches a hidden one.
        {"scratch", "[0,5,0,3,4,6]", R"(["void","void","","gold","x","void"])", {0, 0, 1, 3, 4, 6},
         {"void", "void", "", "", "", ""}},
        {"poker", "[1,2,3,4,5,6,7,8]", R"(["void","high_score","sealed","","","","",""])",
         {1, 2, 3, 4, 5, 6, 7, 8}, {"", "high_score", "sealed", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        write_text(g.RUN_SAVE_PATH(), "[run]\ngame_mode=\"" + c.mode + "\"\ncell_values=" + c.values +
                                          "\ncard_variants=" + c.variants +
                                          "\nrevealed_cells=[true,true,true,true,true,false]\n");
        ASSERT_TRUE(g._load_run_save()) << c.mode;
        EXPECT_EQ(g.cell_values, c.expected_values) << c.mode;
        EXPECT_EQ(g.card_variants, c.expected_variants) << c.mode;
    }
}

TEST(RunFile, BackupIsReadWhenTheMainFileIsDamaged) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    g._auto_save_run();
    g.gold = 999;
    g._auto_save_run();  // the first save is now the backup
    // One line that does not parse spoils the whole file. Its gold of 12 must not be picked out of
    // the readable part, so the 345 expected below can only be the backup's.
    write_text(g.RUN_SAVE_PATH(), "[run]\ngold=12\nbroken line\n");

    ScratchGame resumed(dir.path());
    EXPECT_TRUE(resumed._has_run_save());
    ASSERT_TRUE(resumed._load_run_save());
    EXPECT_EQ(resumed.gold, 345);

    // The next save sets the damaged copy aside instead of replacing it.
    resumed.ui.game_root.visible = true;
    // The table was put on show by hand because _load_run_save is called here without the resume
    // that would open a screen, and a save with no table shown writes nothing.
    resumed._auto_save_run();
    std::filesystem::path aside = g.RUN_SAVE_PATH();
    // += appends to the file name itself, where /= would name an entry inside a directory. The
    // suffix ends in a number, and 1 is the first copy set aside.
    aside += ".unreadable-1";
    EXPECT_EQ(read_text(aside), "[run]\ngold=12\nbroken line\n");
}

// The game remembers what it last wrote, so that its own file is not parsed
// again before every save; a file changed behind its back after that write
// must still be found out, even one of the very same length.
TEST(RunFile, AFileDamagedAfterTheGamesOwnWriteIsStillSetAside) {
    // The same-length pass rules out a check that looks at the file's size alone.
    for (const bool same_length : {true, false}) {
        SCOPED_TRACE(same_length ? "same length" : "another length");
        TempDir dir;
        ScratchGame g(dir.path());
        fill_run(g, "scratch");
        g._auto_save_run();
        const std::string good = read_text(g.RUN_SAVE_PATH());
        g.gold = 999;
        g._auto_save_run();
        const std::string written = read_text(g.RUN_SAVE_PATH());
        // Main file and backup have to differ, or the checks below could not tell which of them
        // was kept.
        ASSERT_NE(written, good);

        const std::string damaged =
            same_length ? std::string(written.size(), '#') : "[run]\ngold=12\nbroken line\n";
        write_text(g.RUN_SAVE_PATH(), damaged);
        // A third amount, so that the value read at the end can come only from this save: the
        // first held 345 and the second 999.
        g.gold = 4321;
        g._auto_save_run();

        std::filesystem::path aside = g.RUN_SAVE_PATH();
        aside += ".unreadable-1";
        EXPECT_EQ(read_text(aside), damaged);
        // The damaged copy never becomes the backup.
        EXPECT_NE(read_text(backup_path_for(g.RUN_SAVE_PATH())), damaged);
        ScratchGame resumed(dir.path());
        ASSERT_TRUE(resumed._load_run_save());
        EXPECT_EQ(resumed.gold, 4321);
    }
}

// The loader must go by the run file and leave a temporary beside it alone, even though the
// temporary is the newer of the two.
TEST(RunFile, StopBeforeTheRenameKeepsTheOldFile) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    g._auto_save_run();
    // What an interrupted save leaves: a half-written temporary beside the file.
    std::filesystem::path tmp = g.RUN_SAVE_PATH();
    tmp += ".tmp";
    write_text(tmp, "[run]\ngold=");
    ScratchGame resumed(dir.path());
    ASSERT_TRUE(resumed._load_run_save());
    EXPECT_EQ(resumed.gold, 345);
}

TEST(RunFile, ClearingRemovesTheBackupToo) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    g._auto_save_run();
    // The first save has nothing to back up; the second one turns it into the backup. If that copy
    // outlived the clearing, the run would still be offered and could be loaded.
    g._auto_save_run();
    ASSERT_TRUE(std::filesystem::exists(backup_path_for(g.RUN_SAVE_PATH())));
    g._clear_run_save();
    EXPECT_FALSE(g._has_run_save());
    EXPECT_FALSE(g._load_run_save());
}

// Clearing deletes a run that can be read, but moves one that cannot be parsed to another name.
// Its bytes stay on disk while the run is no longer offered.
TEST(RunFile, ClearingSetsAnUnreadableFileAside) {
    TempDir dir;
    ScratchGame g(dir.path());
    write_text(g.RUN_SAVE_PATH(), "[run]\ngold=12\nbroken line\n");
    g._clear_run_save();
    EXPECT_FALSE(g._has_run_save());
    std::filesystem::path aside = g.RUN_SAVE_PATH();
    aside += ".unreadable-1";
    EXPECT_EQ(read_text(aside), "[run]\ngold=12\nbroken line\n");
}

// _mark_run_over stops further saves from this object. Starting a new run has to lift that again,
// otherwise the new run would be played without a file.
TEST(RunFile, ANewRunSavesAgainAfterAnEndedOne) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    g._mark_run_over();
    g._start_game("easy");
    // Both choices are put down by hand in place of being made, as an open choice holds back the
    // save.
    g.choosing_character = false;
    g.choosing_major_talent = false;
    g.ui.game_root.visible = true;
    // The test calls no save, so the file checked next has to come out of starting the round.
    g._start_round();
    EXPECT_TRUE(std::filesystem::exists(g.RUN_SAVE_PATH()));
    EXPECT_TRUE(g._has_run_save());
}

// Read together, the rows give the rule. No choice may be open, the table must be shown and the
// run must not be over; then either the rest screen is up, with or without a ticket, or there is a
// ticket whose round is unresolved. A settled round whose rest screen is not up yet is left out,
// as a resume would have neither a round to play nor a screen to show.
TEST(RunFile, WhenASaveMayHappen) {
    const struct {
        const char* what;
        bool choosing;
        bool table_shown;
        bool has_cells;
        bool shop;
        bool resolved;
        bool over;
        bool expected;
    } cases[] = {
        {"a ticket in play", false, true, true, false, false, false, true},
        {"a character being chosen", true, true, true, false, false, false, false},
        {"the main menu", false, false, true, false, false, false, false},
        {"before the first ticket", false, true, false, false, false, false, false},
        {"the rest screen before any ticket", false, true, false, true, false, false, true},
        {"a settled round with the rest screen", false, true, true, true, true, false, true},
        {"a settled round without the rest screen", false, true, true, false, true, false, false},
        {"a run that has ended, rest screen up", false, true, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScratchGame g(dir.path());
        g.choosing_major_talent = c.choosing;
        g.ui.game_root.visible = c.table_shown;
        if (c.has_cells) g.cell_values = {1, 2, 3, 4, 5, 6};
        g.shop_active = c.shop;
        g.round_resolved = c.resolved;
        g.run_over = c.over;
        // The answer and the act are checked apart. Each case has a new directory, so a file found
        // afterwards was written by this very call.
        EXPECT_EQ(g._should_auto_save_run(), c.expected) << c.what;
        g._auto_save_run();
        EXPECT_EQ(std::filesystem::exists(g.RUN_SAVE_PATH()), c.expected) << c.what;
    }
}

TEST(RunFile, AnEndedRunIsNeverResumable) {
    TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    // With the rest screen up a save is allowed, so its absence further down is due to the run
    // being over.
    g.shop_active = true;
    g._auto_save_run();
    ASSERT_TRUE(g._has_run_save());
    g._mark_run_over();
    EXPECT_FALSE(g._has_run_save());
    // A bag discard after the end still reaches the save point: nothing comes back.
    g._auto_save_run();
    EXPECT_FALSE(std::filesystem::exists(g.RUN_SAVE_PATH()));
    // Even a file whose removal failed is not resumed by the game that ended it.
    write_text(g.RUN_SAVE_PATH(), "[run]\ngold=5\ncell_values=[1,2,3,4,5,6]\n");
    g.gold = 70;
    g._continue_saved_game();
    // Memory holds 70 and the file 5, so 70 here means that the file was not loaded.
    EXPECT_EQ(g.gold, 70);
    EXPECT_FALSE(std::filesystem::exists(g.RUN_SAVE_PATH()));
    EXPECT_FALSE(g._has_run_save());
}

// One saved game passes through five states. Each block changes just the fields that differ from
// the block before and writes the file again, so the order of the blocks matters. The rules are
// met in this order: the reward shop, the exit choice while stage points are left, the rest
// screen, and last the table.
TEST(RunFile, ResumeReopensTheScreenOfTheFirstRuleThatApplies) {
    TempDir dir;
    ScratchGame saved(dir.path());
    fill_run(saved, "scratch");

    {  // the stage-reward list after the gold was converted: converted only once
        // A new game in each block, so that no screen or flag carries over. It is built before the
        // file is rewritten, which does no harm because the run is read by _continue_saved_game.
        ScratchGame g(dir.path());
        // The reward shop and the exit choice stand after a stage's last round.
        saved.round_index = saved.run_round_limit;
        saved.stage_reward_shop_active = true;
        saved.stage_gold_converted = true;
        saved.round_resolved = true;
        saved.shop_active = true;
        saved._auto_save_run();
        g._continue_saved_game();
        EXPECT_EQ(g.gold, 345);
        EXPECT_TRUE(g.stage_reward_shop_active);
        EXPECT_EQ(g.ui.talent_popup.title, "关卡天赋");
        EXPECT_EQ(g.ui.log_label.text, "已读取自动存档，可以继续这局");
    }
    {  // the stage-reward shop entered afresh: the gold is converted now
        ScratchGame g(dir.path());
        // Nothing else changes, so the flag alone decides: with it set the 345 gold stayed,
        // without it the same gold is converted in full and 0 is left.
        saved.stage_gold_converted = false;
        saved._auto_save_run();
        g._continue_saved_game();
        EXPECT_TRUE(g.stage_gold_converted);
        EXPECT_EQ(g.gold, 0);
    }
    {  // a stage end with points: the exit choice comes back
        ScratchGame g(dir.path());
        // shop_active is still true from the first block. With the reward shop gone and 2 points
        // left, the exit choice has to win over the rest screen.
        saved.stage_reward_shop_active = false;
        saved.stage_talent_points = 2;
        saved._auto_save_run();
        g._continue_saved_game();
        EXPECT_TRUE(g.ui.story_popup.visible);
        bool offers_cash_out = false;
        for (const auto& e : g.ui.story_popup.actions.entries) {
            // Looks through the whole list, so the place of the cash-out among the actions does
            // not matter here.
            offers_cash_out = offers_cash_out || e.action.op == "_cash_out_current_run";
        }
        EXPECT_TRUE(offers_cash_out);
    }
    {  // the rest screen
        ScratchGame g(dir.path());
        saved.stage_talent_points = 0;
        saved._auto_save_run();
        g._continue_saved_game();
        EXPECT_TRUE(g.shop_active);
        EXPECT_TRUE(g.ui.shop_panel.visible);
        // The rest screen may have a story popup of its own. What must not return is the exit
        // choice, so the first action is looked at, after the test for an empty list that keeps
        // the index valid.
        EXPECT_FALSE(g.ui.story_popup.visible && !g.ui.story_popup.actions.entries.empty() &&
                     g.ui.story_popup.actions.entries[0].action.op == "_cash_out_current_run");
    }
    {  // the table in the middle of a round
        ScratchGame g(dir.path());
        saved.shop_active = false;
        saved.round_resolved = false;
        saved._auto_save_run();
        // The resuming game is left at the menu with a character choice open. A resume has to put
        // both away, as they are state of the program and not of the file.
        g.choosing_character = true;
        g.ui.menu_panel.visible = true;
        g._continue_saved_game();
        EXPECT_FALSE(g.choosing_character);
        EXPECT_FALSE(g.ui.menu_panel.visible);
        EXPECT_TRUE(g.ui.game_root.visible);
        EXPECT_FALSE(g.ui.shop_panel.visible);
        EXPECT_TRUE(g.ui.board_panel.visible);
        EXPECT_EQ(g.cell_values, saved.cell_values);
        EXPECT_EQ(g.ui.log_label.text, "已读取自动存档，可以继续这局");
    }
}

// The exit choice is opened once by winning the stage and once by resuming from the file, and the
// two have to agree on points, gold and the text of the first action.
TEST(RunFile, ResumeAfterAStageClearOffersTheSameExit) {
    TempDir dir;
    ScratchGame played(dir.path());
    fill_run(played, "scratch");
    played.round_index = played.run_round_limit = 20;
    // The four debt rounds are marked as paid and the loan is set to 0, so nothing is owed when
    // the stage is won.
    for (int64_t r : {5, 10, 15, 20}) played.paid_debt_rounds.set(r, true);
    played.loan_balance = 0;
    played.round_resolved = true;
    played._win_game();
    ASSERT_TRUE(played.ui.story_popup.visible);
    ASSERT_FALSE(played.ui.story_popup.actions.entries.empty());
    const std::string cash_out = played.ui.story_popup.actions.entries[0].text;

    // No save is called in this test, so the file read here must have been written by _win_game
    // itself.
    ScratchGame resumed(dir.path());
    resumed._continue_saved_game();
    EXPECT_EQ(resumed.stage_talent_points, played.stage_talent_points);
    EXPECT_EQ(resumed.gold, played.gold);
    ASSERT_TRUE(resumed.ui.story_popup.visible);
    ASSERT_FALSE(resumed.ui.story_popup.actions.entries.empty());
    EXPECT_EQ(resumed.ui.story_popup.actions.entries[0].text, cash_out);
    EXPECT_EQ(resumed.ui.story_popup.actions.entries[0].action.op, "_cash_out_current_run");
}

TEST(RunFile, ResumeBringsBackTheEventAsSavedWithoutRollingAnother) {
    TempDir dir;
    ScratchGame saved(dir.path());
    fill_run(saved, "scratch");
    saved.shop_active = true;
    saved.round_resolved = true;
    // A stall after one purchase: two lines are left.
    const Json stall = Json::parse(R"({"id":"travelling_merchant","title":"行商","desc":"摊上还剩两样",
        "choices":[{"text":"买下铜镜","result":"成交","effects":{"gold":-20}},
                   {"text":"离开","result":"你走开了","effects":{}}]})");
    saved.between_round_event = stall;
    // The flag makes the resume reopen the popup. The saved list of two choices must come back as
    // it stands, because rolling the event again could restock the stall.
    saved.between_round_event_resolved = false;
    saved._auto_save_run();

    ScratchGame g(dir.path());
    g._continue_saved_game();
    EXPECT_EQ(g.between_round_event, stall);
    EXPECT_FALSE(g.between_round_event_resolved);
    EXPECT_TRUE(g.ui.story_popup.visible);
    // The title has to begin with the event's name; more text may follow it.
    EXPECT_EQ(g.ui.story_popup.title.find("行商"), 0u);
    // The popup keeps its choices as records, so they can be compared with the saved ones in full,
    // results and effects included.
    EXPECT_EQ(g.story_popup_choices, std::vector<Json>(stall["choices"].begin(), stall["choices"].end()));
    EXPECT_EQ(g.rng.state(), saved.rng.state());  // nothing was drawn for a new event

    // Saved as resolved: the rest screen comes back with no event at all.
    saved.between_round_event = Json::object();
    saved.between_round_event_resolved = true;
    saved._auto_save_run();
    // Another new game, since g still holds the open event in memory.
    ScratchGame h(dir.path());
    h._continue_saved_game();
    EXPECT_TRUE(h.between_round_event.empty());
    EXPECT_TRUE(h.ui.shop_panel.visible);
    EXPECT_EQ(h.rng.state(), saved.rng.state());
}

// The result line under the board is not in the file. A resume in the same
// program still holds it; one in a program started afresh names the saved
// settlement from its record, and the panel opens the same breakdown.
TEST(RunFile, AResumedRestShowsTheLastSettlementAndItsBreakdown) {
    // The number of shown digits decides how the round is settled, and with it the heading that a
    // restarted program has to rebuild.
    struct Case {
        const char* what;
        std::size_t shown;  // all six: a full reveal; fewer: a sale
        std::string result_head;
    };
    const Case cases[] = {
        {"a full reveal", 6, "完整结算：本次实际进账"},
        {"a sale", 3, "提前卖出：本次实际进账"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScratchGame played(dir.path());
        testing::quiet_start(played, 0x5eed);
        played.ui.game_root.visible = true;
        played.selected_difficulty = "normal";
        played.game_mode = "scratch";
        played.round_index = 3;
        played.run_round_limit = 20;
        testing::lay_digits(played, {2, 2, 3, 4, 5, 6}, static_cast<int64_t>(c.shown));
        played.shop_active = false;
        played.round_resolved = false;
        // Brings the offer in line with the digits just laid, before the collect press makes use
        // of it.
        played._update_offer();
        played._on_collect_pressed();
        if (!played.round_resolved) played._on_collect_pressed();  // the first press only quoted
        ASSERT_TRUE(played.round_resolved);
        ASSERT_TRUE(played.shop_active);
        ASSERT_FALSE(played.payout_breakdown_entries.empty());
        // Copied now, because the label is compared again after this game has been to the menu and
        // back.
        const std::string settled_text = played.ui.result_label.text;

        ScratchGame fresh(dir.path());
        fresh._continue_saved_game();
        ASSERT_TRUE(fresh.shop_active);
        EXPECT_TRUE(fresh.ui.result_panel.visible);
        const std::string& text = fresh.ui.result_label.text;
        // A starts-with check. The amount comes from the settled game's own record, so the test
        // does not fix what six digits pay.
        EXPECT_EQ(text.rfind(c.result_head + std::to_string(played.payout_breakdown_total) + " 灵印\n", 0), 0u)
            << text;
        // The record's first row under its heading: the combination or the merchant's price.
        EXPECT_NE(text.find("\n" + jtext(played.payout_breakdown_entries[1], "title") + "\n"), std::string::npos)
            << text;
        EXPECT_TRUE(text.ends_with("点击查看灵印明细")) << text;
        fresh._on_result_label_gui_input(ScratchGame::ResultPanelInput::LeftPress);
        EXPECT_TRUE(fresh.ui.status_popup.visible);
        EXPECT_EQ(fresh.ui.status_popup.title, "灵印明细");
        // The popup has one entry for each row of the record, headings included, so a row lost in
        // saving or in display changes the count.
        EXPECT_EQ(fresh.ui.status_popup.content.entries.size(), played.payout_breakdown_entries.size());

        // Back at the door and on again in the same program: the settlement's own line stays.
        played._show_menu();
        played._continue_saved_game();
        EXPECT_EQ(played.ui.result_label.text, settled_text);
        EXPECT_TRUE(played.ui.result_panel.visible);
    }
}

TEST(RunFile, AFileThatCannotBeReadLeadsBackToTheMenu) {
    TempDir dir;
    ScratchGame g(dir.path());
    write_text(g.RUN_SAVE_PATH(), "not a save file");
    // Starts with neither the table nor a loaded run, so a resume that fails halfway would show by
    // leaving the table up.
    g.ui.game_root.visible = false;
    g._continue_saved_game();
    EXPECT_FALSE(g.ui.game_root.visible);
    EXPECT_TRUE(g.ui.menu_panel.visible);
    EXPECT_TRUE(g._has_run_save());  // still offered; a new run removes it
}

TEST(RunFile, ConvertersAcceptAnyValue) {
    EXPECT_EQ(ScratchGame::_saved_dictionary(Json::parse(R"({"a":{"b":1}})")), Json::parse(R"({"a":{"b":1}})"));
    EXPECT_EQ(ScratchGame::_saved_dictionary(Json::parse("[1]")), Json::object());
    EXPECT_EQ(ScratchGame::_saved_dictionary(Json()), Json::object());

    const IntMap<Json> ints = ScratchGame::_saved_int_key_dictionary(
        Json::parse(R"({"3":true,"x":1,"-2":"a","4.5":1,"99999999999999999999":1})"));
    EXPECT_EQ(ints.size(), 2u);
    EXPECT_EQ(ints.get(3), Json(true));
    EXPECT_EQ(ints.get(-2), Json("a"));

    EXPECT_EQ(ScratchGame::_saved_int_array(Json::parse(R"([1,"2",2.6,true,1e300])")),
              std::vector<int64_t>({1, 0, 3, 1, 1'000'000'000'000}));
    EXPECT_EQ(ScratchGame::_saved_string_array(Json::parse(R"(["a",1,null])")),
              std::vector<std::string>({"a", "", ""}));
    EXPECT_EQ(ScratchGame::_saved_bool_array(Json::parse(R"([true,0,"x",2])")),
              std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(ScratchGame::_saved_dictionary_array(Json::parse(R"([{"id":"a"},1,[2],{"id":"b"}])")).size(), 2u);
    EXPECT_TRUE(ScratchGame::_saved_dictionary_array(Json::parse(R"({"id":"a"})")).empty());

    Json huge = Json::array();
    for (int i = 0; i < 5000; ++i) huge.push_back(i);
    // Caps the length as well as the values: 5000 stored numbers come back as at most 512.
    EXPECT_LE(ScratchGame::_saved_int_array(huge).size(), 512u);
}

}  // namespace
}  // namespace cindermoth

namespace cindermoth {
namespace {

// Plain and special cards of the run's deck, counted without dealing it.
int64_t poker_deck_size(const ScratchGame& g) {
    int64_t cards = 0;
    for (const std::string& suit : ScratchGame::POKER_SUITS) {
        for (int64_t rank = ScratchGame::POKER_RANK_MIN; rank <= ScratchGame::POKER_RANK_MAX; ++rank)
            cards += g._poker_deck_card_count(rank, suit);
    }
    // Special cards are held by key outside the plain counts, so they are added on top; the key
    // itself does not matter for the size.
    for (const auto& [key, copies] : g.poker_special_card_copies) cards += copies;
    return cards;
}

// An event waiting in a hand-made file is outside input: pressing its choice
// gives no more than an event of the game's own could, and never a deck of
// millions, a fortune, an endless stage or a free ticket.
TEST(RunFile, AWaitingEventFromAFileGivesNoMoreThanPlayCan) {
    // The last two members have defaults, so a row may stop after its check. The stranger's return
    // is the one that fills both, as it needs its own event id and a running loan in the file.
    const struct Case {
        const char* what;
        const char* mode;
        const char* effects;
        std::function<void(const ScratchGame&)> check;
        const char* id = "stall_of_wonders";
        const char* more = "";  // further lines of the file
    } cases[] = {
        {"a trillion copies of one card", "poker",
         R"({"poker_cards":[{"rank":5,"suit":"黑桃","count":1000000000000}]})",
         [](const ScratchGame& g) { EXPECT_LE(poker_deck_size(g), 60); }},
        {"a trillion special cards", "poker",
         R"({"poker_special_cards":[{"rank":13,"suit":"红心","variant":"gold","count":1000000000000}]})",
         [](const ScratchGame& g) { EXPECT_LE(poker_deck_size(g), 60); }},
        {"face cards weighted a hundred million times", "poker",
         R"({"upgrade":{"poker_face_weight":100000000}})",
         [](const ScratchGame& g) { EXPECT_LE(poker_deck_size(g), 100); }},
        {"a million low packs", "poker", R"({"upgrade":{"poker_low_pack":1000000}})",
         [](const ScratchGame& g) { EXPECT_LE(poker_deck_size(g), 100); }},
        {"a trillion tiles", "mahjong", R"({"mahjong_cards":[{"tile":5,"count":1000000000000}]})",
         [](const ScratchGame& g) { EXPECT_LE(g._mahjong_deck_tile_count(5), 8); }},
        {"a trillion gold", "scratch", R"({"gold":1000000000000})",
         [](const ScratchGame& g) { EXPECT_LE(g.gold, 100 + 1000); }},
        {"a trillion rounds", "scratch", R"({"round_limit":1000000000000})",
         [](const ScratchGame& g) { EXPECT_LE(g.run_round_limit, 25); }},
        {"a debt of minus a trillion", "scratch", R"({"debt_extra":-1000000000000})",
         [](const ScratchGame& g) { EXPECT_GE(g.debt_extra, -1000); }},
        {"a trillion stage points", "scratch", R"({"stage_points":1000000000000})",
         [](const ScratchGame& g) { EXPECT_LE(g.pending_stage_talent_points, 10); }},
        {"a loan limit of a trillion borrowed in full", "scratch",
         R"({"loan_limit_bonus":1000000000000,"borrow_to_limit":1})",
         [](const ScratchGame& g) { EXPECT_LE(g.loan_balance, 10000); }},
        {"a trillion lent to the stranger", "scratch", R"({"stranger_loan":1000000000000})",
         [](const ScratchGame& g) { EXPECT_LE(g.stranger_loan_amount, 1000); }},
        // The stranger's return pays back twice what he was lent, as the file's loan says.
        {"the stranger's return claiming a trillion", "scratch",
         R"({"gold":1000000000000,"stranger_clear":1})",
         [](const ScratchGame& g) { EXPECT_EQ(g.gold, 100 + 2 * 80); }, "stranger_loan_win",
         "stranger_loan_active=true\nstranger_loan_amount=80\nstranger_loan_due_round=6\n"},
        {"a ticket discount past its maximum", "scratch", R"({"stage_upgrade":{"ticket_discount":999}})",
         [](const ScratchGame& g) {
             // Looks at the price itself and at the buttons on show, since a button built before
             // the price was bounded could still read 0.
             EXPECT_GT(g._ticket_price_for_round(g.round_index + 1), 0);
             for (const Entry& e : g.ui.shop_options.entries) EXPECT_NE(e.text, "购买下一份命契  0灵印");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScratchGame g(dir.path());
        // The settled round and the rest flag make the resume land on the rest screen, and the
        // open event makes its popup appear there. With the intro already seen and fast story mode
        // on, no other story gets in front of the choice.
        write_text(g.RUN_SAVE_PATH(),
                   std::string("[run]\nselected_difficulty=\"normal\"\ngame_mode=\"") + c.mode +
                       "\"\nround_index=6\nrun_round_limit=20\ngold=100\ntalent_intro_seen=true\n"
                       "fast_story_mode=true\nround_resolved=true\nshop_active=true\n" +
                       c.more + "between_round_event={\"id\":\"" + c.id +
                       "\",\"title\":\"怪摊\",\"choices\":["
                       "{\"text\":\"收下\",\"effects\":" +
                       c.effects + "}]}\nbetween_round_event_resolved=false\n");
        g.onboarding_tutorial_done = true;
        g.rng.set_state(0x5eed);
        seed_global_random(18);
        g._continue_saved_game();
        g._story_popup_skip_text();
        const Entry* take = nullptr;
        for (const Entry& e : g.ui.story_popup.actions.entries) {
            // Keeps the first choice, which is the one from the file, should the popup list
            // further ones after it.
            if (e.action.op == "_choose_between_round_event" && take == nullptr) take = &e;
        }
        ASSERT_NE(take, nullptr);
        g.press(take->action);
        // Shows that the press was accepted. Without this the upper bounds would hold just as well
        // for a choice that did nothing.
        EXPECT_FALSE(g._has_active_between_round_event());
        c.check(g);
    }
}

// Whatever a choice carries, applying it leaves the run as its file would
// hold it: a resume changes nothing, so the deck, the levels and the ticket
// price are the ones a loaded run is held to.
TEST(RunFile, AChoiceNeverTakesARunPastWhatItsFileHolds) {
    const struct Case {
        const char* mode;
        const char* effects;
    } cases[] = {
        {"poker", R"({"poker_cards":[{"rank":5,"suit":"黑桃","count":1000000000000}]})"},
        {"poker",
         R"({"poker_special_cards":[{"rank":1,"suit":"黑桃","variant":"gold","count":1000000000000}]})"},
        {"poker", R"({"poker_special_cards":[{"rank":1,"suit":"黑桃","variant":"rainbow"}]})"},
        {"poker", R"({"poker_remove_cards":[{"rank":2,"suit":"梅花","count":1000000000000}]})"},
        {"poker", R"({"upgrade":{"poker_face_weight":100000000,"relic_winner_chip":5}})"},
        {"mahjong", R"({"mahjong_cards":[{"tile":5,"count":1000000000000}]})"},
        {"mahjong", R"({"mahjong_remove_tiles":[{"tile":5,"count":1000000000000}]})"},
        {"scratch", R"({"stage_upgrade":{"ticket_discount":999,"stage_operator":4}})"},
        {"scratch",
         R"({"round_limit":1000000000000,"stage_points":1000000000000,"next_peek":1000000000000})"},
        {"scratch", R"({"gold":1000000000000,"stranger_loan":1000000000000})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects);
        TempDir dir;
        ScratchGame live(dir.path());
        // Starts from a filled run, so the effects are added to levels, cards and loans that are
        // already there and not to an empty state.
        fill_run(live, c.mode);
        // Applies the effects directly, without popup or press, so the bounds must lie in the
        // applying itself.
        live._apply_between_round_event_effects(Json{{"effects", Json::parse(c.effects)}});
        // Writes the text by hand, so that neither the rules about when to save nor the backup
        // play a part.
        write_text(live.RUN_SAVE_PATH(), live._run_save_text());
        ScratchGame resumed(dir.path());
        ASSERT_TRUE(resumed._load_run_save());
        // A load corrects what lies outside the bounds. If the choice had left such a value in the
        // live game, the load would cut it and the two records would differ.
        EXPECT_EQ(resumed._run_save_data(), live._run_save_data());
        EXPECT_GT(live._ticket_price_for_round(live.round_index + 1), 0);
    }
}

TEST(RunFile, WhatTheGameWritesReadsBackEvenWithADeepRecord) {
    testing::TempDir dir;
    ScratchGame g(dir.path());
    fill_run(g, "scratch");
    Json deep = Json::object();
    // Wraps an empty object kMaxDepth + 8 times, which makes kMaxDepth + 9 levels, well beyond
    // what the reader takes.
    for (std::size_t i = 0; i < ConfigFile::kMaxDepth + 8; ++i) deep = Json{{"next", deep}};
    g.between_round_event = deep;
    g._auto_save_run();
    ScratchGame resumed(dir.path());
    ASSERT_TRUE(resumed._load_run_save());
    // The gold saved in the same file shows that the other fields came through.
    EXPECT_EQ(resumed.gold, 345);
    // The one value too deep to read back is left out, not the whole run.
    EXPECT_EQ(resumed.between_round_event, Json::object());
}

}  // namespace
}  // namespace cindermoth
