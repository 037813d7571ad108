#pragma once
// The characters' story chapters: six per character and table mode. Every
// chapter is an event record with three authored choices and a skip choice;
// the rune and tile chapters also carry the layer's note and the character's
// note for that layer. Builders are pure: the same chapter number, flags and
// truth score always give the same record.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/fixed_json.h"
#include "core/platform/json.h"

namespace cindermoth::story_text {

// The chapter record of a character for a table mode ("poker", "mahjong",
// anything else the digit table), or an empty object for an unknown character
// or a chapter number outside 1 to 6.
Json character_story_event(std::string_view character_id, int64_t chapter, std::string_view game_mode,
                           const Json& flags, int64_t truth_score);
Json _poker_character_story_event(std::string_view character_id, int64_t chapter, const Json& flags,
                                  int64_t truth_score);
Json _mahjong_character_story_event(std::string_view character_id, int64_t chapter, const Json& flags,
                                    int64_t truth_score);

// Record builders the chapter writers share.
Json _story_event(const std::string& id, const std::string& title, const std::string& description,
                  const std::vector<Json>& choices);
Json _story_choice(const std::string& text, const std::string& result, const std::string& after,
                   const Json& effects);
std::string _story_paragraphs(const std::vector<std::string>& parts);

// The short forms the chapter files are written in: paragraphs as a list of
// literals, and a choice whose effects are spelled as JSON text.
namespace chapter_builders {
inline std::string paragraphs(std::initializer_list<const char*> parts) {
    return _story_paragraphs(std::vector<std::string>(parts.begin(), parts.end()));
}
inline Json choice(const char* text, const char* result, std::initializer_list<const char*> after,
                   const char* effects) {
    return _story_choice(text, result, paragraphs(after), content::fixed_json(effects));
}
}  // namespace chapter_builders

// The notes appended to a chapter id's description: the layer's note, then
// the character's note for that layer ("" for a digit chapter).
std::string _story_extension(std::string_view id);
int64_t _story_chapter_from_id(std::string_view id);
std::string _poker_story_extension(std::string_view id);
std::string _mahjong_story_extension(std::string_view id);
std::string _character_mode_story_extension(std::string_view id);

// A flag counts only when it is present and exactly true.
bool story_flag_set(const Json& flags, std::string_view flag);

// The characters' builders, one per table mode.
Json _gu_yan_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _gu_yan_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _gu_yan_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _qin_jiu_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _qin_jiu_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _qin_jiu_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _shen_wantang_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _shen_wantang_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _shen_wantang_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _luo_banxian_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _luo_banxian_poker_story_event(int64_t chapter, const Json& flags, int64_t truth_score);
Json _luo_banxian_mahjong_story_event(int64_t chapter, const Json& flags, int64_t truth_score);

}  // namespace cindermoth::story_text
