// The panel editor host: each hook becomes one panel item with one marked
// attribute and its old and new values, the panel model's name stored by
// the hooks up to the default destination and by Add only; the netmask and
// gateway hooks and a missing main frame queue nothing; an edit on the page
// queues one item; one table of edits with what they store, queue and say;
// the factory knows the page.
#include <QtTest>
#include <cstring>
#include <memory>
#include <functional>

#include "../../../corvane/PanelEditorFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "QtTestMain.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

namespace panelhost {

using hosttest::RecordingHandOff;

// Brings the editor's update hooks and its Add hook into public scope, so a test can call them
// directly with a panel record and hand-made old and new values, with no page, grid or typing in
// between. The inherited constructors keep creation the same as for the plain control. A hook
// added to the control needs a using line here and a row in the table below to be covered.
class PanelHost : public VkControl::CSCPanelEditorCtrl {
 public:
  using CSCPanelEditorCtrl::CSCPanelEditorCtrl;
  using CSCPanelEditorCtrl::DoAddPanel;
  using CSCPanelEditorCtrl::DoUpdateCustomMsg1;
  using CSCPanelEditorCtrl::DoUpdateCustomMsg2;
  using CSCPanelEditorCtrl::DoUpdateDefDesID;
  using CSCPanelEditorCtrl::DoUpdateDescription;
  using CSCPanelEditorCtrl::DoUpdateDestinationList;
  using CSCPanelEditorCtrl::DoUpdateDispDest1;
  using CSCPanelEditorCtrl::DoUpdateDispDest2;
  using CSCPanelEditorCtrl::DoUpdateDispLev1;
  using CSCPanelEditorCtrl::DoUpdateDispLev2;
  using CSCPanelEditorCtrl::DoUpdateDKList;
  using CSCPanelEditorCtrl::DoUpdateFKList;
  using CSCPanelEditorCtrl::DoUpdateGateway;
  using CSCPanelEditorCtrl::DoUpdateIPAddr;
  using CSCPanelEditorCtrl::DoUpdateJustify1;
  using CSCPanelEditorCtrl::DoUpdateJustify2;
  using CSCPanelEditorCtrl::DoUpdateLevelList;
  using CSCPanelEditorCtrl::DoUpdateLockPriority;
  using CSCPanelEditorCtrl::DoUpdateName;
  using CSCPanelEditorCtrl::DoUpdateNetmask;
  using CSCPanelEditorCtrl::DoUpdatePanelDisplay1;
  using CSCPanelEditorCtrl::DoUpdatePanelDisplay2;
  using CSCPanelEditorCtrl::DoUpdatePanelType;
  using CSCPanelEditorCtrl::DoUpdateRequester;
  using CSCPanelEditorCtrl::DoUpdateSalvoList;
  using CSCPanelEditorCtrl::DoUpdateSKList;
  using CSCPanelEditorCtrl::DoUpdateSourceList;
  using CSCPanelEditorCtrl::DoUpdateStatusLevID;
  using CSCPanelEditorCtrl::DoUpdateStatusMethod;
};

using V = OnlineUpdatePanelValues;

// One row of the hook table: the call to make, the one attribute it must mark, a reader that turns
// that attribute's value into text, and the texts expected before and after. Turning values into
// text lets numbers, names and address bytes share one comparison. The last field says whether the
// new values must also carry the panel model's name.
struct HookCase {
  const char* hook;
  std::function<void(PanelHost&, p2_com_panel_data*)> call;
  size_t attribute;
  std::function<std::string(const V&)> shown;  // the attribute's value as text
  const char* oldValue;
  const char* newValue;
  bool typeName;
};

std::string Num(int32_t v) { return std::to_string(v); }
// Joins id and name so that one comparison covers both: Named(2, "B") gives "2 B", and an item
// with the right id but no name gives "2 " and fails.
std::string Named(int32_t id, const std::string& name) { return std::to_string(id) + " " + name; }

}  // namespace panelhost

