// The device view pane as the source of the "Device Properties" grid: the
// selected device's property records become grid items, and edited values
// are checked and applied (names, auto restore, DHCP, the address settings).
#include <QApplication>

#include "platform/Text.h"
#include "vkdialog/ModalSeam.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDeviceTreeRules.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkIPText.h"
#include "vorlign/shell/VkPropertyGridItemButton.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// Device types whose text edits may not hold a double quote; SetPropertyGridValueChanged asks this
// before it sends a value.
bool IsConverterBox(int32_t type) {
  return type == 4 || type == 5 || type == 19 || type == 20 || type == 21 || type == 22;
}

// Strips blanks at both ends and keeps those inside: for " a b " first is 1 and last is 3, so
// three characters from index 1 give "a b". Text of blanks alone gives an empty string, which the
// callers treat as no value.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A row the grid does not have reads as empty text, so ChangeIP can ask for the DHCP value without
// testing the item first.
std::string ValueOf(const vkprop::PropertyGridItem* item) {
  return item ? item->GetValue().toStdString() : std::string();
}

// The format may hold at most three %s and no other conversions. Unused arguments stay empty, and
// a result longer than 1023 characters is cut off.
std::string Format(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {}) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str(), c.c_str());
  return buffer;
}

}  // namespace

// These are plain pointers to items the grid's categories own, and nothing clears them when the
// items go. Call this after each ResetContent and once the grid itself is gone, before any of them
// is read.
void CVkDeviceViewPane::ForgetPropertyItems() {
  nameItem_ = ipItem_ = maskItem_ = gatewayItem_ = dhcpItem_ = nullptr;
  applyItem_ = nullptr;
}

// Null when there is no tree, no record at the caret or no device in the record. It does not look
// at the group bit, so a group item that carries a device yields that device.
CVkDevicePtr CVkDeviceViewPane::CaretDevice() const {
  const CVkDeviceTreeData* data = tree_ ? tree_->GetVkItemData(tree_->GetCaretItem()) : nullptr;
  return data ? data->device : nullptr;
}

void CVkDeviceViewPane::ShowNoProperties() {
  VK_TRY
    if (grid_) grid_->ResetContent();
    // The grid has just dropped its items, so the pointers must go before the refresh below can
    // lead to code that reads them.
    ForgetPropertyItems();
    // With no caret the properties pane's context becomes none, so edits reach nobody.
    RefreshPropertyViewPane();
    ClearBatchConfig();
  VK_CATCH_VOID("CVkDeviceViewPane::ShowNoProperties()")
}

