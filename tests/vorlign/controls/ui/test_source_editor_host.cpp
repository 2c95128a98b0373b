// The source editor host: every hook of the editor becomes one source
// change item for the main frame; the page is filled from the pair's model
// after its load offer, or from the model given; the profile prefix, the
// default cell, enabling, and the model kept alive while the page shows it.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "../../../corvane/SourceEditorFixtures.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "ScriptedUiServices.h"
#include "platform/Settings.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "QtTestMain.h"
#include "QtWait.h"

using hosttest::RecordingHandOff;
using hosttest::SourceHost;
using srctest::FieldOf;
using srctest::kAud;
using srctest::kColAud;
using srctest::kColName;
using srctest::kColPanel;
using srctest::kColTc;
using srctest::kTc;
using srctest::MakeModel;
using srctest::Put;
using srctest::TypeInto;

namespace {

// Attributes of the source item: long name, panel name, name, number, levels.
constexpr size_t kLong = 0, kPanel = 1, kEng = 2, kNumber = 3, kLevel0 = 4;

// The cast to a reference throws std::bad_cast for an item of another type, so a wrong item stops
// the test instead of being read as a source item. The result refers into the recorded item and
// must not outlive it.
const COnlineUpdateSrcItem& Src(const RecordingHandOff::HandedItem& handed) {
  return dynamic_cast<const COnlineUpdateSrcItem&>(*handed.item);
}

// Collects the indices of the set flags in ascending order, so comparing with an expected list
// also proves that no other attribute was marked. Flags set at 4, 5 and 6 give {4, 5, 6}; an item
// without marks gives an empty list.
std::vector<size_t> Marked(const COnlineUpdateSrcItem& item) {
  std::vector<size_t> marked;
  for (size_t i = 0; i < item.changed.size(); ++i)
    if (item.changed[i]) marked.push_back(i);
  return marked;
}

// The record is zeroed first, so fields not set here are 0. Its names and number equal the new
// values in the hook table below, because a hook receives the record as it stands after the edit,
// together with the old and new value.
p2_com_source_data Source(uint16_t id) {
  p2_com_source_data s{};
  s.id = id;
  Put(s.engName, "CAM9");
  Put(s.nickName, "PNL9");
  Put(s.name, "CAMERA NINE");
  s.number = 109;
  return s;
}

// A host shown on a model given to it, as the factory makes it.
struct ModelPage {
  // Shared with the host, so a test can compare this pointer with the model the host reports as
  // shown.
  std::shared_ptr<CSCCommonCfg> cfg;
  QWidget view;
  SourceHost* host = nullptr;
  bool exposed = false;
  explicit ModelPage(std::shared_ptr<CSCCommonCfg> model) : cfg(std::move(model)) {
    view.resize(900, 440);
    host = new SourceHost(&view);
    // Device and model are bound before InitControl, which fills the page from whatever is bound
    // at that moment. With no device the given model is the one shown.
    host->SetDevice(nullptr);
    host->SetCommonCfg(cfg);
    host->InitControl();
    host->setGeometry(0, 0, 900, 440);
    view.show();
    exposed = vktest::WaitForWindowExposed(&view);
  }
  // The host is a child of the view. Deleting it here, while the view still exists, takes it out
  // of the view's children, so the view does not delete it a second time.
  ~ModelPage() { delete host; }
  MySourceCug* Grid() const { return host->GetGrid(); }
  void Type(int col, long row, const QString& text) { TypeInto(Grid(), col, row, text); }
};

}  // namespace

