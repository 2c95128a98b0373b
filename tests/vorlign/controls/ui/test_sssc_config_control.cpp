// The interfaces of a small-scale chassis's controller pages: they bind the
// chassis's pair as a stand-alone pair's pages do, open the pair's model
// after its load offer, and hand their edits to the small-scale pane.
#include <QtTest>

#include "../../devices/SystemControllerTestSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "ScriptedUiServices.h"
#include "corvane/model/SCCommonCfg.h"
#include "vorlign/controls/SCConfigControl.h"
#include "vorlign/controls/SCinSSSCControl.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"
#include "QtTestMain.h"

namespace test_sssc_config_control {

using hosttest::RecordingHandOff;

// The configuration interface with its model opening made callable.
class OpeningControl : public VkControl::CSCinSSSCConfigControl {
 public:
  using CSCinSSSCConfigControl::OpenConfiguration;
  void InitControl() override {}
  void Show(std::shared_ptr<CSCCommonCfg> model) { m_pShownCfg = std::move(model); }
};

// A stand-alone pair's configuration interface.
class StandAloneControl : public VkControl::CSCConfigControl {
 public:
  void InitControl() override {}
};

// The status interface, whose notification a page gives.
class StatusControl : public VkControl::CSCinSSSCControl {
 public:
  void RefreshNotify(const P2_STATUS_NOTIFY*) override {}
  void InitControl() override {}
};

}  // namespace test_sssc_config_control

using namespace test_sssc_config_control;

class SSSCConfigControlTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void bindsOnlyASystemControllerPair() {
    sctest::UnitPair unit(9);
    StatusControl status;
    OpeningControl config;
    for (VkControl::CSCPairControl* control :
         {static_cast<VkControl::CSCPairControl*>(&status), static_cast<VkControl::CSCPairControl*>(&config)}) {
      QVERIFY(!control->GetDevice());
      control->SetDevice(unit.pair);
      QCOMPARE(control->GetDevice(), unit.pair);
      control->SetDevice(std::make_shared<CVkDevice>());
      QVERIFY(!control->GetDevice());
      control->SetDevice(unit.pair);
      control->SetDevice(nullptr);
      QVERIFY(!control->GetDevice());
    }
    // Neither is a stand-alone pair's interface.
    QVERIFY(!dynamic_cast<VkControl::CSCControl*>(static_cast<VkControl::IP2Control*>(&config)));
    QVERIFY(dynamic_cast<VkControl::CSCinSSSCControl*>(static_cast<VkControl::IP2Control*>(&config)));
  }

  void editsGoToTheSmallScalePaneOnlyWithAMainFrame() {
    CSSSCOnlineUpdateCatItem item;
    OpeningControl small;
    StandAloneControl standAlone;
    std::shared_ptr<CSCCommonCfg> shown(CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_MELKO, nullptr));
    small.Show(shown);
    {
      RecordingHandOff handOff;
      small.AddOnlineUpdateItem(item);
      standAlone.AddOnlineUpdateItem(item);
      QCOMPARE(handOff.items.size(), size_t(2));
      QCOMPARE(handOff.items[0].flag, 1);
      QVERIFY(handOff.items[0].smallScale);
      QVERIFY(dynamic_cast<const CSSSCOnlineUpdateCatItem*>(handOff.items[0].item.get()));
      QCOMPARE(handOff.items[1].flag, 1);
      QVERIFY(!handOff.items[1].smallScale);
      // Each goes as an edit of the model its page shows (none for the second).
      QVERIFY(handOff.items[0].item->IsMadeIn(shown));
      QVERIFY(handOff.items[1].item->HasMadeIn());
      QVERIFY(!handOff.items[1].item->IsMadeIn(shown));
    }
    RecordingHandOff handOff(/*withMainFrame=*/false);
    small.AddOnlineUpdateItem(item);
    QVERIFY(handOff.items.empty());
  }

  void opensThePairsModelAfterOneLoadOffer() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    sctest::UnitPair unit(13);
    unit.pair->CreateConfiguration(SC_CONFIGURE_MELKO);
    std::shared_ptr<CSCCommonCfg> given(CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_MELKO, nullptr));
    OpeningControl control;
    // Neither a pair nor a model: nothing to open.
    QVERIFY(!control.OpenConfiguration());
    control.SetCommonCfg(given);
    QCOMPARE(control.OpenConfiguration(), given);
    QVERIFY(ui.BoxTexts().empty());
    control.SetDevice(unit.pair);
    for (int open = 0; open < 2; ++open) {
      ui.QueueAnswer(IDNO);
      QCOMPARE(control.OpenConfiguration(), unit.pair->GetConfiguration());
    }
    QCOMPARE(ui.BoxTexts(), (std::vector<std::string>{"Load configuration from Saltor 1500?"}));
    QVERIFY(unit.Sent().empty());
    // Status notifications leave the configuration pages alone.
    control.RefreshNotify(nullptr);
    QCOMPARE(control.GetCommonCfg(), given);
  }
};

VK_QTEST_MAIN(SSSCConfigControlTest)
#include "test_sssc_config_control.moc"
