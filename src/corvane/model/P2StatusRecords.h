#pragma once
// Routing status of a system controller as the configuration model and the
// controller devices share it: the records kept in the pair's status maps,
// the status copies handed to the status table, the queues that hold single
// status updates until the first full destination status has arrived, and
// the message bodies the model's collection and status handlers read.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "platform/ByteOrder.h"
#include "vkshared/P2Records.h"

// A status collection's body (big-endian): the entry count u16 at 2, the
// entries from 6. A full status's: the count at 0, the entries from 2.
namespace P2StatusCollection {
inline constexpr size_t kCount = 2;
// The u16 that the salvo entries' paging sends back as the next start.
inline constexpr size_t kNextStart = 4;
inline constexpr size_t kEntries = 6;
inline constexpr size_t kFullCount = 0;
inline constexpr size_t kFullEntries = 2;
}  // namespace P2StatusCollection

#pragma pack(push, 1)
// A panel's status as the collection and the panel notifications leave it
// (big-endian): panel id u16 at 0, panel type u32 at 2, a value byte at 6,
// IPv4 address u32 at 7, state byte at 63 (bit 0: on line). The short
// collection entry carries the first 23 bytes and the state byte after them.
struct p2_com_present_panel_status_data {
  static constexpr size_t kId = 0;
  static constexpr size_t kType = 2;
  static constexpr size_t kPort = 6;
  static constexpr size_t kAddress = 7;
  static constexpr size_t kState = 63;
  static constexpr size_t kShortHead = 23;
  static constexpr size_t kShortState = 23;

  uint8_t bytes[64];

  uint16_t Id() const { return platform::PayloadReader(bytes).BE16(kId); }
  uint32_t Type() const { return platform::PayloadReader(bytes).BE32(kType); }
  uint8_t Port() const { return platform::PayloadReader(bytes).U8(kPort); }
  uint32_t Address() const { return platform::PayloadReader(bytes).BE32(kAddress); }
  uint8_t State() const { return platform::PayloadReader(bytes).U8(kState); }
  void SetPort(uint8_t port) { bytes[kPort] = port; }
  void SetAddress(uint32_t address) { platform::PutBE32(bytes + kAddress, address); }
  void SetState(uint8_t state) { bytes[kState] = state; }
};

// One destination's status in the PC's byte order: the destination, its lock
// flag and, per level, the source and two flags.
struct ComDstStatusLevel {
  uint16_t source;
  uint32_t flag1;
  uint32_t flag2;
};
struct ComDstStatus {
  uint16_t destId;
  uint32_t locked;
  ComDstStatusLevel levels[17];
};

// One destination's status words (big-endian): destination id u16 at 0,
// status word u32 at 2, 17 level words u32 from 6.
struct p2_com_present_dest_status_data {
  static constexpr size_t kLevels = 17;
  uint8_t bytes[6 + 4 * kLevels];

  uint16_t DestId() const { return platform::PayloadReader(bytes).BE16(0); }
  uint32_t StatusWord() const { return platform::PayloadReader(bytes).BE32(2); }
  uint32_t LevelWord(size_t level) const { return platform::PayloadReader(bytes).BE32(6 + 4 * level); }
};

// One destination's sources (big-endian): destination id u16 at 0, 17 source
// ids u16 from 2.
struct p2_com_present_dst_src_status {
  static constexpr size_t kLevels = 17;
  uint8_t bytes[2 + 2 * kLevels];

  uint16_t DestId() const { return platform::PayloadReader(bytes).BE16(0); }
  uint16_t Source(size_t level) const { return platform::PayloadReader(bytes).BE16(2 + 2 * level); }
};
#pragma pack(pop)
static_assert(sizeof(p2_com_present_panel_status_data) == 64);
static_assert(sizeof(ComDstStatus) == 176);
static_assert(sizeof(p2_com_present_dest_status_data) == 74);
static_assert(sizeof(p2_com_present_dst_src_status) == 36);

// A received message body: the payload bytes and how many of them arrived.
// Handlers read entries only within `length`; the bytes belong to the caller
// and stay valid for the call.
struct protocol2_com_data {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
};
using protocol2_com_level_collection = protocol2_com_data;
using protocol2_com_source_collection = protocol2_com_data;
using protocol2_com_destination_collection = protocol2_com_data;
using protocol2_com_reentry_collection = protocol2_com_data;
using protocol2_com_panel_status_collection = protocol2_com_data;
using protocol2_com_salvo_entry_collection = protocol2_com_data;
using p2_com_all_dest_status_data = protocol2_com_data;

// A P2 message the model fills (length word and payload); the caller sets the
// type and sends it.
using protocol2_message = P2Message;
using protocol2_com_message = P2Message;

// Status updates waiting for the first full destination status: the latest
// update of each destination, in the order destinations first arrived. A
// later update replaces the waiting one, as it would have overwritten it in
// the table; so the queue never holds more than one record per destination.
template <class Record>
class CPendingStatusQueue {
 public:
  // Keeps the record as its destination's latest; destination 0 is dropped.
  void Put(const Record& record) {
    const uint16_t id = record.DestId();
    if (id == 0) return;
    std::lock_guard<std::mutex> g(lock_);
    auto [it, added] = latest_.insert_or_assign(id, record);
    (void)it;
    if (added) order_.push_back(id);
  }
  // The oldest waiting destination's record, removed; false when empty.
  bool Take(Record& out) {
    std::lock_guard<std::mutex> g(lock_);
    while (!order_.empty()) {
      const uint16_t id = order_.front();
      order_.pop_front();
      auto it = latest_.find(id);
      if (it == latest_.end()) continue;
      out = it->second;
      latest_.erase(it);
      return true;
    }
    return false;
  }
  size_t Size() const {
    std::lock_guard<std::mutex> g(lock_);
    return latest_.size();
  }
  void Clear() {
    std::lock_guard<std::mutex> g(lock_);
    latest_.clear();
    order_.clear();
  }

 private:
  mutable std::mutex lock_;
  std::map<uint16_t, Record> latest_;
  std::deque<uint16_t> order_;
};
