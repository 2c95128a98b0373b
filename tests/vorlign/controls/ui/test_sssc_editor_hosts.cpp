// The configuration pages of a small-scale chassis's controller pair: the
// factory makes them for control types 93 to 108; every hook becomes one
// small-scale change item for the small-scale pane (flag 1), with the
// stand-alone pages' bodies and the small-scale differences and ranges;
// the pages open the pair's model after its load offer.
#include <QtTest>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "../../devices/SystemControllerTestSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "SmallScaleModel.h"
#include "ScriptedUiServices.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/SCinSSSCEditorCtrls.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace test_sssc_editor_hosts {

using hosttest::RecordingHandOff;
using smallmodel::CopyText;
using smallmodel::MakeSmallModel;
using namespace VkControl;

// The nothing value is a sentinel for the rows, tested by SsscRunHookRows before it looks for an
// item. It must stay different from both operation codes: if it equalled one of them, rows that
// expect an item with that code would be judged as rows that expect none.
constexpr int kSsscNothing = -1, kSsscUpdated = ONLINE_UPDATE_UPDATED, kSsscAdded = ONLINE_UPDATE_ADDED;
// SsscMarks besides the attribute flags: a list's name and the salvo list's UNDO word.
constexpr size_t kSsscNameMark = 1000, kSsscUndoMark = 1001;

// The hooks made callable.
class SsscLevelHost : public CSCinSSSCLevelEditorCtrl {
 public:
  using CSCinSSSCLevelEditorCtrl::CSCinSSSCLevelEditorCtrl;
  using CSCinSSSCLevelEditorCtrl::DoAddLevel;
  using CSCinSSSCLevelEditorCtrl::DoUpdateChopMode;
  using CSCinSSSCLevelEditorCtrl::DoUpdateComponent;
  using CSCinSSSCLevelEditorCtrl::DoUpdateDescription;
  using CSCinSSSCLevelEditorCtrl::DoUpdateInput;
  using CSCinSSSCLevelEditorCtrl::DoUpdateName;
  using CSCinSSSCLevelEditorCtrl::DoUpdateNickName;
  using CSCinSSSCLevelEditorCtrl::DoUpdateOrder;
  using CSCinSSSCLevelEditorCtrl::DoUpdateOutput;
};

// Like the other host classes here, this one adds no behaviour. The using-declarations lift the
// hooks to public access, so a row runs the page's own body. The component hooks take only old and
// new values, so the item's id has to come from the component that is current on the page. That is
// why their rows need an opened model and a selected component.
class SsscCompHost : public CSCinSSSCCompEditorCtrl {
 public:
  using CSCinSSSCCompEditorCtrl::CSCinSSSCCompEditorCtrl;
  using CSCinSSSCCompEditorCtrl::DoAddComponent;
  using CSCinSSSCCompEditorCtrl::DoDeleteComponent;
  using CSCinSSSCCompEditorCtrl::DoUpdateDescription;
  using CSCinSSSCCompEditorCtrl::DoUpdateGateway;
  using CSCinSSSCCompEditorCtrl::DoUpdateInputOffset;
  using CSCinSSSCCompEditorCtrl::DoUpdateIpAddr;
  using CSCinSSSCCompEditorCtrl::DoUpdateLevel;
  using CSCinSSSCCompEditorCtrl::DoUpdateName;
  using CSCinSSSCCompEditorCtrl::DoUpdateNetmask;
  using CSCinSSSCCompEditorCtrl::DoUpdateNickName;
  using CSCinSSSCCompEditorCtrl::DoUpdateOutputOffset;
  using CSCinSSSCCompEditorCtrl::DoUpdateStrobe;
  using CSCinSSSCCompEditorCtrl::DoUpdateType;
};

// The category hooks get their record from the caller as a pointer. Their rows can therefore run
// on a host that was never opened on a model, and one row passes a null record.
class SsscCatHost : public CSCinSSSCCatEditorCtrl {
 public:
  using CSCinSSSCCatEditorCtrl::CSCinSSSCCatEditorCtrl;
  using CSCinSSSCCatEditorCtrl::DoAddCat;
  using CSCinSSSCCatEditorCtrl::DoUpdateCatName;
};

// The source hooks receive the record they are about, so a host without a model is enough. The
// level-input hook takes a whole list of changes and turns it into at most one item.
class SsscSourceHost : public CSCinSSSCSourceEditorCtrl {
 public:
  using CSCinSSSCSourceEditorCtrl::CSCinSSSCSourceEditorCtrl;
  using CSCinSSSCSourceEditorCtrl::DoAddSrc;
  using CSCinSSSCSourceEditorCtrl::DoUpdateEngName;
  using CSCinSSSCSourceEditorCtrl::DoUpdateLevInput;
  using CSCinSSSCSourceEditorCtrl::DoUpdateName;
  using CSCinSSSCSourceEditorCtrl::DoUpdateNickName;
  using CSCinSSSCSourceEditorCtrl::DoUpdateOrder;
};

// This mirrors the source host, with outputs in place of inputs. The two pages have separate item
// classes, so the rows cannot be shared even though the hooks run parallel.
class SsscDestinationHost : public CSCinSSSCDestinationEditorCtrl {
 public:
  using CSCinSSSCDestinationEditorCtrl::CSCinSSSCDestinationEditorCtrl;
  using CSCinSSSCDestinationEditorCtrl::DoAddDest;
  using CSCinSSSCDestinationEditorCtrl::DoUpdateEngName;
  using CSCinSSSCDestinationEditorCtrl::DoUpdateLevOutput;
  using CSCinSSSCDestinationEditorCtrl::DoUpdateName;
  using CSCinSSSCDestinationEditorCtrl::DoUpdateNickName;
  using CSCinSSSCDestinationEditorCtrl::DoUpdateOrder;
};

// Blocking has just the add hook to call. The caller hands over the source and destination names
// next to the record, because the record itself only carries ids.
class SsscBlockHost : public CSCinSSSCBlockEditorCtrl {
 public:
  using CSCinSSSCBlockEditorCtrl::CSCinSSSCBlockEditorCtrl;
  using CSCinSSSCBlockEditorCtrl::DoAddBlocking;
};

// One page feeds two item classes: the group hooks queue a CSSSCOnlineUpdateSvgItem and the entry
// hooks a CSSSCOnlineUpdateSvEntryItem. The tests therefore run two tables on this same host.
class SsscSalvoHost : public CSCinSSSCSalvoEditorCtrl {
 public:
  using CSCinSSSCSalvoEditorCtrl::CSCinSSSCSalvoEditorCtrl;
  using CSCinSSSCSalvoEditorCtrl::DoAddSve;
  using CSCinSSSCSalvoEditorCtrl::DoAddSvg;
  using CSCinSSSCSalvoEditorCtrl::DoUpdateSveDesID;
  using CSCinSSSCSalvoEditorCtrl::DoUpdateSveSrcID;
  using CSCinSSSCSalvoEditorCtrl::DoUpdateSvgEngName;
  using CSCinSSSCSalvoEditorCtrl::DoUpdateSvgName;
  using CSCinSSSCSalvoEditorCtrl::DoUpdateSvgNickName;
};

// The three single-key hooks and DoUpdateMultipleData end in the same item class. The mark tells
// them apart: key 5 is mark 5 for its type, 197 for its first value and 389 for its second.
class SsscDKListHost : public CSCinSSSCDKListEditorCtrl {
 public:
  using CSCinSSSCDKListEditorCtrl::CSCinSSSCDKListEditorCtrl;
  using CSCinSSSCDKListEditorCtrl::DoAddDKList;
  using CSCinSSSCDKListEditorCtrl::DoUpdateKeyType;
  using CSCinSSSCDKListEditorCtrl::DoUpdateKeyVal1;
  using CSCinSSSCDKListEditorCtrl::DoUpdateKeyVal2;
  using CSCinSSSCDKListEditorCtrl::DoUpdateMultipleData;
  using CSCinSSSCDKListEditorCtrl::DoUpdateName;
};

// A salvo-key list has one value per key, so its marks are plain key numbers with no block offset.
class SsscSKListHost : public CSCinSSSCSKListEditorCtrl {
 public:
  using CSCinSSSCSKListEditorCtrl::CSCinSSSCSKListEditorCtrl;
  using CSCinSSSCSKListEditorCtrl::DoAddSalvo;
  using CSCinSSSCSKListEditorCtrl::DoUpdateName;
  using CSCinSSSCSKListEditorCtrl::DoUpdateSalvoID;
};

// DoUpdateLevFlags takes a list of changes, and one call makes a single item with one mark per
// accepted level. The three include-list hosts after this one work the same way with their own
// ranges.
class SsscLevListHost : public CSCInSSSCLevelListEditorCtrl {
 public:
  using CSCInSSSCLevelListEditorCtrl::CSCInSSSCLevelListEditorCtrl;
  using CSCInSSSCLevelListEditorCtrl::DoAddLevList;
  using CSCInSSSCLevelListEditorCtrl::DoUpdateLevFlags;
  using CSCInSSSCLevelListEditorCtrl::DoUpdateLevListName;
};

class SsscSrcListHost : public CSCInSSSCSrcListEditorCtrl {
 public:
  using CSCInSSSCSrcListEditorCtrl::CSCInSSSCSrcListEditorCtrl;
  using CSCInSSSCSrcListEditorCtrl::DoAddSrcIncList;
  using CSCInSSSCSrcListEditorCtrl::DoUpdateSrcFlags;
  using CSCInSSSCSrcListEditorCtrl::DoUpdateSrcIncListName;
};

class SsscDestListHost : public CSCInSSSCDestListEditorCtrl {
 public:
  using CSCInSSSCDestListEditorCtrl::CSCInSSSCDestListEditorCtrl;
  using CSCInSSSCDestListEditorCtrl::DoAddDesIncList;
  using CSCInSSSCDestListEditorCtrl::DoUpdateDesFlags;
  using CSCInSSSCDestListEditorCtrl::DoUpdateDesIncListName;
};

