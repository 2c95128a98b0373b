#pragma once
// The tab control of a description's TabControl. Choosing another tab tells
// the hosting view (UM_MENU_CANCEL_AND_NOTIFY), so a Wen view can reload the
// values of the new page.
#include <QTabWidget>

namespace VkControl {

class CVkTabCtrl : public QTabWidget {
  Q_OBJECT

 public:
  explicit CVkTabCtrl(QWidget* parent = nullptr);
  ~CVkTabCtrl() override;

  void SetNotifyParent(bool notify) { notifyParent_ = notify; }
  bool GetNotifyParent() const { return notifyParent_; }

  // A click on a tab: the tab is selected and, when it was not already and
  // the flag is set, the hosting view is told.
  void OnSelChange(int index);

 private:
  bool notifyParent_ = true;
};

}  // namespace VkControl
