/*
 * Builds a page of seven read-only fields and a temperature gauge, then fills them all in one
 * call. The constructor creates the controls from a table, and InitDataPower addresses them by the
 * same ids. The gauge is made once and kept by pointer, while the texts live only in the edits.
 */
#include "tellan/DlgPowerStatus.h"

#include <QGroupBox>
#include <QLineEdit>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/SliderCtrlEx.h"

namespace VkControl {

CDlgPowerStatus::CDlgPowerStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(291, 160)));
  vkui::AddGroup(*this, -1, QStringLiteral("Status"), QRect(7, 7, 277, 146));
  const struct {
    int id;
    const char* label;
    int x, y;
  } fields[7] = {{6153, "Type", 14, 20},     {6157, "Errors", 14, 40}, {6158, "Revision", 14, 60},
                 {6160, "Port", 14, 80},     {6154, "Power", 14, 100}, {6156, "Voltage", 14, 120},
                 {6155, "Current", 150, 120}};
  for (const auto& f : fields) {
    vkui::AddLabel(*this, -1, QString::fromLatin1(f.label), QRect(f.x, f.y + 2, 40, 10));
    vkui::AddReadOnlyEdit(*this, f.id, QRect(f.x + 42, f.y, 80, 14))->setAlignment(Qt::AlignCenter);
  }
  // This hidden edit only marks the gauge's place. It has to exist before MakeGauge, which takes
  // its parent and geometry without a null test.
  vkui::AddReadOnlyEdit(*this, 6159, QRect(150, 18, 126, 96))->hide();
  m_pGauge = tellan::MakeGauge(*this, 6159, kGaugeId);
}

CDlgPowerStatus::~CDlgPowerStatus() = default;

void CDlgPowerStatus::InitDataPower(const QString& type, const QString& errors, const QString& current,
                                    const QString& voltage, const QString& power, const QString& revision,
                                    const QString& port, int temperature) {
  // The arguments come as current, voltage, power, unlike the order on screen, and all are
  // strings, so the compiler cannot catch a swap.
  vkui::SetControlText(*this, 6153, type);
  vkui::SetControlText(*this, 6157, errors);
  vkui::SetControlText(*this, 6155, current);
  vkui::SetControlText(*this, 6156, voltage);
  vkui::SetControlText(*this, 6154, power);
  vkui::SetControlText(*this, 6158, revision);
  vkui::SetControlText(*this, 6160, port);
  m_pGauge->SetPosValue(static_cast<float>(temperature));
}

}  // namespace VkControl
