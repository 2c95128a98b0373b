// Every page of the devices' menu trees opened one after the other in the
// running shell (scripted devices on 127.0.0.1), at the size the main frame
// has on a common screen, and looked at as a mouse and an eye meet it: each
// visible enabled control of the main frame is the widget under its own
// centre, once scrolled to where the page is larger than its view, no two
// controls overlap, and no visible label's text is cut; at a large window
// and at 1024 x 700 with the alarm pane docked below the pages. The
// system controller's pages for both configuration variants and the third
// model; the frame's, its cards', a small-scale chassis's, a panel
// network's and the audio systems' pages; the Wen devices' pages of the
// demonstration and a card's without its description, also at 880 x 620.
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstring>
#include <set>

#include "../../../corvane/DKListFixtures.h"
#include "../../../corvane/SysParamFixtures.h"
#include "AudioShellSupport.h"
#include "ConfigPageShell.h"
#include "DrelmHostSupport.h"
#include "SSSCHostSupport.h"
#include "vorlign/devices/VkSSSC.h"
#include "FrameHostSupport.h"
#include "IOCardHostSupport.h"
#include "OrvikHostSupport.h"
#include "OrvikSAHostSupport.h"
#include "ReachCheck.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceTreeData.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace test_reach_device_pages {

// The data-key list fixture with the standard system parameters.
std::unique_ptr<CSCCommonCfg> MakeModel(SC_CONFIGURE_VERSION version) {
  auto cfg = dklisttest::MakeDKModel(version);
  const systest::SysBytes bytes = systest::StandardBytes();
  p2_com_system_parms_data record{};
  std::memcpy(&record, bytes.b.data(), sizeof record);
  if (!cfg->Config_Set_SysParamData(&record)) qFatal("system parameter fixture refused");
  cfg->EnableKrlSysParam(1);
  cfg->EnableSyncSysParam(1);
  cfg->EnableNetSysParam(1);
  cfg->SetModified(0);
  return cfg;
}

// What every page of the view's menu tree shows: the faults of the main
// frame, once each, apart for controls and labels.
struct Walk {
  QStringList controls;
  QStringList labels;
  QStringList pages;
};

// Looks at the main frame with the page shown and keeps its new faults.
void Look(QWidget* main, const QString& where, Walk& walk) {
  std::set<QString> seen(walk.controls.begin(), walk.controls.end());
  seen.insert(walk.labels.begin(), walk.labels.end());
  walk.pages << where;
  QCoreApplication::processEvents();
  const reach::Found found = reach::Faults(main, where);
  for (const QString& f : found.controls)
    if (seen.insert(f).second) walk.controls << f;
  for (const QString& f : found.labels)
    if (seen.insert(f).second) walk.labels << f;
}

void WalkPages(QWidget* main, CP2ChildFrame& view, const QString& device, Walk& walk) {
  QStringList names;
  for (QTreeWidgetItemIterator it(view.GetMenuTree()->GetTree()); *it; ++it) names << (*it)->text(0);
  for (const QString& page : names) {
    if (!viewtest::ChoosePage(view, page)) continue;
    Look(main, device + QStringLiteral(" / ") + page, walk);
  }
}

// The same for a Wen device's view: each page once its values are read.
void WalkWenPages(QWidget* main, CWenPChildFrame& frame, const QString& device, Walk& walk) {
  CWenPMenuView& view = *frame.GetMenuView();
  QTreeWidget& menus = *frame.GetMenuTree()->GetTree();
  QList<QTreeWidgetItem*> pages;
  for (QTreeWidgetItemIterator it(&menus); *it; ++it) pages << *it;
  for (QTreeWidgetItem* page : pages) {
    menus.setCurrentItem(page);
    QVERIFY(menus.currentItem() == page);
    VK_TRY_VERIFY(!view.IsBusy() && view.GetLoaderCount() == 0);
    QCoreApplication::sendPostedEvents();
    Look(main, device + QStringLiteral(" / ") + page->text(0), walk);
  }
}

// Sub-entity 1's status (id at 0): one good power supply (status word at 5),
// one failed fan (151), one good rail (88), temperature word 0x00A5 at 221.
vktest::PeerBytes SubStatus() {
  vktest::PeerBytes r(259, 0);
  r[1] = 1;
  r[2] = 1;
  r[88] = 0x80;
  r[3] = 1;
  r[5] = 0x80;
  r[148] = 1;
  r[222] = 0xA5;
  return r;
}

