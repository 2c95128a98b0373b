// The demonstration as a new user meets it: the workspace, templates, event
// types and SFP vendors the first start installs, then the simulated Dorrin,
// Palvey and a card of the simulated frame opened from the device tree. Every
// page of their menu trees reads all of its values, and no "Can not read"
// alarm is raised.
#include <QApplication>
#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "ShellTestSupport.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace demopages {

namespace fs = std::filesystem;

// What scripts/run writes and copies on the first start.
void UseFirstStartData() {
  // The shipped data sits two levels above VK_TEST_DATA_DIR, in a folder named data. Both copy
  // steps below start from this path.
  const fs::path shipped = fs::path(VK_TEST_DATA_DIR) / ".." / ".." / "data";
  const fs::path templates = CVkWorkSpace::GetInstance()->GetTemplatePath();
  fs::create_directories(templates);
  // The copy is flat: copy_file throws on a subdirectory, so Template may hold plain files only.
  // Overwriting lets the test run again over files from an earlier run.
  for (const auto& entry : fs::directory_iterator(shipped / "Template"))
    fs::copy_file(entry.path(), templates / entry.path().filename(), fs::copy_options::overwrite_existing);
  shelltest::WriteWorkspace(
      "<Configure WorkMode=\"1\"/>\n"
      "<Authority PasswordMode=\"cf28e99e320aa551945fbb5fc2d31b35\" "
      "Engineering=\"2d52c22124aa5b0ac12f7db8a127e6dd\" Factory=\"a4bac0ea97d08ac04bd4589c9e88e02c\"/>");
  const fs::path workspace = CVkWorkSpace::GetInstance()->GetWorkSpaceFolder();
  for (const char* file : {"SystemAlarm.xml", "SFPVender.xml"})
    fs::copy_file(shipped / file, workspace / file, fs::copy_options::overwrite_existing);
  // Alarms left from an earlier run would be found by the search at the end of the test. A log
  // that does not exist is no error, and the error_code overload keeps a failed removal from
  // throwing.
  std::error_code ec;
  fs::remove(CVkWorkSpace::GetInstance()->GetAlarmLogPath(), ec);
}

// Adds the item first and then its subtree, depth first, so a menu entry comes before its
// children. The list is not cleared, which lets the caller gather several top level items in one
// list.
void Items(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) {
  out << item;
  for (int i = 0; i < item->childCount(); ++i) Items(item->child(i), out);
}

// The read parameters of the page's controls that did not arrive.
QStringList Unread(CWenPMenuView& view, int& read) {
  QStringList missing;
  for (auto& [id, control] : view.GetControls()) {
    VkBDXData::CVkControlDefine* define = control ? control->GetControlDefine() : nullptr;
    // Local content and controls without a Wen name have no value to wait for, so they count
    // neither as read nor as missing.
    if (!define || define->IsLocalContent() || define->GetWenName().empty()) continue;
    VkBDXData::CVkBDXContent* content = define->GetContent();
    if (!content) continue;
    // Counts before the check, so a missing value is counted too. The caller passes the same
    // counter for every page of a device: 3 such controls on one page and 4 on the next make 7.
    ++read;
    if (!content->IsReceived()) missing << QString::fromStdString(define->GetWenName());
  }
  return missing;
}

}  // namespace demopages

// One slot walks all three devices through the same main frame and alarm log. A failing check
// leaves the slot at once, so the first page with a missing value ends the walk.
class TestDemonstrationPages : public QObject {
  Q_OBJECT

