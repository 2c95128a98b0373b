// "Network Settings" and its subnet dialog driven like a user, with an
// injected interface list, a temporary Subnet.xml and recording discovery
// objects; and the main frame's command that opens it.
// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"

#include <arpa/inet.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "CommandTestSupport.h"
#include "ShellTestSupport.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/shell/DlgNetworkCfg.h"
#include "vorlign/shell/DlgNetworkSubnet.h"

using NetworkCfg::CDlgNetworkCfg;
using NetworkCfg::CDlgNetworkSubnet;

namespace {

// inet_addr turns dotted text into an address in network byte order, the form LocalInterface
// keeps, while the address controls further down take plain numbers such as 0x0A0101FF. up is set
// because the dialog lists only interfaces that are up and not loopback, as the last test shows
// with the PC's own list.
platform::net::LocalInterface Interface(const char* name, const char* address, const char* mask) {
  platform::net::LocalInterface i;
  i.name = name;
  i.address = ::inet_addr(address);
  i.mask = ::inet_addr(mask);
  i.up = true;
  return i;
}

// The multicast discovery, recording whether its socket was to be made anew
// when it was started.
class RecordingMulticast : public VkDiscovery::CVkDiscoveryWenPEthernet {
 public:
  using CVkDiscoveryWenPEthernet::CVkDiscoveryWenPEthernet;
  // Reads the reset flag at the moment of the start and opens no socket. Each start adds one
  // entry, so the vector gives both the number of starts and the state of the flag at each of
  // them.
  HRESULT StartDiscovery() override {
    startedWithReset.push_back(IsResetPending());
    return S_OK;
  }
  // Only counts: no thread was ever started here, so there is none to end.
  HRESULT StopDiscoveryThread() override {
    ++stops;
    return S_OK;
  }
  std::vector<bool> startedWithReset;
  int stops = 0;
};

// Builds the dialog on a real subnet manager and a real discovery manager, with only the
// discoveries, the interface list and the wait replaced. Members are destroyed in reverse order,
// so the dialog goes first, then the discovery manager, then the subnet manager both of them point
// to, and the folder last. The lambdas keep this, so a rig has to stay where it was constructed.
struct SettingsRig {
  QTemporaryDir dir;
  NetworkCfg::CVkSubnetManager subnets;
  // These three point into objects the discovery manager owns and are set when it runs the
  // factories. multicast stays null when the rig is built without that factory.
  RecordingMulticast* multicast = nullptr;
  shelltest::FakeDiscovery* p2 = nullptr;
  shelltest::FakeDiscovery* broadcast = nullptr;
  std::unique_ptr<VkDiscovery::CVkDiscoveryManager> discovery;
  std::vector<int> waits;
  std::unique_ptr<CDlgNetworkCfg> dialog;

