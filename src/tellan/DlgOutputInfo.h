#pragma once
// The identity of one output card: type, port, output range and revision.
#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOutputInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1811;

  explicit CDlgOutputInfo(QWidget* parent = nullptr);
  ~CDlgOutputInfo() override;

  void InitData(const QString& type, const QString& port, const QString& range, const QString& revision);
};

}  // namespace VkControl
