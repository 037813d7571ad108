/*
 * Holds the fixed texts and numbers of the four playable debtors and turns them into Json records
 * and strings. Two constexpr tables carry the data: kCharacters feeds the catalog and the start
 * lines, kIntros feeds the stories and opening choices, and the character id string is all that
 * joins them. Each lookup is a linear scan by id that ends in a generic text, or in generic
 * choices, when nothing matches. Choices pass through choice_record, which leaves empty effects
 * out, while the catalog is built on first use and then shared.
 */
#include "core/data/characters.h"

#include <array>

namespace cindermoth::catalogs {

namespace {

// Plain pointers to string literals keep the row usable in a constexpr table; nothing here is
// owned or freed, and the texts live as long as the program.
struct CharacterRow {
    const char* id;
    const char* name;
    const char* role;
    const char* bg;
    const char* border;
    std::array<std::pair<const char*, int64_t>, 2> effects;  // unused slots have a null id
    int64_t gold_bonus;
    int64_t debt_bonus;
    const char* talent;
    // Short text for the catalog record. The longer story told when the debtor steps in is
    // separate and lives in kIntros under the same id.
    const char* intro;
    const char* debt;
    const char* rumor;
    // Not copied into the catalog record; it is reached through selected_character_start_line.
    const char* start_line;
};

// Row order becomes the catalog order, so moving a row moves the debtor in the list. Designated
// initialisers must follow the declaration order of CharacterRow, so a new field needs the same
// position in both places.
constexpr std::array<CharacterRow, 4> kCharacters = {{
    {.id = "gu_yan",
     .name = "顾砚",
     .role = "落魄账房",
     .bg = "#263445",
     .border = "#8aa4bd",
     .effects = {{{"merchant_bonus", 1}, {"base_value", 1}}},
     .gold_bonus = 0,
     .debt_bonus = 0,
     .talent = "铁算盘：商人报价提高，所有底价略微提高。",
     .intro = "他替整间商会背下黑账，却在命契工坊的账册里看见了自己的名字。",
     .debt = "商会黑账全压到他名下。",
     .rumor = "有人说他手里的账本能算出谁的命最便宜。",
     .start_line = "顾砚把旧账本摊在台边：只要数字还对得上，他就还没败。"},
    {.id = "qin_jiu",
     .name = "秦九",
     .role = "街头旧契客",
     .bg = "#3d2d33",
     .border = "#c07c74",
     .effects = {{{"reroll", 1}, {"black_market_floor", 1}}},
     .gold_bonus = 0,
     .debt_bonus = 35,
     .talent = "旧账未清：每轮额外一次重拓，低估时有托底，但契印更重。",
     .intro = "他三年前闯过命契工坊一次，却忘了自己到底带走了什么。现在旧账找上门了。",
     .debt = "三年前逃过一场旧契，命契工坊把那场胜利重新记账。",
     .rumor = "老契客说他曾经带走过一个人的命契。",
     .start_line = "秦九摸了摸袖口里的旧凭印：这一次，他想知道三年前那场胜局到底欠了谁。"},
    {.id = "shen_wantang",
     .name = "沈晚棠",
     .role = "旧贵族小姐",
     .bg = "#3a3249",
     .border = "#c0a46d",
     .effects = {{{"merchant_friend", 1}, {nullptr, 0}}},
     .gold_bonus = 45,
     .debt_bonus = 0,
     .talent = "旧日家徽：开局灵印更多，第一次购买局内天赋更便宜。",
     .intro = "沈家一夜破产，她带着最后一枚家徽入局，只为赎回自己的姓氏。",
     .debt = "沈家祖契印复燃，最后一枚家徽成了抵契物。",
     .rumor = "旧宅每盏灯灭一次，她的契印就少一个名字。",
     .start_line = "沈晚棠把家徽压在契台上：沈家的契印，从她这里重新算起。"},
    {.id = "luo_banxian",
     .name = "洛半仙",
     .role = "算命先生",
     .bg = "#263b35",
     .border = "#83b59e",
     .effects = {{{"fire_eye", 1}, {nullptr, 0}}},
     .gold_bonus = 0,
     .debt_bonus = 0,
     .talent = "观命：每轮开始偷看一张暗牌。",
     .intro = "他不是被契印逼来的。他是来找徒弟的，徒弟只留下了一张没揭开的命运契。",
     .debt = "为找失踪徒弟主动入局，拿徒弟留下的命契残角抵门。",
     .rumor = "命契工坊怕他看见未来，却总故意给他看一半。",
     .start_line = "洛半仙盯着未揭开的格子：他看见的不是牌，是徒弟留下的路。"},
}};

// Compares the characters of the id, not the pointers, so every row needs a non-null id. The
// returned pointer refers into the static table and stays valid; null means no such debtor, and
// the caller has to check for it.
const CharacterRow* find_row(std::string_view id) {
    for (const auto& row : kCharacters) {
        if (id == row.id) return &row;
    }
    return nullptr;
}

// One opening choice of a debtor's introduction.
struct IntroChoiceRow {
    // The three texts go into the record unchanged. Nothing computes result from the numbers below
    // it, so a changed amount or upgrade must be edited in the text as well.
    const char* text;
    const char* result;
    const char* after;
    // A zero in gold or debt_extra means no such effect, and choice_record then leaves the key out
    // altogether.
    int64_t gold;
    int64_t debt_extra;
    // Pairs of upgrade id and level. Two slots are the limit per choice; a third upgrade needs a
    // larger array here.
    std::array<std::pair<const char*, int64_t>, 2> upgrade;  // unused slots have a null id
};

struct IntroRow {
    const char* id;
    const char* story;
    std::array<IntroChoiceRow, 3> choices;
    // Number of leading entries of choices that are in use. It must not exceed the array size of
    // 3, because the loop in character_intro_choices indexes without a bounds check; unfilled
    // entries would hold null texts.
    int choice_count;
};

// Adjacent literals are joined at compile time into one string. The paragraph breaks sit in
// ordinary literals because a raw literal would keep the backslash and the n as two visible
// characters.
constexpr const char* kGuYanStory =
    R"(顾砚是烛河城商会里最不起眼的账房，十年来只和数字打交道，连掌柜都叫不全他的名字。)"
    "\n\n"
    R"(会长失踪的那一夜，账册上所有的亏空都被改成了他的名字，一笔一笔，笔迹和他自己的一模一样。)"
    "\n\n"
    R"(第二天清晨，一张黑色契券压在他的算盘底下。没有署名，只写着：命契工坊，子时开门。)"
    "\n\n"
    R"(工坊的契台上，一本旧账自己翻开了。满页都是被划掉的名字，最后一行还空着，像在等他落笔。)";

constexpr const char* kQinJiuStory =
    R"(命契工坊里有人认得秦九。三年前他在这里赢过一局，带着满袋灵印，还有一枚不属于他的旧凭印离开。)"
    "\n\n"
    R"(那一晚坐在他对面的女人，再也没有在烛河城出现过。)"
    "\n\n"
    R"(她只留下一句话，刻在契台的木纹里：别再来第二次。秦九当时笑着走了，三年里一次也没回头。)"
    "\n\n"
    R"(今夜，那枚旧凭印自己从他怀里滚了出来，叮的一声，落回了同一张契台。)";

constexpr const char* kShenWantangStory =
    R"(沈晚棠手里只剩最后一枚家徽。沈家在一夜之间输掉了整整一条街的宅子，连祠堂的匾都被人摘走。)"
    "\n\n"
    R"(变卖祖宅那天，命契工坊的印记从老宅干涸多年的井底浮了上来。)"
    "\n\n"
    R"(她这才明白，沈家欠下的不是一笔债，而是几代人签下却没有还清的名字。)"
    "\n\n"
    R"(工坊的墙上映出一场宴席，灯火通明，满座宾客都没有脸，只有主位空着，正等着她入座。)";

constexpr const char* kLuoBanxianStory =
    R"(洛半仙不是被债逼来的。他在找徒弟，那孩子走的时候什么都没带，只留下半张撕破的命契。)"
    "\n\n"
    R"(他顺着契纸的残角一路起卦，从城外的破庙追到了雨夜里的烛河城。)"
    "\n\n"
    R"(离命契工坊越近，罗盘转得越慢，最后停在工坊门口，再也不动了。)"
    "\n\n"
    R"(门里，陆铁算盘拨到一半的算盘停了一瞬。洛半仙手中命契的背面，慢慢浮出一行字，是徒弟的笔迹。)";

// The ids must match those in kCharacters. Nothing checks this: a debtor with a row there but none
// here still appears in the catalog, yet gets the caller's fallback story and the two generic
// choices.
constexpr std::array<IntroRow, 4> kIntros = {{
    {.id = "gu_yan",
     .story = kGuYanStory,
     .choices = {{
         {"核对总账",
          "商人报价提高。",
          "顾砚把账册一页页对过去。\n陆铁算盘笑了：“会算账的人，我给的价也公道些。”",
          0,
          0,
          {{{"merchant_bonus", 1}, {nullptr, 0}}}},
         {"藏起一页账",
          "获得18灵印，契约印+10。",
          "他把最难看的一页折进袖里。\n“藏得住账，藏不住利息。”",
          18,
          10,
          {{{nullptr, 0}, {nullptr, 0}}}},
         {"先保周转",
          "获得12灵印；镀金拓印层+1，各桌底价略微提高。",
          "顾砚先把能动的钱留在手里。\n“活下来，才有资格翻旧账。”",
          12,
          0,
          {{{"base_value", 1}, {nullptr, 0}}}},
     }},
     .choice_count = 3},
    {.id = "qin_jiu",
     .story = kQinJiuStory,
     .choices = {{
         {"笑着接契",
          "获得28灵印，契约印+18。",
          "秦九把契往怀里一揣。\n“老规矩，先赢了再说。”",
          28,
          18,
          {{{nullptr, 0}, {nullptr, 0}}}},
         {"按住旧凭印",
          "每回合多一次重拓。",
          "他按住发烫的旧凭印，没有急着下注。\n“这一次，我先看清楚。”",
          0,
          0,
          {{{"reroll", 1}, {nullptr, 0}}}},
         {"向商人借个价",
          "提前卖亏时有托底，契约印+15。",
          "陆铁算盘在账上添了一笔。\n“托底可以给，价钱另算。”",
          0,
          15,
          {{{"black_market_floor", 1}, {nullptr, 0}}}},
     }},
     .choice_count = 3},
    {.id = "shen_wantang",
     .story = kShenWantangStory,
     .choices = {{
         {"暂押家徽",
          "获得40灵印，契约印+22。",
          "家徽落进工坊的木匣。\n沈晚棠没有回头：“我会亲手赎回来。”",
          40,
          22,
          {{{nullptr, 0}, {nullptr, 0}}}},
         {"只押家名",
          "镀金拓印层+1，各桌底价提高。",
          "她只报出沈家的姓氏。\n满座无脸的宾客一齐抬起了头。",
          0,
          0,
          {{{"base_value", 1}, {nullptr, 0}}}},
         {"守住贵族礼数",
          "第一次局内天赋更便宜，获得15灵印。",
          "她行了一个旧式的礼。\n陆铁算盘难得收起了笑：“沈小姐，请。”",
          15,
          0,
          {{{"merchant_friend", 1}, {nullptr, 0}}}},
     }},
     .choice_count = 3},
    {.id = "luo_banxian",
     .story = kLuoBanxianStory,
     .choices = {{
         {"看命契背面",
          "透视拓印层+1，每回合开局多窥见一格；契约印+15。",
          "他翻过命契，背面的字越看越多。\n“看得越多，欠得越多。”",
          0,
          15,
          {{{"fire_eye", 1}, {nullptr, 0}}}},
         {"收起徒弟的字",
          "获得20灵印。",
          "洛半仙把残角收进袖中。\n“先活着找到你，再问你为什么走。”",
          20,
          0,
          {{{nullptr, 0}, {nullptr, 0}}}},
         {"为徒弟起一卦",
          "透视拓印层+1，镀金拓印层+1；契约印+10。",
          "铜钱落地，卦象指向工坊深处。\n“原来你就在这里。”",
          0,
          10,
          {{{"fire_eye", 1}, {"base_value", 1}}}},
     }},
     .choice_count = 3},
}};

// Offered when no row of kIntros matches the id. The array has its own length and is walked whole,
// so it needs no choice_count.
constexpr IntroChoiceRow kFallbackChoices[2] = {
    {"接下命契", "获得10灵印。", "你在契上按下指印。\n“欢迎入局。”", 10, 0, {{{nullptr, 0}, {nullptr, 0}}}},
    {"先看一眼契台",
     "透视拓印层+1，每回合开局多窥见一格。",
     "你没有急着落笔，先把契台看了一遍。\n“谨慎的人，活得久些。”",
     0,
     0,
     {{{"fire_eye", 1}, {nullptr, 0}}}},
};

// Builds the record of one choice, with zero amounts and null upgrade slots left out. A row with
// gold 18, debt_extra 10 and no upgrades gives effects {"gold": 18, "debt_extra": 10}; a row with
// merchant_bonus 1 alone gives {"upgrade": {"merchant_bonus": 1}}. Readers of effects must
// therefore accept missing keys.
Json choice_record(const IntroChoiceRow& row) {
    Json effects = Json::object();
    if (row.gold != 0) effects["gold"] = row.gold;
    if (row.debt_extra != 0) effects["debt_extra"] = row.debt_extra;
    Json upgrade = Json::object();
    for (const auto& [id, level] : row.upgrade) {
        if (id != nullptr) upgrade[id] = level;
    }
    // Upgrades are nested one level deeper than in the catalog, where the effects object maps
    // upgrade ids straight to levels.
    if (!upgrade.empty()) effects["upgrade"] = upgrade;
    return Json{{"text", row.text}, {"result", row.result}, {"after", row.after}, {"effects", effects}};
}

}  // namespace

const std::vector<Json>& character_catalog() {
    // The lambda runs once, on the first call, and later calls return a reference to the same
    // vector. Initialisation of a function-local static is thread-safe, and callers that want to
    // alter a record must copy it first.
    static const std::vector<Json> catalog = [] {
        std::vector<Json> out;
        out.reserve(kCharacters.size());
        for (const auto& row : kCharacters) {
            Json effects = Json::object();
            for (const auto& [id, level] : row.effects) {
                // The null check has to come before the id is used as a key, since debtors with a
                // single effect leave the second slot null.
                if (id != nullptr) effects[id] = level;
            }
            // Unlike the choice records, gold_bonus and debt_bonus are written even when they are
            // 0, so these keys are present for every debtor.
            out.push_back(Json{{"id", row.id},
                               {"name", row.name},
                               {"role", row.role},
                               {"bg", row.bg},
                               {"border", row.border},
                               {"effects", effects},
                               {"gold_bonus", row.gold_bonus},
                               {"debt_bonus", row.debt_bonus},
                               {"talent", row.talent},
                               {"intro", row.intro},
                               {"debt", row.debt},
                               {"rumor", row.rumor}});
        }
        return out;
    }();
    return catalog;
}

std::string selected_character_start_line(std::string_view character_id) {
    if (const auto* row = find_row(character_id)) return row->start_line;
    return "黑色契印券燃起，命契工坊开门了。";
}

std::vector<std::string> opening_story_paragraphs() {
    return {
        R"(烛河城的雨，一到子时就会变黑。黑雨落过的门槛上，总会多出一张没有署名的黑色契券。)",
        R"(收到黑券的人，无论欠下多少、欠的是谁，都会被带到同一个地方——命契工坊。)",
        R"(工坊会先送你第一份命契，不收分文。陆铁算盘就守在门口，没揭完的契，他随时愿意收购，只是价钱由他来算。)",
        R"(今夜又有几位欠债人走进了门。选一个人，替他把命赎回来。)",
    };
}

// The fallback is copied into the result, so the returned string does not depend on the caller's
// buffer.
std::string character_intro_text(std::string_view character_id, std::string_view fallback) {
    for (const auto& intro : kIntros) {
        if (character_id == intro.id) return intro.story;
    }
    return std::string(fallback);
}

std::string character_intro_choice_prompt(std::string_view character_id) {
    // The prompts are branches here, not a column of kIntros. A new debtor needs a branch as well
    // as a table row, or the generic prompt appears above that debtor's own choices.
    if (character_id == "gu_yan")
        return "旧账摊在眼前，墨迹还没干。顾砚得先想清楚：是追查账目，是先拿到钱，还是先想办法活下去？";
    if (character_id == "qin_jiu") return "旧凭印在掌心发烫。整间工坊都在等着看：秦九是重走三年前的老路，还是终于学会收手？";
    if (character_id == "shen_wantang") return "家徽可以押给工坊换成灵印，也可以一分不换，只押上沈家最后的体面。沈晚棠要怎么入局？";
    if (character_id == "luo_banxian")
        return "洛半仙心里清楚：看得越多，欠得越多；可要是不看，就永远找不到徒弟。这一卦，他要怎么落？";
    return "第一份命契摆在台上。你要用什么方式入局？";
}

std::vector<Json> character_intro_choices(std::string_view character_id) {
    std::vector<Json> out;
    for (const auto& intro : kIntros) {
        if (character_id != intro.id) continue;
        for (int i = 0; i < intro.choice_count; ++i) out.push_back(choice_record(intro.choices[i]));
        // Returning inside the loop keeps the generic choices from being appended after a debtor's
        // own; the code below runs only when no id matched.
        return out;
    }
    for (const auto& row : kFallbackChoices) out.push_back(choice_record(row));
    return out;
}

// Gives one string with blank lines between its three paragraphs, whereas opening_story_paragraphs
// returns a list with one entry per paragraph.
std::string major_talent_intro_story() {
    return "陆铁算盘把手按在契上，取出一枚黑色封印。"
           "\n\n"
           "“进门的人都要先签一份开局命契。它还不了旧账，却决定你第一场试炼怎么走。”"
           "\n\n"
           "“有人靠眼力，有人靠买卖，有人只信全部揭开。只能签一份，想好了再落笔。”";
}

}  // namespace cindermoth::catalogs