// Besides the name and the member flags this list has the UNDO word, which has a hook of its own.
// SsscMarksOf reports it as kSsscUndoMark, apart from the group numbers.
class SsscSlvListHost : public CSCInSSSCSlvListEditorCtrl {
 public:
  using CSCInSSSCSlvListEditorCtrl::CSCInSSSCSlvListEditorCtrl;
  using CSCInSSSCSlvListEditorCtrl::DoAddSVIncList;
  using CSCInSSSCSlvListEditorCtrl::DoUpdateSVFlags;
  using CSCInSSSCSlvListEditorCtrl::DoUpdateSVIncFlag;
  using CSCInSSSCSlvListEditorCtrl::DoUpdateSVIncListName;
};

// All of these hooks take the panel record, so no model is opened. Five of the list hooks (level,
// source, destination, feature key and salvo) are called just to show that they queue nothing.
class SsscPanelHost : public CSCinSSSCPanelEditorCtrl {
 public:
  using CSCinSSSCPanelEditorCtrl::CSCinSSSCPanelEditorCtrl;
  using CSCinSSSCPanelEditorCtrl::DoAddPanel;
  using CSCinSSSCPanelEditorCtrl::DoUpdateCustomMsg1;
  using CSCinSSSCPanelEditorCtrl::DoUpdateCustomMsg2;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDefDesID;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDescription;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDestinationList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDispDest1;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDispDest2;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDispLev1;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDispLev2;
  using CSCinSSSCPanelEditorCtrl::DoUpdateDKList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateFKList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateGateway;
  using CSCinSSSCPanelEditorCtrl::DoUpdateIPAddr;
  using CSCinSSSCPanelEditorCtrl::DoUpdateJustify1;
  using CSCinSSSCPanelEditorCtrl::DoUpdateJustify2;
  using CSCinSSSCPanelEditorCtrl::DoUpdateLevelList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateLockPriority;
  using CSCinSSSCPanelEditorCtrl::DoUpdateName;
  using CSCinSSSCPanelEditorCtrl::DoUpdateNetmask;
  using CSCinSSSCPanelEditorCtrl::DoUpdatePanelDisplay1;
  using CSCinSSSCPanelEditorCtrl::DoUpdatePanelDisplay2;
  using CSCinSSSCPanelEditorCtrl::DoUpdatePanelType;
  using CSCinSSSCPanelEditorCtrl::DoUpdateRequester;
  using CSCinSSSCPanelEditorCtrl::DoUpdateSalvoList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateSKList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateSourceList;
  using CSCinSSSCPanelEditorCtrl::DoUpdateStatusLevID;
  using CSCinSSSCPanelEditorCtrl::DoUpdateStatusMethod;
};

// These hooks take old and new values without a record. The other parameters in the item come from
// the editor's working copy, so the rows need a host opened on a model.
class SsscSysParamHost : public CSCinSSSCSysParamEditorCtrl {
 public:
  using CSCinSSSCSysParamEditorCtrl::CSCinSSSCSysParamEditorCtrl;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateCfgName;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateChopRate;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateKRLDelay;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateSync1Name;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateSync2Name;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateSyncValid1;
  using CSCinSSSCSysParamEditorCtrl::DoUpdateSyncValid2;
};

// The marks of an item: its attribute flags; for the lists the members, for
// the data-key list three blocks of 192 keys (types at k, first values at
// 192 + k, second values at 384 + k), for the salvo-key list its keys; the
// name and UNDO marks as kSsscNameMark and kSsscUndoMark.
template <class Item>
std::vector<size_t> SsscMarksOf(const Item& item) {
  // The members an item type has choose the branch at compile time, and the branches not taken are
  // never instantiated. So Item::kKeys need only exist for the data-key list. An item type with
  // nameChanged but neither memberChanged nor keyTypeChanged must have salvoGroupChanged, or the
  // template does not compile.
  if constexpr (requires { item.nameChanged; }) {
    std::vector<size_t> marks;
    if constexpr (requires { item.memberChanged; }) {
      marks = hosttest::MarkedOf(item.memberChanged);
      // This makes undoChanged a required member of every item type with memberChanged. The mark
      // 1001 is pushed before the name's 1000 and nothing sorts them afterwards, so a row that
      // expected both would have to list 1001 first.
      if (item.undoChanged) marks.push_back(kSsscUndoMark);
    } else if constexpr (requires { item.keyTypeChanged; }) {
      // With 192 keys the blocks are 0 to 191, 192 to 383 and 384 to 575. One number thus names
      // both the key and which of its three parts was marked.
      for (size_t k = 0; k < Item::kKeys; ++k) {
        if (item.keyTypeChanged[k]) marks.push_back(k);
        if (item.value1Changed[k]) marks.push_back(Item::kKeys + k);
        if (item.value2Changed[k]) marks.push_back(2 * Item::kKeys + k);
      }
      // The loop goes key by key, so the blocks come out interleaved. Type of key 0, second value
      // of key 5 and first value of key 191 arrive as 0, 389, 383. Sorting gives 0, 383, 389, the
      // order the rows are written in, and the comparison with a row depends on order.
      std::sort(marks.begin(), marks.end());
    } else {
      marks = hosttest::MarkedOf(item.salvoGroupChanged);
    }
    // The name goes last. At 1000 it lies above the highest key mark, 575, so it cannot be
    // mistaken for a key or member and the list stays ascending.
    if (item.nameChanged) marks.push_back(kSsscNameMark);
    return marks;
  } else {
    // Items without a nameChanged member keep all their attributes in one flag array, name
    // included. Here a mark is the attribute's own index, which is why those rows can use the
    // SSSC_ and SYS_ATTR_ constants directly.
    return hosttest::MarkedOf(item.changed);
  }
}

// One table line: a hook call and what must come out of it. Host and Item are both parameters
// because one host may produce different item classes, as the salvo page does for groups and
// entries.
template <class Host, class Item>
struct SsscHookRow {
  // The value check defaults to null, so a row may end after its marks. Such a row still has its
  // operation, marks, flag and item class checked.
  SsscHookRow(const char* n, std::function<void(Host&)> c, int op, std::vector<size_t> m,
              std::function<void(const Item&)> v = nullptr)
      : name(n), call(std::move(c)), operation(op), marks(std::move(m)), values(std::move(v)) {}
  // Only the pointer is kept, so the text must outlive the row. The tables pass string literals.
  // The name appears in each failure message and is the way to find the row that failed.
  const char* name;
  // Many calls capture a record of the test method by reference. That works because the table is
  // run and dropped before the method returns; a stored table would be left with dangling
  // references.
  std::function<void(Host&)> call;
  int operation;  // kSsscNothing: no item
  // The expected marks must be complete and in the order SsscMarksOf returns them. An empty list
  // is an expectation too: an item that carries no mark, as for the added rows.
  std::vector<size_t> marks;
  // Called with the item after the general checks have passed, so it can rely on the right class
  // and operation. A failed check inside it returns only from this function, which the runner
  // catches afterwards.
  std::function<void(const Item&)> values;
};

// Joins the marks for the failure text, so {0, 383, 389} reads as 0,383,389 and an empty list as
// an empty text.
QString SsscMarks(const std::vector<size_t>& marks) {
  QStringList out;
  for (size_t m : marks) out << QString::number(m);
  return out.join(',');
}

// Each row on a fresh host (opened on the model when given): one item of
// the host's class with the row's operation and marks, for the small-scale
// pane with flag 1, and the row's values; or nothing.
template <class Host, class Item>
void SsscRunHookRows(const std::vector<SsscHookRow<Host, Item>>& rows, std::shared_ptr<CSCCommonCfg> model = {},
                     const std::function<void(Host&)>& select = nullptr) {
  // The host and the recorder are built anew for each row, so neither a selection nor a queued
  // item can leak into the next one. The model is the exception: all rows of a table share the one
  // object passed in.
  for (const auto& row : rows) {
    const QByteArray tag = QByteArray("hook row \"") + row.name + "\"";
    // Declared before the host, so it is in place while the host is built and opened and is
    // destroyed after it.
    RecordingHandOff handOff;
    Host host(nullptr);
    // The model has to be set before InitControl, since that call opens the page on it. Tables
    // whose hooks take a record pass no model and skip both calls.
    if (model) {
      host.SetCommonCfg(model);
      host.InitControl();
    }
    // The selection comes after InitControl, because before that the page has no filled list to
    // select from.
    if (select) select(host);
    // Opening and selecting must not queue anything. Without this check an item from the opening
    // could pass for the hook's own, or spoil the count of one.
    QVERIFY2(handOff.items.empty(), tag);
    row.call(host);
    // For a nothing row an empty queue is the whole expectation. Its marks and value check are not
    // looked at.
    if (row.operation == kSsscNothing) {
      QVERIFY2(handOff.items.empty(), tag);
      continue;
    }
    // This must come before the access to items[0]. QVERIFY2 returns on failure, so an empty queue
    // ends the run here with the row's name instead of reading past the end.
    QVERIFY2(handOff.items.size() == 1, tag);
    QVERIFY2(handOff.items[0].flag == 1 && handOff.items[0].smallScale, tag);
    // The cast compares the real class of the queued item with the one the table names. An item
    // made for the stand-alone pages would give null here and fail.
    const auto* item = dynamic_cast<const Item*>(handOff.items[0].item.get());
    QVERIFY2(item, tag);
    QVERIFY2(item->GetOperation() == row.operation, tag);
    // The comparison is exact, so a mark too many fails as surely as one missing. The message
    // prints both lists, since the comparison by itself would not show which mark differs.
    QVERIFY2(SsscMarksOf(*item) == row.marks,
             tag + " marks " + SsscMarks(SsscMarksOf(*item)).toUtf8() + " instead of " + SsscMarks(row.marks).toUtf8());
    if (row.values) row.values(*item);
    // A QCOMPARE inside the value check leaves only that lambda, and control comes back here as if
    // nothing had happened. Asking QtTest for the test's state stops the run at the first bad row
    // and names it.
    if (QTest::currentTestFailed()) {
      qWarning("in %s", tag.constData());
      return;
    }
  }
}

// The record already holds the texts and number that the hook rows pass as new values: CAM9, PNL9
// and 109. All members not set here are zero through the value initialisation.
p2_com_source_data SsscSource(uint16_t id) {
  p2_com_source_data s{};
  s.id = id;
  CopyText(s.engName, "CAM9");
  CopyText(s.nickName, "PNL9");
  CopyText(s.name, "CAMERA NINE");
  s.number = 109;
  return s;
}

