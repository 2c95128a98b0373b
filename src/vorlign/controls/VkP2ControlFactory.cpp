/*
 * Turns a control definition into a live page inside the parent widget and keeps it current. The
 * type code is checked against the page table, then looked up in the host map, whose functions
 * build the host and find its widget. The caller's number map owns each new host and its name map
 * only points to it. A refresh finds the host by name, and builds a missing one if it is to be
 * shown.
 */
#include "vorlign/controls/VkP2ControlFactory.h"

#include "vkdialog/DialogEx.h"
#include "vkdialog/WaitCursor.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/P2Control.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/core/VkException.h"

namespace {

// One count serves all views, so a number is not used twice even across their separate maps.
int32_t g_creationCount = 0;

// Whole-page types of the table that name a host (110 names none).
bool IsHostType(uint32_t type) {
  const VkBDXData::BDX_PAGE_CONTROL* page = VkBDXData::FindPageControl(type);
  return page && !page->host.empty();
}
// Types the view refreshes, and types whose window it finds: the table's
// rows say which.
bool IsRefreshedType(uint32_t type) {
  const VkBDXData::BDX_PAGE_CONTROL* page = VkBDXData::FindPageControl(type);
  return page && page->refreshed && !page->host.empty();
}
bool IsReachableType(uint32_t type) {
  const VkBDXData::BDX_PAGE_CONTROL* page = VkBDXData::FindPageControl(type);
  return page && page->reachable && !page->host.empty();
}

bool Editable(const VkBDXData::CVkControlDefine& define) { return define.GetEditable() != 0; }

}  // namespace

std::map<uint32_t, CVkP2ControlFactory::HostType>& CVkP2ControlFactory::Hosts() {
  // Filled on the first call, then kept and changed in place by RegisterHostType.
  static std::map<uint32_t, HostType> hosts = VkControl::ProgramHostTypes();
  return hosts;
}

void CVkP2ControlFactory::RegisterHostType(uint32_t type, HostType hostType) {
  if (!hostType.create) {
    auto own = VkControl::ProgramHostTypes();
    if (auto it = own.find(type); it != own.end()) {
      // Moving is fine because own is a fresh copy of the program's table. An empty maker for 87
      // brings CSSSCInfoCtrl back, while one for 110, which that table lacks, erases the entry.
      Hosts()[type] = std::move(it->second);
    } else {
      Hosts().erase(type);
    }
    return;
  }
  Hosts()[type] = std::move(hostType);
}

const CVkP2ControlFactory::HostType* CVkP2ControlFactory::Find(uint32_t type) {
  if (!IsHostType(type)) return nullptr;
  auto it = Hosts().find(type);
  // The pointer leads into the map itself and holds until that code's entry is erased.
  return it == Hosts().end() ? nullptr : &it->second;
}

int32_t CVkP2ControlFactory::GetCreationCount() { return g_creationCount; }

bool CVkP2ControlFactory::CreateControl(QWidget* parent, bool enable, VkBDXData::CVkControlDefine* define,
                                        const CVkDevicePtr& device, VkControl::NamedControlMap& byId,
                                        VkControl::ControlMap& byNumber) {
  VK_TRY
    vkui::WaitCursor wait;
    if (!define) return false;
    const HostType* type = Find(define->GetType());
    if (!type) return false;
    std::unique_ptr<VkControl::IP2Control> host(type->create(parent));
    if (!host) return false;
    // Definition and device must be set before InitControl, since hosts read them there.
    host->SetControlDefine(define);
    host->SetDevice(device);
    host->InitControl();
    host->EnableControl(enable && Editable(*define));
    VkControl::IP2Control* made = host.get();
    // emplace keeps an existing entry: with a repeated control ID the name still leads to the
    // first host, and the new one is reached by number only.
    byId.emplace(define->GetControlID(), made);
    // Ownership passes to the map here; until then the unique_ptr deletes the host on an early
    // exit. The object does not move, so made stays valid.
    byNumber[++g_creationCount] = std::move(host);
    if (QWidget* window = type->window ? type->window(made) : nullptr) {
      // Edges 20, 10, 220, 110 give a page of 200 by 100 at 20, 10; with 20, 10, 20, 10 it is only
      // moved there.
      const VkBDXData::BDX_RECT r = define->GetRect();
      // A control the description gives no size keeps its own (a page that
      // keeps its place would otherwise show nothing).
      if (r.right > r.left && r.bottom > r.top)
        window->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
      else
        window->move(r.left, r.top);
      window->update();
      window->show();
    }
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkP2ControlFactory::CreateControl()", false)
}

bool CVkP2ControlFactory::RefreshControl(QWidget* parent, bool enable, bool show, VkBDXData::CVkControlDefine* define,
                                         const CVkDevicePtr& device, const P2_STATUS_NOTIFY* notify,
                                         VkControl::NamedControlMap& byId, VkControl::ControlMap& byNumber) {
  VK_TRY
    if (!define) return false;
    const uint32_t code = define->GetType();
    if (!IsRefreshedType(code)) return false;
    auto it = byId.find(define->GetControlID());
    if (it == byId.end()) return show ? CreateControl(parent, enable, define, device, byId, byNumber) : false;
    auto* host = dynamic_cast<VkControl::IP2Control*>(it->second);
    QWidget* window = GetWnd(host);
    // GetWnd gives null for a null host, so this test also covers a failed cast above. A type that
    // the table marks refreshed but not reachable ends here too.
    if (!window) return false;
    window->setVisible(show);
    host->RefreshNotify(notify);
    host->EnableControl(enable && Editable(*define));
    return true;
  VK_CATCH_RETURN_IN(kLogSource, "CVkP2ControlFactory::RefreshControl()", false)
}

void CVkP2ControlFactory::EnableChildControl(VkControl::IP2Control* host, bool enable) {
  VK_TRY
    if (auto* dialog = dynamic_cast<VkControl::CDialogEx*>(GetWnd(host))) dialog->EnableChildControl(enable);
  VK_CATCH_VOID_IN(kLogSource, "CVkP2ControlFactory::EnableChildControl()")
}

QWidget* CVkP2ControlFactory::GetWnd(VkControl::IP2Control* host) {
  VK_TRY
    if (!host || !host->GetControlDefine()) return nullptr;
    const uint32_t code = host->GetControlDefine()->GetType();
    if (!IsReachableType(code)) return nullptr;
    const HostType* type = Find(code);
    return type && type->window ? type->window(host) : nullptr;
  VK_CATCH_RETURN_IN(kLogSource, "CVkP2ControlFactory::GetWnd()", nullptr)
}
