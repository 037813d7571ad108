/*
 * Assembles story chapters into event records and routes a request to the right character's
 * builder. A request goes from character_story_event by table mode, then by character, to a
 * chapter builder, which comes back here for _story_choice and _story_event. _story_event derives
 * extra notes from the id alone, so the id's prefix, table tag and trailing number decide part of
 * the text. The tables are constant and nothing is kept between calls.
 */
#include "core/data/chapters_common.h"

#include <array>
#include <cctype>

namespace cindermoth::story_text {

namespace {

struct NotePair {
    const char* first;
    const char* second;
};

// The red-black hall, the workshop's second layer: one note per chapter number.
constexpr std::array<NotePair, 6> kPokerNotes = {{
    {R"(红黑厅是工坊的第二层。这里不教人贪，只给贪心披上规矩的外衣，再喂给你一点恰到好处的自信。)",
     R"(于是每一次失手，都像是你自己选的。)"},
    {R"(牌开始变成诱饵：一张透光的背面，一点提前看见的优势。)",
     R"(真正难的不是看清，而是握着优势的时候，还肯承认自己正被人利用。)"},
    {R"(牌桌给每个上桌的人都派了角色。走到这一步，你才看清自己被写成了哪一张牌。)",
     R"(妥协能让路平一些；撕开牌面，要付的代价更高。)"},
    {R"(旧事被翻上了牌桌：自己怎样被人利用，又怎样利用过别人。)",
     R"(红黑厅从不急着审判，它只把两本账摊开，放在一起。)"},
    {R"(一个人的麻烦，开始落到别人身上。)",
     R"(你会不会成为下一个人走进工坊的理由？)"},
    {R"(终局。红黑厅把一个现成的身份递到你手里，名字都替你填好了，只等你应下。)",
     R"(接下它，往后的路会平顺许多；推回去，每一步都得自己走。接不接，由你。)"},
}};

// The tiled house, the third layer: one note per chapter number.
constexpr std::array<NotePair, 6> kMahjongNotes = {{
    {R"(第三层很安静。数字教人欲望，符纹教人分类，方纹教人关系。)",
     R"(方纹按组计数，像家人、师徒和旧友：在这里，没有人是独自上桌的。)"},
    {R"(桌上摆出的是私人的旧物：它们曾经护过人，也骗过人。)",
     R"(方纹屋最擅长的，是把温柔做成锁链。)"},
    {R"(如果过去并不只是坏的呢？)",
     R"(留在旧的组合里，还是拆开它，牌桌把这道题推到了面前。)"},
    {R"(走到这里，路分了岔：有人修补旧物，有人继承旧账，有人等，有人清算，哪一条都可能让工坊接着活下去。)",
     R"(每一种力量，都标着自己的价钱。)"},
    {R"(旧契约开始伸向陌生人。)",
     R"(想改动这张牌桌，要付的远不止灵印。)"},
    {R"(终局。方纹屋不再出题，只等你落下最后一张牌。)",
     R"(轻松的路摆在桌上，划算的路也摆在桌上。这最后一张往哪里落，方纹屋不替你选。)"},
}};

// prefix covers character and table together, so one note serves all of a character's chapters on
// that table.
struct CharacterNote {
    const char* prefix;
    const char* note;
};

// Tested in this order: the first prefix an id begins with wins.
constexpr std::array<CharacterNote, 8> kCharacterNotes = {{
    {"gu_yan_poker", R"(对顾砚来说，符纹台不过是另一种给人定价的账法：花色是柜，点数是价，人被分进去，就再也不是人。)"},
    {"qin_jiu_poker", R"(对秦九来说，这一层要问的是赢本身：赢到什么时候，赢还算是他自己的。)"},
    {"shen_wantang_poker", R"(对沈晚棠来说，红黑厅里排的是座次与名分，每一张牌都在提醒她该坐在哪里。)"},
    {"luo_banxian_poker", R"(对洛半仙来说，这一层的诱惑是“看见”：看得越多，越像是有资格替别人做决定。)"},
    {"gu_yan_mahjong", R"(对顾砚来说，方纹屋最可怕的不是债，而是债可以从一个人身上，悄悄换到另一个人身上。)"},
    {"qin_jiu_mahjong", R"(对秦九来说，这一层要学的是离场：一局已经错了的牌，怎样起身，怎样不再回头。)"},
    {"shen_wantang_mahjong", R"(对沈晚棠来说，方纹屋里摆的是父母留下的东西，继承它，也就继承了它的账。)"},
    {"luo_banxian_mahjong", R"(对洛半仙来说，这一层要明白：救一个人，并不是替牌墙补上一个缺口。)"},
}};

// Text of the refusal that _story_event adds after the authored choices.
constexpr const char* kSkipText = "跳过这段";
constexpr const char* kSkipResult = R"(你暂且不掺和这件事，只把它记在心里。)";
constexpr const char* kSkipAfter = R"(你没有作答。工坊的灯影晃了晃，把这件事又塞回了桌缝里。)";

std::string note_pair(const NotePair& pair) { return _story_paragraphs({pair.first, pair.second}); }

// The array position is the chapter number minus one: "gu_yan_poker_3" reads as 3 and takes
// notes[2]. The range check comes first, so an id without a number (0) or with a 7 yields no note
// instead of reading outside the array.
std::string mode_note(const std::array<NotePair, 6>& notes, std::string_view id) {
    const int64_t chapter = _story_chapter_from_id(id);
    if (chapter < 1 || chapter > 6) return "";
    return note_pair(notes[static_cast<std::size_t>(chapter - 1)]);
}

Json empty_record() { return Json::object(); }

}  // namespace

// The type is checked before get<bool>, which throws on a value of another type. A stored 1 or
// "true" therefore counts as not set, as does a missing key or a flags value that is not an
// object.
bool story_flag_set(const Json& flags, std::string_view flag) {
    if (!flags.is_object()) return false;
    const auto it = flags.find(std::string(flag));
    return it != flags.end() && it->is_boolean() && it->get<bool>();
}

// Puts a blank line between parts, with none before the first or after the last; no parts give an
// empty string. An empty part would still get its separator, so _story_extension leaves empty
// pieces out before calling.
std::string _story_paragraphs(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += "\n\n";
        out += parts[i];
    }
    return out;
}

