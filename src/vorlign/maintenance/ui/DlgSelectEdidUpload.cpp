#include "vorlign/maintenance/ui/DlgSelectEdidUpload.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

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
  vkui::PlaceAt(*this, new QGroupBox("Select EDID Type", this), -1, QRect(7, 7, 110, 14 + 14 * rows));
  struct Choice {
    int id;
    const char* text;
  };
  const Choice choices[] = {
      {IDC_DEFAULT, "Default EDID"}, {IDC_CUSTOM, "Custom EDID "}, {IDC_LOOP_MONITOR, "Loop Monitor EDID"}};
  for (int i = 0; i < rows; ++i) {
    auto* radio = vkui::AddRadio(*this, choices[i].id, choices[i].text, QRect(16, 19 + 14 * i, 95, 10));
    radio->setChecked(i == 0);
    connect(radio, &QRadioButton::clicked, this, [this, i] { m_nSel = i; });
  }
  vkui::AddOkCancel(*this, QRect(129, 11, 50, 14), QRect(129, 29, 50, 14));
}

bool CDlgSelectEdidUpload::OnCommand(int id) {
  // Each radio button sets the choice by its place.
  if (id == IDC_DEFAULT || id == IDC_CUSTOM || id == IDC_LOOP_MONITOR) {
    m_nSel = id - IDC_DEFAULT;
    return true;
  }
  return DialogBase::OnCommand(id);
}
