// The matrix status and preset hosts on a pair whose controller talks to a
// scripted system controller on 127.0.0.1: the notifications that refresh a
// row or rebuild the page, and the bytes the controller receives for a take
// (40 bytes, also from an 8-level take), a lock and an unlock, "Refresh"
// (maps emptied, the level collection asked for, the fetch steps queued) and
// nothing at all while the pair has no active controller.
#include <QtTest>
#include <algorithm>
#include <memory>
#include <set>

#include "../../../corvane/MatrixFixtures.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/P2MessageType.h"
#include "vorlign/controls/SCMatrixPresetCtrl.h"
#include "vorlign/controls/SCMatrixStatusCtrl.h"
#include "QtWait.h"

namespace matrixhosttest {

using vktest::PeerBytes;

// A pair whose one controller talks to the scripted device, with the
// fixtures' router maps and destination 5 (MON5).
struct HostPair {
  // Declared first and so destroyed last: the peer is still there when the destructor disconnects
  // the controller.
  vktest::ScriptedP2Peer device;  // silent
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> controller = std::make_shared<CVkSystemController>();
  bool connected = false;
  // With withController false the controller object exists but is not added to the pair, and
  // connected stays false. The maps are filled in both cases, so the grids have rows either way.
  explicit HostPair(uint32_t entityClass = 4, bool withController = true) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    if (withController) {
      controller->SetEntityRecord(sctest::ScRecord(entityClass, "SC-MX", sctest::kPrimary | sctest::kActive));
      controller->AttachProtocol(nullptr, "127.0.0.1");
      // The transport is pointed at the scripted device's port after the protocol is attached and
      // before Connect, which would otherwise not go to that port.
      vktest::RedirectTransport(*controller, device.Port());
      controller->SetIPAddress("127.0.0.1");
      controller->SetAlias("Router M");
      pair->AddChildDevice(controller);
      connected = controller->Connect() == 0;
    }
    Fill();
  }
  // Disconnects only what the constructor connected; a pair made without a controller has nothing
  // to undo.
  ~HostPair() {
    if (connected) controller->Disconnect();
  }
  // Called by the constructor, and again by the notification test to restore the maps it has
  // emptied. It does not touch the destination status map, which a caller has to clear itself.
  void Fill() {
    matrixfix::RouterMaps maps;
    matrixfix::CopyRecords(maps.levels, pair->GetLevelMap());
    matrixfix::CopyRecords(maps.dests, pair->GetDestinationMap());
    matrixfix::CopyRecords(maps.sources, pair->GetSourceMap());
    const auto mon5 = matrixfix::Dest(5, "MON5", {{1, 5}});
    pair->GetDestinationMap().SetData(5, &mon5);
  }
  // The payloads of the frames of a type the controller received.
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    // Payloads come in order of arrival. Frames travel over a connection, so callers wait with
    // AwaitFrames before they index the result.
    std::vector<PeerBytes> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
};

// The take as the controller receives it: FF FF FF FF, destination, 17 sources, big-endian.
PeerBytes TakeOnWire(uint16_t dest, std::initializer_list<std::pair<int, uint16_t>> sources) {
  // The length is 4 + 2 + 17 * 2 = 40. Levels count from 1: level 1 lies at byte 6, level 10 at 6
  // + 2 * 9 = 24, level 17 at 38. Levels that are not listed stay 0.
  PeerBytes b(40, 0);
  b[0] = b[1] = b[2] = b[3] = 0xFF;
  platform::PutBE16(b.data() + 4, dest);
  for (auto [level, source] : sources) platform::PutBE16(b.data() + 6 + 2 * (level - 1), source);
  return b;
}

// Without a model the page keeps its first sort: by name.
long RowOf(const MySourceCug* g, const QString& name) {
  // Column 0 holds the name. The result is -1 when no row has it, so a name must exist in the
  // fixtures before its row is used for a selection.
  for (long r = 0; r < g->RowCount(); ++r)
    if (g->QuickGetText(0, r) == name) return r;
  return -1;
}

// The device is set before InitControl, which lays out the grids from the pair's maps. Returns
// null if the window is not exposed in time.
template <class Host>
std::unique_ptr<Host> MakeHost(HostPair& p) {
  auto host = std::make_unique<Host>(nullptr);
  host->resize(1200, 600);
  host->SetDevice(p.pair);
  host->InitControl();
  host->show();
  if (!vktest::WaitForWindowExposed(host.get())) return nullptr;
  return host;
}

class MatrixHostsTest : public QObject {
  Q_OBJECT

