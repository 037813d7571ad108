// The story popup: the game's one modal text window. Paged use cuts a long
// text into pages the panel can hold without scrolling and may end on a page
// of choices; direct use lets a caller write the text and its own buttons.

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/scratch_game.h"
#include "core/platform/utf8.h"
#include "core/ui/entries.h"

namespace cindermoth {

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// Spaces and control characters at either end; a full-width space is text.
bool is_trim_byte(char c) {
    // The cast matters where char is signed: the bytes of a Chinese character would be negative
    // there, count as below 0x20 and be trimmed away. As unsigned values they are 0x80 or more, so
    // trimming byte by byte cannot split a character.
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7f;
}

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_trim_byte(text[begin])) ++begin;
    while (end > begin && is_trim_byte(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, as an empty one matches at every position.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

bool is_cut_mark(const std::string& ch) {
    return ch == "。" || ch == "，" || ch == "；" || ch == "、" || ch == " ";
}

// Takes the half-open range from `from` up to but not including `to`, and stops at the end of the
// list if `to` lies beyond it.
std::string join(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < parts.size(); ++i) out += parts[i];
    return out;
}

}  // namespace

// ---- Pagination ------------------------------------------------------------

int64_t ScratchGame::_story_visible_length(std::string_view text) {
    int64_t n = 0;
    for (const auto& ch : utf8::code_points(text)) {
        if (ch != "\n" && ch != " ") ++n;
    }
    return n;
}

// Returns how many code points the chunk should take. It looks backwards from the limit over at
// most 120 positions for a mark to cut after. With limit 200 and a long text it tries 200 down to
// 81: a mark at 150 gives 151, and no mark gives 200.
int64_t ScratchGame::_best_story_cut_index(std::string_view text, int64_t limit) {
    const std::vector<std::string> chars = utf8::code_points(text);
    const int64_t length = static_cast<int64_t>(chars.size());
    // Held to the last valid index. An empty text makes this -1, the loop does not run and -1 is
    // returned, which the caller raises to 0.
    const int64_t top = std::min(limit, length - 1);
    const int64_t bottom = std::max<int64_t>(1, top - 120);
    for (int64_t pos = top; pos > bottom; --pos) {
        // The mark ends the chunk, so a mark at the very top gives one character more.
        if (is_cut_mark(chars[static_cast<std::size_t>(pos)])) return pos + 1;
    }
    return top;
}

// Cuts chunks off the front until the rest fits the limit. Each pass removes at least one
// character, so the loop ends.
std::vector<std::string> ScratchGame::_split_story_paragraph(std::string_view paragraph, int64_t limit) {
    std::vector<std::string> chunks;
    std::string remainder = trim(paragraph);
    while (_story_visible_length(remainder) > limit) {
        const int64_t cut = std::max<int64_t>(0, _best_story_cut_index(remainder, limit));
        const std::vector<std::string> chars = utf8::code_points(remainder);
        const auto at = static_cast<std::size_t>(cut);
        std::string chunk = trim(join(chars, 0, at));
        // A text that cannot be cut stays whole rather than looping forever.
        if (chunk.empty()) break;
        chunks.push_back(std::move(chunk));
        remainder = trim(join(chars, at, chars.size()));
    }
    if (!remainder.empty()) chunks.push_back(std::move(remainder));
    return chunks;
}

