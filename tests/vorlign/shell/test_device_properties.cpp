// The "Device Properties" pane fed by the device view pane: the grid made
// from the selected device's records, the checks of edited values, the
// address settings sent with "Apply", and the address texts' rules.
#include <QPushButton>
#include <QtTest>

#include "FrameTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkIPText.h"
#include "QtWait.h"

using frametest::Log;

namespace {

// A device whose address change the test answers.
class AddressDevice : public treetest::Device {
 public:
  AddressDevice(const std::string& alias, int32_t type, const std::string& ip)
      : treetest::Device(alias, ip, type, true) {}
  int ChangeIPAddress(const std::string& ip, const std::string& mask, const std::string& gateway,
                      const std::string& dhcp, int) override {
    changes.push_back(ip + "|" + mask + "|" + gateway + "|" + dhcp);
    return result;
  }
  std::vector<std::string> changes;
  // 0 makes the change succeed. The Apply tests set 5 to get the conflict box and 1 to get the
  // plain failure box.
  int result = 0;
};

// The kind is left at the record's default; callers that need a switch or a button build those
// records themselves. The read-only flag and the grey background are set together, because the
// grid test checks both on "Model".
VK_DEV_PROPERTY_ITEM TextItem(const std::string& name, const std::string& value, bool readOnly = false) {
  VK_DEV_PROPERTY_ITEM item;
  item.name = name;
  item.value = value;
  item.readOnly = readOnly ? 1 : 0;
  item.backColor = readOnly ? VK_DEV_PROPERTY_READ_ONLY_BACK : VK_DEV_PROPERTY_WHITE;
  item.textColor = 0;
  return item;
}

// The records of one device: its name and model, auto restore, and the
// address group with "Apply".
struct Records {
  std::string ip = "10.0.0.1";
  std::string mask = "255.0.0.0";
  std::string gateway = "10.0.0.254";
  std::string dhcp = "Off";
  // Fills the arrays from the current member values at each call. A test can therefore change a
  // member and refresh the pane to see the new value in the grid.
  void operator()(VK_DEV_PROPERTY_GROUP_ARRAY& groups, VK_DEV_PROPERTY_ITEM*& address) const {
    auto general = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    general->title = "Properties";
    general->AddItem(TextItem("Name", "Studio"));
    general->AddItem(TextItem("Model", "Saltor3000", true));
    VK_DEV_PROPERTY_ITEM_BOOLEN restore;
    restore.name = "Auto Restore";
    restore.kind = VK_DEV_PROPERTY_KIND_BOOLEN;
    restore.trueText = "Yes";
    restore.falseText = "No";
    general->AddItem(restore);
    auto net = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    net->title = "IP Address";
    // The caller gets a pointer into the group. It is taken before the group goes into the array,
    // which is fine because moving the unique_ptr leaves the group itself where it is.
    address = net->AddItem(TextItem("Active IP Address", ip));
    net->AddItem(TextItem("Subnet Mask", mask));
    net->AddItem(TextItem("Gateway", gateway));
    net->AddItem(TextItem("DHCP", dhcp));
    VK_DEV_PROPERTY_ITEM_BUTTON apply;
    apply.name = "Apply";
    apply.kind = VK_DEV_PROPERTY_KIND_BUTTON;
    // Starting read-only is what keeps the button off until an address has been edited.
    apply.readOnly = 1;
    net->AddItem(apply);
    groups.push_back(std::move(general));
    groups.push_back(std::move(net));
  }
};

// The callbacks installed by the constructor capture this, so a rig has to stay at its address for
// as long as the frame's UI interfaces hold them. The records are read through that pointer at
// every refresh, not copied.
struct PropertyRig {
  frametest::TabRig t;
  std::shared_ptr<AddressDevice> device;
  CVkDeviceViewPane* pane = nullptr;
  CVkDevicePropertiesPane* properties = nullptr;
  Records records;

