#pragma once
// The main game object: the game's constants and its whole state as named
// fields, and every operation of the run. The class is defined across the
// files of this folder, one file per area (run_start.cpp, ticket.cpp, ...),
// so a reader finds an area by its file name.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/json.h"
#include "core/platform/ordered_map.h"
#include "core/platform/rng.h"
#include "core/ui/action.h"
#include "core/ui/colors.h"
#include "core/ui/screen_state.h"

namespace cindermoth {

class SaveWriter;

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
    // Finishes the last save before the game goes.
    ~ScratchGame();
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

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
    // Whether the window fills the screen. The front end keeps it with the
    // window's own size and place, never in the progress file; the settings
    // menu only shows it and asks for the switch.
    bool window_full_screen = false;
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
    // What the last random talent pick drew, in draw order, for the log line.
    std::vector<std::string> random_upgrade_picks;  // transient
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
    // The rest column's first discovery button (its entry index), or -1; the
    // discoveries set it each time they build their buttons.
    int64_t onboarding_discovery_target_button = -1;     // transient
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
    // The rank picked with the wild corner, held until its suit is picked too:
    // the card turns ghost only when the item is spent.
    // -1 while a plain ghost is being set, 0 before the wild corner's rank is picked.
    int64_t poker_wild_corner_pending_rank = -1;  // transient

    // ---- Poker stage -----------------------------------------------------
    IntMap<int64_t> poker_rank_bonus_copies;
    LevelMap poker_card_bonus_copies;
    LevelMap poker_card_removed_copies;
    LevelMap poker_special_card_copies;
    bool poker_tail_reroll_used = false;
    int64_t poker_mark_rank = 0;
    std::string poker_favored_suit;

    // ---- Mahjong stage ---------------------------------------------------
    // A tile of the wall: its code (0 to 33) and its variant ("" for a plain
    // tile). Stored as {"tile", "variant"} in the run file.
    struct WallTile {
        int64_t tile = 0;
        std::string variant;
        bool operator==(const WallTile&) const = default;
    };
    std::vector<WallTile> mahjong_wall;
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
    // A line the choice page shows above its buttons (what a stall just sold);
    // gone when the popup closes or opens anew.
    std::string story_popup_choice_note;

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
    void _start_game(const std::string& difficulty_id);
    void _open_gambling_house_opening_popup();
    void _open_opening_story_popup(const std::string& body);
    void _enable_fast_story_mode();
    void _start_round();
    // Follows game_mode and the stage counters at every call; never above MAX_CELL_COUNT.
    int64_t _active_cell_count() const;
    void _apply_round_relic_overrides();

    // ---- Area: digit ticket (ticket.cpp) ---------------------------------
    // Weight of each digit, indexed by the digit itself (1..6); [0] is unused and 0.
    using DigitWeights = std::array<int64_t, 7>;
    DigitWeights _digit_weights() const;
    DigitWeights _digit_weights_for_context(const std::vector<int64_t>& context) const;
    int64_t _weighted_digit(const DigitWeights& weights);
    int64_t _roll_digit();
    int64_t _roll_digit_with_context(const std::vector<int64_t>& context);
    // straight_paving + the round's guide-powder bonus.
    int64_t _straight_paving_level() const;
    void _apply_peeks();
    void _on_cell_pressed(int64_t index);
    void _on_reroll_pressed();

    // ---- Area: characters (characters.cpp) -------------------------------
    const std::vector<Json>& _character_catalog() const;
    Json _character_by_id(std::string_view id) const;
    void _show_character_choice();
    void _select_character(const Json& character);
    void _apply_character_trait(const Json& character);
    Json _selected_character() const;
    std::string _selected_character_name() const;
    std::string _selected_character_start_line() const;

    // ---- Area: major talents (major_talents.cpp) -------------------------
    const std::vector<Json>& _major_talent_catalog() const;
    const std::vector<Json>& _major_talent_options();
    void _show_major_talent_choice();
    void _select_major_talent(const Json& talent);
    void _apply_major_talent(const Json& talent);
    int64_t _stage_round_limit() const;

    // ---- Area: guidance (guidance.cpp, intro_flow.cpp) --------------------
    // Run-start resets of the event flow and the story flow.
    void _reset_event_flow();
    void _reset_stranger_loan_story();
    void _reset_tutorial_flow();
    void _reset_character_story_flow();
    // The character's introduction and its opening choices, leading to the major talent.
    void _open_character_intro_popup(const Json& character);
    void _open_character_intro_choice_popup(const std::string& character_id);
    void _choose_character_intro(const Json& choice);
    void _open_character_intro_result_popup(const Json& choice);
    void _start_after_character_intro(const Json& choice);
    void _open_major_talent_intro_popup();
    // Intro texts by character id; an unknown id hears the merchant's opening line.
    std::string _character_intro_text(const std::string& character_id) const;
    std::string _character_intro_choice_prompt(const std::string& character_id) const;
    std::vector<Json> _character_intro_choices(const std::string& character_id) const;
    // Tutorial and onboarding hooks of the round.
    bool _open_tutorial_once(const std::string& id, const std::string& title, const std::string& body);
    void _maybe_open_round_start_tutorial();
    void _maybe_start_onboarding_tutorial();
    bool _is_first_onboarding_round() const;
    void _apply_onboarding_first_ticket();
    void _maybe_force_onboarding_reveal(int64_t index);
    void _maybe_open_cell_reveal_tutorial();
    void _maybe_open_onboarding_merchant_step();
    // The rest screen's last step: the onboarding rest tour, or the round's story line.
    bool _needs_onboarding_rest_tutorial() const;
    void _maybe_open_onboarding_rest_step();
    void _show_between_round_story_popup();
    std::string _between_round_story_text() const;
    // Guides are off in fast story mode.
    bool _tutorial_enabled() const;
    // The onboarding tours on their own overlay: open, step, skip, finish.
    void _grant_onboarding_item();
    void _open_onboarding_tutorial(const std::vector<Json>& steps, bool complete_on_last_step);
    void _show_onboarding_tutorial_step();
    void _advance_onboarding_tutorial();
    void _skip_onboarding_tutorial();
    void _finish_onboarding_tutorial(bool mark_done);
    void _refresh_onboarding_focus();
    // The ScreenState field a step's target points at ("shop_option:N" for the
    // rest column's entry N), and whether it is on screen.
    std::string _onboarding_target_control(const std::string& target) const;
    bool _is_onboarding_target_visible(const std::string& target) const;
    // Geometry for the front end, in logical pixels: the ring around a target
    // and the card's place on a screen of the given size (the whole screen as
    // the target when there is none).
    struct OnboardingRect {
        double x = 0.0;
        double y = 0.0;
        double w = 0.0;
        double h = 0.0;
        bool operator==(const OnboardingRect&) const = default;
    };
    static OnboardingRect _onboarding_focus_ring(const OnboardingRect& target);
    static OnboardingRect _position_onboarding_card(double screen_w, double screen_h, const OnboardingRect& target);

