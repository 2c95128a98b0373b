#pragma once
// The identity of one input card: type, port, input range and revision.
#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgInputInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1809;

  explicit CDlgInputInfo(QWidget* parent = nullptr);
  ~CDlgInputInfo() override;

  void InitData(const QString& type, const QString& port, const QString& range, const QString& revision);
};

}  // namespace VkControl