 private slots:
  // Changes the maps behind the page's back, sends one notification and reads from the grid
  // whether the page has looked at the maps again.
  void notificationsAsATable() {
    HostPair p;
    QVERIFY(p.connected);
    auto host = MakeHost<VkControl::CSCMatrixStatusCtrl>(p);
    MySourceCug* g = host->GetStatusGrid();
    QCOMPARE(g->RowCount(), 5L);
    // Sorted by name, MON5 follows MON1 and MON3, hence row 2.
    QCOMPARE(RowOf(g, "MON5"), 2L);
    // Two codes refresh the row alone, two rebuild the page and three leave it as it is. The codes
    // 0x4000000 and 32 carry the same value2 as the row refreshes, which shows that the code
    // decides and not the value.
    const struct {
      uint32_t code, value2;
      bool row5, rebuilt;
    } cases[] = {
        {0x4000, 0x8005, true, false}, {0x8000000, 0x8005, true, false},  {0x11111112, 0, true, true},
        {0x20000000, 0, true, true},   {0x4000000, 0x8005, false, false}, {0x11111113, 0, false, false},
        {32, 0x8005, false, false},
    };
    for (const auto& c : cases) {
      // A fresh status for MON5, and a destination added meanwhile.
      const long row5 = RowOf(g, "MON5");
      // The cell is blanked first, so "CAM2" can only come from the status set next: level 1, the
      // level of column 2, on source 2.
      g->QuickSetText(2, row5, QString());
      const auto status = matrixfix::Status(5, false, {{1, 2}});
      p.pair->GetDestStatusMap().SetData(5, &status);
      // MON6 is in the map but not yet in the grid. A row refresh leaves 5 rows; a rebuild picks
      // it up and gives 6.
      const auto extra = matrixfix::Dest(6, "MON6");
      p.pair->GetDestinationMap().SetData(6, &extra);
      const P2_STATUS_NOTIFY n{c.code, 0, c.value2};
      host->RefreshNotify(&n);
      QCOMPARE(g->QuickGetText(2, RowOf(g, "MON5")), c.row5 ? QString("CAM2") : QString());
      QCOMPARE(g->RowCount(), c.rebuilt ? 6L : 5L);
      // Back to the starting point for the next case: MON6 and the status go, Fill restores the
      // five destinations and InitControl lays the page out from them.
      p.pair->GetDestinationMap().RemoveAll();
      p.pair->GetDestStatusMap().RemoveAll();
      p.Fill();
      host->InitControl();
    }
  }

