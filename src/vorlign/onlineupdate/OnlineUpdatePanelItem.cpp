#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateTextTable.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdatePanelValues;
using R = p2_com_panel_data;

namespace {

constexpr const char* kDisplayTypes[] = {"Default", "Custom", "Level", "Destination", "Status", "Feature"};
constexpr const char* kJustifications[] = {"Default", "Left", "Right", "Center"};

Attribute<V> ListAttr(const char* label, int32_t V::*id, std::string V::*shown, size_t offset) {
  return NamedIdAttr<V>(label, id, shown, offset, 2, kTakenByAll);
}

}  // namespace

const EntityKind<V, R, PANEL_ATTR_COUNT>& OnlineUpdatePanelTraits::Kind() {
  static const EntityKind<V, R, PANEL_ATTR_COUNT> kind = {
      "COnlineUpdatePanelItem",
      "Panel",
      "panel",
      P2Msg::SetPanel,
      P2Msg::DelPanel,
      true,
      PANEL_ATTR_NAME,
      {{{nullptr, 0}, {nullptr, 0}}},
      // The salvo list follows the level list.
      {PANEL_ATTR_NAME,           PANEL_ATTR_TYPE,           PANEL_ATTR_ADDRESS,        PANEL_ATTR_REQUESTER_CODE,
       PANEL_ATTR_LOCK_PRIORITY,  PANEL_ATTR_STATUS_LEVEL,   PANEL_ATTR_STATUS_METHOD,  PANEL_ATTR_LEVEL_LIST,
       PANEL_ATTR_SALVO_INC_LIST, PANEL_ATTR_SRC_INC_LIST,   PANEL_ATTR_DEST_INC_LIST,  PANEL_ATTR_FEATURE_KEY_LIST,
       PANEL_ATTR_DATA_KEY_LIST,  PANEL_ATTR_SALVO_KEY_LIST, PANEL_ATTR_DEFAULT_DEST,   PANEL_ATTR_DESCRIPTION,
       PANEL_ATTR_DISPLAY_TYPE1,  PANEL_ATTR_DISPLAY_TYPE2,  PANEL_ATTR_JUSTIFICATION1, PANEL_ATTR_JUSTIFICATION2,
       PANEL_ATTR_DEST1,          PANEL_ATTR_DEST2,          PANEL_ATTR_LEVEL1,         PANEL_ATTR_LEVEL2,
       PANEL_ATTR_CUSTOM_MSG1,    PANEL_ATTR_CUSTOM_MSG2},
      {{
          TextAttr<V>("Name", &V::name, offsetof(R, name), 8, kTakenByAll),
          NamedIdAttr<V>("Panel Name", &V::panelType, &V::panelTypeName, offsetof(R, panelType), 4, kTakenByAll),
          AddressAttr<V>("IP Address", offsetof(R, net), kTakenByAll),
          NumberAttr<V>("Requester Code", &V::requesterCode, offsetof(R, requesterCode), 2, kTakenByAll),
          NumberAttr<V>("Lock Priority", &V::lockPriority, offsetof(R, lockPriority), 2, kTakenByAll),
          NamedIdAttr<V>("Status Level", &V::statusLevel, &V::statusLevelText, offsetof(R, statusLevel), 2,
                         kTakenByAll),
          NamedIdAttr<V>("Status Method", &V::statusMethod, &V::statusMethodText, offsetof(R, statusMethod), 4,
                         kTakenByAll),
          ListAttr("Level List", &V::levelList, &V::levelListName, offsetof(R, levelListId)),
          ListAttr("Source List", &V::srcIncList, &V::srcIncListName, offsetof(R, srcIncListId)),
          ListAttr("Destination List", &V::destIncList, &V::destIncListName, offsetof(R, destIncListId)),
          ListAttr("Feature Key List", &V::featureKeyList, &V::featureKeyListName, offsetof(R, featureKeyListId)),
          ListAttr("Salvo List", &V::salvoIncList, &V::salvoIncListName, offsetof(R, salvoIncListId)),
          ListAttr("Data Key List", &V::dataKeyList, &V::dataKeyListName, offsetof(R, dataKeyListId)),
          ListAttr("Salvo Key List", &V::salvoKeyList, &V::salvoKeyListName, offsetof(R, salvoKeyListId)),
          ListAttr("Default Destination", &V::defaultDest, &V::defaultDestName, offsetof(R, defaultDest)),
          TextAttr<V>("Description", &V::description, offsetof(R, description), 256, kTakenByAll),
          NumberAttr<V>("Display Type 1", &V::displayType1, offsetof(R, displayType1), 4, kTakenByAll),
          NumberAttr<V>("Display Type 2", &V::displayType2, offsetof(R, displayType2), 4, kTakenByAll),
          NumberAttr<V>("Justification 1", &V::justification1, offsetof(R, justification1), 4, kTakenByAll),
          NumberAttr<V>("Justification 2", &V::justification2, offsetof(R, justification2), 4, kTakenByAll),
          ListAttr("Dest1", &V::dest1, &V::dest1Name, offsetof(R, dest1)),
          ListAttr("Dest2", &V::dest2, &V::dest2Name, offsetof(R, dest2)),
          ListAttr("Level1", &V::level1, &V::level1Name, offsetof(R, level1)),
          ListAttr("Level2", &V::level2, &V::level2Name, offsetof(R, level2)),
          TextAttr<V>("Custom Message1", &V::customMsg1, offsetof(R, customMsg1), 8, kTakenByAll),
          TextAttr<V>("Custom Message2", &V::customMsg2, offsetof(R, customMsg2), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_PanelData_ByPhysicalId(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_PanelData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Panel(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdatePanelItem, OnlineUpdatePanelTraits>;

std::string COnlineUpdatePanelItem::DisplayTypeText(int32_t value) { return TableText(kDisplayTypes, value); }
std::string COnlineUpdatePanelItem::JustificationText(int32_t value) { return TableText(kJustifications, value); }

std::optional<std::string> COnlineUpdatePanelItem::TableValue(size_t attribute, const Values& v) {
  switch (attribute) {
    case PANEL_ATTR_DISPLAY_TYPE1:
      return DisplayTypeText(v.displayType1);
    case PANEL_ATTR_DISPLAY_TYPE2:
      return DisplayTypeText(v.displayType2);
    case PANEL_ATTR_JUSTIFICATION1:
      return JustificationText(v.justification1);
    case PANEL_ATTR_JUSTIFICATION2:
      return JustificationText(v.justification2);
    case PANEL_ATTR_CUSTOM_MSG1:
      return v.customMsg1.empty() ? "NULL" : v.customMsg1;
    case PANEL_ATTR_CUSTOM_MSG2:
      return v.customMsg2.empty() ? "NULL" : v.customMsg2;
    default:
      return std::nullopt;
  }
}

std::string COnlineUpdatePanelItem::ShowValue(size_t attribute, const Values& v) const {
  if (auto shown = TableValue(attribute, v)) return *shown;
  return EntityItem::ShowValue(attribute, v);
}

std::string COnlineUpdatePanelItem::ListedText(int32_t address, const Values& v) {
  return "Address: " + std::to_string(address) + ", Name: " + v.name + ", Panel Type: " + v.panelTypeName + ".";
}

std::string COnlineUpdatePanelItem::GetDescription() const {
  if (operation_ != ONLINE_UPDATE_ADDED && operation_ != ONLINE_UPDATE_DELETED) return EntityItem::GetDescription();
  return ListedText(id, newValues);
}

bool COnlineUpdatePanelItem::SendUpdate(CVkHASystemcontroller* controller) {
  VK_TRY
    if (superseded_) return true;
    if (!controller) return false;
    if (operation_ < ONLINE_UPDATE_ADDED || operation_ > ONLINE_UPDATE_UPDATED) return true;
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    auto message = P2Message::Create(operation_ == ONLINE_UPDATE_DELETED ? P2Msg::DelPanel : P2Msg::SetPanel, 0);
    if (!message) return false;
    model->AssemblePanelMsg(operation_, this, message.get());
    // A model without a panel message leaves it empty: nothing goes out.
    if (message->Length() == 0) return false;
    return Send(*controller, std::move(message));
  VK_CATCH_RETURN("COnlineUpdatePanelItem::SendUpdate()", false)
}
