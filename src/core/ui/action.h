#pragma once
// What a button does, held as a value: the name of the game operation and its
// argument. The front end hands a pressed entry's action to ScratchGame::press.
// Actions compare and print, so tests can check what a screen offers.

#include <cstdint>
#include <ostream>
#include <string>

#include "core/platform/json.h"

namespace cindermoth {

struct Action {
    std::string op;        // the operation, e.g. "_start_game"; empty = no action
    int64_t index = -1;    // a cell index, a page, a count
    std::string id;        // a difficulty, talent, item or character id
    Json record;           // a choice or catalog record, when the operation takes one

    bool empty() const { return op.empty(); }
    bool operator==(const Action& other) const {
        return op == other.op && index == other.index && id == other.id && record == other.record;
    }

    static Action none() { return {}; }
    static Action of(std::string op) { return Action{std::move(op), -1, {}, Json()}; }
    static Action with_index(std::string op, int64_t index) { return Action{std::move(op), index, {}, Json()}; }
    static Action with_id(std::string op, std::string id) { return Action{std::move(op), -1, std::move(id), Json()}; }
    static Action with_record(std::string op, Json record) {
        return Action{std::move(op), -1, {}, std::move(record)};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Action& a) {
    os << "Action{" << a.op;
    if (a.index >= 0) os << ", index=" << a.index;
    if (!a.id.empty()) os << ", id=" << a.id;
    if (!a.record.is_null()) os << ", record=" << a.record.dump();
    return os << "}";
}

}  // namespace cindermoth
