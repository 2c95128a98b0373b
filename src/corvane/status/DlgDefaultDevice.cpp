/*
 * Builds a page with two text lines and a fixed explanation that the device's BDX file is missing.
 * The lines exist twice, as member strings and as label texts: InitDlgItems changes only the
 * strings, and UpdateData copies between the two in either direction.
 */
#include "corvane/status/DlgDefaultDevice.h"

#include <QLabel>

#include "vkdialog/DialogLayout.h"

namespace VkControl {

CDlgDefaultDevice::CDlgDefaultDevice(QWidget* parent) : CDialogEx(IDD, parent) {
  // With a parent the page is embedded as a plain child widget, not opened as a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(342, 108)));
  CDialogEx& d = *this;
  vkui::AddLabel(d, IDC_DEVICE_LINE, QStringLiteral("System Controller "), QRect(14, 14, 314, 10),
                 vkui::LabelAlign::Left);
  vkui::AddLabel(d, IDC_BDX_LINE, QStringLiteral("System Controller "), QRect(14, 30, 314, 10), vkui::LabelAlign::Left);
  // Wrapped inside its rectangle, never widened.
  auto* text = vkui::AddLabel(d, -1,
                              QStringLiteral("Information about this device cannot be displayed because the BDX file "
                                             "is missing. This can be caused by installing new devices without "
                                             "updating Vorlign."),
                              QRect(14, 52, 314, 40));
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setWordWrap(true);
}

CDlgDefaultDevice::~CDlgDefaultDevice() = default;

// The call of arg with three texts fills all places in one pass, so an alias that contains %3 is
// shown as typed.
void CDlgDefaultDevice::InitDlgItems(const QString& typeName, const QString& alias, const QString& address,
                                     const QString& bdxPath) {
  // The texts are arguments, never a format.
  m_strDevice = QStringLiteral("%1 %2 (%3)").arg(typeName, alias, address);
  m_strBdx = QStringLiteral("BDX file: %1").arg(bdxPath);
}

void CDlgDefaultDevice::UpdateData(bool saveAndValidate) {
  auto* device = findControl<QLabel>(IDC_DEVICE_LINE);
  auto* bdx = findControl<QLabel>(IDC_BDX_LINE);
  // Both labels must exist, else neither strings nor labels are touched.
  if (!device || !bdx) return;
  if (saveAndValidate) {
    m_strDevice = device->text();
    m_strBdx = bdx->text();
  } else {
    device->setText(m_strDevice);
    bdx->setText(m_strBdx);
  }
}

}  // namespace VkControl
