#pragma once
// A card's board-data record, shared by the card and its parser: the receive
// thread rewrites it in place while dialogs read it, so every access takes
// the buffer's own lock. Words are big-endian in the record.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"

class CVkBoardRecordBuffer {
 public:
  explicit CVkBoardRecordBuffer(const p2_present_board_data& record) : record_(record) {}

  // 0 beyond the record.
  uint16_t Word(size_t offset) const {
    std::lock_guard<std::mutex> g(lock_);
    const platform::PayloadReader r(record_.bytes);
    return r.Holds(offset, 2) ? r.BE16(offset) : 0;
  }
  uint32_t Long(size_t offset) const {
    std::lock_guard<std::mutex> g(lock_);
    const platform::PayloadReader r(record_.bytes);
    return r.Holds(offset, 4) ? r.BE32(offset) : 0;
  }
  // False beyond the record.
  bool PutWord(size_t offset, uint16_t word) {
    std::lock_guard<std::mutex> g(lock_);
    if (offset + 2 > sizeof(record_.bytes)) return false;
    platform::PutBE16(record_.bytes + offset, word);
    return true;
  }
  bool PutLong(size_t offset, uint32_t word) {
    std::lock_guard<std::mutex> g(lock_);
    if (offset + 4 > sizeof(record_.bytes)) return false;
    platform::PutBE32(record_.bytes + offset, word);
    return true;
  }
  void Assign(const p2_present_board_data& record) {
    std::lock_guard<std::mutex> g(lock_);
    record_ = record;
  }
  p2_present_board_data Copy() const {
    std::lock_guard<std::mutex> g(lock_);
    return record_;
  }
  // Stable for the buffer's life; its bytes are read through the accessors.
  const p2_present_board_data* Address() const { return &record_; }

 private:
  mutable std::mutex lock_;
  p2_present_board_data record_;
};
