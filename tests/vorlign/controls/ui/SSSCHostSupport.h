#pragma once
// A small-scale chassis for the host tests: its controller pair (entity
// class 9 or 13) on recording protocols, I/O boards, board records and
// sub-entity status records written byte by byte from their tables, a panel
// network, and a host page placed in a view as the factory places it, with
// its InitControl calls counted.
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../devices/SystemControllerTestSupport.h"
#include "vkdialog/DialogEx.h"
#include "vorlign/controls/P2Control.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "QtWait.h"

namespace ssschost {

using vktest::PeerBytes;

inline void Put16(uint8_t* p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v >> 8);
  p[at + 1] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Board data: id at 0, board type (32-bit) at 2, first input 6, first
// output 8, input count 10, output count 12, FPGA version bytes 278 and 279.
inline p2_present_board_data Board(uint16_t id, uint32_t type, uint16_t inputs, uint16_t outputs) {
  p2_present_board_data r{};
  Put16(r.bytes, 0, id);
  Put32(r.bytes, 2, type);
  Put16(r.bytes, 10, inputs);
  Put16(r.bytes, 12, outputs);
  r.bytes[278] = 0;
  r.bytes[279] = 9;
  return r;
}

// Board parameters: id at 0, board type (32-bit) at 2.
inline p2_present_board_parameter_data Parameters(uint16_t id, uint32_t type) {
  p2_present_board_parameter_data r{};
  Put16(r.bytes, 0, id);
  Put32(r.bytes, 2, type);
  return r;
}

// Sub-entity 1's status (id at 0): one power supply (status word at 5), one
// fan (151), two rails (88, 96), the temperature word at 221.
inline PeerBytes SubStatus(bool supplyGood, bool fanGood, bool railsGood, uint16_t temperature) {
  PeerBytes r(259, 0);
  r[1] = 1;
  r[2] = 2;
  r[88] = 0x80;
  r[96] = railsGood ? 0x80 : 0x40;
  r[3] = 1;
  r[5] = supplyGood ? 0x80 : 0x00;
  r[148] = 1;
  r[151] = fanGood ? 0x80 : 0x00;
  Put16(r.data(), 221, temperature);
  return r;
}

// The frames a recording protocol was sent since it was last cleared.
inline std::vector<std::pair<uint32_t, PeerBytes>> TakeSent(vktest::RecordingP2Protocol& p) {
  std::lock_guard<std::mutex> g(p.m);
  auto sent = std::move(p.sent);
  p.sent.clear();
  return sent;
}

// A chassis with a pair of the class: the primary unit active, the
// redundant one standby, each online or not, 64 x 32, two I/O boards.
struct Site {
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  sctest::RecordedMember primary, redundant;

  explicit Site(uint32_t entityClass, bool primaryOnline = true, bool redundantOnline = true) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    chassis->AddChildDevice(pair);
    const auto record = [&](const char* serial, uint32_t status) {
      p2_announce_data r = vktest::AnnounceRecord(entityClass, 2, serial, status);
      Put16(r.bytes, 78, 64);
      Put16(r.bytes, 80, 32);
      Put16(r.bytes, 86, 2);
      return r;
    };
    primary = sctest::AddMember(pair, record("SS-P", sctest::kPrimary | sctest::kActive), "10.0.0.5", primaryOnline);
    redundant =
        sctest::AddMember(pair, record("SS-R", sctest::kRedundant | sctest::kStandby), "10.0.0.6", redundantOnline);
    // Version entry 26: the CPLD version 7.
    const PeerBytes sub = sctest::SubInfo("SS", {{26, 0x0107}});
    for (auto* m : {&primary, &redundant}) m->controller->SetSubInfo(sub.data(), sub.size());
    pair->SetActive(true);
    chassis->SetIPAddress("10.0.0.5");
    chassis->SetActive(true);
    // The chassis's board 1 (type 53) and 2 records.
    PutBoard(Board(1, 53, 4, 4), 1);
    PutBoard(Board(2, 53, 4, 4), 2);
    PutParameters(Parameters(2, 53), 2);
  }
  void PutBoard(const p2_present_board_data& r, uint16_t key) { pair->GetBoardDataMap().SetData(key, &r); }
  void PutParameters(const p2_present_board_parameter_data& r, uint16_t key) {
    pair->GetBoardParameterMap().SetData(key, &r);
  }
  // The unit's sub-entity status record as the controller reports it.
  static void Report(sctest::RecordedMember& unit, const PeerBytes& status) {
    unit.protocol->Deliver(sctest::Frame(SCMsg::PresentSubentityStat, status));
  }
  std::shared_ptr<CVkSSSCSubBoard> AddBoard(int key, int type) {
    auto board = std::make_shared<CVkSSSCSubBoard>();
    board->SetBoardKey(key);
    board->SetBoardType(type);
    chassis->AddChildDevice(board);
    board->SetActive(true);
    return board;
  }
};