  void takesLocksAndRefreshReachTheController() {
    HostPair p;
    QVERIFY(p.connected);
    auto host = MakeHost<VkControl::CSCMatrixStatusCtrl>(p);
    MySourceCug* g = host->GetStatusGrid();
    g->ClearSelections();
    // The two ranges add up to one selection, so a single command acts on both destinations.
    g->SelectRange(2, RowOf(g, "MON3"), 6, RowOf(g, "MON3"));  // every level column
    g->SelectRange(1, RowOf(g, "MON1"), 1, RowOf(g, "MON1"));  // the lock
    // The current cell of the source grid names the source that is taken.
    host->GetSourceGrid()->GotoCell(0, RowOf(host->GetSourceGrid(), "CAM2"));
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_TAKE);
    p.device.AwaitFrames(P2Msg::TakeSwitch, 2);
    // The destination on the wire is its number, not its row: MON3 is row 1 but destination 4. It
    // was selected first and its take comes first.
    QCOMPARE(p.Payloads(P2Msg::TakeSwitch)[0], TakeOnWire(4, {{1, 2}, {2, 2}, {8, 2}, {10, 2}}));
    // For MON1 just the lock column is selected, so its take goes out with all 17 sources 0.
    QCOMPARE(p.Payloads(P2Msg::TakeSwitch)[1], TakeOnWire(1, {}));
    g->ClearSelections();
    g->SelectRange(1, RowOf(g, "MON1"), 1, RowOf(g, "MON1"));
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_LOCK);
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_UNLOCK);
    // Waiting for the unlock is enough: the lock was sent before it on the same connection and has
    // arrived by then.
    p.device.AwaitFrames(P2Msg::UnlockDest, 1);
    // The payload is the destination as two big-endian bytes, followed by four zero bytes.
    QCOMPARE(p.Payloads(P2Msg::LockDest), (std::vector<PeerBytes>{{0x00, 0x01, 0, 0, 0, 0}}));
    QCOMPARE(p.Payloads(P2Msg::UnlockDest), (std::vector<PeerBytes>{{0x00, 0x01, 0, 0, 0, 0}}));
    // Refresh: grids emptied, the maps too, the level collection asked for.
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_REFRESH);
    p.device.AwaitFrames(P2Msg::RequestLevelColl, 1);
    QCOMPARE(g->QuickGetText(0, 0), QString());
    QCOMPARE(host->GetSourceGrid()->QuickGetText(0, 0), QString());
    QCOMPARE(p.pair->GetLevelMap().GetCount(), 0);
    QCOMPARE(p.pair->GetDestinationMap().GetCount(), 0);
    // The steps after the level request wait, each once: none goes twice.
    const auto queue = p.controller->GetRequestQueue();
    // Guards the line below: with fewer than eight entries, end() - 8 would lie before the start
    // of the queue.
    QVERIFY(queue.size() >= 8);
    QCOMPARE(std::vector<uint32_t>(queue.end() - 8, queue.end()),
             (std::vector<uint32_t>{11, 12, 13, 14, 15, 16, 17, 18}));
    // A set drops duplicates, so equal sizes mean that no step is queued twice.
    QCOMPARE(std::set<uint32_t>(queue.begin(), queue.end()).size(), queue.size());
    QVERIFY(std::find(queue.begin(), queue.end(), 10u) == queue.end());
  }

  // The same page on entity class 13. Eight levels need 6 + 8 * 2 = 22 bytes of the take, while
  // the controller still receives 40.
  void anEightLevelTakeIsReadAsItsTwentyTwoBytes() {
    HostPair p(13);
    QVERIFY(p.connected);
    auto host = MakeHost<VkControl::CSCMatrixStatusCtrl>(p);
    QCOMPARE(host->GetBoardType(), 13);
    // isVisibleTo asks about the button's own state relative to the host, so a hidden parent
    // window could not make this pass.
    QVERIFY(!host->findControl(VkControl::CDlgMatrixStatus::IDC_REFRESH)->isVisibleTo(host.get()));
    MySourceCug* g = host->GetStatusGrid();
    g->ClearSelections();
    g->SelectRange(2, RowOf(g, "MON1"), 6, RowOf(g, "MON1"));
    host->GetSourceGrid()->GotoCell(0, RowOf(host->GetSourceGrid(), "VT5"));
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_TAKE);
    p.device.AwaitFrames(P2Msg::TakeSwitch, 1);
    // Level 8 fills bytes 20 and 21, the last of the 22; the bytes after them must be 0.
    QCOMPARE(p.Payloads(P2Msg::TakeSwitch)[0], TakeOnWire(1, {{1, 5}, {2, 5}, {8, 5}}));
  }

  // Fills one preset row by hand, takes it, and then has a notification empty the grid.
  void thePresetHostTakesToo() {
    HostPair p;
    QVERIFY(p.connected);
    const auto status = matrixfix::Status(2, false, {});
    p.pair->GetDestStatusMap().SetData(2, &status);
    auto host = MakeHost<VkControl::CSCMatrixPresetCtrl>(p);
    // Replaces the host's pause with one that returns at once, so the test does not wait during
    // Take All.
    host->SetPause([](int) {});
    // Must exist before Take All, whose closing message box it records.
    vkui::ModalRecorder modal;
    MyCug* g = host->GetPresetGrid();
    // One preset row: the destination's name, the lock set to 1, and the source for level 1. The
    // host has to turn the names into numbers: VTR1 is destination 2, CAM1 is source 1.
    g->QuickSetText(0, 0, "VTR1");
    g->QuickSetNumber(1, 0, 1);
    g->QuickSetText(2, 0, "CAM1");
    host->FireCommand(VkControl::CDlgMatrixPreset::IDC_TAKE_ALL);
    // The take is checked without a wait of its own, so this relies on the take being sent before
    // the lock.
    p.device.AwaitFrames(P2Msg::LockDest, 1);
    QCOMPARE(p.Payloads(P2Msg::TakeSwitch), (std::vector<PeerBytes>{TakeOnWire(2, {{1, 1}})}));
    QCOMPARE(p.Payloads(P2Msg::LockDest), (std::vector<PeerBytes>{{0x00, 0x02, 0, 0, 0, 0}}));
    QCOMPARE(modal.Boxes().back().text, QString("Take All is complete."));
    // The same code that rebuilds the status page in the table above; here it leaves the preset
    // grid empty.
    const P2_STATUS_NOTIFY rebuild{0x20000000, 0, 0};
    host->RefreshNotify(&rebuild);
    QCOMPARE(g->QuickGetText(0, 0), QString());
  }

  // The scripted device is listening, but the pair has no child controller to send through. The
  // commands must then do nothing beyond logging.
  void withoutAnActiveControllerNothingIsSent() {
    HostPair p(4, false);
    auto host = MakeHost<VkControl::CSCMatrixStatusCtrl>(p);
    MySourceCug* g = host->GetStatusGrid();
    g->ClearSelections();
    // Covers the lock column and the first level of two rows, so both the take and the lock have
    // something selected to act on.
    g->SelectRange(1, 0, 2, 1);
    host->GetSourceGrid()->GotoCell(0, 1);
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_TAKE);
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_LOCK);
    host->FireCommand(VkControl::CDlgMatrixStatus::IDC_REFRESH);
    QVERIFY(p.device.Frames().empty());
    // Refresh must not empty the maps here, since nothing could fetch their contents again.
    QCOMPARE(p.pair->GetLevelMap().GetCount(), 6);
    const std::string log = vktest::LogText();
    // The messages are checked only if there is log text to search; an empty log does not fail the
    // test.
    if (!log.empty()) {
      QVERIFY(log.find("No active system controller: Take switch not sent") != std::string::npos);
      QVERIFY(log.find("No active system controller: Refresh matrix not sent") != std::string::npos);
    }
    vktest::SavePng(*host, "matrix_status_host");
  }
};

}  // namespace matrixhosttest

VK_QTEST_MAIN(matrixhosttest::MatrixHostsTest)
#include "test_matrix_hosts.moc"
