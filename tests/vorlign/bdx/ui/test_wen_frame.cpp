// A Wen slot opened through the main frame against the scripted Wen device on
// 127.0.0.1: its values read in packets with their notifications, failures,
// Cancel, changes of shown and tested codes, writing through the device view
// pane, connection and activation of the frame, and closing while a read is
// still waiting.
#include <QDockWidget>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include "../../shell/ShellTestSupport.h"
#include "../../uiinterfaces/FakeUIInterface.h"
#include "ViewTestSupport.h"
#include "WenPeerSupport.h"
#include "WenTestPeer.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkEditNumberEx.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPComboEx.h"
#include "vorlign/bdx/ui/WenPSliderEx.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

using wenpeer::kSlotType;
using wenpeer::PeerSlot;

// The slot's description: 45 readable numbers on one menu; a switch whose
// value picks a zone, a LOCAL parameter, a slider and a tab control of two
// pages on the other.
std::string Description() {
  std::string xml = "<Card><Protocol Type=\"WenP\"><WenControls>";
  for (int i = 1; i <= 45; ++i) {
    const std::string n = (i < 10 ? "N0" : "N") + std::to_string(i);
    xml += "<Parameter><Names Parameter=\"" + n + "\" WenName=\"" + n + "\" Label=\"Number " + n +
           "\"/><Default Default=\"0\"/><Value Min=\"0\" Max=\"999\" Step=\"1\"/>"
           "<Display Min=\"0\" Max=\"999\" Step=\"1\" Format=\"%.0lf\" Unit=\"\"/></Parameter>";
  }
  xml += R"(<Parameter><Names Parameter="Gain" WenName="GAIN" Label="Gain"/><Default Default="10"/>
<Value Min="0" Max="20" Step="1"/><Display Min="0" Max="20" Step="1" Format="%.0lf" Unit="dB"/></Parameter>
</WenControls><WenSwitches>
<Parameter><Names Parameter="Mode" WenName="MODE" Label="Mode"/><Default Default="0"/>
<Value Values="0,1"/><Display Values="Normal,Test"/></Parameter>
</WenSwitches><WenStrings>
<Parameter><Names Parameter="IfA" WenName="IF.A" Label="If A"/><Default Default=""/></Parameter>
<Parameter><Names Parameter="ElseB" WenName="ELSE.B" Label="Else B"/><Default Default=""/></Parameter>
<Parameter><Names Parameter="Both" WenName="BOTH" Label="Both"/><Default Default=""/></Parameter>
<Parameter><Names Parameter="TabOne" WenName="TAB.ONE" Label="Tab one"/><Default Default=""/></Parameter>
<Parameter><Names Parameter="TabTwo" WenName="TAB.TWO" Label="Tab two"/><Default Default=""/></Parameter>
<Parameter><Names Parameter="Note" WenName="LOCAL.NOTE" Label="Note"/><Default Default="none"/></Parameter>
</WenStrings></Protocol>
<MenuTree Visible="True"/>
<Menu Name="Numbers">)";
  for (int i = 1; i <= 45; ++i) {
    const std::string n = (i < 10 ? "N0" : "N") + std::to_string(i);
    xml += "<UControl Type=\"EditBox\" pName=\"" + n + "\" Width=\"120\" Height=\"24\"/>";
  }
  xml += R"(</Menu>
<Menu Name="Mixed">
  <UControl Type="ComboBox" pName="Mode" Label="Mode" Width="200" Height="24"/>
  <UControl Type="Slider" pName="Gain" Label="Gain" Width="300" Height="24"/>
  <UControl Type="EditBox" pName="Note" Label="Note" Width="200" Height="24"/>
  <ConditionIf pName="Mode" Condition="Equal" Value="0">
    <UControl Type="EditBox" pName="IfA" Label="If A" Width="200" Height="24"/>
    <UControl Type="EditBox" pName="Both" Label="Both" Width="200" Height="24"/>
    <ConditionElse>
      <UControl Type="EditBox" pName="ElseB" Label="Else B" Width="200" Height="24"/>
      <UControl Type="EditBox" pName="Both" Label="Both" Width="200" Height="24"/>
    </ConditionElse>
  </ConditionIf>
  <TabControl Width="400" Height="160">
    <TabPage Name="One"><UControl Type="EditBox" pName="TabOne" Label="Tab one" Width="200" Height="24"/></TabPage>
    <TabPage Name="Two"><UControl Type="EditBox" pName="TabTwo" Label="Tab two" Width="200" Height="24"/></TabPage>
  </TabControl>
