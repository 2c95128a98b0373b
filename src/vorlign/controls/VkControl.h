#pragma once
// The interface of every control a device pane places for a UControl: the
// views keep and delete their controls through it, whatever kind they are.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vorlign/bdx/BDXRect.h"

namespace VkBDXData {
class CVkControlDefine;
}

namespace VkControl {

class IVkControl {
 public:
  IVkControl();
  virtual ~IVkControl();
  IVkControl(const IVkControl&) = delete;
  IVkControl& operator=(const IVkControl&) = delete;

  // First display from the definition's defaults.
  virtual void InitControl() = 0;
  // Shows the parameter's current value.
  virtual void RefreshControl() = 0;
  // Called before a view deletes the control.
  virtual void DoDestroy();
  // Whole-page controls follow the view's size through this.
  virtual void MoveControl(const VkBDXData::BDX_RECT& rect);
  virtual void SetDefaultFocus();
  virtual void Reserved(int32_t value);
  // Whether the control holds edits not yet sent.
  virtual bool IsDataChanged();

  void SetControlDefine(VkBDXData::CVkControlDefine* define) { m_pControlDefine = define; }
  VkBDXData::CVkControlDefine* GetControlDefine() const { return m_pControlDefine; }

 protected:
  // Not owned; null until the factory binds it.
  VkBDXData::CVkControlDefine* m_pControlDefine = nullptr;
};

// A view's controls: by the definition's name (not owned) and by number (owned).
using NamedControlMap = std::map<std::string, IVkControl*>;
using ControlMap = std::map<int32_t, std::unique_ptr<IVkControl>>;

}  // namespace VkControl
