#pragma once
// Reader of an input or output card's board-data record. The card variants
// lay out their card data differently; each variant is one row of a table
// (offsets, names, image types, rails), so the readers here serve them all.
//
// Threads: a card hands its parser out by shared_ptr; the record is the
// card's own buffer, read and written under the buffer's lock, and the
// raise-once alarm flags under the parser's lock.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "vorlign/devices/VkBoardRecordBuffer.h"

// How a rail's test reads: the rail's status bit (false without a record),
// true with a record, false, or true whatever the record.
enum class FCRailTest : uint8_t { Bit, True, False, Always };

// One rail of one board type: its text by the status bit and its test.
struct FCRailRule {
  const char* whenSet;
  const char* whenClear;
  FCRailTest test;

  // A rail the board type lacks: "N/A" whatever the bit.
  static FCRailRule Absent(FCRailTest test);
  // A named rail: its name while the bit is set, "Alarm" when clear.
  static FCRailRule Named(const char* name, FCRailTest test = FCRailTest::Bit);
};

// One parser variant.
struct FCParserVariant {
  int kind;  // 1 normal, 2 3G, 3 fiber, 4 36-fiber
  const char* bdxType;
  size_t statusOffset;
  size_t infoOffset;
  uint16_t typeWithoutRecord;  // names no type
  std::span<const std::string_view> typeNames;
  int (*imageType)(int boardType);
  FCRailRule (*rail)(int rail, int boardType);  // rail 1 to 4
};

class IVkFrameControllerIOParser {
 public:
  // The raise-once flags of the SFP check.
  enum SFPAlarm : int {
    SFP_ALARM_TEMPERATURE = 0,  // key: module
    SFP_ALARM_VOLTAGE_HIGH,     // module
    SFP_ALARM_VOLTAGE_LOW,      // module
    SFP_ALARM_POWER_HIGH,       // channel
    SFP_ALARM_POWER_LOW,        // channel
    SFP_ALARM_WRONG_TYPE,       // module
    SFP_ALARM_COUNT
  };

  virtual ~IVkFrameControllerIOParser();

  int GetParserKind() const { return variant_->kind; }
  const FCParserVariant& GetVariant() const { return *variant_; }
  std::shared_ptr<CVkBoardRecordBuffer> GetRecord() const;
  void SetRecord(std::shared_ptr<CVkBoardRecordBuffer> record);

  virtual std::string GetBDXType() const;
  virtual bool SetStatusWord(uint16_t word);
  virtual bool GetStatusWord(uint16_t& word) const;
  virtual bool GetInfoWord(uint16_t& word) const;
  virtual uint16_t GetBoardType() const;
  virtual int GetImageType() const;
  virtual std::string GetBoardTypeName() const;
  virtual uint16_t GetErrorCount() const;
  virtual std::string GetRail1Text() const { return RailText(1); }
  virtual std::string GetRail2Text() const { return RailText(2); }
  virtual std::string GetRail3Text() const { return RailText(3); }
  virtual std::string GetRail4Text() const { return RailText(4); }
  virtual bool IsRail1Normal() const { return IsRailNormal(1); }
  virtual bool IsRail2Normal() const { return IsRailNormal(2); }
  virtual bool IsRail3Normal() const { return IsRailNormal(3); }
  virtual bool IsRail4Normal() const { return IsRailNormal(4); }
  virtual bool GetPortFlag(int port) const = 0;

  bool IsPortA() const;
  int GetRevision() const;
  int GetTemperature() const;
  bool AreRailsNormal() const;

  // An absent key reads false.
  bool GetSFPAlarmFlag(int alarm, int key) const;
  void SetSFPAlarmFlag(int alarm, int key, bool flag);

 protected:
  explicit IVkFrameControllerIOParser(const FCParserVariant& variant);
  // False without a record.
  bool ReadWord(size_t offset, uint16_t& word) const;
  bool WriteWord(size_t offset, uint16_t word);
  uint16_t WordOrZero(size_t offset) const;
  bool HasRecord() const { return GetRecord() != nullptr; }

 private:
  std::string RailText(int rail) const;
  bool IsRailNormal(int rail) const;

  const FCParserVariant* variant_;
  mutable std::mutex lock_;
  std::shared_ptr<CVkBoardRecordBuffer> record_;     // guarded by lock_
  std::map<int, bool> alarmFlags_[SFP_ALARM_COUNT];  // guarded by lock_
};

// The name of a board type in a name table; "Unknown" beyond it.
std::string FCBoardTypeName(std::span<const std::string_view> names, int boardType);
