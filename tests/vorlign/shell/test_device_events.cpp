// The main frame's answers to device events, step by step in order against
// recorders: the tree, the child frames and tabs, the alarm pane and the
// device's UI interface.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "FrameTestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"

using frametest::Log;
using frametest::MakeDevice;

namespace {

// A device whose IsStandaloneItem() answer is chosen by the test. Two instances can then differ in
// that answer alone, and the device's own notifications show up in the same log as those of the
// panes and frames.
class StandaloneDevice : public treetest::Device {
 public:
  // Each instance gets the same IP address and differs by alias, which is why the log entries
  // carry the alias.
  StandaloneDevice(const std::string& alias, int32_t type, bool standalone)
      : treetest::Device(alias, "10.0.0.9", type, true), standalone_(standalone) {}
  bool IsStandaloneItem() override { return standalone_; }
  // Neither overload calls the base class. A change of the active state seen by a test therefore
  // does not come from these two methods.
  void DeviceOnline() override { Log().Add("device:DeviceOnline:" + GetAlias()); }
  // Despite its name, the overload that takes a DeviceOfflineNotice is the offline notification,
  // and it is logged as such.
  void DeviceOnline(DeviceOfflineNotice) override { Log().Add("device:Offline:" + GetAlias()); }

 private:
  bool standalone_;
};

// SendMessage returns the handler's result, so the log can be checked right after the call. A null
// device still travels in a DeviceRef, which is a different case from a message with no payload at
// all.
platform::LRESULT Send(CMainFrame& frame, uint32_t msg, const CVkDevicePtr& device, platform::LPARAM lParam = 0) {
  return platform::SendMessage(frame.GetSafeHwnd(), msg, 0, lParam, platform::MakePayload(DeviceRef{device}));
}

}  // namespace

