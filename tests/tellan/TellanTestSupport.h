#pragma once
// The frame-controller dialogs under a recording subclass: every message
// the dialog sends to its own window, whether it arrived during the action
// (sent) or only once events ran (posted).
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <vector>

#include "TestPictures.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportControl.h"

namespace tellantest {

struct Received {
  uint32_t msg = 0;
  platform::WPARAM wParam = 0;
  platform::LPARAM lParam = 0;
  bool operator==(const Received& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

// The captions of a report row, item by item.
inline QStringList Row(vkreport::ReportControl* report, int row) {
  QStringList texts;
  vkreport::ReportRecord* r = report->GetRowRecord(row);
  for (int i = 0; i < r->GetItemCount(); ++i) texts << r->GetItem(i)->GetCaption(nullptr);
  return texts;
}

// Whether the record draws that cell in the bold font.
inline bool CellBold(vkreport::ReportControl* report, int row, int column) {
  vkreport::ReportDrawArgs args;
  args.control = report;
  args.record = report->GetRowRecord(row);
  args.column = report->GetColumn(column);
  args.item = args.record->GetItem(args.column);
  return report->GetItemMetrics(args).bold;
}

// The columns whose cell the record draws bold on red.
inline std::vector<int> AlarmedCells(vkreport::ReportControl* report, int row) {
  std::vector<int> columns;
  for (int c = 0; c < report->GetColumnCount(); ++c) {
    vkreport::ReportDrawArgs args;
    args.control = report;
    args.record = report->GetRowRecord(row);
    args.column = report->GetColumn(c);
    args.item = args.record->GetItem(args.column);
    const vkreport::ReportItemMetrics m = report->GetItemMetrics(args);
    if (m.bold && m.backColor == std::optional<COLORREF>(0x0000FF)) columns.push_back(c);
  }
  return columns;
}

template <class Dialog>
class Recorded : public Dialog {
 public:
  Recorded() : Dialog(nullptr) {}
  ~Recorded() override { this->DetachHandle(); }

  std::vector<Received> messages;

  QString Text(int id) const {
    QWidget* w = this->findControl(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return QString();
  }
  bool Shown(int id) const {
    QWidget* w = this->findControl(id);
    return w && !w->isHidden();
  }
  bool Ticked(int id) const {
    auto* r = this->template findControl<QRadioButton>(id);
    return r && r->isChecked();
  }
  // Clicks a control as the user would (the dialog shown first).
  void Click(int id) {
    if (!this->isVisible()) this->show();
    auto* b = this->template findControl<QAbstractButton>(id);
    QVERIFY(b);
    b->click();
  }

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    messages.push_back({m.msg, m.wParam, m.lParam});
    return 0;
  }
};

}  // namespace tellantest
