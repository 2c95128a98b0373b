// Demonstration mode with the example templates and the shipped descriptions:
// a card of the simulated frame opens from the device tree as a tab with its
// menu tree and its description's defaults; values set on the page reach the
// simulator and come back after Refresh; the frame-controller card opens the
// frame's view; the Dorrin and Palvey boxes open too.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QTreeWidget>
#include <QtTest>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "../../shell/ShellTestSupport.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkEditNumberEx.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPComboEx.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/bdx/ui/WenPPicture.h"
#include "vorlign/bdx/ui/WenPSliderEx.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceTreeData.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtWait.h"
// The store is plain C++ with a member named as Qt's keyword macro.
#pragma push_macro("slots")
#undef slots
#include "vorlign/communication/VkSimulatorStore.h"
#pragma pop_macro("slots")

namespace {

using shelltest::FindDeviceItem;

bool IsCard(const CVkDevicePtr& device, const char* type) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot && slot->GetBDXType().find(type) != std::string::npos;
}

template <class T>
T* Find(CWenPMenuView& view, const std::string& code) {
  for (auto& [id, control] : view.GetControls())
    if (control && control->GetControlDefine() && control->GetControlDefine()->GetWenName() == code)
      if (auto* w = dynamic_cast<T*>(CVkWenPControlFactroy::GetWnd(control.get()))) return w;
  return nullptr;
}

// A failed run leaves its log beside the test's pictures, named with the
// process id (copies may run at once): the temporary folder that holds it
// is gone when the program ends.
struct KeepLogOnFailure {
  ~KeepLogOnFailure() {
    if (!QTest::currentTestFailed()) return;
    const std::filesystem::path kept =
        std::filesystem::path(VK_TEST_OUTPUT_DIR) / ("wen_demo-" + std::to_string(::getpid()) + ".log");
    std::error_code ec;
    std::filesystem::create_directories(kept.parent_path(), ec);
    std::filesystem::copy_file(CLogFile::GetInstance()->CurrentFile(), kept,
                               std::filesystem::copy_options::overwrite_existing, ec);
    qWarning("log kept in %s", kept.c_str());
  }
};

}  // namespace

class TestWenDemo : public QObject {
  Q_OBJECT

