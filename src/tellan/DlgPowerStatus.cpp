#include "tellan/DlgPowerStatus.h"

#include <QGroupBox>
#include <QLineEdit>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/SliderCtrlEx.h"

namespace VkControl {

CDlgPowerStatus::CDlgPowerStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(291, 160)));
  tellan::Group(*this, -1, QStringLiteral("Status"), QRect(7, 7, 277, 146));
  const struct {
    int id;
    const char* label;
    int x, y;
  } fields[7] = {{6153, "Type", 14, 20},     {6157, "Errors", 14, 40}, {6158, "Revision", 14, 60},
                 {6160, "Port", 14, 80},     {6154, "Power", 14, 100}, {6156, "Voltage", 14, 120},
                 {6155, "Current", 150, 120}};
  for (const auto& f : fields) {
    tellan::Label(*this, nullptr, -1, QString::fromLatin1(f.label), QRect(f.x, f.y + 2, 40, 10));
    tellan::ReadOnlyEdit(*this, nullptr, f.id, QRect(f.x + 42, f.y, 80, 14))->setAlignment(Qt::AlignCenter);
  }
  tellan::ReadOnlyEdit(*this, nullptr, 6159, QRect(150, 18, 126, 96))->hide();
  m_pGauge = tellan::MakeGauge(*this, 6159, kGaugeId);
}

CDlgPowerStatus::~CDlgPowerStatus() = default;

void CDlgPowerStatus::InitDataPower(const QString& type, const QString& errors, const QString& current,
                                    const QString& voltage, const QString& power, const QString& revision,
                                    const QString& port, int temperature) {
  tellan::SetControlText(*this, 6153, type);
  tellan::SetControlText(*this, 6157, errors);
  tellan::SetControlText(*this, 6155, current);
  tellan::SetControlText(*this, 6156, voltage);
  tellan::SetControlText(*this, 6154, power);
  tellan::SetControlText(*this, 6158, revision);
  tellan::SetControlText(*this, 6160, port);
  m_pGauge->SetPosValue(static_cast<float>(temperature));
}

}  // namespace VkControl