    // ---- Area: merchant quote (quote.cpp) --------------------------------
    // Digit scoring with the run's levels and bonuses; values outside 1..6
    // (a void cell's 0) are dropped first.
    Json _score_values(const std::vector<int64_t>& values) const;
    static std::vector<int64_t> _scratch_clean_values(const std::vector<int64_t>& values);
    Json _score_uniformity_values(const std::vector<int64_t>& values) const;
    // The truth of the whole current ticket, hidden cells included.
    Json _score_current_truth() const;
    void _update_offer();
    void _reset_merchant_quote();
    double _expected_prize_for_visible() const;
    double _sample_expected_digit_prize(const std::vector<int64_t>& visible, int64_t unseen) const;
    void _accumulate_expected(const std::vector<int64_t>& values, int64_t unseen_left, double probability,
                              double& accumulator) const;
    static int64_t _weighted_digit_with_rng(const DigitWeights& weights, Rng& generator);
    int64_t _visible_current_value() const;
    std::vector<int64_t> _visible_truth_values() const;
    std::vector<int64_t> _merchant_visible_values() const;
    std::vector<int64_t> _scratch_all_truth_values() const;
    bool _is_scratch_void_cell(int64_t index) const;
    int64_t _merchant_unknown_count() const;
    bool _merchant_visible_has_pair() const;
    int64_t _merchant_visible_poker_straight_draw_len() const;
    double _merchant_rate() const;
    double _merchant_offer_multiplier() const;
    int64_t _offer_from_expected(double expected) const;
    int64_t _merchant_offer_cap(double expected) const;
    int64_t _cap_merchant_offer(int64_t offer, double expected) const;
    int64_t _apply_bargain_to_offer(int64_t base_offer, double expected) const;
    int64_t _full_reveal_prize(int64_t raw_prize) const;
    bool _must_full_reveal() const;
    bool _has_live_merchant_offer() const;

    // ---- Area: combo highlighting (combo_highlight.cpp) ----
    // The square-pattern offer passes the score it has just made of the shown
    // tiles, so a reveal searches them for a win once, not twice; without it
    // the tiles are scored here.
    void _refresh_combo_highlights(bool feedback = true, const Json* shown_mahjong_score = nullptr);
    // Ascending cell indices; empty before the first reveal of a round.
    std::vector<int64_t> _high_combo_cell_indices(const Json* shown_mahjong_score = nullptr) const;
    int64_t _current_visible_combo_prize() const;
    void _sync_combo_circle_visibility();
    // Rings the cell when the index is in the set; never takes a ring away.
    void _show_high_combo_feedback(const std::string& signature);
    std::vector<int64_t> _scratch_high_combo_cell_indices() const;
    std::vector<int64_t> _poker_high_combo_cell_indices() const;
    // The rune table's pattern rules alone, without the prize threshold.
    std::vector<int64_t> _poker_high_combo_pattern_indices() const;
    std::vector<int64_t> _mahjong_high_combo_cell_indices(const Json* shown_score = nullptr) const;
    std::string _poker_combo_suit_group(const std::string& suit) const;

    // ---- Area: mahjong scoring (mahjong_scoring.cpp) ----
    // The square-pattern table's own quote: the revealed tiles' score.
    void _update_mahjong_offer();
    // Score result {"name", "prize", "win", "win_prize"} of the given tiles.
    Json _score_mahjong_tiles(const std::vector<int64_t>& tiles, const std::vector<std::string>& variants = {}) const;
    std::vector<int64_t> _visible_mahjong_tiles_for_score() const;
    std::vector<std::string> _visible_mahjong_variants_for_score() const;

    // ---- Area: settlement and next round (settlement.cpp) ----------------
    void _on_collect_pressed();
    void _apply_scratch_growth_rewards(const std::vector<int64_t>& values);
    // The text to append to the settlement message, possibly empty.
    std::string _apply_poker_copy_back_rewards(const std::vector<int64_t>& ranks);
    void _next_round();
    int64_t _ticket_price_for_round(int64_t round) const;
    std::string _ticket_merchant_name() const;
    std::string _merchant_opening_line() const;
    std::string _merchant_rule_line() const;
    std::string _merchant_next_round_line() const;
    int64_t _max_discoveries_per_round() const;
    bool _stage_blocks_exploration() const;
    bool _can_discover_this_round() const;
    std::string _discovery_block_reason(bool has_event) const;
    bool _deck_discovery_available() const;
    bool _regret_contract_available() const;
    bool _should_open_regret_contract(bool sold_after_full_reveal) const;
    int64_t _regret_contract_fee() const;
    void _maybe_open_merchant_quote_tutorial();
    // Drops every table tool and the pair magnet that wait for a cell, so
    // none of them can act on a ticket that is already settled.
    void _clear_waiting_tool_modes();

    // ---- Area: contract debts (debts.cpp) --------------------------------
    int64_t _base_debt_for_round(int64_t round) const;
    // What the HUD shows and settlement charges: the base less next_debt_reduction.
    int64_t _debt_for_round(int64_t round) const;
    std::vector<int64_t> _unpaid_casino_debt_rounds_for_stage() const;
    int64_t _casino_debt_total_for_rounds(const std::vector<int64_t>& rounds) const;
    // {"ok", "casino", "loan"}; a shortfall ends the run.
    Json _settle_stage_debts_before_reward(const std::string& stage_name);
    int64_t _next_unpaid_debt_round() const;
    std::string _shop_guidance_line() const;
    std::vector<std::string> _difficulty_order() const;
    int64_t _difficulty_rank(std::string_view id) const;
    int64_t _max_difficulty_rank() const;
    bool _is_difficulty_unlocked(std::string_view id) const;
    std::string _highest_unlocked_difficulty_name() const;
    std::string _difficulty_unlock_hint(std::string_view id) const;
    // {"unlocked", "name"}. With write_progress false the unlock stays in memory
    // for a caller that writes the progress file once itself.
    Json _unlock_next_difficulty_after_win(bool write_progress = true);
    // A shortfall carried into debt_extra that no later debt round has charged
    // yet; the stage settlement collects it when the stage ends before one does.
    int64_t carried_debt_uncharged = 0;