  explicit SettingsRig(std::vector<platform::net::LocalInterface> interfaces, const std::string& local = "0.0.0.0",
                       NetworkCfg::SubnetMap map = {}, bool withMulticast = true) {
    // The list is captured by value because the manager may ask for it long after the
    // constructor's argument is gone.
    subnets.SetInterfaceSource([interfaces] { return interfaces; });
    // Only the path is set, no file is made. A Subnet.xml that exists later was therefore written
    // by the dialog's OK, which several tests rely on.
    subnets.SetFilePath(File());
    subnets.SetLocalAddr(local);
    subnets.SetSubnets(map);
    VkDiscovery::CVkDiscoveryManager::FactoryMap factories;
    if (withMulticast) {
      // The raw pointer has to be taken before the move, which leaves d empty. The keys 1, 3 and 4
      // are the numbers under which the manager keeps its discoveries.
      factories[1] = [this] {
        auto d = std::make_unique<RecordingMulticast>(&subnets);
        multicast = d.get();
        return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
      };
    }
    factories[3] = [this] {
      auto d = std::make_unique<shelltest::FakeDiscovery>();
      p2 = d.get();
      return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
    };
    factories[4] = [this] {
      auto d = std::make_unique<shelltest::FakeDiscovery>();
      broadcast = d.get();
      return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
    };
    discovery = std::make_unique<VkDiscovery::CVkDiscoveryManager>(factories, &subnets);
    dialog = std::make_unique<CDlgNetworkCfg>();
    dialog->SetSubnetManager(&subnets);
    dialog->SetDiscoveryManager(discovery.get());
    // The dialog's pause is noted instead of slept, so a test can check its length without
    // spending it.
    dialog->SetWait([this](int ms) { waits.push_back(ms); });
    // Called by hand, as the rig never runs the dialog modally. It has to follow the setters: the
    // rows, the ticks and the selection are filled from the managers given above.
    dialog->OnInitDialog();
  }
  std::filesystem::path File() const { return std::filesystem::path(dir.path().toStdString()) / "Subnet.xml"; }
  QCheckBox* Check(int id) const { return dialog->findControl<QCheckBox>(id); }
  vkui::ListCtrl* Interfaces() const { return dialog->Interfaces(); }
  vkui::ListCtrl* Subnets() const { return dialog->Subnets(); }
  bool Selected(int row) const { return Interfaces()->GetItemState(row, vkui::LVIS_SELECTED) != 0; }
  // One row as five texts: broadcast address, description, IP, mask and the tick, which belongs to
  // column 0. Comparing the whole list at once also catches a value that landed in the wrong
  // column.
  QStringList Row(int row) const {
    QStringList texts;
    for (int col = 0; col < 4; ++col) texts << Subnets()->GetItemText(row, col);
    texts << (Subnets()->topLevelItem(row)->checkState(0) == Qt::Checked ? "ticked" : "clear");
    return texts;
  }
  // A click on the row: the list holds one selection.
  void SelectSubnet(int row) { Subnets()->setCurrentItem(Subnets()->topLevelItem(row)); }
  // Presses OK; the end code, or 0 while the dialog stays open.
  int Ok() {
    // result() keeps its value between presses, so it is cleared first. Otherwise an OK that is
    // refused would still show the end code of an earlier one.
    dialog->setResult(0);
    dialog->FireCommand(IDOK);
    return dialog->result();
  }
};

// Answers a subnet dialog: sets the controls and presses its OK.
std::function<int(QDialog&)> SubnetAnswer(std::function<void(CDlgNetworkSubnet&)> fill) {
  // fill is copied into the answer, since the recorder calls it only when the dialog opens. The
  // cast to a reference throws if some other dialog turns up, and an empty fill means pressing OK
  // on the dialog as it came.
  return [fill](QDialog& d) {
    auto& dialog = dynamic_cast<CDlgNetworkSubnet&>(d);
    if (fill) fill(dialog);
    dialog.setResult(0);
    dialog.FireCommand(IDOK);
    return dialog.result();
  };
}

// broadcast holds the first part of the address in its highest byte: 0x0A01FFFF is 10.1.255.255.
void UseBroadcast(CDlgNetworkSubnet& d, uint32_t broadcast, const QString& description) {
  // The radio comes first because it leaves the generating mode. Without it OK would work out the
  // address from IP and mask and the one set below would not count.
  d.findControl<QRadioButton>(CDlgNetworkSubnet::IDC_RADIO_USE)->click();
  d.findControl<vkui::IPAddressCtrl>(CDlgNetworkSubnet::IDC_BROADCAST)->SetAddress(broadcast);
  d.findControl<QLineEdit>(CDlgNetworkSubnet::IDC_DESCRIPTION)->setText(description);
}

}  // namespace