// A small-scale chassis with its controller pair (class 13): one active unit
// on a scripted controller, 64 x 32, its sub-entity status reported.
struct Chassis {
  vktest::ScriptedP2Peer device{sctest::SystemControllerScript(sctest::SubInfo("MELKO", {{26, 0x0103}}))};
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> member = std::make_shared<CVkSystemController>();

  bool Start() {
    pair->SetEntityClass(13);
    p2_announce_data record = sctest::ScRecord(13, "SS-1", sctest::kPrimary | sctest::kActive);
    record.bytes[79] = 64;
    record.bytes[81] = 32;
    member->SetEntityRecord(record);
    member->AttachProtocol(nullptr, "10.0.0.5");
    vktest::RedirectTransport(*member, device.Port());
    member->SetDiscovered(true);
    pair->AddChildDevice(member);
    chassis->AddChildDevice(pair);
    chassis->SetIPAddress("10.0.0.5");
    if (member->Connect() != 0) return false;
    member->SetActive(true);
    pair->SetActive(true);
    chassis->SetActive(true);
    pair->CreateConfiguration(5);
    const vktest::PeerBytes status = SubStatus();
    const auto report = P2Message::Create(P2Msg::PresentSubentityStat, status.data(), status.size());
    member->HandleRecvMsg(reinterpret_cast<const P2MessageHeader*>(report->Data()));
    return true;
  }
  ~Chassis() { member->Disconnect(); }
};

// Opens each device in the main frame in turn and walks its pages.
void WalkDevices(shelltest::FrameRig& rig, const std::vector<std::pair<const char*, CVkDevicePtr>>& devices,
                 Walk& walk) {
  for (const auto& [name, device] : devices) {
    QVERIFY2(device, name);
    QVERIFY2(rig.frame->LoadDevice(device, true, -1), name);
    auto* view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(device));
    QVERIFY2(view, name);
    WalkPages(rig.frame.get(), *view, name, walk);
    rig.frame->DestroyDeviceFrame(device);
  }
}

// The two window sizes every walk runs at: large, and a small screen's.
void AddSizes(QSize large) {
  QTest::newRow("large") << large;
  QTest::newRow("1024x700") << QSize(1024, 700);
}

// A card of the frame whose model and version name no description file: it
// opens to the default description's information page.
CVkDevicePtr CardWithoutDescription(const std::shared_ptr<CVkFrame>& frame) {
  auto card = std::make_shared<CVkSlot>();
  card->SetSlotNumber(3);
  card->SetModel("HDA-1199");
  card->SetVersion("9.9.7:45");
  card->SetAlias("HDA-1199 card");
  frame->AddChildDevice(card);
  return frame->GetSlot(3);
}

}  // namespace test_reach_device_pages

class ReachDevicePagesTest : public QObject {
  Q_OBJECT

