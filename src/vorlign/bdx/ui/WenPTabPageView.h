#pragma once
// The view of one page of a Wen device's tab control. Its controls' changes
// and log lines go to the view that holds the tab control.
#include <mutex>

#include "vorlign/bdx/ui/VkControlView.h"

namespace VkBDXData {
class CVkBDXTabPage;
}

class CWenPTabPageView : public CVkControlView {
  Q_OBJECT

 public:
  explicit CWenPTabPageView(QWidget* parent = nullptr);
  ~CWenPTabPageView() override;

  void SetPage(VkBDXData::CVkBDXTabPage* page) { page_ = page; }
  VkBDXData::CVkBDXTabPage* GetPage() const { return page_; }
  // The view that made the tab control.
  void SetOwner(CVkControlView* owner) { owner_ = owner; }
  CVkControlView* GetOwner() const { return owner_; }

  QPoint CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled) override;
  QPoint RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled, bool show,
                        const std::string& filter) override;
  void DestroyControl() override;
  void CreateView() override;
  void RefreshView(const std::string& filter) override;
  void SetControlEnable(bool enabled) override;
  void SetPara(const std::string& code, const std::string& value) override;
  std::string GetDeviceText() override;
  // The owner read the page's conditions.
  bool IsConditionUnread(const VkBDXData::CVkConditionDefine* condition) const override;
  void OnDestroy();

 private:
  VkBDXData::CVkBDXTabPage* page_ = nullptr;
  CVkControlView* owner_ = nullptr;
  std::recursive_mutex lock_;
};
