#pragma once
// A change of a small-scale controller's system parameters: the name, chop
// rate, the two sync references and the behavior value, seven of the system
// controllers' attributes, with their texts, relations, undo and redo (in
// place in the model's record). The payload follows the pair's entity
// class; the Saltor 1500 one also carries the model's first serial port.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"

class CSSSCOnlineUpdateSysParamItem : public COnlineUpdateSysParamItem {
 public:
  // The attributes the item carries, in flag order.
  static constexpr std::array<size_t, 7> kAttributes = {
      SYS_ATTR_NAME,       SYS_ATTR_CHOP_RATE,  SYS_ATTR_SYNC1_DEFINED, SYS_ATTR_SYNC2_DEFINED,
      SYS_ATTR_SYNC1_NAME, SYS_ATTR_SYNC2_NAME, SYS_ATTR_BEHAVIOR};
  static constexpr uint32_t kLunetPayloadLength = 56;
  static constexpr uint32_t kSaltor1500PayloadLength = 94;

  static bool Carries(size_t attribute);

  // Updated, with the seven new values from the record; a null record
  // changes nothing.
  void InitUpdateItem(const p2_com_system_parms_data* record);
  // A changed attribute; one the item does not carry is ignored.
  void SetNumber(size_t attribute, int32_t oldValue, int32_t newValue);
  void SetText(size_t attribute, const std::string& oldText, const std::string& newText);
  void SetBlock(size_t, const std::array<uint8_t, 17>&, const std::array<uint8_t, 17>&) = delete;

  std::unique_ptr<COnlineUpdateItem> CreateObject() const override;

 protected:
  // The payload of the pair's layout: the Saltor 1500 one with the model's
  // first serial port, the Lunet one with the behavior at 34.
  std::unique_ptr<P2Message> BuildMessage(int32_t entityClass, CSCCommonCfg& model) override;
};