  static void Verify(const test_reach_device_pages::Walk& walk) {
    QVERIFY(!walk.pages.isEmpty());
    QVERIFY2(walk.controls.isEmpty(), qPrintable(walk.controls.join('\n')));
    QVERIFY2(walk.labels.isEmpty(), qPrintable(walk.labels.join('\n')));
  }

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void systemControllerPages_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QSize>("size");
    for (auto [name, version] : {std::pair{"variant 1", SC_CONFIGURE_V1}, std::pair{"variant 2", SC_CONFIGURE_V2},
                                 std::pair{"the third model", SC_CONFIGURE_V3}}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, large").arg(QString::fromLatin1(name))))
          << int(version) << QSize(1400, 900);
      QTest::newRow(qPrintable(QStringLiteral("%1, 1024x700").arg(QString::fromLatin1(name))))
          << int(version) << QSize(1024, 700);
    }
  }

  void systemControllerPages() {
    QFETCH(int, version);
    QFETCH(QSize, size);
    vkui::ModalRecorder kitBoxes;
    pagetest::ConfigPageShell s;
    QVERIFY(s.OpenWith(*test_reach_device_pages::MakeModel(static_cast<SC_CONFIGURE_VERSION>(version)), size, true));
    test_reach_device_pages::Walk walk;
    test_reach_device_pages::WalkPages(s.rig.frame.get(), *s.frame, "controller", walk);
    Verify(walk);
  }

  void framePages_data() {
    QTest::addColumn<QSize>("size");
    test_reach_device_pages::AddSizes(QSize(1280, 800));
  }

  void framePages() {
    QFETCH(QSize, size);
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    fchost::HostFrame f{fchost::MatrixPairScript("FC-P", 7), fchost::MatrixPairScript("FC-R", 7)};
    QVERIFY(f.Start());
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(size);
    rig.frame->show();
    test_reach_device_pages::Walk walk;
    std::vector<CVkDevicePtr> devices = {f.pair};
    for (const CVkDevicePtr& device : devices) {
      QVERIFY(rig.frame->LoadDevice(device, true, -1));
      auto* view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(device));
      QVERIFY(view);
      test_reach_device_pages::WalkPages(rig.frame.get(), *view, QString::fromStdString(device->GetAlias()), walk);
      rig.frame->DestroyDeviceFrame(device);
    }
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    Verify(walk);
  }

  void cardPages_data() { framePages_data(); }

  void cardPages() {
    QFETCH(QSize, size);
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    iohost::IOFrame f;
    QVERIFY(f.Start());
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(size);
    rig.frame->show();
    test_reach_device_pages::Walk walk;
    const std::vector<std::pair<const char*, CVkDevicePtr>> cards = {{"input card", f.pair->GetInputCard(1)},
                                                                     {"output card", f.pair->GetOutputCard(1)}};
    for (const auto& [name, card] : cards) {
      QVERIFY2(card, name);
      QVERIFY2(rig.frame->LoadDevice(card, true, -1), name);
      auto* view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(card));
      QVERIFY2(view, name);
      test_reach_device_pages::WalkPages(rig.frame.get(), *view, name, walk);
      rig.frame->DestroyDeviceFrame(card);
    }
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    Verify(walk);
  }

  void chassisAndPanelNetworkPages_data() { framePages_data(); }

  void chassisAndPanelNetworkPages() {
    QFETCH(QSize, size);
    // The pair's configuration pages ask to load the configuration: not now.
    vkui::ModalRecorder kitBoxes;
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    test_reach_device_pages::Chassis c;
    QVERIFY(c.Start());
    drelmhost::Unit unit;
    std::shared_ptr<CVkDrelm> drelm = unit.Connect();
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    drelm->SetActive(true);
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(size);
    rig.frame->show();
    test_reach_device_pages::Walk walk;
    test_reach_device_pages::WalkDevices(
        rig, {{"chassis", c.chassis}, {"chassis pair", c.pair}, {"panel network", drelm}}, walk);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    drelm->DeleteProtocol();
    Verify(walk);
  }

  void audioFramePages_data() { framePages_data(); }

  void audioFramePages() {
    QFETCH(QSize, size);
    audioshell::AudioShell<orvikhost::HostAudioFrame> s;
    QVERIFY(s.Start());
    s.rig.frame->resize(size);
    auto boards = s.f.frame.peltoPair->GetSubBoards();
    test_reach_device_pages::Walk walk;
    const std::vector<std::pair<const char*, CVkDevicePtr>> devices = {{"matrix", s.f.frame.matrix},
                                                                       {"Pelto pair", s.f.frame.peltoPair},
                                                                       {"Zarn pair", s.f.frame.zarnPair},
                                                                       {"boards", boards},
                                                                       {"board 2", boards->GetBoard(2)}};
    for (const auto& [name, device] : devices) {
      QVERIFY2(s.Open(device), name);
      test_reach_device_pages::WalkPages(s.rig.frame.get(), *s.view, name, walk);
    }
    Verify(walk);
  }

  // The demonstration's Wen devices (the simulated frame, its cards and
  // the boxes, each page read from the simulator) and a card without its
  // description, down to a smaller window than the P2 walks.
  void wenPages_data() {
    framePages_data();
    QTest::newRow("880x620") << QSize(880, 620);
  }

  void wenPages() {
    QFETCH(QSize, size);
    shelltest::UseExampleTemplates();
    CWenPChildFrame::RegisterTemplate();
    test_reach_device_pages::Walk walk;
    {
      shelltest::FrameRig rig;
      rig.options.discovery = nullptr;
      QCOMPARE(rig.Create(), 0);
      CMainFrame& main = *rig.frame;
      main.resize(size);
      main.show();
      QVERIFY(vktest::WaitForWindowExposed(&main));
      CVkDeviceTreeCtrl& tree = *main.GetDeviceViewPane()->GetTree();
      auto isFrame = [](const CVkDevicePtr& d) { return std::dynamic_pointer_cast<CVkFrame>(d) != nullptr; };
      auto isBox = [](const char* type) {
        return [type](const CVkDevicePtr& d) {
          return d->GetBDXType().find(type) != std::string::npos && !std::dynamic_pointer_cast<CVkSlot>(d);
        };
      };
      VK_TRY_VERIFY(shelltest::FindDeviceItem(tree, isFrame) && shelltest::FindDeviceItem(tree, isBox("Dorrin")) &&
                    shelltest::FindDeviceItem(tree, isBox("Palvey")));
      const CVkDevicePtr frame = tree.GetVkItemData(shelltest::FindDeviceItem(tree, isFrame))->device;
      auto cardOf = [&](const char* type) {
        CVkDeviceList children;
        frame->GetChildren(children);
        for (const CVkDevicePtr& child : children)
          if (auto slot = std::dynamic_pointer_cast<CVkSlot>(child);
              slot && slot->GetBDXType().find(type) != std::string::npos)
            return child;
        return CVkDevicePtr();
      };
      QVERIFY(main.LoadDevice(frame, true, -1));
      VK_TRY_VERIFY(cardOf("HDA-1104") != nullptr);
      // A frame of its own, out of the demonstration's reach, for the card
      // without its description.
      auto other = std::make_shared<CVkFrame>();
      other->SetIPAddress("10.1.2.3");
      other->SetAlias("Studio B");
      other->SetIncludedSlots(CVkFrame::kSlots600);
      const CVkDevicePtr bare = test_reach_device_pages::CardWithoutDescription(other);
      QVERIFY(bare && bare->LoadDefaultBDXPane());
      const std::vector<std::pair<const char*, CVkDevicePtr>> devices = {
          {"frame", frame},
          {"HDA-1104 card", cardOf("HDA-1104")},
          {"Dorrin", tree.GetVkItemData(shelltest::FindDeviceItem(tree, isBox("Dorrin")))->device},
          {"Palvey", tree.GetVkItemData(shelltest::FindDeviceItem(tree, isBox("Palvey")))->device},
          {"card without its description", bare}};
      for (const auto& [name, device] : devices) {
        QVERIFY2(device && main.LoadDevice(device, true, -1), name);
        auto* view = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(device));
        QVERIFY2(view, name);
        VK_TRY_VERIFY(!view->GetMenuView()->GetControls().empty() && !view->GetMenuView()->IsBusy());
        test_reach_device_pages::WalkWenPages(&main, *view, name, walk);
        if (QTest::currentTestFailed()) return;
        shelltest::SaveShot(&main, QStringLiteral("reach_wen_%1_%2x%3")
                                       .arg(QString::fromLatin1(name).replace(' ', '_'))
                                       .arg(size.width())
                                       .arg(size.height()));
        main.DestroyDeviceFrame(device);
      }
    }
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    Verify(walk);
  }

  void audioStandalonePages_data() { framePages_data(); }

  void audioStandalonePages() {
    QFETCH(QSize, size);
    audioshell::AudioShell<orviksahost::HostSABox> s;
    QVERIFY(s.Start());
    s.rig.frame->resize(size);
    test_reach_device_pages::Walk walk;
    const std::vector<std::pair<const char*, CVkDevicePtr>> devices = {
        {"router", s.f.box.matrix}, {"pair", s.f.box.pair}, {"board 2", s.f.box.matrix->FindSubBoard(2)}};
    for (const auto& [name, device] : devices) {
      QVERIFY2(s.Open(device), name);
      test_reach_device_pages::WalkPages(s.rig.frame.get(), *s.view, name, walk);
    }
    Verify(walk);
  }
};

VK_QTEST_MAIN(ReachDevicePagesTest)
#include "test_reach_device_pages.moc"
