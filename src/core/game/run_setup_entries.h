#pragma once
// Small builders for the entries of the run-setup screens (opening story,
// character and major-talent choices, the debtor's introduction), so each
// screen reads as the list of what it shows.

#include <cstdint>
#include <string>
#include <utility>

#include "core/ui/action.h"
#include "core/ui/screen_state.h"

namespace cindermoth::run_setup {

inline Look look(std::string style, std::string font_color, int64_t font_size, int64_t min_height = 0) {
    Look l;
    l.style = std::move(style);
    l.font_color = std::move(font_color);
    l.font_size = font_size;
    l.min_height = min_height;
    return l;
}

inline Entry label(std::string text, std::string font_color, int64_t font_size) {
    Entry e;
    e.kind = EntryKind::Label;
    e.text = std::move(text);
    e.look = look("label", std::move(font_color), font_size);
    return e;
}

inline Entry button(std::string text, Look style, Action action) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = std::move(text);
    e.look = std::move(style);
    e.action = std::move(action);
    return e;
}

}  // namespace cindermoth::run_setup
