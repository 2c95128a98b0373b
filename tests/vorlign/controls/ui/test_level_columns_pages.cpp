// Every level heads a column of the pages that show levels, in each kind of
// configuration, as the user meets them in the running shell (a scripted
// controller on 127.0.0.1): levels added on the Levels page take numbers no
// other level has, and Sources, Destinations and Salvos, opened anew, show a
// column for each; a configuration whose levels share a number (as a file
// or an import may hold) shows every level too.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSet>

#include "../../../corvane/RecordPageSupport.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "ReachCheck.h"
#include "corvane/editors/DlgDestinationEditor.h"
#include "corvane/editors/DlgLevelEditor.h"
#include "corvane/editors/DlgSalvoEditor.h"
#include "corvane/editors/DlgSourceEditor.h"
#include "corvane/editors/RecordGridEditor.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/StatusDisplay.h"

namespace levelcolumns {

using LevelDlg = VkControl::CDlgLevelEditor;

struct Shell : pagetest::ConfigPageShell {
  explicit Shell(uint32_t cls) { entityClass = cls; }

  // A click where the mouse reaches the button, scrolled to as a user does.
  bool Click(QAbstractButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    reach::ScrollTo(button, rig.frame.get());
    QCoreApplication::processEvents();
    if (!reach::Reached(button, rig.frame.get())) return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
    return true;
  }
  // The level columns' headings of a grid from its first level column.
  static QStringList Headings(MySourceCug* grid, int first) {
    QStringList out;
    for (int col = first; grid && col < grid->ColCount(); ++col) out << grid->QuickGetText(col, -1);
    return out;
  }
  static QList<long> Params(MySourceCug* grid, int first) {
    QList<long> out;
    for (int col = first; grid && col < grid->ColCount(); ++col) out << grid->GetCellParam(col, -1);
    return out;
  }
  // Opens Sources, Destinations and Salvos anew; each heads its level
  // columns with these nicknames, carrying these ids.
  bool EveryPageShows(const QStringList& nicks, const QList<long>& ids) {
    if (!ShowPage("Sources")) return false;
    auto* sources = Page<VkControl::CDlgSourceEditor>();
    if (!sources) return false;
    const int first = VkControl::recordgrid::kFirstLevelCol;
    if (Headings(sources->GetGrid(), first) != nicks || Params(sources->GetGrid(), first) != ids) {
      qWarning() << "Sources" << Headings(sources->GetGrid(), first);
      return false;
    }
    if (!ShowPage("Destinations")) return false;
    auto* dests = Page<VkControl::CDlgDestinationEditor>();
    if (!dests) return false;
    if (Headings(dests->GetGrid(), first) != nicks || Params(dests->GetGrid(), first) != ids) {
      qWarning() << "Destinations" << Headings(dests->GetGrid(), first);
      return false;
    }
    if (!ShowPage("Salvos")) return false;
    auto* salvos = Page<VkControl::CDlgSalvoEditor>();
    if (!salvos) return false;
    if (Headings(salvos->GetEntryGrid(), 1) != nicks || Params(salvos->GetEntryGrid(), 1) != ids) {
      qWarning() << "Salvos" << Headings(salvos->GetEntryGrid(), 1);
      return false;
    }
    return true;
  }
};

std::unique_ptr<CSCCommonCfg> NewModel(SC_CONFIGURE_VERSION version) {
  auto model = CSCCommonCfg::CreateConfiguration(version, nullptr);
  model->ClearAsNew();
  return model;
}

}  // namespace levelcolumns

class LevelColumnsPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void levelsAddedOnTheLevelsPageEachHeadAColumn_data() {
    QTest::addColumn<uint32_t>("entityClass");
    QTest::addColumn<int>("version");
    QTest::newRow("Tarvo-Lunet") << 9u << int(SC_CONFIGURE_TARVO);
    QTest::newRow("Melko") << 13u << int(SC_CONFIGURE_MELKO);
    QTest::newRow("Saltor3000") << 4u << int(SC_CONFIGURE_V3);
    QTest::newRow("Saltor2000") << 4u << int(SC_CONFIGURE_V2);
  }
  void levelsAddedOnTheLevelsPageEachHeadAColumn() {
    QFETCH(uint32_t, entityClass);
    QFETCH(int, version);
    levelcolumns::Shell s(entityClass);
    QVERIFY(s.OpenWith(*levelcolumns::NewModel(static_cast<SC_CONFIGURE_VERSION>(version)), QSize(1024, 700), true));
    auto model = s.n->pair->GetConfiguration();
    const QStringList names{"LEVEL1", "LEVEL2", "LEVEL3"};
    for (int added = 1; added <= 3; ++added) {
      QVERIFY(s.ShowPage("Levels"));
      auto* levels = s.Page<levelcolumns::LevelDlg>();
      QVERIFY(levels);
      QVERIFY(s.Click(levels->findControl<QAbstractButton>(levelcolumns::LevelDlg::IDC_ADD)));
      recordpage::TypeAndLeave(levels->findControl<QLineEdit>(levelcolumns::LevelDlg::IDC_INPUTS),
                               added == 1 ? "16" : "8", levels->findControl(levelcolumns::LevelDlg::IDC_OUTPUTS));
      QCOMPARE(levels->GetStatusLine()->text(), QString());
      QCOMPARE(model->CfgGetLevelCount(), added);
      // The columns, after the page is opened again.
      QList<long> ids;
      for (long id = 1; id <= added; ++id) ids << id;
      QVERIFY(s.EveryPageShows(names.mid(0, added), ids));
    }
    QSet<int> numbers;
    for (uint16_t id = 1; id <= 3; ++id) {
      const p2_com_level_data* level = model->Config_Get_Level(id);
      QVERIFY(level);
      numbers.insert(level->levelNumber);
      if (version == SC_CONFIGURE_TARVO) QCOMPARE(int(level->levelNumber), int(id));  // as loading gives it
    }
    QCOMPARE(numbers.size(), 3);
    QVERIFY(!numbers.contains(0));
    QVERIFY(s.ShowPage("Sources"));
    shelltest::SaveShot(s.rig.frame.get(), QStringLiteral("level_columns_sources_v%1").arg(version));
    QVERIFY(s.services.BoxTexts().empty());
  }

  // As a file or a text import may hold them: numbers 1, 1 and 0.
  void levelsSharingANumberEachHeadAColumn_data() {
    QTest::addColumn<uint32_t>("entityClass");
    QTest::addColumn<int>("version");
    QTest::newRow("Tarvo-Lunet") << 9u << int(SC_CONFIGURE_TARVO);
    QTest::newRow("Melko") << 13u << int(SC_CONFIGURE_MELKO);
    QTest::newRow("Saltor3000") << 4u << int(SC_CONFIGURE_V3);
  }
  void levelsSharingANumberEachHeadAColumn() {
    QFETCH(uint32_t, entityClass);
    QFETCH(int, version);
    auto content = levelcolumns::NewModel(static_cast<SC_CONFIGURE_VERSION>(version));
    const struct {
      uint16_t id, number;
      const char* nick;
    } levels[] = {{1, 1, "VID"}, {2, 1, "AUD"}, {3, 0, "TC"}};
    for (const auto& l : levels) {
      p2_com_level_data level{};
      level.id = l.id;
      level.levelNumber = l.number;
      recordpage::Fill(level.nickName, l.nick);
      recordpage::Fill(level.name, l.nick);
      level.numInputs = level.numOutputs = 8;
      QCOMPARE(content->Config_Set_LevelData(&level), 0);
    }
    levelcolumns::Shell s(entityClass);
    QVERIFY(s.OpenWith(*content, QSize(1600, 900), true));
    QVERIFY(s.EveryPageShows({"TC", "VID", "AUD"}, {3, 1, 2}));
    QVERIFY(s.ShowPage("Sources"));
    shelltest::SaveShot(s.rig.frame.get(), QStringLiteral("level_columns_shared_number_v%1").arg(version));
  }
};

VK_QTEST_MAIN(LevelColumnsPagesTest)
#include "test_level_columns_pages.moc"
