#pragma once
// The main game object: the game's constants and its whole state as named
// fields, and every operation of the run. The class is defined across the
// files of this folder, one file per area (run_start.cpp, ticket.cpp, ...),
// so a reader finds an area by its file name.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"
#include "core/platform/rng.h"
#include "core/ui/action.h"
#include "core/ui/screen_state.h"

namespace cindermoth {

using LevelMap = OrderedMap<int64_t>;

class ScratchGame {
public:
    // ---- Constants -------------------------------------------------------
    static constexpr int64_t MAX_ROUNDS = 20;
    static constexpr int64_t ITEM_CARRY_LIMIT = 3;
    static constexpr int64_t LOAN_LIMIT = 300;
    static constexpr int64_t SCRATCH_CELL_COUNT = 6;
    static constexpr int64_t POKER_CELL_COUNT = 8;
    static constexpr int64_t MAHJONG_CELL_COUNT = 20;
    static constexpr int64_t MAX_CELL_COUNT = MAHJONG_CELL_COUNT + 1;
    static constexpr int64_t STAGE_GOLD_PER_TALENT_POINT = 200;
    static constexpr int64_t DIGITS[6] = {1, 2, 3, 4, 5, 6};
    static constexpr int64_t POKER_RANK_MIN = 1;
    static constexpr int64_t POKER_RANK_MAX = 13;
    static inline const std::vector<std::string> POKER_SUITS = {"黑桃", "红心", "方片", "梅花"};
    static constexpr int64_t MAHJONG_ZHONG = 31;
    static constexpr int64_t DEBT_ROUNDS[6] = {5, 10, 15, 20, 25, 30};
    static constexpr double MUSIC_MENU_VOLUME_DB = 3.0;
    static constexpr double MUSIC_TABLE_VOLUME_DB = 4.0;
    static constexpr const char* SAVE_FILE_NAME = "cindermoth_save.cfg";
    static constexpr const char* RUN_SAVE_FILE_NAME = "cindermoth_run_save.cfg";

    // The per-user data directory is chosen by whoever owns the game object:
    // the front end, a test's temporary folder, or the simulator's own store.
    explicit ScratchGame(std::filesystem::path data_dir);

    std::filesystem::path SAVE_PATH() const { return data_dir_ / SAVE_FILE_NAME; }
    std::filesystem::path RUN_SAVE_PATH() const { return data_dir_ / RUN_SAVE_FILE_NAME; }
    const std::filesystem::path& data_dir() const { return data_dir_; }

    // ---- The screen, actions and deferred work ---------------------------
    ScreenState ui;
    // Runs the operation an entry names. Unknown operations are ignored.
    void press(const Action& action);
    // Work scheduled to run after the current handling has finished.
    void defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
    // Runs every deferred step, including those scheduled meanwhile.
    void run_deferred();
    bool has_deferred() const { return !deferred_.empty(); }
    // The one log line under the board; each message replaces the last.
    void _set_log(std::string text);

    // ---- The random generator --------------------------------------------
    Rng rng;

    // ---- Permanent progress and settings ---------------------------------
    int64_t meta_points = 0;
    LevelMap meta_upgrades;
    LevelMap character_points;
    OrderedMap<LevelMap> character_upgrades;
    int64_t highest_unlocked_difficulty_rank = 0;
    bool onboarding_tutorial_done = false;
    bool settings_music_enabled = true;
    bool settings_sfx_enabled = true;
    bool settings_haptics_enabled = true;
    bool settings_fast_story_default = false;
    bool settings_low_effects = false;
    bool settings_high_contrast = false;
    int64_t last_character_points_earned = 0;  // transient

    // ---- Run identity and pacing -----------------------------------------
    std::string selected_difficulty = "easy";
    std::string game_mode = "scratch";
    int64_t round_index = 1;
    int64_t run_round_limit = MAX_ROUNDS;
    int64_t completed_stage_count = 0;
    bool run_awarded = false;

