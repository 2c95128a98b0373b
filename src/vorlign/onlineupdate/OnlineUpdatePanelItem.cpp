/*
 * Defines how a panel change is described and sent. The table in Kind() maps the panel values to
 * their labels and record offsets, and the entity item template works from it. For descriptions,
 * an added or deleted panel gets one summary line, while other changes go through the template,
 * with ShowValue replacing coded values by readable texts. Sending does not lay out bytes here:
 * SendUpdate creates the message, the controller's configuration model fills it from this item,
 * and only a filled message is passed on.
 */
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateTextTable.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

namespace {

// The order carries meaning, because TableText picks the text for a stored number from this table.
// Inserting or swapping entries would relabel existing panels; a value outside the table, such as
// 100, shows as "100".
constexpr const char* kDisplayTypes[] = {"Default", "Custom", "Level", "Destination", "Status", "Feature"};
// Order matters here for the same reason as in the display type table.
constexpr const char* kJustifications[] = {"Default", "Left", "Right", "Center"};

// Shortens the entries that refer to another record by a two-byte id and carry a name to show for
// it. Besides the lists it serves the default destination, Dest1, Dest2, Level1 and Level2. Panel
// type and status method have four-byte fields, so they call NamedIdAttr directly.
Attribute<OnlineUpdatePanelValues> ListAttr(const char* label, int32_t OnlineUpdatePanelValues::*id,
                                            std::string OnlineUpdatePanelValues::*shown, size_t offset) {
  return NamedIdAttr<OnlineUpdatePanelValues>(label, id, shown, offset, 2, kTakenByAll);
}

}  // namespace

