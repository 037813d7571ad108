#pragma once
// The game's window. It owns the game object, builds the whole widget tree
// once at start-up, and draws the core's ScreenState into it after every
// press (`sync`). Columns are rebuilt only when their revision changes; every
// other widget just takes its new text, visibility and look.

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "app/widgets.h"
#include "core/game/scratch_game.h"

class QLabel;
class QSettings;
class QScrollArea;
class QGridLayout;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace cindermoth::app {

class BrushCircle;
class AudioPlayer;
class EffectsLayer;
class Haptics;
class FateBackdrop;
class MobileScroll;
class PageView;
class PictureLayer;
class ScrollCue;
class SkinButton;
class StyledPanel;
class TicketCellButton;
class TicketCellSlot;

// Installs the game's Chinese font (Noto Sans CJK SC, else any font that covers
// Han) as the application font. Call before building widgets.
void apply_game_font();

// One overlay drawn from a Popup of the core: a shade over the screen and a
// centred panel with title, hint, body, a list and a row of actions.
struct PopupView {
    QWidget* overlay = nullptr;
    StyledPanel* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* hint = nullptr;
    QLabel* body = nullptr;
    QScrollArea* list_scroll = nullptr;
    QVBoxLayout* content = nullptr;
    QVBoxLayout* actions = nullptr;
    QHBoxLayout* header_actions = nullptr;  // the close button beside the title
    uint64_t content_revision = ~uint64_t{0};
    uint64_t actions_revision = ~uint64_t{0};
};

// How one popup is framed: its shade, panel and colours, whether its title
// stands in a header row with the close button, and its list.
struct PopupFrame {
    const char* name;
    double shade_alpha;
    QSize min_size;
    const char* bg;
    const char* border;
    bool header;
    const char* hint_color;
    int scroll_min_height;
    int content_spacing;
    bool story;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const std::filesystem::path& data_dir, QWidget* parent = nullptr);
    ~MainWindow() override;
    ScratchGame& game() { return *game_; }

    // Where the window's size, place and full-screen state are kept between
    // starts (none: they are not kept).
    void use_window_settings(std::unique_ptr<QSettings> settings);
    // Opens the window as it was left, or at the largest portrait size that
    // fits its screen the first time.
    void show_as_last_left();
    // F11 and the settings switch.
    void set_full_screen(bool on);
    // What Esc does: the topmost popup's close button, if it has one.
    void close_topmost_popup();
    // A popup opened by a settling press waits until the payout has risen.
    bool holding_popups() const { return popup_held_; }
    // How long that is; tests shorten it.
    void set_popup_hold_ms(int ms) { popup_hold_ms_ = ms; }

    // Draws the core's screen into the widgets.
    void sync();
    // A pressed control: the operation, a sync, the deferred work, a sync.
    void dispatch(const Action& action);
    // From here on the saves are written on a thread of their own; what each
    // write came to is said on this thread as soon as it is known.
    void start_saving_off_the_press();

