/*
 * Reads values out of a board record using the offsets, name table and functions of an
 * FCParserVariant row. A query takes the current record pointer, fetches the status or info word
 * and masks out a field; the board type in the low four status bits then selects the name, image
 * and rail rules. SetRecord has to attach a record first, and until then queries give fallbacks
 * such as 0, "N/A" or the row's typeWithoutRecord.
 */
#include "vorlign/devices/VkFrameControllerIOParser.h"

#include "vorlign/devices/VkFrameControllerCard.h"

namespace {
constexpr size_t kErrorCount = 20;
}  // namespace

FCRailRule FCRailRule::Absent(FCRailTest test) { return {FC_TEXT_NA, FC_TEXT_NA, test}; }

FCRailRule FCRailRule::Named(const char* name, FCRailTest test) { return {name, FC_TEXT_ALARM, test}; }

std::string FCBoardTypeName(std::span<const std::string_view> names, int boardType) {
  if (boardType < 0 || static_cast<size_t>(boardType) >= names.size()) return FC_TEXT_UNKNOWN;
  return std::string(names[boardType]);
}

// Only the address of the row is kept, so it must outlive the parser.
IVkFrameControllerIOParser::IVkFrameControllerIOParser(const FCParserVariant& variant) : variant_(&variant) {}

IVkFrameControllerIOParser::~IVkFrameControllerIOParser() = default;

std::shared_ptr<CVkBoardRecordBuffer> IVkFrameControllerIOParser::GetRecord() const {
  // The lock protects the pointer, not the record's contents. The returned shared_ptr keeps the
  // buffer alive if SetRecord replaces it while a reader is still using it.
  std::lock_guard<std::mutex> g(lock_);
  return record_;
}

void IVkFrameControllerIOParser::SetRecord(std::shared_ptr<CVkBoardRecordBuffer> record) {
  std::lock_guard<std::mutex> g(lock_);
  record_ = std::move(record);
}

bool IVkFrameControllerIOParser::ReadWord(size_t offset, uint16_t& word) const {
  auto record = GetRecord();
  // Leaves word untouched, which is why callers such as WordOrZero set it to 0 beforehand.
  if (!record) return false;
  word = record->Word(offset);
  return true;
}

bool IVkFrameControllerIOParser::WriteWord(size_t offset, uint16_t word) {
  auto record = GetRecord();
  return record && record->PutWord(offset, word);
}

std::string IVkFrameControllerIOParser::GetBDXType() const { return variant_->bdxType; }

bool IVkFrameControllerIOParser::SetStatusWord(uint16_t word) { return WriteWord(variant_->statusOffset, word); }

bool IVkFrameControllerIOParser::GetStatusWord(uint16_t& word) const { return ReadWord(variant_->statusOffset, word); }

bool IVkFrameControllerIOParser::GetInfoWord(uint16_t& word) const { return ReadWord(variant_->infoOffset, word); }

uint16_t IVkFrameControllerIOParser::GetBoardType() const {
  uint16_t status = 0;
  return GetStatusWord(status) ? status & 0x0F : variant_->typeWithoutRecord;
}

int IVkFrameControllerIOParser::GetImageType() const { return HasRecord() ? variant_->imageType(GetBoardType()) : 0; }

std::string IVkFrameControllerIOParser::GetBoardTypeName() const {
  return FCBoardTypeName(variant_->typeNames, GetBoardType());
}

uint16_t IVkFrameControllerIOParser::GetErrorCount() const { return WordOrZero(kErrorCount); }

uint16_t IVkFrameControllerIOParser::WordOrZero(size_t offset) const {
  uint16_t word = 0;
  ReadWord(offset, word);
  return word;
}

std::string IVkFrameControllerIOParser::RailText(int rail) const {
  uint16_t status = 0;
  if (!GetStatusWord(status)) return FC_TEXT_NA;
  const FCRailRule rule = variant_->rail(rail, status & 0x0F);
  // Rails 1 to 4 map to status bits 0x10 to 0x80, just above the type. A status of 0x0012 means
  // board type 2 with rail 1 set and the other three clear.
  return (status & (0x08 << rail)) != 0 ? rule.whenSet : rule.whenClear;
}

bool IVkFrameControllerIOParser::IsRailNormal(int rail) const {
  uint16_t status = 0;
  const bool record = GetStatusWord(status);
  // The rule is looked up even without a record, because a rail tested as Always counts as normal
  // then too.
  const FCRailRule rule = variant_->rail(rail, record ? status & 0x0F : variant_->typeWithoutRecord);
  switch (rule.test) {
    case FCRailTest::Always:
      return true;
    case FCRailTest::True:
      return record;
    case FCRailTest::Bit:
      return record && (status & (0x08 << rail)) != 0;
    case FCRailTest::False:
      break;
  }
  return false;
}

bool IVkFrameControllerIOParser::IsPortA() const {
  uint16_t status = 0;
  // False means either that bit 15 is set or that there is no record.
  return GetStatusWord(status) && (status & 0x8000) == 0;
}

int IVkFrameControllerIOParser::GetRevision() const {
  uint16_t info = 0;
  // The top bit is masked off: an info word of 0x8523 gives revision 5 here and temperature 35 in
  // GetTemperature.
  return GetInfoWord(info) ? (info >> 8) & 0x7F : 0;
}

int IVkFrameControllerIOParser::GetTemperature() const {
  uint16_t info = 0;
  return GetInfoWord(info) ? info & 0xFF : 0;
}

bool IVkFrameControllerIOParser::AreRailsNormal() const {
  return IsRail1Normal() && IsRail2Normal() && IsRail3Normal() && IsRail4Normal();
}

bool IVkFrameControllerIOParser::GetSFPAlarmFlag(int alarm, int key) const {
  if (alarm < 0 || alarm >= SFP_ALARM_COUNT) return false;
  std::lock_guard<std::mutex> g(lock_);
  // Uses find because operator[] would insert the missing key, which a const read cannot do.
  auto it = alarmFlags_[alarm].find(key);
  return it != alarmFlags_[alarm].end() && it->second;
}

void IVkFrameControllerIOParser::SetSFPAlarmFlag(int alarm, int key, bool flag) {
  if (alarm < 0 || alarm >= SFP_ALARM_COUNT) return;
  std::lock_guard<std::mutex> g(lock_);
  alarmFlags_[alarm][key] = flag;
}