// A panel network on a recording protocol.
struct Network {
  std::shared_ptr<CVkDrelm> drelm = std::make_shared<CVkDrelm>();
  std::shared_ptr<vktest::RecordingP2Protocol> protocol = std::make_shared<vktest::RecordingP2Protocol>();
  Network() {
    drelm->SetEntityRecord(vktest::AnnounceRecord(3, 37, "NET-1", 0));
    drelm->SetIPAddress("10.0.0.40");
    protocol->connected = true;
    drelm->WireProtocol(*protocol);
    drelm->SetProtocol(protocol);
    drelm->SetActive(true);
  }
};

// A host whose InitControl calls are counted (RefreshNotify rebuilds through it).
template <class Host>
class Counted : public Host {
 public:
  using Host::Host;
  int inits = 0;
  void InitControl() override {
    ++inits;
    Host::InitControl();
  }
};

// A host in a view, bound and filled as the factory does it.
template <class Host>
struct Page {
  QWidget view;
  Counted<Host>* host = nullptr;
  bool shown = false;
  explicit Page(const CVkDevicePtr& device, QSize size = QSize(1100, 700)) {
    view.resize(size);
    host = new Counted<Host>(&view);
    host->SetDevice(device);
    host->InitControl();
    host->move(0, 0);
    view.show();
    shown = vktest::WaitForWindowExposed(&view);
  }
};

// What a page shows: an edit's text, a group's title, a control not hidden.
inline QString EditText(const QWidget* host, int id) {
  auto* e = qobject_cast<QLineEdit*>(vkui::FindControl(host, id));
  return e ? e->text() : QStringLiteral("<missing>");
}
inline QString GroupTitle(const QWidget* host, int id) {
  auto* g = qobject_cast<QGroupBox*>(vkui::FindControl(host, id));
  return g ? g->title() : QStringLiteral("<missing>");
}
inline bool Shown(const QWidget* host, int id) {
  QWidget* w = vkui::FindControl(host, id);
  return w && !w->isHidden();
}

// A row of a notification table: the host, its count of InitControl calls
// and the codes that rebuild it.
struct RebuildRow {
  const char* name;
  VkControl::IP2Control* host;
  const int* inits;
  std::vector<uint32_t> rebuilds;
};

// Hands every code to every host once built: a rebuild exactly for the
// row's codes. The first row and code that differ, or empty.
inline std::string RebuildMismatch(const std::vector<RebuildRow>& rows, const std::vector<uint32_t>& codes) {
  for (const RebuildRow& row : rows) {
    if (*row.inits != 1) return std::string(row.name) + " not built once";
    for (uint32_t code : codes) {
      const int before = *row.inits;
      const P2_STATUS_NOTIFY n{code, 0, 0};
      row.host->RefreshNotify(&n);
      const bool expected = std::find(row.rebuilds.begin(), row.rebuilds.end(), code) != row.rebuilds.end();
      if ((*row.inits - before == 1) != expected) return std::string(row.name) + " " + std::to_string(code);
    }
    row.host->RefreshNotify(nullptr);
  }
  return std::string();
}

}  // namespace ssschost