    // ---- Area: stage end (stage.cpp) -------------------------------------
    void _win_game();
    void _finish_poker_stage();
    void _finish_mahjong_stage();
    void _show_stage_exit_choice(int64_t casino_paid, int64_t loan_paid);
    std::string _stage_exit_title() const;
    std::string _stage_exit_choice_text(int64_t casino_paid, int64_t loan_paid) const;
    std::string _character_stage_exit_line() const;
    int64_t _stage_cashout_preview() const;
    std::string _stage_continue_target_name() const;
    void _cash_out_current_run();
    std::string _stage_name_for_completed_count() const;
    void _show_stage_reward_shop();
    void _convert_stage_gold_to_talent_points();
    static int64_t _stage_talent_points_from_gold(int64_t amount);
    void _reset_stage_gold_conversion();
    void _open_stage_reward_intro_popup();
    std::string _stage_reward_intro_text() const;
    void _open_stage_reward_popup();
    const std::vector<Json>& _stage_reward_catalog() const;
    void _buy_stage_reward(const Json& reward);
    void _finish_stage_reward_shop();
    void _start_poker_stage();
    void _start_mahjong_stage();
    void _clear_paid_talent_upgrades_for_next_stage();
    int64_t _stage_start_gold() const;

    // ---- Area: loan account (loans.cpp) ----------------------------------
    int64_t _loan_limit() const;
    int64_t _loan_remaining_limit() const;
    double _loan_interest_rate() const;
    int64_t _loan_interest_percent() const;
    // The balance after one interest step, of loan_balance or of the given one.
    int64_t _loan_next_balance() const;
    int64_t _loan_next_balance(int64_t balance) const;
    // The ledger line for the next-round log, empty without a loan.
    std::string _apply_loan_interest();
    static int64_t _rounded_loan_amount(int64_t required_amount);
    void _open_loan_offer_popup(int64_t required_amount);
    void _accept_loan_offer(int64_t amount);
    void _borrow_loan(int64_t amount, bool close_popup);
    // Borrows the whole remaining limit without a word; returns the amount.
    int64_t _borrow_to_loan_limit_quiet();
    // The rest screen's borrow button: like the offer, but no popup to close.
    void _borrow_loan_from_button(int64_t amount);
    void _repay_loan(int64_t amount);
    std::string _loan_status_text() const;
    // The loan rows of the rest screen.
    void _add_loan_shop_actions();

    // ---- Area: item merchants (merchants.cpp) ----------------------------
    std::vector<int64_t> _fixed_item_merchant_rounds() const;
    // The earliest fixed merchant round reached and not yet shown, or 0.
    int64_t _due_fixed_item_merchant_round() const;
    void _mark_fixed_item_merchant_seen(int64_t merchant_round);
    // The merchant's stall for this table; kind "fixed" or "random".
    Json _travelling_merchant_event(const std::string& kind) const;

    // ---- Area: run end (run_end.cpp) -------------------------------------
    int64_t _calculated_meta_points(bool won, std::string_view payout_mode = "") const;
    // Once per run. With write_progress false the caller writes the progress
    // file itself (the full clear writes the award and the unlock together).
    int64_t _award_meta_points(bool won, std::string_view payout_mode = "", bool write_progress = true);
    void _game_over(const std::string& reason);
    // The table after a stage or run end: cells, reroll and collect disabled,
    // the back-to-door button shown.
    void _lock_table_controls();

    // ---- Area: progress file (progress_file.cpp) -------------------------
    void _load_progress();
    void _save_progress();
    // The price of the next level; never below the first level's price,
    // whatever level a damaged file left behind.
    int64_t _meta_cost(const Json& upgrade) const;
    // Buys one level when it is affordable and below the upgrade's maximum.
    void _buy_meta_upgrade(const Json& upgrade);

    // ---- Area: saving (saving.cpp) ---------------------------------------
    // Which file a write was for. A failed write keeps the values in memory and
    // puts up the save notice (ui.save_notice_label) until a write works again;
    // that first write is said once.
    enum class SaveSlot { Progress = 0, Run = 1 };
    void _note_save_outcome(SaveSlot slot, const std::error_code& error);
    bool _save_failing() const;
    // "进度暂时无法保存：…" with the reason in the player's words.
    static std::string _save_failure_text(const std::error_code& error);
    static constexpr const char* SAVE_RECOVERED_TEXT = "进度又能保存了";
    // From here on the files are written on a thread of their own, so no press
    // waits for the disk. `on_written` runs on that thread after each write;
    // the owner answers it on its own thread with _collect_save_outcomes.
    void _start_save_thread(std::function<void()> on_written = nullptr);
    // No more notices from the writer thread (its owner is going away).
    void _silence_save_notices();
    // Says what the finished writes came to (a failure, a recovery).
    void _collect_save_outcomes();
    // Returns once every save handed over so far is on disk (or has failed).
    void _wait_for_saves() const;

    // ---- Area: meta upgrades lookup (meta.cpp) ----
    int64_t _meta_level(std::string_view id) const;
    const std::vector<Json>& _meta_catalog() const;
    const Json& _difficulty_config(std::string_view id) const;

    // ---- Area: run file (run_file.cpp) -----------------------------------
    // True from a run's end (failure, cash-out, full clear) until the next run
    // starts: an ended run is never saved or resumed again. _mark_run_over sets
    // it; _start_game must set it back to false; a successful resume clears it.
    bool run_over = false;
    Json _run_save_data() const;
    // The run file's text: the bytes a ConfigFile holding _run_save_data()
    // under [run] serializes to.
    std::string _run_save_text() const;
    bool _should_auto_save_run() const;
    void _auto_save_run();
    bool _has_run_save() const;
    void _clear_run_save();
    // Called at every run end, so an ended run is never saved or resumed again.
    void _mark_run_over();
    // False (and nothing changed) when the file cannot be read.
    bool _load_run_save();
    void _continue_saved_game();
    // Converters of stored values; each accepts a value of any kind.
    static Json _saved_dictionary(const Json& value);
    static IntMap<Json> _saved_int_key_dictionary(const Json& value);
    static std::vector<int64_t> _saved_int_array(const Json& value);
    static std::vector<std::string> _saved_string_array(const Json& value);
    static std::vector<bool> _saved_bool_array(const Json& value);
    static std::vector<Json> _saved_dictionary_array(const Json& value);

