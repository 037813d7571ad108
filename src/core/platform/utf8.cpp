/*
 * Walks UTF-8 text one character at a time, with char_width giving the step for counting,
 * splitting and cutting alike, so all three agree on where characters begin. The step is at least
 * 1, so damaged text cannot stall a loop. The formatter stands apart from these.
 */
#include "core/platform/utf8.h"

#include <cstdarg>
#include <cstdio>

namespace cindermoth::utf8 {

namespace {
// Bytes of the character that starts with `lead`; 1 for a stray byte.
std::size_t char_width(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t width = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4;
    } else if (lead >= 0xE0) {
        width = 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2;
    }
    // A character cut off by the end of the text counts byte by byte, which also keeps the loop
    // below inside the text.
    if (i + width > text.size()) return 1;
    for (std::size_t k = 1; k < width; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return width;
}
}  // namespace

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += char_width(text, i)) ++n;
    return n;
}

std::vector<std::string> code_points(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t w = char_width(text, i);
        out.emplace_back(text.substr(i, w));
        i += w;
    }
    return out;
}

// Walks past start characters, then over count more, and copies the bytes between. For "añb" with
// start 1 and count 1 it copies bytes 1 and 2, the whole ñ. A start past the end gives an empty
// string.
std::string substr(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t index = 0;
    std::size_t i = 0;
    while (i < text.size() && index < start) {
        i += char_width(text, i);
        ++index;
    }
    const std::size_t begin = i;
    std::size_t taken = 0;
    while (i < text.size() && taken < count) {
        i += char_width(text, i);
        ++taken;
    }
    return std::string(text.substr(begin, i - begin));
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps
    // the original.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        // One byte more for the terminating zero, cut off again below: "%d" with 42 needs 2,
        // writes into 3 and returns 2. A formatting error or an empty result skips this and
        // returns an empty string.
        out.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
    return out;
}

}  // namespace cindermoth::utf8