</Menu>
<MenuConditionIf pName="Both" Condition="Equal" Value="boost">
  <Menu Name="Boost"><UControl Type="EditBox" pName="Both" Label="Both" Width="200" Height="24"/></Menu>
</MenuConditionIf>
</Card>)";
  return xml;
}

// The UI interface of the slot type: records and answers the slot itself.
class SlotUI : public vktest::FakeUIInterface {
 public:
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return "Slot"; }
};

// The alarm pane's LoadParaFailed calls.
class RecordingAlarms : public CVkNoAlarmPane {
 public:
  struct Failure {
    CVkDevicePtr device;
    std::string menu;
    std::string label;
  };
  std::vector<Failure> failures;
  void LoadParaFailed(const CVkDevicePtr& device, const std::string& menu, const std::string& label) override {
    failures.push_back({device, menu, label});
  }
};

// The device's answers: values by code; silent codes are never answered;
// a held code waits until released (at the latest when the rig goes).
class Answers {
 public:
  std::map<std::string, std::string> values;
  std::set<std::string> silent;

  void Hold(const std::string& code) {
    std::lock_guard<std::mutex> g(m_);
    held_ = code;
    reached_ = false;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> g(m_);
      held_.clear();
    }
    cv_.notify_all();
  }
  bool WaitReached() {
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [this] { return reached_; });
    return true;
  }
  void Set(const std::string& code, const std::string& value) {
    std::lock_guard<std::mutex> g(m_);
    values[code] = value;
  }
  // The code's reads fail: "silence" leaves them unanswered, "error" refuses
  // them with an error reply.
  void Fail(const std::string& code, const std::string& how) {
    std::lock_guard<std::mutex> g(m_);
    (how == "error" ? refused_ : silent).insert(code);
  }

  std::vector<std::string> Answer(const std::string& line) {
    const std::string get = "get 4.";
    if (line.rfind(get, 0) != 0) return {};
    const std::string code = line.substr(get.size(), line.size() - get.size() - 2);
    std::unique_lock<std::mutex> g(m_);
    if (code == held_) {
      reached_ = true;
      cv_.notify_all();
      cv_.wait(g, [&] { return held_ != code; });
    }
    if (silent.count(code)) return {};
    if (refused_.count(code)) return {"[error 4." + code + " = refused]\n"};
    auto it = values.find(code);
    return {"[get 4." + code + " = " + (it == values.end() ? std::string("1") : it->second) + "]\n"};
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::string held_;
  bool reached_ = false;
  std::set<std::string> refused_;
};

struct WenRig {
  vktest::WenTestPeer peer;
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
  std::shared_ptr<PeerSlot> slot = std::make_shared<PeerSlot>();
  SlotUI* ui = nullptr;
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
  RecordingAlarms alarms;
  shelltest::FrameRig rig;
  CWenPChildFrame* frame = nullptr;

  explicit WenRig(int valueTimeoutMs = 3000, int packageSize = 0) {
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
    CVkWorkSpace::GetInstance()->SetParameterPackageSize(packageSize);
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back({kSlotType, [this] {
                      auto object = std::make_unique<SlotUI>();
                      ui = object.get();
                      return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                    }});
    manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    CVkDeviceUIInterfaceManager::Install(manager.get());
    CWenPChildFrame::RegisterTemplate();

    slot->pane = viewtest::LoadPane(Description());
    connected = slot->ConnectTo(peer.Port(), static_cast<uint32_t>(valueTimeoutMs)) && peer.Accept();
    auto script = answers;
    peer.StartServing([script](const std::string& line) { return script->Answer(line); });
  }
  ~WenRig() {
    answers->Release();
    rig.frame.reset();
    slot->Close();
    CVkDeviceUIInterfaceManager::Install(nullptr);
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    CVkWorkSpace::GetInstance()->SetParameterPackageSize(0);
  }

