#pragma once
// Shown in a device view in place of the device's own pages when its BDX
// description file is missing: names the device and the file looked for.
// The texts set by InitDlgItems appear at the next UpdateData(false).
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgDefaultDevice : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 862;
  enum : int { IDC_DEVICE_LINE = 2139, IDC_BDX_LINE = 2140 };

  explicit CDlgDefaultDevice(QWidget* parent = nullptr);
  ~CDlgDefaultDevice() override;

  void InitDlgItems(const QString& typeName, const QString& alias, const QString& address, const QString& bdxPath);
  // The data exchange: false shows the two lines in their statics, true
  // reads the statics back.
  void UpdateData(bool saveAndValidate);

  const QString& GetDeviceLine() const { return m_strDevice; }
  const QString& GetBdxLine() const { return m_strBdx; }

 private:
  QString m_strDevice;
  QString m_strBdx;
};

}  // namespace VkControl
