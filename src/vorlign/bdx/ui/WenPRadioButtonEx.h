#pragma once
// One button of a switch parameter's radio group. It never checks itself:
// the mark moves when the device's new value comes back.
#include <QRadioButton>

#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPRadioButtonEx : public QRadioButton, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPRadioButtonEx(QWidget* parent = nullptr);
  ~CWenPRadioButtonEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
  void OnClicked();

  void SetOwnValue(const std::string& value) { ownValue_ = value; }
  const std::string& GetOwnValue() const { return ownValue_; }

 protected:
  void nextCheckState() override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  std::string ownValue_;
};

}  // namespace VkControl