Json _story_choice(const std::string& text, const std::string& result, const std::string& after,
                   const Json& effects) {
    Json choice = Json::object();
    choice["text"] = text;
    choice["result"] = result;
    choice["after"] = after;
    // The key holds an object in every case: null, an array or a number turns into an empty
    // object, which is a choice without effects.
    choice["effects"] = effects.is_object() ? effects : Json::object();
    return choice;
}

// Works on the piece after the last underscore, or on the whole id if it has none:
// "gu_yan_mahjong_4" gives 4.
int64_t _story_chapter_from_id(std::string_view id) {
    const std::size_t cut = id.rfind('_');
    const std::string_view last = cut == std::string_view::npos ? id : id.substr(cut + 1);
    // Only the digits count; a last piece without any reads as 0. Capped so a
    // long run of digits cannot overflow.
    int64_t number = 0;
    for (const char c : last) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        // Once the number has ten digits, further ones are dropped. The largest result is
        // 999999999 * 10 + 9 = 9999999999, far inside int64_t.
        if (number < 1000000000) number = number * 10 + (c - '0');
    }
    return number;
}

std::string _poker_story_extension(std::string_view id) { return mode_note(kPokerNotes, id); }

std::string _mahjong_story_extension(std::string_view id) { return mode_note(kMahjongNotes, id); }