// Fills the grid from the caret's record and returns the device's address as the context.
// SetPropertyGridValueChanged later compares that context with the caret's device, so it serves as
// an identity and is not dereferenced there.
CVkPaneHolder::Context CVkDeviceViewPane::RefreshPropertyGrid(vkprop::PropertyGrid* grid) {
  VK_TRY
    if (!grid) return 0;
    const CVkDeviceTreeData* data = tree_ ? tree_->GetVkItemData(tree_->GetCaretItem()) : nullptr;
    grid->ResetContent();
    // A QPointer turns null when the grid is destroyed; the other methods test it before they
    // touch the remembered items.
    grid_ = grid;
    ForgetPropertyItems();
    // Without a record the grid stays empty: what it showed before would
    // take edits that reach nobody.
    if (!data) return 0;
    const CVkDevicePtr device = data->device;
    // A group item shows no properties, yet its context is still the device in its record, or 0 if
    // it has none.
    if (VkDeviceTree::HasGroupBit(data->key)) return reinterpret_cast<Context>(device.get());
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    VK_DEV_PROPERTY_ITEM* addressRecord = nullptr;
    // The device's own interface supplies the groups and also names the record that holds its
    // address, which decides the row kept as ipItem_ below.
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDevPropertyItems, groups, addressRecord);
    const std::string addressName = addressRecord ? addressRecord->name : std::string();
    for (auto& group : groups) {
      if (!group) continue;
      vkprop::PropertyGridItemCategory* category = grid->AddCategory(QString::fromStdString(group->title));
      // SetPropertyExpandState turns this raw pointer back into a device. It is the group's
      // device, which need not be the selected one.
      category->SetItemData(reinterpret_cast<intptr_t>(group->device.get()));
      for (const auto& record : group->items) {
        if (!record) continue;
        const QString name = QString::fromStdString(record->name);
        vkprop::PropertyGridItem* item = nullptr;
        // The casts below are unchecked, so a record's kind must match its real type. Any other
        // kind becomes a plain text row.
        if (record->kind == VK_DEV_PROPERTY_KIND_BOOLEN) {
          const auto* b = static_cast<const VK_DEV_PROPERTY_ITEM_BOOLEN*>(record.get());
          auto made = std::make_unique<vkprop::PropertyGridItemBool>(name, b->boolValue != 0);
          made->SetTrueFalseText(QString::fromStdString(b->trueText), QString::fromStdString(b->falseText));
          item = category->AddChildItem(std::move(made));
        } else if (record->kind == VK_DEV_PROPERTY_KIND_BUTTON) {
          const auto* b = static_cast<const VK_DEV_PROPERTY_ITEM_BUTTON*>(record.get());
          item = category->AddChildItem(
              std::make_unique<CVkPropertyGridItemButton>(name, b->wholeRow != 0, b->checkState != 0));
        } else {
          item = category->AddChildItem(
              std::make_unique<vkprop::PropertyGridItem>(name, QString::fromStdString(record->value)));
        }
        // Read-only state and colours come from the record for all three kinds of row.
        item->SetReadOnly(record->readOnly != 0);
        item->SetBackColor(record->backColor);
        item->SetTextColor(record->textColor);
        // Remembers the rows that later edits need, ignoring case. If a name occurs twice, the
        // later row wins. An address row counts only if it also has the name of the interface's
        // address record, so a device showing both "Active IP Address" and "Base IP" gets the
        // right one.
        if (platform::EqualsNoCase(record->name, "Name"))
          nameItem_ = item;
        else if (platform::EqualsNoCase(record->name, "Subnet Mask"))
          maskItem_ = item;
        else if (platform::EqualsNoCase(record->name, "Gateway"))
          gatewayItem_ = item;
        else if (platform::EqualsNoCase(record->name, "DHCP"))
          dhcpItem_ = item;
        else if (platform::EqualsNoCase(record->name, "Apply"))
          applyItem_ = dynamic_cast<vkprop::PropertyGridItemButton*>(item);
        else if ((platform::EqualsNoCase(record->name, "Active IP Address") ||
                  platform::EqualsNoCase(record->name, "Base IP")) &&
                 addressRecord && record->name == addressName)
          ipItem_ = item;
      }
      if (group->expanded) {
        category->Expand();
      } else {
        category->Collapse();
      }
    }
    groups.clear();
    return reinterpret_cast<Context>(device.get());
  VK_CATCH_RETURN("CVkDeviceViewPane::RefreshPropertyGrid()", 0)
}