// Qt Test runs the private slots in the order they stand, with init before each. Every test makes
// its own rig and so its own folder, which keeps a saved Subnet.xml from reaching the next test.
class TestNetworkSettings : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>"); }

  void oneInterfaceIsTheChoice() {
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0");
    QCOMPARE(rig.dialog->windowTitle(), QString("Network Settings"));
    QCOMPARE(rig.Interfaces()->GetItemCount(), 1);
    QCOMPARE(rig.Interfaces()->GetItemText(0, 0), QString("192.168.1.20"));
    QCOMPARE(rig.Interfaces()->GetItemText(0, 1), QString("eth0"));
    QVERIFY(!rig.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->isChecked());
    QVERIFY(!rig.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->isEnabled());
    QVERIFY(rig.Selected(0));
    QCOMPARE(rig.Ok(), int(IDOK));
    QCOMPARE(rig.subnets.GetLocalAddr(), std::string("192.168.1.20"));
    QVERIFY(shelltest::ReadFile(rig.File()).find("192.168.1.20") != std::string::npos);
  }

  void severalInterfacesNeedAChoice() {
    vkui::ModalRecorder modal;
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0"), Interface("eth1", "10.1.1.2", "255.255.0.0")});
    QCOMPARE(rig.Interfaces()->GetItemCount(), 2);
    QVERIFY(rig.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->isChecked());
    QVERIFY(!rig.Interfaces()->isEnabled());
    // Selects a row while the list is still disabled, so that the check after the click proves
    // that unticking the box clears an old selection and the user has to choose anew.
    rig.Interfaces()->SetItemState(1, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
    rig.dialog->show();
    shelltest::Click(*rig.dialog, CDlgNetworkCfg::IDC_ANY_INTERFACE);
    QVERIFY(!rig.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->isChecked());
    QVERIFY(rig.Interfaces()->isEnabled());
    QVERIFY(!rig.Selected(0) && !rig.Selected(1));
    shelltest::SaveShot(rig.dialog.get(), "network_settings");

    // Box clear and no row selected: OK is refused before anything happens, so there is a message,
    // no file and no discovery start, and the dialog stays open for the second try below.
    QCOMPARE(rig.Ok(), 0);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Please select at least one network interface."));
    QVERIFY2(!std::filesystem::exists(rig.File()), "nothing saved");
    QCOMPARE(rig.p2->starts.load(), 0);

    rig.Interfaces()->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
    QCOMPARE(rig.Ok(), int(IDOK));
    QCOMPARE(rig.subnets.GetLocalAddr(), std::string("10.1.1.2"));
    // Ticked again: any interface.
    SettingsRig again(
        {Interface("eth0", "192.168.1.20", "255.255.255.0"), Interface("eth1", "10.1.1.2", "255.255.0.0")}, "10.1.1.2");
    // A stored address that matches one of several interfaces opens with the box clear and that
    // row selected, here row 0 again because of the sorting.
    QVERIFY(!again.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->isChecked());
    QVERIFY(again.Selected(0));
    again.Check(CDlgNetworkCfg::IDC_ANY_INTERFACE)->setChecked(true);
    QCOMPARE(again.Ok(), int(IDOK));
    QCOMPARE(again.subnets.GetLocalAddr(), std::string("0.0.0.0"));
  }

  // Three ways through Add with one rig: the subnet of the selected interface, an address already
  // listed, and a typed one. The rows build up from step to step, so the order of the steps
  // matters for the counts.
  void addFromTheSelectedInterface() {
    vkui::ModalRecorder modal;
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0"), Interface("eth1", "10.1.1.2", "255.255.0.0")},
                    "192.168.1.20", {{"10.1.1.255[/][Office]", false}});
    QCOMPARE(rig.Row(0), (QStringList{"10.1.1.255", "Office", "", "", "clear"}));
    // The answer runs inside FireCommand, before OK is pressed in the subnet dialog, so seen tells
    // what Add had passed in: IP and mask of the selected interface and mode 0, which generates
    // the address.
    bool seen = false;
    modal.AnswerModal(SubnetAnswer([&](CDlgNetworkSubnet& d) {
      seen = d.GetIP() == "192.168.1.20" && d.GetMask() == "255.255.255.0" && d.GetMode() == 0;
    }));
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
    QVERIFY(seen);
    QCOMPARE(modal.Modals()[0].className, QString("NetworkCfg::CDlgNetworkSubnet"));
    QCOMPARE(modal.Modals()[0].title, QString("Subnet Broadcast Address"));
    QCOMPARE(rig.Subnets()->GetItemCount(), 2);
    QCOMPARE(rig.Row(1), (QStringList{"192.168.1.255", "", "192.168.1.20", "255.255.255.0", "ticked"}));

    // An address already listed: that row is ticked, nothing added.
    modal.AnswerModal(SubnetAnswer([](CDlgNetworkSubnet& d) { UseBroadcast(d, 0x0A0101FF, "x"); }));
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
    QCOMPARE(rig.Subnets()->GetItemCount(), 2);
    QCOMPARE(rig.Row(0), (QStringList{"10.1.1.255", "Office", "", "", "ticked"}));

    // A typed address with a description; cancelled dialogs add nothing.
    modal.AnswerModal(SubnetAnswer([](CDlgNetworkSubnet& d) { UseBroadcast(d, 0x0A01FFFF, "Lab"); }));
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
    modal.AnswerModal([](QDialog&) { return int(IDCANCEL); });
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
    QCOMPARE(rig.Subnets()->GetItemCount(), 3);
    rig.dialog->show();
    shelltest::SaveShot(rig.dialog.get(), "network_settings_subnets");
    QCOMPARE(rig.Ok(), int(IDOK));
    // OK composes each row back into its key. Office is now ticked, the generated row carries IP
    // and mask, and the typed row has the bare slash because it was given neither.
    const NetworkCfg::SubnetMap expected = {{"10.1.1.255[/][Office]", true},
                                            {"192.168.1.255[192.168.1.20/255.255.255.0][]", true},
                                            {"10.1.255.255[/][Lab]", true}};
    QVERIFY(rig.subnets.GetSubnets() == expected);
  }

  void addTicksOnlyARowOfTheSameAddress() {
    // isNew tells whether a second row is expected. The pairs are chosen so that one text is the
    // beginning of the other, in both directions, which only a comparison of whole addresses tells
    // apart; the last pair is truly equal.
    const struct {
      const char* listed;
      uint32_t added;
      const char* addedText;
      bool isNew;
    } cases[] = {
        {"127.0.0.60", 0x7F000006, "127.0.0.6", true},  // the listed one begins with the new one
        {"10.0.0.10", 0x0A000001, "10.0.0.1", true},
        {"10.0.0.1", 0x0A00000A, "10.0.0.10", true},  // the new one begins with the listed one
        {"127.0.0.6", 0x7F000006, "127.0.0.6", false},
    };
    for (const auto& c : cases) {
      vkui::ModalRecorder modal;
      SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0",
                      {{std::string(c.listed) + "[/][Old]", false}});
      modal.AnswerModal(SubnetAnswer([&c](CDlgNetworkSubnet& d) { UseBroadcast(d, c.added, "New"); }));
      rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
      QStringList rows;
      for (int row = 0; row < rig.Subnets()->GetItemCount(); ++row) rows << rig.Row(row).join(" ");
      const QString listed = c.listed;
      const QStringList expected = c.isNew
                                       ? QStringList{listed + " Old   clear", QString(c.addedText) + " New   ticked"}
                                       : QStringList{listed + " Old   ticked"};
      QCOMPARE(rows, expected);
      QCOMPARE(rig.Ok(), int(IDOK));
      // The old key keeps its description in either case, and its tick turns true only when the
      // same address was added. In the new case it stays false beside the added, ticked key.
      NetworkCfg::SubnetMap stored = {{std::string(c.listed) + "[/][Old]", !c.isNew}};
      if (c.isNew) stored[std::string(c.addedText) + "[/][New]"] = true;
      QVERIFY2(rig.subnets.GetSubnets() == stored, c.addedText);
    }
  }

  void withoutInterfaceTheAddressesAreZero() {
    vkui::ModalRecorder modal;
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0"), Interface("eth1", "10.1.1.2", "255.255.0.0")});
    std::string ip, mask;
    // Only reads the fields and cancels. Pressing OK would already have put computed values in
    // their place.
    modal.AnswerModal([&](QDialog& d) {
      auto& s = dynamic_cast<CDlgNetworkSubnet&>(d);
      ip = s.GetIP();
      mask = s.GetMask();
      return int(IDCANCEL);
    });
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_ADD);
    QCOMPARE(ip, std::string("0.0.0.0"));
    QCOMPARE(mask, std::string("0.0.0.0"));
  }

  // Walks one list through edit without a selection, edit by address, edit by IP and mask, and OK
  // with two rows that have become the same. The second rig then empties a list.
  void editRemoveAndDuplicates() {
    vkui::ModalRecorder modal;
    SettingsRig rig(
        {Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0",
        {{"10.0.0.255[/][A]", true}, {"10.0.1.255[/][A]", false}, {"10.0.2.255[10.0.2.1/255.255.255.0][B]", true}});
    // Nothing selected: nothing opens.
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_EDIT);
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_REMOVE);
    QVERIFY(modal.Modals().empty());
    QCOMPARE(rig.Subnets()->GetItemCount(), 3);

    // A row without IP or mask opens in mode 1 with only the address control on.
    struct Seen {
      // The starting values are the opposite of what the first edit expects, so the checks fail if
      // the dialog never opened. The second edit expects the reverse of the first, which makes the
      // same variable good for both.
      int mode = -1;
      bool broadcastOn = false, ipOn = true;
      std::string broadcast, description, ip;
    } seen;
    const auto look = [&seen](CDlgNetworkSubnet& d) {
      seen.mode = d.GetMode();
      seen.broadcastOn = d.findControl(CDlgNetworkSubnet::IDC_BROADCAST)->isEnabled();
      seen.ipOn = d.findControl(CDlgNetworkSubnet::IDC_IP)->isEnabled();
      seen.broadcast = d.GetBroadcast();
      seen.description = d.GetDescription();
      seen.ip = d.GetIP();
    };
    rig.SelectSubnet(1);
    modal.AnswerModal(SubnetAnswer([&](CDlgNetworkSubnet& d) {
      look(d);
      d.findControl<vkui::IPAddressCtrl>(CDlgNetworkSubnet::IDC_BROADCAST)->SetAddress(0x0A0000FF);
    }));
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_EDIT);
    QCOMPARE(seen.mode, 1);
    QVERIFY(seen.broadcastOn && !seen.ipOn);
    QCOMPARE(seen.broadcast, std::string("10.0.1.255"));
    QCOMPARE(seen.description, std::string("A"));
    // The edited row now composes the first row's text.
    QCOMPARE(rig.Row(1), (QStringList{"10.0.0.255", "A", "", "", "clear"}));

    rig.SelectSubnet(2);
    modal.AnswerModal(SubnetAnswer(look));
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_EDIT);
    QCOMPARE(seen.mode, 0);
    QVERIFY(!seen.broadcastOn && seen.ipOn);
    QCOMPARE(seen.ip, std::string("10.0.2.1"));
    QCOMPARE(rig.Row(2), (QStringList{"10.0.2.255", "B", "10.0.2.1", "255.255.255.0", "ticked"}));

    QCOMPARE(rig.Ok(), int(IDOK));
    const NetworkCfg::SubnetMap kept = {{"10.0.0.255[/][A]", true}, {"10.0.2.255[10.0.2.1/255.255.255.0][B]", true}};
    QVERIFY(rig.subnets.GetSubnets() == kept);

    // Removing every row and OK leaves an empty list.
    SettingsRig second({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0",
                       {{"10.0.0.255[/][A]", true}, {"10.0.1.255[/][A]", false}});
    while (second.Subnets()->GetItemCount() > 0) {
      // Remove works on the selection only, so row 0 is selected anew in each pass.
      second.SelectSubnet(0);
      second.dialog->FireCommand(CDlgNetworkCfg::IDC_REMOVE);
    }
    QCOMPARE(second.Ok(), int(IDOK));
    QVERIFY(second.subnets.GetSubnets().empty());
    QVERIFY(shelltest::ReadFile(second.File()).find("10.0.0.255") == std::string::npos);
  }

  // What OK does to the discoveries depends on the multicast box: ticked, multicast is started
  // with its socket reset after a wait of 1000 ms; clear, it is stopped and nothing waits. The
  // other two are started once in both cases.
  void okRestartsDiscovery() {
    for (bool on : {true, false}) {
      SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")});
      rig.Check(CDlgNetworkCfg::IDC_MULTICAST)->setChecked(on);
      QCOMPARE(rig.Ok(), int(IDOK));
      QCOMPARE(rig.subnets.GetMulticast(), on);
      if (on) {
        // One entry that is true: a single start, with the reset already asked for when it came.
        QCOMPARE(rig.multicast->startedWithReset, std::vector<bool>{true});
        QCOMPARE(rig.waits, std::vector<int>{1000});
        QCOMPARE(rig.multicast->stops, 0);
      } else {
        QVERIFY(rig.multicast->startedWithReset.empty());
        QVERIFY(rig.waits.empty());
        QCOMPARE(rig.multicast->stops, 1);
      }
      QCOMPARE(rig.p2->starts.load(), 1);
      QCOMPARE(rig.broadcast->starts.load(), 1);
      QVERIFY(std::filesystem::exists(rig.File()));
    }
    // An absent multicast discovery is skipped.
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0", {}, false);
    // The pointer to the multicast discovery is null in this rig. The box may still be ticked;
    // without the object there is neither a start nor a wait, and the others start as usual.
    rig.Check(CDlgNetworkCfg::IDC_MULTICAST)->setChecked(true);
    QCOMPARE(rig.Ok(), int(IDOK));
    QVERIFY(rig.waits.empty());
    QCOMPARE(rig.p2->starts.load(), 1);
  }

  // Subnet.xml cannot be written (a folder in its place): OK says so, naming
  // the file, and closes; the changes are used, discovery restarts.
  void aFailedSaveIsToldNamingTheFile() {
    vkui::ModalRecorder modal;
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")});
    // A folder with something in it can be neither opened as a file nor replaced by a plain remove
    // or rename, so the save has to fail. The check for "inside" at the end shows that it was left
    // alone.
    std::filesystem::create_directories(rig.File() / "inside");
    // Gives the list something to lose: one row with only an address, which must reach the manager
    // even though the file does not.
    rig.Subnets()->InsertItem(rig.Subnets()->GetItemCount(), "10.9.255.255");
    QCOMPARE(rig.Ok(), int(IDOK));
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text,
             QString::fromStdString("The subnet list could not be saved to [" + rig.File().string() +
                                    "]. The changes are used until Vorlign is closed; check that the file and its "
                                    "folder may be written."));
    QVERIFY(std::filesystem::is_directory(rig.File() / "inside"));
    QCOMPARE(rig.subnets.GetSubnets().size(), size_t(1));
    QCOMPARE(rig.p2->starts.load(), 1);
  }

  // Remove only takes the row out of the dialog's list; the manager's map is replaced on OK. After
  // Cancel the map still has its entry, no file exists and no discovery was started.
  void cancelChangesNothing() {
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0", {{"10.0.0.255[/][A]", true}});
    rig.SelectSubnet(0);
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_REMOVE);
    rig.dialog->FireCommand(IDCANCEL);
    QCOMPARE(rig.dialog->result(), int(IDCANCEL));
    QCOMPARE(rig.subnets.GetSubnets().size(), size_t(1));
    QVERIFY(!std::filesystem::exists(rig.File()));
    QCOMPARE(rig.p2->starts.load(), 0);
  }

  void diagnoseIsHiddenAndRunsTheWizard() {
    vkui::ModalRecorder modal;
    SettingsRig rig({Interface("eth0", "192.168.1.20", "255.255.255.0")}, "0.0.0.0", {{"10.0.0.255[/][A]", true}});
    rig.dialog->show();
    QVERIFY(rig.dialog->findControl(CDlgNetworkCfg::IDC_DIAGNOSE)->isHidden());
    // Stands in for the wizard by adding a subnet to the manager while the diagnosis is open,
    // which is how a change made there gets back to this dialog.
    modal.AnswerModal([&rig](QDialog&) {
      rig.subnets.AddSubnet("10.9.9.255[10.9.9.9/255.255.255.0][]", true);
      return int(IDCANCEL);
    });
    rig.dialog->FireCommand(CDlgNetworkCfg::IDC_DIAGNOSE);
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("NetworkCfg::CDlgNetProperties"));
    QCOMPARE(modal.Modals()[0].title, QString("Auto-Discovery Diagnosis"));
    // The whole map comes back at the top, ahead of the rows shown before.
    QCOMPARE(rig.Subnets()->GetItemCount(), 3);
    QCOMPARE(rig.Row(0), (QStringList{"10.0.0.255", "A", "", "", "ticked"}));
    QCOMPARE(rig.Row(1), (QStringList{"10.9.9.255", "", "10.9.9.9", "255.255.255.0", "ticked"}));
    QCOMPARE(rig.Row(2), (QStringList{"10.0.0.255", "A", "", "", "ticked"}));
  }

  void subnetDialogComputesTheBroadcastAddress() {
    struct Case {
      int mode;
      const char* ip;
      const char* mask;
      uint32_t typed;
      const char* broadcast;
      const char* outIp;
      const char* outMask;
    } cases[] = {
        {0, "192.168.1.20", "255.255.255.0", 0, "192.168.1.255", "192.168.1.20", "255.255.255.0"},
        {0, "", "garbage", 0, "255.255.255.255", "255.255.255.255", "255.255.255.255"},
        {1, "", "", 0x0A01FFFF, "10.1.255.255", "", ""},
    };
    for (const Case& c : cases) {
      CDlgNetworkSubnet d;
      d.SetMode(c.mode);
      d.SetIP(c.ip);
      d.SetMask(c.mask);
      d.OnInitDialog();
      if (c.mode == 1) d.findControl<vkui::IPAddressCtrl>(CDlgNetworkSubnet::IDC_BROADCAST)->SetAddress(c.typed);
      d.FireCommand(IDOK);
      QCOMPARE(d.result(), int(IDOK));
      QCOMPARE(d.GetBroadcast(), std::string(c.broadcast));
      QCOMPARE(d.GetIP(), std::string(c.outIp));
      QCOMPARE(d.GetMask(), std::string(c.outMask));
    }
    // The radios switch the controls.
    CDlgNetworkSubnet d;
    // No mode is set here: the dialog starts out generating, with the address control off until
    // the other radio is clicked.
    d.SetIP("192.168.1.20");
    d.SetMask("255.255.255.0");
    d.SetDescription("Studio");
    d.show();
    QVERIFY(!d.findControl(CDlgNetworkSubnet::IDC_BROADCAST)->isEnabled());
    shelltest::Click(d, CDlgNetworkSubnet::IDC_RADIO_USE);
    QVERIFY(d.findControl(CDlgNetworkSubnet::IDC_BROADCAST)->isEnabled());
    QVERIFY(!d.findControl(CDlgNetworkSubnet::IDC_MASK)->isEnabled());
    shelltest::Click(d, CDlgNetworkSubnet::IDC_RADIO_GENERATE);
    QVERIFY(!d.findControl(CDlgNetworkSubnet::IDC_BROADCAST)->isEnabled());
    shelltest::SaveShot(&d, "network_subnet");
  }

  void commandOpensTheDialog() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    QVERIFY(rig.frame->GetCommandUI(86).enabled);
    vkui::ModalRecorder modal;
    // Not null and never dereferenced: the check for a null parent can then pass only if the
    // answer really ran and overwrote it.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    QStringList listed;
    modal.AnswerModal([&](QDialog& d) {
      parent = d.parentWidget();
      auto& dialog = dynamic_cast<CDlgNetworkCfg&>(d);
      for (int row = 0; row < dialog.Interfaces()->GetItemCount(); ++row)
        listed << dialog.Interfaces()->GetItemText(row, 0);
      return int(IDCANCEL);
    });
    QVERIFY(rig.frame->OnCommand(86));
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(modal.Modals()[0].className, QString("NetworkCfg::CDlgNetworkCfg"));
    QCOMPARE(modal.Modals()[0].title, QString("Network Settings"));
    QVERIFY(parent == nullptr);
    // This PC's own interfaces.
    QStringList own;
    // Applies the dialog's own rule to the real interfaces of the machine, so the test does not
    // depend on what the PC has. Interfaces that are down and the loopback are left out.
    for (const auto& i : platform::net::LocalInterfaces())
      if (i.up && !i.loopback) own << QString::fromStdString(platform::net::AddressText(i.address));
    // A sort by text, as in the dialog, so 10.x comes before 192.x. An address held by two
    // interfaces is listed once, hence the removal of duplicates, which keeps the sorted order.
    own.sort();
    own.removeDuplicates();
    QCOMPARE(listed, own);
  }
};

// The .moc include below is needed because the Q_OBJECT class stands in a .cpp file: its generated
// code has to be compiled together with this one.
VK_SHELL_TEST_MAIN(TestNetworkSettings)
#include "test_network_settings.moc"
