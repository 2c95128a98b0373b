#pragma once
// The menu view of the Wen device frames. Before it builds a menu's controls
// it collects the codes the menu shows or tests, reads their values from the
// device in packets on a loader thread, stores them in the device's pane and
// asks the device to notify their changes. A later change refreshes only what
// shows it; a change of a code that a zone condition tests reads exactly the
// codes that appear and cancels those that disappear.
//
// Loader threads hold the view's lock for their whole run (one at a time),
// never touch a widget and never wait for the UI thread: everything they
// report is posted. The view joins every thread it started.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vorlign/bdx/ui/VkMenuView.h"

class CVkWenPDevice;

namespace VkBDXData {
class CVkBDXPane;
class CVkBDXTab;
class CVkBDXZone;
class CVkConditionDefine;
class CVkControlDefine;
}  // namespace VkBDXData

class CWenPMenuView : public CVkMenuView {
  Q_OBJECT

 public:
  using ParaSet = std::set<std::string>;

  // What LoadParaThreadFunc is handed; the thread owns it.
  struct LoadParaArgs {
    CWenPMenuView* view = nullptr;
    std::string code;
  };

  // The control type of the information page of a device without its
  // description (the only control of the default description).
  static constexpr uint32_t kDefaultInfoType = 118;

  explicit CWenPMenuView(QWidget* parent = nullptr);
  ~CWenPMenuView() override;

  // --- CVkControlView ----------------------------------------------------------------
  QPoint CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled) override;
  QPoint RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled, bool show,
                        const std::string& filter) override;
  QPoint CreateTab(VkBDXData::CVkBDXTab* tab, QWidget* parent, int x, int y, bool enabled) override;
  QPoint RefreshTab(VkBDXData::CVkBDXTab* tab, QWidget* parent, int x, int y, bool enabled, bool show,
                    const std::string& filter) override;
  void DestroyControl() override;
  void SetControlEnable(bool enabled) override;
  void SetPara(const std::string& code, const std::string& value) override;
  std::string GetDeviceText() override;
  std::string OnToolTipNotify(QWidget* control) override;
  // The condition's value could not be read when it was last decided.
  bool IsConditionUnread(const VkBDXData::CVkConditionDefine* condition) const override;

  // --- CVkMenuView -----------------------------------------------------------------------
  // Keeps a Wen device; any other device is refused (null).
  void SetDevice(const CVkDevicePtr& device) override;
  CVkDevicePtr GetDevice() const override;
  void SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr& device) override;
  void OnCancelLoad() override;
  void LoadMenu(VkBDXData::CVkBDXMenu* menu) override;

  // Reloads the shown menu's values and asks their notifications again.
  void RequestNotify();
  // The device stops every notification.
  void CancelNotify();
  // A value of the code changed in the pane.
  void RefreshMenu(const std::string& code);
  // While set, choosing another tab page reloads the values.
  void SetTabNotify(bool notify);
  // The view is going: loaders stopped and joined, controls gone, the UI
  // interface and the main frame told. Runs once.
  void OnDestroy();

  platform::LRESULT HandleMessage(platform::Message& m) override;

  // --- loader steps (the loader threads; public for the threads' entry) -------------------
  static void LoadAllThreadFunc(CWenPMenuView* view);
  static void LoadParaThreadFunc(std::unique_ptr<LoadParaArgs> args);
  static void ApplyParaValues(CWenPMenuView* view, bool succeeded, const std::map<std::string, std::string>& values);
  void InserZonePara(VkBDXData::CVkBDXZone* zone, ParaSet& set);
  void InsertControlPara(VkBDXData::CVkControlDefine* define, ParaSet& set);
  void InsertStringPara(VkBDXData::CVkControlDefine* define, ParaSet& set);
  void InserParaInCondition(VkBDXData::CVkConditionDefine* condition, ParaSet& set);
  void InserTabPara(VkBDXData::CVkBDXTab* tab, ParaSet& set);
  void InserZoneParaForPara(VkBDXData::CVkBDXZone* zone, ParaSet& set, const std::string& code);
  void InserParaInConditionForPara(VkBDXData::CVkConditionDefine* condition, ParaSet& set, const std::string& code);
  void InserTabParaForPara(VkBDXData::CVkBDXTab* tab, ParaSet& set, const std::string& code);

  // --- state for the tests ---------------------------------------------------------------------
  ParaSet GetParaSet() const;
  bool IsCancelled() const { return cancel_.load(); }
  // Threads started and not yet joined.
  size_t GetLoaderCount() const;
  // Waits for every loader (tests; the UI thread's own waits use it too).
  void JoinLoaders();
  // The packet size: the workspace's, 20 when it is 0 or less.
  static int ParameterPackageSize();

 protected:
  // A left-button press anywhere in the view gives the view the focus first.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void childEvent(QChildEvent* e) override;

 private:
  // Places the information page (kDefaultInfoType) once; refreshes move it.
  QPoint CreateDefaultInfo(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled);
  // Starts a loader thread and logs its start with the line's label.
  void StartLoader(const char* name, std::function<void()> body);
  // Joins the loaders that have ended.
  void ReapLoaders();
  // Copies each tab control's selected page for the loaders (UI thread).
  void RememberTabSelections();
  // -1 when the view has no tab control for the tab.
  int SelectedPage(const std::string& tabId) const;
  // Reads one packet; the count continues the progress.
  void ReadPacket(std::map<std::string, std::string>& packet, int& count, int logType);
  // The label of a code for status lines and failures.
  std::string LabelOf(const std::string& code) const;
  void PostStatus(const std::string& text) const;
  void PostMain(uint32_t msg, uintptr_t wParam) const;
  void WatchChildren(QObject* object);
  // Records whether the condition's read failed (loader threads).
  void MarkConditionUnread(const VkBDXData::CVkConditionDefine* condition, bool unread);
  void OnLoadParaFailed(const std::string& label);
  void OnMenuReload();

  struct Loader {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  // The device shown. A control panel opens here too, to the default
  // information page; only a Wen device (device_) has parameters to read.
  CVkDevicePtr shown_;
  std::shared_ptr<CVkWenPDevice> device_;
  std::shared_ptr<VkBDXData::CVkBDXPane> pane_;
  mutable std::mutex paraLock_;
  ParaSet paraSet_;
  std::atomic<bool> createAfterLoad_{false};
  std::atomic<bool> cancel_{false};
  std::vector<Loader> loaders_;
  mutable std::mutex loadersLock_;
  mutable std::mutex tabLock_;
  std::map<std::string, int> tabSelection_;
  // Conditions of the device's pane whose last read failed; compared, never
  // dereferenced.
  mutable std::mutex unreadLock_;
  std::set<const VkBDXData::CVkConditionDefine*> unreadConditions_;
  bool destroyed_ = false;
};
