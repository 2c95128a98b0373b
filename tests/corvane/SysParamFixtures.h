#pragma once
// Router databases for the system-parameter editors' tests, their system
// parameters written as the 455 bytes of the record (host order, at the
// record's offsets): name "STUDIO A", chop rate 12, KRL delay 10, sync
// references "SYNCA" (defined) and "SYNCB" (defined); port 1 YSM with
// requestor code 0, lock priority 300 and filter bit 31; port 2 P1E with
// requestor code 65535; port 3 empty; port 4 SMS7000 (protocol 5) with
// requestor code 0; port 5 P1E (checksum Kova, terminator CR, RS232, 9600,
// two stop bits, XON/XOFF); address 192.168.1.10/255.255.255.0 gateway
// 192.168.1.1, Telnet port 23. And editor subclasses that record their
// hooks, shown like a page and driven with keys, clicks and drop lists.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <array>
#include <cstring>
#include <memory>

#include "QtWait.h"
#include "RecordPageSupport.h"
#include "TestPictures.h"
#include "corvane/listeditors/DlgSysParamEditor.h"
#include "corvane/listeditors/DlgSysParamEditorSaltor3000.h"
#include "corvane/listeditors/StatusFilterDlg.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/StatusDisplay.h"

namespace systest {

using vktest::SaveShot;

constexpr size_t kPort = 54, kPortSize = 42;
// Offsets inside a port record.
constexpr size_t kProtocol = 4, kChecksum = 8, kTerminator = 12, kFilter = 16, kRequestor = 20, kLock = 22,
                 kPortType = 24, kSpeed = 28, kStopBits = 32, kFlow = 36;

struct SysBytes {
  std::array<uint8_t, 455> b{};
  void U8(size_t at, uint8_t v) { b[at] = v; }
  void U16(size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void U32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void Text(size_t at, const char* text) { std::memcpy(b.data() + at, text, std::strlen(text)); }
  void Address(size_t at, uint8_t a, uint8_t b1, uint8_t c, uint8_t d) {
    b[at] = 0;  // IPv4
    b[at + 1] = a;
    b[at + 2] = b1;
    b[at + 3] = c;
    b[at + 4] = d;
  }
  // protocol, checksum, terminator, filter, requestor, lock, type, speed, stop bits, flow
  void Port(int n, int32_t protocol, int32_t checksum, int32_t terminator, uint32_t filter, uint16_t requestor,
            uint16_t lock, int32_t type, int32_t speed, int32_t stop, int32_t flow) {
    const size_t p = kPort + kPortSize * static_cast<size_t>(n);
    U32(p + kProtocol, static_cast<uint32_t>(protocol));
    U32(p + kChecksum, static_cast<uint32_t>(checksum));
    U32(p + kTerminator, static_cast<uint32_t>(terminator));
    U32(p + kFilter, filter);
    U16(p + kRequestor, requestor);
    U16(p + kLock, lock);
    U32(p + kPortType, static_cast<uint32_t>(type));
    U32(p + kSpeed, static_cast<uint32_t>(speed));
    U32(p + kStopBits, static_cast<uint32_t>(stop));
    U32(p + kFlow, static_cast<uint32_t>(flow));
  }
};

inline SysBytes StandardBytes() {
  SysBytes s;
  s.Text(0, "STUDIO A");
  s.U16(32, 12);
  s.U16(34, 10);
  s.U8(36, 1);
  s.U8(37, 1);
  s.Text(38, "SYNCA");
  s.Text(46, "SYNCB");
  s.Port(0, 3, 3, 1, 0x80000000u, 0, 300, 1, 2, 1, 2);
  s.Port(1, 1, 2, 3, 0, 65535, 5, 2, 1, 2, 3);
  s.Port(2, 0, 0, 0, 0, 77, 0, 0, 0, 0, 0);
  s.Port(3, 5, 1, 0, 0, 0, 0, 1, 1, 1, 1);
  s.Port(4, 1, 2, 1, 0, 0, 0, 1, 1, 2, 3);
  s.Address(390, 192, 168, 1, 10);
  s.Address(407, 255, 255, 255, 0);
  s.Address(424, 192, 168, 1, 1);
  s.U16(445, 23);
  return s;
}

struct Flags {
  bool krl = true, sync = true, net = true;
};

inline std::unique_ptr<CSCCommonCfg> MakeSysModel(SC_CONFIGURE_VERSION version, const SysBytes& bytes = StandardBytes(),
                                                  Flags flags = {}) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  p2_com_system_parms_data record{};
  std::memcpy(&record, bytes.b.data(), sizeof record);
  if (!cfg->Config_Set_SysParamData(&record)) qFatal("system parameter fixture refused");
  cfg->EnableKrlSysParam(flags.krl ? 1 : 0);
  cfg->EnableSyncSysParam(flags.sync ? 1 : 0);
  cfg->EnableNetSysParam(flags.net ? 1 : 0);
  cfg->SetModified(0);
  return cfg;
}

inline const p2_com_serial_port_info& PortOf(CSCCommonCfg& cfg, int n) {
  return cfg.GetSystemParamData()->serialPorts[n];
}

inline QString Field(const char* field, size_t n) {
  return QString::fromLatin1(field, static_cast<qsizetype>(strnlen(field, n)));
}

class RecordingSysParamEditor : public VkControl::CDlgSysParamEditor {
 public:
  QStringList hooks;
  using CDlgSysParamEditor::IsOnlineUpdate;

