#pragma once
// Makes, refreshes and enables the whole-page controls (control hosts) of the
// P2 device views by control type. The type table (VkBDXData::FindPageControl)
// names each code's host; a host class registers a maker for its code. A code
// whose host is not registered makes no host and takes no room on the page.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "vorlign/controls/VkControl.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/shell/ChildFrame.h"

namespace VkBDXData {
class CVkControlDefine;
}
namespace VkControl {
class IP2Control;
}

class CVkP2ControlFactory {
 public:
  // A host type: makes the host with its dialog as a child of the parent,
  // and finds the dialog part of a host it made.
  struct HostType {
    std::function<VkControl::IP2Control*(QWidget* parent)> create;
    std::function<QWidget*(VkControl::IP2Control* host)> window;
  };
  template <class Host>
  static HostType HostTypeOf() {
    return {[](QWidget* parent) -> VkControl::IP2Control* { return new Host(parent); },
            [](VkControl::IP2Control* host) -> QWidget* { return dynamic_cast<Host*>(host); }};
  }

  static bool CreateControl(QWidget* parent, bool enable, VkBDXData::CVkControlDefine* define,
                            const CVkDevicePtr& device, VkControl::NamedControlMap& byId,
                            VkControl::ControlMap& byNumber);
  static bool RefreshControl(QWidget* parent, bool enable, bool show, VkBDXData::CVkControlDefine* define,
                             const CVkDevicePtr& device, const P2_STATUS_NOTIFY* notify,
                             VkControl::NamedControlMap& byId, VkControl::ControlMap& byNumber);
  static void EnableChildControl(VkControl::IP2Control* host, bool enable);
  static QWidget* GetWnd(VkControl::IP2Control* host);

  // Registers the host of a code; an empty maker puts the program's own
  // host of the code back (or none, where it has none yet).
  static void RegisterHostType(uint32_t type, HostType hostType);
  // The last creation number given out (process-wide, never reset).
  static int32_t GetCreationCount();

 private:
  // The source its failures are logged under.
  static constexpr const char* kLogSource = "VkP2Conctrol";

  static std::map<uint32_t, HostType>& Hosts();
  static const HostType* Find(uint32_t type);
};