// Handles one edited row. Auto Restore and most other values act at once, while address fields
// wait for Apply and ChangeIP. Only Auto Restore returns 1; an applied name still returns 0.
int CVkDeviceViewPane::SetPropertyGridValueChanged(Context context, vkprop::PropertyGridItem* item) {
  VK_TRY
    if (!context || !item) return 0;
    const CVkDevicePtr device = CaretDevice();
    if (!device || reinterpret_cast<Context>(device.get()) != context) {
      // The grid shows another device than the caret's: it shows the caret's
      // again rather than keep a value that went nowhere.
      RefreshPropertyViewPane();
      return 0;
    }
    const std::string caption = item->GetCaption().toStdString();
    const std::string value = item->GetValue().toStdString();
    // Taken before the empty check because the state comes from the boolean item itself; the text
    // "1" counts as true only if the item is of another class.
    if (caption == "Auto Restore") {
      auto* b = dynamic_cast<vkprop::PropertyGridItemBool*>(item);
      device->SetAutoRestore(b ? b->GetBool() : value == "1");
      return 1;
    }
    // An empty name puts back only the name row, from the device's alias. Any other empty value
    // refills the whole grid.
    if (caption == "Name") {
      const std::string trimmed = Trim(value);
      if (trimmed.empty()) {
        vkui::MessageBox(this, "Empty value.");
        SetPropertyDeviceName(device, device->GetAlias());
        return 0;
      }
    } else if (Trim(value).empty()) {
      vkui::MessageBox(this, "Empty value.");
      RefreshPropertyViewPane();
      return 0;
    }
    // Nothing is sent to the device here: the edit only enables Apply, since address, mask and
    // gateway must be checked together.
    if (caption == "Active IP Address" || caption == "Subnet Mask" || caption == "Gateway" || caption == "Base IP") {
      if (applyItem_) {
        applyItem_->EnableButton(true);
        if (maskItem_ && maskItem_->GetValue().isEmpty()) maskItem_->SetValue("255.255.255.0");
        // Only an empty gateway is filled in. The address is kept up to its last dot and 1 is
        // added, so one ending in .57 suggests a gateway ending in .1.
        if (gatewayItem_ && gatewayItem_->GetValue().isEmpty() && ipItem_) {
          QString ip = ipItem_->GetValue();
          const int dot = ip.lastIndexOf('.');
          if (dot >= 0) gatewayItem_->SetValue(ip.left(dot + 1) + "1");
        }
      }
      return 0;
    }
    // This covers each caption that gets this far, not just the name; the refusal puts the alias
    // back in the name row.
    if (IsConverterBox(device->GetDeviceType()) && value.find('"') != std::string::npos) {
      vkui::MessageBox(this, "Alias for this device cannot include double quote(\").", QString(), MB_OK);
      SetPropertyDeviceName(device, device->GetAlias());
      return 0;
    }
    const CVkDeviceTreeCtrl::HTREEITEM caret = tree_->GetCaretItem();
    // The caption tells the device's interface which property changed, and the value goes out
    // trimmed. A refused name is replaced by the alias below.
    const bool applied = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::DevPropChangeUIHandle, caption,
                                                         CVkDeviceTreeCtrl::HandleOf(caret), device, Trim(value));
    if (!applied && caption == "Name") SetPropertyDeviceName(device, device->GetAlias());
    // In demonstration mode an accepted name is also handed to the simulated discovery, trimmed
    // just as the device received it.
    if (applied && caption == "Name" && CVkWorkSpace::GetInstance()->IsDemonstrationMode())
      VkDiscovery::CVkDiscoveryWenPSimulate::KeepDeviceName(device, Trim(value));
    if (caption == "DHCP") OnDHCPChanged(value);
    return 0;
  VK_CATCH_RETURN("CVkDeviceViewPane::SetPropertyGridValueChanged()", 0)
}

// With DHCP on, the three address rows become read-only; any other value makes them editable. Rows
// the grid lacks are skipped.
void CVkDeviceViewPane::OnDHCPChanged(const std::string& value) {
  VK_TRY
    if (!grid_) return;
    if (dhcpItem_) dhcpItem_->SetValue(QString::fromStdString(value));
    const bool on = value == "On";
    for (vkprop::PropertyGridItem* item : {ipItem_, maskItem_, gatewayItem_})
      if (item) SetPropertyItemReadOnly(item, on);
    const CVkDevicePtr device = CaretDevice();
    // Apply is enabled only while the choice differs from the device's setting: if that is "Off",
    // choosing "On" enables it and going back to "Off" disables it.
    if (device && applyItem_) applyItem_->EnableButton(value != device->GetDHCP());
  VK_CATCH_VOID("CVkDeviceViewPane::OnDHCPChanged()")
}

