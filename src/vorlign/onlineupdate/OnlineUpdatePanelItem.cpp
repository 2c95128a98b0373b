#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateTextTable.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuPanelItemValues = OnlineUpdatePanelValues;
using OuPanelItemRecord = p2_com_panel_data;

namespace {

constexpr const char* kDisplayTypes[] = {"Default", "Custom", "Level", "Destination", "Status", "Feature"};
constexpr const char* kJustifications[] = {"Default", "Left", "Right", "Center"};

Attribute<OuPanelItemValues> ListAttr(const char* label, int32_t OuPanelItemValues::*id,
                                      std::string OuPanelItemValues::*shown, size_t offset) {
  return NamedIdAttr<OuPanelItemValues>(label, id, shown, offset, 2, kTakenByAll);
}

}  // namespace

const EntityKind<OuPanelItemValues, OuPanelItemRecord, PANEL_ATTR_COUNT>& OnlineUpdatePanelTraits::Kind() {
  static const EntityKind<OuPanelItemValues, OuPanelItemRecord, PANEL_ATTR_COUNT> kind = {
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
          TextAttr<OuPanelItemValues>("Name", &OuPanelItemValues::name, offsetof(OuPanelItemRecord, name), 8,
                                      kTakenByAll),
          NamedIdAttr<OuPanelItemValues>("Panel Name", &OuPanelItemValues::panelType, &OuPanelItemValues::panelTypeName,
                                         offsetof(OuPanelItemRecord, panelType), 4, kTakenByAll),
          AddressAttr<OuPanelItemValues>("IP Address", offsetof(OuPanelItemRecord, net), kTakenByAll),
          NumberAttr<OuPanelItemValues>("Requester Code", &OuPanelItemValues::requesterCode,
                                        offsetof(OuPanelItemRecord, requesterCode), 2, kTakenByAll),
          NumberAttr<OuPanelItemValues>("Lock Priority", &OuPanelItemValues::lockPriority,
                                        offsetof(OuPanelItemRecord, lockPriority), 2, kTakenByAll),
          NamedIdAttr<OuPanelItemValues>("Status Level", &OuPanelItemValues::statusLevel,
                                         &OuPanelItemValues::statusLevelText, offsetof(OuPanelItemRecord, statusLevel),
                                         2, kTakenByAll),
          NamedIdAttr<OuPanelItemValues>("Status Method", &OuPanelItemValues::statusMethod,
                                         &OuPanelItemValues::statusMethodText,
                                         offsetof(OuPanelItemRecord, statusMethod), 4, kTakenByAll),
          ListAttr("Level List", &OuPanelItemValues::levelList, &OuPanelItemValues::levelListName,
                   offsetof(OuPanelItemRecord, levelListId)),
          ListAttr("Source List", &OuPanelItemValues::srcIncList, &OuPanelItemValues::srcIncListName,
                   offsetof(OuPanelItemRecord, srcIncListId)),
          ListAttr("Destination List", &OuPanelItemValues::destIncList, &OuPanelItemValues::destIncListName,
                   offsetof(OuPanelItemRecord, destIncListId)),
          ListAttr("Feature Key List", &OuPanelItemValues::featureKeyList, &OuPanelItemValues::featureKeyListName,
                   offsetof(OuPanelItemRecord, featureKeyListId)),
          ListAttr("Salvo List", &OuPanelItemValues::salvoIncList, &OuPanelItemValues::salvoIncListName,
                   offsetof(OuPanelItemRecord, salvoIncListId)),
          ListAttr("Data Key List", &OuPanelItemValues::dataKeyList, &OuPanelItemValues::dataKeyListName,
                   offsetof(OuPanelItemRecord, dataKeyListId)),
          ListAttr("Salvo Key List", &OuPanelItemValues::salvoKeyList, &OuPanelItemValues::salvoKeyListName,
                   offsetof(OuPanelItemRecord, salvoKeyListId)),
          ListAttr("Default Destination", &OuPanelItemValues::defaultDest, &OuPanelItemValues::defaultDestName,
                   offsetof(OuPanelItemRecord, defaultDest)),
          TextAttr<OuPanelItemValues>("Description", &OuPanelItemValues::description,
                                      offsetof(OuPanelItemRecord, description), 256, kTakenByAll),
          NumberAttr<OuPanelItemValues>("Display Type 1", &OuPanelItemValues::displayType1,
                                        offsetof(OuPanelItemRecord, displayType1), 4, kTakenByAll),
          NumberAttr<OuPanelItemValues>("Display Type 2", &OuPanelItemValues::displayType2,
                                        offsetof(OuPanelItemRecord, displayType2), 4, kTakenByAll),
          NumberAttr<OuPanelItemValues>("Justification 1", &OuPanelItemValues::justification1,
                                        offsetof(OuPanelItemRecord, justification1), 4, kTakenByAll),
          NumberAttr<OuPanelItemValues>("Justification 2", &OuPanelItemValues::justification2,
                                        offsetof(OuPanelItemRecord, justification2), 4, kTakenByAll),
          ListAttr("Dest1", &OuPanelItemValues::dest1, &OuPanelItemValues::dest1Name,
                   offsetof(OuPanelItemRecord, dest1)),
          ListAttr("Dest2", &OuPanelItemValues::dest2, &OuPanelItemValues::dest2Name,
                   offsetof(OuPanelItemRecord, dest2)),
          ListAttr("Level1", &OuPanelItemValues::level1, &OuPanelItemValues::level1Name,
                   offsetof(OuPanelItemRecord, level1)),
          ListAttr("Level2", &OuPanelItemValues::level2, &OuPanelItemValues::level2Name,
                   offsetof(OuPanelItemRecord, level2)),
          TextAttr<OuPanelItemValues>("Custom Message1", &OuPanelItemValues::customMsg1,
                                      offsetof(OuPanelItemRecord, customMsg1), 8, kTakenByAll),
          TextAttr<OuPanelItemValues>("Custom Message2", &OuPanelItemValues::customMsg2,
                                      offsetof(OuPanelItemRecord, customMsg2), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuPanelItemRecord* out) {
        return m.Config_Get_PanelData_ByPhysicalId(id, out) == 1;
      },
      [](CSCCommonCfg& m, OuPanelItemRecord* record) { return m.Config_Set_PanelData(record) == 1; },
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
