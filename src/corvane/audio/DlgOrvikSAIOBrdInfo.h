#pragma once
// One standalone I/O board's identity: type, serial number, I/O range, sync
// reference and its CPLD, V4 and Altera versions, as the host words them.
#include <QString>

#include "vkdialog/DialogEx.h"

namespace VkControl {

class CDlgOrvikSAIOBrdInfo : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 835;
  static constexpr int IDC_TYPE = 1770;
  static constexpr int IDC_SERIAL = 1772;
  static constexpr int IDC_RANGE = 1774;
  static constexpr int IDC_SYNC = 1776;
  static constexpr int IDC_CPLD = 1778;
  static constexpr int IDC_V4 = 1780;
  static constexpr int IDC_ALTERA = 1782;

  explicit CDlgOrvikSAIOBrdInfo(QWidget* parent = nullptr);
  ~CDlgOrvikSAIOBrdInfo() override;

  void InitData(const QString& type, const QString& serial, const QString& range, const QString& sync);
  void InitVersionData(const QString& cpld, const QString& v4, const QString& altera);
};

}  // namespace VkControl
