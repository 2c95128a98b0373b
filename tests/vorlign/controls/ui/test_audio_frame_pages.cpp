// An audio frame opened in the running shell against two scripted Zarn
// controllers on 127.0.0.1: the matrix's, the Pelto pair's and the Zarn pair's views list
// their pages, the pages show the scanned records, and a board type changed
// and sent reaches the active Zarn as "Present Orvik matrix config".
#include <QTreeWidget>
#include <QtTest>

#include "../../bdx/ui/ViewTestSupport.h"
#include "OrvikHostSupport.h"
#include "QtTestMain.h"
#include "ScriptedUiServices.h"
#include "vkdialog/MyCug.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"
#include "vorlign/controls/OrvikZarnInfoCtrl.h"
#include "vorlign/controls/OrvikZarnStatusCtrl.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"

namespace test_audio_frame_pages {

struct AudioShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  orvikhost::HostAudioFrame f;
  shelltest::FrameRig rig;
  CP2ChildFrame* view = nullptr;
  CVkDevicePtr opened;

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
    opened = device;
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(device));
    return view != nullptr;
  }
  ~AudioShell() {
    if (rig.frame) {
      for (const CVkDevicePtr& d :
           {CVkDevicePtr(f.frame.peltoPair), CVkDevicePtr(f.frame.zarnPair), CVkDevicePtr(f.frame.matrix)})
        if (rig.frame->GetDeviceChildFrame(d)) rig.frame->DestroyDeviceFrame(d);
    }
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
  bool Show(const QString& page) { return viewtest::ChoosePage(*view, page); }
  template <class Host>
  Host* Page() {
    return viewtest::PageHost<Host>(*view);
  }
};



class AudioFramePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void peltoAndZarnPages() {
    AudioShell s;
    QVERIFY(s.Start());
    QVERIFY(s.Open(s.f.frame.peltoPair));
    for (const char* page : {"Information", "Status", "Port Configuration"}) {
      QVERIFY2(s.Show(page), page);
    }
    QVERIFY(s.Show("Information"));
    auto* info = s.Page<VkControl::COrvikPeltoInfoCtrl>();
    QVERIFY(info && info->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_information");
    QVERIFY(s.Show("Status"));
    auto* status = s.Page<VkControl::COrvikPeltoStatusCtrl>();
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->GetGrid(true, VkControl::CDlgOrvikPeltoStatus::kTemperature)->QuickGetText(0, 0),
             QStringLiteral("35 \u02DAC"));
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_status");

    // A board type changed and sent reaches the active Zarn.
    QVERIFY(s.Show("Port Configuration"));
    auto* ports = s.Page<VkControl::COrvikPeltoPortCfgCtrl>();
    QVERIFY(ports && ports->isVisible());
    MyCug* grid = ports->GetGrid();
    grid->ChooseDropListItem(0, 4, 1);  // port 3: AES input
    QCOMPARE(ports->GetConfiguredOption(2), 1);
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_port_configuration");
    const size_t sent = s.f.ActivePeer().Count(P2Msg::PresentOrvikMatrixConfig);
    ports->FireCommand(VkControl::CDlgOrvikPeltoPortCfg::IDC_SEND);
    QVERIFY(s.f.ActivePeer().WaitForFrames(P2Msg::PresentOrvikMatrixConfig, sent + 1));
    const auto frames = s.f.ActivePeer().Frames();
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [](const auto& fr) { return fr.type == P2Msg::PresentOrvikMatrixConfig; });
    QCOMPARE(last->payload.size(), size_t{362});
    QCOMPARE(last->payload[2 + 30 + 5], uint8_t{28});  // port 3's board type
    QCOMPARE(last->payload[2 + 30 + 6], uint8_t{0});  // its first input 129 - 0 - 1 = 128
    QCOMPARE(last->payload[2 + 30 + 7], uint8_t{128});

    QVERIFY(s.Open(s.f.frame.zarnPair));
    QVERIFY(s.Show("Information"));
    auto* zarnInfo = s.Page<VkControl::COrvikZarnInfoCtrl>();
    QVERIFY(zarnInfo && zarnInfo->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_zarn_information");
    QVERIFY(s.Show("Status"));
    auto* zarnStatus = s.Page<VkControl::COrvikZarnStatusCtrl>();
    QVERIFY(zarnStatus && zarnStatus->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_zarn_status");
    // The crosspoint page's host has not landed: the page stays empty.
    QVERIFY(s.Show("Crosspoints"));
    QVERIFY(s.view->GetMenuView()->GetControls().empty());

    // The matrix lists its pages; their hosts have not landed either.
    QVERIFY(s.Open(s.f.frame.matrix));
    QVERIFY(s.Show("Pelto Summary"));
    QVERIFY(s.view->GetMenuView()->GetControls().empty());
    QVERIFY(s.Show("System Information"));
  }
};

}  // namespace test_audio_frame_pages

VK_QTEST_MAIN(test_audio_frame_pages::AudioFramePagesTest)
#include "test_audio_frame_pages.moc"