    // ---- Area: rest screen (rest.cpp) ------------------------------------
    // Rebuilds the whole rest screen from the run state and saves the run.
    void _show_talent_shop();
    void _open_talent_choices();
    void _apply_talent(const Json& talent);
    bool _should_open_first_talent_intro() const;
    void _open_first_talent_intro_popup();

    // ---- Area: talents (talents.cpp) -------------------------------------
    const std::vector<Json>& _poker_talent_catalog() const;
    const std::vector<Json>& _mahjong_talent_catalog() const;
    // The catalog of the current game_mode; any unknown mode is the digit table.
    const std::vector<Json>& _talent_catalog() const;
    // Copies of the talents now on offer, in catalog order.
    std::vector<Json> _available_talents() const;
    // The same records where the catalog keeps them, and whether there is any.
    std::vector<const Json*> _available_talent_records() const;
    bool _has_available_talent() const;
    // The offers of one purchase: never a talent twice, never one at its max.
    std::vector<Json> _roll_talent_options();
    // One weighted pick on rng; -1 for an empty list.
    int64_t _weighted_talent_index(const std::vector<Json>& options);
    int64_t _talent_roll_weight(const Json& talent) const;
    // Price of the next purchase in 灵印 (0 = free); saturates, never overflows.
    int64_t _talent_cost() const;

    // ---- Area: upgrade lookup and talent popup (upgrade_lookup.cpp) ------
    // Effect id -> display record ("id", "name", "desc", ...), built afresh.
    Json _upgrade_lookup() const;
    static void _merge_upgrade_catalog(Json& lookup, const std::vector<Json>& catalog, bool overwrite);
    static std::string _upgrade_detail_text(std::string_view id, const Json& data, bool temporary);
    static std::string _round_bonus_name(std::string_view id);
    // Puts the talent choice popup into its initial, hidden state.
    void _build_talent_popup();
    // Shows one card per offer. Refuses (and returns false) for an empty list:
    // the popup has no close button, so it must never open without a card.
    bool _open_talent_popup(const std::vector<Json>& options);
    void _close_talent_popup();
    Entry _talent_choice_card(const Json& talent) const;
    std::string _talent_lore_text(const Json& talent) const;

    // ---- Area: items and bag (items.cpp) ---------------------------------
    const std::vector<Json>& _item_catalog() const;
    const Json& _item_data(std::string_view id) const;
    // The item's name, or its id when the catalog has none.
    std::string _item_name(std::string_view id) const;
    int64_t _item_base_value(std::string_view id) const;
    int64_t _item_discard_value(std::string_view id) const;
    int64_t _item_carry_limit() const;
    int64_t _item_stack_limit() const;
    int64_t _item_inventory_count() const;
    bool _can_receive_item(std::string_view id, int64_t amount = 1) const;
    // Adds as many as fit and returns how many; ids the catalog lacks are refused.
    int64_t _add_item(std::string_view id, int64_t amount = 1);
    int64_t _track_item_reward(std::string_view id, int64_t amount, std::vector<std::string>& skipped);
    LevelMap _choice_item_counts(const Json& effects) const;
    std::vector<std::string> _choice_item_overflow_names(const Json& choice) const;
    void _open_bag_full_popup(const std::vector<std::string>& names);
    bool _is_merchant_shop_event(const Json& event) const;
    bool _is_event_leave_choice(const Json& choice) const;
    // Judged against the current between_round_event.
    bool _should_keep_event_shop_open(const Json& choice) const;
    void _remove_current_event_choice(const Json& choice);
    void _restate_stall_item_count(Json& offer) const;
    std::vector<std::string> _stage_item_box_pool(std::string_view mode) const;
    void _fill_stage_item_box(std::string_view mode);
    void _consume_item(std::string_view id);
    void _add_item_buttons();
    bool _can_use_item(std::string_view id) const;
    void _use_item(const std::string& id);
    void _apply_poker_round_chip(const std::string& effect_id);
    // Three random face (J/Q/K) or low cards join the deck; returns the log line.
    std::string _add_random_poker_pack(bool face_pack);
    void _consume_poker_tool_item_if_needed();
    void _clear_poker_tool_state();
    bool _has_unpeeked_hidden_cell() const;
    bool _has_unlocked_hidden_cell() const;
    bool _has_rerollable_hidden_cell() const;
    void _open_bag_popup();
    void _refresh_bag_popup();
    void _open_discard_item_confirm(const std::string& id);
    void _discard_item(const std::string& id);
    std::string _join_strings(const std::vector<std::string>& values, std::string_view delimiter) const;
    std::string _join_strings(const Json& values, std::string_view delimiter) const;