// The attribute table must follow the PANEL_ATTR_ numbering, since TableValue and the description
// order pick entries by those constants. The two orders differ on purpose: the salvo list stands
// after the feature key list in the table but is described right after the level list. When
// PANEL_ATTR_COUNT grows, add to both lists, because aggregate initialisation quietly leaves
// missing trailing elements at their defaults. Both name pairs are empty, as the text of an added
// or deleted panel comes from ListedText.
const EntityKind<OnlineUpdatePanelValues, p2_com_panel_data, PANEL_ATTR_COUNT>& OnlineUpdatePanelTraits::Kind() {
  static const EntityKind<OnlineUpdatePanelValues, p2_com_panel_data, PANEL_ATTR_COUNT> kind = {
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
          TextAttr<OnlineUpdatePanelValues>("Name", &OnlineUpdatePanelValues::name, offsetof(p2_com_panel_data, name),
                                            8, kTakenByAll),
          NamedIdAttr<OnlineUpdatePanelValues>("Panel Name", &OnlineUpdatePanelValues::panelType,
                                               &OnlineUpdatePanelValues::panelTypeName,
                                               offsetof(p2_com_panel_data, panelType), 4, kTakenByAll),
          AddressAttr<OnlineUpdatePanelValues>("IP Address", offsetof(p2_com_panel_data, net), kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Requester Code", &OnlineUpdatePanelValues::requesterCode,
                                              offsetof(p2_com_panel_data, requesterCode), 2, kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Lock Priority", &OnlineUpdatePanelValues::lockPriority,
                                              offsetof(p2_com_panel_data, lockPriority), 2, kTakenByAll),
          NamedIdAttr<OnlineUpdatePanelValues>("Status Level", &OnlineUpdatePanelValues::statusLevel,
                                               &OnlineUpdatePanelValues::statusLevelText,
                                               offsetof(p2_com_panel_data, statusLevel), 2, kTakenByAll),
          NamedIdAttr<OnlineUpdatePanelValues>("Status Method", &OnlineUpdatePanelValues::statusMethod,
                                               &OnlineUpdatePanelValues::statusMethodText,
                                               offsetof(p2_com_panel_data, statusMethod), 4, kTakenByAll),
          ListAttr("Level List", &OnlineUpdatePanelValues::levelList, &OnlineUpdatePanelValues::levelListName,
                   offsetof(p2_com_panel_data, levelListId)),
          ListAttr("Source List", &OnlineUpdatePanelValues::srcIncList, &OnlineUpdatePanelValues::srcIncListName,
                   offsetof(p2_com_panel_data, srcIncListId)),
          ListAttr("Destination List", &OnlineUpdatePanelValues::destIncList, &OnlineUpdatePanelValues::destIncListName,
                   offsetof(p2_com_panel_data, destIncListId)),
          ListAttr("Feature Key List", &OnlineUpdatePanelValues::featureKeyList,
                   &OnlineUpdatePanelValues::featureKeyListName, offsetof(p2_com_panel_data, featureKeyListId)),
          ListAttr("Salvo List", &OnlineUpdatePanelValues::salvoIncList, &OnlineUpdatePanelValues::salvoIncListName,
                   offsetof(p2_com_panel_data, salvoIncListId)),
          ListAttr("Data Key List", &OnlineUpdatePanelValues::dataKeyList, &OnlineUpdatePanelValues::dataKeyListName,
                   offsetof(p2_com_panel_data, dataKeyListId)),
          ListAttr("Salvo Key List", &OnlineUpdatePanelValues::salvoKeyList, &OnlineUpdatePanelValues::salvoKeyListName,
                   offsetof(p2_com_panel_data, salvoKeyListId)),
          ListAttr("Default Destination", &OnlineUpdatePanelValues::defaultDest,
                   &OnlineUpdatePanelValues::defaultDestName, offsetof(p2_com_panel_data, defaultDest)),
          TextAttr<OnlineUpdatePanelValues>("Description", &OnlineUpdatePanelValues::description,
                                            offsetof(p2_com_panel_data, description), 256, kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Display Type 1", &OnlineUpdatePanelValues::displayType1,
                                              offsetof(p2_com_panel_data, displayType1), 4, kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Display Type 2", &OnlineUpdatePanelValues::displayType2,
                                              offsetof(p2_com_panel_data, displayType2), 4, kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Justification 1", &OnlineUpdatePanelValues::justification1,
                                              offsetof(p2_com_panel_data, justification1), 4, kTakenByAll),
          NumberAttr<OnlineUpdatePanelValues>("Justification 2", &OnlineUpdatePanelValues::justification2,
                                              offsetof(p2_com_panel_data, justification2), 4, kTakenByAll),
          ListAttr("Dest1", &OnlineUpdatePanelValues::dest1, &OnlineUpdatePanelValues::dest1Name,
                   offsetof(p2_com_panel_data, dest1)),
          ListAttr("Dest2", &OnlineUpdatePanelValues::dest2, &OnlineUpdatePanelValues::dest2Name,
                   offsetof(p2_com_panel_data, dest2)),
          ListAttr("Level1", &OnlineUpdatePanelValues::level1, &OnlineUpdatePanelValues::level1Name,
                   offsetof(p2_com_panel_data, level1)),
          ListAttr("Level2", &OnlineUpdatePanelValues::level2, &OnlineUpdatePanelValues::level2Name,
                   offsetof(p2_com_panel_data, level2)),
          TextAttr<OnlineUpdatePanelValues>("Custom Message1", &OnlineUpdatePanelValues::customMsg1,
                                            offsetof(p2_com_panel_data, customMsg1), 8, kTakenByAll),
          TextAttr<OnlineUpdatePanelValues>("Custom Message2", &OnlineUpdatePanelValues::customMsg2,
                                            offsetof(p2_com_panel_data, customMsg2), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_com_panel_data* out) {
        // The id of a panel item is its address, so the record is looked up by physical id; the
        // delete call below is given the same id.
        return m.Config_Get_PanelData_ByPhysicalId(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_panel_data* record) { return m.Config_Set_PanelData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Panel(id) == 1; },
  };
  return kind;
}

// Instantiates the template's members in this unit, where the Impl header with their definitions
// is included. It needs both the traits and the complete item class.
template class onlineupdate::EntityItem<COnlineUpdatePanelItem, OnlineUpdatePanelTraits>;

std::string COnlineUpdatePanelItem::DisplayTypeText(int32_t value) { return TableText(kDisplayTypes, value); }
std::string COnlineUpdatePanelItem::JustificationText(int32_t value) { return TableText(kJustifications, value); }

// Returns nullopt for an attribute it does not handle, which is different from returning an empty
// text. Being static, it works on a bare set of values, without an item.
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
      // Only the displayed text becomes "NULL"; the stored message stays empty. Without this the
      // description would show nothing for a cleared message.
      return v.customMsg1.empty() ? "NULL" : v.customMsg1;
    case PANEL_ATTR_CUSTOM_MSG2:
      return v.customMsg2.empty() ? "NULL" : v.customMsg2;
    // Tells ShowValue to use the template's own formatting.
    default:
      return std::nullopt;
  }
}