std::vector<std::string> ScratchGame::_paginate_story_text(std::string_view body) {
    // The pair has to go first. Replacing single carriage returns first would turn each "\r\n"
    // into two line feeds, and every line end would then look like a paragraph break.
    std::string text = replace_all(std::string(body), "\r\n", "\n");
    text = replace_all(std::move(text), "\r", "\n");
    text = trim(text);
    if (text.empty()) return {""};

    std::vector<std::string> pieces;
    // Splits at blank lines. For "A\n\nB" the first find gives 1, "A" is kept, and the search
    // restarts at 3 with "B".
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find("\n\n", start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) pieces.push_back(std::move(piece));
        if (at == std::string::npos) break;
        start = at + 2;
    }

    std::vector<std::string> pages;
    std::string page;
    for (const auto& raw : pieces) {
        // A third line feed lands at the head of the next piece and goes here.
        const std::string piece = trim(raw);
        if (piece.empty()) continue;
        for (auto& chunk : _split_story_paragraph(piece, STORY_PAGE_LIMIT)) {
            if (page.empty()) {
                page = std::move(chunk);
            } else if (_story_visible_length(page) + _story_visible_length(chunk) <= STORY_PAGE_LIMIT) {
                page += "\n\n" + chunk;
            } else {
                pages.push_back(std::move(page));
                page = std::move(chunk);
            }
        }
    }
    if (!page.empty()) pages.push_back(std::move(page));
    if (pages.empty()) pages.push_back("");
    return pages;
}

// ---- Opening and closing ---------------------------------------------------

void ScratchGame::_open_story_popup(const std::string& title, const std::string& body,
                                    const std::vector<Json>& choices) {
    // All page state is set before rendering, because _render_story_popup_page reads the title,
    // pages, index, choices and note from these fields.
    story_popup_base_title = title;
    story_popup_pages = _paginate_story_text(body);
    story_popup_page_index = 0;
    story_popup_choices = choices;  // a copy: the caller's event may change under us
    story_popup_choice_note.clear();
    _render_story_popup_page();
    ui.story_popup.visible = true;
}

void ScratchGame::_open_between_round_event_popup() {
    if (!_has_active_between_round_event()) return;
    std::vector<Json> choices;
    for (const auto& choice : jarray(between_round_event, "choices")) choices.push_back(choice);
    _open_story_popup(jtext(between_round_event, "title", "无名事件"), jtext(between_round_event, "desc"),
                      choices);
}

// Empties the paged state and clears the paged flag, so a late tap is ignored and nothing of this
// story reaches the next one.
void ScratchGame::_close_story_popup() {
    ui.story_popup.visible = false;
    ui.story_popup.text_area_visible = true;
    ui.story_popup.paged = false;
    story_popup_base_title.clear();
    story_popup_pages.clear();
    story_popup_page_index = 0;
    story_popup_choices.clear();
    story_popup_choice_note.clear();
}

// Clears the old buttons, so the caller adds its own afterwards. With paged off, taps on the text
// do not turn pages.
void ScratchGame::_fill_story_popup_direct(const std::string& title, const std::string& body) {
    ui.story_popup.title = title;
    ui.story_popup.body = body;
    ui.story_popup.actions.clear();
    ui.story_popup.text_area_visible = true;
    ui.story_popup.paged = false;
    ui.story_popup.visible = true;
}

// ---- Rendering -------------------------------------------------------------

void ScratchGame::_add_story_nav_button(const std::string& caption, Action action,
                                        const std::string& font_color, int64_t font_size) {
    ui.story_popup.actions.add(
        entries::button(caption, entries::look("tab", font_color, font_size, 50), std::move(action)));
}