// The hooks are tested in two ways: called directly on a copied record, and reached by typing into
// a page built over a panel model. In both, the result is read from a recording hand-off that
// exists before the edit, because that is where the queued items arrive.
class PanelEditorHostTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once ahead of the test slots, so the folders are isolated before any host or
  // model is made.
  void initTestCase() { shelltest::IsolateFolders(); }

  // Runs the hooks one after another against the same host and record and inspects the single item
  // each one queues, then covers the Add hook and the calls that must queue nothing.
  void everyHookBecomesOneItem() {
    // Old and new text for the hooks that take strings. The lambdas below capture them by
    // reference, so both must outlive the table.
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    const panelhost::HookCase cases[] = {
        {"DoUpdateName", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateName(r, a, b); },
         PANEL_ATTR_NAME, [](const panelhost::V& v) { return v.name; }, "A", "B", true},
        {"DoUpdatePanelType",
         [](panelhost::PanelHost& h, p2_com_panel_data* r) {
           // The hook receives only the two type ids. The expected texts "9 CP1616" and "14
           // CP3216" therefore require the item to carry the matching model names as well.
           h.DoUpdatePanelType(r, p2_panel_subtype(9), p2_panel_subtype(14));
         },
         PANEL_ATTR_TYPE, [](const panelhost::V& v) { return panelhost::Named(v.panelType, v.panelTypeName); },
         "9 CP1616", "14 CP3216", false},
        {"DoUpdateIPAddr",
         [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateIPAddr(r, 0x0400000AUL, 0x0900000AUL); },
         PANEL_ATTR_ADDRESS,
         [](const panelhost::V& v) {
           // Writes the six address bytes with a dot after each. The old value 0x0400000A has 0x0A
           // (10) as its lowest byte and 4 as its highest, so "0.10.0.0.4.0." means the address
           // sits at indexes 1 to 4, lowest byte first, with zeros at 0 and 5. The new value
           // 0x0900000A differs at index 4 only.
           std::string s;
           for (size_t i = 0; i < 6; ++i) s += std::to_string(v.address[i]) + ".";
           return s;
         },
         "0.10.0.0.4.0.", "0.10.0.0.9.0.", true},
        {"DoUpdateRequester", [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateRequester(r, 1, 2); },
         PANEL_ATTR_REQUESTER_CODE, [](const panelhost::V& v) { return panelhost::Num(v.requesterCode); }, "1", "2",
         true},
        {"DoUpdateLockPriority", [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateLockPriority(r, 5, 6); },
         PANEL_ATTR_LOCK_PRIORITY, [](const panelhost::V& v) { return panelhost::Num(v.lockPriority); }, "5", "6",
         true},
        {"DoUpdateDescription", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDescription(r, a, b); },
         PANEL_ATTR_DESCRIPTION, [](const panelhost::V& v) { return v.description; }, "A", "B", true},
        {"DoUpdateStatusLevID",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateStatusLevID(r, 1, 2, a, b); },
         PANEL_ATTR_STATUS_LEVEL,
         [](const panelhost::V& v) { return panelhost::Named(v.statusLevel, v.statusLevelText); }, "1 A", "2 B", true},
        {"DoUpdateStatusMethod", [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateStatusMethod(r, 1, 2); },
         PANEL_ATTR_STATUS_METHOD,
         [](const panelhost::V& v) { return panelhost::Named(v.statusMethod, v.statusMethodText); }, "1 Level",
         "2 Group", true},
        {"DoUpdateLevelList",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateLevelList(r, 1, 2, a, b); },
         PANEL_ATTR_LEVEL_LIST, [](const panelhost::V& v) { return panelhost::Named(v.levelList, v.levelListName); },
         "1 A", "2 B", true},
        {"DoUpdateSourceList",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateSourceList(r, 1, 2, a, b); },
         PANEL_ATTR_SRC_INC_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.srcIncList, v.srcIncListName); }, "1 A", "2 B", true},
        {"DoUpdateDestinationList",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDestinationList(r, 1, 2, a, b); },
         PANEL_ATTR_DEST_INC_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.destIncList, v.destIncListName); }, "1 A", "2 B", true},
        {"DoUpdateFKList", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateFKList(r, 1, 2, a, b); },
         PANEL_ATTR_FEATURE_KEY_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.featureKeyList, v.featureKeyListName); }, "1 A", "2 B",
         true},
        {"DoUpdateSalvoList",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateSalvoList(r, 1, 2, a, b); },
         PANEL_ATTR_SALVO_INC_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.salvoIncList, v.salvoIncListName); }, "1 A", "2 B",
         true},
        {"DoUpdateDKList", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDKList(r, 1, 2, a, b); },
         PANEL_ATTR_DATA_KEY_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.dataKeyList, v.dataKeyListName); }, "1 A", "2 B", true},
        {"DoUpdateSKList", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateSKList(r, 1, 2, a, b); },
         PANEL_ATTR_SALVO_KEY_LIST,
         [](const panelhost::V& v) { return panelhost::Named(v.salvoKeyList, v.salvoKeyListName); }, "1 A", "2 B",
         true},
        {"DoUpdateDefDesID", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDefDesID(r, 1, 2, a, b); },
         PANEL_ATTR_DEFAULT_DEST,
         [](const panelhost::V& v) { return panelhost::Named(v.defaultDest, v.defaultDestName); }, "1 A", "2 B", true},
        {"DoUpdatePanelDisplay1",
         [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdatePanelDisplay1(r, 1, 4); },
         PANEL_ATTR_DISPLAY_TYPE1, [](const panelhost::V& v) { return panelhost::Num(v.displayType1); }, "1", "4",
         false},
        {"DoUpdatePanelDisplay2",
         [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdatePanelDisplay2(r, 1, 4); },
         PANEL_ATTR_DISPLAY_TYPE2, [](const panelhost::V& v) { return panelhost::Num(v.displayType2); }, "1", "4",
         false},
        {"DoUpdateJustify1", [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateJustify1(r, 1, 3); },
         PANEL_ATTR_JUSTIFICATION1, [](const panelhost::V& v) { return panelhost::Num(v.justification1); }, "1", "3",
         false},
        {"DoUpdateJustify2", [](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateJustify2(r, 1, 3); },
         PANEL_ATTR_JUSTIFICATION2, [](const panelhost::V& v) { return panelhost::Num(v.justification2); }, "1", "3",
         false},
        {"DoUpdateDispDest1",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDispDest1(r, 1, 2, a, b); }, PANEL_ATTR_DEST1,
         [](const panelhost::V& v) { return panelhost::Named(v.dest1, v.dest1Name); }, "1 A", "2 B", false},
        {"DoUpdateDispDest2",
         [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDispDest2(r, 1, 2, a, b); }, PANEL_ATTR_DEST2,
         [](const panelhost::V& v) { return panelhost::Named(v.dest2, v.dest2Name); }, "1 A", "2 B", false},
        {"DoUpdateDispLev1", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDispLev1(r, 1, 2, a, b); },
         PANEL_ATTR_LEVEL1, [](const panelhost::V& v) { return panelhost::Named(v.level1, v.level1Name); }, "1 A",
         "2 B", false},
        {"DoUpdateDispLev2", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateDispLev2(r, 1, 2, a, b); },
         PANEL_ATTR_LEVEL2, [](const panelhost::V& v) { return panelhost::Named(v.level2, v.level2Name); }, "1 A",
         "2 B", false},
        {"DoUpdateCustomMsg1", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateCustomMsg1(r, a, b); },
         PANEL_ATTR_CUSTOM_MSG1, [](const panelhost::V& v) { return v.customMsg1; }, "A", "B", false},
        {"DoUpdateCustomMsg2", [&](panelhost::PanelHost& h, p2_com_panel_data* r) { h.DoUpdateCustomMsg2(r, a, b); },
         PANEL_ATTR_CUSTOM_MSG2, [](const panelhost::V& v) { return v.customMsg2; }, "A", "B", false},
    };
    // The host is given no configuration: the record and the old and new values come in as
    // arguments.
    panelhost::PanelHost host(nullptr);
    auto cfg = paneltest::MakePanelModel(SC_CONFIGURE_V3, false);
    // A copy, so a hook that wrote to the record would not touch the model. The copy is shared by
    // the cases, and the rows after the panel type change from 9 to 14 still expect "CP1616", so
    // that hook must leave the record's type alone.
    p2_com_panel_data panel = *cfg->Config_Get_Panel(1);  // "P9", a CP1616
    for (const panelhost::HookCase& c : cases) {
      // A new recorder for each case starts the count at zero, and it has to exist before the hook
      // is called.
      panelhost::RecordingHandOff handOff;
      c.call(host, &panel);
      QVERIFY2(handOff.items.size() == 1, c.hook);
      // The cast is to a reference, so an item of another class throws instead of being read
      // wrongly. The size check above must come first, as it guards items[0].
      const auto& item = dynamic_cast<const COnlineUpdatePanelItem&>(*handOff.items[0].item);
      QVERIFY2(item.GetOperation() == ONLINE_UPDATE_UPDATED, c.hook);
      QCOMPARE(item.id, 1);
      // The whole list of marked attributes is compared, so a hook that marks a second attribute
      // fails just like one that marks the wrong one.
      QVERIFY2(hosttest::MarkedOf(item.changed) == std::vector<size_t>{c.attribute}, c.hook);
      QVERIFY2(c.shown(item.oldValues) == c.oldValue,
               (std::string(c.hook) + " old " + c.shown(item.oldValues)).c_str());
      QVERIFY2(c.shown(item.newValues) == c.newValue,
               (std::string(c.hook) + " new " + c.shown(item.newValues)).c_str());
      // The type hook is left out because its new name was already compared as part of "14
      // CP3216", and the rule below would expect "CP1616". For the others the name is either
      // present or empty: DoUpdateDefDesID carries "CP1616", DoUpdateDispDest1 carries an empty
      // string.
      if (c.attribute != PANEL_ATTR_TYPE) {
        const std::string expected = c.typeName ? "CP1616" : "";
        QVERIFY2(item.newValues.panelTypeName == expected, c.hook);
      }
    }
    {  // Add: an Added item with the model's name.
      panelhost::RecordingHandOff handOff;
      // Add takes one record and no old value, so only the new values are checked, and the name
      // "P9" has to come from the record itself.
      host.DoAddPanel(&panel);
      QCOMPARE(handOff.items.size(), size_t(1));
      const auto& item = dynamic_cast<const COnlineUpdatePanelItem&>(*handOff.items[0].item);
      QCOMPARE(item.GetOperation(), int(ONLINE_UPDATE_ADDED));
      QCOMPARE(item.newValues.panelTypeName, std::string("CP1616"));
      QCOMPARE(item.newValues.name, std::string("P9"));
    }
    {  // Netmask and gateway queue nothing; without a main frame nothing is queued.
      panelhost::RecordingHandOff handOff;
      // Old and new differ (1 and 2), so an empty queue cannot be explained by an unchanged value.
      host.DoUpdateNetmask(&panel, 1, 2);
      host.DoUpdateGateway(&panel, 1, 2);
      QVERIFY(handOff.items.empty());
    }
    {
      panelhost::RecordingHandOff handOff(false);
      // The same call with the same arguments queued one item in the table above; the recorder's
      // false argument is the only difference.
      host.DoUpdateName(&panel, a, b);
      QVERIFY(handOff.items.empty());
    }
  }

  // Follows one edit the whole way: text typed into the panel list, through the page to the host's
  // hook, to the recorded item with the old and new name.
  void anEditOnThePageQueuesOneItem() {
    // Created before the page, so an item queued merely by opening the page would be counted too
    // and break the size check of 1.
    panelhost::RecordingHandOff handOff;
    hosttest::HostPage<VkControl::CSCPanelEditorCtrl> page(
        std::shared_ptr<CSCCommonCfg>(paneltest::MakePanelModel(SC_CONFIGURE_V3, true)));
    QVERIFY(page.active);
    MySourceCug* grid = page.host->GetPanelGrid();
    // The row is found by the panel number in column 0, so the test does not depend on the list's
    // order. The value stays -1 when no row matches, which the check after the loop catches before
    // the row is used.
    long row = -1;
    for (long r = 0; r < grid->RowCount(); ++r)
      if (grid->QuickGetText(0, r) == QStringLiteral("1")) row = r;
    QVERIFY(row >= 0);
    paneltest::PanelPage::TypeInto(grid, 1, row, QStringLiteral("DESK"));
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdatePanelItem&>(*handOff.items[0].item);
    QCOMPARE(item.newValues.name, std::string("DESK"));
    QCOMPARE(item.oldValues.name, std::string("P9"));
  }

  // What an edit on the page stores, queues and says: requestor code and
  // lock priority go into panel items like every other field; values the
  // model refuses are named; while the panel's requestor code is 0 every
  // other edit is refused with the reason. A refused cell shows the stored
  // value again at once.
  void panelEditsStoredQueuedOrExplained() {
    const QString setFirst = QStringLiteral(
        "This panel has no valid requestor code, so none of its changes can be stored. Set a valid Requestor Code "
        "first.");
    const QString badCode = QStringLiteral("Invalid requestor code value.");
    const QString badLock = QStringLiteral("Invalid lock priority value.");
    // A row's stored text is compared with both the model and the visible cell, so a refused edit
    // lists the old value: "0" typed over requestor code 1 must leave "1" in both places. The
    // refused values include both ends for the requestor code, 0 and 65535, and 256 for the lock
    // priority.
    const struct {
      const char* name;
      uint16_t requester;  // panel 1's stored requestor code
      // For the specific grid this must equal the row's heading exactly, because the row is looked
      // up by that text.
      const char* target;  // "name" (the panel list), or a row of the panel-specific grid
      const char* typed;   // typed, or chosen in a drop list
      const char* stored;  // the field afterwards
      int queued;          // the one queued item's attribute, -1 for none
      // The full text of the one message box expected. Left empty, it means that no box may
      // appear.
      QString box;
    } cases[] = {
        {"requestor code", 1, "Requestor Code", "40", "40", PANEL_ATTR_REQUESTER_CODE, {}},
        {"lock priority", 1, "Lock Priority", "9", "9", PANEL_ATTR_LOCK_PRIORITY, {}},
        {"requestor code 0", 1, "Requestor Code", "0", "1", -1, badCode},
        {"requestor code 65535", 1, "Requestor Code", "65535", "1", -1, badCode},
        {"lock priority 256", 1, "Lock Priority", "256", "5", -1, badLock},
        {"name", 1, "name", "DESK", "DESK", PANEL_ATTR_NAME, {}},
        {"name without a requestor code", 0, "name", "DESK", "P9", -1, setFirst},
        {"data-key list without a requestor code", 0, "Data Key List", "NONE", "DK9", -1, setFirst},
        {"lock priority without a requestor code", 0, "Lock Priority", "9", "5", -1, setFirst},
        {"a requestor code given", 0, "Requestor Code", "12", "12", PANEL_ATTR_REQUESTER_CODE, {}},
    };
    // Each case builds its own model, page and recorders, so an edit stored by one row cannot
    // influence the next.
    for (const auto& c : cases) {
      // In place before the edit, since a refusal opens its box while the edit is being handled.
      vkui::ModalRecorder boxes;
      panelhost::RecordingHandOff handOff;
      // The old interface edits the panel list in place.
      std::shared_ptr<CSCCommonCfg> cfg(paneltest::MakePanelModel(SC_CONFIGURE_V3, true));
      // Set before the page is built, so the page sees this code from the start. A value of 0
      // produces the state in which only a new requestor code is accepted.
      cfg->Config_Get_Panel(1)->requesterCode = c.requester;
      hosttest::HostPage<VkControl::CSCPanelEditorCtrl> page(cfg);
      QVERIFY2(page.active, c.name);
      MySourceCug* list = page.host->GetPanelGrid();
      long row = -1;
      for (long r = 0; r < list->RowCount(); ++r)
        if (list->QuickGetText(0, r) == QStringLiteral("1")) row = r;
      QVERIFY2(row >= 0, c.name);
      // Makes panel 1 the current row and lets pending events run before the specific grid is
      // searched for that panel's fields.
      list->GotoCell(1, row);
      QCoreApplication::processEvents();
      // A reference into the model and not a copy, so the values read after typing are the edited
      // ones. This relies on the edit changing the record in place.
      const p2_com_panel_data& stored = *cfg->Config_Get_Panel(1);
      const QString target = QString::fromLatin1(c.target);
      QString now, shown;
      if (target == "name") {
        paneltest::PanelPage::TypeInto(list, 1, row, c.typed);
        // The name is a fixed-size array that may be filled without a closing zero, so the length
        // is capped at the array's size.
        now = QString::fromLatin1(stored.name, static_cast<int>(strnlen(stored.name, sizeof stored.name)));
        shown = list->QuickGetText(1, row);
      } else {
        MyCug* specific = page.host->GetSpecificGrid();
        // Finds the row by its heading, which is column -1. It is asked again at each use instead
        // of being remembered, so a grid rebuilt by the edit is still read at the right row. The
        // fallback is -1L because both returns of the lambda must have the same type, long.
        auto rowOf = [&] {
          for (long r = 0; r < specific->RowCount(); ++r)
            if (specific->QuickGetText(-1, r) == target) return r;
          return -1L;
        };
        QVERIFY2(rowOf() >= 0, c.name);
        // The data key list is picked from a drop list, while the two numeric fields are typed.
        if (target == "Data Key List")
          paneltest::PanelPage::Choose(specific, 0, rowOf(), c.typed);
        else
          paneltest::PanelPage::TypeInto(specific, 0, rowOf(), c.typed);
        // A list id of 0 means no list and is written as "NONE"; other ids are turned into the
        // list's name, such as "DK9", to match what the cell shows.
        if (target == "Data Key List")
          now = stored.dataKeyListId
                    ? QString::fromStdString(cfg->Config_Get_DataKeyListName_ByID(stored.dataKeyListId))
                    : QStringLiteral("NONE");
        else
          now = QString::number(target == "Requestor Code" ? stored.requesterCode : stored.lockPriority);
        // Read straight after the edit: a refused cell has to show the stored value again without
        // another action from the user.
        shown = specific->QuickGetText(0, rowOf());
      }
      QVERIFY2(now == c.stored, qPrintable(QString("%1: stored %2").arg(c.name, now)));
      QVERIFY2(shown == c.stored, qPrintable(QString("%1: shown %2").arg(c.name, shown)));
      // Guards the requestor code in each case, not only where it is edited. It changes only when
      // its own attribute was queued: "12" typed over 0 gives 12, while a refused lock priority
      // edit leaves the 0 in place.
      QVERIFY2(cfg->Config_Get_Panel(1)->requesterCode ==
                   (c.queued == int(PANEL_ATTR_REQUESTER_CODE) ? QString(c.stored).toUShort() : c.requester),
               c.name);
      if (c.queued < 0) {
        QVERIFY2(handOff.items.empty(), c.name);
      } else {
        QVERIFY2(handOff.items.size() == 1, c.name);
        const auto& item = dynamic_cast<const COnlineUpdatePanelItem&>(*handOff.items[0].item);
        QVERIFY2(hosttest::MarkedOf(item.changed) == std::vector<size_t>{size_t(c.queued)}, c.name);
        // The old value must be the code put into the model before the page opened. In the last
        // row that is 0 as old and 12 as new.
        if (c.queued == int(PANEL_ATTR_REQUESTER_CODE)) {
          QVERIFY2(item.oldValues.requesterCode == c.requester, c.name);
          QVERIFY2(item.newValues.requesterCode == QString(c.stored).toInt(), c.name);
        }
        if (c.queued == int(PANEL_ATTR_LOCK_PRIORITY)) {
          // 5 is the lock priority the test model starts with, the same value the refused lock
          // priority rows expect to find unchanged.
          QVERIFY2(item.oldValues.lockPriority == 5, c.name);
          QVERIFY2(item.newValues.lockPriority == QString(c.stored).toInt(), c.name);
        }
      }
      QStringList texts;
      for (const auto& b : boxes.Boxes()) texts << b.text;
      // The complete list is compared, so a refusal must produce exactly one box with this text,
      // and an accepted edit none. The message joins the texts found, which shows an unexpected
      // second box.
      QVERIFY2(texts == (c.box.isEmpty() ? QStringList() : QStringList{c.box}),
               qPrintable(QString("%1: boxes %2").arg(c.name, texts.join('|'))));
    }
  }

  // Creates the page through the host table, by its type code 36, instead of naming the class.
  void theFactoryMakesThePage() {
    const auto hosts = VkControl::ProgramHostTypes();
    // Checked first because at() throws for a missing key, which would hide the plain failure.
    QVERIFY(hosts.count(36) == 1);
    std::unique_ptr<VkControl::IP2Control> made(hosts.at(36).create(nullptr));
    // The cast gives null when the entry creates a different control, so this checks the class
    // made and not just that something was made.
    QVERIFY(dynamic_cast<VkControl::CSCPanelEditorCtrl*>(made.get()));
  }
};

VK_QTEST_MAIN(PanelEditorHostTest)
#include "test_panel_editor_host.moc"
