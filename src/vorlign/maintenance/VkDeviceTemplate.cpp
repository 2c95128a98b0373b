/*
 * Holds one device template's fields and slot records behind a single mutex, and maps board type
 * codes to their texts and back. Each accessor takes the lock for itself, so one call is
 * consistent but two calls in a row are not a snapshot: another thread may change the template
 * between them. No method calls another locking method while it holds the lock, which matters
 * because std::mutex is not recursive.
 */
#include "vorlign/maintenance/VkDeviceTemplate.h"

#include <string_view>
#include <utility>

namespace VkTemplate {

namespace {

struct BoardTypeRow {
  std::string_view code;
  std::string_view text;
};
// Both conversions search this table, so a new row serves both directions; codes and texts must
// each stay unique, as the first match wins.
constexpr BoardTypeRow kBoardTypes[] = {{"00", "RX"}, {"01", "TX"}};

// Compared exactly, including case. A name added here makes the loader read and write BoardType
// for that type and the choice texts carry a suffix.
constexpr std::string_view kBoxTypes[] = {"Dorrin", "Palvey"};

}  // namespace

CVkDeviceTemplate::~CVkDeviceTemplate() { ClearCardInfo(); }

bool CVkDeviceTemplate::HasBoardType(const std::string& type) {
  for (std::string_view box : kBoxTypes)
    if (type == box) return true;
  return false;
}

std::string CVkDeviceTemplate::BoardTypeToText(const std::string& boardType) {
  for (const BoardTypeRow& row : kBoardTypes)
    if (boardType == row.code) return std::string(row.text);
  return boardType;
}

// The empty result marks an unknown text; the template loader tests for it and then leaves the
// board type alone.
std::string CVkDeviceTemplate::BoardTypeFromText(const std::string& text) {
  for (const BoardTypeRow& row : kBoardTypes)
    if (text == row.text) return std::string(row.code);
  return std::string();
}

int32_t CVkDeviceTemplate::GetTotalSlots() const {
  std::lock_guard<std::mutex> g(lock_);
  return totalSlots_;
}

void CVkDeviceTemplate::SetTotalSlots(int32_t count) {
  std::lock_guard<std::mutex> g(lock_);
  totalSlots_ = count;
}

std::string CVkDeviceTemplate::GetID() const {
  std::lock_guard<std::mutex> g(lock_);
  return id_;
}

void CVkDeviceTemplate::SetID(const std::string& id) {
  std::lock_guard<std::mutex> g(lock_);
  id_ = id;
}

std::string CVkDeviceTemplate::GetType() const {
  std::lock_guard<std::mutex> g(lock_);
  return type_;
}

void CVkDeviceTemplate::SetType(const std::string& type) {
  std::lock_guard<std::mutex> g(lock_);
  type_ = type;
}

std::string CVkDeviceTemplate::GetIP() const {
  std::lock_guard<std::mutex> g(lock_);
  return ip_;
}

void CVkDeviceTemplate::SetIP(const std::string& ip) {
  std::lock_guard<std::mutex> g(lock_);
  ip_ = ip;
}

std::string CVkDeviceTemplate::GetName() const {
  std::lock_guard<std::mutex> g(lock_);
  return name_;
}

void CVkDeviceTemplate::SetName(const std::string& name) {
  std::lock_guard<std::mutex> g(lock_);
  name_ = name;
}

std::string CVkDeviceTemplate::GetBoardType() const {
  std::lock_guard<std::mutex> g(lock_);
  return boardType_;
}

void CVkDeviceTemplate::SetBoardType(const std::string& boardType) {
  std::lock_guard<std::mutex> g(lock_);
  boardType_ = boardType;
}

int32_t CVkDeviceTemplate::GetSlotCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int32_t>(slots_.size());
}

// The negative test comes before the cast, which would turn -1 into a huge unsigned index. A
// caller looping up to GetSlotCount still has to expect null, since the list may be cleared
// between the two calls.
std::shared_ptr<CVkTemplateSlot> CVkDeviceTemplate::GetSlot(int32_t index) const {
  std::lock_guard<std::mutex> g(lock_);
  if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return nullptr;
  return slots_[static_cast<size_t>(index)];
}

// Dropping null here means a null from GetSlot can only mean an index outside the list.
void CVkDeviceTemplate::AddSlot(std::shared_ptr<CVkTemplateSlot> slot) {
  if (!slot) return;
  std::lock_guard<std::mutex> g(lock_);
  slots_.push_back(std::move(slot));
}

void CVkDeviceTemplate::ClearCardInfo() {
  std::lock_guard<std::mutex> g(lock_);
  slots_.clear();
}

}  // namespace VkTemplate