    // Handles, for the tests and the benchmark.
    QWidget* screen_root() const { return screen_; }
    PageView* page_view() const { return page_view_; }
    QScrollArea* page_scroll() const { return page_scroll_; }
    ScrollCue* page_scroll_cue() const { return page_scroll_cue_; }
    MobileScroll* mobile_scroll() const { return mobile_scroll_; }
    TicketCellButton* cell(int i) const { return cells_[static_cast<std::size_t>(i)]; }
    TicketCellSlot* cell_slot(int i) const { return cell_slots_[static_cast<std::size_t>(i)]; }
    BrushCircle* cell_ring(int i) const { return cell_rings_[static_cast<std::size_t>(i)]; }
    int cell_count() const { return static_cast<int>(cells_.size()); }
    SkinButton* collect_button() const { return collect_button_; }
    SkinButton* reroll_button() const { return reroll_button_; }
    SkinButton* new_game_button() const { return new_game_button_; }
    QLabel* round_label() const { return round_label_; }
    QLabel* gold_label() const { return gold_label_; }
    QLabel* debt_label() const { return debt_label_; }
    QLabel* loan_label() const { return loan_label_; }
    QLabel* log_label() const { return log_label_; }
    QLabel* save_notice_label() const { return save_notice_label_; }
    QLabel* result_label() const { return result_label_; }
    QLabel* title_label() const { return title_label_; }
    QWidget* menu_panel() const { return menu_panel_; }
    PictureLayer* menu_painting() const { return menu_bg_; }
    PictureLayer* table_painting() const { return ui_bg_; }
    QWidget* game_root() const { return game_root_; }
    QWidget* stats_panel() const { return stats_panel_; }
    QWidget* board_panel() const { return board_panel_; }
    QWidget* result_panel() const { return result_panel_; }
    QWidget* action_row() const { return action_row_; }
    QWidget* special_panel() const { return special_panel_; }
    QWidget* shop_panel() const { return shop_panel_; }
    QWidget* menu_options() const { return menu_options_; }
    QWidget* shop_options() const { return shop_options_; }
    QWidget* special_options() const { return special_options_; }
    const PopupView& story_popup() const { return story_; }
    const PopupView& status_popup() const { return status_; }
    const PopupView& talent_popup() const { return talent_; }
    const PopupView& rule_popup() const { return rule_; }
    QWidget* onboarding_overlay() const { return onboarding_overlay_; }
    QLabel* favored_suit_label() const { return favored_suit_label_; }
    int grid_columns() const { return grid_columns_; }
    EffectsLayer* effects_layer() const { return effects_layer_; }
    AudioPlayer* audio_player() const { return audio_.get(); }
    Haptics* haptics() const { return haptics_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Holds the page's texts at the least readable size for its scale.
    void apply_text_floor();
    void _build_ui();
    void _build_menu(QVBoxLayout* root);
    void _build_game(QVBoxLayout* root);
    void _build_effects_layer(QWidget* screen);
    PopupView build_popup(const PopupFrame& frame);
    void sync_cells();
    void sync_popup(PopupView& view, const Popup& popup);
    void sync_onboarding();
    void place_onboarding_focus();
    // The tour card beside the rectangle it explains (the whole screen when none).
    void place_onboarding_card(const QRect& target);
    // Rebuilds a column's rows when its revision moved; entries of the row
    // "popup_header" go into `header` when one is given.
    // `made`, when given, receives the widget of each entry in entry order.
    void refill_column(QBoxLayout* layout, const Column& column, uint64_t& revision, QBoxLayout* header = nullptr,
                       std::vector<QWidget*>* made = nullptr);
    void refill_special(const Column& column);
    QWidget* entry_widget(const Entry& entry);
    void relayout_grid(int columns, int h_sep, int v_sep);
    void relayout_hud();
    void drain_feedback();
    void save_window_state();
    void begin_popup_hold();
    void end_popup_hold();
    // The widget a feedback event names ("cell:3", "board_panel", ...), or none.
    QWidget* target_widget(const std::string& name) const;

    std::unique_ptr<ScratchGame> game_;
    MobileScroll* mobile_scroll_ = nullptr;

    PageView* page_view_ = nullptr;
    QWidget* screen_ = nullptr;
    FateBackdrop* backdrop_ = nullptr;
    PictureLayer* menu_bg_ = nullptr;
    PictureLayer* ui_bg_ = nullptr;
    QWidget* page_box_ = nullptr;
    QScrollArea* page_scroll_ = nullptr;
    ScrollCue* page_scroll_cue_ = nullptr;
    EffectsLayer* effects_layer_ = nullptr;
    std::unique_ptr<AudioPlayer> audio_;
    std::unique_ptr<Haptics> haptics_;
    QLabel* title_label_ = nullptr;
    QLabel* subtitle_label_ = nullptr;

    StyledPanel* menu_panel_ = nullptr;
    QWidget* menu_options_ = nullptr;
    QVBoxLayout* menu_layout_ = nullptr;
    uint64_t menu_revision_ = ~uint64_t{0};

    QWidget* game_root_ = nullptr;
    StyledPanel* stats_panel_ = nullptr;
    QLabel* round_label_ = nullptr;
    QLabel* gold_label_ = nullptr;
    QLabel* debt_label_ = nullptr;
    QLabel* loan_label_ = nullptr;
    QLabel* favored_suit_label_ = nullptr;
    QGridLayout* hud_grid_ = nullptr;
    unsigned hud_shown_ = ~0u;  // which labels the grid holds, as bits; none laid out yet
    StyledPanel* board_panel_ = nullptr;
    std::array<SkinButton*, 4> header_buttons_{};
    QWidget* cell_grid_ = nullptr;
    QGridLayout* grid_layout_ = nullptr;
    int grid_columns_ = 3;
    int text_floor_ = kTextFloorUnits;  // the least font size of the page, in units
    std::vector<TicketCellSlot*> cell_slots_;
    std::vector<TicketCellButton*> cells_;
    std::vector<BrushCircle*> cell_rings_;
    std::vector<CellView> drawn_cells_;
    StyledPanel* result_panel_ = nullptr;
    QLabel* result_label_ = nullptr;
    QWidget* action_row_ = nullptr;
    SkinButton* reroll_button_ = nullptr;
    SkinButton* collect_button_ = nullptr;
    StyledPanel* special_panel_ = nullptr;
    QWidget* special_options_ = nullptr;
    QGridLayout* special_layout_ = nullptr;
    uint64_t special_revision_ = ~uint64_t{0};
    // What the panel was last built from: the core refills it on every cell
    // press, mostly with the same buttons, which are then kept as they are.
    std::vector<Entry> special_entries_;
    bool special_high_contrast_ = false;
    StyledPanel* shop_panel_ = nullptr;
    QWidget* shop_options_ = nullptr;
    QVBoxLayout* shop_layout_ = nullptr;
    uint64_t shop_revision_ = ~uint64_t{0};
    std::vector<QWidget*> shop_entry_widgets_;  // the tour points at one by its place ("shop_option:N")
    QLabel* log_label_ = nullptr;
    QLabel* save_notice_label_ = nullptr;
    SkinButton* new_game_button_ = nullptr;

    PopupView rule_;
    PopupView deck_;
    PopupView status_;
    PopupView talent_;
    PopupView story_;
    QWidget* onboarding_overlay_ = nullptr;
    BrushCircle* onboarding_focus_ = nullptr;
    StyledPanel* onboarding_card_ = nullptr;
    QLabel* onboarding_title_ = nullptr;
    QLabel* onboarding_body_ = nullptr;
    SkinButton* onboarding_next_ = nullptr;
    bool status_raised_ = false;
    std::string drawn_title_color_ = "-";  // none drawn yet
    bool in_dispatch_ = false;

    std::unique_ptr<QSettings> window_settings_;
    QTimer state_save_timer_;
    // The payout float's rise: popups that open meanwhile wait, and a guard
    // over the screen takes the presses.
    QTimer popup_hold_timer_;
    int popup_hold_ms_ = 720;  // the float's rise
    bool holding_ = false;
    bool popup_held_ = false;
    QWidget* press_guard_ = nullptr;
};

}  // namespace cindermoth::app
