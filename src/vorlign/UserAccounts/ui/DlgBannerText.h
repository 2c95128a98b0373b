#pragma once
// The consent banner shown before every login; OK goes on, Cancel stops.
#include "vkdialog/DialogBase.h"

class CDlgBannerText : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 305;
  static constexpr int IDC_GROUP = 1217;
  static constexpr int IDC_BANNER = 1210;
  // The banner text, a program constant.
  static const char* const kBannerText;

  explicit CDlgBannerText(QWidget* parent = nullptr);
};