    // ---- Money, debts and loans ------------------------------------------
    int64_t gold = 30;
    int64_t debt_extra = 0;
    IntMap<bool> paid_debt_rounds;
    int64_t next_debt_reduction = 0;
    bool loan_unlocked = false;
    int64_t loan_balance = 0;
    int64_t loan_limit_bonus = 0;
    int64_t winner_chip_bonus = 0;
    int64_t talent_purchases = 0;

    // ---- Effect counters and stage points --------------------------------
    LevelMap upgrade_levels;
    LevelMap paid_talent_upgrades;
    LevelMap stage_talent_upgrades;
    LevelMap poker_round_bonus_upgrades;
    int64_t stage_talent_points = 0;
    int64_t pending_stage_talent_points = 0;

    // ---- Stage transition ------------------------------------------------
    bool stage_reward_shop_active = false;
    bool stage_gold_converted = false;
    int64_t stage_conversion_gold = 0;
    int64_t stage_conversion_points = 0;

    // ---- Run setup -------------------------------------------------------
    std::string selected_character_id;
    std::string major_talent_id;
    std::vector<Json> major_talent_options;
    bool choosing_character = false;     // transient
    bool choosing_major_talent = false;  // transient
    bool fast_story_mode = false;
    bool talent_intro_seen = false;

    // ---- Between rounds --------------------------------------------------
    bool shop_active = false;
    bool round_resolved = false;
    bool discovery_used_this_round = false;
    int64_t discovery_count_this_round = 0;
    Json between_round_event = Json::object();
    bool between_round_event_resolved = false;
    int64_t story_popup_seen_round = 0;
    LevelMap event_seen_counts;
    IntMap<bool> fixed_item_merchant_seen_rounds;
    OrderedMap<bool> layer_contract_seen_rounds;
    std::vector<Json> pending_linked_events;
    int64_t regret_contract_last_round = -999;
    bool regret_contract_confirming_sale = false;
    bool stranger_loan_active = false;
    int64_t stranger_loan_due_round = 0;
    int64_t stranger_loan_amount = 0;
    std::string stranger_loan_name = "阿七";

    // ---- Items and next-round bonuses ------------------------------------
    LevelMap item_inventory;
    std::string pending_item_overflow_notice;  // transient
    std::string discard_confirm_item_id;       // transient
    double item_offer_bonus = 0.0;
    int64_t item_gold_dust_bonus = 0;
    int64_t item_straight_paving_bonus = 0;
    int64_t next_round_peek_bonus = 0;
    int64_t next_round_reroll_bonus = 0;

    // ---- Story and tutorial ----------------------------------------------
    OrderedMap<bool> tutorial_seen;
    bool onboarding_tutorial_active = false;             // transient
    int64_t onboarding_tutorial_step = 0;                // transient
    bool onboarding_tutorial_complete_on_close = false;  // transient
    std::vector<Json> onboarding_tutorial_steps;         // transient
    OrderedMap<bool> character_story_seen;
    OrderedMap<Json> character_story_flags;
    int64_t character_truth_score = 0;

    // ---- Growth bonuses --------------------------------------------------
    int64_t pair_growth_bonus = 0;
    int64_t straight_growth_bonus = 0;
    int64_t same_growth_bonus = 0;

    // ---- Round flow, quote and settlement --------------------------------
    int64_t rerolls_left = 0;
    int64_t scratched_count = 0;
    int64_t last_cut_bonus = 0;
    int64_t parity_target = 0;
    int64_t current_offer = 0;
    double current_expected_value = 0.0;
    std::string current_combo_name;
    int64_t current_true_prize = 0;
    bool merchant_offer_visible = false;
    bool negotiation_used = false;
    double merchant_bargain_bonus = 0.0;

    // ---- Ticket cells ----------------------------------------------------
    std::vector<int64_t> cell_values;
    std::vector<std::string> card_suits;
    std::vector<std::string> card_variants;
    std::vector<bool> revealed_cells;
    std::vector<bool> peeked_cells;
    std::vector<bool> suit_peeked_cells;
    std::vector<bool> hidden_from_merchant;
    IntMap<int64_t> merchant_overrides;
    IntMap<std::string> merchant_suit_overrides;
    IntMap<int64_t> poker_final_rank_overrides;
    IntMap<std::string> poker_final_suit_overrides;