    // ---- Area: between-round events (events.cpp) -------------------------
    // Decides this rest's event once; later calls in the same rest change nothing.
    void _ensure_between_round_event();
    bool _has_active_between_round_event() const;
    // Every source of events (selection, discoveries, contracts) goes through here.
    void _set_between_round_event(const Json& event);
    // The random pool, built afresh: catalog, the random stall, pressure events.
    std::vector<Json> _between_round_event_catalog();
    // The same pool without copying the shared catalog's records: each entry
    // points at its record as fitted to the table, with the weight the
    // difficulty gives it; `record(i)` is the entry as the catalog above holds it.
    struct EventPool {
        struct Entry {
            const Json* event;
            // The difficulty's weight, or nothing for a record kept as it stands.
            std::optional<int64_t> weight;
        };
        std::vector<Entry> entries;
        // Records of this draw only (the stall, the pressure events).
        std::deque<Json> owned;
        std::size_t size() const { return entries.size(); }
        bool empty() const { return entries.empty(); }
        const Json& operator[](std::size_t i) const { return *entries[i].event; }
        Json record(std::size_t i) const;
    };
    EventPool _between_round_event_pool();
    // One weighted draw on rng, as _pick_weighted_event over the pool's records.
    Json _pick_weighted_pool_event(const EventPool& pool);
    // One weighted draw on rng; an empty record for an empty list.
    Json _pick_weighted_event(const std::vector<Json>& events);
    int64_t _event_weight(const Json& event) const;
    // The same with the record's own "weight" taken as `weight`.
    int64_t _event_weight(const Json& event, int64_t weight) const;
    double _event_pacing_multiplier(const Json& event) const;
    bool _is_black_market_ears_event(const Json& event) const;
    // The round's base chance of a random event (percent) before difficulty.
    int64_t _base_event_chance() const;
    int64_t _difficulty_event_chance(int64_t base_chance) const;
    bool _can_apply_event_choice(const Json& choice) const;
    int64_t _choice_gold_shortage(const Json& choice) const;
    void _choose_between_round_event(const Json& choice);
    // event_effects.cpp: a chosen choice turned into changes of the run.
    void _apply_between_round_event_effects(const Json& choice);
    void _apply_card_pool_effects(const Json& effects);
    void _add_mahjong_tile_bonus(int64_t tile, int64_t count);
    // Hooks of the scheduled sources the selection asks in turn.
    Json _stranger_loan_followup_event();
    void _queue_linked_event(const std::string& id, int64_t delay);
    Json _next_due_linked_event();
    Json _linked_event(const std::string& id) const;
    // chapters.cpp: the character's story chapters due in this stage.
    int64_t _max_due_character_story_chapter() const;
    Json _next_character_story_event();
    Json _loan_shark_event() const;
    // pressure_events.cpp: how hard a record leans on the player, and the
    // difficulty's reweighting and its own pressure events.
    int64_t _event_pressure_score(const Json& event) const;
    Json _difficulty_adjust_event_weight(Json event) const;
    // The weight that reweighting gives the record.
    int64_t _difficulty_adjusted_weight(const Json& event) const;
    std::vector<Json> _difficulty_pressure_event_catalog() const;
    // Whether the stage is far enough on for the late pressure pool.
    bool _pressure_events_late() const;

    // ---- Area: discoveries and layer contracts (discoveries.cpp) ---------
    // The discovery section of the rest screen.
    void _add_discovery_actions();
    // The name at (round_index + offset) modulo the list's size; "" for none.
    std::string _rotating_discovery_name(const std::vector<std::string>& names, int64_t offset = 0) const;
    void _open_discovery_event(const std::string& kind);
    // What a discovery of the kind draws from at this table, weighted for it.
    std::vector<Json> _discovery_event_catalog(const std::string& kind);
    std::vector<Json> _balance_discovery_events_for_mode(const std::vector<Json>& events,
                                                         const std::string& kind) const;
    double _discovery_weight_multiplier_for_mode(const Json& event, const std::string& kind) const;
    static bool _event_has_choice_effect(const Json& event, std::string_view key);
    static bool _event_has_any_choice_effect(const Json& event, const std::vector<std::string>& keys);
    static bool _event_has_upgrade_with_prefix(const Json& event, std::string_view prefix);
    // "<mode>_<round>": each key's layer contract opens once.
    std::string _layer_contract_key() const;
    bool _has_layer_contract_available() const;
    // Up to three contracts not yet held, by the global shuffle.
    std::vector<Json> _layer_contract_choices() const;
    static Json _make_layer_contract_choice(const std::string& name, const std::string& result,
                                            const std::string& after, const Json& effects);
    void _open_layer_contract_event();

    // ---- Area: deck events of the rune table (card_events.cpp) -----------
    // The fusion merchant and the card trimmer, in that order, each built from a
    // fresh sample of the deck; either is an empty record when the deck is too thin.
    std::vector<Json> _poker_dynamic_card_events() const;
    Json _poker_fusion_event() const;
    Json _poker_delete_event() const;

    // ---- Area: pair magnet and hidden-cell helpers (pair_magnet.cpp) -----
    void _start_pair_magnet();
    void _choose_pair_magnet_cell(int64_t index);
    void _cancel_pair_magnet();
    // Peeks up to amount hidden, unpeeked cells picked by the global shuffle; returns how many.
    int64_t _peek_random_hidden_cells(int64_t amount);

    // ---- Area: current talents popup and record lookups (current_talents.cpp)
    void _open_current_talents_popup();
    // Appends the rows to the open status popup.
    void _refresh_current_talents_popup();
    // The major-talent record of that id; an empty object when there is none.
    Json _major_talent_data(std::string_view id) const;
    static bool _is_relic_id(std::string_view id);
    // An effect already spent in full (steady_start), never listed as lasting.
    static bool _is_resolved_effect_id(std::string_view id);
    // The id's display record, or {"id", "name": id, "desc"} when no catalog knows it.
    Json _upgrade_data(std::string_view id) const;
    // The current table's stage-reward record of the id, else _upgrade_data.
    Json _stage_upgrade_data(std::string_view id) const;

    // ---- Area: story popup (story.cpp) -----------------------------------
    static constexpr int64_t STORY_PAGE_LIMIT = 430;
    // What reached the text area: only a left-button or touch release turns a page.
    enum class StoryPageInput { LeftRelease, TouchRelease, Other };
    // Paged use: the body is cut into pages; choices end on a choice page.
    void _open_story_popup(const std::string& title, const std::string& body,
                           const std::vector<Json>& choices = {});
    void _open_between_round_event_popup();
    void _close_story_popup();
    // Direct use: sets title and body, empties the buttons and shows the popup;
    // the caller then adds its own buttons to ui.story_popup.actions.
    void _fill_story_popup_direct(const std::string& title, const std::string& body);
    void _render_story_popup_page();
    // Returns whether the input was used (and must reach nothing beneath).
    bool _on_story_popup_page_input(StoryPageInput input);
    void _add_story_nav_button(const std::string& caption, Action action, const std::string& font_color,
                               int64_t font_size);
    void _story_popup_next_page();
    void _story_popup_previous_page();
    void _story_popup_skip_text();
    static std::vector<std::string> _paginate_story_text(std::string_view body);
    static std::vector<std::string> _split_story_paragraph(std::string_view paragraph, int64_t limit);
    static int64_t _best_story_cut_index(std::string_view text, int64_t limit);
    static int64_t _story_visible_length(std::string_view text);

