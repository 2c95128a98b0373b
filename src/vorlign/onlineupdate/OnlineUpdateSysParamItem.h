#pragma once
// A change of the system controller's system parameters: the name, chop
// rate, KRL delay, the two sync references, four serial ports and the network
// settings. There is one such record per controller, so the item has no id
// and knows only the Updated operation. Its 54 attributes are one table
// (SysParamAttributeInfo) that drives every operation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"

class CSCCommonCfg;

// The attributes, in the order of the changed flags.
enum OnlineUpdateSysParamAttribute : size_t {
  SYS_ATTR_NAME,
  SYS_ATTR_CHOP_RATE,
  SYS_ATTR_KRL_DELAY,
  SYS_ATTR_SYNC1_DEFINED,
  SYS_ATTR_SYNC2_DEFINED,
  SYS_ATTR_SYNC1_NAME,
  SYS_ATTR_SYNC2_NAME,
  SYS_ATTR_PORT1,  // ten per port, ports 1 to 4
  SYS_ATTR_IP_ADDRESS = SYS_ATTR_PORT1 + 40,
  SYS_ATTR_SUBNET_MASK,
  SYS_ATTR_DEFAULT_GATEWAY,
  SYS_ATTR_NET_FLAGS,
  SYS_ATTR_TELNET_PORT,
  SYS_ATTR_NET_FILTERS,
  SYS_ATTR_BEHAVIOR,
  SYS_ATTR_COUNT
};

// The ten attributes of a serial port, in flag order.
enum OnlineUpdateSysPortField : size_t {
  SYS_PORT_PROTOCOL,
  SYS_PORT_CHECKSUM,
  SYS_PORT_TERMINATOR,
  SYS_PORT_FILTER,
  SYS_PORT_REQUESTOR_CODE,
  SYS_PORT_LOCK_PRIORITY,
  SYS_PORT_TYPE,
  SYS_PORT_BAUD_RATE,
  SYS_PORT_STOP_BITS,
  SYS_PORT_FLOW_CONTROL,
  SYS_PORT_FIELDS
};

// The attribute of a port's field (port 1 to 4).
constexpr size_t SysPortAttribute(size_t port, size_t field) {
  return SYS_ATTR_PORT1 + SYS_PORT_FIELDS * (port - 1) + field;
}

struct OnlineUpdateSysParamValues {
  std::array<std::string, 3> texts;                 // name (32), sync 1 name (8), sync 2 name (8)
  std::array<int32_t, SYS_ATTR_COUNT> numbers{};    // by attribute; unused for texts and blocks
  std::array<std::array<uint8_t, 17>, 3> blocks{};  // IP address, subnet mask, default gateway
};

namespace onlineupdate {

enum class SysKind { Text, Number, SyncFlag, Setting, Block };

struct SysParamAttributeInfo {
  SysKind kind;
  size_t slot;           // Text and Block: index in texts or blocks
  size_t recordOffset;   // in p2_com_system_parms_data
  size_t payloadOffset;  // in the "Set sys parms" payload
  size_t size;           // bytes of the field (a text's width in characters)
  std::string label;
  const char* const* settingTexts = nullptr;  // Setting: texts by value
  size_t settingCount = 0;
};

// The table of the 54 attributes.
const std::array<SysParamAttributeInfo, SYS_ATTR_COUNT>& SysParamAttributes();

}  // namespace onlineupdate

class COnlineUpdateSysParamItem : public COnlineUpdateItem {
 public:
  using Values = OnlineUpdateSysParamValues;
  static constexpr uint32_t kPayloadLength = 455;

  Values oldValues;
  Values newValues;
  std::array<int32_t, SYS_ATTR_COUNT> changed{};

  // Updated, with every new value from the record; a null record changes
  // nothing.
  void InitUpdateItem(const p2_com_system_parms_data* record);
  // A changed attribute; one of another kind, or past the table, is ignored.
  void SetNumber(size_t attribute, int32_t oldValue, int32_t newValue);
  void SetText(size_t attribute, const std::string& oldText, const std::string& newText);
  void SetBlock(size_t attribute, const std::array<uint8_t, 17>& oldBlock, const std::array<uint8_t, 17>& newBlock);

  // The text of a value of an attribute, as the description shows it.
  std::string ValueText(size_t attribute, const Values& v) const;

  std::unique_ptr<COnlineUpdateItem> CreateObject() const override;
  COnlineUpdateItem* CopyFrom(const COnlineUpdateItem* item) override;
  std::string GetObjectType() const override;
  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;
  bool SendUpdate(CVkHASystemcontroller* controller) override;
  bool UndoUpdate(CVkHASystemcontroller* controller) override;
  bool RedoUpdate(CVkHASystemcontroller* controller) override;
  void MergeFrom(const COnlineUpdateItem* item) override;

 protected:
  // The "Set sys parms" message for a pair of the entity class, the values
  // the item does not change refreshed from the model; null when it cannot
  // be allocated.
  virtual std::unique_ptr<P2Message> BuildMessage(int32_t entityClass, CSCCommonCfg& model);
  // The attribute's value from the model's record into the values.
  static void ReadValue(Values& v, size_t attribute, const uint8_t* record);
  // The attribute's value into its payload field: numbers big-endian, a
  // block whole, a text cut to its width (the values keep the cut text).
  static void PutValue(uint8_t* field, size_t attribute, Values& v);

 private:
  bool Revise(CVkHASystemcontroller* controller, bool undo);
};