    // ---- Table tools -----------------------------------------------------
    int64_t mask_uses_left = 0;
    std::string mask_digit_mode;         // transient
    int64_t mask_digit_target_index = -1;  // transient
    int64_t hide_uses_left = 0;
    bool choosing_hide_cell = false;     // transient
    bool dream_reroll_mode = false;      // transient
    int64_t dream_reroll_count = 0;      // transient
    std::string pair_magnet_mode;        // transient
    int64_t pair_magnet_target_index = -1;  // transient
    bool poker_suit_ink_used = false;
    bool poker_rank_up_used = false;
    bool poker_rank_down_used = false;
    bool poker_fake_used = false;
    std::string poker_tool_mode;            // transient
    int64_t poker_tool_target_index = -1;   // transient
    std::string poker_tool_item_id;         // transient
    std::vector<Json> poker_tool_deck_sample;  // transient

    // ---- Poker stage -----------------------------------------------------
    IntMap<int64_t> poker_rank_bonus_copies;
    LevelMap poker_card_bonus_copies;
    LevelMap poker_card_removed_copies;
    LevelMap poker_special_card_copies;
    bool poker_tail_reroll_used = false;
    int64_t poker_mark_rank = 0;
    std::string poker_favored_suit;

    // ---- Mahjong stage ---------------------------------------------------
    std::vector<Json> mahjong_wall;
    std::string mahjong_phase;
    bool mahjong_score_ghost_active = false;

    // ---- Payout breakdown ------------------------------------------------
    std::string payout_breakdown_title;
    int64_t payout_breakdown_total = 0;
    std::vector<Json> payout_breakdown_entries;

    // ---- Story popup paging state ----------------------------------------
    std::string story_popup_base_title;
    std::vector<std::string> story_popup_pages;
    int64_t story_popup_page_index = 0;
    std::vector<Json> story_popup_choices;

    // ---- Interface state kept by the core --------------------------------
    bool result_was_visible = false;
    std::vector<int64_t> combo_highlight_indices;
    std::string last_high_combo_signature;
    std::string current_music_mode;
    // Which assets the front end managed to load ("sfx_scratch", "music_cue_win", ...).
    OrderedMap<bool> loaded_assets;

    // ---- Run resets (state.cpp) ------------------------------------------
    void _reset_scratch_growth();
    void _reset_poker_run_state();
    void _reset_item_state();

    // ---- Safe per-cell access (state.cpp) --------------------------------
    // The per-cell lists can be shorter than the active cell count (a contract
    // signed between rounds, a short file); these read past the end as "empty".
    int64_t _cell_value(int64_t index) const;
    std::string _cell_suit(int64_t index) const;
    std::string _cell_variant(int64_t index) const;
    bool _cell_revealed(int64_t index) const;
    bool _cell_peeked(int64_t index) const;
    bool _cell_suit_peeked(int64_t index) const;
    bool _cell_hidden_from_merchant(int64_t index) const;
    // Pads every per-cell list up to the active cell count.
    void _pad_cell_lists();

    // ---- Area: run start and round start (run_start.cpp) -----------------

    // ---- Area: digit ticket (ticket.cpp) ---------------------------------

    // ---- Area: merchant quote (quote.cpp) --------------------------------

    // ---- Area: settlement and next round (settlement.cpp) ----------------

    // ---- Area: contract debts (debts.cpp) --------------------------------

    // ---- Area: stage end (stage.cpp) -------------------------------------

    // ---- Area: run end (run_end.cpp) -------------------------------------

    // ---- Area: progress file (progress_file.cpp) -------------------------

    // ---- Area: run file (run_file.cpp) -----------------------------------

    // ---- Area: rest screen (rest.cpp) ------------------------------------

    // ---- Area: talents (talents.cpp) -------------------------------------

    // ---- Area: items and bag (items.cpp) ---------------------------------

    // ---- Area: story popup (story.cpp) -----------------------------------

    // ---- Area: interface data (screen.cpp) -------------------------------

private:
    std::filesystem::path data_dir_;
    std::deque<std::function<void()>> deferred_;
};

}  // namespace cindermoth