 private slots:
  void boxesAndCardsReadEveryPage() {
    demopages::UseFirstStartData();
    CWenPChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1280, 860);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));
    CVkDeviceViewPane& pane = *main.GetDeviceViewPane();
    CVkDeviceTreeCtrl& tree = *pane.GetTree();

    // The inner lambda keeps only the pointer, so the alias must outlive it; the string literals
    // passed here do.
    auto named = [](const char* alias) { return [alias](const CVkDevicePtr& d) { return d->GetAlias() == alias; }; };
    auto card = [](const CVkDevicePtr& d) {
      auto slot = std::dynamic_pointer_cast<CVkSlot>(d);
      auto frame = slot ? std::dynamic_pointer_cast<CVkFrame>(slot->GetParent()) : nullptr;
      return frame && frame->GetAlias() == "Studio A Frame" && slot->GetBDXType().find("HDA-1104") != std::string::npos;
    };
    // The devices appear in the tree some time after Create(), so this waits for all three. The
    // loop below can then look each one up without waiting.
    VK_TRY_VERIFY(shelltest::FindDeviceItem(tree, named("Dorrin RX 1")) &&
                  shelltest::FindDeviceItem(tree, named("Palvey TX 1")) && shelltest::FindDeviceItem(tree, card));

    const std::vector<std::pair<const char*, std::function<bool(const CVkDevicePtr&)>>> devices = {
        {"Dorrin RX 1", named("Dorrin RX 1")}, {"Palvey TX 1", named("Palvey TX 1")}, {"HDA-1104 card", card}};
    for (const auto& [what, test] : devices) {
      QTreeWidgetItem* item = shelltest::FindDeviceItem(tree, test);
      QVERIFY2(item, what);
      const CVkDevicePtr device = tree.GetVkItemData(item)->device;
      // OnTreeDblClk() takes no item, so the one to open must be current first.
      tree.setCurrentItem(item);
      pane.OnTreeDblClk();
      // The cast gives null both when no tab was opened and when the tab has another frame class,
      // so one check covers both.
      auto* frame = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(device));
      QVERIFY2(frame, what);
      CWenPMenuView& view = *frame->GetMenuView();
      QTreeWidget& menus = *frame->GetMenuTree()->GetTree();
      QList<QTreeWidgetItem*> pages;
      for (int i = 0; i < menus.topLevelItemCount(); ++i) demopages::Items(menus.topLevelItem(i), pages);
      QVERIFY2(pages.size() > 1, what);
      // The first page loads as the tab opens.
      VK_TRY_VERIFY(!view.GetControls().empty() && !view.IsBusy() && view.GetLoaderCount() == 0);
      int read = 0;
      for (QTreeWidgetItem* page : pages) {
        const QByteArray where = QByteArray(what) + " / " + page->text(0).toUtf8();
        menus.setCurrentItem(page);
        // If the tree refused the selection, the values of the page before would be checked again
        // under this page's name.
        QVERIFY2(menus.currentItem() == page, where);
        VK_TRY_VERIFY(!view.IsBusy() && view.GetLoaderCount() == 0);
        // Events may still be queued when the last loader is gone; they are delivered before the
        // values are examined.
        QCoreApplication::sendPostedEvents();
        const QStringList missing = demopages::Unread(view, read);
        QVERIFY2(missing.isEmpty(), where + ": " + missing.join(", ").toUtf8());
      }
      // Without this, a device whose controls were all skipped by Unread() would pass with an
      // empty missing list on each page.
      QVERIFY2(read > 0, what);
      shelltest::SaveShot(&main, QString("demonstration_pages_") + QString(what).replace(' ', '_'));
    }
    QCoreApplication::sendPostedEvents();
    const std::string alarms = shelltest::ReadFile(CVkWorkSpace::GetInstance()->GetAlarmLogPath());
    QVERIFY2(alarms.find("Can not read") == std::string::npos, alarms.c_str());
    const std::string log = shelltest::LogText();
    QVERIFY(log.find("Time out when getting slot") == std::string::npos);

    // The frame goes first, because its child frames may still use the templates and the database
    // that the next steps empty. The references main, pane and tree must not be used after this
    // line.
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

VK_SHELL_TEST_MAIN(TestDemonstrationPages)
#include "test_demonstration_pages.moc"