// Tests whether the optional holds a value, not whether the text is empty, so whatever TableValue
// returns takes precedence over the base formatting.
std::string COnlineUpdatePanelItem::ShowValue(size_t attribute, const Values& v) const {
  if (auto shown = TableValue(attribute, v)) return *shown;
  return EntityItem::ShowValue(attribute, v);
}

// With address 12, name "PNL1" and type name "ABC" this gives "Address: 12, Name: PNL1, Panel
// Type: ABC." The type appears by its name, not its number, so panelTypeName has to be filled in
// beforehand.
std::string COnlineUpdatePanelItem::ListedText(int32_t address, const Values& v) {
  return "Address: " + std::to_string(address) + ", Name: " + v.name + ", Panel Type: " + v.panelTypeName + ".";
}

// A deleted panel is also described from newValues, so these must hold its name and type name even
// though nothing new is being set. An updated panel gets the template's list of changes.
std::string COnlineUpdatePanelItem::GetDescription() const {
  if (operation_ != ONLINE_UPDATE_ADDED && operation_ != ONLINE_UPDATE_DELETED) return EntityItem::GetDescription();
  return ListedText(id, newValues);
}

// A true result does not prove that something went out: a superseded item and one with an
// operation outside the known range also return true, as there is nothing to send for them. False
// means that the controller, model or message was missing, the message stayed empty, or Send
// itself reported failure.
bool COnlineUpdatePanelItem::SendUpdate(CVkHASystemcontroller* controller) {
  VK_TRY
    if (superseded_) return true;
    // Comes after the superseded test, so a superseded item succeeds even without a controller.
    if (!controller) return false;
    // Relies on the numeric order of the operations: ONLINE_UPDATE_ADDED must stay the lowest and
    // ONLINE_UPDATE_UPDATED the highest, with ONLINE_UPDATE_DELETED between them, or deletions
    // would never reach the code below.
    if (operation_ < ONLINE_UPDATE_ADDED || operation_ > ONLINE_UPDATE_UPDATED) return true;
    // Holding the shared pointer keeps the model alive while it assembles the message.
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    // Adding and updating share the set message; only a deletion uses the other type. The
    // operation is also passed to the model below.
    auto message = P2Message::Create(operation_ == ONLINE_UPDATE_DELETED ? P2Msg::DelPanel : P2Msg::SetPanel, 0);
    if (!message) return false;
    // The model gets a plain pointer to write through, while ownership of the message stays here
    // until Send takes it.
    model->AssemblePanelMsg(operation_, this, message.get());
    // A model without a panel message leaves it empty: nothing goes out.
    if (message->Length() == 0) return false;
    // The message is moved away, so its length has to be checked before this point and it must not
    // be used afterwards.
    return Send(*controller, std::move(message));
  VK_CATCH_RETURN("COnlineUpdatePanelItem::SendUpdate()", false)
}
