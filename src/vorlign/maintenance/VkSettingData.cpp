/*
 * Keeps saved parameters in memory as a tree: name and value entries sit inside cards and boxes,
 * cards belong to frames, and frames and boxes belong to their vectors. Look-ups by position or
 * key go through the At and First helpers and return raw pointers into that storage, null when
 * nothing matches, which the caller must not delete. Copying a frame or a vector goes through
 * DeepCopy, so the copy shares no record with its source.
 */
#include "vorlign/maintenance/VkSettingData.h"

#include <algorithm>
#include <utility>

namespace VkSetting {

CVkSettingData::CVkSettingData(std::string paraName, std::string value)
    : paraName_(std::move(paraName)), value_(std::move(value)) {}

CVkSettingData::~CVkSettingData() = default;

void CVkSettingData::SetValue(const std::string& value) { value_ = value; }

CVkSettingList::~CVkSettingList() = default;

CVkSettingData* CVkSettingList::GetSetting(int index) {
  // as_const selects the const overload; without it this method would call itself forever. Casting
  // the const away is allowed because this object is not const.
  return const_cast<CVkSettingData*>(std::as_const(*this).GetSetting(index));
}

// The pointer leads into the entry vector itself, so adding or removing an entry can make it
// invalid.
const CVkSettingData* CVkSettingList::GetSetting(int index) const {
  if (index < 0 || index >= GetSettingCount()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

CVkSettingData* CVkSettingList::GetSetting(const std::string& name) {
  return const_cast<CVkSettingData*>(std::as_const(*this).GetSetting(name));
}

const CVkSettingData* CVkSettingList::GetSetting(const std::string& name) const {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const CVkSettingData& e) { return e.GetParaName() == name; });
  return it == entries_.end() ? nullptr : &*it;
}

// An entry with an empty value gives the same result as a missing one; use GetSetting to tell them
// apart.
std::string CVkSettingList::GetValue(const std::string& name) const {
  const CVkSettingData* entry = GetSetting(name);
  return entry ? entry->GetValue() : std::string();
}

void CVkSettingList::SetSetting(const std::string& name, const std::string& value) {
  if (CVkSettingData* entry = GetSetting(name)) entry->SetValue(value);
}

// Names are not checked for duplicates. After adding "Gain" as 1 and again as 2, GetValue returns
// 1 and SetSetting changes the first entry; RemoveSetting drops that one and brings the 2 into
// view.
void CVkSettingList::AddSetting(const std::string& name, const std::string& value) {
  entries_.emplace_back(name, value);
}

void CVkSettingList::AddSetting(const CVkSettingData& entry) { entries_.push_back(entry); }

void CVkSettingList::RemoveSetting(const std::string& name) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const CVkSettingData& e) { return e.GetParaName() == name; });
  if (it != entries_.end()) entries_.erase(it);
}

CVkBoardSetting::CVkBoardSetting(std::string bdxType, int slotNum) : SlotNum(slotNum), bdxType_(std::move(bdxType)) {}

CVkBoardSetting::~CVkBoardSetting() = default;

CVkBfsSetting::CVkBfsSetting(std::string dorrinType, std::string serialNum, std::string model)
    : dorrinType_(std::move(dorrinType)), serialNum_(std::move(serialNum)), model_(std::move(model)) {}

CVkBfsSetting::~CVkBfsSetting() = default;

namespace {

// The records are held by pointer, so the result stays valid when the list grows, until its record
// is destroyed.
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

// Each item is dereferenced without a null test, here and in DeepCopy. This holds because the Add
// methods drop null records.
template <typename T, typename Pred>
T* First(const std::vector<std::unique_ptr<T>>& list, Pred pred) {
  for (const auto& item : list)
    if (pred(*item)) return item.get();
  return nullptr;
}

template <typename T>
std::vector<std::unique_ptr<T>> DeepCopy(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<std::unique_ptr<T>> copy;
  copy.reserve(list.size());
  // Uses the copy constructor of T. For a frame that is the deep one below, so copying a vector of
  // frames copies their cards as well.
  for (const auto& item : list) copy.push_back(std::make_unique<T>(*item));
  return copy;
}

}  // namespace

