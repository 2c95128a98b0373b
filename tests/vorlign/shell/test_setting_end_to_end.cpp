// Settings save and restore from the device tree of the program's main window
// in demonstration mode: a card of the simulated frame is saved from the
// tree's menu, changed on the card, and restored through the card selection;
// the frame is restored through the frame selection. File dialogs and boxes
// answer from scripts, the program's dialogs are pressed like a user would.
#include <QApplication>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/DlgSelBoardSetting.h"
#include "vorlign/maintenance/ui/DlgSelFrameSetting.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace {

// Presses the action button of the save/restore dialog and waits until its
// worker has closed it.
int PressAndWait(QDialog& d) {
  auto& operate = dynamic_cast<VkSetting::CDlgOperateSetting&>(d);
  operate.show();
  operate.FireCommand(IDOK);
  vktest::EventuallyInLoop([&] { return operate.isHidden(); });
  return IDOK;
}

void Select(CVkDeviceTreeCtrl& tree, QTreeWidgetItem* item) {
  tree.clearSelection();
  tree.setCurrentItem(item);
  item->setSelected(true);
}

}  // namespace

class TestSettingEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void aCardAndAFrameSavedAndRestoredFromTheTree() {
    shelltest::UseExampleTemplates();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1100, 700);
    rig.frame->show();
    QVERIFY(vktest::WaitForWindowExposed(rig.frame.get()));
    CVkDeviceTreeCtrl& tree = *rig.frame->GetDeviceViewPane()->GetTree();
    auto isCard3 = [](const CVkDevicePtr& d) {
      auto slot = std::dynamic_pointer_cast<CVkSlot>(d);
      return slot && slot->GetSlotNumber() == 3;
    };
    VK_TRY_VERIFY(shelltest::FindDeviceItem(tree, [](const CVkDevicePtr& d) { return d->GetDeviceType() == 1; }));
    tree.expandAll();
    VK_TRY_VERIFY(shelltest::FindDeviceItem(tree, isCard3));
    QTreeWidgetItem* cardItem = shelltest::FindDeviceItem(tree, isCard3);
    auto card = std::dynamic_pointer_cast<CVkSlot>(tree.GetVkItemData(cardItem)->device);
    auto frame = std::dynamic_pointer_cast<CVkFrame>(card->GetParent());
    QVERIFY(frame);

    vktest::ScriptedUiServices ui;
    SetUiServices(&ui);  // the program's file dialogs and boxes, scripted
    vkui::ModalRecorder modal;
    vktest::TempDir dir;

    // Save the card from the tree's menu.
    const std::string cardFile = (dir / "card.xml").string();
    Select(tree, cardItem);
    ui.QueueFile(cardFile);
    modal.AnswerModal(PressAndWait);
    tree.OnSaveSetting();
    QVERIFY(std::filesystem::exists(cardFile));
    std::string saved;
    QVERIFY(frame->GetPara(card.get(), "PROC.GAIN", saved) >= 0);

    // The card changes.
    const std::string changed = saved == "77" ? "78" : "77";
    QVERIFY(frame->SetPara(card.get(), "PROC.GAIN", changed, 1) >= 0);
    std::string now;
    QVERIFY(frame->GetPara(card.get(), "PROC.GAIN", now) >= 0);
    QCOMPARE(now, changed);

    // The file holds the card twice (as a file of two frames would): the
    // restore opens the card selection; the first saved copy is restored.
    std::string text = vktest::ReadAll(cardFile);
    const size_t begin = text.find("<Frame");
    const size_t end = text.find("</Frame>") + std::string("</Frame>").size();
    QVERIFY(begin != std::string::npos && end > begin);
    std::string copy = text.substr(begin, end - begin);
    copy.replace(copy.find("ID=\"") + 4, 1, "X");
    text.insert(end, "\n" + copy);
    vktest::WriteAll(cardFile, text);
    Select(tree, cardItem);
    ui.QueueFile(cardFile);
    bool selectionShown = false;
    modal.AnswerModal([&](QDialog& d) {
      auto& select = dynamic_cast<VkSetting::CDlgSelBoardSetting&>(d);
      select.show();
      selectionShown = select.GetReportControl()->GetRecordCount() == 2;
      vkreport::ReportControl& report = *select.GetReportControl();
      QTest::mouseClick(report.viewport(), Qt::LeftButton, {}, report.GetCheckboxRect(report.GetRecord(0), 0).center());
      select.FireCommand(IDOK);
      return IDOK;
    });
    modal.AnswerModal(PressAndWait);
    tree.OnRestoreSetting();
    QVERIFY(selectionShown);
    QVERIFY(frame->GetPara(card.get(), "PROC.GAIN", now) >= 0);
    QCOMPARE(now, saved);

    // The whole frame: its cards listed against the saved ones and restored.
    QTreeWidgetItem* frameItem = shelltest::FindDeviceItem(tree, [&](const CVkDevicePtr& d) { return d == frame; });
    QVERIFY(frameItem);
    const std::string frameFile = (dir / "frame.xml").string();
    Select(tree, frameItem);
    ui.QueueFile(frameFile);
    modal.AnswerModal(PressAndWait);
    tree.OnSaveSetting();
    QVERIFY(std::filesystem::exists(frameFile));
    QVERIFY(frame->SetPara(card.get(), "PROC.GAIN", changed, 1) >= 0);
    Select(tree, frameItem);
    ui.QueueFile(frameFile);
    size_t matched = 0;
    modal.AnswerModal([&](QDialog& d) {
      auto& select = dynamic_cast<VkSetting::CDlgSelFrameSetting&>(d);
      for (const auto& row : select.GetRows())
        for (const auto& m : row.children) matched += m.matched ? 1 : 0;
      select.FireCommand(IDOK);
      return IDOK;
    });
    modal.AnswerModal(PressAndWait);
    tree.OnRestoreSetting();
    QVERIFY(matched >= 2);
    QVERIFY(frame->GetPara(card.get(), "PROC.GAIN", now) >= 0);
    QCOMPARE(now, saved);

    SetUiServices(nullptr);
    rig.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

VK_SHELL_TEST_MAIN(TestSettingEndToEnd)
#include "test_setting_end_to_end.moc"
