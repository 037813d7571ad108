#pragma once
// Everything the widgets show, held as data. The core decides visibility,
// texts, colours and contents here; the Qt front end only draws it. That keeps
// every screen decision testable without a window.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/json.h"
#include "core/ui/action.h"

namespace cindermoth {

// How an entry or label is drawn: which style function of the look and its
// colours. Empty texts and zero sizes mean "the widget's default".
struct Look {
    std::string style;       // e.g. "contract", "tab", "utility", "panel", "flat", "label"
    std::string bg;          // background colour text
    std::string border;      // border colour text
    std::string font_color;  // font colour text
    int64_t font_size = 0;
    int64_t min_width = 0;
    int64_t min_height = 0;
    int64_t radius = -1;
    int64_t border_width = -1;
    double alpha = 1.0;
    // Picture tint (r, g, b, a) of a cell-skinned entry (the deck popup's tiles).
    std::array<double, 4> tint{1.0, 1.0, 1.0, 1.0};
    bool operator==(const Look&) const = default;
};

// A plain widget: a label, a button, a panel.
struct Widget {
    bool visible = true;
    bool enabled = true;
    std::string text;
    Look look;
    bool operator==(const Widget&) const = default;
};

enum class EntryKind { Button, Label, Spacer, Card, Separator };

// One row or button of a column (menu, shop, special actions, popups).
struct Entry {
    EntryKind kind = EntryKind::Button;
    std::string text;
    bool enabled = true;
    Look look;
    Action action;
    std::string title;  // cards (talent cards, breakdown entries) have a title and a body
    std::string body;
    // Entries next to each other with the same non-empty row share one line
    // (the bag and talents quick buttons).
    std::string row;
    bool operator==(const Entry&) const = default;
};

// A column refilled from entries; the front end rebuilds its widgets when the
// revision changes.
struct Column {
    bool visible = true;
    std::vector<Entry> entries;
    uint64_t revision = 0;

    void clear() {
        entries.clear();
        ++revision;
    }
    Entry& add(Entry e) {
        entries.push_back(std::move(e));
        ++revision;
        return entries.back();
    }
    void touch() { ++revision; }
};

// One ticket cell as the board draws it.
struct CellView {
    bool visible = false;
    bool disabled = false;
    std::string text;
    std::string skin;        // "hidden", "peek", "revealed", "select", "magic"
    std::string bg;
    std::string border;
    std::string font_color;
    int64_t font_size = 0;
    bool ring = false;       // the brushed highlight ring over the cell
    // Picture tint (r, g, b, a) of a skinned cell, and the colour a skin sets
    // for its disabled text ("" = the skin's own darkened font colour).
    std::array<double, 4> tint{1.0, 1.0, 1.0, 1.0};
    std::string disabled_font_color;
    // The high-contrast setting when the cell was last styled: a cell shows it
    // until the next board refresh restyles it.
    bool high_contrast = false;
    int64_t width = 124;   // the mode's fixed cell size
    int64_t height = 88;
    bool operator==(const CellView&) const = default;
};

struct Popup {
    bool visible = false;
    std::string title;
    std::string hint;
    std::string body;
    Column actions;   // buttons of the popup
    Column content;   // cards, rows or entries of the popup body
};

struct StoryPopup : Popup {
    bool text_area_visible = true;
    // Shows a text opened for paging; a directly filled popup ignores page taps.
    bool paged = false;
};

struct OnboardingOverlay {
    bool visible = false;
    bool focus_visible = false;
    std::string focus_target;   // which widget the ring circles
    std::string title;
    std::string body;
    std::string next_text = "继续";
};

// Sounds, music, vibration, pulses, floating texts and chips: appended by the
// core, drained and played by the front end.
struct FeedbackEvent {
    std::string kind;     // "sfx", "music", "music_cue", "vibrate", "pulse", "float_text", "chip"
    std::string name;     // cue or target name
    std::string text;
    double value = 0.0;   // pitch, volume, duration
    double x = 0.0;
    double y = 0.0;
    std::string color;
    int64_t index = -1;   // a cell index
    // "music": the loop's stream key. "sfx", "music_cue", "music": their
    // volume; "music_duck": the volume the loop returns to (value is the dip).
    double volume_db = 0.0;
    double duration = 0.0;  // seconds: a duck's return, a chip's drift
    // A paper chip (kind "chip"): x and y are its offset from the control's
    // centre; it is size wide and size * height_factor high.
    double alpha = 1.0;
    double size = 0.0;
    double height_factor = 1.0;
    double rotation = 0.0;  // radians
    double drift_x = 0.0;
    double drift_y = 0.0;
    double spin = 0.0;  // radians turned over the chip's life
};

struct ScreenState {
    // Title and backgrounds.
    Widget app_title_label{true, true, "岚纸星桥", {}};
    Widget app_subtitle_label{false, true, "", {}};
    bool menu_bg_visible = true;
    bool ui_bg_visible = false;
    // Saving fails: a line of its own above the page, on the table and in the
    // menus, from the first failed save until one works again. No other
    // message replaces it.
    Widget save_notice_label{false, true, "", {}};

    // Main menu.
    Widget menu_panel;
    Column menu_options;

    // Table screen.
    Widget game_root{false, true, "", {}};
    Widget stats_panel;
    Widget round_label;
    Widget gold_label;
    Widget debt_label;
    Widget loan_label{false, true, "", {}};
    Widget favored_suit_label{false, true, "", {}};
    Widget board_panel;
    std::vector<CellView> cells;   // MAX_CELL_COUNT entries, built once
    int64_t grid_columns = 3;
    Widget rule_toggle_button{true, true, "规则", {}};
    Widget deck_toggle_button{false, true, "命匣", {}};
    Widget talent_toggle_button{true, true, "天赋", {}};
    Widget bag_toggle_button{true, true, "背包", {}};
    Widget result_panel{false, true, "", {}};
    Widget result_label;
    Widget action_row;
    Widget reroll_button{false, true, "", {}};  // hidden until a round has rerolls
    Widget collect_button;
    Widget special_panel{false, true, "", {}};
    Column special_options;
    Widget shop_panel{false, true, "", {}};
    Column shop_options;
    Widget log_label;
    Widget new_game_button{false, true, "回到门口", {}};

    // Overlays, in their stacking order (later above earlier).
    Popup rule_popup;
    Popup deck_popup;
    Popup status_popup;
    Popup talent_popup;
    StoryPopup story_popup;
    OnboardingOverlay onboarding;
    // Once opened, the status popup is raised above every other overlay.
    bool status_popup_on_top = false;

    std::vector<FeedbackEvent> feedback;

    // The ticket grid's spacing across and down, set with its columns by mode.
    int64_t grid_h_separation = 8;
    int64_t grid_v_separation = 8;

    // Set by "离席": the core cannot end the process, so the front end closes
    // the window when it sees this.
    bool quit_requested = false;

    // Tints (r, g, b, a) of the menu and table background pictures, set by
    // the display settings.
    std::array<double, 4> menu_bg_tint{1.0, 0.95, 0.88, 0.72};
    std::array<double, 4> ui_bg_tint{1.0, 0.94, 0.86, 0.58};
};

}  // namespace cindermoth