// Each slot builds its own TabRig, but the recorder behind Log() is shared. The slots clear it
// between steps so that calls from loading a device or from an earlier message do not satisfy a
// later check.
class TestDeviceEvents : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each slot, so the workspace is written before the slot's TabRig is
  // created.
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    Log().Clear();
  }

  void aNewDeviceGetsItsItemAndItsAlarmPaneCalls() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    auto device = MakeDevice("New", 7);
    QCOMPARE(Send(t.Frame(), vkmsg::UM_NEW_DEVICE_FOUND, device), 0);
    QVERIFY(t.Frame().GetDeviceViewPane()->FindItem(device));
    QVERIFY2(Log().InOrder({"ui:OnNewDeviceFound", "alarm:DiscoveryDevice", "alarm:SetDeviceConnect"}),
             Log().Text().c_str());
    // Null devices fail at once.
    Log().Clear();
    QCOMPARE(Send(t.Frame(), vkmsg::UM_NEW_DEVICE_FOUND, nullptr), E_FAIL);
    QCOMPARE(Send(t.Frame(), vkmsg::UM_IP_CONFLICT_FOUND, nullptr), E_FAIL);
    QCOMPARE(Send(t.Frame(), vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, nullptr), E_FAIL);
    // The log was cleared after the successful message, so an entry here could only come from one
    // of the three null devices.
    QVERIFY(!Log().Has("alarm:DiscoveryDevice"));
  }

  // Both devices have the same type and differ only in their IsStandaloneItem() answer, so the
  // different outcomes follow from that answer.
  void aDisconnectClosesAStandaloneTabAndOnlyMarksOthers() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto alone = std::make_shared<StandaloneDevice>("Alone", 7, true);
    auto member = std::make_shared<StandaloneDevice>("Member", 7, false);
    QVERIFY(frame.LoadDevice(alone, true, -1));
    QVERIFY(frame.LoadDevice(member, true, -1));
    Log().Clear();
    QCOMPARE(Send(frame, vkmsg::UM_DEVICE_DISCONNECT, alone), 0);
    // The device hears that it is offline before its view closes, and OnDeviceDisconnect comes
    // last, when the child frame is already destroyed.
    QVERIFY2(Log().InOrder({"alarm:SetDeviceDisconnect", "device:Offline:Alone", "ui:ViewClose:Alone",
                            "frame:destroyed:Alone", "ui:OnDeviceDisconnect"}),
             Log().Text().c_str());
    QVERIFY(!frame.GetDeviceChildFrame(alone));
    QVERIFY(!alone->IsActive());
    Log().Clear();
    QCOMPARE(Send(frame, vkmsg::UM_DEVICE_DISCONNECT, member), 0);
    // For a member the frame gets SetDeviceDisconnect where the standalone one was destroyed, and
    // the tab can still be found afterwards.
    QVERIFY2(Log().InOrder({"alarm:SetDeviceDisconnect", "ui:ViewClose:Member", "frame:SetDeviceDisconnect:Member",
                            "ui:OnDeviceDisconnect"}),
             Log().Text().c_str());
    QVERIFY(frame.GetDeviceChildFrame(member));
  }

  // One message for the chassis must also reach the tab of its child. The card is therefore added
  // to the chassis before either is loaded, and no message is sent for the card itself.
  void aReconnectConnectsTheFrameAndRefreshesItsTab() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto chassis = MakeDevice("Chassis", 34);
    auto card = MakeDevice("Card", 2);
    chassis->AddChildDevice(card);
    QVERIFY(frame.LoadDevice(chassis, true, -1));
    QVERIFY(frame.LoadDevice(card, true, -1));
    Log().Clear();
    QCOMPARE(Send(frame, vkmsg::UM_DEVICE_RECONNECT, chassis), 0);
    QVERIFY2(Log().InOrder({"ui:ViewReconnect:Chassis", "alarm:SetDeviceConnect", "frame:SetDeviceConnect:Chassis",
                            "frame:SetDeviceConnect:Card", "frame:RefreshWndForAuth", "ui:OnDeviceReconnect"}),
             Log().Text().c_str());
    QCOMPARE(Log().Count("ui:ViewReconnect:Chassis"), 1);
    // One refresh for each open tab, the chassis and the card, makes 2, while ViewReconnect above
    // runs once for the chassis alone.
    QCOMPARE(Log().Count("frame:RefreshWndForAuth"), 2);
  }

  void replacingABoardByAnEqualOneKeepsObjectItemAndFrame() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto chassis = MakeDevice("Chassis", 34);
    auto slot = std::make_shared<StandaloneDevice>("Slot", 2, false);
    chassis->AddChildDevice(slot);
    frame.GetDeviceViewPane()->InsertDeviceItem(slot);
    QVERIFY(frame.LoadDevice(slot, true, -1));
    // Set inactive by hand, so the check after the message shows that the replacement made the
    // slot active again.
    slot->SetActive(false);
    Log().Clear();
    // The notice names the same object as old and new, which is the case of an equal board: the
    // object, its tree item and its tab all have to survive.
    QCOMPARE(platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_REPLACE, 0, 0,
                                   platform::MakePayload(DeviceReplaceNotice{slot, slot})),
             0);
    QVERIFY(slot->IsActive());
    QVERIFY2(Log().InOrder({"ui:SameDevReplaceUIHandle", "alarm:ReplaceSameDevice", "device:DeviceOnline:Slot",
                            "frame:SetDeviceConnect:Slot"}),
             Log().Text().c_str());
    QVERIFY(frame.GetDeviceChildFrame(slot));
    QVERIFY(frame.GetDeviceViewPane()->FindItem(slot));
    // Two devices that are not both slots change nothing.
    Log().Clear();
    auto other = MakeDevice("Other", 7);
    QCOMPARE(platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_REPLACE, 0, 0,
                                   platform::MakePayload(DeviceReplaceNotice{slot, other})),
             E_FAIL);
    // An empty log shows that the pair is refused before any recorder is called, not undone
    // afterwards.
    QVERIFY(Log().calls.empty());
  }

  void replacingABoardByADifferentOneDropsTheOldObjectAfterItsFrame() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto chassis = MakeDevice("Chassis", 34);
    auto old = std::make_shared<StandaloneDevice>("Old card", 2, false);
    chassis->AddChildDevice(old);
    // Set on the old card only; the new card must take the setting over, as checked at the end.
    old->SetAutoRestore(true);
    frame.GetDeviceViewPane()->InsertDeviceItem(old);
    QVERIFY(frame.LoadDevice(old, true, -1));
    std::vector<CVkDevicePtr> restored;
    // The starter only collects the devices it is given, so the test can count the restores.
    frame.SetAutoRestoreStarter([&restored](const CVkDevicePtr& d) { restored.push_back(d); });
    // Watches the old card without keeping it alive.
    std::weak_ptr<CVkDevice> oldWeak = old;
    auto card = std::make_shared<StandaloneDevice>("New card", 2, false);
    Log().Clear();
    {
      // The test's own reference moves into the notice, and so out of its hands. If the card is
      // still alive later, something other than this function's variables holds it.
      CVkDevicePtr released = std::move(old);
      QCOMPARE(platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_REPLACE, 0, 0,
                                     platform::MakePayload(DeviceReplaceNotice{std::move(released), card})),
               0);
    }
    // The old tab is destroyed only after the new card is online, so the old object has to stay
    // valid until then.
    QVERIFY2(Log().InOrder({"ui:UnSameDevReplaceUIHandle", "alarm:ReplaceUnSameDevice", "device:Offline:Old card",
                            "device:DeviceOnline:New card", "frame:destroyed:Old card"}),
             Log().Text().c_str());
    // No event loop runs here, so objects passed to deleteLater() would remain, along with any
    // reference they hold to the old card. This call deletes them before the weak pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto& [type, ui] : t.ui) ui->ClearCalls();  // the recorder's own references
    QVERIFY(oldWeak.expired());
    CVkDeviceList children;
    chassis->GetChildren(children);
    // One child, not two: the new card takes the old one's place instead of being added beside it.
    QCOMPARE(children.size(), size_t(1));
    QCOMPARE(children[0], CVkDevicePtr(card));
    QCOMPARE(card->GetParent(), CVkDevicePtr(chassis));
    QVERIFY(card->IsAutoRestore());
    QCOMPARE(restored.size(), size_t(1));
    QCOMPARE(restored[0], CVkDevicePtr(card));
    QVERIFY(frame.GetDeviceViewPane()->FindItem(card));
  }

  void anIPChangeToTheSameAddressLogsNoEventButDisconnectsTheViews() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto device = MakeDevice("Router", 7);
    QVERIFY(frame.LoadDevice(device, true, -1));
    const std::string ip = device->GetIPAddress();
    // The first pass reports the current address as the old one and expects no IPChanged entry;
    // the second reports a different one and expects it. The tab is loaded once, so the second
    // pass also shows that it survived the first.
    for (const std::string& old : {ip, std::string("10.9.9.9")}) {
      Log().Clear();
      QCOMPARE(platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_IP_CHANGED, 0, 0,
                                     platform::MakePayload(DeviceIPChangedNotice{device, old})),
               0);
      QCOMPARE(Log().Has("alarm:IPChanged:10.9.9.9"), old != ip);
      QVERIFY2(Log().InOrder({"frame:SetDeviceDisconnect:Router", "ui:ViewClose:Router", "ui:OnDeviceDisconnect"}),
               Log().Text().c_str());
    }
  }

  // The same two messages are sent for two controllers that differ only in their status word, and
  // the alarm codes follow from that word.
  void aFailedPingNamesTheControllerThatStoppedAnswering() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    auto pair = MakeDevice("Pair", 7);
    QVERIFY(frame.LoadDevice(pair, true, -1));
    struct Case {
      uint32_t status;
      int32_t pingFailed;
      int32_t standby;
    };
    // With P2_STATUS_PRIMARY set, a failed ping gives 400001 and a discovered standby 400007; with
    // a status of 0 the codes are 400002 and 400008.
    for (const Case& c : {Case{P2_STATUS_PRIMARY, 400001, 400007}, Case{0, 400002, 400008}}) {
      auto controller = std::make_shared<CVkP2Controller>();
      controller->SetStatusWord(c.status);
      // The alarm is raised for the parent, so the controller must belong to the pair before the
      // message is sent. The check on the inserted record expects the pair, not the controller.
      pair->AddChildDevice(controller);
      Log().Clear();
      // This list is separate from Log(); without clearing it, the second pass would find two
      // records instead of one.
      t.alarms.inserted.clear();
      QCOMPARE(Send(frame, vkmsg::UM_P2_REQUEST_PING_FAILED, controller, 9), 0);
      // The lParam of 9 comes back as the last part of the refresh entry. The number before it is
      // written in decimal, so 0x11111115 appears as 286331157.
      QVERIFY2(Log().InOrder({"alarm:InsertAlarm:" + std::to_string(c.pingFailed),
                              "frame:RefreshViewP2:" + std::to_string(0x11111115) + ":9"}),
               Log().Text().c_str());
      QCOMPARE(t.alarms.inserted.size(), size_t(1));
      QCOMPARE(t.alarms.inserted[0]->device, CVkDevicePtr(pair));
      QCOMPARE(t.alarms.inserted[0]->code, int32_t(c.pingFailed));
      QCOMPARE(Send(frame, vkmsg::UM_P2_DISCOVER_STANDBY, controller), 0);
      QVERIFY(Log().Has("alarm:InsertAlarm:" + std::to_string(c.standby)));
      // Leaves the pair without a controller, so the next pass again has exactly one child to deal
      // with.
      pair->RemoveChildDevice(controller.get());
    }
  }

  void recordsWithoutADeviceAreFreed() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    const platform::HWND w = frame.GetSafeHwnd();
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_REFRESH, 0, 0, platform::MakePayload(WenParaNotice{nullptr, "a", "b"})),
             E_FAIL);
    // An empty P2 record returns 0, unlike the other records without a device in this slot, which
    // return E_FAIL.
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_P2_REFRESH, 0, 0, platform::MakePayload(P2RefreshNotice{})), 0);
    // Here the payload itself is absent, not just the device inside it.
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_REFRESH, 0, 0), E_FAIL);
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_SET_ALARM_STATUS, 0, 0, platform::MakePayload(DeviceRef{})), E_FAIL);
    // A Wen report reaches the device's frame.
    auto slot = MakeDevice("Slot", 2);
    // The report is passed on to the device's child frame, so a tab must be open for the entry
    // below to appear.
    QVERIFY(frame.LoadDevice(slot, true, -1));
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_REFRESH, 0, 0, platform::MakePayload(WenParaNotice{slot, "0x10", "5"})),
             0);
    QVERIFY(Log().Has("frame:RefreshViewWen:0x10=5"));
    QCOMPARE(Send(frame, vkmsg::UM_ALARM_NOTIFIED, slot), 0);
    QVERIFY(Log().Has("frame:RefreshViewTree"));
    // Text from a transport without a console goes with the message.
    VkProtocol::COMM_RECV_CHAR text;
    // The length is set by hand and has to match the text, three characters here.
    text.length = 3;
    text.text = "abc";
    QCOMPARE(platform::SendMessage(w, vkmsg::UM_COMM_RECV_CHAR, 0, 0, platform::MakePayload(std::move(text))), 0);
  }

  void theFlashFollowsTheAlarmPane() {
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    // The frame is called directly, with no alarm raised. The state keeps the number it was given,
    // 5, until StopFlashing() sets it to 0.
    frame.ShowAlarmFloat(5);
    QCOMPARE(frame.GetFlashState(), 5);
    frame.StopFlashing();
    QCOMPARE(frame.GetFlashState(), 0);
  }
};

VK_SHELL_TEST_MAIN(TestDeviceEvents)
#include "test_device_events.moc"