  // A constructor cannot end the test with a failure, so when the frame is not created it returns
  // with the device still null. Tests check r.device first for that reason, before they touch the
  // pane pointers.
  explicit PropertyRig(int32_t type = 7) {
    if (t.Create() != 0) return;
    t.Frame().resize(1000, 700);
    t.Frame().show();
    device = std::make_shared<AddressDevice>("Studio", type, "10.0.0.1");
    // Every UI interface gets the callback, so the rig works for whichever device type is passed
    // in. It has to be in place before the device is selected below, because that selection is
    // what fills the grid.
    for (auto& [code, ui] : t.ui) ui->properties = [this](auto& g, auto*& a) { records(g, a); };
    pane = t.Frame().GetDeviceViewPane();
    properties = t.Frame().GetDevicePropertiesPane();
    pane->InsertDeviceItem(device);
    Select(device);
  }
  // Clearing first leaves this device as the one selected item, whatever was selected before.
  void Select(const CVkDevicePtr& d) {
    pane->GetTree()->ClearSelection();
    pane->GetTree()->SelectItem(pane->FindItem(d));
  }
  vkprop::PropertyGridItem* Item(const char* caption) { return properties->GetGrid()->FindItem(caption); }
  // Goes through the item's change handler, as an entry made in the grid would, so the pane's
  // checks and the UI interface see it. SetValue alone changes the shown text without that. The
  // caption must exist in the grid, since the lookup result is used unchecked.
  void Edit(const char* caption, const QString& value) { Item(caption)->OnValueChanged(value); }
};

}  // namespace

