// Every page of a system controller's menu tree opened one after the other
// in the running shell (a scripted controller on 127.0.0.1), for both
// configuration variants and the third model, on a configuration whose
// serial ports have no requestor code of their own: looking changes
// nothing, so the configuration stays unmodified, its tab shows no "*" and
// online update is accepted afterwards.
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "../../../corvane/DKListFixtures.h"
#include "../../../corvane/SysParamFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"

namespace test_opening_pages {

// The data-key list fixture (levels, sources, destinations, reentries,
// salvo groups, categories, lists, a panel) with the standard system
// parameters, whose ports 1, 2 and 4 have no requestor code.
std::unique_ptr<CSCCommonCfg> MakeModel(SC_CONFIGURE_VERSION version) {
  auto cfg = dklisttest::MakeDKModel(version);
  const systest::SysBytes bytes = systest::StandardBytes();
  p2_com_system_parms_data record{};
  std::memcpy(&record, bytes.b.data(), sizeof record);
  if (!cfg->Config_Set_SysParamData(&record)) qFatal("system parameter fixture refused");
  cfg->EnableKrlSysParam(1);
  cfg->EnableSyncSysParam(1);
  cfg->EnableNetSysParam(1);
  cfg->SetModified(0);
  return cfg;
}

// The texts of the menu tree's pages, in tree order.
QStringList PageNames(CP2ChildFrame& frame) {
  QStringList names;
  for (QTreeWidgetItemIterator it(frame.GetMenuTree()->GetTree()); *it; ++it) names << (*it)->text(0);
  return names;
}

class OpeningPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void openingEveryPageLeavesTheConfigurationUnmodified() {
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      bool onlineUpdate;  // the tree offers the command
    } cases[] = {
        {"variant 1", SC_CONFIGURE_V1, true},
        {"variant 2", SC_CONFIGURE_V2, true},
        {"the third model", SC_CONFIGURE_V3, false},
    };
    for (const auto& c : cases) {
      vkui::ModalRecorder kitBoxes;
      pagetest::ConfigPageShell s;
      QVERIFY2(s.OpenWith(*MakeModel(c.version), QSize(1400, 900), true), c.name);
      const QStringList pages = PageNames(*s.frame);
      QVERIFY2(pages.contains("System Parameters"), c.name);
      QVERIFY2(pages.contains("Panels"), c.name);
      auto model = s.n->pair->GetConfiguration();
      QStringList modifiedBy;
      for (const QString& page : pages) {
        viewtest::ChoosePage(*s.frame, page);
        if (model->IsModified() == 0) continue;
        modifiedBy << page;
        model->SetModified(0);
      }
      // Leaving the last page applies what it holds: nothing either.
      viewtest::ChoosePage(*s.frame, pages.first());
      if (model->IsModified() != 0) modifiedBy << pages.last();
      QVERIFY2(modifiedBy.isEmpty(), qPrintable(QString("%1: %2").arg(c.name, modifiedBy.join(','))));
      QCOMPARE(model->IsModified(), 0);
      viewtest::ChoosePage(*s.frame, "System Parameters");
      shelltest::SaveShot(s.rig.frame.get(), QString("opened_pages_system_parameters_%1").arg(int(c.version)));
      QCOMPARE(model->IsModified(), 0);
      QVERIFY2(!s.Title().startsWith('*'), qPrintable(s.Title()));
      QVERIFY2(s.services.BoxTexts().empty(), c.name);
      QVERIFY2(kitBoxes.Boxes().empty(), c.name);
      if (!c.onlineUpdate) continue;
      s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
      QVERIFY2(model->IsOnlineUpdating() == 1, c.name);
      QVERIFY2(s.services.BoxTexts().empty(), c.name);
    }
  }
};

}  // namespace test_opening_pages

VK_QTEST_MAIN(test_opening_pages::OpeningPagesTest)
#include "test_opening_pages.moc"