 private slots:
  void cardsAndBoxesOpenWithTheirValues() {
    const KeepLogOnFailure keepLog;
    shelltest::UseExampleTemplates();
    CWenPChildFrame::RegisterTemplate();

    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1200, 760);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));
    CVkDeviceViewPane& pane = *main.GetDeviceViewPane();
    CVkDeviceTreeCtrl& tree = *pane.GetTree();
    // The frame opens first; its cards are listed once it is connected.
    auto isFrame = [](const CVkDevicePtr& d) { return std::dynamic_pointer_cast<CVkFrame>(d) != nullptr; };
    VK_TRY_VERIFY(FindDeviceItem(tree, isFrame));
    QTreeWidgetItem* frameItem = FindDeviceItem(tree, isFrame);
    CVkDevicePtr frameDevice = tree.GetVkItemData(frameItem)->device;
    tree.setCurrentItem(frameItem);
    pane.OnTreeDblClk();
    auto* frameView = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(frameDevice));
    QVERIFY(frameView);
    VK_TRY_VERIFY(!frameView->GetMenuView()->GetControls().empty() && !frameView->GetMenuView()->IsBusy());
    shelltest::SaveShot(&main, "wen_demo_frame");
    // The frame's cards, as its slots list them; opening one (what a double
    // click on it does) shows its description's defaults.
    auto cardOf = [&](const char* type) {
      CVkDeviceList children;
      frameDevice->GetChildren(children);
      for (const CVkDevicePtr& child : children)
        if (IsCard(child, type)) return child;
      return CVkDevicePtr();
    };
    VK_TRY_VERIFY(cardOf("HDA-1104") != nullptr);
    CVkDevicePtr cardDevice = cardOf("HDA-1104");
    QVERIFY(main.LoadDevice(cardDevice, true, -1));
    auto* frame = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(cardDevice));
    QVERIFY(frame);
    CWenPMenuView& view = *frame->GetMenuView();
    VK_TRY_VERIFY(!view.GetControls().empty() && !view.IsBusy());
    QCOMPARE(frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Information"));
    auto* alias = Find<QLineEdit>(view, "ALIAS");
    QVERIFY(alias);
    QCOMPARE(alias->text(), QString("HDA-1104"));
    shelltest::SaveShot(&main, "wen_demo_card");

    // A combo choice, slider steps and a typed number reach the page's
    // values; Refresh reads the page again.
    auto items = frame->GetMenuTree()->GetTree()->findItems("Input", Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    frame->GetMenuTree()->GetTree()->setCurrentItem(items.first());
    VK_TRY_VERIFY(Find<QComboBox>(view, "EQ.MODE") && !view.IsBusy());
    auto* mode = Find<QComboBox>(view, "EQ.MODE");
    QCOMPARE(mode->currentText(), QString("Auto"));
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    VK_TRY_VERIFY(Find<QSlider>(view, "EQ.CABLE") && !view.IsBusy());
    auto* cable = Find<VkControl::CWenPSliderEx>(view, "EQ.CABLE");
    QVERIFY(cable);
    cable->StepUp(1);
    VK_TRY_COMPARE(cable->value(), 1);
    cable->StepUp(1);
    VK_TRY_COMPARE(cable->value(), 2);
    // The number typed into the slider's edit goes when the edit is left.
    auto* typed = Find<VkControl::CVkEditNumberEx>(view, "EQ.CABLE");
    QVERIFY(typed);
    typed->OnSetfocus();
    typed->setText("5");
    typed->OnKillfocus();
    VK_TRY_COMPARE(cable->value(), 5);
    // What Refresh reads back from the simulated card is what was set. The
    // sets travel to the simulator on their own; Refresh is pressed once the
    // card holds the last of them, so its reads cannot overtake them.
    auto* slot = dynamic_cast<CVkSlot*>(cardDevice.get());
    QVERIFY(slot);
    const auto slotNumber = static_cast<uint8_t>(slot->GetSlotNumber());
    auto stored = [&](const char* name, VkCommunication::SimulatorParam& param) {
      return VkCommunication::SimulatorStore::GetInstance().GetParam(frameDevice->GetGUID(), slotNumber, name, param);
    };
    vktest::EventuallyInLoop([&] {
      VkCommunication::SimulatorParam mode, cable;
      return stored("EQ.MODE", mode) && stored("EQ.CABLE", cable) && std::stod(cable.value) == 5;
    });
    frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_REFRESH);
    VK_TRY_VERIFY(Find<QComboBox>(view, "EQ.MODE") && !view.IsBusy());
    vktest::EventuallyInLoop([&] {
      auto* readMode = Find<QComboBox>(view, "EQ.MODE");
      auto* readCable = Find<VkControl::CWenPSliderEx>(view, "EQ.CABLE");
      return readMode && readMode->currentIndex() == 1 && readCable && readCable->value() == 5;
    });
    shelltest::SaveShot(&main, "wen_demo_card_input");

    // The frame-controller card opens the frame's view.
    CVkDevicePtr controller = cardOf("HFC-600");
    QVERIFY(controller);
    QVERIFY(main.LoadDevice(controller, true, -1));
    QCOMPARE(main.GetMdiArea()->subWindowList().size(), 2);
    QCOMPARE(main.GetMdiArea()->activeSubWindow()->widget(), static_cast<QWidget*>(frameView));

    // The boxes open as tabs too; the Palvey page shows its picture.
    for (const char* box : {"Dorrin", "Palvey"}) {
      QTreeWidgetItem* item = FindDeviceItem(tree, [box](const CVkDevicePtr& d) {
        return d->GetBDXType().find(box) != std::string::npos && !std::dynamic_pointer_cast<CVkSlot>(d);
      });
      QVERIFY2(item, box);
      tree.setCurrentItem(item);
      pane.OnTreeDblClk();
      auto* boxFrame = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(tree.GetVkItemData(item)->device));
      QVERIFY2(boxFrame, box);
      VK_TRY_VERIFY(!boxFrame->GetMenuView()->GetControls().empty() && !boxFrame->GetMenuView()->IsBusy());
    }
    auto pictures = main.findChildren<VkControl::CWenPPicture*>();
    QVERIFY(!pictures.isEmpty());
    bool shown = false;
    for (auto* picture : pictures) shown = shown || !picture->pixmap().isNull();
    QVERIFY(shown);
    // The simulated Palvey is a transmitter: its direction picks the TX picture.
    int tx = 0;
    for (auto* picture : pictures) tx += picture->isVisible() && picture->GetBitmapId() == 291 ? 1 : 0;
    QCOMPARE(tx, 1);
    shelltest::SaveShot(&main, "wen_demo_palvey");

    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

VK_SHELL_TEST_MAIN(TestWenDemo)
#include "test_wen_demo.moc"
