// The component editor driven like a user: the fields and types of each
// variant, the refusal texts, the commit of each field with its checks, new
// components from Add and from the empty form, the level checks (a refused
// level does not stay), deleting, the online lock, and addresses that do
// not convert (not stored), read by the one dotted-address reader.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "LevelCompFixtures.h"
#include "corvane/controls/KovaSockAddr.h"
#include "vkdialog/StatusDisplay.h"
#include "QtTestMain.h"

namespace levcomptest {
using CompDlg = VkControl::CDlgCompEditor;

namespace comptest {

// The version constructor makes the standard fixture and hands it to the other one. Tests that
// need a special model change it first and pass it in, because the page loads its first record
// when it is bound.
struct CompPage : EditorPage<RecordingCompEditor> {
  explicit CompPage(SC_CONFIGURE_VERSION version) : CompPage(MakeLevelModel(version)) {}
  explicit CompPage(std::unique_ptr<CSCCommonCfg> model) : EditorPage(std::move(model)) {}
  QComboBox* Combo(int id) const { return Control<QComboBox>(id); }
  vkui::ListCtrl* List() const { return Control<vkui::ListCtrl>(CompDlg::IDC_COMPONENTS); }
  // The component list serves as the place to move the focus to, since a field is committed when
  // it loses the focus.
  QWidget* Elsewhere() const { return List(); }
  // The description is a multi-line edit of another class, so it needs its own branch; the other
  // fields are line edits.
  void Type(int id, const QString& text) {
    if (id == CompDlg::IDC_DESCRIPTION) {
      TypeAndLeave(Control<QPlainTextEdit>(id), text, Elsewhere());
    } else {
      TypeAndLeave(Edit(id), text, Elsewhere());
    }
  }
  // Chooses an entry of a drop-down list with the keyboard and leaves it.
  void Choose(int id, const QString& text) {
    // Arrow keys are used because setting the index from code does not count as a user's choice.
    // In the V1 type list, going from "ORVIK" (index 4) to "P2" (index 3) takes one Up; a box
    // without a selection starts at -1 and goes down.
    QComboBox* box = Combo(id);
    box->setFocus();
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY(index >= 0);
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    Elsewhere()->setFocus();
    QCoreApplication::processEvents();
  }
  // Returns the record by value, so one taken before an edit keeps its old bytes for a later
  // comparison.
  p2_com_component_data Stored(uint16_t id) const {
    p2_com_component_data c{};
    cfg->Config_Get_Component_ByID(id, &c);
    return c;
  }
  // Joins text and stored code, as in "KRL=1", so one comparison checks the order, the labels and
  // the codes behind them.
  QStringList Entries(int id) const {
    QStringList out;
    for (int i = 0; i < Combo(id)->count(); ++i)
      out << QStringLiteral("%1=%2").arg(Combo(id)->itemText(i)).arg(Combo(id)->itemData(i).toInt());
    return out;
  }
};

QString Ip(const char (&field)[17]) {
  return QString::fromStdString(VkControl::DottedIPv4(VkControl::kova_sockaddr::From(field).IPv4()));
}

}  // namespace comptest

// Every test works on its own model. Unless a row is clicked, the record being edited is the first
// component, which has id 1 in the standard fixture.
class CompEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void eachVariantShowsItsFields_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<int>>("hidden");
    // Fields are grouped with their labels, because a label left visible without its field would
    // be as wrong as the field itself. The rows below combine these groups for each variant.
    const QList<int> level = {CompDlg::IDC_LEVEL, CompDlg::IDC_LEVEL_LABEL};
    const QList<int> strobe = {CompDlg::IDC_STROBE, CompDlg::IDC_STROBE_LABEL};
    const QList<int> net = {CompDlg::IDC_NETMASK, CompDlg::IDC_NETMASK_LABEL, CompDlg::IDC_GATEWAY,
                            CompDlg::IDC_GATEWAY_LABEL};
    QTest::newRow("V1") << 1 << net;
    QTest::newRow("V2") << 2 << (level + net);
    QTest::newRow("V3") << 3 << (level + net);
    QTest::newRow("Tarvo") << 4 << (strobe + net);
    QTest::newRow("Melko") << 5 << level;
  }
  void eachVariantShowsItsFields() {
    QFETCH(int, version);
    QFETCH(QList<int>, hidden);
    comptest::CompPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    // Goes through all the fields and not just the hidden ones, so a field that vanishes by
    // mistake fails as well.
    for (int id : {CompDlg::IDC_LEVEL, CompDlg::IDC_LEVEL_LABEL, CompDlg::IDC_STROBE, CompDlg::IDC_STROBE_LABEL,
                   CompDlg::IDC_NETMASK, CompDlg::IDC_NETMASK_LABEL, CompDlg::IDC_GATEWAY, CompDlg::IDC_GATEWAY_LABEL,
                   CompDlg::IDC_NICKNAME, CompDlg::IDC_NAME, CompDlg::IDC_IPADDR, CompDlg::IDC_TYPE,
                   CompDlg::IDC_INPUT_OFFSET, CompDlg::IDC_OUTPUT_OFFSET, CompDlg::IDC_DESCRIPTION})
      QCOMPARE(p.Control(id)->isVisible(), !hidden.contains(id));
    if (version == 1) SaveShot(p.editor.get(), "comp_editor_v1");
    if (version == 5) SaveShot(p.editor.get(), "comp_editor_melko");
  }

  void eachVariantOffersItsTypes_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("entries");
    // The codes matter as much as the names: "ORVIK" is stored as 5 in V1 but as 2 in Tarvo, so a
    // code cannot be read without knowing the variant.
    const QStringList common = {"KRL=1", "DSK=2", "YTV=3", "P2=4", "ORVIK=5"};
    const QStringList wide = {"ORVIK64=8", "ORVIK128=9", "ORVIK1536=10", "ORVIK3072=11"};
    QTest::newRow("V1") << 1 << (common + wide);
    QTest::newRow("V2") << 2 << (common + wide);
    // HESK goes between the two groups, which keeps the entries in rising order of their codes.
    QTest::newRow("V3") << 3 << (common + QStringList{"HESK=6"} + wide);
    QTest::newRow("Tarvo") << 4 << QStringList{"ORVIK=2", "TARVO=3"};
    QTest::newRow("Melko") << 5 << QStringList{"ORVIK=5", "MELKO=7"};
  }
  void eachVariantOffersItsTypes() {
    QFETCH(int, version);
    QFETCH(QStringList, entries);
    comptest::CompPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    QCOMPARE(p.Entries(CompDlg::IDC_TYPE), entries);
    // C1 shows its type ("ORVIK" in every fixture) and its level in the level box.
    QCOMPARE(p.Combo(CompDlg::IDC_TYPE)->currentText(), QString("ORVIK"));
    if (version == 1 || version == 4) {
      QCOMPARE(p.Combo(CompDlg::IDC_LEVEL)->currentText(), QString("VID"));
      // Filled again, the level box is not emptied first.
      p.editor->InitData(p.cfg.get());
      QCOMPARE(p.Combo(CompDlg::IDC_LEVEL)->count(), 6);
    } else {
      // The variants that hide the level field also leave its list empty.
      QCOMPARE(p.Combo(CompDlg::IDC_LEVEL)->count(), 0);
    }
    // A code without an entry shows no selection.
    p2_com_component_data c = p.Stored(2);
    // Code 0 is in none of the type lists. The record is changed in the model first and the row
    // clicked afterwards, because moving to the row is what loads it into the fields.
    c.compType = 0;
    QCOMPARE(p.cfg->Config_Set_ComponentData(&c), 0);
    ClickRow(p.List(), 1);
    QCOMPARE(p.Combo(CompDlg::IDC_TYPE)->currentIndex(), -1);
  }

  void refusalCodesBecomeStatusTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("-2") << -2 << "The Componenet ID is invalid, unable to add/update component.";
    QTest::newRow("-3") << -3 << "The Componenet Nickname is invalid, unable to add/update component.";
    QTest::newRow("-4") << -4 << "The Componenet Name is invalid, unable to add/update component.";
    QTest::newRow("-5") << -5 << "The Level Name is invalid, unable to add/update component.";
    QTest::newRow("-6") << -6
                        << "The Input Offset value must be smaller than the level input number, unable to add/update "
                           "component.";
    QTest::newRow("-7") << -7
                        << "The Output Offset value must be smaller than the level output number, unable to "
                           "add/update component.";
    QTest::newRow("-8") << -8 << "The Component Type is invalid, unable to add/update component.";
    QTest::newRow("-9") << -9 << "The Strobe value must be 1 to 62, unable to add/update component.";
    // Codes on either side of the range -2 to -9 share one general text, so a code without its own
    // message still tells the user something.
    QTest::newRow("-1") << -1 << "Required data missing, unable to add/update component.";
    QTest::newRow("-10") << -10 << "Required data missing, unable to add/update component.";
  }
  void refusalCodesBecomeStatusTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    // The text depends on the code alone, so no page or model is needed.
    QCOMPARE(CompDlg::RefusalText(code), text);
  }

  // Each row types one value into one field of component 1. An empty hook column means that the
  // value was refused, and the test then also demands an unchanged record. A refusal shows as a
  // status text, as a message box, or only by the old value returning to the edit.
  void eachFieldCommitsWithItsChecks_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // the edit afterwards
    QTest::addColumn<QString>("hook");    // "" = none
    QTest::addColumn<QString>("change");  // old -> new as the hook got them
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("box");
    const QString none;
    QTest::newRow("nickname") << 2 << CompDlg::IDC_NICKNAME << "CAM"
                              << "CAM"
                              << "NickName"
                              << "C1>CAM" << none << none;
    // An empty or already used nickname is refused without a message: the old one returns and the
    // focus goes back to the field.
    QTest::newRow("nickname emptied") << 2 << CompDlg::IDC_NICKNAME << ""
                                      << "C1" << none << none << none << none;
    QTest::newRow("nickname taken") << 2 << CompDlg::IDC_NICKNAME << "C2"
                                    << "C1" << none << none << none << none;
    QTest::newRow("name") << 2 << CompDlg::IDC_NAME << "CAMERA"
                          << "CAMERA"
                          << "Name"
                          << "COMPONENT 1>CAMERA" << none << none;
    QTest::newRow("name taken") << 2 << CompDlg::IDC_NAME << "COMPONENT 2"
                                << "COMPONENT 1" << none << none << none << none;
    QTest::newRow("address") << 2 << CompDlg::IDC_IPADDR << "10.0.0.99"
                             << "10.0.0.99"
                             << "IpAddr"
                             << "0:10.0.0.1>0:10.0.0.99" << none << none;
    // In a two-part address the last part fills the remaining 24 bits: 258 is 1 * 256 + 2, so
    // "10.258" means 10.0.1.2. The edit keeps what was typed, while the hook gets the full
    // address.
    QTest::newRow("address short form") << 2 << CompDlg::IDC_IPADDR << "10.258"
                                        << "10.258"
                                        << "IpAddr"
                                        << "0:10.0.0.1>0:10.0.1.2" << none << none;
    QTest::newRow("address 10.0.0.x") << 2 << CompDlg::IDC_IPADDR << "10.0.0.x"
                                      << "10.0.0.1" << none << none << none << none;
    QTest::newRow("address abc") << 1 << CompDlg::IDC_IPADDR << "abc"
                                 << "10.0.0.1" << none << none << none << none;
    // All ones is a valid mask, yet it equals the value the classic inet_addr returns on failure.
    // This case makes sure it is stored and not mistaken for text that does not convert, like
    // "abc" below.
    QTest::newRow("netmask all ones") << 5 << CompDlg::IDC_NETMASK << "255.255.255.255"
                                      << "255.255.255.255"
                                      << "Netmask"
                                      << "0:255.255.255.0>0:255.255.255.255" << none << none;
    QTest::newRow("netmask abc") << 5 << CompDlg::IDC_NETMASK << "abc"
                                 << "255.255.255.0" << none << none << none << none;
    QTest::newRow("gateway") << 5 << CompDlg::IDC_GATEWAY << "10.0.0.254"
                             << "10.0.0.254"
                             << "Gateway"
                             << "0:10.0.0.1>0:10.0.0.254" << none << none;
    // V2 has no level field, so 5000 is accepted here although the levels of other variants stop
    // at 64.
    QTest::newRow("input offset V2") << 2 << CompDlg::IDC_INPUT_OFFSET << "5000"
                                     << "5000"
                                     << "InputOffset"
                                     << "1>5000" << none << none;
    // A number above 65535 is replaced in the edit by 65535 and reported in a message box, but it
    // is not committed: no hook is called and the record stays as it was.
    QTest::newRow("input offset 70000") << 2 << CompDlg::IDC_INPUT_OFFSET << "70000"
                                        << "65535" << none << none << none
                                        << "The Component Input Offset value must be 1 to 65535.";
    QTest::newRow("output offset 70000") << 3 << CompDlg::IDC_OUTPUT_OFFSET << "70000"
                                         << "65535" << none << none << none
                                         << "The Component Output Offset value must be 1 to 65535.";
    // This check depends on the component's level, which has 64 inputs. Its refusal goes to the
    // status line and leaves the typed 100 in the edit for correction.
    QTest::newRow("input offset above the level") << 4 << CompDlg::IDC_INPUT_OFFSET << "100"
                                                  << "100" << none << none
                                                  << "The max Input Offset value of this level is 64, unable to "
                                                     "add/update component."
                                                  << none;
    QTest::newRow("output offset above the level") << 1 << CompDlg::IDC_OUTPUT_OFFSET << "65"
                                                   << "65" << none << none
                                                   << "The max Output Offset value of this level is 64, unable to "
                                                      "add/update component."
                                                   << none;
    // The limit itself is allowed: 64 passes here, while 65 is refused in the case above.
    QTest::newRow("output offset in the level") << 5 << CompDlg::IDC_OUTPUT_OFFSET << "64"
                                                << "64"
                                                << "OutputOffset"
                                                << "1>64" << none << none;
    QTest::newRow("strobe") << 2 << CompDlg::IDC_STROBE << "7"
                            << "7"
                            << "Strobe"
                            << "1>7" << none << none;
    QTest::newRow("strobe 0") << 2 << CompDlg::IDC_STROBE << "0"
                              << "0" << none << none
                              << "The Strobe value must be 1 to 62, unable to add/update component." << none;
    // Cut to 16 bits, 65537 would become 1, a valid strobe. The refusal shows that the range is
    // checked on the whole number.
    QTest::newRow("strobe 65537") << 2 << CompDlg::IDC_STROBE << "65537"
                                  << "65537" << none << none
                                  << "The Strobe value must be 1 to 62, unable to add/update component." << none;
    // An empty description is a valid value, unlike an empty nickname, and is committed with its
    // hook.
    QTest::newRow("description") << 2 << CompDlg::IDC_DESCRIPTION << ""
                                 << ""
                                 << "Description"
                                 << "comp 1>" << none << none;
  }
  void eachFieldCommitsWithItsChecks() {
    QFETCH(int, version);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, hook);
    QFETCH(QString, change);
    QFETCH(QString, status);
    QFETCH(QString, box);
    comptest::CompPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    const p2_com_component_data before = p.Stored(1);
    p.Type(field, typed);
    if (field == CompDlg::IDC_DESCRIPTION) {
      QCOMPARE(p.Control<QPlainTextEdit>(field)->toPlainText(), shown);
    } else {
      QCOMPARE(p.Edit(field)->text(), shown);
    }
    QCOMPARE(p.editor->Hooks(), hook.isEmpty() ? QStringList() : QStringList{hook});
    QCOMPARE(p.Status(), status);
    QCOMPARE(p.boxes.Boxes().size(), size_t(box.isEmpty() ? 0 : 1));
    if (!box.isEmpty()) QCOMPARE(p.boxes.Boxes()[0].text, box);
    // Comparing the whole record, not just the edited field, also catches a refused commit that
    // changes something else. For the two name fields the focus must have come back, although
    // Type() had moved it to the list.
    if (hook.isEmpty()) {
      // Nothing stored.
      QCOMPARE(BytesOf(p.Stored(1)), BytesOf(before));
      if (field == CompDlg::IDC_NICKNAME || field == CompDlg::IDC_NAME) QVERIFY(p.Edit(field)->hasFocus());
      return;
    }
    // Number fields report old and new in values, text fields in oldText and newText. Both are
    // brought into the form old>new, so one data column serves for all.
    const HookCall& call = p.editor->calls[0];
    const QString got = call.values.empty() ? call.oldText + ">" + call.newText
                                            : QStringLiteral("%1>%2").arg(call.values[0]).arg(call.values[1]);
    QCOMPARE(got, change);
    // The hook found the edit record as the model now holds it.
    QCOMPARE(call.id, uint16_t(1));
    QCOMPARE(call.record, BytesOf(p.Stored(1)));
  }

  // A commit sends the whole edited record, not one field. The refused strobe of 0 stays in that
  // record, so the next commit, a perfectly good name, is refused for the strobe as well.
  // Correcting the strobe then stores both changes at once.
  void aStrobeOf0PoisonsTheNextCommit() {
    comptest::CompPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.Type(CompDlg::IDC_STROBE, "0");
    p.Type(CompDlg::IDC_NAME, "CAMERA");
    QCOMPARE(p.Status(), QString("The Strobe value must be 1 to 62, unable to add/update component."));
    QCOMPARE(TextOf(p.Stored(1).name), QString("COMPONENT 1"));
    QCOMPARE(int(p.editor->GetCurrentComponent().strobe), int(uint16_t(0)));
    QVERIFY(p.editor->calls.empty());
    // Corrected: the whole record is stored; the strobe's hook reports it.
    p.Type(CompDlg::IDC_STROBE, "3");
    QCOMPARE(p.editor->Hooks(), QStringList{"Strobe"});
    QCOMPARE(TextOf(p.Stored(1).name), QString("CAMERA"));
  }

  void typesAndLevelsComeFromTheirBoxes() {
    comptest::CompPage p(SC_CONFIGURE_V1);
    QVERIFY(p.active);
    p.Choose(CompDlg::IDC_TYPE, "P2");
    p.Choose(CompDlg::IDC_LEVEL, "AUD");
    QCOMPARE(p.editor->Hooks(), (QStringList{"Type", "Level"}));
    // The type hook gets the old and new codes, 5 and 4, along with their labels. The level hook
    // gets the level ids and the longer level names, such as "VID level", although the box shows
    // "VID".
    QCOMPARE(p.editor->calls[0].values, (std::vector<int>{5, 4}));
    QCOMPARE(p.editor->calls[0].oldText, QString("ORVIK"));
    QCOMPARE(p.editor->calls[0].newText, QString("P2"));
    QCOMPARE(p.editor->calls[1].values, (std::vector<int>{kVid, kAud}));
    QCOMPARE(p.editor->calls[1].oldText, QString("VID level"));
    QCOMPARE(p.editor->calls[1].newText, QString("AUD level"));
    QCOMPARE(int(p.Stored(1).levelId), int(kAud));
    QCOMPARE(int(p.Stored(1).compType), int(4));
  }

  // A refused level must be undone in the edited record as well as in the box. Since each commit
  // sends the whole record, a level left there would be stored silently with the next change to
  // another field.
  void aLevelTheOffsetsRefuseDoesNotStay() {
    auto model = MakeLevelModel(SC_CONFIGURE_TARVO);
    p2_com_component_data c{};
    model->Config_Get_Component_ByID(1, &c);
    // An offset of 40 fits the present level VID with its 64 inputs but not AUD, so changing the
    // level is what breaks the rule. It is set before the page is bound, so the page loads it.
    c.inputOffset = 40;  // AUD has 32 inputs
    QCOMPARE(model->Config_Set_ComponentData(&c), 0);
    comptest::CompPage p(std::move(model));
    QVERIFY(p.active);
    p.Choose(CompDlg::IDC_LEVEL, "AUD");
    QCOMPARE(p.Status(), QString("The max Input Offset value of this level is 32, unable to add/update component."));
    QCOMPARE(int(p.Stored(1).levelId), int(kVid));
    QCOMPARE(int(p.editor->GetCurrentComponent().levelId), int(kVid));
    QCOMPARE(p.Combo(CompDlg::IDC_LEVEL)->currentText(), QString("VID"));
    // A later accepted commit stores no level change unseen.
    p.Type(CompDlg::IDC_NAME, "CAMERA");
    QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
    QCOMPARE(int(p.Stored(1).levelId), int(kVid));
  }

  void noComponentsLeaveTheRecordEmpty() {
    comptest::CompPage p(CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_TARVO, nullptr));
    QVERIFY(p.active);
    QCOMPARE(p.List()->GetItemCount(), 0);
    // Compared byte by byte with a zeroed record, so nothing uninitialised may show up when there
    // is no component to load.
    QCOMPARE(BytesOf(p.editor->GetCurrentComponent()), BytesOf(p2_com_component_data{}));
    QCOMPARE(p.Edit(CompDlg::IDC_NICKNAME)->text(), QString());
  }

  void addTakesTheFirstFreeDefaultName() {
    auto model = MakeLevelModel(SC_CONFIGURE_V2);
    // Takes the names COMP1 to COMP3, so the first free default name is COMP4.
    for (uint16_t id = 1; id <= 3; ++id) {
      p2_com_component_data c{};
      model->Config_Get_Component_ByID(id, &c);
      Fill(c.nickName, "COMP" + std::to_string(id));
      QCOMPARE(model->Config_Set_ComponentData(&c), 0);
    }
    // Frees id 5 in the middle of the list. The new component takes that id but the name COMP4,
    // which shows that ids and default names are counted separately.
    model->Config_Delete_Component(5);
    comptest::CompPage p(std::move(model));
    QVERIFY(p.active);
    // Sets the text without leaving the field, so the change is still uncommitted when Add runs.
    p.Edit(CompDlg::IDC_NAME)->setText("PENDING");
    p.editor->FireCommand(CompDlg::IDC_ADD);
    // The pending name of the component left is committed first.
    QCOMPARE(p.editor->Hooks(), (QStringList{"Name", "AddComponent"}));
    const p2_com_component_data added = p.Stored(5);
    QCOMPARE(TextOf(added.nickName), QString("COMP4"));
    QCOMPARE(TextOf(added.name), QString("COMP4"));
    QCOMPARE(int(added.strobe), int(uint16_t(1)));
    QCOMPARE(int(added.compType), int(0));
    QCOMPARE(p.editor->calls[1].id, uint16_t(5));
    // The new row goes to the end of the list even though its id, 5, is lower than those of rows
    // above it.
    QCOMPARE(Rows(p.List()).last(), QString("COMP4"));
    QCOMPARE(SelectedRow(p.List()), p.List()->GetItemCount() - 1);
    // The default name is focused and selected, so that typing replaces it at once.
    QVERIFY(p.Edit(CompDlg::IDC_NICKNAME)->hasFocus());
    QCOMPARE(p.Edit(CompDlg::IDC_NICKNAME)->selectedText(), QString("COMP4"));
  }

  // V1 needs a level, and a fresh component has none. Add therefore only prepares a record with id
  // 0; no hook is called until a level is chosen and the record can be stored.
  void addInV1WaitsForALevel() {
    comptest::CompPage p(SC_CONFIGURE_V1);
    QVERIFY(p.active);
    p.editor->FireCommand(CompDlg::IDC_ADD);
    QVERIFY(p.editor->calls.empty());
    QCOMPARE(int(p.editor->GetCurrentComponent().id), int(uint16_t(0)));
    // The refusal is not kept: the new record is shown.
    QCOMPARE(p.Status(), QString());
    QCOMPARE(p.Combo(CompDlg::IDC_LEVEL)->currentIndex(), -1);
    p.Choose(CompDlg::IDC_LEVEL, "TC");
    QCOMPARE(p.editor->Hooks(), QStringList{"AddComponent"});
    // The fixture holds ids 1 to 10, so the new component gets 11. Its nicknames are C1, C2 and so
    // on, which leaves COMP1 free as the default name.
    QCOMPARE(int(p.Stored(11).levelId), int(kTc));
    QCOMPARE(TextOf(p.Stored(11).nickName), QString("COMP1"));
  }

  void theOnlyRowDeletedThenATypedNicknameMakesAComponent() {
    auto model = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
    p2_com_component_data c{};
    c.id = 4;
    Fill(c.nickName, "ONLY");
    Fill(c.name, "ONLY");
    c.strobe = 1;
    QCOMPARE(model->Config_Set_ComponentData(&c), 0);
    comptest::CompPage p(std::move(model));
    QVERIFY(p.active);
    p.List()->setFocus();
    // No row is clicked first, so the Delete key relies on the page having selected its only row
    // when it was filled.
    QTest::keyClick(p.List(), Qt::Key_Delete);
    QCOMPARE(p.List()->GetItemCount(), 0);
    QCOMPARE(p.Edit(CompDlg::IDC_NICKNAME)->text(), QString());
    QCOMPARE(p.Edit(CompDlg::IDC_STROBE)->text(), QString("0"));
    // On the empty form the strobe reads 0, so a nickname alone is refused with the strobe's text.
    // The nickname has already been copied into the empty name, and both wait in the edited record
    // until the strobe is valid.
    p.Type(CompDlg::IDC_NICKNAME, "NEWC");
    QCOMPARE(p.Status(), QString("The Strobe value must be 1 to 62, unable to add/update component."));
    QCOMPARE(TextOf(p.editor->GetCurrentComponent().name), QString("NEWC"));
    p.Type(CompDlg::IDC_STROBE, "1");
    // The strobe's commit reports AddComponent and not Strobe, because it is the one that creates
    // the record. The new id is 1, not 4 or 5: the lowest free one is taken.
    QCOMPARE(p.editor->Hooks(), (QStringList{"DeleteComponent", "AddComponent"}));
    QCOMPARE(TextOf(p.Stored(1).name), QString("NEWC"));
    QCOMPARE(Rows(p.List()), QStringList{"NEWC"});
  }

  void deletingRows() {
    comptest::CompPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // Row 9 is the last of ten. With nothing below it to move up, the selection goes to the row
    // above, C9.
    ClickRow(p.List(), 9);
    p.editor->FireCommand(CompDlg::IDC_DELETE);
    QCOMPARE(p.List()->GetItemCount(), 9);
    QCOMPARE(SelectedRow(p.List()), 8);
    QCOMPARE(p.Edit(CompDlg::IDC_NICKNAME)->text(), QString("C9"));
    ClickRow(p.List(), 2);
    p.editor->FireCommand(CompDlg::IDC_DELETE);
    // In the middle of the list the selection keeps its index, and the next component, C4, moves
    // up into row 2.
    QCOMPARE(SelectedRow(p.List()), 2);
    QCOMPARE(p.Edit(CompDlg::IDC_NICKNAME)->text(), QString("C4"));
    QVERIFY(!p.cfg->Config_Get_Component(3));
    QCOMPARE(p.editor->Hooks(), (QStringList{"DeleteComponent", "DeleteComponent"}));
  }

  void onlineThePageIsReadOnlyAndDeletesNothing() {
    auto model = MakeLevelModel(SC_CONFIGURE_MELKO);
    // Online update has to be switched on before the page is built, because the fields are locked
    // while the page is filled. The second page below covers the opposite order.
    model->SetOnlineUpdating(1);
    comptest::CompPage locked(std::move(model));
    QVERIFY(locked.active);
    // Edits become read-only rather than disabled, while the lists and buttons are disabled
    // outright.
    for (int id :
         {CompDlg::IDC_NICKNAME, CompDlg::IDC_NAME, CompDlg::IDC_IPADDR, CompDlg::IDC_STROBE, CompDlg::IDC_NETMASK})
      QVERIFY(locked.Edit(id)->isReadOnly());
    for (int id : {CompDlg::IDC_COMPONENTS, CompDlg::IDC_TYPE, CompDlg::IDC_ADD, CompDlg::IDC_DELETE})
      QVERIFY(!locked.Control(id)->isEnabled());
    SaveShot(locked.editor.get(), "comp_editor_melko_online");
    // Online update begun after the page was filled: Delete says so.
    comptest::CompPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.cfg->SetOnlineUpdating(1);
    // This page was filled offline, so its controls are not locked. The command itself has to look
    // at the online state and refuse, with one message box and no change to the list or the model.
    p.editor->FireCommand(CompDlg::IDC_DELETE);
    QCOMPARE(p.boxes.Boxes().size(), size_t(1));
    QCOMPARE(p.boxes.Boxes()[0].text, QString("Cannot delete component in online mode."));
    QCOMPARE(p.List()->GetItemCount(), 10);
    QVERIFY(p.cfg->Config_Get_Component(1));
    QVERIFY(p.editor->calls.empty());
  }

  void closingThePageCommitsThePendingField() {
    comptest::CompPage p(SC_CONFIGURE_MELKO);
    QVERIFY(p.active);
    // The field never loses the focus before the page closes, so closing must do the commit itself
    // or the typed gateway would be lost.
    p.Edit(CompDlg::IDC_GATEWAY)->setText("10.0.0.2");
    p.editor->close();
    QCOMPARE(p.editor->Hooks(), QStringList{"Gateway"});
  }

  void dottedAddressesReadAsTheStandardConversionDoes_data() {
    QTest::addColumn<QString>("text");
    // A signed 64-bit column holds every 32-bit address and still leaves -1 for "no address"; in
    // 32 bits, -1 would be the same as 255.255.255.255.
    QTest::addColumn<qint64>("address");  // -1: no address
    QTest::newRow("four parts") << "10.0.0.1" << qint64(0x0A000001);
    QTest::newRow("all ones") << "255.255.255.255" << qint64(0xFFFFFFFF);
    QTest::newRow("three parts") << "10.1.258" << qint64(0x0A010102);
    QTest::newRow("two parts") << "10.65537" << qint64(0x0A010001);
    QTest::newRow("one part") << "167772161" << qint64(0x0A000001);
    // A leading 0 means octal and 0x or 0X means hexadecimal, so the parts are 10, 16, 0 and 1.
    // For the same reason "09" is refused below: 9 is not an octal digit.
    QTest::newRow("octal and hex") << "012.0x10.0.0X1" << qint64(0x0A100001);
    QTest::newRow("spaces around") << " 1.2.3.4 " << qint64(0x01020304);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("a letter part") << "10.0.0.x" << qint64(-1);
    QTest::newRow("a part too big") << "256.0.0.1" << qint64(-1);
    // The last of four parts has only 8 bits, so 256 is too big here, although 258 was fine as the
    // last of three.
    QTest::newRow("a last part too big") << "10.0.0.256" << qint64(-1);
    QTest::newRow("five parts") << "1.2.3.4.5" << qint64(-1);
    QTest::newRow("an empty part") << "1..3.4" << qint64(-1);
    QTest::newRow("a trailing dot") << "1.2.3." << qint64(-1);
    QTest::newRow("a bad octal digit") << "09.1.1.1" << qint64(-1);
    QTest::newRow("a sign") << "-1.0.0.0" << qint64(-1);
    QTest::newRow("inner space") << "1.2 .3.4" << qint64(-1);
    QTest::newRow("text after a blank") << "1.2.3.4 x" << qint64(-1);
    QTest::newRow("a trailing newline") << "1.2.3.4\n" << qint64(-1);
    // 4294967296 is 2 to the power of 32, the first number that no longer fits; it must be refused
    // and not wrap round to 0.
    QTest::newRow("above 32 bits") << "4294967296" << qint64(-1);
  }
  void dottedAddressesReadAsTheStandardConversionDoes() {
    QFETCH(QString, text);
    QFETCH(qint64, address);
    const std::optional<uint32_t> read = VkControl::ReadDottedIPv4(text.toStdString());
    QCOMPARE(read.has_value(), address >= 0);
    if (read) QCOMPARE(qint64(*read), address);
    // Writes the address out in dotted form and reads it again, which ties the writer and the
    // reader together even for inputs in short, octal or hexadecimal form.
    if (read) QCOMPARE(VkControl::ReadDottedIPv4(VkControl::DottedIPv4(*read)), read);
  }
};

}  // namespace levcomptest

VK_QTEST_MAIN(levcomptest::CompEditorTest)
#include "test_comp_editor.moc"