class TestDeviceProperties : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test function and before every data row. The log and the
  // registry are shared by the whole process, so they are emptied here to keep one case's devices
  // and calls out of the next.
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    Log().Clear();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // Kind 1 is checked as a subnet mask and has its own message that quotes the text. The rows of
  // kinds 0 and 2 expect messages built from the field name passed in.
  void addressTextsFollowTheirRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    // A mask must be a run of one bits followed by zero bits only. Here the third byte is zero and
    // the fourth is all ones again, so the run is broken.
    QTest::newRow("mask with a hole") << "255.255.0.255" << 1 << "The entered subnet mask 255.255.0.255 is invalid.";
    QTest::newRow("mask /24") << "255.255.255.0" << 1 << "";
    // No one bits at all still counts as an unbroken run, so the zero mask is accepted.
    QTest::newRow("mask zero") << "0.0.0.0" << 1 << "";
    // The single one bit comes after 31 zero bits, which is the smallest mask with its bits in the
    // wrong order.
    QTest::newRow("mask low bit") << "0.0.0.1" << 1 << "The entered subnet mask 0.0.0.1 is invalid.";
    QTest::newRow("empty") << "" << 0 << "Please enter the Field.";
    QTest::newRow("letters") << "10.0.0.a" << 0 << "Entered Field can only have digits and dots.";
    QTest::newRow("broadcast") << "255.255.255.255" << 0 << "The entered Field value is invalid.";
    QTest::newRow("too big") << "10.0.0.256" << 2 << "The entered Field value is invalid.";
    // Four parts are not required: a text with two parts passes the check.
    QTest::newRow("short form") << "10.1" << 0 << "";
    QTest::newRow("plain") << "192.168.1.20" << 2 << "";
  }
  void addressTextsFollowTheirRules() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, error);
    std::string message;
    // The message starts empty and has to stay so for an accepted text. The two comparisons tie
    // the results together: the invalid address is returned exactly when there is a message.
    const uint32_t address = vkiptext::ValidateIPText(text.toStdString(), kind, "Field", message);
    QCOMPARE(QString::fromStdString(message), error);
    QCOMPARE(address == vkiptext::kInvalidAddress, !error.isEmpty());
  }

  void networkAddressTexts_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::newRow("/8") << "10.0.0.1"
                        << "255.0.0.0"
                        << "010.xxx.xxx.xxx";
    QTest::newRow("/8 other") << "11.0.0.1"
                              << "255.0.0.0"
                              << "011.xxx.xxx.xxx";
    QTest::newRow("/24") << "192.168.1.20"
                         << "255.255.255.0"
                         << "192.168.001.xxx";
    QTest::newRow("invalid") << "abc"
                             << "255.0.0.0"
                             << "xxx.xxx.xxx.xxx";
    QTest::newRow("same both ways") << "1.2.2.1"
                                    << "255.0.0.0"
                                    << "xxx.xxx.xxx.xxx";
    // A mask text with five parts still gives a result here: every byte of the address is shown,
    // as with a mask of all ones.
    QTest::newRow("long mask text") << "10.0.0.1"
                                    << "255.255.255.255.255"
                                    << "010.000.000.001";
  }
  void networkAddressTexts() {
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QCOMPARE(
        QString::fromStdString(CVkDeviceViewPane::GetNetworkAddressText(address.toStdString(), mask.toStdString())),
        shown);
  }

  void theGridShowsTheSelectedDevice() {
    PropertyRig r;
    QVERIFY(r.device);
    QVERIFY(vktest::WaitForWindowExposed(&r.t.Frame()));
    vkprop::PropertyGrid* grid = r.properties->GetGrid();
    QVERIFY(grid->FindItem("Properties"));
    QVERIFY(grid->FindItem("IP Address"));
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
    QVERIFY(r.Item("Model")->GetReadOnly());
    QCOMPARE(r.Item("Model")->GetBackColor(), COLORREF(0xE6E6E6));
    // The pane keeps hold of the address record's grid item, the one handed out through the
    // callback's second argument.
    QCOMPARE(r.pane->GetIPItem(), r.Item("Active IP Address"));
    // The context is the device's address as a number, and 0 stands for no device. It ties an edit
    // in the grid to the device it was made for.
    QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(reinterpret_cast<uintptr_t>(r.device.get())));
    // Read-only "Apply": its button is off until an address is edited.
    QVERIFY(r.pane->GetApplyItem());
    r.pane->GetApplyItem()->UpdateButton();
    QVERIFY(r.pane->GetApplyItem()->GetButton());
    QVERIFY(!r.pane->GetApplyItem()->GetButton()->isEnabled());
    // The sort buttons.
    QVERIFY(r.properties->IsCommandChecked(CVkDevicePropertiesPane::ID_SORT_CATEGORIZED));
    // The two sort commands exclude each other: checking one has to clear the other, and
    // categorized is the state the pane starts in.
    QVERIFY(r.properties->OnCommand(CVkDevicePropertiesPane::ID_SORT_ALPHABETIC));
    QVERIFY(r.properties->GetAction(CVkDevicePropertiesPane::ID_SORT_ALPHABETIC)->isChecked());
    QVERIFY(!r.properties->GetAction(CVkDevicePropertiesPane::ID_SORT_CATEGORIZED)->isChecked());
    r.properties->OnCommand(CVkDevicePropertiesPane::ID_SORT_CATEGORIZED);
    // From here on the pane is only floated and sized for the screenshot, after categorized order
    // has been restored.
    r.t.Frame().GetSpecificPane(CMainFrame::kPaneProperties)->setFloating(true);
    r.t.Frame().GetSpecificPane(CMainFrame::kPaneProperties)->resize(360, 300);
    r.properties->resize(360, 270);
    r.pane->GetApplyItem()->UpdateButton();
    shelltest::SaveShot(r.properties, "shell_device_properties");
  }

  void aGroupItemEmptiesTheGridAndEditsThenReachNobody() {
    PropertyRig r;
    QVERIFY(r.device);
    vkprop::PropertyGridItem* name = r.Item("Name");
    QVERIFY(name);
    // The device's group item.
    CVkDeviceTreeCtrl* tree = r.pane->GetTree();
    // The group item is found as the parent of the device's own item, so the test does not depend
    // on how the group is named.
    QTreeWidgetItem* group = r.pane->FindItem(r.device)->parent();
    QVERIFY(group);
    tree->ClearSelection();
    tree->SelectItem(group);
    QVERIFY(r.properties->GetGrid()->GetItems().empty());
    QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(0));
    // This item belongs to no grid and plays an edit that arrives after the grid was emptied. With
    // context 0 the notification must return 0 and leave the UI interface uncalled.
    vkprop::PropertyGridItem loose("Name", "Other");
    QCOMPARE(r.properties->OnPropertyGridNotify(vkprop::PGN_ITEMVALUE_CHANGED, &loose), 0);
    QVERIFY(r.t.ui[7]->edits.empty());
  }

  // Delete from the tree's menu, as the mouse chooses it: the pane shows
  // nothing once the shown device is gone, and keeps a device that stays.
  void aDeletedDeviceLeavesThePaneEmpty_data() {
    // Delete takes the chosen device even though it is active. Delete All Inactive takes the shown
    // device only when that one is inactive, so the last row is the case where the pane must keep
    // its contents.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("shownActive");
    QTest::addColumn<bool>("shownGoes");
    QTest::newRow("Delete") << int(CVkDeviceTreeCtrl::ID_DELETE) << true << true;
    QTest::newRow("Delete All Inactive, shown inactive")
        << int(CVkDeviceTreeCtrl::ID_DELETE_ALL_INACTIVE) << false << true;
    QTest::newRow("Delete All Inactive, shown active")
        << int(CVkDeviceTreeCtrl::ID_DELETE_ALL_INACTIVE) << true << false;
  }
  void aDeletedDeviceLeavesThePaneEmpty() {
    QFETCH(int, command);
    QFETCH(bool, shownActive);
    QFETCH(bool, shownGoes);
    PropertyRig r;
    QVERIFY(r.device);
    QVERIFY(vktest::WaitForWindowExposed(&r.t.Frame()));
    // A neighbour in the same group, inactive, so that Delete All Inactive takes it.
    auto neighbour = std::make_shared<AddressDevice>("Neighbour", 7, "10.0.0.2");
    neighbour->SetActive(false);
    r.device->SetActive(shownActive);
    CVkDBHarnwell::GetInstance()->AppendDevice(r.device);
    CVkDBHarnwell::GetInstance()->AppendDevice(neighbour);
    r.pane->InsertDeviceItem(neighbour);
    CVkDeviceTreeCtrl* tree = r.pane->GetTree();
    // The position is read after expanding, because an item inside a collapsed group has no
    // visible rectangle to click on.
    tree->expandAll();
    const QPoint at = tree->visualItemRect(r.pane->FindItem(r.device)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));

    vkui::ModalRecorder modal;
    // The answers are queued before the menu is opened, so neither the menu nor the question waits
    // for a user.
    modal.AnswerMenus({command});
    modal.AnswerBoxes({IDYES});
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    // sendEvent returns only after the event has been handled, so the chosen command has already
    // run and the checks can follow without waiting.
    QApplication::sendEvent(tree->viewport(), &menu);
    QCOMPARE(modal.Menus().size(), size_t(1));
    // The neighbour is not selected, so plain Delete must leave it alone; it goes only with Delete
    // All Inactive.
    QCOMPARE(neighbour->IsDeleted(), command == CVkDeviceTreeCtrl::ID_DELETE_ALL_INACTIVE);
    QCOMPARE(r.device->IsDeleted(), shownGoes);

    if (!shownGoes) {
      QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
      QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(reinterpret_cast<uintptr_t>(r.device.get())));
      return;
    }
    QVERIFY(r.properties->GetGrid()->GetItems().empty());
    QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(0));
    // Both the caret and the selection have to be gone. If either moved on to the neighbour, the
    // empty pane would no longer match the tree.
    QVERIFY(!tree->GetCaretItem());
    QVERIFY(!tree->GetFirstSelectedItem());
    // A rename that was on its way reaches nobody.
    vkprop::PropertyGridItem loose("Name", "Renamed");
    QCOMPARE(r.properties->OnPropertyGridNotify(vkprop::PGN_ITEMVALUE_CHANGED, &loose), 0);
    QVERIFY(r.t.ui[7]->edits.empty());
    // Delete asks nothing, so its queued answer stays unused; Delete All Inactive asks exactly
    // once.
    QCOMPARE(modal.Boxes().size(), size_t(command == CVkDeviceTreeCtrl::ID_DELETE ? 0 : 1));
  }

  // The tree rebuilt without the shown device (Show Active, the device
  // inactive): the pane empties, so that no edit can be made that reaches
  // nobody; a device that stays is shown through its new item.
  void aRebuildWithoutTheShownDeviceEmptiesThePane() {
    PropertyRig r;
    QVERIFY(r.device);
    auto other = std::make_shared<AddressDevice>("Other", 7, "10.0.0.2");
    // Made inactive before the first rebuild, so the device is listed under Show All and drops out
    // under Show Active.
    r.device->SetActive(false);
    CVkDBHarnwell::GetInstance()->AppendDevice(r.device);
    CVkDBHarnwell::GetInstance()->AppendDevice(other);
    CVkDeviceTreeCtrl* tree = r.pane->GetTree();
    r.pane->GetAction(CVkDeviceViewPane::ID_SHOW_ALL)->trigger();
    // The rebuild has to put the caret on the item the device has now. The lookup is made after
    // the rebuild for that reason.
    QCOMPARE(tree->GetCaretItem(), r.pane->FindItem(r.device));
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));

    r.pane->GetAction(CVkDeviceViewPane::ID_SHOW_ACTIVE)->trigger();
    QVERIFY(!r.pane->FindItem(r.device));
    QVERIFY(r.pane->FindItem(other));
    QVERIFY(!tree->GetCaretItem());
    QVERIFY(!tree->GetFirstSelectedItem());
    QVERIFY(r.properties->GetGrid()->GetItems().empty());
    QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(0));

    // The other device, shown, stays shown through the items of the next rebuild.
    tree->SelectItem(r.pane->FindItem(other));
    // Sorting is used as another way to rebuild the tree. The caret and the context must follow
    // the device, not the place its old item had.
    r.pane->GetAction(CVkDeviceViewPane::ID_SORT_BY_IP)->trigger();
    QCOMPARE(tree->GetCaretItem(), r.pane->FindItem(other));
    QCOMPARE(r.properties->GetContext(), CVkPaneHolder::Context(reinterpret_cast<uintptr_t>(other.get())));
    r.Edit("Name", "Renamed");
    QCOMPARE(r.t.ui[7]->edits, std::vector<std::string>{"Name=Renamed"});
    // An edit made for another device than the caret's is not kept as if it
    // had been applied: the grid shows the caret's device again.
    r.Item("Name")->SetValue("Stale");
    // The caret is on the other device while this context names the rig's first one. The call must
    // return 0, add no second edit and refill the grid, where the records give "Studio" again.
    const auto elsewhere = CVkPaneHolder::Context(reinterpret_cast<uintptr_t>(r.device.get()));
    QCOMPARE(r.pane->SetPropertyGridValueChanged(elsewhere, r.Item("Name")), 0);
    QCOMPARE(r.t.ui[7]->edits.size(), size_t(1));
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
    CVkDBHarnwell::GetInstance()->Release();
  }

  void editsAreCheckedBeforeTheyApply() {
    PropertyRig r;
    QVERIFY(r.device);
    vkui::ModalRecorder modal;
    // An empty name is refused and the alias comes back.
    r.Edit("Name", "  ");
    QCOMPARE(modal.Boxes().back().text, QString("Empty value."));
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
    // A double quote reaches the UI interface on a router...
    r.Edit("Name", "Studio \"B\"");
    QCOMPARE(r.t.ui[7]->edits, std::vector<std::string>{"Name=Studio \"B\""});
    // ...and a refused name comes back.
    r.t.ui[7]->acceptEdits = false;
    r.Edit("Name", "Taken");
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
    // Auto restore goes to the device and its descendants.
    auto* restore = dynamic_cast<vkprop::PropertyGridItemBool*>(r.Item("Auto Restore"));
    QVERIFY(restore);
    // Toggle belongs to the switch item and not to the general grid item, hence the cast above.
    // The change is read back from the device itself, not from the grid.
    restore->Toggle();
    QVERIFY(r.device->IsAutoRestore());
  }

  void aDoubleQuoteIsRefusedForConverterBoxesOnly() {
    PropertyRig r(4);
    QVERIFY(r.device);
    vkui::ModalRecorder modal;
    r.Edit("Name", "Box \"1\"");
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Alias for this device cannot include double quote(\")."));
    // The refusal comes before the UI interface is asked, so nothing was sent that would have to
    // be undone.
    QVERIFY(r.t.ui[4]->edits.empty());
    QCOMPARE(r.Item("Name")->GetValue(), QString("Studio"));
  }

  void anAddressEditEnablesApplyAndFillsAnEmptyGateway() {
    PropertyRig r;
    r.records.gateway = "";
    r.records.mask = "";
    // The changed records reach the grid only through a refresh; the rig's constructor already
    // filled it with the default ones.
    r.pane->RefreshPropertyViewPane();
    r.Edit("Active IP Address", "10.1.2.3");
    QCOMPARE(r.Item("Gateway")->GetValue(), QString("10.1.2.1"));
    QCOMPARE(r.Item("Subnet Mask")->GetValue(), QString("255.255.255.0"));
    QVERIFY(r.pane->GetApplyItem()->GetButton());
    QVERIFY(r.pane->GetApplyItem()->GetButton()->isEnabled());
    // An address edit only prepares the change: until "Apply" neither the device nor the UI
    // interface hears of it.
    QVERIFY(r.device->changes.empty());
    QVERIFY(r.t.ui[7]->edits.empty());
    // DHCP goes to the UI interface and locks the address fields.
    r.Edit("DHCP", "On");
    // Unlike the addresses, DHCP is passed on at once, without "Apply".
    QCOMPARE(r.t.ui[7]->edits, std::vector<std::string>{"DHCP=On"});
    QVERIFY(r.Item("Gateway")->GetReadOnly());
    r.Edit("DHCP", "Off");
    QVERIFY(!r.Item("Gateway")->GetReadOnly());
  }

  void applyChecksTheAddressesBeforeSending_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("dhcp");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("box");  // empty: sent without a box
    // The device would answer 0 here, so the box can only come from the check made before sending.
    QTest::newRow("bad mask") << "10.0.0.1"
                              << "255.255.0.255"
                              << "10.0.0.254"
                              << "Off" << 0 << "The entered subnet mask 255.255.0.255 is invalid.";
    QTest::newRow("other network") << "10.0.0.1"
                                   << "255.0.0.0"
                                   << "11.0.0.1"
                                   << "Off" << 0
                                   << "IP configuration change failed!\nThe Gateway and IP Address should have the "
                                      "same network address. \t\t\t\t\t\t\n\nNetwork address of the IP Address is: "
                                      "010.xxx.xxx.xxx \t\t\t\t\t\t\nNetwork address of the Gateway is:    "
                                      "011.xxx.xxx.xxx";
    QTest::newRow("fine") << "10.0.0.2"
                          << "255.0.0.0"
                          << "10.0.0.254"
                          << "Off" << 0 << "";
    // With DHCP on, the address, mask and gateway are not looked at: even "abc" is sent on as it
    // stands.
    QTest::newRow("dhcp skips the checks") << "abc"
                                           << ""
                                           << ""
                                           << "On" << 0 << "";
    // The addresses pass, so this box and the one in the next row come from the number the device
    // returned.
    QTest::newRow("conflict") << "10.0.0.2"
                              << "255.0.0.0"
                              << "10.0.0.254"
                              << "Off" << 5 << "IP conflict.";
    QTest::newRow("failed") << "10.0.0.2"
                            << "255.0.0.0"
                            << "10.0.0.254"
                            << "Off" << 1 << "Setting IP failed.";
  }
  void applyChecksTheAddressesBeforeSending() {
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, dhcp);
    QFETCH(int, result);
    QFETCH(QString, box);
    PropertyRig r;
    r.records = Records{ip.toStdString(), mask.toStdString(), gateway.toStdString(), dhcp.toStdString()};
    r.pane->RefreshPropertyViewPane();
    r.device->result = result;
    vkui::ModalRecorder modal;
    // Called directly, this asks no confirmation; the question belongs to the button. So the first
    // box, if there is one, is the error.
    const bool sent = r.pane->ChangeIP();
    QCOMPARE(modal.Boxes().empty() ? QString() : modal.Boxes()[0].text, box);
    // The device was called either when no box came up or when the box is its own answer.
    // "conflict" has a box and result 5, so one call is expected although ChangeIP returns false;
    // "bad mask" has a box and result 0, so none is.
    const bool reached = box.isEmpty() || result != 0;
    QCOMPARE(r.device->changes.size(), size_t(reached ? 1 : 0));
    QCOMPARE(sent, box.isEmpty());
    if (reached) QCOMPARE(r.device->changes[0], (ip + "|" + mask + "|" + gateway + "|" + dhcp).toStdString());
  }

  void anAddressInUseNamesTheOtherDevice() {
    PropertyRig r;
    r.records.ip = "10.0.0.77";
    r.pane->RefreshPropertyViewPane();
    auto other = std::make_shared<AddressDevice>("Neighbour", 7, "10.0.0.77");
    CVkDBHarnwell::GetInstance()->AppendDevice(other);
    // An inactive device blocks the address too, but the text then also tells how to free it. A
    // new recorder in each pass keeps the box count at one.
    for (bool active : {true, false}) {
      other->SetActive(active);
      vkui::ModalRecorder modal;
      QVERIFY(!r.pane->ChangeIP());
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].caption, QString("Warning"));
      QCOMPARE(modal.Boxes()[0].text,
               active ? QString("The IP address [10.0.0.77] cannot be used because the device [Neighbour] is already "
                                "using that address.")
                      : QString("The IP address [10.0.0.77] cannot be used because the {inactive} device [Neighbour] "
                                "is already using that IP address. {To reuse the IP address, select \"Show All\" in "
                                "the device tree and delete the device [Neighbour].}"));
    }
    QVERIFY(r.device->changes.empty());
    CVkDBHarnwell::GetInstance()->Release();
  }

  void answeringNoToChangeIPSendsNothing() {
    PropertyRig r;
    // The new address stays in the network 10 of the default mask and gateway, so the checks pass
    // and the confirmation is the only box.
    r.Edit("Active IP Address", "10.0.0.9");
    QPushButton* button = r.pane->GetApplyItem()->GetButton();
    QVERIFY(button && button->isEnabled());
    vkui::ModalRecorder modal;
    modal.AnswerBoxes({IDNO});
    button->click();
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("This operation will change the IP setting of this device, continue?"));
    QCOMPARE(modal.Boxes()[0].caption, QString("Change IP"));
    QVERIFY(r.device->changes.empty());
    // No leaves the edited address in the grid, so the user can press the button again without
    // typing it anew.
    QCOMPARE(r.Item("Active IP Address")->GetValue(), QString("10.0.0.9"));
    modal.AnswerBoxes({IDYES});
    // The same button still works after the refusal, and one Yes sends exactly one change.
    button->click();
    QCOMPARE(r.device->changes.size(), size_t(1));
  }
};

VK_SHELL_TEST_MAIN(TestDeviceProperties)
#include "test_device_properties.moc"
