// The level and component editor hosts: each edit on the page becomes one
// change item of its entity, built from the record the editor holds after
// the edit, with the changed attributes marked; closing the page commits the
// pending field through the hooks; the pages keep their place when the view
// moves its controls.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "../../../corvane/LevelCompFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "QtTestMain.h"

using hosttest::RecordingHandOff;
namespace levcomptest {

namespace levcomphosts {

using LevDlg = VkControl::CDlgLevelEditor;
using CompDlg = VkControl::CDlgCompEditor;

using hosttest::HostPage;
using hosttest::MarkedOf;

}  // namespace levcomphosts

using namespace levcomphosts;

// Qt Test runs the private slots in turn, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test declares its RecordingHandOff before the HostPage, so the
// recorder is there before the page exists and outlives it, then drives the page's controls and
// reads the items that arrived.
class LevelCompHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // An operation of -1 means the edit must produce no item. The marked column holds the expected
  // attribute positions, and the old and new values are written in the text form that the texts
  // lambda of the test builds. For the rows typed into a text field, newValue is also the text
  // typed.
  void levelEditsBecomeLevelItems_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("operation");
    QTest::addColumn<std::vector<size_t>>("marked");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    // Attributes: nickname, name, inputs, outputs, chop mode, port level, description.
    QTest::newRow("nickname") << "nickname" << updated << std::vector<size_t>{0} << "VID"
                              << "VIDEO";
    QTest::newRow("name") << "name" << updated << std::vector<size_t>{1} << "VID level"
                          << "VIDEO LEVEL";
    QTest::newRow("inputs") << "inputs" << updated << std::vector<size_t>{2} << "64"
                            << "100";
    QTest::newRow("outputs") << "outputs" << updated << std::vector<size_t>{3} << "64"
                             << "90";
    // One click on the chop box changes two attributes, so both are marked. The values read as
    // chop mode, then port level: "0,1" becomes "1,0" because switching chop on clears the port
    // level.
    QTest::newRow("chop over port") << "chop" << updated << std::vector<size_t>{4, 5} << "0,1"
                                    << "1,0";
    QTest::newRow("description") << "description" << updated << std::vector<size_t>{6} << "VID description"
                                 << "studio";
    QTest::newRow("number") << "number" << -1 << std::vector<size_t>{} << ""
                            << "";
    QTest::newRow("components") << "components" << -1 << std::vector<size_t>{} << ""
                                << "";
    QTest::newRow("add") << "add" << added << std::vector<size_t>{} << ""
                         << "LEVEL1";
  }
  // Performs the one edit named by action, then checks the hand-off. Rows with a negative
  // operation stop after the check that nothing was handed over, the add row stops after its own
  // checks, and the remaining rows compare the edited attribute before and after.
  void levelEditsBecomeLevelItems() {
    QFETCH(QString, action);
    QFETCH(int, operation);
    QFETCH(std::vector<size_t>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    HostPage<VkControl::CSCLevelEditorCtrl> page(std::shared_ptr<CSCCommonCfg>(MakeLevelModel(SC_CONFIGURE_V2)));
    QVERIFY(page.active);
    // Focus has to go somewhere else for an edit to count as finished, so each typed edit below
    // ends by moving to this widget.
    QWidget* elsewhere = page.Elsewhere(LevDlg::IDC_LEVELS);
    // The chop row needs a level whose port level is already set, so the record is changed
    // directly in the configuration before the page is used.
    if (action == "chop") {
      p2_com_level_data vid{};
      page.cfg->Config_Get_Level_ByID(kVid, &vid);
      vid.portLevel = 1;
      QCOMPARE(page.cfg->Config_Set_LevelData(&vid), 0);
      // Clearing the selection of row 0 and setting it again makes a real selection change, so
      // that the editor takes up the record just stored. Selecting a row that is already selected
      // would change nothing.
      page.host->findControl<vkui::ListCtrl>(LevDlg::IDC_LEVELS)->SetItemState(0, 0, vkui::LVIS_SELECTED);
      page.host->findControl<vkui::ListCtrl>(LevDlg::IDC_LEVELS)
          ->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      // Preparing the record must not count as an edit; an item here would spoil the check for
      // exactly one item further down.
      QVERIFY(handOff.items.empty());
      QTest::mouseClick(page.host->findControl<QCheckBox>(LevDlg::IDC_CHOPMODE), Qt::LeftButton);
    }
    if (action == "nickname") TypeAndLeave(page.Edit(LevDlg::IDC_NICKNAME), newValue, elsewhere);
    if (action == "name") TypeAndLeave(page.Edit(LevDlg::IDC_NAME), newValue, elsewhere);
    if (action == "inputs") TypeAndLeave(page.Edit(LevDlg::IDC_INPUTS), newValue, elsewhere);
    if (action == "outputs") TypeAndLeave(page.Edit(LevDlg::IDC_OUTPUTS), newValue, elsewhere);
    // The text is given here because the row's newValue is empty: no item will exist to compare it
    // with.
    if (action == "number") TypeAndLeave(page.Edit(LevDlg::IDC_NUMBER), "12", elsewhere);
    if (action == "description")
      TypeAndLeave(page.host->findControl<QPlainTextEdit>(LevDlg::IDC_DESCRIPTION), newValue, elsewhere);
    if (action == "components") page.host->FireCommand(LevDlg::IDC_REMOVE);
    // Typing a number after the add also shows that the number edit brings no second item, since
    // exactly one is expected below.
    if (action == "add") {
      page.host->FireCommand(LevDlg::IDC_ADD);
      TypeAndLeave(page.Edit(LevDlg::IDC_NUMBER), "9", elsewhere);
    }
    if (operation < 0) {
      // The level number and the components are stored without an item.
      QVERIFY(handOff.items.empty());
      // An empty hand-off would also be seen if the edit had been lost; the modified flag shows
      // that it reached the configuration.
      QCOMPARE(page.cfg->IsModified(), 1);
      return;
    }
    QCOMPARE(handOff.items.size(), size_t(1));
    QCOMPARE(handOff.items[0].flag, 1);
    QVERIFY(!handOff.items[0].smallScale);
    // A cast to a reference throws std::bad_cast when the item is of another type, so a wrong kind
    // of item cannot get past this line.
    const auto& item = dynamic_cast<const COnlineUpdateLevItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(MarkedOf(item.changed), marked);
    // An added level has no earlier record to compare with, and its marked list is empty, so the
    // row is checked by its id and generated names and ends here.
    if (action == "add") {
      QCOMPARE(item.id, 4);
      QCOMPARE(item.newValues.nickName, std::string("LEVEL1"));
      QCOMPARE(item.newValues.name, std::string("LEVEL1"));
      return;
    }
    QCOMPARE(item.id, int(kVid));
    // Initialised from the record after the edit.
    if (action != "nickname") QCOMPARE(item.newValues.nickName, std::string("VID"));
    // Renders just the attribute under test, so one pair of comparisons serves every row. For chop
    // mode 0 and port level 1 it gives "0,1"; an action without a branch of its own falls through
    // to the description.
    auto texts = [&](const OnlineUpdateLevValues& v) -> QString {
      if (action == "nickname") return QString::fromStdString(v.nickName);
      if (action == "name") return QString::fromStdString(v.name);
      if (action == "inputs") return QString::number(v.numInputs);
      if (action == "outputs") return QString::number(v.numOutputs);
      if (action == "chop") return QStringLiteral("%1,%2").arg(v.chopMode).arg(v.portLevel);
      return QString::fromStdString(v.description);
    };
    QCOMPARE(texts(item.oldValues), oldValue);
    QCOMPARE(texts(item.newValues), newValue);
  }

  // Checks first that moving leaves the geometry alone and marks nothing as changed, then that
  // closing the page hands over a field that was never left.
  void theLevelPageStaysWhereItWasMadeAndCommitsWhenClosed() {
    RecordingHandOff handOff;
    HostPage<VkControl::CSCLevelEditorCtrl> page(std::shared_ptr<CSCCommonCfg>(MakeLevelModel(SC_CONFIGURE_V1)));
    QVERIFY(page.active);
    // This local is declared after the page and so is destroyed before it. The host is therefore
    // given a null define at the end of the test, while this one still exists.
    VkBDXData::CVkControlDefine define;
    define.SetType(21);
    page.host->SetControlDefine(&define);
    QCOMPARE(CVkP2ControlFactory::GetWnd(page.host), static_cast<QWidget*>(page.host));
    const QRect before = page.host->geometry();
    page.host->MoveControl({3, 3, 803, 403});
    QCOMPARE(page.host->geometry(), before);
    QVERIFY(!page.host->IsDataChanged());
    // setText moves no focus, so the new name is still pending in the field when DoDestroy runs.
    // The single item found afterwards comes from closing the page.
    page.Edit(LevDlg::IDC_NAME)->setText("CLOSING");
    page.host->DoDestroy();
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateLevItem&>(*handOff.items[0].item);
    QCOMPARE(item.newValues.name, std::string("CLOSING"));
    // Once the pending field is committed, the host must no longer report a change.
    QVERIFY(!page.host->IsDataChanged());
    page.host->SetControlDefine(nullptr);
  }

  // The version column picks the kind of configuration the model is made for; the level, netmask
  // and gateway rows use other kinds than the rest.
  void componentEditsBecomeComponentItems_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("operation");  // -1: no item
    QTest::addColumn<std::vector<size_t>>("marked");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    QTest::newRow("nickname") << 2 << "nickname" << updated << std::vector<size_t>{COMP_ATTR_NICKNAME} << "C1"
                              << "CAM1";
    QTest::newRow("name") << 2 << "name" << updated << std::vector<size_t>{COMP_ATTR_NAME} << "COMPONENT 1"
                          << "CAMERA";
    QTest::newRow("address") << 2 << "address" << updated << std::vector<size_t>{COMP_ATTR_ADDRESS} << "0,10,0,0,1"
                             << "0,10,0,0,77";
    QTest::newRow("level") << 1 << "level" << updated << std::vector<size_t>{COMP_ATTR_LEVEL} << "1 VID level"
                           << "2 AUD level";
    QTest::newRow("input offset") << 2 << "input" << updated << std::vector<size_t>{COMP_ATTR_INPUT_OFFSET} << "1"
                                  << "5";
    QTest::newRow("output offset") << 2 << "output" << updated << std::vector<size_t>{COMP_ATTR_OUTPUT_OFFSET} << "1"
                                   << "6";
    // The text joins the type's number and name. The number is not the position in the combo box:
    // choosing index 0 gives type 1.
    QTest::newRow("type") << 2 << "type" << updated << std::vector<size_t>{COMP_ATTR_TYPE} << "5 ORVIK"
                          << "1 KRL";
    QTest::newRow("strobe") << 2 << "strobe" << updated << std::vector<size_t>{COMP_ATTR_STROBE} << "1"
                            << "9";
    QTest::newRow("description") << 2 << "description" << updated << std::vector<size_t>{COMP_ATTR_DESCRIPTION}
                                 << "comp 1"
                                 << "rack 3";
    QTest::newRow("add") << 2 << "add" << added << std::vector<size_t>{} << ""
                         << "COMP1";
    QTest::newRow("delete") << 2 << "delete" << -1 << std::vector<size_t>{} << ""
                            << "";
    QTest::newRow("netmask") << 5 << "netmask" << -1 << std::vector<size_t>{} << ""
                             << "";
    QTest::newRow("gateway") << 5 << "gateway" << -1 << std::vector<size_t>{} << ""
                             << "";
  }
  // Follows the same course as the level test: one edit, then either no item and a modified
  // configuration, or one item checked for operation, marks and values.
  void componentEditsBecomeComponentItems() {
    QFETCH(int, version);
    QFETCH(QString, action);
    QFETCH(int, operation);
    QFETCH(std::vector<size_t>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    HostPage<VkControl::CSCCompEditorCtrl> page(
        std::shared_ptr<CSCCommonCfg>(MakeLevelModel(static_cast<SC_CONFIGURE_VERSION>(version))));
    QVERIFY(page.active);
    QWidget* elsewhere = page.Elsewhere(CompDlg::IDC_COMPONENTS);
    // The box takes focus first because moving focus elsewhere makes it lose focus only if it had
    // it. The events are then processed so that anything queued by the change has run before the
    // checks.
    auto choose = [&](int id, int index) {
      auto* box = page.host->findControl<QComboBox>(id);
      box->setFocus();
      box->setCurrentIndex(index);
      elsewhere->setFocus();
      QCoreApplication::processEvents();
    };
    if (action == "nickname") TypeAndLeave(page.Edit(CompDlg::IDC_NICKNAME), newValue, elsewhere);
    if (action == "name") TypeAndLeave(page.Edit(CompDlg::IDC_NAME), newValue, elsewhere);
    if (action == "address") TypeAndLeave(page.Edit(CompDlg::IDC_IPADDR), "10.0.0.77", elsewhere);
    if (action == "input") TypeAndLeave(page.Edit(CompDlg::IDC_INPUT_OFFSET), newValue, elsewhere);
    if (action == "output") TypeAndLeave(page.Edit(CompDlg::IDC_OUTPUT_OFFSET), newValue, elsewhere);
    if (action == "strobe") TypeAndLeave(page.Edit(CompDlg::IDC_STROBE), newValue, elsewhere);
    if (action == "netmask") TypeAndLeave(page.Edit(CompDlg::IDC_NETMASK), "255.255.0.0", elsewhere);
    if (action == "gateway") TypeAndLeave(page.Edit(CompDlg::IDC_GATEWAY), "10.0.0.9", elsewhere);
    if (action == "description")
      TypeAndLeave(page.host->findControl<QPlainTextEdit>(CompDlg::IDC_DESCRIPTION), newValue, elsewhere);
    // Index 1 is the second entry, expected as "2 AUD level" in place of "1 VID level".
    if (action == "level") choose(CompDlg::IDC_LEVEL, 1);
    if (action == "type") choose(CompDlg::IDC_TYPE, 0);
    if (action == "add") page.host->FireCommand(CompDlg::IDC_ADD);
    if (action == "delete") page.host->FireCommand(CompDlg::IDC_DELETE);
    // Delete, netmask and gateway change the configuration without handing over an item, so the
    // modified flag is the evidence that they took effect.
    if (operation < 0) {
      QVERIFY(handOff.items.empty());
      QCOMPARE(page.cfg->IsModified(), 1);
      return;
    }
    QCOMPARE(handOff.items.size(), size_t(1));
    QVERIFY(!handOff.items[0].smallScale);
    const auto& item = dynamic_cast<const COnlineUpdateCompItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(MarkedOf(item.changed), marked);
    // The new component is checked by its id, generated nickname and starting strobe of 1; there
    // are no old values to compare.
    if (action == "add") {
      QCOMPARE(item.id, 11);
      QCOMPARE(item.newValues.nickName, std::string("COMP1"));
      QCOMPARE(item.newValues.strobe, 1);
      return;
    }
    QCOMPARE(item.id, 1);
    if (action != "nickname") QCOMPARE(item.newValues.nickName, std::string("C1"));
    auto texts = [&](const OnlineUpdateCompValues& v) -> QString {
      if (action == "nickname") return QString::fromStdString(v.nickName);
      if (action == "name") return QString::fromStdString(v.name);
      // Joins the five address numbers with commas, the form used in the address row.
      if (action == "address") {
        QStringList bytes;
        for (int i = 0; i < 5; ++i) bytes << QString::number(v.address[i]);
        return bytes.join(',');
      }
      if (action == "level") return QStringLiteral("%1 %2").arg(v.levelId).arg(QString::fromStdString(v.levelName));
      if (action == "input") return QString::number(v.inputOffset);
      if (action == "output") return QString::number(v.outputOffset);
      if (action == "type") return QStringLiteral("%1 %2").arg(v.compType).arg(QString::fromStdString(v.compTypeName));
      if (action == "strobe") return QString::number(v.strobe);
      return QString::fromStdString(v.description);
    };
    QCOMPARE(texts(item.oldValues), oldValue);
    QCOMPARE(texts(item.newValues), newValue);
  }

  // The component page must likewise keep its geometry when moved and, on closing, hand over the
  // name still pending in its field as a single item.
  void theComponentPageStaysWhereItWasMade() {
    RecordingHandOff handOff;
    HostPage<VkControl::CSCCompEditorCtrl> page(std::shared_ptr<CSCCommonCfg>(MakeLevelModel(SC_CONFIGURE_MELKO)));
    QVERIFY(page.active);
    const QRect before = page.host->geometry();
    page.host->MoveControl({3, 3, 803, 403});
    QCOMPARE(page.host->geometry(), before);
    page.Edit(CompDlg::IDC_NAME)->setText("CLOSING");
    page.host->DoDestroy();
    QCOMPARE(handOff.items.size(), size_t(1));
    QCOMPARE(dynamic_cast<const COnlineUpdateCompItem&>(*handOff.items[0].item).newValues.name, std::string("CLOSING"));
  }
};

}  // namespace levcomptest

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it, as the next line does.
VK_QTEST_MAIN(levcomptest::LevelCompHostsTest)
#include "test_level_comp_hosts.moc"