    // ---- Area: status popup (status_popup.cpp) ---------------------------
    void _open_status_popup(const std::string& title, const std::string& hint);
    void _close_status_popup();
    void _clear_status_popup_content();
    void _add_status_section(const std::string& title);
    void _add_status_entry(const std::string& title, const std::string& body, const std::string& bg,
                           const std::string& border, const std::string& font = "#f0f4ff");
    void _add_status_action_button(const std::string& text, Action action, const std::string& bg,
                                   const std::string& border, const std::string& font = "#f0f4ff",
                                   int64_t size = 13);
    void _add_status_item_button(const std::string& text, Action action, const std::string& bg,
                                 const std::string& border, const std::string& font = "#f0f4ff");
    void _show_status_detail(const std::string& title, const std::string& body);
    // The bag and talents buttons that event screens and choice pages embed.
    void _add_event_quick_buttons(Column& container);
    // The payout breakdown of one settled ticket, kept until the next round start.
    void _record_payout_breakdown(bool full_reveal, const std::string& true_name, int64_t payout,
                                  int64_t true_prize, int64_t floor_bonus, int64_t insurance_bonus,
                                  int64_t stage_insurance_bonus, int64_t cut_bonus, int64_t winner_bonus = 0);
    void _reset_payout_breakdown();
    void _store_payout_breakdown(const std::string& title, int64_t total, const std::vector<Json>& entries);
    void _open_payout_breakdown_popup();
    // The result line of a settlement told from its saved record alone: the
    // line itself is not in the run file.
    std::string _payout_breakdown_result_text() const;
    // What reached the result panel or its label: only a left-button press opens the breakdown.
    enum class ResultPanelInput { LeftPress, LeftRelease, OtherPress, Other };
    void _on_result_label_gui_input(ResultPanelInput input);
    static Json _breakdown_section(const std::string& title);
    static Json _breakdown_entry(const std::string& title, const std::string& body, const std::string& bg = "#242a36",
                                 const std::string& border = "#7180a5", const std::string& font = "#f0f4ff");
    static bool _payout_breakdown_has_section(const std::vector<Json>& entries, const std::string& title);
    static void _append_unique_effect_id(std::vector<std::string>& ids, const std::string& effect_id);
    std::vector<std::string> _payout_effect_ids(const std::string& true_name, bool full_reveal) const;
    void _append_payout_effect_entries(std::vector<Json>& entries, const std::string& true_name,
                                       bool full_reveal) const;

    // ---- Area: regret contract (regret_contract.cpp) ---------------------
    void _open_regret_contract_popup();
    void _confirm_regret_contract_sale();
    void _use_regret_contract();
    bool _regret_contract_popup_due() const;

    // ---- Area: character training (training.cpp) ------------------------
    // The character's training records ("id", "name", "max", "cost",
    // "cost_step", "effects", "desc"), fresh on every call; none for an unknown id.
    std::vector<Json> _character_training_catalog(std::string_view character_id) const;
    int64_t _character_points(std::string_view character_id) const;
    void _set_character_points(const std::string& character_id, int64_t value);
    LevelMap _character_upgrade_map(std::string_view character_id) const;
    // Never above the record's max, whatever a hand-edited file holds.
    int64_t _character_upgrade_level(std::string_view character_id, std::string_view upgrade_id) const;
    static int64_t _character_upgrade_cost(const Json& upgrade, int64_t level);
    int64_t _character_total_upgrade_level(std::string_view character_id) const;
    int64_t _character_total_upgrade_cap(std::string_view character_id) const;
    // The character's own record decides price and cap, whatever record the button carried.
    void _buy_character_upgrade(const std::string& character_id, const Json& upgrade);
    // Adds the training bought for the character into upgrade_levels.
    void _apply_character_growth_effects(const std::string& character_id);
    void _show_character_detail_menu(const std::string& character_id);
    std::string _character_growth_theme(std::string_view character_id) const;

    // ---- Area: menus (menu.cpp) ------------------------------------------
    void _show_menu();
    void _clear_menu_options();
    // A full-width, wrapping contract-skin button for the menu column.
    Entry _menu_action_button(const std::string& caption, int64_t min_height, Action action,
                              const std::string& bg = "#2a1d18", const std::string& border = "#9b764c",
                              const std::string& font = "#fff1c8", int64_t font_size = 16) const;
    // A centred, word-wrapped label; the front end brightens its colour in high contrast.
    Entry _menu_label(const std::string& text, int64_t font_size, const std::string& color) const;
    void _show_start_game_menu();
    void _show_meta_upgrade_menu();
    void _show_character_growth_menu();
    void _show_settings_menu();
    Entry _settings_option_button(const std::string& title, const std::string& value, const std::string& desc,
                                  Action action) const;
    static std::string _settings_on_off(bool value);
    // Writes the progress file, applies sound and display, draws the settings again.
    void _refresh_settings_menu();
    void _toggle_music_setting();
    void _toggle_sfx_setting();
    void _toggle_haptics_setting();
    void _toggle_fast_story_default_setting();
    void _toggle_low_effects_setting();
    void _toggle_high_contrast_setting();
    void _toggle_full_screen_setting();
    void _reset_onboarding_setting();
    void _restore_default_settings();
    // The core cannot end the process: it raises ui.quit_requested for the front end.
    void _quit_game();

