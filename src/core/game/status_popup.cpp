// The status popup: the table's one general list popup (bag, bag-full notice,
// discard confirmation, payout breakdown, current talents). Every opening
// replaces its title, hint and rows, so nothing of an earlier filling leaks.

#include "core/game/scratch_game.h"

namespace cindermoth {

namespace {

Look contract_look(const std::string& bg, const std::string& border, const std::string& font, int64_t size,
                   int64_t min_height) {
    Look look;
    look.style = "contract";
    look.bg = bg;
    look.border = border;
    look.font_color = font;
    look.font_size = size;
    look.min_height = min_height;
    return look;
}

}  // namespace

void ScratchGame::_open_status_popup(const std::string& title, const std::string& hint) {
    ui.status_popup.title = title;
    ui.status_popup.hint = hint;
    _clear_status_popup_content();
    ui.status_popup.visible = true;
    // Opened from inside another popup (the story popup's quick buttons), it
    // must still show on top.
    ui.status_popup_on_top = true;
}

void ScratchGame::_close_status_popup() {
    ui.status_popup.visible = false;
}

void ScratchGame::_clear_status_popup_content() {
    ui.status_popup.content.clear();
    ui.status_popup.actions.clear();
}

void ScratchGame::_add_status_section(const std::string& title) {
    Entry e;
    e.kind = EntryKind::Label;
    e.text = title;
    e.title = title;
    e.look.style = "label";
    e.look.font_size = 16;
    e.look.font_color = "#f6d06d";
    ui.status_popup.content.add(std::move(e));
}

void ScratchGame::_add_status_entry(const std::string& title, const std::string& body, const std::string& bg,
                                    const std::string& border, const std::string& font) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = title + "\n" + body;
    e.title = title;
    e.body = body;
    e.look = contract_look(bg, border, font, 12, 72);
    e.action = Action::with_record("_show_status_detail", Json{{"title", title}, {"body", body}});
    ui.status_popup.content.add(std::move(e));
}

void ScratchGame::_add_status_action_button(const std::string& text, Action action, const std::string& bg,
                                            const std::string& border, const std::string& font,
                                            int64_t size) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = text;
    e.look = contract_look(bg, border, font, size, 48);
    e.action = std::move(action);
    ui.status_popup.content.add(std::move(e));
}

void ScratchGame::_add_status_item_button(const std::string& text, Action action, const std::string& bg,
                                          const std::string& border, const std::string& font) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = text;
    e.look = contract_look(bg, border, font, 12, 78);
    e.action = std::move(action);
    ui.status_popup.content.add(std::move(e));
}

void ScratchGame::_show_status_detail(const std::string& title, const std::string& body) {
    ui.status_popup.hint = title + "\n" + body;
}

void ScratchGame::_add_event_quick_buttons(Column& container) {
    auto quick = [](const char* text, const char* op, const char* bg, const char* border, const char* font) {
        Entry e;
        e.kind = EntryKind::Button;
        e.text = text;
        e.row = "event_quick_buttons";
        e.look.style = "tab";
        e.look.bg = bg;
        e.look.border = border;
        e.look.font_color = font;
        e.look.font_size = 14;
        e.look.min_height = 42;
        e.action = Action::of(op);
        return e;
    };
    container.add(quick("背包", "_open_bag_popup", "#302a22", "#b48356", "#fff1dc"));
    container.add(quick("天赋", "_open_current_talents_popup", "#2c2636", "#a486c2", "#fbf0ff"));
}

}  // namespace cindermoth