// The Q_OBJECT class is defined in a source file, so the generated moc code is included at the end
// of the file, where the class is complete.
class SourceEditorHostTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test of the class.
  void initTestCase() { shelltest::IsolateFolders(); }

  // Each row names a hook, the operation its item must carry, the attribute indices that must be
  // marked, and the old and new value.
  void hooksBecomeSourceItems_data() {
    QTest::addColumn<QString>("hook");
    QTest::addColumn<int>("operation");
    QTest::addColumn<std::vector<size_t>>("marked");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    QTest::newRow("name") << "EngName" << updated << std::vector<size_t>{kEng} << "CAM1"
                          << "CAM9";
    QTest::newRow("nickname") << "NickName" << updated << std::vector<size_t>{kPanel} << "CAM1"
                              << "PNL9";
    QTest::newRow("long name") << "Name" << updated << std::vector<size_t>{kLong} << "CAMERA 1"
                               << "CAMERA NINE";
    QTest::newRow("number") << "Order" << updated << std::vector<size_t>{kNumber} << "101"
                            << "109";
    // Level marks follow the fixed attributes, so zero-based level 2 is index 4 + 2 = 6. Three
    // inputs changed together must arrive as one item with three marks.
    QTest::newRow("inputs") << "LevInput" << updated << std::vector<size_t>{kLevel0 + 0, kLevel0 + 1, kLevel0 + 2}
                            << "1,2,3"
                            << "7,8,9";
    // An added source has no earlier state to differ from, so no attribute is marked.
    QTest::newRow("added") << "AddSrc" << added << std::vector<size_t>{} << ""
                           << "";
  }
  // The hooks are called directly on a host without parent, device or page, which shows that
  // turning a change into an item needs none of them.
  void hooksBecomeSourceItems() {
    QFETCH(QString, hook);
    QFETCH(int, operation);
    QFETCH(std::vector<size_t>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    SourceHost host(nullptr);
    p2_com_source_data s = Source(5);
    // The row's hook name matches one of these branches, so a single hook is called per run.
    if (hook == "EngName") host.DoUpdateEngName(&s, oldValue, newValue);
    if (hook == "NickName") host.DoUpdateNickName(&s, oldValue, newValue);
    if (hook == "Name") host.DoUpdateName(&s, oldValue, newValue);
    if (hook == "Order") host.DoUpdateOrder(&s, oldValue.toInt(), newValue.toInt());
    if (hook == "AddSrc") host.DoAddSrc(&s);
    if (hook == "LevInput") {
      // An entry holds the zero-based level, the old input, the new input and the level name. {1,
      // 2, 8, "AUD"} must come out as old levels[1] = 2, new levels[1] = 8 and the level name
      // "AUD".
      VkControl::LevelInputChanges changes{{0, 1, 7, "VID"}, {1, 2, 8, "AUD"}, {2, 3, 9, "TC"}};
      host.DoUpdateLevInput(&s, changes);
    }
    // One hook call hands over one item, also for the three level changes. It must go to the
    // system controller's queue, not the small-scale one.
    QCOMPARE(handOff.items.size(), size_t(1));
    QCOMPARE(handOff.items[0].flag, 1);
    QVERIFY(!handOff.items[0].smallScale);
    const COnlineUpdateSrcItem& item = Src(handOff.items[0]);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(item.id, 5);
    QCOMPARE(Marked(item), marked);
    // The item carries the edited record's names.
    QCOMPARE(item.newValues.name, std::string(hook == "EngName" ? newValue.toStdString() : "CAM9"));
    if (hook == "EngName" || hook == "NickName" || hook == "Name") {
      // A pointer to member picks the text field that belongs to the hook, so one pair of
      // comparisons serves the three name hooks.
      const std::string OnlineUpdateSrcDesValues::*field = hook == "EngName"    ? &OnlineUpdateSrcDesValues::name
                                                           : hook == "NickName" ? &OnlineUpdateSrcDesValues::panelName
                                                                                : &OnlineUpdateSrcDesValues::longName;
      QCOMPARE(item.oldValues.*field, oldValue.toStdString());
      QCOMPARE(item.newValues.*field, newValue.toStdString());
    }
    if (hook == "Order") {
      QCOMPARE(item.oldValues.number, 101);
      QCOMPARE(item.newValues.number, 109);
    }
    if (hook == "LevInput") {
      const char* names[] = {"VID", "AUD", "TC"};
      // For l = 1 the old input is 2, the new one 8 and the name "AUD", as in the change list
      // above.
      for (int l = 0; l < 3; ++l) {
        QCOMPARE(item.oldValues.levels[l], l + 1);
        QCOMPARE(item.newValues.levels[l], l + 7);
        QCOMPARE(item.levelNames.at(static_cast<uint16_t>(l)), std::string(names[l]));
      }
      // The description shows the level by its name, which is why the item has to carry level
      // names as well as numbers.
      QVERIFY(item.GetDescription().find("Input on Level \"AUD\"") != std::string::npos);
    }
  }

  // An empty change list must not produce an item with no marks, since that would queue an update
  // that changes nothing.
  void noItemForAnEmptyInputArrayOrWithoutAMainFrame() {
    {
      RecordingHandOff handOff;
      SourceHost host(nullptr);
      p2_com_source_data s = Source(5);
      VkControl::LevelInputChanges none;
      host.DoUpdateLevInput(&s, none);
      QVERIFY(handOff.items.empty());
    }
    // The recorder is still in place here but reports no main frame. The hooks must then return
    // without handing anything over and without failing.
    RecordingHandOff handOff(/*withMainFrame=*/false);
    SourceHost host(nullptr);
    p2_com_source_data s = Source(5);
    host.DoUpdateNickName(&s, "A", "B");
    host.DoAddSrc(&s);
    QVERIFY(handOff.items.empty());
  }

  // Follows an edit along its whole path: text typed into a cell, the editor's hook, the host, and
  // the item at the recorder.
  void aGridEditHandsOneItemAndReportsNoChangedData() {
    RecordingHandOff handOff;
    ModelPage page(std::shared_ptr<CSCCommonCfg>(MakeModel(SC_CONFIGURE_V2)));
    QCOMPARE(page.host->GetShownCfg(), page.cfg);
    QCOMPARE(page.Grid()->QuickGetText(kColName, 0), QString("CAM1"));
    page.Type(kColPanel, 0, "PNL1");
    QCOMPARE(handOff.items.size(), size_t(1));
    const COnlineUpdateSrcItem& item = Src(handOff.items[0]);
    QCOMPARE(item.GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(Marked(item), (std::vector<size_t>{kPanel}));
    // The old value is the text the cell held before typing, so the item is complete without
    // another look at the model.
    QCOMPARE(item.oldValues.panelName, std::string("CAM1"));
    QCOMPARE(item.newValues.panelName, std::string("PNL1"));
    // The edit has already left as an item. The page therefore reports no unsaved data, even
    // though its model has changed.
    QVERIFY(!page.host->IsDataChanged());
    // A level input carries its level's name.
    page.Type(kColAud, 1, "12");
    QCOMPARE(handOff.items.size(), size_t(2));
    // Level numbers in the fixture start at 1, while the marks and the keys of levelNames start at
    // 0, hence kAud - 1 in both checks.
    QCOMPARE(Marked(Src(handOff.items[1])), (std::vector<size_t>{kLevel0 + kAud - 1}));
    QCOMPARE(Src(handOff.items[1]).levelNames.at(kAud - 1), std::string("AUD"));
    QVERIFY(!page.host->IsDataChanged());
  }

  // InitControl with neither device nor model must create no grid, so callers have to expect a
  // null grid from such a host.
  void withoutDeviceOrModelThePageStaysEmpty() {
    SourceHost host(nullptr);
    host.SetDevice(nullptr);
    host.InitControl();
    QVERIFY(!host.GetGrid());
    QVERIFY(!host.GetShownCfg());
    // A device of another kind binds none.
    host.SetDevice(std::make_shared<CVkDevice>());
    QVERIFY(!host.GetDevice());
  }

  void withADeviceTheLoadOfferComesOnceAndDecliningShowsTheModel() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    sctest::UnitPair unit;
    // The pair gets a filled model that is not marked initialized. That is the state in which
    // opening the page offers to load the configuration from the controller.
    unit.pair->CreateConfiguration(SC_CONFIGURE_V2);
    unit.pair->CopyConfigurationFrom(MakeModel(SC_CONFIGURE_V2).get());
    QVERIFY(!unit.pair->GetConfiguration()->IsInitialized());
    // Defaults left over from an earlier test would change the selected cell, so the settings file
    // is removed before the two values are written.
    QFile::remove(QString::fromStdString(platform::settings::SettingsFile().string()));
    // The key begins with the profile prefix that the host must report further down. The stored
    // source 2 selects the zero-based row 1, and the stored level kTc selects the column kColTc.
    QVERIFY(platform::settings::SetInt("SrcEditor", "10.0.0.21 - DefaultSelSrc", 2));
    QVERIFY(platform::settings::SetInt("SrcEditor", "10.0.0.21 - DefaultSelLev", kTc));
    for (int open = 0; open < 2; ++open) {
      // An answer is queued in both rounds, but the second page must open without asking. The
      // single recorded box text after the loop proves this.
      ui.QueueAnswer(IDNO);
      QWidget view;
      view.resize(900, 440);
      auto* host = new SourceHost(&view);
      // The model given here differs from the pair's. With a device bound, the pair's model must
      // win.
      host->SetCommonCfg(std::shared_ptr<CSCCommonCfg>(MakeModel(SC_CONFIGURE_V1)));
      host->SetDevice(unit.pair);
      host->InitControl();
      QCOMPARE(host->GetShownCfg(), unit.pair->GetConfiguration());
      QCOMPARE(host->GetProfileKey(), QString("10.0.0.21"));
      QCOMPARE(host->GetGrid()->QuickGetText(kColName, 2), QString("VTR1"));
      host->SetDefaultFocus();
      QCOMPARE(host->GetGrid()->CurrentCol(), kColTc);
      QCOMPARE(host->GetGrid()->CurrentRow(), 1L);
      delete host;
    }
    QCOMPARE(ui.BoxTexts(), (std::vector<std::string>{"Load configuration from System Controller?"}));
    // Declining the offer must not send anything to the controller.
    QVERIFY(unit.Sent().empty());
  }

  void enablingLeavesTheSourceGridUsable() {
    RecordingHandOff handOff;
    ModelPage page(std::shared_ptr<CSCCommonCfg>(MakeModel(SC_CONFIGURE_V2)));
    VkBDXData::CVkControlDefine define;
    // The define is a local object that the host refers to by pointer, so it is taken back at the
    // end of the test.
    define.SetType(24);
    page.host->SetControlDefine(&define);
    // The factory must return the host itself, seen as a configuration dialog, and not a wrapper
    // or an inner child widget.
    QWidget* dialog = CVkP2ControlFactory::GetWnd(page.host);
    QVERIFY(dynamic_cast<VkControl::CSCCfgDlg*>(dialog));
    QCOMPARE(dialog, static_cast<QWidget*>(page.host));
    // Disabling through the host and through the factory must both leave the grid enabled. The
    // edit typed afterwards checks that it still takes input and still hands over an item.
    page.host->EnableControl(false);
    QVERIFY(page.Grid()->isEnabled());
    CVkP2ControlFactory::EnableChildControl(page.host, false);
    QVERIFY(page.Grid()->isEnabled());
    page.Type(kColPanel, 2, "VT");
    QCOMPARE(page.Grid()->QuickGetText(kColPanel, 2), QString("VT"));
    QCOMPARE(handOff.items.size(), size_t(1));
    CVkP2ControlFactory::EnableChildControl(page.host, true);
    // Whole-page editors follow the view.
    page.host->MoveControl({3, 3, 803, 403});
    // The rectangle is given as left, top, right and bottom, so the width is 803 - 3 = 800 and the
    // height 403 - 3 = 400.
    QCOMPARE(page.host->geometry(), QRect(3, 3, 800, 400));
    // The define is declared after the page and is destroyed before it. Without this reset the
    // host would hold a dangling pointer while it is being deleted.
    page.host->SetControlDefine(nullptr);
  }

  void aModelReplacedWhileThePageIsOpenLivesUntilThePageCloses() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    RecordingHandOff handOff;
    sctest::UnitPair unit;
    unit.pair->CreateConfiguration(SC_CONFIGURE_V2);
    unit.pair->CopyConfigurationFrom(MakeModel(SC_CONFIGURE_V2).get());
    // An initialized model opens without the load offer. No answer is queued in this test, and its
    // last check expects no message box.
    unit.pair->GetConfiguration()->SetInitialized(1);
    // A weak pointer watches the first model without keeping it alive, so its expiry shows when
    // the last owner has let go.
    std::weak_ptr<CSCCommonCfg> first = unit.pair->GetConfiguration();
    QWidget view;
    view.resize(900, 440);
    auto* host = new SourceHost(&view);
    host->SetDevice(unit.pair);
    host->InitControl();
    host->setGeometry(0, 0, 900, 440);
    view.show();
    QVERIFY(vktest::WaitForWindowExposed(&view));
    // The pair now owns a new model. The first one must survive because the open page still shares
    // ownership of it.
    unit.pair->CreateConfiguration(SC_CONFIGURE_V2);
    QVERIFY(unit.pair->GetConfiguration() != first.lock());
    QVERIFY(!first.expired());
    // The open page still edits the model it shows.
    TypeInto(host->GetGrid(), kColPanel, 0, "X");
    p2_com_source_data s{};
    // Read back from the first model, not from the pair's new one, to prove which of the two the
    // grid edited.
    QVERIFY(first.lock()->Config_GetSrcData_ById(1, &s));
    QCOMPARE(FieldOf(s.nickName, 8), QString("X"));
    QCOMPARE(handOff.items.size(), size_t(1));
    // The host is torn down and deleted before the expiry check. A reference left behind anywhere
    // would keep the replaced model alive and fail it.
    host->DoDestroy();
    delete host;
    QVERIFY(first.expired());
    QVERIFY(ui.BoxTexts().empty());
  }
};

VK_QTEST_MAIN(SourceEditorHostTest)
#include "test_source_editor_host.moc"