    // ---- Area: poker table (poker_deck.cpp, poker_truth.cpp, poker_tools.cpp)
    // A card of the deck or of a hand; a plain card has the empty variant.
    struct PokerCard {
        int64_t rank = 1;
        std::string suit = "黑桃";
        std::string variant;
        bool operator==(const PokerCard&) const = default;
    };
    static Json _poker_card_record(const PokerCard& card);
    // Missing fields read as an ace of spades with the empty variant.
    static PokerCard _poker_card_from_record(const Json& record);
    // poker_deck.cpp
    static std::string _poker_card_key(int64_t rank, const std::string& suit);
    static std::string _poker_special_card_key(int64_t rank, const std::string& suit, const std::string& variant);
    // {"rank", "suit", "variant"} of a special-card key "rank|suit|variant".
    Json _parse_poker_special_card_key(std::string_view key) const;
    int64_t _poker_deck_card_count(int64_t rank, const std::string& suit) const;
    // The whole deck, built afresh: plain cards suit by suit, then the special copies.
    std::vector<PokerCard> _poker_deck_cards() const;
    std::vector<Json> _poker_deck() const;
    void _add_poker_card_bonus(int64_t rank, const std::string& suit, int64_t count);
    void _add_poker_special_card_bonus(int64_t rank, const std::string& suit, const std::string& variant,
                                       int64_t count);
    void _remove_poker_card_copy(int64_t rank, const std::string& suit, const std::string& variant = "",
                                 int64_t count = 1);
    // The special-face pool: "" (plain) at 100, then each face with a level.
    LevelMap _poker_variant_weights() const;
    std::string _roll_poker_variant(Rng& generator) const;
    std::string _roll_poker_variant() { return _roll_poker_variant(rng); }
    std::string _poker_variant_full_name(std::string_view variant) const;
    std::string _poker_variant_short_name(std::string_view variant) const;
    // Takes a card out of the deck with the given generator; a plain card rolls its variant with it.
    PokerCard _draw_poker_card(std::vector<PokerCard>& deck, Rng& generator) const;
    // The same draw with the variant weights worked out once, for the merchant's many sampled decks.
    static PokerCard _draw_poker_card(std::vector<PokerCard>& deck, Rng& generator, const LevelMap& weights);
    static void _remove_card_from_deck(std::vector<PokerCard>& deck, int64_t rank, const std::string& suit);
    void _deal_poker_cards();
    void _ensure_round_cell_arrays();
    // Returns how many hidden cards were redrawn.
    int64_t _reroll_poker_hidden_cards();
    // True when the card just revealed was replaced.
    bool _maybe_apply_poker_tail_reroll(int64_t index);
    bool _has_rerollable_hidden_poker_card() const;
    std::string _poker_card_label(const Json& card) const;
    static Json _poker_fusion_result_card(const Json& left, const Json& right);
    // Up to amount distinct cards (rank, suit and variant) of the shuffled deck.
    std::vector<Json> _poker_sample_deck_cards(int64_t amount) const;
    // poker_truth.cpp
    Json _score_poker_cards(const std::vector<int64_t>& ranks, const std::vector<std::string>& suits,
                            const std::vector<std::string>& variants = {}) const;
    // The levels the rune-table scoring reads: this run's, plus this round's chips.
    LevelMap _poker_scoring_upgrades() const;
    std::string _poker_rank_text(int64_t rank) const;
    int64_t _poker_final_rank(int64_t index) const;
    std::string _poker_final_suit(int64_t index) const;
    std::string _poker_final_variant(int64_t index) const;
    std::vector<int64_t> _poker_final_ranks() const;
    std::vector<std::string> _poker_final_suits() const;
    std::vector<std::string> _poker_final_variants() const;
    Json _score_poker_truth() const;
    std::vector<PokerCard> _merchant_visible_poker_cards() const;
    double _expected_poker_prize_for_visible() const;
    // The revealed cards as dealt, hidden from the merchant or not.
    int64_t _visible_poker_value() const;
    void _apply_poker_fake_rank(int64_t rank);
    // poker_tools.cpp
    void _start_poker_tool(const std::string& mode, const std::string& item_id = "");
    void _start_poker_deck_tool(const std::string& mode, const std::string& item_id);
    void _use_poker_suit_ink();
    void _use_poker_rank_up();
    void _use_poker_rank_down();
    void _use_poker_fake_card();
    void _use_poker_ghost_choice();
    bool _has_revealed_ghost_card_for_choice() const;
    bool _is_poker_tool_selecting_revealed_card() const;
    bool _is_poker_tool_selecting_hidden_card() const;
    bool _can_target_hidden_poker_tool(int64_t index) const;
    bool _is_valid_poker_revealed_target(int64_t index) const;
    void _choose_poker_tool_cell(int64_t index);
    // The special-actions panel while a rune-table tool waits.
    void _refresh_poker_tool_actions();
    void _end_poker_tool();
    void _cancel_poker_tool();
    std::string _reroll_single_poker_hidden_card(int64_t index);
    void _apply_poker_rank_shift_to_card(int64_t index, int64_t delta);
    void _apply_poker_suit_choice(const std::string& suit);
    void _apply_poker_variant_to_card(int64_t index, const std::string& variant, const std::string& label);
    void _begin_poker_ghost_choice(int64_t index, bool from_item);
    void _apply_poker_ghost_rank_choice(int64_t rank);
    void _apply_poker_ghost_suit_choice(const std::string& suit);
    void _copy_revealed_poker_card_to_deck(int64_t index, const std::string& variant, const std::string& label);
    void _apply_poker_trim_item_choice(const Json& card);
    void _apply_poker_fusion_item_choice(const Json& left, const Json& right);

    // ---- Area: mahjong table (mahjong_wall.cpp) --------------------------
    // An effect's level in the run's counters plus the stage's.
    int64_t _mahjong_upgrade_level(const std::string& id) const;
    std::string _mahjong_card_text(int64_t index, bool multi_line) const;
    // Ascending indices of the revealed cells that form visible groups.
    std::vector<int64_t> _mahjong_highlighted_cell_indices() const;
    void _apply_mahjong_cell_style(CellView& cell, int64_t index) const;
    std::string _mahjong_phase_text() const;
    void _deal_mahjong_tiles();
    // The wall's last tile, removed from it; nothing when even a new wall is empty.
    std::optional<WallTile> _draw_mahjong_card();
    std::string _mahjong_card_variant(int64_t index) const;
    // The wall as the deck popup shows it.
    int64_t _mahjong_deck_tile_count(int64_t code) const;
    IntMap<std::vector<std::string>> _mahjong_enchanted_cards_by_tile() const;
    // A new shuffled wall; its last tile is drawn first.
    std::vector<WallTile> _mahjong_new_wall() const;
    std::string _mahjong_rank_text(int64_t rank) const;
    std::string _mahjong_tile_text(int64_t code) const;
    std::string _mahjong_variant_short_name(std::string_view variant) const;

    // ---- Area: special actions (special_actions.cpp) ---------------------
    void _refresh_special_actions();
    void _add_special_button(const std::string& caption, Action action);
    bool _has_revealed_for_trick() const;
    bool _has_unrevealed_cell() const;
    void _refresh_mask_digit_actions();
    // True while any table tool or the pair magnet waits for a cell.
    bool _has_waiting_table_tool() const;

    // ---- Area: digit-table tools (digit_tools.cpp) -----------------------
    void _use_mask_digit();
    void _choose_mask_digit_cell(int64_t index);
    void _apply_mask_digit(int64_t digit);
    void _cancel_mask_digit();
    void _use_hide_revealed();
    void _choose_hide_cell(int64_t index);
    void _cancel_hide_selection();
    void _use_dream_reroll();
    void _choose_dream_reroll_cell(int64_t index);
    void _cancel_dream_reroll();
    void _negotiate_merchant_offer();
    // A tool's press that arrives once the ticket is settled drops every
    // waiting tool and reports true: nothing may act on a settled ticket.
    bool _drop_tools_if_round_over();

