// The main frame's window messages: the simple handlers, the status text from
// a worker thread, records of messages without a device, and USB bridges
// coming and going.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QtTest>
#include <thread>

#include "../uiinterfaces/FakeUIInterface.h"
#include "ShellTestSupport.h"
#include "platform/usb/UsbDevices.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "QtWait.h"

namespace {

constexpr platform::LRESULT kFail = static_cast<platform::LRESULT>(E_FAIL);

// The payload carries its own device reference, which has to be gone again once the message is
// handled. The use count check in simpleHandlers relies on that.
std::unique_ptr<platform::Payload> DevicePayload(const CVkDevicePtr& device) {
  return platform::MakePayload(DeviceRef{device});
}

// A device named after a USB port that records the unplug of its bridge.
class PortDevice : public vktest::FakeDevice {
 public:
  PortDevice(std::string guid, int32_t type, std::string key, bool active)
      : FakeDevice(std::move(guid), type), key_(std::move(key)) {
    SetActive(active);
  }
  // The key is the port name, such as "USBXPress 2", by which the frame matches a device to a
  // bridge.
  std::string GetKeyValue() const override { return key_; }
  // Counting instead of setting a flag lets the test tell one notification from a repeated one.
  void OnUSBMemberRemoved() override { ++unplugged; }
  int unplugged = 0;

 private:
  std::string key_;
};

platform::usb::ScriptedUsbBackend::Device Bridge() { return {"13A2", "1000"}; }

}  // namespace