// The value checks rely on both numbers: id 7 must turn up as the item's id, and type 29 decides
// the panel type name that the item carries.
p2_com_panel_data SsscPanel() {
  p2_com_panel_data p{};
  p.id = 7;
  CopyText(p.name, "DESK");
  p.panelType = 29;
  return p;
}

// Old and new text of an attribute as the item holds it.
template <class Values, class Owner>
std::pair<std::string, std::string> SsscTexts(const Values& o, const Values& n, std::string Owner::*field) {
  // Owner is deduced apart from Values, so the member pointer may also name a field of a base
  // class of the values. Returning old and new as one pair lets a single QCOMPARE cover both.
  return {o.*field, n.*field};
}
using SsscTextPair = std::pair<std::string, std::string>;

}  // namespace test_sssc_editor_hosts

using namespace test_sssc_editor_hosts;

// QtTest runs the private slots one after the other. They share no members, so each test builds
// its own records, hosts and recorder and can be run alone.
class SSSCEditorHostsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this slot once before all the others, so the folder setup is in place before a
  // page is opened.
  void initTestCase() { shelltest::IsolateFolders(); }

  // Builds a page through the factory for each control type and checks it from four sides: the
  // exact class, the dialog it derives from, its template number and the configuration base class
  // it belongs to.
  void theFactoryMakesEachPage() {
    struct Row {
      uint32_t code;
      const char* host;
      unsigned templateId;
      // The dialog type differs per row and cannot be stored as data, so the row keeps a function
      // that tries the cast to it.
      std::function<bool(QObject*)> isDialog;
    };
    // The argument is a null pointer that is never dereferenced; only its static type matters.
    // From (CDlgLevelEditor*)nullptr the lambda derives CDlgLevelEditor and returns a test for
    // that class.
    const auto dialog = [](auto* tag) {
      using Dialog = std::remove_pointer_t<decltype(tag)>;
      return [](QObject* o) { return dynamic_cast<Dialog*>(o) != nullptr; };
    };
    // The template number cannot be computed from the control type: 93 goes with 807, 94 with 806
    // and 100 with 820. Types 107 and 108 share one host class and template 819, so 16 types lead
    // to 15 classes.
    const std::vector<Row> rows = {
        {93, "CSCinSSSCLevelEditorCtrl", 807, dialog((CDlgLevelEditor*)nullptr)},
        {94, "CSCinSSSCCompEditorCtrl", 806, dialog((CDlgCompEditor*)nullptr)},
        {95, "CSCinSSSCCatEditorCtrl", 808, dialog((CDlgSSSCCatEditor*)nullptr)},
        {96, "CSCinSSSCSourceEditorCtrl", 809, dialog((CDlgSourceEditor*)nullptr)},
        {97, "CSCinSSSCDestinationEditorCtrl", 810, dialog((CDlgDestinationEditor*)nullptr)},
        {98, "CSCinSSSCBlockEditorCtrl", 811, dialog((CDlgBlockEditor*)nullptr)},
        {99, "CSCinSSSCSalvoEditorCtrl", 812, dialog((CDlgSalvoEditor*)nullptr)},
        {100, "CSCinSSSCDKListEditorCtrl", 820, dialog((CDlgDKListEditor*)nullptr)},
        {101, "CSCinSSSCSKListEditorCtrl", 817, dialog((CDlgSKListEditor*)nullptr)},
        {102, "CSCInSSSCLevelListEditorCtrl", 813, dialog((CDlgLevelListEditor*)nullptr)},
        {103, "CSCInSSSCSrcListEditorCtrl", 814, dialog((CDlgSrcListEditor*)nullptr)},
        {104, "CSCInSSSCDestListEditorCtrl", 815, dialog((CDlgDestListEditor*)nullptr)},
        {105, "CSCInSSSCSlvListEditorCtrl", 816, dialog((CDlgSlvListEditor*)nullptr)},
        {106, "CSCinSSSCPanelEditorCtrl", 818, dialog((CDlgPanelEditor*)nullptr)},
        {107, "CSCinSSSCSysParamEditorCtrl", 819, dialog((CDlgSysParamEditor*)nullptr)},
        {108, "CSCinSSSCSysParamEditorCtrl", 819, dialog((CDlgSysParamEditor*)nullptr)},
    };
    for (const Row& row : rows) {
      const QByteArray tag = QByteArray::number(row.code);
      // A fresh view and fresh maps for each type keep the control id unique. With shared maps,
      // the lookup of the page could find the control of an earlier row.
      QWidget view;
      NamedControlMap byId;
      ControlMap byNumber;
      VkBDXData::CVkControlDefine define;
      define.SetType(row.code);
      define.SetControlID("page");
      define.SetWidth(600);
      define.SetHeight(400);
      QVERIFY2(CVkP2ControlFactory::CreateControl(&view, true, &define, nullptr, byId, byNumber), tag);
      // The map's entry is not held as a QObject, so a cast is needed to reach the meta-object.
      // The lookup uses at, which throws if the factory registered nothing under the id, rather
      // than adding an empty entry.
      auto* host = dynamic_cast<QObject*>(byId.at("page"));
      QVERIFY2(host, tag);
      // The meta-object gives the name with its namespace, hence the prefix. Comparing names pins
      // the exact class, where a cast would also accept a class derived from it.
      QCOMPARE(QString(host->metaObject()->className()), QString("VkControl::") + row.host);
      QVERIFY2(row.isDialog(host), tag);
      QCOMPARE(dynamic_cast<vkui::DialogBase*>(host)->TemplateId(), row.templateId);
      // The page must belong to the small-scale configuration base and, by the next check, not to
      // CSCConfigControl. Both families use the same dialogs, so the dialog test above could not
      // tell them apart.
      QVERIFY2(dynamic_cast<CSCinSSSCConfigControl*>(byId.at("page")), tag);
      QVERIFY2(!dynamic_cast<CSCConfigControl*>(byId.at("page")), tag);
    }
    // The port configuration has no page.
    QWidget view;
    NamedControlMap byId;
    ControlMap byNumber;
    VkBDXData::CVkControlDefine define;
    // Type 110 lies outside the tested range of 93 to 108. The result of the call is left alone
    // here; what counts is that neither map received an entry.
    define.SetType(110);
    define.SetControlID("port");
    CVkP2ControlFactory::CreateControl(&view, true, &define, nullptr, byId, byNumber);
    QVERIFY(byId.empty() && byNumber.empty());
  }

  // The level hooks receive only old and new values, so the item's id must come from the level the
  // page has current after opening. With this model that is level 1, which the shared check
  // confirms.
  void levelHooks() {
    using Row = SsscHookRow<SsscLevelHost, CSSSCOnlineUpdateLevItem>;
    // Attributes: nickname, name, inputs, outputs, chop mode, port level, description.
    const auto current = [](const CSSSCOnlineUpdateLevItem& item) { QCOMPARE(item.id, 1); };
    SsscRunHookRows<SsscLevelHost, CSSSCOnlineUpdateLevItem>(
        {
            Row{"nickname",
                [](SsscLevelHost& h) { h.DoUpdateNickName("VID", "VIDEO"); },
                kSsscUpdated,
                {0},
                [](const CSSSCOnlineUpdateLevItem& item) {
                  QCOMPARE(item.id, 1);
                  QCOMPARE(SsscTexts(item.oldValues, item.newValues, &OnlineUpdateLevValues::nickName),
                           SsscTextPair("VID", "VIDEO"));
                }},
            Row{"name", [](SsscLevelHost& h) { h.DoUpdateName("a", "b"); }, kSsscUpdated, {1}, current},
            Row{"inputs",
                [](SsscLevelHost& h) { h.DoUpdateInput(32, 64); },
                kSsscUpdated,
                {2},
                [](const CSSSCOnlineUpdateLevItem& item) {
                  // The old count is checked as well as the new one, so a hook that swapped them
                  // or filled both sides alike would fail.
                  QCOMPARE(item.oldValues.numInputs, 32);
                  QCOMPARE(item.newValues.numInputs, 64);
                }},
            Row{"outputs", [](SsscLevelHost& h) { h.DoUpdateOutput(32, 16); }, kSsscUpdated, {3}, current},
            Row{"chop mode alone",
                [](SsscLevelHost& h) { h.DoUpdateChopMode(0, 1, 1, 0); },
                kSsscUpdated,
                {4},
                [](const CSSSCOnlineUpdateLevItem& item) {
                  // The call hands over a 1 for the port level as well. Zero in both portLevel
                  // fields therefore shows that this pair was dropped, and mark 5 is accordingly
                  // absent from the row's expected {4}.
                  QCOMPARE(item.oldValues.chopMode, 0);
                  QCOMPARE(item.newValues.chopMode, 1);
                  // The port-level pair is not recorded.
                  QCOMPARE(item.oldValues.portLevel, 0);
                  QCOMPARE(item.newValues.portLevel, 0);
                }},
            Row{"description",
                [](SsscLevelHost& h) { h.DoUpdateDescription("", "studio"); },
                kSsscUpdated,
                {6},
                current},
            Row{"number", [](SsscLevelHost& h) { h.DoUpdateOrder(1, 5); }, kSsscNothing, {}},
            Row{"components",
                [](SsscLevelHost& h) {
                  // One zeroed record supplies both arguments. It lives only inside the lambda,
                  // which is long enough because the hook must not queue anything that could refer
                  // to it.
                  const p2_com_level_data level{};
                  h.DoUpdateComponent(level.compIds, level.compIds);
                },
                kSsscNothing,
                {}},
            Row{"added", [](SsscLevelHost& h) { h.DoAddLevel(); }, kSsscAdded, {}, current},
        },
        MakeSmallModel(SC_CONFIGURE_TARVO));
  }

  // The component hooks need a current component, so this table also passes a selection step. It
  // runs for every row, since every row opens a new host.
  void componentHooks() {
    using Row = SsscHookRow<SsscCompHost, CSSSCOnlineUpdateCompItem>;
    kova_sockaddr a, b;
    a.bytes = {0, 10, 0, 0, 1};
    b.bytes = {0, 255, 255, 0, 0};
    const auto current = [](const CSSSCOnlineUpdateCompItem& item) { QCOMPARE(item.id, 1); };
    SsscRunHookRows<SsscCompHost, CSSSCOnlineUpdateCompItem>(
        {
            Row{"nickname",
                [](SsscCompHost& h) { h.DoUpdateNickName("C1", "CX"); },
                kSsscUpdated,
                {SSSC_COMP_NICKNAME},
                current},
            Row{"name", [](SsscCompHost& h) { h.DoUpdateName("a", "b"); }, kSsscUpdated, {SSSC_COMP_NAME}, current},
            Row{"address",
                [=](SsscCompHost& h) { h.DoUpdateIpAddr(a, b); },
                kSsscUpdated,
                {SSSC_COMP_ADDRESS},
                [=](const CSSSCOnlineUpdateCompItem& item) {
                  QVERIFY(item.oldValues.address == a.bytes && item.newValues.address == b.bytes);
                }},
            Row{"netmask",
                [=](SsscCompHost& h) { h.DoUpdateNetmask(a, b); },
                kSsscUpdated,
                {SSSC_COMP_NETMASK},
                [=](const CSSSCOnlineUpdateCompItem& item) {
                  // The netmask goes into slot 0 of moreAddresses and the gateway into slot 1,
                  // while the main address has its own field. The panel item further down uses the
                  // same layout.
                  QVERIFY(item.oldValues.moreAddresses[0] == a.bytes && item.newValues.moreAddresses[0] == b.bytes);
                }},
            Row{"gateway",
                [=](SsscCompHost& h) { h.DoUpdateGateway(b, a); },
                kSsscUpdated,
                {SSSC_COMP_GATEWAY},
                [=](const CSSSCOnlineUpdateCompItem& item) {
                  QVERIFY(item.oldValues.moreAddresses[1] == b.bytes && item.newValues.moreAddresses[1] == a.bytes);
                }},
            Row{"level",
                [](SsscCompHost& h) { h.DoUpdateLevel(1, 2, "VID", "AUD"); },
                kSsscUpdated,
                {SSSC_COMP_LEVEL},
                [](const CSSSCOnlineUpdateCompItem& item) {
                  // The id and the name of the level travel together under one mark. The hook gets
                  // both from its caller, so the item can show VID and AUD without looking them
                  // up.
                  QCOMPARE(item.oldValues.levelId, 1);
                  QCOMPARE(item.newValues.levelId, 2);
                  QCOMPARE(SsscTexts(item.oldValues, item.newValues, &SSSCOnlineUpdateCompValues::levelName),
                           SsscTextPair("VID", "AUD"));
                }},
            Row{"input offset",
                [](SsscCompHost& h) { h.DoUpdateInputOffset(1, 9); },
                kSsscUpdated,
                {SSSC_COMP_INPUT_OFFSET},
                current},
            Row{"output offset",
                [](SsscCompHost& h) { h.DoUpdateOutputOffset(1, 9); },
                kSsscUpdated,
                {SSSC_COMP_OUTPUT_OFFSET},
                current},
            Row{"type",
                [](SsscCompHost& h) { h.DoUpdateType(2, 3, "T2", "T3"); },
                kSsscUpdated,
                {SSSC_COMP_TYPE},
                [](const CSSSCOnlineUpdateCompItem& item) {
                  QCOMPARE(item.newValues.compType, 3);
                  QCOMPARE(SsscTexts(item.oldValues, item.newValues, &SSSCOnlineUpdateCompValues::compTypeName),
                           SsscTextPair("T2", "T3"));
                }},
            Row{"strobe", [](SsscCompHost& h) { h.DoUpdateStrobe(1, 4); }, kSsscUpdated, {SSSC_COMP_STROBE}, current},
            Row{"description",
                [](SsscCompHost& h) { h.DoUpdateDescription("", "rack 2"); },
                kSsscUpdated,
                {SSSC_COMP_DESCRIPTION},
                current},
            Row{"added", [](SsscCompHost& h) { h.DoAddComponent(); }, kSsscAdded, {}, current},
            Row{"deleted", [](SsscCompHost& h) { h.DoDeleteComponent(); }, kSsscNothing, {}},
        },
        MakeSmallModel(SC_CONFIGURE_MELKO), [](SsscCompHost& h) {
          // C1, the page's first component, made current.
          auto* list = h.findControl<vkui::ListCtrl>(CDlgCompEditor::IDC_COMPONENTS);
          // The first list entry must exist before it can be selected. If the list were empty the
          // failure is reported here, at its cause, and not just as a wrong id later on.
          QVERIFY(list && list->GetItemCount() > 0);
          // Selecting entry 0 is what gives the hooks their component. The rows then expect id 1
          // in the item.
          list->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
        });
  }

  // Runs four tables for three pages. The hooks take their record as a pointer, so no model is
  // opened and the ids 3, 4, 2 and 6 in the items must come from the records set up here.
  void categoryBlockAndSalvoHooks() {
    p2_category_data cat{};
    cat.id = 3;
    // The last row passes a null record and expects no item, so the rename hook has to test the
    // pointer before it reads the id.
    SsscRunHookRows<SsscCatHost, CSSSCOnlineUpdateCatItem>({
        {"name",
         [&](SsscCatHost& h) { h.DoUpdateCatName(&cat, "CAM", "CAMS"); },
         kSsscUpdated,
         {0},
         [](const CSSSCOnlineUpdateCatItem& item) {
           QCOMPARE(item.id, 3);
           QCOMPARE(SsscTexts(item.oldValues, item.newValues, &OnlineUpdateCatValues::name),
                    SsscTextPair("CAM", "CAMS"));
         }},
        {"added", [&](SsscCatHost& h) { h.DoAddCat(&cat); }, kSsscAdded, {}},
        {"no record", [](SsscCatHost& h) { h.DoUpdateCatName(nullptr, "A", "B"); }, kSsscNothing, {}},
    });
    // A failed check in SsscRunHookRows returns only from that function. Without this test the
    // method would carry on with the next page and bury the first failure under later ones.
    if (QTest::currentTestFailed()) return;
    p2_blocking_data block{};
    block.id = 4;
    block.srcId = 2;
    block.destId = 1;
    SsscRunHookRows<SsscBlockHost, CSSSCOnlineUpdateBlockItem>({
        {"added",
         [&](SsscBlockHost& h) { h.DoAddBlocking(&block, "CAM2", "MON1"); },
         kSsscAdded,
         {},
         [](const CSSSCOnlineUpdateBlockItem& item) {
           QCOMPARE(item.id, 4);
           // The record only has the ids 2 and 1. The names are the texts passed to the hook,
           // which the item must keep beside the id.
           QCOMPARE(item.newValues.srcName, std::string("CAM2"));
           QCOMPARE(item.newValues.destName, std::string("MON1"));
         }},
    });
    if (QTest::currentTestFailed()) return;
    p2_salvo_group_data group{};
    group.id = 2;
    SsscRunHookRows<SsscSalvoHost, CSSSCOnlineUpdateSvgItem>({
        {"name", [&](SsscSalvoHost& h) { h.DoUpdateSvgName(&group, "a", "b"); }, kSsscUpdated, {0}},
        {"nickname", [&](SsscSalvoHost& h) { h.DoUpdateSvgNickName(&group, "a", "b"); }, kSsscUpdated, {1}},
        {"engineering name",
         [&](SsscSalvoHost& h) { h.DoUpdateSvgEngName(&group, "SV1", "SV9"); },
         kSsscUpdated,
         {2},
         [](const CSSSCOnlineUpdateSvgItem& item) {
           QCOMPARE(item.id, 2);
           QCOMPARE(SsscTexts(item.oldValues, item.newValues, &SSSCOnlineUpdateSvgValues::engName),
                    SsscTextPair("SV1", "SV9"));
         }},
        {"added", [&](SsscSalvoHost& h) { h.DoAddSvg(&group); }, kSsscAdded, {}},
    });
    if (QTest::currentTestFailed()) return;
    p2_com_salvo_entry_data entry{};
    entry.id = 6;
    entry.salvoGroupId = 2;
    // The entry record knows its group just by number, so the name SV2 has to come from the hook's
    // argument. This check is shared by the row without a source change and the added row.
    const auto group2 = [](const CSSSCOnlineUpdateSvEntryItem& item) {
      QCOMPARE(item.id, 6);
      QCOMPARE(item.newValues.groupName, std::string("SV2"));
    };
    SsscRunHookRows<SsscSalvoHost, CSSSCOnlineUpdateSvEntryItem>({
        {"destination",
         [&](SsscSalvoHost& h) { h.DoUpdateSveDesID(&entry, "SV2", 1, 3, "MON1", "MON3"); },
         kSsscUpdated,
         {SSSC_ENTRY_DESTINATION},
         [](const CSSSCOnlineUpdateSvEntryItem& item) {
           // One mark stands for the whole destination change, but the item carries the old and
           // new number, both names and the group name, and each is checked.
           QCOMPARE(item.newValues.groupName, std::string("SV2"));
           QCOMPARE(item.oldValues.destination, 1);
           QCOMPARE(item.newValues.destination, 3);
           QCOMPARE(SsscTexts(item.oldValues, item.newValues, &SSSCOnlineUpdateSvEntryValues::destinationName),
                    SsscTextPair("MON1", "MON3"));
         }},
        {"sources, the ninth level skipped",
         [&](SsscSalvoHost& h) {
           // A change is the level, the old source, the new source and the level's name. Levels 0
           // to 7 are accepted, so level 8 falls out and the other two give the marks
           // SSSC_ENTRY_FIRST_SOURCE and SSSC_ENTRY_FIRST_SOURCE + 7. Putting the skipped one in
           // the middle shows that the loop goes on after it.
           SalvoSrcChanges changes{{0, 1, 2, "VID"}, {8, 1, 2, "LEV9"}, {7, 0, 5, "LEV8"}};
           h.DoUpdateSveSrcID(&entry, "SV2", changes);
         },
         kSsscUpdated,
         {SSSC_ENTRY_FIRST_SOURCE, SSSC_ENTRY_FIRST_SOURCE + 7},
         [](const CSSSCOnlineUpdateSvEntryItem& item) {
           QCOMPARE(item.newValues.levels[0], 2);
           QCOMPARE(item.newValues.levels[7], 5);
           // The skipped level must leave no trace, not even its name. Without this check, a LEV9
           // recorded beside an unmarked value would go unnoticed.
           QCOMPARE(item.levelNames.count(8), size_t(0));
         }},
        {"sources, every level outside: nothing",
         [&](SsscSalvoHost& h) {
           // One level above the range and one below it. When nothing remains after the skipping,
           // no item may be queued, which is different from the empty list in the next row.
           SalvoSrcChanges changes{{8, 1, 2, "LEV9"}, {-1, 1, 2, "X"}};
           h.DoUpdateSveSrcID(&entry, "SV2", changes);
         },
         kSsscNothing,
         {}},
        {"no source change still an item",
         [&](SsscSalvoHost& h) {
           // An empty change list does queue an item here, marked updated but with no marks. The
           // source and destination hooks queue nothing for an empty list, so the two cases must
           // not be folded into one shared rule.
           SalvoSrcChanges none;
           h.DoUpdateSveSrcID(&entry, "SV2", none);
         },
         kSsscUpdated,
         {},
         group2},
        {"added", [&](SsscSalvoHost& h) { h.DoAddSve(&entry, "SV2"); }, kSsscAdded, {}, group2},
    });
  }

  // Both pages share the attribute order: three texts at 0 to 2, the number at 3, and the levels
  // from 4 on. Level n therefore has mark 4 + n, and level 7 is the last at 11.
  void sourceAndDestinationHooks() {
    using SrcRow = SsscHookRow<SsscSourceHost, CSSSCOnlineUpdateSrcItem>;
    p2_com_source_data s = SsscSource(5);
    // Attributes: long name, panel name, name, number, levels 0 to 7.
    SsscRunHookRows<SsscSourceHost, CSSSCOnlineUpdateSrcItem>({
        SrcRow{"name",
               [&](SsscSourceHost& h) { h.DoUpdateEngName(&s, "CAM1", "CAM9"); },
               kSsscUpdated,
               {2},
               [](const CSSSCOnlineUpdateSrcItem& item) {
                 // The id comes from the record passed in, while the old and new text come from
                 // the arguments. The record's own texts are not what the item compares.
                 QCOMPARE(item.id, 5);
                 QCOMPARE(SsscTexts(item.oldValues, item.newValues, &OnlineUpdateSrcDesValues::name),
                          SsscTextPair("CAM1", "CAM9"));
               }},
        SrcRow{"nickname", [&](SsscSourceHost& h) { h.DoUpdateNickName(&s, "CAM1", "PNL9"); }, kSsscUpdated, {1}},
        SrcRow{"long name", [&](SsscSourceHost& h) { h.DoUpdateName(&s, "a", "b"); }, kSsscUpdated, {0}},
        SrcRow{"number",
               [&](SsscSourceHost& h) { h.DoUpdateOrder(&s, 101, 109); },
               kSsscUpdated,
               {3},
               [](const CSSSCOnlineUpdateSrcItem& item) { QCOMPARE(item.newValues.number, 109); }},
        SrcRow{"inputs, a level of 8 or more skipped",
               [&](SsscSourceHost& h) {
                 // Levels 0 and 7 pass and give the marks 4 and 11; levels 8 and 16 are dropped.
                 // Level 7 follows the dropped level 8, so a hook that stopped at the first level
                 // outside the range would lose mark 11.
                 LevelInputChanges changes{{0, 1, 7, "VID"}, {8, 2, 8, "LEV9"}, {7, 3, 9, "LEV8"}, {16, 1, 2, "X"}};
                 h.DoUpdateLevInput(&s, changes);
               },
               kSsscUpdated,
               {4, 11},
               [](const CSSSCOnlineUpdateSrcItem& item) {
                 QCOMPARE(item.oldValues.levels[0], 1);
                 QCOMPARE(item.newValues.levels[7], 9);
                 QCOMPARE(item.levelNames.at(7), std::string("LEV8"));
                 // Names are kept by level number, and the skipped level must have no entry.
                 // Counting avoids at, which would throw for the missing key.
                 QCOMPARE(item.levelNames.count(8), size_t(0));
               }},
        SrcRow{"inputs, every level outside: nothing",
               [&](SsscSourceHost& h) {
                 // Both changes lie outside the eight levels. The hook must decide after filtering
                 // whether to queue, since the list it was given is not empty.
                 LevelInputChanges changes{{8, 2, 8, "LEV9"}, {16, 1, 2, "X"}};
                 h.DoUpdateLevInput(&s, changes);
               },
               kSsscNothing,
               {}},
        SrcRow{"no input change",
               [&](SsscSourceHost& h) {
                 // An empty list ends the same way as one with only skipped levels, with no item.
                 // The salvo entry hook behaves differently for an empty list.
                 LevelInputChanges none;
                 h.DoUpdateLevInput(&s, none);
               },
               kSsscNothing,
               {}},
        SrcRow{"added", [&](SsscSourceHost& h) { h.DoAddSrc(&s); }, kSsscAdded, {}},
    });
    if (QTest::currentTestFailed()) return;
    using DesRow = SsscHookRow<SsscDestinationHost, CSSSCOnlineUpdateDesItem>;
    p2_com_destination_data d{};
    d.id = 3;
    SsscRunHookRows<SsscDestinationHost, CSSSCOnlineUpdateDesItem>({
        DesRow{"name", [&](SsscDestinationHost& h) { h.DoUpdateEngName(&d, "MON1", "MON3"); }, kSsscUpdated, {2}},
        DesRow{"nickname", [&](SsscDestinationHost& h) { h.DoUpdateNickName(&d, "a", "b"); }, kSsscUpdated, {1}},
        DesRow{"long name", [&](SsscDestinationHost& h) { h.DoUpdateName(&d, "a", "b"); }, kSsscUpdated, {0}},
        DesRow{"number", [&](SsscDestinationHost& h) { h.DoUpdateOrder(&d, 1, 2); }, kSsscUpdated, {3}},
        DesRow{"outputs, a level of 8 skipped",
               [&](SsscDestinationHost& h) {
                 // Level 1 gives mark 4 + 1 = 5, with output 4 as the old value and 6 as the new.
                 // Level 8 is dropped, as on the source page.
                 LevelOutputChanges changes{{1, 4, 6, "AUD"}, {8, 1, 2, "LEV9"}};
                 h.DoUpdateLevOutput(&d, changes);
               },
               kSsscUpdated,
               {5},
               [](const CSSSCOnlineUpdateDesItem& item) {
                 QCOMPARE(item.id, 3);
                 QCOMPARE(item.oldValues.levels[1], 4);
                 QCOMPARE(item.newValues.levels[1], 6);
               }},
        DesRow{"outputs, every level outside: nothing",
               [&](SsscDestinationHost& h) {
                 LevelOutputChanges changes{{8, 1, 2, "LEV9"}};
                 h.DoUpdateLevOutput(&d, changes);
               },
               kSsscNothing,
               {}},
        DesRow{"no output change",
               [&](SsscDestinationHost& h) {
                 LevelOutputChanges none;
                 h.DoUpdateLevOutput(&d, none);
               },
               kSsscNothing,
               {}},
        DesRow{"added", [&](SsscDestinationHost& h) { h.DoAddDest(&d); }, kSsscAdded, {}},
    });
  }

  // Covers the two key lists, which both accept the keys 0 to 191. The edge cases are key 191 as
  // the last accepted one and 192 and -1 just outside, where nothing may be queued.
  void keyListHooks() {
    using DKRow = SsscHookRow<SsscDKListHost, CSSSCOnlineUpdateDKListItem>;
    p2_com_data_key_list_data list{};
    list.id = 2;
    CopyText(list.name, "DKLst1");
    list.panelType = 29;
    const std::string typeName = "Drelm3232XY";  // panel type 29
    // The item carries the panel type name on both sides although no row changes the type. The
    // hook must derive it from the record's panelType. The name is captured by value, so the check
    // does not depend on the local text.
    const auto typed = [typeName](const CSSSCOnlineUpdateDKListItem& item) {
      QCOMPARE(item.id, 2);
      QCOMPARE(item.oldValues.panelTypeName, typeName);
      QCOMPARE(item.newValues.panelTypeName, typeName);
    };
    SsscRunHookRows<SsscDKListHost, CSSSCOnlineUpdateDKListItem>({
        DKRow{"key type",
              [&](SsscDKListHost& h) { h.DoUpdateKeyType(&list, 5, P2_KEY_NONE, P2_KEY_SOURCE); },
              kSsscUpdated,
              {5},
              typed},
        DKRow{"first value",
              [&](SsscDKListHost& h) { h.DoUpdateKeyVal1(&list, 5, 0, 3); },
              kSsscUpdated,
              {197},
              [](const CSSSCOnlineUpdateDKListItem& item) { QCOMPARE(item.newValues.value1[5], 3); }},
        DKRow{"second value",
              [&](SsscDKListHost& h) { h.DoUpdateKeyVal2(&list, 5, 1, 4); },
              kSsscUpdated,
              {389},
              [](const CSSSCOnlineUpdateDKListItem& item) {
                // The flag, the old and the new value are read at key 5 itself; the offset of 384
                // exists only in the marks that SsscMarksOf builds. The old value is 1 here, so a
                // side left at zero would show.
                QCOMPARE(item.value2Changed[5], 1);
                QCOMPARE(item.oldValues.value2[5], 1);
                QCOMPARE(item.newValues.value2[5], 4);
              }},
        DKRow{"key 192: nothing",
              [&](SsscDKListHost& h) { h.DoUpdateKeyType(&list, 192, P2_KEY_NONE, P2_KEY_SOURCE); },
              kSsscNothing,
              {}},
        DKRow{"first value of key -1: nothing",
              [&](SsscDKListHost& h) { h.DoUpdateKeyVal1(&list, -1, 0, 3); },
              kSsscNothing,
              {}},
        DKRow{"second value of key 192: nothing",
              [&](SsscDKListHost& h) { h.DoUpdateKeyVal2(&list, 192, 0, 3); },
              kSsscNothing,
              {}},
        DKRow{"name",
              [&](SsscDKListHost& h) { h.DoUpdateName(&list, "DKLst1", "DESK"); },
              kSsscUpdated,
              {kSsscNameMark},
              [](const CSSSCOnlineUpdateDKListItem& item) { QCOMPARE(item.newValues.name, std::string("DESK")); }},
        DKRow{"three arrays, each in its block",
              [&](SsscDKListHost& h) {
                // In these changes the key comes last, after the old and new value, unlike the
                // level changes where it comes first. Key 0 of the types gives mark 0, key 191 of
                // the first values 192 + 191 = 383, and key 5 of the second values 384 + 5 = 389.
                // Keys 192 and 200 are dropped.
                DKListKeyTypeChanges types{{0, 1, 0}, {0, 1, 192}};
                DKListKeyVal1Changes values1{{0, 7, 191}};
                DKListKeyVal2Changes values2{{0, 8, 5}, {0, 8, 200}};
                h.DoUpdateMultipleData(&list, types, values1, values2);
              },
              kSsscUpdated,
              {0, 383, 389},
              typed},
        DKRow{"three arrays, every key outside: nothing",
              [&](SsscDKListHost& h) {
                // Every array holds one change and every key is outside, above or below the range.
                // Three non-empty arrays can thus still mean that there is nothing to queue.
                DKListKeyTypeChanges types{{0, 1, 192}};
                DKListKeyVal1Changes values1{{0, 7, -1}};
                DKListKeyVal2Changes values2{{0, 8, 200}};
                h.DoUpdateMultipleData(&list, types, values1, values2);
              },
              kSsscNothing,
              {}},
        DKRow{"no key change",
              [&](SsscDKListHost& h) {
                // The hook must look at all three arrays before it gives up. With all of them
                // empty it queues nothing.
                DKListKeyTypeChanges types;
                DKListKeyVal1Changes values1;
                DKListKeyVal2Changes values2;
                h.DoUpdateMultipleData(&list, types, values1, values2);
              },
              kSsscNothing,
              {}},
        DKRow{"added", [&](SsscDKListHost& h) { h.DoAddDKList(&list); }, kSsscAdded, {}, typed},
    });
    if (QTest::currentTestFailed()) return;
    using SKRow = SsscHookRow<SsscSKListHost, CSSSCOnlineUpdateSKListItem>;
    p2_salvo_key_list_data keys{};
    keys.id = 4;
    keys.panelType = 29;
    SsscRunHookRows<SsscSKListHost, CSSSCOnlineUpdateSKListItem>({
        SKRow{"salvo",
              [&](SsscSKListHost& h) { h.DoUpdateSalvoID(&keys, 191, 0, 2); },
              kSsscUpdated,
              {191},
              [typeName](const CSSSCOnlineUpdateSKListItem& item) {
                // Key 191 is the last one, so this also confirms that the range check does not cut
                // off one key too early.
                QCOMPARE(item.newValues.salvoGroup[191], 2);
                QCOMPARE(item.newValues.panelTypeName, typeName);
              }},
        SKRow{"key 192: nothing", [&](SsscSKListHost& h) { h.DoUpdateSalvoID(&keys, 192, 0, 2); }, kSsscNothing, {}},
        SKRow{"key -1: nothing", [&](SsscSKListHost& h) { h.DoUpdateSalvoID(&keys, -1, 0, 2); }, kSsscNothing, {}},
        SKRow{"name", [&](SsscSKListHost& h) { h.DoUpdateName(&keys, "a", "b"); }, kSsscUpdated, {kSsscNameMark}},
        SKRow{"added", [&](SsscSKListHost& h) { h.DoAddSalvo(&keys); }, kSsscAdded, {}},
    });
  }

  // Four include lists with the same pattern and different limits: 8 levels, 256 sources, 256
  // destinations and 32 salvo groups. Each table tests a number at its limit, which must be
  // skipped, and both ways of ending up with no change.
  void includeListHooks() {
    p2_com_level_list_data levels{};
    levels.id = 1;
    SsscRunHookRows<SsscLevListHost, CSSSCOnlineUpdateLevListItem>({
        {"name", [&](SsscLevListHost& h) { h.DoUpdateLevListName(&levels, "a", "b"); }, kSsscUpdated, {kSsscNameMark}},
        {"flags, level 8 skipped",
         [&](SsscLevListHost& h) {
           // A change is the member's number, its old flag, its new flag and its name. Level 7 is
           // the last accepted one and level 8 is skipped, so the item has the single mark 7.
           LevelListChanges changes{{7, 0, 1, "LEV8"}, {8, 0, 1, "LEV9"}};
           h.DoUpdateLevFlags(&levels, changes);
         },
         kSsscUpdated,
         {7},
         [](const CSSSCOnlineUpdateLevListItem& item) {
           QCOMPARE(item.newValues.members[7], 1);
           QCOMPARE(item.memberNames.at(7), std::string("LEV8"));
         }},
        {"flags, every level outside: nothing",
         [&](SsscLevListHost& h) {
           // The -1 tests the lower bound. A hook that checked just the upper limit would use it
           // as an index.
           LevelListChanges changes{{8, 0, 1, "LEV9"}, {-1, 0, 1, "X"}};
           h.DoUpdateLevFlags(&levels, changes);
         },
         kSsscNothing,
         {}},
        {"no flag change",
         [&](SsscLevListHost& h) {
           LevelListChanges none;
           h.DoUpdateLevFlags(&levels, none);
         },
         kSsscNothing,
         {}},
        {"added", [&](SsscLevListHost& h) { h.DoAddLevList(&levels); }, kSsscAdded, {}},
    });
    if (QTest::currentTestFailed()) return;
    p2_com_source_inc_list_data sources{};
    sources.id = 2;
    SsscRunHookRows<SsscSrcListHost, CSSSCOnlineUpdateSrcIncListItem>({
        {"name",
         [&](SsscSrcListHost& h) { h.DoUpdateSrcIncListName(&sources, "a", "b"); },
         kSsscUpdated,
         {kSsscNameMark}},
        {"flags, source 256 skipped",
         [&](SsscSrcListHost& h) {
           // The changes come in the order 255, 256, 0, yet the expected marks are 0 and 255: the
           // item stores its flags by source number, not by arrival. Source 255 goes from 1 to 0,
           // so taking a member out is marked like putting one in.
           SrcListChanges changes{{255, 1, 0, "S256"}, {256, 0, 1, "S257"}, {0, 0, 1, "S1"}};
           h.DoUpdateSrcFlags(&sources, changes);
         },
         kSsscUpdated,
         {0, 255}},
        {"flags, every source outside: nothing",
         [&](SsscSrcListHost& h) {
           SrcListChanges changes{{256, 0, 1, "S257"}};
           h.DoUpdateSrcFlags(&sources, changes);
         },
         kSsscNothing,
         {}},
        {"no flag change",
         [&](SsscSrcListHost& h) {
           SrcListChanges none;
           h.DoUpdateSrcFlags(&sources, none);
         },
         kSsscNothing,
         {}},
        {"added", [&](SsscSrcListHost& h) { h.DoAddSrcIncList(&sources); }, kSsscAdded, {}},
    });
    if (QTest::currentTestFailed()) return;
    p2_com_dest_inc_list_data dests{};
    dests.id = 3;
    SsscRunHookRows<SsscDestListHost, CSSSCOnlineUpdateDesIncListItem>({
        {"name",
         [&](SsscDestListHost& h) { h.DoUpdateDesIncListName(&dests, "a", "b"); },
         kSsscUpdated,
         {kSsscNameMark}},
        {"flags, destination 256 skipped",
         [&](SsscDestListHost& h) {
           // Here the skipped destination comes first. A hook that gave up on the first number
           // outside the range would miss destination 9.
           DesListChanges changes{{256, 0, 1, "D257"}, {9, 0, 1, "D10"}};
           h.DoUpdateDesFlags(&dests, changes);
         },
         kSsscUpdated,
         {9}},
        {"flags, every destination outside: nothing",
         [&](SsscDestListHost& h) {
           DesListChanges changes{{256, 0, 1, "D257"}};
           h.DoUpdateDesFlags(&dests, changes);
         },
         kSsscNothing,
         {}},
        {"no flag change",
         [&](SsscDestListHost& h) {
           DesListChanges none;
           h.DoUpdateDesFlags(&dests, none);
         },
         kSsscNothing,
         {}},
        {"added", [&](SsscDestListHost& h) { h.DoAddDesIncList(&dests); }, kSsscAdded, {}},
    });
    if (QTest::currentTestFailed()) return;
    p2_salvo_inc_list_data salvos{};
    salvos.id = 4;
    SsscRunHookRows<SsscSlvListHost, CSSSCOnlineUpdateSVIncListItem>({
        {"name",
         [&](SsscSlvListHost& h) { h.DoUpdateSVIncListName(&salvos, "a", "b"); },
         kSsscUpdated,
         {kSsscNameMark}},
        {"UNDO word",
         [&](SsscSlvListHost& h) { h.DoUpdateSVIncFlag(&salvos, 0, 1); },
         kSsscUpdated,
         {kSsscUndoMark},
         [](const CSSSCOnlineUpdateSVIncListItem& item) {
           // The UNDO word has a field of its own in the values and is not one of the members.
           // Changing it therefore leaves the group flags unmarked.
           QCOMPARE(item.oldValues.undo, 0);
           QCOMPARE(item.newValues.undo, 1);
         }},
        {"flags, group 32 skipped",
         [&](SsscSlvListHost& h) {
           // Groups 0 to 31 are accepted. Number 31 passes as the last one and 32 is skipped,
           // which leaves the one mark 31.
           SvListChanges changes{{31, 0, 1, "SV32"}, {32, 0, 1, "SV33"}};
           h.DoUpdateSVFlags(&salvos, changes);
         },
         kSsscUpdated,
         {31}},
        {"flags, every group outside: nothing",
         [&](SsscSlvListHost& h) {
           SvListChanges changes{{32, 0, 1, "SV33"}};
           h.DoUpdateSVFlags(&salvos, changes);
         },
         kSsscNothing,
         {}},
        {"no flag change",
         [&](SsscSlvListHost& h) {
           SvListChanges none;
           h.DoUpdateSVFlags(&salvos, none);
         },
         kSsscNothing,
         {}},
        {"added", [&](SsscSlvListHost& h) { h.DoAddSVIncList(&salvos); }, kSsscAdded, {}},
    });
  }

  // Goes through the panel page's hooks on one record with id 7 and type 29. The list rows matter
  // most to anyone changing the page: the data-key and salvo-key lists make an item, the other
  // five lists do not.
  void panelHooks() {
    using Row = SsscHookRow<SsscPanelHost, CSSSCOnlineUpdatePanelItem>;
    p2_com_panel_data p = SsscPanel();
    // Knows only the two types the rows use, 29 and 30; any other number would get the second
    // name.
    const auto name = [](int type) { return std::string(type == 29 ? "Drelm3232XY" : "Drelm1604"); };
    // The address block as the item carries it: the IPv4 address at byte 1,
    // in the order of the address the dialog passes (0x0100000A is 10.0.0.1).
    const auto block = [](std::array<uint8_t, 4> address) {
      // Byte 0 stays zero and the four address bytes go to 1 to 4. The dialog's number holds the
      // first part of the address in its lowest byte, so 0x0100000A gives 10, 0, 0, 1 and
      // 0x00FFFFFF gives 255, 255, 255, 0.
      OnlineUpdateAddressBlock b{};
      std::copy(address.begin(), address.end(), b.begin() + 1);
      return b;
    };
    // Builds the value check for a numeric attribute from a pointer to its field. The returned
    // lambda outlives this call, so it has to copy the field pointer and both numbers. It also
    // checks the id, which saves the rows doing so.
    const auto id = [](int32_t SSSCOnlineUpdatePanelValues::*field, int o, int n) {
      return [=](const CSSSCOnlineUpdatePanelItem& item) {
        QCOMPARE(item.id, 7);
        QCOMPARE(item.oldValues.*field, o);
        QCOMPARE(item.newValues.*field, n);
      };
    };
    using V = SSSCOnlineUpdatePanelValues;
    SsscRunHookRows<SsscPanelHost, CSSSCOnlineUpdatePanelItem>({
        Row{"name",
            [&](SsscPanelHost& h) { h.DoUpdateName(&p, "DESK", "DESK2"); },
            kSsscUpdated,
            {SSSC_PANEL_NAME},
            [&](const CSSSCOnlineUpdatePanelItem& item) {
              QCOMPARE(SsscTexts(item.oldValues, item.newValues, &V::name), SsscTextPair("DESK", "DESK2"));
              // The name change leaves the type alone, yet the item must carry the type's name.
              // The netmask and added rows check the same, so the name is filled in whatever the
              // change is.
              QCOMPARE(item.newValues.panelTypeName, name(29));
            }},
        Row{"panel type with both names",
            [&](SsscPanelHost& h) {
              // The hook takes the enumeration, so the plain numbers are cast. The two types have
              // different names, so an item that used the record's type for both sides would fail.
              h.DoUpdatePanelType(&p, static_cast<p2_panel_subtype>(29), static_cast<p2_panel_subtype>(30));
            },
            kSsscUpdated,
            {SSSC_PANEL_TYPE},
            [&](const CSSSCOnlineUpdatePanelItem& item) {
              QCOMPARE(item.oldValues.panelType, 29);
              QCOMPARE(item.newValues.panelType, 30);
              QCOMPARE(SsscTexts(item.oldValues, item.newValues, &V::panelTypeName), SsscTextPair(name(29), name(30)));
            }},
        Row{"address",
            [&](SsscPanelHost& h) { h.DoUpdateIPAddr(&p, 0x0100000A, 0x0200000A); },
            kSsscUpdated,
            {SSSC_PANEL_ADDRESS},
            [&](const CSSSCOnlineUpdatePanelItem& item) {
              QVERIFY(item.oldValues.address == block({10, 0, 0, 1}) && item.newValues.address == block({10, 0, 0, 2}));
            }},
        Row{"netmask",
            [&](SsscPanelHost& h) { h.DoUpdateNetmask(&p, 0x00FFFFFF, 0x0000FFFF); },
            kSsscUpdated,
            {SSSC_PANEL_NETMASK},
            [&](const CSSSCOnlineUpdatePanelItem& item) {
              QVERIFY(item.oldValues.moreAddresses[0] == block({255, 255, 255, 0}));
              QVERIFY(item.newValues.moreAddresses[0] == block({255, 255, 0, 0}));
              QCOMPARE(item.newValues.panelTypeName, name(29));
            }},
        Row{"gateway",
            [&](SsscPanelHost& h) { h.DoUpdateGateway(&p, 0x0100000A, 0xFE00000A); },
            kSsscUpdated,
            {SSSC_PANEL_GATEWAY},
            [&](const CSSSCOnlineUpdatePanelItem& item) {
              QVERIFY(item.oldValues.moreAddresses[1] == block({10, 0, 0, 1}));
              // 0xFE00000A has 0xFE, or 254, in its highest byte, so the address is 10.0.0.254.
              // This also covers a number with the top bit set, which would be negative as a
              // signed 32-bit value.
              QVERIFY(item.newValues.moreAddresses[1] == block({10, 0, 0, 254}));
            }},
        Row{"requester",
            [&](SsscPanelHost& h) { h.DoUpdateRequester(&p, 1, 2); },
            kSsscUpdated,
            {SSSC_PANEL_REQUESTER_CODE},
            id(&V::requesterCode, 1, 2)},
        Row{"lock priority",
            [&](SsscPanelHost& h) { h.DoUpdateLockPriority(&p, 3, 4); },
            kSsscUpdated,
            {SSSC_PANEL_LOCK_PRIORITY},
            id(&V::lockPriority, 3, 4)},
        Row{"status level",
            [&](SsscPanelHost& h) { h.DoUpdateStatusLevID(&p, 1, 2, "VID", "AUD"); },
            kSsscUpdated,
            {SSSC_PANEL_STATUS_LEVEL},
            id(&V::statusLevel, 1, 2)},
        Row{"status method",
            [&](SsscPanelHost& h) { h.DoUpdateStatusMethod(&p, 0, 1); },
            kSsscUpdated,
            {SSSC_PANEL_STATUS_METHOD},
            id(&V::statusMethod, 0, 1)},
        Row{"level list", [&](SsscPanelHost& h) { h.DoUpdateLevelList(&p, 1, 2, "a", "b"); }, kSsscNothing, {}},
        Row{"source list", [&](SsscPanelHost& h) { h.DoUpdateSourceList(&p, 1, 2, "a", "b"); }, kSsscNothing, {}},
        Row{"destination list",
            [&](SsscPanelHost& h) { h.DoUpdateDestinationList(&p, 1, 2, "a", "b"); },
            kSsscNothing,
            {}},
        Row{"feature key list", [&](SsscPanelHost& h) { h.DoUpdateFKList(&p, 1, 2, "a", "b"); }, kSsscNothing, {}},
        Row{"salvo list", [&](SsscPanelHost& h) { h.DoUpdateSalvoList(&p, 1, 2, "a", "b"); }, kSsscNothing, {}},
        Row{"data-key list",
            [&](SsscPanelHost& h) { h.DoUpdateDKList(&p, 1, 2, "DK1", "DK2"); },
            kSsscUpdated,
            {SSSC_PANEL_DATA_KEY_LIST},
            [](const CSSSCOnlineUpdatePanelItem& item) {
              // The list number and the list name change together under one mark, and both names
              // come from the hook's arguments.
              QCOMPARE(item.newValues.dataKeyList, 2);
              QCOMPARE(SsscTexts(item.oldValues, item.newValues, &V::dataKeyListName), SsscTextPair("DK1", "DK2"));
            }},
        Row{"salvo-key list",
            [&](SsscPanelHost& h) { h.DoUpdateSKList(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_SALVO_KEY_LIST},
            id(&V::salvoKeyList, 1, 2)},
        Row{"default destination",
            [&](SsscPanelHost& h) { h.DoUpdateDefDesID(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_DEFAULT_DEST},
            id(&V::defaultDest, 1, 2)},
        Row{"description",
            [&](SsscPanelHost& h) { h.DoUpdateDescription(&p, "", "desk"); },
            kSsscUpdated,
            {SSSC_PANEL_DESCRIPTION}},
        Row{"display 1",
            [&](SsscPanelHost& h) { h.DoUpdatePanelDisplay1(&p, 0, 1); },
            kSsscUpdated,
            {SSSC_PANEL_DISPLAY_TYPE1},
            id(&V::displayType1, 0, 1)},
        Row{"display 2",
            [&](SsscPanelHost& h) { h.DoUpdatePanelDisplay2(&p, 0, 1); },
            kSsscUpdated,
            {SSSC_PANEL_DISPLAY_TYPE2},
            id(&V::displayType2, 0, 1)},
        Row{"justify 1",
            [&](SsscPanelHost& h) { h.DoUpdateJustify1(&p, 0, 1); },
            kSsscUpdated,
            {SSSC_PANEL_JUSTIFICATION1},
            id(&V::justification1, 0, 1)},
        Row{"justify 2",
            [&](SsscPanelHost& h) { h.DoUpdateJustify2(&p, 0, 1); },
            kSsscUpdated,
            {SSSC_PANEL_JUSTIFICATION2},
            id(&V::justification2, 0, 1)},
        Row{"display destination 1",
            [&](SsscPanelHost& h) { h.DoUpdateDispDest1(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_DEST1},
            id(&V::dest1, 1, 2)},
        Row{"display destination 2",
            [&](SsscPanelHost& h) { h.DoUpdateDispDest2(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_DEST2},
            id(&V::dest2, 1, 2)},
        Row{"display level 1",
            [&](SsscPanelHost& h) { h.DoUpdateDispLev1(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_LEVEL1},
            id(&V::level1, 1, 2)},
        Row{"display level 2",
            [&](SsscPanelHost& h) { h.DoUpdateDispLev2(&p, 1, 2, "a", "b"); },
            kSsscUpdated,
            {SSSC_PANEL_LEVEL2},
            id(&V::level2, 1, 2)},
        Row{"message 1",
            [&](SsscPanelHost& h) { h.DoUpdateCustomMsg1(&p, "", "HELLO"); },
            kSsscUpdated,
            {SSSC_PANEL_CUSTOM_MSG1}},
        Row{"message 2",
            [&](SsscPanelHost& h) { h.DoUpdateCustomMsg2(&p, "", "BYE"); },
            kSsscUpdated,
            {SSSC_PANEL_CUSTOM_MSG2},
            [](const CSSSCOnlineUpdatePanelItem& item) { QCOMPARE(item.newValues.customMsg2, std::string("BYE")); }},
        Row{"added",
            [&](SsscPanelHost& h) { h.DoAddPanel(&p); },
            kSsscAdded,
            {},
            [&](const CSSSCOnlineUpdatePanelItem& item) { QCOMPARE(item.newValues.panelTypeName, name(29)); }},
    });
  }

  // The numeric parameters are read from an array by attribute number, so one helper serves the
  // chop rate and both sync rows. The KRL delay is the one parameter here whose hook queues
  // nothing.
  void systemParameterHooks() {
    using Row = SsscHookRow<SsscSysParamHost, CSSSCOnlineUpdateSysParamItem>;
    // Returns a check that outlives this call, so the attribute and the two numbers are captured
    // by value.
    const auto number = [](size_t attribute, int o, int n) {
      return [=](const CSSSCOnlineUpdateSysParamItem& item) {
        QCOMPARE(item.oldValues.numbers[attribute], o);
        QCOMPARE(item.newValues.numbers[attribute], n);
      };
    };
    SsscRunHookRows<SsscSysParamHost, CSSSCOnlineUpdateSysParamItem>(
        {
            Row{"name",
                [](SsscSysParamHost& h) { h.DoUpdateCfgName("STUDIO", "STUDIO B"); },
                kSsscUpdated,
                {SYS_ATTR_NAME},
                [](const CSSSCOnlineUpdateSysParamItem& item) {
                  QCOMPARE(item.oldValues.texts[0], std::string("STUDIO"));
                  QCOMPARE(item.newValues.texts[0], std::string("STUDIO B"));
                  // The rest from the editor's working copy.
                  QCOMPARE(item.newValues.numbers[SYS_ATTR_CHOP_RATE], 12);
                }},
            Row{"KRL delay", [](SsscSysParamHost& h) { h.DoUpdateKRLDelay(10, 20); }, kSsscNothing, {}},
            Row{"chop rate",
                [](SsscSysParamHost& h) { h.DoUpdateChopRate(12, 25); },
                kSsscUpdated,
                {SYS_ATTR_CHOP_RATE},
                number(SYS_ATTR_CHOP_RATE, 12, 25)},
            Row{"sync 1",
                [](SsscSysParamHost& h) { h.DoUpdateSyncValid1(1, 0); },
                kSsscUpdated,
                {SYS_ATTR_SYNC1_DEFINED},
                number(SYS_ATTR_SYNC1_DEFINED, 1, 0)},
            Row{"sync 2",
                [](SsscSysParamHost& h) { h.DoUpdateSyncValid2(0, 1); },
                kSsscUpdated,
                {SYS_ATTR_SYNC2_DEFINED},
                number(SYS_ATTR_SYNC2_DEFINED, 0, 1)},
            Row{"sync 1 name",
                [](SsscSysParamHost& h) { h.DoUpdateSync1Name("SYNCA", "SYNCX"); },
                kSsscUpdated,
                {SYS_ATTR_SYNC1_NAME}},
            Row{"sync 2 name",
                [](SsscSysParamHost& h) { h.DoUpdateSync2Name("", "SYNCB"); },
                kSsscUpdated,
                {SYS_ATTR_SYNC2_NAME}},
        },
        MakeSmallModel(SC_CONFIGURE_MELKO));
  }

  void withoutAMainFrameNothingIsQueued() {
    // Without a main frame the hooks have nowhere to hand an item to. They must still return
    // normally, because the page's own edit calls them either way. The recorder is set up first so
    // that it covers all the calls below.
    RecordingHandOff handOff(/*withMainFrame=*/false);
    SsscSourceHost source(nullptr);
    p2_com_source_data s = SsscSource(5);
    source.DoUpdateNickName(&s, "A", "B");
    source.DoAddSrc(&s);
    SsscPanelHost panel(nullptr);
    p2_com_panel_data p = SsscPanel();
    // A panel hook is tried as well as the source hooks, so both an address change and a plain
    // text change are covered.
    panel.DoUpdateNetmask(&p, 1, 2);
    QVERIFY(handOff.items.empty());
  }

  // Opens two pages twice on one pair and expects a single question in all. The first open makes
  // the offer; after the answer No, the later three pages must show the model without asking
  // again.
  void pagesOpenThePairsModelAfterOneLoadOffer() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    sctest::UnitPair unit(9);
    unit.pair->CreateConfiguration(SC_CONFIGURE_TARVO);
    unit.pair->CopyConfigurationFrom(MakeSmallModel(SC_CONFIGURE_TARVO).get());
    // This is the condition for the offer: the configuration has content but does not yet count as
    // initialised. If the copy had set that state, the test could not show the question at all.
    QVERIFY(!unit.pair->GetConfiguration()->IsInitialized());
    for (int open = 0; open < 2; ++open) {
      // An answer is queued for both rounds although only one question is expected. Should a
      // second question appear by mistake, it is answered, and the test fails on the list of texts
      // at the end.
      ui.QueueAnswer(IDNO);
      QWidget view;
      view.resize(900, 500);
      auto* source = new SsscSourceHost(&view);
      source->SetDevice(unit.pair);
      source->InitControl();
      // The page must show the pair's own configuration object and not a copy, so that an edit on
      // one page is seen by the other.
      QCOMPARE(source->GetShownCfg(), unit.pair->GetConfiguration());
      QCOMPARE(source->GetProfileKey(), QString("10.0.0.21"));
      // The cell shows text from the copied model, so declining the load leaves the existing
      // configuration in place and on display.
      QCOMPARE(source->GetGrid()->QuickGetText(1, 1), QString("CAM2"));
      auto* dest = new SsscDestinationHost(&view);
      dest->SetDevice(unit.pair);
      dest->InitControl();
      QCOMPARE(dest->GetShownCfg(), unit.pair->GetConfiguration());
      QCOMPARE(dest->GetProfileKey(), QString("10.0.0.21"));
      // The pages are deleted before the view goes out of scope. Deleting a child widget removes
      // it from its parent, so the view does not delete it again.
      delete source;
      delete dest;
    }
    // Comparing the whole list checks the wording and the count together: one question from four
    // opened pages.
    QCOMPARE(ui.BoxTexts(), (std::vector<std::string>{"Load configuration from Lunet?"}));
    // Answering No must not start any traffic to the device.
    QVERIFY(unit.Sent().empty());
  }

  void theSystemParameterPageShowsNoNetworkGrid() {
    std::shared_ptr<CSCCommonCfg> model = MakeSmallModel(SC_CONFIGURE_MELKO);
    // A precondition of the test: this model does enable the network parameters. Without it, a
    // missing network grid would prove nothing about the page.
    QVERIFY(model->IsEnableNetSysParam() != 0);
    QWidget view;
    view.resize(1000, 600);
    auto* host = new SsscSysParamHost(&view);
    host->SetCommonCfg(model);
    host->InitControl();
    host->setGeometry(0, 0, 1000, 600);
    view.show();
    // A child counts as visible only once its window is shown, so the test waits before it asks.
    QVERIFY(vktest::WaitForWindowExposed(&view));
    // The visible sync grid shows that the page itself is up. That gives the next check its
    // meaning, because on a hidden page every grid would be invisible.
    QVERIFY(host->GetSyncGrid()->isVisible());
    // Both ways of leaving the grid out are accepted: never created, or created and hidden. The
    // null test comes first because the pointer is used after it.
    QVERIFY(host->GetNetGrid() == nullptr || !host->GetNetGrid()->isVisible());
    delete host;
  }

  // Covers three ways of having nothing to show: a null device, no device set at all, and a device
  // of another kind. The page must open without a model and without queueing an item.
  void withoutDeviceAndModelThePagesStayEmpty() {
    RecordingHandOff handOff;
    SsscSourceHost source(nullptr);
    source.SetDevice(nullptr);
    source.InitControl();
    // The source page does not even build its grid without a model, so code that uses GetGrid has
    // to expect null.
    QVERIFY(!source.GetGrid());
    QVERIFY(!source.GetShownCfg());
    SsscSysParamHost sys(nullptr);
    sys.InitControl();
    QVERIFY(!sys.GetShownCfg());
    SsscLevelHost level(nullptr);
    level.InitControl();
    QVERIFY(!level.GetShownCfg());
    // A device of another kind binds none.
    source.SetDevice(std::make_shared<CVkDevice>());
    // Setting a plain CVkDevice leaves the page with no device rather than with one it cannot use.
    // Callers therefore have to read GetDevice back to learn whether the binding took place.
    QVERIFY(!source.GetDevice());
    QVERIFY(handOff.items.empty());
  }

  // All three pages start from the same geometry and get the same move, so a different result can
  // come only from the page's own MoveControl.
  void movingFollowsTheViewExceptLevelsAndComponents() {
    QWidget view;
    view.resize(900, 600);
    SsscSourceHost* source = new SsscSourceHost(&view);
    SsscLevelHost* level = new SsscLevelHost(&view);
    SsscCompHost* comp = new SsscCompHost(&view);
    // The element type is spelled out because the three pointers have different types, from which
    // the compiler could not deduce a common one.
    for (QWidget* page : std::initializer_list<QWidget*>{source, level, comp}) page->setGeometry(1, 2, 300, 200);
    source->MoveControl({3, 3, 803, 403});
    level->MoveControl({3, 3, 803, 403});
    comp->MoveControl({3, 3, 803, 403});
    // The argument gives left, top, right and bottom, while QRect takes a width and height: 803 -
    // 3 = 800 and 403 - 3 = 400.
    QCOMPARE(source->geometry(), QRect(3, 3, 800, 400));
    // The level page keeps the geometry it was given at the start, and so does the component page
    // below. A change that moved the handling into a shared base class would break these two.
    QCOMPARE(level->geometry(), QRect(1, 2, 300, 200));
    QCOMPARE(comp->geometry(), QRect(1, 2, 300, 200));
  }
};

// The moc output has to be included below this, because the class with Q_OBJECT is declared in a
// source file. Without it the meta-object code would be missing and the program would not link.
VK_QTEST_MAIN(SSSCEditorHostsTest)
#include "test_sssc_editor_hosts.moc"
