// Whether the save files could be written, said to the player. A write that
// fails is no reason to stop playing: the values stay in memory and the next
// save point tries again. But a player who keeps earning 命运碎片 on a full
// disk must know it: the notice stands in view until saving works again,
// which is said once.

#include <algorithm>
#include <cerrno>

#include "core/game/scratch_game.h"
#include "core/platform/save_writer.h"

namespace cindermoth {

std::string ScratchGame::_save_failure_text(const std::error_code& error) {
    const char* reason = "写入存档时出错";
    switch (error.value()) {
        case ENOSPC:
        case EDQUOT:
            reason = "磁盘空间不足";
            break;
        case EROFS:
        case EACCES:
        case EPERM:
            reason = "存档文件夹不能写入";
            break;
        case ENOENT:
        case ENOTDIR:
            reason = "找不到存档文件夹";
            break;
        default:
            break;
    }
    return std::string("进度暂时无法保存：") + reason + "。游戏照常进行，下次存档时会再试。";
}

bool ScratchGame::_save_failing() const {
    return std::any_of(save_failed_.begin(), save_failed_.end(), [](bool failed) { return failed; });
}

void ScratchGame::_note_save_outcome(SaveSlot slot, const std::error_code& error) {
    save_failed_[static_cast<std::size_t>(slot)] = static_cast<bool>(error);
    if (error) {
        // A line of its own, not the log line: a popup open at the failure
        // or the next press's result would hide it for good.
        save_failure_said_ = true;
        ui.save_notice_label.text = _save_failure_text(error);
        ui.save_notice_label.visible = true;
    } else if (save_failure_said_ && !_save_failing()) {
        // Said only after a write has really worked again, with no file behind.
        save_failure_said_ = false;
        ui.save_notice_label.visible = false;
        ui.save_notice_label.text.clear();
        _say_save_status(SAVE_RECOVERED_TEXT);
    }
}

void ScratchGame::_say_save_status(const std::string& text) {
    _set_log(text);
    // The log line sits on the table; in the menus the line goes under the
    // column, once the handler that saved has redrawn it.
    defer([this, text] {
        if (ui.menu_panel.visible) ui.menu_options.add(_menu_label(text, 13, "#e8b25c"));
    });
}

ScratchGame::~ScratchGame() = default;

void ScratchGame::_start_save_thread(std::function<void()> on_written) {
    if (!save_writer_) save_writer_ = std::make_shared<SaveWriter>(SaveWriter::Mode::Thread);
    save_writer_->set_on_written(std::move(on_written));
}

void ScratchGame::_silence_save_notices() {
    if (save_writer_) save_writer_->set_on_written(nullptr);
}

void ScratchGame::_submit_save(SaveSlot slot, std::function<std::error_code()> write) {
    if (!save_writer_) {
        // No writer thread: the file is written here and now.
        _note_save_outcome(slot, SaveWriter::attempt(write));
        return;
    }
    save_writer_->submit(static_cast<int>(slot), std::move(write));
    // Earlier writes may have finished meanwhile; what they came to is said now.
    _collect_save_outcomes();
}

void ScratchGame::_collect_save_outcomes() {
    if (!save_writer_) return;
    for (const SaveWriter::Outcome& outcome : save_writer_->take_outcomes()) {
        _note_save_outcome(static_cast<SaveSlot>(outcome.slot), outcome.error);
    }
}

void ScratchGame::_wait_for_saves() const {
    if (save_writer_) save_writer_->wait_idle();
}

}  // namespace cindermoth