CVkFrameSetting::CVkFrameSetting(std::string id) : id_(std::move(id)) {}

CVkFrameSetting::~CVkFrameSetting() = default;

// Written out because a list of unique_ptr cannot be copied by default.
CVkFrameSetting::CVkFrameSetting(const CVkFrameSetting& other) : id_(other.id_), boards_(DeepCopy(other.boards_)) {}

CVkBoardSetting* CVkFrameSetting::GetBoardSetting(int index) const { return At(boards_, index); }

// Finds the first card of that type in whichever slot; pass the slot number too when a frame holds
// several of one type.
CVkBoardSetting* CVkFrameSetting::GetBoardSetting(const std::string& bdxType) const {
  return First(boards_, [&](const CVkBoardSetting& b) { return b.GetBDXType() == bdxType; });
}

CVkBoardSetting* CVkFrameSetting::GetBoardSetting(const std::string& bdxType, int slotNum) const {
  return First(boards_, [&](const CVkBoardSetting& b) { return b.GetBDXType() == bdxType && b.SlotNum == slotNum; });
}

// Goes by slot alone and ignores the card type.
CVkBoardSetting* CVkFrameSetting::FindtBoardSetting(int slotNum) const {
  return First(boards_, [&](const CVkBoardSetting& b) { return b.SlotNum == slotNum; });
}

void CVkFrameSetting::AddBoardSetting(std::unique_ptr<CVkBoardSetting> board) {
  if (board) boards_.push_back(std::move(board));
}

CVkFrameSettingVector::~CVkFrameSettingVector() { ClearFrameSetting(); }

CVkFrameSettingVector::CVkFrameSettingVector(const CVkFrameSettingVector& other) : frames_(DeepCopy(other.frames_)) {}

CVkFrameSettingVector& CVkFrameSettingVector::operator=(const CVkFrameSettingVector& other) {
  // The new list is complete before it replaces the old one, so a failed copy leaves the frames as
  // they were. Pointers fetched from the old list are dead afterwards.
  if (this != &other) frames_ = DeepCopy(other.frames_);
  return *this;
}

CVkFrameSetting* CVkFrameSettingVector::GetFrameSetting(int index) const { return At(frames_, index); }

CVkFrameSetting* CVkFrameSettingVector::GetFrameSetting(const std::string& id) const {
  return First(frames_, [&](const CVkFrameSetting& f) { return f.GetID() == id; });
}

void CVkFrameSettingVector::AddFrameSetting(std::unique_ptr<CVkFrameSetting> frame) {
  if (frame) frames_.push_back(std::move(frame));
}

// Destroys the frames with their cards, so pointers obtained from GetFrameSetting must not be used
// after it.
void CVkFrameSettingVector::ClearFrameSetting() { frames_.clear(); }

CVkBfsSettingVector::~CVkBfsSettingVector() { ClearSetting(); }

CVkBfsSettingVector::CVkBfsSettingVector(const CVkBfsSettingVector& other) : boxes_(DeepCopy(other.boxes_)) {}

CVkBfsSettingVector& CVkBfsSettingVector::operator=(const CVkBfsSettingVector& other) {
  // Same order as for frames: copy first, then replace, with self-assignment doing nothing.
  if (this != &other) boxes_ = DeepCopy(other.boxes_);
  return *this;
}

CVkBfsSetting* CVkBfsSettingVector::GetDorrinSetting(int index) const { return At(boxes_, index); }

CVkBfsSetting* CVkBfsSettingVector::GetDorrinSetting(const std::string& serialNum) const {
  return First(boxes_, [&](const CVkBfsSetting& b) { return b.GetDorrinSerialNum() == serialNum; });
}

void CVkBfsSettingVector::AddDorrinSetting(std::unique_ptr<CVkBfsSetting> box) {
  if (box) boxes_.push_back(std::move(box));
}

void CVkBfsSettingVector::ClearSetting() { boxes_.clear(); }

}  // namespace VkSetting
