// The visitors who come back because of something the player did (a funded
// card player, a lent purse, a hidden page) or because the player ran short
// (the black-umbrella lender), and the staff who lean on the player at the
// harder tables. None of them is drawn from the ordinary catalog.

#include <cstdint>
#include <string>

#include "core/data/event_catalog.h"
#include "core/data/fixed_json.h"
#include "core/platform/saturating.h"
#include "core/platform/utf8.h"

namespace cindermoth::events {

namespace {

// The effects text must be a string literal. fixed_json caches the parsed value under the pointer
// itself, so a formatted buffer whose address was reused would get back an older payload. Effects
// computed at run time are passed as "{}" here and written over afterwards.
Json choice(std::string text, std::string result, const char* effects) {
    return Json{
        {"text", std::move(text)}, {"result", std::move(result)}, {"effects", content::fixed_json(effects)}};
}

// Builds the four fields without a "weight", which is enough for visitors that are scheduled.
// Pressure events pass through weighted() to gain one.
Json record(std::string id, std::string title, std::string desc, Json choices) {
    return Json{{"id", std::move(id)},
                {"title", std::move(title)},
                {"desc", std::move(desc)},
                {"choices", std::move(choices)}};
}

// Takes the record by value, so moving the choices out of it empties only this function's own
// copy. The id, title and desc are copied, and the weight is added as a plain number.
Json weighted(Json event, int64_t weight) {
    Json out =
        Json{{"id", event["id"]}, {"title", event["title"]}, {"desc", event["desc"]}, {"weight", weight}};
    out["choices"] = std::move(event["choices"]);
    return out;
}

}  // namespace

// Each known id leads to a record whose own id is "linked_" plus the queue id, so
// "runner_delivery_return" gives "linked_runner_delivery_return". The sums in the result lines are
// typed by hand next to the payload that carries them, so a change to one needs the same change in
// the other.
Json linked_event(std::string_view queue_id) {
    if (queue_id == "qingyi_return") {
        return record(
            "linked_qingyi_return", "青衣契客回来了",
            R"(你当初押了本钱的那位青衣契客回来了。她把一袋灵印放在桌上，又压低声音说：下一张桌子的底细，她也摸清了。)",
            Json::array({choice("收下这袋灵印", "获得90灵印。", R"({"gold": 90})"),
                         choice("换她的台面情报", "下回合多窥见一格暗格，获得台边情报：商人报价提高。",
                                R"({"next_peek": 1, "upgrade": {"merchant_hint": 1}})")}));
    }
    if (queue_id == "runner_delivery_return") {
        return record("linked_runner_delivery_return", "跑腿的分成",
                      R"(你替那个湿透的跑腿送到的契结了账。他倒也守信，特地回来分你一份跑腿费。)",
                      Json::array({choice("拿跑腿费", "获得65灵印。", R"({"gold": 65})"),
                                   choice("换成一条暗层条款", "本阶段结束时多得1点临时天赋点。",
                                          R"({"stage_points": 1})")}));
    }
    if (queue_id == "ledger_audit_return") {
        return record(
            "linked_ledger_audit_return", "账房查到了那一页",
            R"(账房发现了那页被动过的账。来人说得很客气：要么拿钱摆平，要么拿一本更好的账来换。)",
            Json::array({choice("拿钱摆平", "支付35灵印，契约印-80。", R"({"gold": -35, "debt_extra": -80})"),
                         choice("交出一条暗账线索", "获得台边情报：商人报价提高，契约印+25。",
                                R"({"upgrade": {"merchant_hint": 1}, "debt_extra": 25})")}));
    }
    if (queue_id == "pawn_counterfeit_return") {
        return record("linked_pawn_counterfeit_return", "伪契的第二层墨",
                      R"(当铺卖给你的那张伪契渗出了第二层墨迹。工坊里已经有人多看了它两眼。)",
                      Json::array({choice("花钱了结", "支付30灵印，获得假面数字，下一阶段收回。",
                                          R"({"gold": -30, "upgrade": {"mask_digit": 1}})"),
                                   choice("把事推给当铺", "获得40灵印，契约印+70。",
                                          R"({"gold": 40, "debt_extra": 70})")}));
    }
    if (queue_id == "heirloom_buyer_return") {
        return record(
            "linked_heirloom_buyer_return", "传家物的买主",
            R"(你抄下地址的那位传家物买主，自己找上门来了。他给你两条路：收下封口钱，或者再替他办一件事。)",
            Json::array({choice("收下封口钱", "获得75灵印。", R"({"gold": 75})"),
                         choice("继续追查他", "本阶段结束时多得1点临时天赋点，契约印+45。",
                                R"({"stage_points": 1, "debt_extra": 45})")}));
    }
    // An unknown or empty id ends here as an object with no fields, so a caller has to test for
    // that before it reads a title or choices.
    return Json::object();
}

// The roll is not clamped: anything up to 45, negatives included, is a win, and anything above 78
// is the flight. Only the win uses the amount; the other two endings offer fixed sums.
Json stranger_loan_followup_event(std::string_view name_view, int64_t amount, int64_t roll) {
    const std::string name(name_view);
    // The view need not end in a null byte, so the %s formats read from the owned string. The
    // pointer is good only while name lives unchanged, which is until this function returns.
    const char* who = name.c_str();
    if (roll <= 45) {
        // A loan of 150 pays back 300. The sum goes through saturating_add because the amount is
        // whatever the caller hands in, and a plain addition could overflow.
        const int64_t twice = saturating_add(amount, amount);
        Json choices = Json::array(
            {choice("连本带利收下",
                    utf8::format("获得%lld灵印，这笔借款了结。", static_cast<long long>(twice)), "{}"),
             choice("只收本金，留个人情",
                    utf8::format("获得%lld灵印，商人之后的报价更好，这笔借款了结。",
                                 static_cast<long long>(amount)),
                    "{}")});
        // Replaces the "{}" placeholders, since these sums are known only now and cannot be
        // literals for fixed_json. The indices follow the order of the choices above: 0 takes
        // double, 1 takes the principal and a merchant_friend level. Both carry stranger_clear to
        // settle the loan.
        choices[0]["effects"] = Json{{"gold", twice}, {"stranger_clear", 1}};
        choices[1]["effects"] =
            Json{{"gold", amount}, {"upgrade", {{"merchant_friend", 1}}}, {"stranger_clear", 1}};
        return record("stranger_loan_win", name + "满载而归",
                      utf8::format("%s回来了。那张桌子被他清了个干净，一只沉甸甸的钱袋推到了你面前。", who),
                      std::move(choices));
    }
    // Rolls 46 to 78. Lending again is the one choice without stranger_clear, because it keeps the
    // loan open with 50 more and a due count of 4; the other two choices close it.
    if (roll <= 78) {
        return record("stranger_loan_lost", name + "空手而回",
                      utf8::format("%s脸色发白地回来了，手里攥着一枚裂开的筹码，低声求你再借他一点。", who),
                      Json::array({choice("再借他50灵印", "支付50灵印，他4回合后再来还账。",
                                          R"({"gold": -50, "stranger_reloan": 50, "stranger_due": 4})"),
                                   choice("让他签下借据", "契约印-20，这笔借款了结。",
                                          R"({"debt_extra": -20, "stranger_clear": 1})"),
                                   choice("就当没借过", "这笔借款一笔勾销。", R"({"stranger_clear": 1})")}));
    }
    // Every roll above 78 falls through to here. Both choices carry stranger_clear, so the loan
    // ends whichever the player picks.
    return record(
        "stranger_loan_run", name + "不见了",
        utf8::format("%s的座位空着。有人说他连夜跑了，也有人说，他被黑伞的人带走了。", who),
        Json::array({choice("去后巷找找", "支付20灵印，获得台边情报：商人报价提高，下一阶段收回。",
                            R"({"gold": -20, "upgrade": {"merchant_hint": 1}, "stranger_clear": 1})"),
                     choice("留下空筹码当个教训", "这笔借款就此了结。", R"({"stranger_clear": 1})")}));
}

// The limit appears only in the text. The payloads ask for a flat 50 or 100, and the cap the lines
// promise is not part of them, so whatever applies "loan" has to enforce it.
Json loan_shark_event(int64_t loan_limit) {
    // This is a format string with one %lld, so a literal percent sign added to the text must be
    // written as %%.
    const std::string desc = utf8::format(
        "黑伞放印人收起滴水的伞，把一张薄薄的借据推进灯光里。\n\n"
        "“借贷每回合涨两成：欠100，下回合就是120，再下回合是144。我的账本最多借你%lld灵印。”\n\n"
        "从今往后，每次结算后的休整页上都能借贷和还款。",
        static_cast<long long>(loan_limit));
    return record(
        "black_umbrella_lender", "黑伞放印人", desc,
        Json::array(
            {choice("借50灵印", "借入50灵印，不超过剩余额度；欠款每回合涨两成。", R"({"loan": 50})"),
             choice("借100灵印", "借入100灵印，不超过剩余额度；欠款每回合涨两成。", R"({"loan": 100})"),
             choice("把借据推回去", "这次没有借，往后休整时仍可借贷。", R"({})")}));
}

namespace {

// The tiers add up: each rank keeps the events of the ranks below it. Rank 2 in the late rounds
// gives four events, weighted 105 (audit), 140 (patrol), 120 (sealed table) and 165 (late bell).
// Rank 0 or less gives an empty list.
std::vector<Json> build_pressure_events(int64_t rank, bool late) {
    std::vector<Json> catalog;
    if (rank >= 1) {
        catalog.push_back(
            weighted(record("difficulty_house_audit", "工坊查账",
                            R"(两名账房堵在桌边，说要核一核你这几轮的流水。查账从来不问你方不方便。)",
                            Json::array({choice("当场结清", "支付30灵印。", R"({"gold": -30})"),
                                         choice("记到后账上", "契约印+45。", R"({"debt_extra": 45})"),
                                         choice("交出一条线索", "获得商会黑记：商人报价倍率-0.1。",
                                                R"({"upgrade": {"story_merchant_blackmark": 1}})")})),
                     65 + 20 * rank));
    }
    if (rank >= 2) {
        catalog.push_back(
            weighted(record("difficulty_black_umbrella_patrol", "黑伞巡夜",
                            R"(黑伞的人在桌间巡夜，伞尖轻轻敲着你的椅背：今晚想睡个安稳觉，总得付点什么。)",
                            Json::array({choice("买一个安静的夜", "支付45灵印。", R"({"gold": -45})"),
                                         choice("让他记上一笔", "契约印+85。", R"({"debt_extra": 85})"),
                                         choice("借他的黑伞牌", "借入80灵印的黑伞借贷，不超过剩余额度。",
                                                R"({"loan": 80})")})),
                     90 + 25 * rank));
        catalog.push_back(
            weighted(record("difficulty_sealed_table", "提早封桌",
                            R"(管事提着灯过来，说这张桌子今晚要提早封。想留住灯火的时辰，得另外付钱。)",
                            Json::array({choice("付钱留住灯时", "支付40灵印。", R"({"gold": -40})"),
                                         choice("接受封桌", "本阶段回合上限-1。", R"({"round_limit": -1})"),
                                         choice("把灯费记账", "契约印+75。", R"({"debt_extra": 75})")})),
                     80 + 20 * rank));
    }
    // This weight is a flat 135, unlike its neighbours, whose weights grow with the rank. At rank
    // 3 it stands beside 125, 165 and 140, plus 200 for the bell when late.
    if (rank >= 3) {
        catalog.push_back(weighted(
            record(
                "difficulty_nightmare_cut", "红袍抽成",
                R"(红袍侍者站到你身后，伸手要这一轮的抽成。整间屋子都安静下来，等着看你怎么回他。)",
                Json::array(
                    {choice("交出抽成", "支付60灵印。", R"({"gold": -60})"),
                     choice("拖到最后再算", "契约印+130。", R"({"debt_extra": 130})"),
                     choice("顶撞侍者", "获得商会黑记与黑伞拒贷：商人报价倍率-0.1，借贷上限-100。",
                            R"({"upgrade": {"story_merchant_blackmark": 1, "story_loan_blacklist": 1}})")})),
            135));
    }
    if (rank >= 1 && late) {
        // The price of stalling grows with the rank: 70, 95 and 120 at ranks 1, 2 and 3. The same
        // variable feeds both the result line and the payload, so the two cannot drift apart.
        const int64_t stall = 45 + 25 * rank;
        Json choices = Json::array(
            {choice("现在付一笔尾款", "支付35灵印，契约印-30。", R"({"gold": -35, "debt_extra": -30})"),
             choice("继续拖着", utf8::format("契约印+%lld。", static_cast<long long>(stall)), "{}")});
        // Overwrites the placeholder of the second choice; the index depends on the order of the
        // list above.
        choices[1]["effects"] = Json{{"debt_extra", stall}};
        catalog.push_back(weighted(
            record("difficulty_late_pressure", "终局钟声",
                   R"(终局的钟声提前敲响了。账房把你的名字念了两遍，等你给个说法。)", std::move(choices)),
            95 + 35 * rank));
    }
    return catalog;
}

}  // namespace

// The returned pointer leads into a static that lasts for the whole program, so callers may keep
// it but must copy a record before changing it. The first call pays for building all the pools,
// and the language makes that initialization happen once even when threads race.
const std::vector<Json>* shared_difficulty_pressure_event_catalog(int64_t rank, bool late) {
    // Every difficulty's two pools are built once.
    static const std::vector<std::vector<Json>> built = [] {
        std::vector<std::vector<Json>> out;
        for (int64_t r = 0; r <= 3; ++r) {
            // The early pool must go in before the late one, because the lookup below computes 2 *
            // rank + late. Rank 0 fills slots 0 and 1, and rank 3 late is slot 7.
            out.push_back(build_pressure_events(r, false));
            out.push_back(build_pressure_events(r, true));
        }
        return out;
    }();
    // Without this test a rank such as -1 or 4 would index outside the eight pools.
    if (rank < 0 || rank > 3) return nullptr;
    return &built[static_cast<std::size_t>(2 * rank + (late ? 1 : 0))];
}

std::vector<Json> difficulty_pressure_event_catalog(int64_t rank, bool late) {
    // A rank off the table is built as asked.
    const std::vector<Json>* shared = shared_difficulty_pressure_event_catalog(rank, late);
    // Within the table the caller gets its own copy and may edit it freely. Beyond it the formulas
    // simply run on: rank 4 would weigh the audit at 145, and a negative rank gives an empty list.
    return shared ? *shared : build_pressure_events(rank, late);
}

}  // namespace cindermoth::events
