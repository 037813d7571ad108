#pragma once
// Small builders for the entries of the screens' columns and popups, so each
// screen reads as the list of what it shows rather than as field assignments.

#include <cstdint>
#include <string>
#include <utility>

#include "core/ui/action.h"
#include "core/ui/screen_state.h"

namespace cindermoth::entries {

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

inline Entry button(std::string text, Look style, Action action, bool enabled = true) {
    Entry e;
    e.kind = EntryKind::Button;
    e.text = std::move(text);
    e.enabled = enabled;
    e.look = std::move(style);
    e.action = std::move(action);
    return e;
}

}  // namespace cindermoth::entries
