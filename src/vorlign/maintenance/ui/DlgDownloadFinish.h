#pragma once
// "One device download finished" (template 280): the result of one device
// between two downloads. With "Auto download next device in 5 seconds?"
// ticked it closes itself on the next tick of its 5-second timer; "Cancel
// Download" stops the run, and so does Yes to "Exit downloading process?".
#include <string>

#include "vkdialog/DialogBase.h"

class QCheckBox;
class QLabel;

namespace VkSetting {

class CDlgDownloadFinish : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 280;
  static constexpr int IDC_AUTO_NEXT = 1120;
  static constexpr int IDC_CANCEL_DOWNLOAD = 1121;
  static constexpr int IDC_RESULT = 1122;
  static constexpr int kTimerId = 2009;

  explicit CDlgDownloadFinish(const std::string& result, QWidget* parent = nullptr);

  bool cancelRequested = false;

  QCheckBox* GetAutoNext() const { return autoNext_; }
  // The timer's period (5,000 ms; tests shorten it).
  static void SetTimerInterval(int ms);

 protected:
  bool OnCommand(int id) override;
  void OnCancel() override;
  void OnTimer(int id) override;
  void showEvent(QShowEvent* e) override;

 private:
  QCheckBox* autoNext_ = nullptr;
  QLabel* result_ = nullptr;
  bool started_ = false;
};

}  // namespace VkSetting
