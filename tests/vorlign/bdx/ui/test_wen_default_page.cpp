// A Wen device whose version has no description file (a box, a card frame, a
// card in a slot), and a control panel, which has none, open as the device
// tree opens them, to the default description's information page: the
// device line names its type, alias and address (a card's: its frame's
// address and its slot), the file line the description looked for.
#include <QLabel>
#include <QMdiArea>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>

#include "../../shell/ShellTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "corvane/status/DlgDefaultDevice.h"
#include "vorlign/bdx/VkBDXPaneManager.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"

namespace wendefaultpage {

// A card of the frame whose model and version name no description file.
std::shared_ptr<CVkSlot> Card(const std::shared_ptr<CVkFrame>& frame, int slotNumber, const char* model) {
  auto card = std::make_shared<CVkSlot>();
  card->SetSlotNumber(slotNumber);
  card->SetModel(model);
  card->SetVersion("9.9.7:45");
  card->SetAlias(std::string(model) + " card");
  frame->AddChildDevice(card);
  return card;
}

struct Case {
  const char* what;
  CVkDevicePtr device;  // as the tree holds it
  QString deviceLine;   // the device line the page shows
  std::string file;     // the description file looked for, below the BDX folder
};

}  // namespace wendefaultpage

class TestWenDefaultPage : public QObject {
  Q_OBJECT

 private slots:
  void aDeviceWithoutItsDescriptionShowsTheInformationPage() {
    using namespace wendefaultpage;
    VkBDXData::CVkBDXPaneManager::GetInstance()->ClearMap();
    CWenPChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1200, 760);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));

    // A frame whose controller card's version has no description, with a
    // second card of such a version in slot 3.
    auto frame = std::make_shared<CVkFrame>();
    frame->SetIPAddress("10.1.2.3");
    frame->SetAlias("Studio A");
    frame->SetIncludedSlots(CVkFrame::kSlots600);
    Card(frame, 3, "HDA-1199");
    Card(frame, CVkFrame::kSlots600, "HFC-699");
    auto slot = frame->GetSlot(3);
    // A Dorrin box reporting a version without a description.
    auto box = std::make_shared<CVkHADorrin>();
    auto member = std::make_shared<CVkEthernetDorrin>();
    member->SetMemberActive(1);
    box->AddChildDevice(member);
    member->SetSWVersion("2.1.3:45");
    member->SetIPAddress("10.1.2.9");
    box->SetIPAddress("10.1.2.9");
    member->SetAlias("Dorrin Rx");
    // A control panel: it has no description of its own and opens in the
    // same view as the Wen devices.
    auto panel = std::make_shared<CVkPanel>();
    panel->SetIPAddress("10.1.2.30");
    panel->SetAlias("Control Panel 1");
    panel->SetPanelType("KP-1600");

    const std::string folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath().string();
    const Case cases[] = {
        {"box", box, QString::fromStdString(CVkDevice::GetTypeName(box->GetDeviceType())) + " Dorrin Rx (10.1.2.9)",
         "Dorrin_2.1.3.xml"},
        {"frame", frame,
         QString::fromStdString(CVkDevice::GetTypeName(frame->GetDeviceType())) + " Studio A (10.1.2.3)",
         "HFC-699_9.9.7.xml"},
        {"slot", slot,
         QString::fromStdString(CVkDevice::GetTypeName(slot->GetDeviceType())) + " HDA-1199 card (10.1.2.3-3)",
         "HDA-1199_9.9.7.xml"},
        {"panel", panel,
         QString::fromStdString(CVkDevice::GetTypeName(panel->GetDeviceType())) + " Control Panel 1 (10.1.2.30)",
         ".xml"},
    };
    for (const Case& c : cases) {
      // What a double click in the device tree does for a device without
      // its description.
      QVERIFY2(!c.device->GetBDXPane(), c.what);
      QVERIFY2(c.device->LoadDefaultBDXPane(), c.what);
      QVERIFY2(c.device->GetBDXPane(), c.what);
      QVERIFY2(main.LoadDevice(c.device, true, -1), c.what);
      auto* child = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(c.device));
      QVERIFY2(child, c.what);
      QCOMPARE(child->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Information"));
      CWenPMenuView& view = *child->GetMenuView();
      VK_TRY_VERIFY(!view.IsBusy() && view.findChild<VkControl::CDlgDefaultDevice*>() != nullptr);
      auto* page = view.findChild<VkControl::CDlgDefaultDevice*>();
      QVERIFY2(page->isVisible(), c.what);
      QCOMPARE(page->GetDeviceLine(), c.deviceLine);
      QCOMPARE(page->GetBdxLine(), QString::fromStdString("BDX file: " + folder + "/" + c.file));
      // The page fills the view, its texts shown whole where the user looks.
      const QRect area = view.viewport()->rect();
      QVERIFY2(page->width() >= area.width() - 3 && page->height() >= area.height() - 3, c.what);
      const QStringList shown = {c.deviceLine, page->GetBdxLine(),
                                 "Information about this device cannot be displayed because the BDX file is "
                                 "missing. This can be caused by installing new devices without updating Vorlign."};
      for (const QString& text : shown) {
        QLabel* label = nullptr;
        for (QLabel* l : page->findChildren<QLabel*>())
          if (l->text() == text) label = l;
        QVERIFY2(label && label->isVisible(), qPrintable(text));
        const QPoint centre = label->mapTo(view.viewport(), label->rect().center());
        QCOMPARE(view.viewport()->childAt(centre), static_cast<QWidget*>(label));
        QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->width() || label->wordWrap(), qPrintable(text));
      }
      shelltest::SaveShot(&main, QString("wen_default_page_%1").arg(c.what));
    }
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
  }
};

VK_SHELL_TEST_MAIN(TestWenDefaultPage)
#include "test_wen_default_page.moc"