 protected:
  void DoUpdateCfgName(const QString& o, const QString& n) override { hooks << "CfgName " + o + " " + n; }
  void DoUpdateKRLDelay(uint16_t o, uint16_t n) override { hooks << QStringLiteral("KRLDelay %1 %2").arg(o).arg(n); }
  void DoUpdateChopRate(uint16_t o, uint16_t n) override { hooks << QStringLiteral("ChopRate %1 %2").arg(o).arg(n); }
  void DoUpdateSyncValid1(int o, int n) override { hooks << QStringLiteral("SyncValid1 %1 %2").arg(o).arg(n); }
  void DoUpdateSyncValid2(int o, int n) override { hooks << QStringLiteral("SyncValid2 %1 %2").arg(o).arg(n); }
  void DoUpdateSync1Name(const QString& o, const QString& n) override { hooks << "Sync1Name " + o + " " + n; }
  void DoUpdateSync2Name(const QString& o, const QString& n) override { hooks << "Sync2Name " + o + " " + n; }
};

class RecordingSaltor : public VkControl::CDlgSysParamEditorSaltor3000 {
 public:
  QStringList hooks;
  using CDlgSysParamEditorSaltor3000::IsOnlineUpdate;

 protected:
  void DoUpdateCfgName(const QString& o, const QString& n) override { hooks << "CfgName " + o + " " + n; }
  void DoUpdateChopRate(uint16_t o, uint16_t n) override { hooks << QStringLiteral("ChopRate %1 %2").arg(o).arg(n); }
  void DoUpdateSync1Name(const QString& o, const QString& n) override { hooks << "Sync1Name " + o + " " + n; }
  void DoUpdateSync2Name(const QString& o, const QString& n) override { hooks << "Sync2Name " + o + " " + n; }
};

inline QPoint CellPoint(const MyCug* grid, int col, long row) { return grid->CellRect(col, row).center(); }

inline void ClickCell(MyCug* grid, int col, long row) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(grid, col, row));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Types into a cell and ends the edit with Enter; the posted edit-finish is
// handled before it returns.
inline void TypeCell(MyCug* grid, int col, long row, const QString& text) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClicks(grid, text.left(1));
  if (QLineEdit* edit = grid->EditCtrl(); edit && grid->IsEditing()) {
    edit->selectAll();
    edit->setText(text.left(1));
    QTest::keyClicks(edit, text.mid(1));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

inline void PressDelete(MyCug* grid, int col, long row) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Delete);
  QCoreApplication::processEvents();
}

// Opens the cell's drop list with F4 and clicks the option.
inline void Choose(MyCug* grid, int col, long row, const QString& option) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F4);
  QListWidget* list = grid->DropList();
  QVERIFY2(list, "no drop list");
  const auto found = list->findItems(option, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable("no option " + option));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
  QCoreApplication::processEvents();
  // The closed pop-up leaves the page's window to be activated again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::setActiveWindow(grid->window());
  QVERIFY(vktest::WaitForWindowActive(grid->window()));
}

inline QStringList Options(MyCug* grid, int col, long row) {
  vkgrid::GridCell cell;
  grid->GetCellIndirect(col, row, &cell);
  return vkgrid::LabelOptions(cell.GetLabelText());
}

inline QStringList RowTexts(const MyCug* grid, long row, int cols) {
  QStringList out;
  for (int c = 0; c < cols; ++c) out << grid->QuickGetText(c, row);
  return out;
}

inline bool ReadOnly(const MyCug* grid, int col, long row) {
  vkgrid::GridCell cell;
  grid->GetCellIndirect(col, row, &cell);
  return cell.GetReadOnly();
}

// Types a text into an edit of the page and moves the focus away.
inline void TypeEdit(QLineEdit* edit, const QString& text, QWidget* elsewhere) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  elsewhere->setFocus();
  QCoreApplication::processEvents();
}

// An editor filled from a model and shown in an active window.
template <class Editor>
struct ShownPage : recordpage::RecordedBoxes, recordpage::ShownEditor<Editor> {
  vkui::ModalRecorder& modal = boxes;

  explicit ShownPage(std::unique_ptr<CSCCommonCfg> model) : recordpage::ShownEditor<Editor>(std::move(model)) {
    this->editor->resize(1100, 720);
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : modal.Boxes()) out << b.text;
    return out;
  }
};

}  // namespace systest
