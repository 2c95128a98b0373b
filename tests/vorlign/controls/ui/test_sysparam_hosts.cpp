// The system-parameter editor hosts: each hook becomes one system-parameter
// change item made from the editor's working copy with the one attribute
// marked; control types 37 and 38 make the same page and 116 the third
// model's; the editors are filled with the model's capability flags, and the
// third model's page with "0.0.0.0" addresses when no device is bound.
#include <QLineEdit>
#include <QtTest>

#include "../../../corvane/SysParamFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "vorlign/controls/SCSysParamEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorSaltor3000Ctrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"
#include "QtTestMain.h"

namespace test_sysparam_hosts {

using hosttest::HostPage;
using hosttest::MarkedOf;
using hosttest::RecordingHandOff;

// Publishes the hooks that the base normally calls itself, so a test can fire one with chosen old
// and new values without typing into an editor. The inherited constructors let HostPage build this
// class just like the real host.
class SysHost : public VkControl::CSCSysParamEditorCtrl {
 public:
  using CSCSysParamEditorCtrl::CSCSysParamEditorCtrl;
  using CSCSysParamEditorCtrl::DoUpdateCfgName;
  using CSCSysParamEditorCtrl::DoUpdateChopRate;
  using CSCSysParamEditorCtrl::DoUpdateKRLDelay;
  using CSCSysParamEditorCtrl::DoUpdateSync1Name;
  using CSCSysParamEditorCtrl::DoUpdateSync2Name;
  using CSCSysParamEditorCtrl::DoUpdateSyncValid1;
  using CSCSysParamEditorCtrl::DoUpdateSyncValid2;
};

// Publishes four hooks only: this host gets no KRL delay or sync-valid hook, which is why CallHook
// has to treat the two host types differently.
class SaltorHost : public VkControl::CSCSysParamEditorSaltor3000Ctrl {
 public:
  using CSCSysParamEditorSaltor3000Ctrl::CSCSysParamEditorSaltor3000Ctrl;
  using CSCSysParamEditorSaltor3000Ctrl::DoUpdateCfgName;
  using CSCSysParamEditorSaltor3000Ctrl::DoUpdateChopRate;
  using CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync1Name;
  using CSCSysParamEditorSaltor3000Ctrl::DoUpdateSync2Name;
};

// Turns the hook name of a data row into a member call. Values travel as text so that one pair of
// columns serves both names and numbers. A name that matches nothing calls nothing, and the caller
// then fails on its count of one item.
template <class Host>
void CallHook(Host& h, const QString& hook, const QString& o, const QString& n) {
  if (hook == "CfgName") h.DoUpdateCfgName(o, n);
  // toUShort yields 0 for text that is not a number or exceeds 65535, so numeric rows need plain
  // decimals in that range.
  if (hook == "ChopRate") h.DoUpdateChopRate(o.toUShort(), n.toUShort());
  if (hook == "Sync1Name") h.DoUpdateSync1Name(o, n);
  if (hook == "Sync2Name") h.DoUpdateSync2Name(o, n);
  // The branch has to vanish at compile time for SaltorHost, which publishes none of these three
  // hooks; a plain if would still have to compile there.
  if constexpr (std::is_same_v<Host, SysHost>) {
    if (hook == "KRLDelay") h.DoUpdateKRLDelay(o.toUShort(), n.toUShort());
    if (hook == "SyncValid1") h.DoUpdateSyncValid1(o.toInt(), n.toInt());
    if (hook == "SyncValid2") h.DoUpdateSyncValid2(o.toInt(), n.toInt());
  }
}

// release() hands the model over to the shared_ptr, leaving a single owner. Every call builds its
// own model, so an edit made in one data row cannot reach the next.
std::shared_ptr<CSCCommonCfg> Model(SC_CONFIGURE_VERSION v, systest::Flags flags = {}) {
  return std::shared_ptr<CSCCommonCfg>(systest::MakeSysModel(v, systest::StandardBytes(), flags).release());
}

class SysParamHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // Values must follow the order of the columns, and each must have its column's exact type: the
  // size_t casts are needed because Qt Test rejects an enum value for a size_t column.
  void hooksBecomeSystemParameterItems_data() {
    QTest::addColumn<bool>("saltor");
    QTest::addColumn<QString>("hook");
    QTest::addColumn<size_t>("attribute");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    QTest::newRow("name") << false << "CfgName" << size_t(SYS_ATTR_NAME) << "STUDIO A"
                          << "STUDIO B";
    QTest::newRow("KRL delay") << false << "KRLDelay" << size_t(SYS_ATTR_KRL_DELAY) << "10"
                               << "20";
    QTest::newRow("chop rate") << false << "ChopRate" << size_t(SYS_ATTR_CHOP_RATE) << "12"
                               << "40";
    // The two sync-valid rows run in opposite directions, 1 to 0 here and 0 to 1 below, so both
    // clearing and setting are covered.
    QTest::newRow("sync 1 defined") << false << "SyncValid1" << size_t(SYS_ATTR_SYNC1_DEFINED) << "1"
                                    << "0";
    QTest::newRow("sync 2 defined") << false << "SyncValid2" << size_t(SYS_ATTR_SYNC2_DEFINED) << "0"
                                    << "1";
    QTest::newRow("sync 1 name") << false << "Sync1Name" << size_t(SYS_ATTR_SYNC1_NAME) << "SYNCA"
                                 << "REF1";
    QTest::newRow("sync 2 name") << false << "Sync2Name" << size_t(SYS_ATTR_SYNC2_NAME) << "SYNCB"
                                 << "REF2";
    QTest::newRow("third model name") << true << "CfgName" << size_t(SYS_ATTR_NAME) << "STUDIO A"
                                      << "EVENING";
    QTest::newRow("third model chop rate") << true << "ChopRate" << size_t(SYS_ATTR_CHOP_RATE) << "12"
                                           << "25";
    QTest::newRow("third model sync 1 name") << true << "Sync1Name" << size_t(SYS_ATTR_SYNC1_NAME) << "SYNCA"
                                             << "R1";
    QTest::newRow("third model sync 2 name") << true << "Sync2Name" << size_t(SYS_ATTR_SYNC2_NAME) << "SYNCB"
                                             << "R2";
  }
  void hooksBecomeSystemParameterItems() {
    QFETCH(bool, saltor);
    QFETCH(QString, hook);
    QFETCH(size_t, attribute);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    // Declared outside the branches because the page dies at the end of its branch, while the
    // recorded items are read afterwards.
    RecordingHandOff handOff;
    if (saltor) {
      HostPage<SaltorHost> page(Model(SC_CONFIGURE_V3));
      CallHook(*page.host, hook, oldValue, newValue);
    } else {
      HostPage<SysHost> page(Model(SC_CONFIGURE_V1));
      CallHook(*page.host, hook, oldValue, newValue);
    }
    // Runs after the page is gone, so an extra item queued during its destruction would be caught
    // as well. A failure leaves the function before items[0] is read.
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdateSysParamItem*>(handOff.items[0].item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    // Comparing the whole list also catches a second attribute marked by mistake.
    QCOMPARE(MarkedOf(item->changed), std::vector<size_t>{attribute});
    // The attribute table decides where a value is looked up: texts are indexed by the entry's
    // slot, numbers by the attribute itself. The "chop rate" row thus expects 12 and 40 at
    // numbers[SYS_ATTR_CHOP_RATE].
    const auto& info = onlineupdate::SysParamAttributes()[attribute];
    if (info.kind == onlineupdate::SysKind::Text) {
      QCOMPARE(QString::fromStdString(item->oldValues.texts[info.slot]), oldValue);
      QCOMPARE(QString::fromStdString(item->newValues.texts[info.slot]), newValue);
    } else {
      QCOMPARE(item->oldValues.numbers[attribute], oldValue.toInt());
      QCOMPARE(item->newValues.numbers[attribute], newValue.toInt());
    }
    // The unmarked values come from the editor's working copy.
    QCOMPARE(item->newValues.numbers[SYS_ATTR_TELNET_PORT], 23);
  }

  void withoutAMainFrameNothingIsQueued() {
    RecordingHandOff handOff(false);
    HostPage<SysHost> page(Model(SC_CONFIGURE_V1));
    // The values differ, so the empty list cannot be explained by a change that changes nothing.
    page.host->DoUpdateChopRate(12, 40);
    QVERIFY(handOff.items.empty());
  }

  void typesMakeTheirPages() {
    const auto hosts = VkControl::ProgramHostTypes();
    // The view is declared before the hosts made on it, so each host is destroyed first and the
    // view never outlives its use as their parent argument.
    QWidget view;
    for (uint32_t type : {37u, 38u}) {
      QVERIFY(hosts.count(type));
      std::unique_ptr<VkControl::IP2Control> host(hosts.at(type).create(&view));
      QVERIFY(dynamic_cast<VkControl::CSCSysParamEditorCtrl*>(host.get()));
    }
    std::unique_ptr<VkControl::IP2Control> third(hosts.at(116).create(&view));
    QVERIFY(dynamic_cast<VkControl::CSCSysParamEditorSaltor3000Ctrl*>(third.get()));
  }

  // The two "only" rows switch on one flag each, which shows that a part of the page follows its
  // own flag and not a neighbour's.
  void theEditorsTakeTheModelsFlags_data() {
    QTest::addColumn<bool>("krl");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("net");
    QTest::newRow("all") << true << true << true;
    QTest::newRow("none") << false << false << false;
    QTest::newRow("KRL only") << true << false << false;
    QTest::newRow("network only") << false << false << true;
  }
  void theEditorsTakeTheModelsFlags() {
    QFETCH(bool, krl);
    QFETCH(bool, sync);
    QFETCH(bool, net);
    systest::Flags flags;
    flags.krl = krl;
    flags.sync = sync;
    flags.net = net;
    {
      HostPage<SysHost> page(Model(SC_CONFIGURE_V2, flags));
      QVERIFY(page.active);
      using Dlg = VkControl::CDlgSysParamEditor;
      // isVisible is true only when the parents are shown too, so this relies on the page having
      // been activated.
      QCOMPARE(page.Edit(Dlg::IDC_KRLDELAY)->isVisible(), krl);
      QCOMPARE(page.host->GetPortsGrid()->QuickGetText(0, 0), krl ? QString("YSM") : QString());
      QCOMPARE(page.host->GetSyncGrid()->isVisible(), sync);
      QCOMPARE(page.host->GetNetGrid()->isVisible(), net);
    }
    HostPage<SaltorHost> page(Model(SC_CONFIGURE_V3, flags));
    QVERIFY(page.active);
    using Saltor = VkControl::CDlgSysParamEditorSaltor3000;
    QCOMPARE(page.host->GetPortsGrid()->QuickGetText(0, 0), krl ? QString("YSM") : QString());
    // Here a missing sync capability shows as an empty name field, whereas the other page hides
    // its sync grid.
    QCOMPARE(page.Edit(Saltor::IDC_SYNC1_NAME)->text(), sync ? QString("SYNCA") : QString());
    QCOMPARE(page.host->GetNetGrid()->isVisible(), net);
    // Without a device the addresses are "0.0.0.0"; the interface's is 2 above.
    QCOMPARE(systest::RowTexts(page.host->GetNetGrid(), 0, 1), QStringList{net ? "0.0.0.2" : ""});
    // Checked only with the network flag, since the row is expected to be blank without it. Column
    // 2 carries the unbound address unchanged, while column 0 above has 2 added to it.
    if (net) QCOMPARE(page.host->GetNetGrid()->QuickGetText(0, 2), QString("0.0.0.0"));
  }

  void closingThePageCommitsThroughTheHooks() {
    RecordingHandOff handOff;
    HostPage<SysHost> page(Model(SC_CONFIGURE_V1));
    QVERIFY(page.active);
    // setText changes the text without the editing-finished signal that leaving the field would
    // send, so the value is still uncommitted here.
    page.Edit(VkControl::CDlgSysParamEditor::IDC_CHOPRATE)->setText("44");
    // Has to come before the checks, as closing is what commits the 44. The page object stays in
    // scope because its model is read below.
    page.host->DoDestroy();
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdateSysParamItem*>(handOff.items[0].item.get());
    QVERIFY(item);
    QCOMPARE(item->newValues.numbers[SYS_ATTR_CHOP_RATE], 44);
    // The commit has two results, the queued item and the model itself, and both must hold 44.
    QCOMPARE(page.cfg->GetSystemParamData()->chopRate, uint16_t(44));
  }
};

}  // namespace test_sysparam_hosts

// Stands outside the namespace, hence the qualified name. The moc include after it is needed
// because the Q_OBJECT class is defined in this source and not in a header.
VK_QTEST_MAIN(test_sysparam_hosts::SysParamHostsTest)
#include "test_sysparam_hosts.moc"
