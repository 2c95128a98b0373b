/*
 * Narrows the system controllers' parameter item to the attributes in kAttributes and builds its
 * message from them. The setters drop other attributes before the base class sees them.
 * BuildMessage pairs each position in kAttributes with the same position in a row of kOffsets, so
 * the two must keep one order.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

#include <algorithm>

#include "corvane/model/SCCommonCfg.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/P2Records.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

using namespace onlineupdate;

namespace {

// Each attribute's payload offset by layout (Lunet, Saltor 1500).
constexpr size_t kOffsets[2][7] = {
    {0, 32, 38, 39, 40, 48, 34},
    {0, 32, 36, 37, 38, 46, 90},
};

}  // namespace

bool CSSSCOnlineUpdateSysParamItem::Carries(size_t attribute) {
  return std::find(kAttributes.begin(), kAttributes.end(), attribute) != kAttributes.end();
}

void CSSSCOnlineUpdateSysParamItem::InitUpdateItem(const p2_com_system_parms_data* record) {
  if (!record) return;
  operation_ = ONLINE_UPDATE_UPDATED;
  for (size_t a : kAttributes) ReadValue(newValues, a, reinterpret_cast<const uint8_t*>(record));
}

void CSSSCOnlineUpdateSysParamItem::SetNumber(size_t attribute, int32_t oldValue, int32_t newValue) {
  if (Carries(attribute)) COnlineUpdateSysParamItem::SetNumber(attribute, oldValue, newValue);
}

void CSSSCOnlineUpdateSysParamItem::SetText(size_t attribute, const std::string& oldText, const std::string& newText) {
  if (Carries(attribute)) COnlineUpdateSysParamItem::SetText(attribute, oldText, newText);
}

std::unique_ptr<COnlineUpdateItem> CSSSCOnlineUpdateSysParamItem::CreateObject() const {
  return std::make_unique<CSSSCOnlineUpdateSysParamItem>();
}

std::unique_ptr<P2Message> CSSSCOnlineUpdateSysParamItem::BuildMessage(int32_t entityClass, CSCCommonCfg& model) {
  // An entity class other than the Saltor 1500 one gets the Lunet layout.
  const int32_t layout = entityClass == kSaltor1500EntityClass ? kSaltor1500Layout : kLunetLayout;
  auto message = P2Message::Create(P2Msg::SetSysParms,
                                   layout == kSaltor1500Layout ? kSaltor1500PayloadLength : kLunetPayloadLength);
  if (!message) return nullptr;
  const auto* record = reinterpret_cast<const uint8_t*>(model.GetSystemParamData());
  uint8_t* p = message->Payload();
  for (size_t i = 0; i < kAttributes.size(); ++i) {
    // An attribute not flagged as changed is read again from the model, so the message carries its
    // present value and not the one held since the item was made. This overwrites the item's own
    // newValues, not a copy.
    if (!changed[kAttributes[i]]) ReadValue(newValues, kAttributes[i], record);
    // The position i picks both attribute and offset: i = 6 is the behavior value, written at 34
    // for Lunet and at 90 for Saltor 1500.
    PutValue(p + kOffsets[layout][i], kAttributes[i], newValues);
  }
  if (layout == kSaltor1500Layout) {
    // The first serial port as the model has it now; the item carries no port.
    Values port;
    // The port's fields are not in kOffsets, so their places come from the full attribute table.
    // They pass through a local Values, which keeps them out of the item's newValues.
    for (size_t f = 0; f < SYS_PORT_FIELDS; ++f) {
      const size_t a = SysPortAttribute(1, f);
      ReadValue(port, a, record);
      PutValue(p + SysParamAttributes()[a].payloadOffset, a, port);
    }
  }
  return message;
}
