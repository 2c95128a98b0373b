#pragma once
// An audio system opened in the running shell: the scripted system (a frame
// or a standalone router) is started, the main frame shows, and each device
// opened gets its view; the views close before the system goes.
#include <QtTest>
#include <vector>

#include "../../bdx/ui/ViewTestSupport.h"
#include "ScriptedUiServices.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"

namespace audioshell {

template <class System>
struct AudioShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  System f;
  shelltest::FrameRig rig;
  CP2ChildFrame* view = nullptr;
  std::vector<CVkDevicePtr> opened;

  bool Start() {
    if (!f.Start()) return false;
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    rig.frame->resize(1500, 1000);
    rig.frame->show();
    return true;
  }
  bool Open(const CVkDevicePtr& device) {
    if (!rig.frame->LoadDevice(device, true, -1)) return false;
    opened.push_back(device);
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(device));
    return view != nullptr;
  }
  ~AudioShell() {
    if (rig.frame)
      for (const CVkDevicePtr& d : opened)
        if (rig.frame->GetDeviceChildFrame(d)) rig.frame->DestroyDeviceFrame(d);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
  bool Show(const QString& page) { return viewtest::ChoosePage(*view, page); }
  template <class Host>
  Host* Page() {
    return viewtest::PageHost<Host>(*view);
  }
};

}  // namespace audioshell