class TestMessages : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>"); }

  void simpleHandlers() {
    vkui::ModalRecorder boxes;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    const platform::HWND hwnd = frame.GetSafeHwnd();
    auto device = vktest::MakeDevice("{DEV}", 7);
    // One row per message. The payload is a factory because the message consumes what it is given;
    // a null factory sends no record, and a null check leaves the result as the sole expectation.
    struct Case {
      const char* what;
      uint32_t msg;
      platform::WPARAM wParam;
      std::function<std::unique_ptr<platform::Payload>()> payload;
      platform::LRESULT result;
      std::function<bool()> check;
    };
    // The rows run in order on one frame and build on each other: "progress hidden" proves
    // something just because the row before it showed the bar.
    const Case cases[] = {
        {"status text", vkmsg::UM_SET_STATUS_TEXT, 0,
         [] { return platform::MakePayload(std::string("Loading parameters...")); }, 0,
         [&] { return frame.GetStatusPaneText() == "Loading parameters..."; }},
        {"progress position", vkmsg::UM_SET_PROGRESS_POS, 42, nullptr, 0,
         [&] { return frame.GetProgressControl()->value() == 42; }},
        {"progress shown", vkmsg::UM_SET_PROGRESS_VISIBLE, 1, nullptr, 0,
         [&] { return !frame.GetProgressControl()->isHidden(); }},
        {"progress hidden", vkmsg::UM_SET_PROGRESS_VISIBLE, 0, nullptr, 0,
         [&] { return frame.GetProgressControl()->isHidden(); }},
        {"view opened", vkmsg::UM_DEVICE_VIEW_OPENED, 0, [&] { return DevicePayload(device); }, 0, nullptr},
        {"remove device", vkmsg::UM_REMOVE_DEVICE, 0, [&] { return DevicePayload(device); }, 0, nullptr},
        {"alarm status", vkmsg::UM_SET_ALARM_STATUS, 0, [&] { return DevicePayload(device); }, 0, nullptr},
        {"alarm status without device", vkmsg::UM_SET_ALARM_STATUS, 0, nullptr, kFail, nullptr},
        {"item refresh", vkmsg::UM_DEVICE_ITEM_REFRESH, 0, [&] { return DevicePayload(device); }, 0, nullptr},
        {"device title", vkmsg::UM_FRESH_DEVICE_TITLE, 0, [&] { return DevicePayload(device); }, 0, nullptr},
        {"standby configuration", vkmsg::UM_STANDBY_CONFIG_INVALID, 0, nullptr, 0,
         [&] {
           // The emptiness test comes first because back() on an empty list is undefined. The last
           // box is the one this message raised.
           return !boxes.Boxes().empty() &&
                  boxes.Boxes().back().text ==
                      "An invalid configuration prevents the standby controller from becoming active. ";
         }},
        {"refresh without device", vkmsg::UM_REFRESH, 0,
         [] {
           return platform::MakePayload(WenParaNotice{nullptr, "0x1001", "5"});
         },
         kFail, nullptr},
        // A record without a device ends the handler with 0 (the record freed).
        {"P2 refresh without device", vkmsg::UM_P2_REFRESH, 0,
         [] {
           return platform::MakePayload(P2RefreshNotice{nullptr, 3, 1, 2});
         },
         0, nullptr},
        {"P2 refresh without record", vkmsg::UM_P2_REFRESH, 0, nullptr, kFail, nullptr},
        {"default layout command", vkmsg::WM_COMMAND, CMainFrame::ID_WINDOW_DEFAULT_LAYOUT, nullptr, 0,
         [&] { return !frame.GetSpecificPane(51)->isHidden(); }},
        {"unknown number", 0x4FF, 0, [] { return platform::MakePayload(std::string("x")); }, 0, nullptr},
    };
    // Pane 51 is closed beforehand, so that the default layout row can pass only if the command
    // brings it back.
    frame.GetSpecificPane(51)->close();
    for (const Case& c : cases) {
      auto payload = c.payload ? c.payload() : nullptr;
      // SendMessage returns the handler's result directly, so the checks below can run without
      // turning the event loop.
      platform::LRESULT r = platform::SendMessage(hwnd, c.msg, c.wParam, 0, std::move(payload));
      QVERIFY2(r == c.result, c.what);
      if (c.check) QVERIFY2(c.check(), c.what);
    }
    // The test's own pointer must be the last one left. A handler or payload that held on to the
    // device would raise the count above 1.
    QCOMPARE(device.use_count(), 1L);  // no handler keeps the device
    shelltest::SaveShot(&frame, "shell_messages");
  }

  void recordsOfPostedMessagesWithoutDeviceAreFreed() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    const platform::HWND hwnd = rig.frame->GetSafeHwnd();
    // Several rounds with both record types put more than one message in the queue before it is
    // drained. The null device takes the handlers down their early exits.
    for (int i = 0; i < 3; ++i) {
      QVERIFY(platform::PostMessage(hwnd, vkmsg::UM_REFRESH, 0, 0,
                                    platform::MakePayload(WenParaNotice{nullptr, "Alias", std::string(64, 'x')})));
      QVERIFY(platform::PostMessage(hwnd, vkmsg::UM_P2_REFRESH, 0, 0,
                                    platform::MakePayload(P2RefreshNotice{nullptr, 1, 2, 3})));
    }
    // Posted messages wait in the queue, so the six records reach their handlers here.
    QCoreApplication::processEvents();
    // And those still queued when the frame goes are freed with it.
    QVERIFY(
        platform::PostMessage(hwnd, vkmsg::UM_REFRESH, 0, 0, platform::MakePayload(WenParaNotice{nullptr, "a", "b"})));
    // The frame is destroyed with a record still queued. After that the window handle is dead and
    // posting to it has to report failure.
    rig.frame.reset();
    QVERIFY(!platform::PostMessage(hwnd, vkmsg::UM_REFRESH, 0, 0, nullptr));
    // Another turn of the event loop shows that nothing left over from the dead frame is
    // delivered.
    QCoreApplication::processEvents();
  }

  void viewClosedRestoresThePlainTitleForTheLastTab() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QMdiSubWindow* one = frame.GetMdiArea()->addSubWindow(new QWidget);
    QMdiSubWindow* two = frame.GetMdiArea()->addSubWindow(new QWidget);
    frame.setWindowTitle("Vorlign - Controller A");
    // With two tabs open the closing message must leave the title alone, as another device view
    // may still own it.
    platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_VIEW_CLOSED);
    QCOMPARE(frame.windowTitle(), QString("Vorlign - Controller A"));  // two tabs open
    // Deleting the window directly takes it out of the MDI area at once, so the next message finds
    // a single tab.
    delete two;
    platform::SendMessage(frame.GetSafeHwnd(), vkmsg::UM_DEVICE_VIEW_CLOSED);
    QCOMPARE(frame.windowTitle(), QString("Vorlign"));
    delete one;
  }

  // Bridges plugged and unplugged: ports an active device already uses start
  // no discovery (the Bremt pairs excepted); an unplugged port stops its
  // discovery and reaches the pair that used it.
  void usbBridgesComingAndGoing() {
    // The backend is declared before the scope that installs it, so it outlives the scope.
    platform::usb::ScriptedUsbBackend usb;
    platform::usb::ScopedBackend scope(usb);
    vktest::RegistryScope registry;
    // A USB device with other ids is present but isn't a bridge, so the list of known ports has to
    // stay empty.
    usb.SetDevices({{"1234", "5678"}});
    std::vector<uint32_t> known;
    CVkDBHarnwell::GetAllUSBXPressPorts(known);
    QVERIFY(known.empty());

    auto inUse = std::make_shared<PortDevice>("{BOX}", 7, "usbxpress 1", true);  // any letter case
    // An inactive device doesn't hold its port: port 3 is still probed even though this one is
    // named after it.
    auto idle = std::make_shared<PortDevice>("{OLD}", 7, "USBXPress 3", false);
    // Types 21 and 22 are the exempted pair. Both are active on ports 2 and 4, yet discovery has
    // to start there. The differing case of "USBXPRESS 4" must not matter either.
    auto pairOne = std::make_shared<PortDevice>("{PAIR1}", 21, "USBXPress 2", true);
    auto pairTwo = std::make_shared<PortDevice>("{PAIR2}", 22, "USBXPRESS 4", true);
    for (const auto& d : {inUse, idle, pairOne, pairTwo}) CVkDBHarnwell::GetInstance()->AppendDevice(d);

    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    shelltest::FakeDiscovery* serial = rig.kinds[VkDiscovery::DISCOVERY_WENP_SERIALPORT];
    QVERIFY(serial);

    // Ports 1 to 4 appear (0 is no bridge).
    usb.SetDevices({{"1234", "5678"}, Bridge(), Bridge(), Bridge(), Bridge()});
    // Firing the hot plug source makes the frame compare the present ports with those it knew. The
    // event loop then delivers what was posted.
    rig.hotPlug->Fire();
    QCoreApplication::processEvents();
    // Port 1 is missing because an active device of an ordinary type uses it. Port 3 has only an
    // idle device, and 2 and 4 belong to the pair.
    QCOMPARE(serial->startedPorts, (std::vector<uint16_t>{2, 3, 4}));

    // Nothing changed: nothing happens.
    rig.hotPlug->Fire();
    QCoreApplication::processEvents();
    QCOMPARE(serial->startedPorts.size(), size_t(3));

    // Ports 2 and 4 go; 2 is still being discovered, 4 is not.
    serial->probing.erase(4);
    // The list keeps its positions, so ports 1 and 3 stay. Position 2 now has a different second
    // id, and position 4 has the third field set; neither counts as a usable bridge any more.
    usb.SetDevices({{"1234", "5678"}, Bridge(), {"13a2", "1001"}, Bridge(), {"13A2", "1000", true}});
    rig.hotPlug->Fire();
    QCoreApplication::processEvents();
    // Only port 2 was still being probed, so it is the only one stopped, while both halves of the
    // pair hear of the unplug whether or not a probe was running.
    QCOMPARE(serial->stoppedPorts, std::vector<uint16_t>{2});
    QCOMPARE(pairOne->unplugged, 1);
    QCOMPARE(pairTwo->unplugged, 1);
    // Ports 1 and 3 never went away, so the devices named after them must not be told anything.
    QCOMPARE(inUse->unplugged + idle->unplugged, 0);
  }

  void statusTextFromAWorkerThread() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame* frame = rig.frame.get();
    std::thread worker([frame] {
      for (int i = 0; i <= 100; ++i) frame->SetStatusText("Loading menu " + std::to_string(i));
    });
    // The worker is joined before the event loop turns, so it must be able to finish without the
    // main thread serving it. A SetStatusText that waited for the main thread would hang here.
    worker.join();
    // The last of the 101 texts must win, which also shows that they are applied in the order they
    // were sent.
    VK_TRY_COMPARE(frame->GetStatusPaneText(), QString("Loading menu 100"));
  }
};

VK_SHELL_TEST_MAIN(TestMessages)
#include "test_messages.moc"