// Sets the background along with the flag so the user can see which rows take input. This replaces
// the colours the record gave the row.
void CVkDeviceViewPane::SetPropertyItemReadOnly(vkprop::PropertyGridItem* item, bool readOnly) {
  if (!item) return;
  item->SetReadOnly(readOnly);
  item->SetBackColor(readOnly ? vkprop::kReadOnlyBack : vkprop::kEditableBack);
  item->SetTextColor(0x000000);
}

// The message depends on the error text, not on the returned value; callers must still compare the
// result with kInvalidAddress and stop.
uint32_t CVkDeviceViewPane::ValidateIPText(const std::string& text, int kind, const std::string& fieldName) {
  std::string error;
  const uint32_t address = vkiptext::ValidateIPText(text, kind, fieldName, error);
  if (!error.empty()) vkui::MessageBox(this, QString::fromStdString(error), QString(), MB_OK | MB_ICONERROR);
  return address;
}

std::string CVkDeviceViewPane::GetNetworkAddressText(const std::string& address, const std::string& mask) {
  return vkiptext::GetNetworkAddressText(address, mask);
}

// Checks the remembered rows in order, stops at the first failure and sends only a consistent set.
// True means the device's change call returned 0.
bool CVkDeviceViewPane::ChangeIP() {
  VK_TRY
    if (!grid_) ForgetPropertyItems();
    // Switched off before the checks, so after a failure it takes another edit or a refill of the
    // grid to offer Apply again.
    if (applyItem_) applyItem_->EnableButton(false);
    if (!ipItem_ || !maskItem_ || !gatewayItem_) {
      vkui::MessageBox(this, "Wrong IP, subnet or gateway.", "Warning", MB_OK);
      return false;
    }
    const CVkDevicePtr device = CaretDevice();
    if (!device) return false;
    const std::string ip = ValueOf(ipItem_);
    const std::string mask = ValueOf(maskItem_);
    const std::string gateway = ValueOf(gatewayItem_);
    const std::string dhcp = ValueOf(dhcpItem_);
    // With DHCP on, the typed addresses are not checked. A missing DHCP row reads as empty and so
    // takes the checked path.
    if (!platform::EqualsNoCase(dhcp, "On")) {
      const uint32_t ipAddress = ValidateIPText(ip, vkiptext::kAddress, "IP Address");
      if (ipAddress == vkiptext::kInvalidAddress) {
        RefreshPropertyViewPane();
        return false;
      }
      const uint32_t maskAddress = ValidateIPText(mask, vkiptext::kMask, "Subnet");
      if (maskAddress == vkiptext::kInvalidAddress) {
        RefreshPropertyViewPane();
        return false;
      }
      const uint32_t gatewayAddress = ValidateIPText(gateway, vkiptext::kGateway, "Gateway");
      if (gatewayAddress == vkiptext::kInvalidAddress) {
        RefreshPropertyViewPane();
        return false;
      }
      // Both must lie in one network. With a mask of three full bytes and a zero, endings 5.20 and
      // 5.1 both reduce to 5.0 and pass, while a gateway ending in 6.1 reduces to 6.0 and is
      // refused.
      if ((gatewayAddress & maskAddress) != (ipAddress & maskAddress)) {
        const std::string text = Format(
            "IP configuration change failed!\nThe Gateway and IP Address should have the same network address. "
            "\t\t\t\t\t\t\n\nNetwork address of the IP Address is: %s \t\t\t\t\t\t\nNetwork address of the Gateway "
            "is:    %s",
            GetNetworkAddressText(ip, mask), GetNetworkAddressText(gateway, mask));
        vkui::MessageBox(this, QString::fromStdString(text), QString(), MB_OK | MB_ICONERROR);
        RefreshPropertyViewPane();
        return false;
      }
      // An address held by another known device is refused before anything is sent. An inactive
      // holder may be filtered out of the tree, so its message explains how to show and delete it.
      if (CVkDevicePtr other = CVkDBHarnwell::GetInstance()->FindDeviceByIPAddress(ip, device)) {
        const std::string alias = other->GetAlias();
        const std::string text =
            other->IsActive()
                ? Format("The IP address [%s] cannot be used because the device [%s] is already using that address.",
                         ip, alias)
                : Format(
                      "The IP address [%s] cannot be used because the {inactive} device [%s] is already using "
                      "that IP address. {To reuse the IP address, select \"Show All\" in the device tree and "
                      "delete the device [%s].}",
                      ip, alias, alias);
        vkui::MessageBox(this, QString::fromStdString(text), "Warning", MB_OK | MB_ICONERROR);
        RefreshPropertyViewPane();
        return false;
      }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = device->ChangeIPAddress(ip, mask, gateway, dhcp, 0);
    QApplication::restoreOverrideCursor();
    // Code 5 has its own message and every other nonzero result a general one. Unlike the failed
    // checks above, this path does not refill the grid.
    if (result != 0) {
      vkui::MessageBox(this, result == 5 ? "IP conflict." : "Setting IP failed.", QString(), MB_OK);
      return false;
    }
    return true;
  VK_CATCH_RETURN("CVkDeviceViewPane::ChangeIP()", false)
}

// Updates the rows in place instead of refilling the grid, and only when the device's item is the
// caret; otherwise the grid belongs to something else and false is returned.
bool CVkDeviceViewPane::ChangeIPProperties(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !tree_) return false;
    HTREEITEM item = FindItem(device);
    if (!item || item != tree_->GetCaretItem() || !tree_->GetVkItemData(item)) return false;
    const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
    // Under the other sort keys the item's text is left alone. Only the text changes here; the
    // item keeps its place among its siblings.
    if (sort == 0 || sort == 2 || sort == 3)
      CVkDeviceTreeCtrl::SetItemText(item, UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName));
    // Must come before the item pointers are used, as they are stale once the grid is gone. The
    // tree item was still handled, hence true.
    if (!grid_) return true;
    if (ipItem_) ipItem_->SetValue(QString::fromStdString(device->GetIPAddress()));
    if (maskItem_) maskItem_->SetValue(QString::fromStdString(device->GetSubNet()));
    if (gatewayItem_) gatewayItem_->SetValue(QString::fromStdString(device->GetGateway()));
    if (dhcpItem_) dhcpItem_->SetValue(QString::fromStdString(device->GetDHCP()));
    return true;
  VK_CATCH_RETURN("CVkDeviceViewPane::ChangeIPProperties()", false)
}