void ScratchGame::_render_story_popup_page() {
    StoryPopup& popup = ui.story_popup;
    popup.actions.clear();
    popup.paged = true;
    // Indexes below text_pages are text and text_pages itself is the choice page. With three pages
    // of text, 0 to 2 show text and 3 shows the choices.
    const int64_t text_pages = std::max<int64_t>(1, static_cast<int64_t>(story_popup_pages.size()));
    const bool has_choices = !story_popup_choices.empty();

    if (has_choices && story_popup_page_index >= text_pages) {
        popup.title = story_popup_base_title + "｜选择";
        popup.text_area_visible = !story_popup_choice_note.empty();
        popup.body = story_popup_choice_note;
        _add_event_quick_buttons(popup.actions);
        for (const auto& choice : story_popup_choices) {
            // The whole choice travels as the action's record, so the handler receives the choice
            // itself rather than a position in the list.
            popup.actions.add(entries::button(jtext(choice, "text", "选择") + "\n" + jtext(choice, "result"),
                                              entries::look("contract", "#fff2dc", 13, 76),
                                              Action::with_record("_choose_between_round_event", choice),
                                              _can_apply_event_choice(choice)));
        }
        // No close button: a choice page is left only through a choice.
        _add_story_nav_button("上一页", Action::of("_story_popup_previous_page"), "#edf7ff", 14);
        return;
    }

    // Without choices there is no page behind the last text page, so an index that ran past the
    // end is brought back to it.
    story_popup_page_index = std::clamp<int64_t>(story_popup_page_index, 0, text_pages - 1);
    const bool last = story_popup_page_index == text_pages - 1;
    popup.text_area_visible = true;
    popup.body = story_popup_pages.empty()
                     ? std::string()
                     : story_popup_pages[static_cast<std::size_t>(story_popup_page_index)];
    popup.title = text_pages > 1 ? utf8::format("%s  %lld/%lld", story_popup_base_title.c_str(),
                                                ll(story_popup_page_index + 1), ll(text_pages))
                                 : story_popup_base_title;
    // Left out only on a last page without choices, where the continue button already does the
    // same as skipping.
    if (has_choices || !last) {
        _add_story_nav_button("跳过文本", Action::of("_story_popup_skip_text"), "#edf3f8", 14);
    }
    if (story_popup_page_index > 0) {
        _add_story_nav_button("上一页", Action::of("_story_popup_previous_page"), "#edf7ff", 14);
    }
    if (!last) _add_story_nav_button("下一页", Action::of("_story_popup_next_page"), "#fff4e2", 16);
    if (last && !has_choices) _add_story_nav_button("继续", Action::of("_close_story_popup"), "#fff4e2", 16);
    if (last && has_choices)
        _add_story_nav_button("进入选择", Action::of("_story_popup_next_page"), "#fff2dc", 16);
}

// ---- Navigation ------------------------------------------------------------

void ScratchGame::_story_popup_next_page() {
    // May step past the last text page on purpose: rendering then shows the choices, or clamps the
    // index if there are none.
    ++story_popup_page_index;
    _render_story_popup_page();
}

void ScratchGame::_story_popup_previous_page() {
    // From the choice page this lands on the last text page, which works because that page's index
    // is exactly the number of text pages.
    story_popup_page_index = std::max<int64_t>(0, story_popup_page_index - 1);
    _render_story_popup_page();
}

void ScratchGame::_story_popup_skip_text() {
    if (story_popup_choices.empty()) {
        _close_story_popup();
        return;
    }
    // Jumps straight to the choice page. The minimum of 1 matches text_pages in the renderer,
    // which counts an empty list as one page.
    story_popup_page_index = std::max<int64_t>(1, static_cast<int64_t>(story_popup_pages.size()));
    _render_story_popup_page();
}

// Returns true only if the tap was used. It does what the page's main button does: go on while
// there is more text or a choice to come, otherwise close.
bool ScratchGame::_on_story_popup_page_input(StoryPageInput input) {
    const StoryPopup& popup = ui.story_popup;
    if (!popup.visible || !popup.paged) return false;
    if (input != StoryPageInput::LeftRelease && input != StoryPageInput::TouchRelease) return false;
    const int64_t text_pages = std::max<int64_t>(1, static_cast<int64_t>(story_popup_pages.size()));
    if (story_popup_page_index >= text_pages) return false;  // the choice page waits for a choice
    // A caller that filled the popup directly over a paged text without closing
    // it leaves other text showing; its own buttons decide then, not a tap.
    const std::string shown = story_popup_pages.empty()
                                  ? std::string()
                                  : story_popup_pages[static_cast<std::size_t>(story_popup_page_index)];
    if (popup.body != shown) return false;
    if (story_popup_page_index < text_pages - 1 || !story_popup_choices.empty()) {
        _story_popup_next_page();
    } else {
        _close_story_popup();
    }
    return true;
}

}  // namespace cindermoth