std::string _character_mode_story_extension(std::string_view id) {
    for (const auto& row : kCharacterNotes) {
        // substr stops at the end of the id, so an id shorter than the prefix simply fails to
        // match. Digit ids such as "gu_yan_chapter_1" match no row.
        if (id.substr(0, std::string_view(row.prefix).size()) == row.prefix) return row.note;
    }
    return "";
}

std::string _story_extension(std::string_view id) {
    std::string mode;
    if (id.find("_poker_") != std::string_view::npos) {
        mode = _poker_story_extension(id);
    } else if (id.find("_mahjong_") != std::string_view::npos) {
        mode = _mahjong_story_extension(id);
    }
    const std::string character = _character_mode_story_extension(id);
    std::vector<std::string> parts;
    // The two notes are independent: "gu_yan_poker_9" has no layer note, its number being out of
    // range, but still gets the character's.
    if (!mode.empty()) parts.push_back(mode);
    if (!character.empty()) parts.push_back(character);
    return _story_paragraphs(parts);
}

Json _story_event(const std::string& id, const std::string& title, const std::string& description,
                  const std::vector<Json>& choices) {
    Json list = Json::array();
    for (const Json& choice : choices) list.push_back(choice);
    // Added last so the authored choices keep their positions, 0 to 2 when there are three, and
    // the skip takes the next one.
    list.push_back(_story_choice(kSkipText, kSkipResult, kSkipAfter, Json::object()));
    const std::string notes = _story_extension(id);
    Json record = Json::object();
    record["id"] = id;
    record["title"] = title;
    // Without notes the description is used as it is; joining it with an empty string would leave
    // a blank line at the end.
    record["desc"] = notes.empty() ? description : _story_paragraphs({description, notes});
    record["weight"] = 999;
    record["story_event"] = true;
    record["choices"] = std::move(list);
    return record;
}

Json _poker_character_story_event(std::string_view character_id, int64_t chapter, const Json& flags,
                                  int64_t truth_score) {
    if (character_id == "gu_yan") return _gu_yan_poker_story_event(chapter, flags, truth_score);
    if (character_id == "qin_jiu") return _qin_jiu_poker_story_event(chapter, flags, truth_score);
    if (character_id == "shen_wantang") return _shen_wantang_poker_story_event(chapter, flags, truth_score);
    if (character_id == "luo_banxian") return _luo_banxian_poker_story_event(chapter, flags, truth_score);
    return empty_record();
}

Json _mahjong_character_story_event(std::string_view character_id, int64_t chapter, const Json& flags,
                                    int64_t truth_score) {
    if (character_id == "gu_yan") return _gu_yan_mahjong_story_event(chapter, flags, truth_score);
    if (character_id == "qin_jiu") return _qin_jiu_mahjong_story_event(chapter, flags, truth_score);
    if (character_id == "shen_wantang") return _shen_wantang_mahjong_story_event(chapter, flags, truth_score);
    if (character_id == "luo_banxian") return _luo_banxian_mahjong_story_event(chapter, flags, truth_score);
    return empty_record();
}

// The chapter number is passed on unchecked, so the answer to an out-of-range one is left to the
// character's builder.
Json character_story_event(std::string_view character_id, int64_t chapter, std::string_view game_mode,
                           const Json& flags, int64_t truth_score) {
    if (game_mode == "poker") return _poker_character_story_event(character_id, chapter, flags, truth_score);
    if (game_mode == "mahjong") return _mahjong_character_story_event(character_id, chapter, flags, truth_score);
    if (character_id == "gu_yan") return _gu_yan_story_event(chapter, flags, truth_score);
    if (character_id == "qin_jiu") return _qin_jiu_story_event(chapter, flags, truth_score);
    if (character_id == "shen_wantang") return _shen_wantang_story_event(chapter, flags, truth_score);
    if (character_id == "luo_banxian") return _luo_banxian_story_event(chapter, flags, truth_score);
    return empty_record();
}

}  // namespace cindermoth::story_text
