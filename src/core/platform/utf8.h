#pragma once
// Texts are UTF-8; "visible characters" are Unicode code points, never bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cindermoth::utf8 {

// Number of code points. A malformed byte counts as one character.
std::size_t length(std::string_view text);
// Splits into code points (each element one encoded character).
std::vector<std::string> code_points(std::string_view text);
// The code points [start, start + count) re-encoded; clamps at the ends.
std::string substr(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
// Formats printf-style with the game's own fixed format texts. Never used with
// a format that came from a file or the player.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cindermoth::utf8