  // Opens the slot's tab; the first menu starts loading.
  bool Open() {
    if (!connected || rig.Create() != 0) return false;
    rig.frame->SetAlarmPane(&alarms);
    rig.frame->resize(1000, 700);
    rig.frame->show();
    if (!rig.frame->LoadDevice(slot, true, -1)) return false;
    frame = qobject_cast<CWenPChildFrame*>(rig.frame->GetDeviceChildFrame(slot));
    return frame != nullptr;
  }
  CWenPMenuView& View() { return *frame->GetMenuView(); }
  // Every loader ended and what they posted handled.
  void Settle() {
    for (int i = 0; i < 6; ++i) {
      View().JoinLoaders();
      QCoreApplication::processEvents();
    }
  }
  void Show(const char* menu) {
    auto items = frame->GetMenuTree()->GetTree()->findItems(menu, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    frame->GetMenuTree()->GetTree()->setCurrentItem(items.first());
  }
  // The lines the device got since the mark.
  std::vector<std::string> LinesSince(size_t mark) {
    std::vector<std::string> all = peer.ServedLines();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
  }
  size_t Mark() { return peer.ServedLines().size(); }
  QWidget* ControlOf(const std::string& code) {
    for (auto& [id, control] : View().GetControls())
      if (control && control->GetControlDefine() && control->GetControlDefine()->GetWenName() == code)
        return CVkWenPControlFactroy::GetWnd(control.get());
    return nullptr;
  }
  bool connected = false;
};

// Consecutive lines of one kind: "get", "notify" or "clear", with counts.
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, int>> runs;
  for (const std::string& line : lines) {
    std::string kind = line.rfind("get ", 0) == 0 ? "get" : line.rfind("set ", 0) == 0 ? "set" : "";
    if (line == "notify clear\r\n")
      kind = "clear-all";
    else if (line.rfind("notify ", 0) == 0)
      kind = line.find("=clear") != std::string::npos ? "clear" : "notify";
    if (!runs.empty() && runs.back().first == kind)
      ++runs.back().second;
    else
      runs.emplace_back(kind, 1);
  }
  return runs;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

class WenFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void loadingReadsInPackets_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("packets");
    QTest::newRow("default") << 0 << QList<int>{20, 20, 5};
    QTest::newRow("seven") << 7 << QList<int>{7, 7, 7, 7, 7, 7, 3};
  }
  void loadingReadsInPackets() {
    QFETCH(int, size);
    QFETCH(QList<int>, packets);
    WenRig w(3000, size);
    const std::string before = shelltest::LogText();
    QVERIFY(w.Open());
    w.Settle();
    // The first menu is shown: its 45 values read, then their notifications.
    std::vector<std::pair<std::string, int>> expected{{"clear-all", 1}};
    for (int n : packets) {
      expected.emplace_back("get", n);
      expected.emplace_back("notify", n);
    }
    QCOMPARE(Runs(w.LinesSince(0)), expected);
    QCOMPARE(w.View().GetParaSet().size(), size_t(45));
    QVERIFY(w.ControlOf("N45") && w.ControlOf("N45")->isEnabled());
    QCOMPARE(static_cast<QLineEdit*>(w.ControlOf("N01"))->text(), QString("1"));
    QVERIFY(w.alarms.failures.empty());
    // The log lines in their order.
    const std::string log = shelltest::LogText().substr(before.size());
    const size_t started = log.find("LoadAllThreadFunc started, thread ID: 0x");
    const size_t open = log.find("Open menu start: ");
    const size_t packet = log.find("[" + std::to_string(packets.front()) + "] Parameters get after [");
    const size_t finish = log.find("Open menu finish: ");
    QVERIFY(started != std::string::npos && open != std::string::npos && packet != std::string::npos &&
            finish != std::string::npos);
    QVERIFY(started < open && open < packet && packet < finish);
    QVERIFY(log.find("Parameter get: 45, time cost: ") != std::string::npos);
    shelltest::SaveShot(w.rig.frame.get(), QString("wen_frame_numbers_%1").arg(size));
  }

  void unansweredCodeFailsAlone() {
    WenRig w(300);
    w.answers->silent = {"N07"};
    QVERIFY(w.Open());
    w.Settle();
    QCOMPARE(w.alarms.failures.size(), size_t(1));
    QCOMPARE(w.alarms.failures[0].menu, std::string("Numbers"));
    QCOMPARE(w.alarms.failures[0].label, std::string("Number N07"));
    QVERIFY(w.alarms.failures[0].device == w.slot);
    QVERIFY(!w.ControlOf("N07")->isEnabled());
    QVERIFY(w.ControlOf("N08")->isEnabled());
    QVERIFY(Has(w.LinesSince(0), "notify 4.N07\r\n"));
  }

  void conditionReadFailureHidesBothBranches_data() { AddFailureRows(); }
  void conditionReadFailureHidesBothBranches() {
    QFETCH(QString, failure);
    WenRig w(300);
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Fail("MODE", failure.toStdString());
    const size_t mark = w.Mark();
    w.Show("Mixed");
    w.Settle();
    VK_TRY_VERIFY(Has(w.LinesSince(mark), "notify 4.TAB.ONE\r\n"));
    const auto lines = w.LinesSince(mark);
    QVERIFY(!Has(lines, "get 4.IF.A\r\n"));
    QVERIFY(!Has(lines, "get 4.ELSE.B\r\n"));
    QVERIFY(!Has(lines, "get 4.BOTH\r\n"));
    QVERIFY(!Has(lines, "notify 4.IF.A\r\n") && !Has(lines, "notify 4.ELSE.B\r\n"));
    QVERIFY(Has(lines, "notify 4.MODE\r\n"));
    const auto set = w.View().GetParaSet();
    QVERIFY(set.count("MODE") && !set.count("IF.A") && !set.count("ELSE.B") && !set.count("BOTH"));
    // Once when the condition is decided, once more in its packet.
    QCOMPARE(w.alarms.failures.size(), size_t(2));
    for (const auto& failure : w.alarms.failures) QCOMPARE(failure.label, std::string("Mode"));
    // Neither branch is laid out: the tab control follows the Note directly.
    QVERIFY(!w.ControlOf("IF.A") && !w.ControlOf("ELSE.B") && !w.ControlOf("BOTH"));
    QCOMPARE(TabTop(w), BottomOf(w.ControlOf("LOCAL.NOTE")) + CVkControlView::kZoneMargin);
    shelltest::SaveShot(w.rig.frame.get(), "wen_frame_condition_unread_" + failure);
  }

  // The branch an earlier value picked is hidden when the condition cannot be
  // read again, until a notified value decides it.
  void conditionReadFailureHidesTheShownBranch_data() { AddFailureRows(); }
  void conditionReadFailureHidesTheShownBranch() {
    QFETCH(QString, failure);
    WenRig w(300);
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Set("MODE", "0");
    w.Show("Mixed");
    w.Settle();
    QVERIFY(w.ControlOf("IF.A") && w.ControlOf("IF.A")->isVisible());
    const int decidedTop = TabTop(w);
    const int unreadTop = BottomOf(w.ControlOf("LOCAL.NOTE")) + CVkControlView::kZoneMargin;
    QVERIFY(decidedTop > unreadTop);

    // Reloaded in place, as on activation: the old value picks nothing.
    w.answers->Fail("MODE", failure.toStdString());
    size_t mark = w.Mark();
    w.frame->RequestNotify();
    w.Settle();
    // The reads are answered before the loader ends; notifications already
    // asked are not asked again, so the set tells what is notified.
    const auto lines = w.LinesSince(mark);
    QVERIFY(Has(lines, "get 4.TAB.ONE\r\n"));
    for (const char* code : {"IF.A", "ELSE.B", "BOTH"}) QVERIFY(!Has(lines, std::string("get 4.") + code + "\r\n"));
    QCOMPARE(w.View().GetParaSet(), (CWenPMenuView::ParaSet{"GAIN", "MODE", "TAB.ONE"}));
    QVERIFY(!w.ControlOf("IF.A")->isVisible() && !w.ControlOf("BOTH")->isVisible());
    QVERIFY(!w.ControlOf("ELSE.B"));
    QCOMPARE(TabTop(w), unreadTop);
    QCOMPARE(w.alarms.failures.size(), size_t(2));

    // Opened again with Refresh: nothing of either branch is made.
    w.frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_REFRESH);
    w.Settle();
    QVERIFY(!w.ControlOf("IF.A") && !w.ControlOf("ELSE.B") && !w.ControlOf("BOTH"));
    QCOMPARE(TabTop(w), unreadTop);
    QCOMPARE(w.alarms.failures.size(), size_t(4));

    // A notified value decides it: the else-branch is read, notified and shown.
    mark = w.Mark();
    w.frame->RefreshView("MODE", "1");
    w.Settle();
    VK_TRY_COMPARE(w.LinesSince(mark), (std::vector<std::string>{"get 4.BOTH\r\n", "get 4.ELSE.B\r\n",
                                                                 "notify 4.BOTH\r\n", "notify 4.ELSE.B\r\n"}));
    QVERIFY(w.ControlOf("ELSE.B") && w.ControlOf("ELSE.B")->isVisible());
    QVERIFY(w.ControlOf("BOTH") && w.ControlOf("BOTH")->isVisible());
    QVERIFY(!w.ControlOf("IF.A"));
    QCOMPARE(TabTop(w), decidedTop);
  }

  void cancelDuringCollection() {
    WenRig w(300);
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Hold("MODE");
    w.Show("Mixed");
    QVERIFY(w.answers->WaitReached());
    auto* cancel = w.frame->GetMenuTree()->FindCommand(CVkMenuTreeView::ID_CANCEL);
    w.frame->GetMenuTree()->UpdateCommandStates();
    QVERIFY(cancel->isEnabled());
    const size_t mark = w.Mark();
    // The condition's read runs into its time-out while the view waits.
    w.frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_CANCEL);
    w.answers->Release();
    w.Settle();
    VK_TRY_VERIFY(peerSawLast(w, mark, "notify clear\r\n"));
    QVERIFY(w.View().GetControls().empty());
    QVERIFY(w.View().GetParaSet().empty());
    QCOMPARE(w.View().GetMessageLabel()->text(), QString("Loading parameter canceled..."));
    QVERIFY(w.View().GetMessageLabel()->isVisible());
    QVERIFY(peerSawLast(w, mark, "notify clear\r\n"));
    w.frame->GetMenuTree()->UpdateCommandStates();
    QVERIFY(!cancel->isEnabled());
    shelltest::SaveShot(w.rig.frame.get(), "wen_frame_cancelled");
  }

  void cancelDuringPacketReads() {
    WenRig w(300);
    w.answers->Hold("N05");
    QVERIFY(w.Open());
    QVERIFY(w.answers->WaitReached());
    w.View().OnCancelLoad();
    w.answers->Release();
    w.Settle();
    // The packet under way was read whole, then the controls came.
    using Run = std::pair<std::string, int>;
    VK_TRY_COMPARE(Runs(w.LinesSince(0)),
                   (std::vector<Run>{{"clear-all", 1}, {"get", 20}, {"notify", 20}, {"clear-all", 1}}));
    QVERIFY(!w.View().GetControls().empty());
    QVERIFY(!w.View().GetMessageLabel()->isVisible());
  }

  void changesRefreshOnlyWhatDependsOnThem() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    auto* n03 = static_cast<QLineEdit*>(w.ControlOf("N03"));
    auto* n04 = static_cast<QLineEdit*>(w.ControlOf("N04"));
    size_t mark = w.Mark();
    // A code the menu neither shows nor tests: nothing sent, nothing shown.
    w.frame->RefreshView("GAIN", "17");
    w.Settle();
    QVERIFY(w.LinesSince(mark).empty());
    // A shown code: only its control.
    n04->setText("typed");
    w.frame->RefreshView("N03", "42");
    w.Settle();
    QCOMPARE(n03->text(), QString("42"));
    QCOMPARE(n04->text(), QString("typed"));
    QVERIFY(w.LinesSince(mark).empty());
  }

  void switchingTheConditionReadsOnlyWhatAppears() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Set("MODE", "0");
    w.Show("Mixed");
    w.Settle();
    QVERIFY(w.ControlOf("IF.A") && w.ControlOf("IF.A")->isVisible());
    const size_t mark = w.Mark();
    w.frame->RefreshView("MODE", "1");
    w.Settle();
    const auto lines = w.LinesSince(mark);
    QCOMPARE(lines, (std::vector<std::string>{"notify 4.IF.A=clear\r\n", "get 4.ELSE.B\r\n", "notify 4.ELSE.B\r\n"}));
    QVERIFY(w.ControlOf("ELSE.B") && w.ControlOf("ELSE.B")->isVisible());
    QVERIFY(!w.ControlOf("IF.A") || !w.ControlOf("IF.A")->isVisible());
    QVERIFY(w.View().GetParaSet().count("ELSE.B") && !w.View().GetParaSet().count("IF.A"));
    shelltest::SaveShot(w.rig.frame.get(), "wen_frame_else_zone");
  }

  void writingGoesThroughTheDeviceViewPane() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    const std::string before = shelltest::LogText();
    const size_t mark = w.Mark();
    auto* combo = dynamic_cast<VkControl::CWenPComboEx*>(w.ControlOf("MODE"));
    QVERIFY(combo);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    VK_TRY_VERIFY(Has(w.LinesSince(mark), "set 4.MODE = \"1\"\r\n"));
    const std::string log = shelltest::LogText().substr(before.size());
    QVERIFY(log.find("Set device[") != std::string::npos && log.find("'s [Mode] to [Test]") != std::string::npos);

    // A LOCAL value: stored without its quotes, nothing sent.
    const size_t local = w.Mark();
    w.View().SetPara("LOCAL.NOTE", "\"quoted\"");
    w.Settle();
    VkBDXData::CVkBDXContent* note = nullptr;
    QVERIFY(w.slot->pane->FindContent("LOCAL.NOTE", note));
    QCOMPARE(note->GetValue(), std::string("quoted"));
    // A later command arrives; nothing came before it.
    w.slot->CancelAllNotify();
    VK_TRY_COMPARE(w.LinesSince(local), (std::vector<std::string>{"notify clear\r\n"}));
  }

  void tabPageChangeReloadsWhileConnected() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    QVERIFY(w.View().GetParaSet().count("TAB.ONE") && !w.View().GetParaSet().count("TAB.TWO"));
    auto tabs = w.View().GetTabCtrls();
    QCOMPARE(tabs.size(), size_t(1));
    VkControl::CVkTabCtrl* tab = tabs.begin()->second;
    size_t mark = w.Mark();
    w.frame->SetDeviceDisconnect();
    w.Settle();
    VK_TRY_COMPARE(w.LinesSince(mark), (std::vector<std::string>{"notify clear\r\n"}));
    mark = w.Mark();
    tab->OnSelChange(1);
    w.Settle();
    QCOMPARE(tab->currentIndex(), 1);
    QVERIFY(w.LinesSince(mark).empty());
    tab->OnSelChange(0);
    w.frame->SetDeviceConnect();
    w.Settle();
    mark = w.Mark();
    tab->OnSelChange(1);
    w.Settle();
    const auto lines = w.LinesSince(mark);
    QVERIFY(!lines.empty() && lines.front() == "notify clear\r\n");
    QVERIFY(Has(lines, "get 4.TAB.TWO\r\n") && !Has(lines, "get 4.TAB.ONE\r\n"));
  }

  void connectionFollowsTheDevice() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    size_t mark = w.Mark();
    w.frame->SetDeviceDisconnect();
    w.frame->SetDeviceDisconnect();
    VK_TRY_COMPARE(w.LinesSince(mark), (std::vector<std::string>{"notify clear\r\n"}));
    QVERIFY(!w.ControlOf("N01")->isEnabled());
    mark = w.Mark();
    w.frame->SetDeviceConnect();
    w.frame->SetDeviceConnect();
    w.Settle();
    // The reload's last packets may still be on their way on a loaded machine.
    VK_TRY_COMPARE(Runs(w.LinesSince(mark)),
                   (std::vector<std::pair<std::string, int>>{
                       {"get", 20}, {"notify", 20}, {"get", 20}, {"notify", 20}, {"get", 5}, {"notify", 5}}));
    QVERIFY(w.ControlOf("N01")->isEnabled());
  }

  void activationReloadsOrRebuilds() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.slot->SetActive(true);
    const int level = CVkAuthority::GetInstance()->GetCurrentUserLevel();
    QCOMPARE(w.frame->GetUserLevel(), level);
    // Same level: reload and notify.
    size_t mark = w.Mark();
    w.frame->OnMDIActivate(true);
    w.Settle();
    QVERIFY(Has(w.LinesSince(mark), "get 4.N01\r\n"));
    // Refresh pending: the tree's Refresh too, and the flag cleared.
    w.slot->SetRefreshPending(true);
    w.frame->OnMDIActivate(true);
    w.Settle();
    QVERIFY(!w.slot->IsRefreshPending());
    // Deactivation stops the notifications.
    mark = w.Mark();
    w.frame->OnMDIActivate(false);
    VK_TRY_COMPARE(w.LinesSince(mark), (std::vector<std::string>{"notify clear\r\n"}));
    // After a change of level the tree is built for the new level instead.
    w.Show("Mixed");
    w.Settle();
    w.frame->SelectMenuItem(level + 1, -1);
    w.frame->OnMDIActivate(true);
    w.Settle();
    QCOMPARE(w.frame->GetUserLevel(), level);
    QCOMPARE(w.frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Numbers"));
    // Tiled: nothing; maximising leaves the tiled views.
    CVkWorkSpace::GetInstance()->SetTiledViews(1);
    mark = w.Mark();
    w.frame->OnMDIActivate(true);
    w.frame->OnMDIActivate(false);
    w.Settle();
    QVERIFY(w.LinesSince(mark).empty());
    w.frame->OnMaximized();
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTiledViews(), 0);
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
  }

  void alarmNotificationRebuildsTheTree() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    platform::SendMessage(w.rig.frame->GetSafeHwnd(), vkmsg::UM_ALARM_NOTIFIED, 0, 0,
                          platform::MakePayload(DeviceRef{w.slot}));
    w.Settle();
    QCOMPARE(w.frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Numbers"));
  }

  void menuConditionRebuildsTheTree() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    auto* tree = w.frame->GetMenuTree()->GetTree();
    auto menus = [&] {
      QStringList names;
      for (int i = 0; i < w.frame->GetMenuTree()->GetRootItem()->childCount(); ++i)
        names << w.frame->GetMenuTree()->GetRootItem()->child(i)->text(0);
      return names;
    };
    QCOMPARE(menus(), (QStringList{"Numbers", "Mixed"}));
    // The selected menu stays.
    w.frame->RefreshView("BOTH", "boost");
    w.Settle();
    QCOMPARE(menus(), (QStringList{"Numbers", "Mixed", "Boost"}));
    QCOMPARE(tree->currentItem()->text(0), QString("Mixed"));
    // The selected menu goes: the first one is shown.
    w.Show("Boost");
    w.Settle();
    w.frame->RefreshView("BOTH", "plain");
    w.Settle();
    QCOMPARE(menus(), (QStringList{"Numbers", "Mixed"}));
    QCOMPARE(tree->currentItem()->text(0), QString("Numbers"));
    QCOMPARE(w.View().GetMenu(), w.frame->GetMenuTree()->GetSelectedMenu());
  }

  // A click on an edit leaves it the focus, so it can be typed into; a click
  // beside the controls gives the focus to the view.
  void clickedEditKeepsTheFocus() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    w.rig.frame->activateWindow();
    QVERIFY(vktest::WaitForWindowActive(w.rig.frame.get()));
    auto* note = qobject_cast<QLineEdit*>(w.ControlOf("LOCAL.NOTE"));
    QVERIFY(note);
    QTest::mouseClick(note, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(note->hasFocus());
    note->selectAll();
    QTest::keyClicks(note, "typed");
    QCOMPARE(note->text(), QString("typed"));
    QTest::mouseClick(w.View().GetContent(), Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!note->hasFocus());
    QVERIFY(w.View().hasFocus());
  }

  // The slider's number box shows the device's value as the slider does,
  // also once a number was typed into it (a restore, a change from
  // elsewhere); while the user types in it, it is left alone.
  void sliderNumberBoxFollowsTheDevice() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    w.rig.frame->activateWindow();
    QVERIFY(vktest::WaitForWindowActive(w.rig.frame.get()));
    auto* slider = w.View().findChildren<VkControl::CWenPSliderEx*>().value(0);
    auto* box = w.View().findChildren<VkControl::CVkEditNumberEx*>().value(0);
    QVERIFY(slider && box);
    // A number typed and left: it is sent.
    const size_t mark = w.Mark();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, "5");
    QTest::mouseClick(w.View().GetContent(), Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!box->hasFocus());
    w.Settle();
    QCOMPARE(w.LinesSince(mark), std::vector<std::string>{"set 4.GAIN = 5\r\n"});
    // The device's value comes back changed (a restore): both follow.
    w.frame->RefreshView("GAIN", "12");
    w.Settle();
    QCOMPARE(slider->value(), 12);
    QCOMPARE(box->text(), QString("12"));
    // While a number is being typed, a change from the device moves the
    // slider only.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, "7");
    w.frame->RefreshView("GAIN", "13");
    w.Settle();
    QCOMPARE(slider->value(), 13);
    QCOMPARE(box->text(), QString("7"));
  }

  void sliderTooltipInTheMenuViewOnly() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.Show("Mixed");
    w.Settle();
    auto sliders = w.View().findChildren<VkControl::CWenPSliderEx*>();
    QCOMPARE(sliders.size(), 1);
    QWidget* slider = sliders.first();
    QCOMPARE(QString::fromStdString(w.View().OnToolTipNotify(slider)), QString("1"));
    QVERIFY(w.View().OnToolTipNotify(w.ControlOf("IF.A")).empty());
    auto* page = dynamic_cast<CVkControlView*>(w.View().GetTabCtrls().begin()->second->widget(0));
    QVERIFY(page && page->OnToolTipNotify(slider).empty());
  }

  void closingWhileAReadWaits() {
    WenRig w(300);
    w.answers->silent = {"N03"};
    w.answers->Hold("N03");
    QVERIFY(w.Open());
    QVERIFY(w.answers->WaitReached());
    CWenPMenuView* view = &w.View();
    QPointer<CWenPMenuView> guard(view);
    w.ui->ClearCalls();
    // The read stays held until after the view is gone: a close that waited
    // for it would never end.
    w.frame->parentWidget()->close();
    VK_TRY_VERIFY(guard.isNull());
    w.answers->Release();
    const auto names = w.ui->CallNames();
    QVERIFY(std::find(names.begin(), names.end(), "ViewClose") != names.end());
    QVERIFY(std::find(names.begin(), names.end(), "OnMenuViewDestroy") != names.end());
    QVERIFY(w.rig.frame->GetDeviceChildFrame(w.slot) == nullptr);
  }

  void closingWithTwoConditionChangesQueued() {
    WenRig w(300);
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Set("MODE", "0");
    w.Show("Mixed");
    w.Settle();
    w.answers->Hold("ELSE.B");
    w.frame->RefreshView("MODE", "1");
    QVERIFY(w.answers->WaitReached());
    w.frame->RefreshView("MODE", "0");
    QCOMPARE(w.View().GetLoaderCount(), size_t(2));
    QPointer<CWenPMenuView> guard(&w.View());
    // The read stays held until after the view is gone: a close that waited
    // for it would never end.
    w.frame->parentWidget()->close();
    VK_TRY_VERIFY(guard.isNull());
    // What the threads posted after the view went is dropped.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QVERIFY(w.rig.frame->GetDeviceChildFrame(w.slot) == nullptr);
  }

  void notificationsWhileALoadRuns() {
    WenRig w;
    QVERIFY(w.Open());
    w.Settle();
    w.answers->Hold("N10");
    w.View().RequestNotify();
    QVERIFY(w.answers->WaitReached());
    // A device thread reports values and stores LOCAL ones while the loader
    // writes the same pane.
    std::atomic<bool> done{false};
    std::thread device([&] {
      const platform::HWND main = w.rig.frame->GetSafeHwnd();
      for (int i = 0; i < 200; ++i) {
        const std::string code = "N0" + std::to_string(1 + i % 9);
        CVkWenPDevice::PostWenPara(main, vkmsg::UM_REFRESH, w.slot, code, std::to_string(100 + i));
        w.slot->pane->SetParaValue("LOCAL.NOTE", "note " + std::to_string(i));
      }
      done = true;
    });
    while (!done) QCoreApplication::processEvents();
    device.join();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCOMPARE(static_cast<QLineEdit*>(w.ControlOf("N09"))->text(), QString("297"));
    w.answers->Release();
    w.Settle();
    VkBDXData::CVkBDXContent* note = nullptr;
    QVERIFY(w.slot->pane->FindContent("LOCAL.NOTE", note));
    QCOMPARE(note->GetValue(), std::string("note 199"));
    QVERIFY(!w.View().IsBusy());
    QCOMPARE(w.View().GetLoaderCount(), size_t(0));
  }

 private:
  // How the condition's read fails: no answer, or an error reply.
  static void AddFailureRows() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("silence") << "silence";
    QTest::newRow("error") << "error";
  }
  static int TabTop(WenRig& w) {
    auto tabs = w.View().GetTabCtrls();
    return tabs.empty() ? -1 : tabs.begin()->second->geometry().top();
  }
  // The bottom of what the factory laid out for the control (label and field).
  static int BottomOf(QWidget* control) { return control ? control->geometry().bottom() + 1 : -1; }
  static bool peerSawLast(WenRig& w, size_t mark, const std::string& line) {
    const auto lines = w.LinesSince(mark);
    return !lines.empty() && lines.back() == line;
  }
};

VK_QTEST_MAIN(WenFrameTest)
#include "test_wen_frame.moc"