    // ---- Area: rules and deck popups (rules_popup.cpp) -------------------
    // Both popups start hidden with their fixed title (and the deck's hint).
    void _build_rule_popup();
    void _open_rules_popup();
    void _update_rules_visibility();
    void _close_rules_popup();
    // The rules text of the current table, with the merchant's current terms.
    std::string _detailed_rules_text() const;
    // The short rules text the rules label starts with, before the first HUD refresh.
    std::string _rules_text() const;
    void _open_deck_popup();
    void _close_deck_popup();
    void _refresh_deck_popup();
    void _refresh_poker_deck_popup();
    void _refresh_mahjong_deck_popup();
    Entry _deck_section_label(const std::string& text) const;
    // One tile of the deck grid: shown only, never pressable.
    Entry _deck_card(const std::string& text, const std::string& variant, bool special) const;
    // The "关闭" button of a list popup's header row, in the tab skin.
    static Entry _popup_close_button(const std::string& op, const std::string& bg, const std::string& border,
                                     const std::string& font);

    // ---- Area: feedback (feedback.cpp) -----------------------------------
    // A brief scale pulse of the named control ("result_panel", "collect_button", a cell "cell:3").
    void _pulse_control(const std::string& target, double factor = 1.045);
    void _play_music_cue(const std::string& name, double pitch_spread = 0.01);
    // A short rising text from the named control's centre.
    void _emit_float_text(const std::string& text, const std::string& target, const std::string& color,
                          int64_t font_size = 18);
    void _set_background_mode(bool menu_mode);
    void _start_menu_music();
    // After a settings change: the loop of the current mode plays, or the music stops.
    void _apply_audio_settings();
    // Background tints and title colours for the high-contrast setting.
    void _apply_visual_settings();
    // Asks for a vibration when haptics are on; the front end checks for a mobile device.
    void _play_haptic(int64_t duration_ms = 24);
    // Plays a sound cue when sound is on, its pitch spread drawn from rng.
    void _play_sfx(const std::string& cue, double pitch_spread = 0.04);
    void _start_table_music();
    void _animate_cell_reveal(int64_t index);
    void _show_shuffle_feedback(int64_t count);
    // The front end reports which sounds it loaded, by key of AUDIO_ASSETS.
    void _setup_audio(const OrderedMap<bool>& loaded);
    // A key the front end never reported counts as loaded, so a game with no
    // front end (tests, the simulator) draws from rng like one with every file.
    bool _audio_asset_loaded(std::string_view key) const;
    void _switch_loop_music(const std::string& stream, const std::string& mode, double volume_db);
    double _current_music_volume_db() const;
    // Nine paper chips from the named control's centre (ninety draws from rng).
    void _emit_scratch_particles(const std::string& target);
    // Whether a named control ("board_panel", "cell:3", ...) is on screen.
    bool _control_on_screen(const std::string& target) const;
    // The stream the loop player holds (a key of AUDIO_ASSETS, "" before the first loop).
    std::string music_player_stream;
    std::string menu_music_loop;

    // ---- Area: interface data (screen.cpp) -------------------------------
    // The board and the HUD, rebuilt from the run state on every call.
    void _update_cells();
    void _update_hud();
    void _refresh_reroll_button_state();
    std::string _cell_face_text(int64_t index) const;
    std::string _cell_inline_text(int64_t index) const;
    std::string _poker_card_variant(int64_t index) const;
    std::string _poker_card_text(int64_t index, bool multi_line) const;
    void _apply_poker_cell_style(CellView& cell, int64_t index) const;
    bool _has_merchant_override(int64_t index) const;
    std::string _merchant_fake_text(int64_t index) const;
    struct CellSize {
        int64_t width;
        int64_t height;
    };
    CellSize _cell_size_for_mode() const;
    void _update_board_layout();
    // Screen switches.
    void _set_title_visible(bool visible);
    void _set_play_ui_visible(bool visible);
    void _close_all_popups();
    void _set_ticket_board_visible(bool visible);
    void _clear_shop_options();
    // Colours and looks; the pure forms live in core/ui/colors.h.
    colors::Rgba _ui_text_color(std::string_view text) const;
    bool _uses_ticket_cell_skin() const;
    // Cell skins, written into the cell's view for the board to paint.
    void _apply_button_style(CellView& cell, const std::string& bg, const std::string& border,
                             const std::string& font, int64_t font_size) const;
    void _apply_texture_cell_style(CellView& cell, const std::string& skin, const std::string& font,
                                   int64_t font_size, colors::Rgba tint = {1, 1, 1, 1}) const;
    void _apply_scratch_hidden_cell_style(CellView& cell) const;
    void _apply_scratch_revealed_cell_style(CellView& cell, int64_t font_size = 24) const;
    void _apply_scratch_select_cell_style(CellView& cell, int64_t font_size = 18) const;
    void _apply_scratch_magic_cell_style(CellView& cell, int64_t font_size = 18) const;
    void _apply_scratch_peek_cell_style(CellView& cell, int64_t font_size = 18) const;
    void _apply_hidden_ticket_or_flat_cell_style(CellView& cell, const std::string& bg, const std::string& border,
                                                 const std::string& font, int64_t font_size) const;
    void _apply_peek_ticket_or_flat_cell_style(CellView& cell, const std::string& bg, const std::string& border,
                                               const std::string& font, int64_t font_size) const;
    void _apply_revealed_ticket_or_flat_cell_style(CellView& cell, const std::string& bg,
                                                   const std::string& border, const std::string& font,
                                                   int64_t font_size) const;
    void _apply_choice_ticket_or_flat_cell_style(CellView& cell, const std::string& bg, const std::string& border,
                                                 const std::string& font, int64_t font_size) const;
    void _apply_magic_ticket_or_flat_cell_style(CellView& cell, const std::string& bg, const std::string& border,
                                                const std::string& font, int64_t font_size) const;

private:
    void _say_save_status(const std::string& text);
    void _submit_save(SaveSlot slot, std::function<std::error_code()> write);

    // Shared only so this header needs no more than its name; the game owns it alone.
    std::shared_ptr<SaveWriter> save_writer_;

    std::filesystem::path data_dir_;
    // Whether the latest write of each file (SaveSlot) failed.
    std::array<bool, 2> save_failed_{};
    // A failure has been said and its recovery not yet.
    bool save_failure_said_ = false;
    std::deque<std::function<void()>> deferred_;
};

}  // namespace cindermoth
