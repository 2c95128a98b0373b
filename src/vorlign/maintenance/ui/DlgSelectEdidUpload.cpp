#include "vorlign/maintenance/ui/DlgSelectEdidUpload.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "vkdialog/DialogLayout.h"

CDlgSelectEdidUpload::CDlgSelectEdidUpload(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgSelectEdidUpload");
  Build(true);
}

CDlgSelectEdidUpload::CDlgSelectEdidUpload(unsigned templateId, bool loopMonitor, QWidget* parent)
    : vkui::DialogBase(templateId, parent) {
  Build(loopMonitor);
}

void CDlgSelectEdidUpload::Build(bool loopMonitor) {
  setWindowTitle("EDID Upload Selection");
  setWindowIcon(QApplication::windowIcon());
  const int rows = loopMonitor ? 3 : 2;
  setFixedSize(MapDialogSize(QSize(186, 34 + 14 * rows + 10)));
  // Created first, so it lies behind the radios without being lowered.
  auto* group = vkui::PlaceAt(*this, new QGroupBox("Select EDID Type", this), -1, QRect(7, 7, 110, 14 + 14 * rows));
  struct Choice {
    int id;
    const char* text;
  };
  const Choice choices[] = {
      {IDC_DEFAULT, "Default EDID"}, {IDC_CUSTOM, "Custom EDID "}, {IDC_LOOP_MONITOR, "Loop Monitor EDID"}};
  std::vector<QRadioButton*> radios;
  for (int i = 0; i < rows; ++i) {
    auto* radio = vkui::AddRadio(*this, choices[i].id, choices[i].text, QRect(16, 19 + 14 * i, 95, 10));
    radio->setChecked(i == 0);
    connect(radio, &QRadioButton::clicked, this, [this, i] { m_nSel = i; });
    radios.push_back(radio);
  }
  vkui::AddOkCancel(*this, QRect(129, 11, 50, 14), QRect(129, 29, 50, 14));
  KeepInGroup(group, radios);
}

void CDlgSelectEdidUpload::KeepInGroup(QGroupBox* group, const std::vector<QRadioButton*>& radios) {
  // The template left room for a caption drawn across the frame's top line;
  // the style draws it above the line, which then runs through the first
  // radio. The radios keep the margin the style gives a group's contents,
  // and the group and the dialog grow by what the last one then needs.
  const int margin = group->style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, group);
  const QRect content = group->contentsRect().translated(group->pos()).adjusted(0, margin, 0, -margin);
  const int shift = std::max(0, content.top() - radios.front()->y());
  for (QRadioButton* radio : radios) radio->move(radio->x(), radio->y() + shift);
  const int grow = std::max(0, radios.back()->geometry().bottom() - content.bottom());
  if (grow == 0) return;
  group->resize(group->width(), group->height() + grow);
  setFixedSize(width(), height() + grow);
}

bool CDlgSelectEdidUpload::OnCommand(int id) {
  // Each radio button sets the choice by its place.
  if (id == IDC_DEFAULT || id == IDC_CUSTOM || id == IDC_LOOP_MONITOR) {
    m_nSel = id - IDC_DEFAULT;
    return true;
  }
  return DialogBase::OnCommand(id);
}
