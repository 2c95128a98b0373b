#pragma once
// The audio system's owner: the address of the system controller that holds
// it, in one read-only field filled from the dialog's text by LoadData.
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOrvikSystemInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 830;
  static constexpr int IDC_SYSCTRL_IP = 1684;

  explicit CDlgOrvikSystemInfo(QWidget* parent = nullptr);
  ~CDlgOrvikSystemInfo() override;

  // The field shows the text (false) or the text takes the field's (true).
  void UpdateData(bool save);

  QString m_strSysCtrlIP;
};

}  // namespace VkControl