// Changes only what the name row shows, not the device. It does nothing once the caret has moved,
// so one device's name cannot land in another's grid.
void CVkDeviceViewPane::SetPropertyDeviceName(const CVkDevicePtr& device, const std::string& name) {
  VK_TRY
    if (!grid_ || !nameItem_ || !device || CaretDevice() != device) return;
    nameItem_->SetValue(QString::fromStdString(name));
  VK_CATCH_VOID("CVkDeviceViewPane::SetPropertyDeviceName()")
}

// Stores a category's open or closed state on its device. Returns 0 for a category without a
// device, and 1 otherwise even if its caption is not one of those stored.
int CVkDeviceViewPane::SetPropertyExpandState(vkprop::PropertyGrid*, vkprop::PropertyGridItem* category) {
  VK_TRY
    if (!category || !category->GetItemData()) return 0;
    auto* raw = reinterpret_cast<CVkDevice*>(category->GetItemData());
    // Holds the device for the rest of the call. This needs the device behind the raw pointer to
    // be alive and owned by a shared_ptr.
    CVkDevicePtr device = raw->shared_from_this();
    const QString caption = category->GetCaption();
    // Frame and slot categories share one flag, so the last one toggled on a device decides it;
    // the address category has its own.
    if (caption == "Frame properties" || caption == "Slot Properties")
      device->SetPropertiesExpanded(category->IsExpanded());
    else if (caption == "IP Address")
      device->SetIPAddressExpanded(category->IsExpanded());
    return 1;
  VK_CATCH_RETURN("CVkDeviceViewPane::SetPropertyExpandState()", 0)
}
