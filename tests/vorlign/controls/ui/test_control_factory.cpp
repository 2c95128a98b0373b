// The control factory: the type table the description loader and the
// factory share, creating, refreshing, enabling and finding the hosts of a
// view's two maps, the creation counter, and the SFP vendor checksum.
#include <QApplication>
#include <QLabel>
#include <QtTest>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../bdx/ui/ViewTestSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogEx.h"
#include "vkshared/SfpVendorCrc.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/P2Control.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "QtTestMain.h"

namespace {

// One expected row, written out here instead of being read from the program's table, so that a
// changed code, template or interface there makes a test fail. Codes are not unique: 72, 73, 83
// and 84 each stand under two texts. An empty interface marks the row without a control, code 110.
struct TypeRow {
  const char* type;
  uint32_t code;
  uint32_t templateId;
  const char* controlInterface;
};

// Every "Type" text with its code, dialog template and control interface.
const TypeRow kTypes[] = {
    {"HADeviceDuleChg", 15, 805, "IP2Control"},
    {"SCInformation", 16, 804, "CSCConfigControl"},
    {"SCMatrixStatus", 17, 800, "CSCControl"},
    {"SCMatrixPreset", 18, 801, "CSCControl"},
    {"SCPanelStatus", 19, 802, "CSCControl"},
    {"SCSalvoStatus", 20, 803, "CSCControl"},
    {"SCLevelEditor", 21, 807, "CSCConfigControl"},
    {"SCCompEditor", 22, 806, "CSCConfigControl"},
    {"SCCatEditor", 23, 808, "CSCConfigControl"},
    {"SCSourceEditor", 24, 809, "CSCConfigControl"},
    {"SCDestEditor", 25, 810, "CSCConfigControl"},
    {"SCReentryEditor", 26, 824, "CSCConfigControl"},
    {"SCTielineEditor", 27, 825, "CSCConfigControl"},
    {"SCBlockEditor", 28, 811, "CSCConfigControl"},
    {"SCSalvoEditor", 29, 812, "CSCConfigControl"},
    {"SCLevListEditor", 30, 813, "CSCConfigControl"},
    {"SCSrcListEditor", 31, 814, "CSCConfigControl"},
    {"SCDestListEditor", 32, 815, "CSCConfigControl"},
    {"SCSlvListEditor", 33, 816, "CSCConfigControl"},
    {"SCDKListEditor", 34, 820, "CSCConfigControl"},
    {"SCSKListEditor", 35, 817, "CSCConfigControl"},
    {"SCPanelEditor", 36, 818, "CSCConfigControl"},
    {"SCSysParamEditor", 37, 819, "CSCConfigControl"},
    {"SCConfiguration", 38, 819, "CSCConfigControl"},
    {"FCFrameCtrlInfo", 39, 1800, "CFCControl"},
    {"FCFrameCtrlCtrls", 40, 1801, "CFCControl"},
    {"FCFrameCtrlStatus", 41, 1803, "CFCControl"},
    {"FCFrameCtrlSummary", 42, 1804, "CFCControl"},
    {"FCFrameCtrlSwitch", 43, 1805, "CFCControl"},
    {"FCFrameCtrlOutputReclock", 44, 1816, "CFCControl"},
    {"FCFrameCtrlHDToSDConverter", 45, 1817, "CFCControl"},
    {"FCFrameCtrlSNMPCfg", 46, 1825, "CFCControl"},
    {"FCMatrixCtrlInfo", 47, 1806, "CFCMatrixControl"},
    {"FCMatrixCtrlCtrls", 48, 1807, "CFCMatrixControl"},
    {"FCMatrixCtrlStatus", 49, 1808, "CFCMatrixControl"},
    {"FCInputCtrlInfo", 50, 1809, "CFCInputControl"},
    {"FCInputCtrlStatus", 51, 1810, "CFCInputControl"},
    {"FCInputCtrlStatusSFP", 52, 1813, "CFCInputControl"},
    {"FCOutputCtrlInfo", 53, 1811, "CFCOutputControl"},
    {"FCOutputCtrlStatus", 54, 1812, "CFCOutputControl"},
    {"FCOutputCtrlStatusSFP", 55, 1814, "CFCOutputControl"},
    {"FCPowerCtrlStatus", 56, 1815, "CFCPowerControl"},
    {"FCBoardReportCtrl", 57, 1823, "CFCBoardsControl"},
    {"FCPowerSupplyReportCtrl", 58, 1824, "CFCBoardsControl"},
    {"OrvikSystemInfo", 59, 830, "COrvikMatrixControl"},
    {"OrvikPeltoSummary", 60, 850, "COrvikMatrixControl"},
    {"OrvikPeltoInfo", 61, 831, "COrvikPeltoControl"},
    {"OrvikPeltoStatus", 62, 832, "COrvikPeltoControl"},
    {"OrvikPeltoPortCfg", 63, 841, "COrvikPeltoControl"},
    {"OrvikZarnInfo", 64, 833, "COrvikZarnControl"},
    {"OrvikZarnSwitch", 65, 1805, "COrvikZarnControl"},
    {"OrvikZarnStatus", 66, 834, "COrvikZarnControl"},
    {"OrvikIOBoardSummary", 67, 849, "COrvikIOBoardsControl"},
    {"OrvikIOBoardInfo", 68, 856, "COrvikIOBoardControl"},
    {"OrvikIOBoardDelay", 69, 854, "COrvikIOBoardControl"},
    {"OrvikInputSettings", 70, 853, "COrvikIOBoardControl"},
    {"OrvikOutputSettings", 71, 853, "COrvikIOBoardControl"},
    {"OrvikAESInputSettings", 72, 853, "COrvikIOBoardControl"},
    {"OrvikAESOutputSettings", 72, 853, "COrvikIOBoardControl"},
    {"OrvikAnalogInputSettings", 73, 853, "COrvikIOBoardControl"},
    {"OrvikAnalogOutputSettings", 73, 853, "COrvikIOBoardControl"},
    {"OrvikSAMatrixStatus", 74, 855, "COrvikSAControl"},
    {"OrvikSAZarnInformation", 75, 833, "COrvikSAZarnControl"},
    {"OrvikSAZarnSwitch", 76, 1805, "COrvikSAZarnControl"},
    {"OrvikSAZarnStatus", 77, 834, "COrvikSAZarnControl"},
    {"OrvikSAIOBoardInfo", 78, 835, "COrvikSASubBoardControl"},
    {"OrvikSAIOBoardStatus", 79, 836, "COrvikSASubBoardControl"},
    {"OrvikSAIOBoardDelay", 80, 854, "COrvikSASubBoardControl"},
    {"OrvikSAInputSettings", 81, 853, "COrvikSASubBoardControl"},
    {"OrvikSAOutputSettings", 82, 853, "COrvikSASubBoardControl"},
    {"OrvikSAAESInputSettings", 83, 853, "COrvikSASubBoardControl"},
    {"OrvikSAAESOutputSettings", 83, 853, "COrvikSASubBoardControl"},
    {"OrvikSAAnalogInputSettings", 84, 853, "COrvikSASubBoardControl"},
    {"OrvikSAAnalogOutputSettings", 84, 853, "COrvikSASubBoardControl"},
    {"OrvikMUXDEMUX", 85, 852, "COrvikIOBoardControl"},
    {"OrvikMUXDEMUXTimecode", 86, 852, "COrvikIOBoardControl"},
    {"SSSCInfo", 87, 838, "CSSSCControl"},
    {"SSSCStatus", 88, 839, "CSSSCControl"},
    {"SCinSSSCMatrixStatus", 89, 800, "CSCinSSSCControl"},
    {"SCinSSSCMatrixPreset", 90, 801, "CSCinSSSCControl"},
    {"SCinSSSCPanelStatus", 91, 848, "CSCinSSSCControl"},
    {"SCinSSSCSalvoStatus", 92, 803, "CSCinSSSCControl"},
    {"SCinSSSCLevelEditor", 93, 807, "CSCinSSSCConfigControl"},
    {"SCinSSSCCompEditor", 94, 806, "CSCinSSSCConfigControl"},
    {"SCinSSSCCatEditor", 95, 808, "CSCinSSSCConfigControl"},
    {"SCinSSSCSourceEditor", 96, 809, "CSCinSSSCConfigControl"},
    {"SCinSSSCDestEditor", 97, 810, "CSCinSSSCConfigControl"},
    {"SCinSSSCBlockEditor", 98, 811, "CSCinSSSCConfigControl"},
    {"SCinSSSCSalvoEditor", 99, 812, "CSCinSSSCConfigControl"},
    {"SCinSSSCDKListEditor", 100, 820, "CSCinSSSCConfigControl"},
    {"SCinSSSCSKListEditor", 101, 817, "CSCinSSSCConfigControl"},
    {"SCinSSSCLevListEditor", 102, 813, "CSCinSSSCConfigControl"},
    {"SCInSSSCSrcListEditor", 103, 814, "CSCinSSSCConfigControl"},
    {"SCInSSSCDestListEditor", 104, 815, "CSCinSSSCConfigControl"},
    {"SCInSSSCSlvListEditor", 105, 816, "CSCinSSSCConfigControl"},
    {"SCinSSSCPanelEditor", 106, 818, "CSCinSSSCConfigControl"},
    {"SCinSSSCSysParamEditor", 107, 819, "CSCinSSSCConfigControl"},
    {"SCinSSSCConfiguration", 108, 819, "CSCinSSSCConfigControl"},
    {"SCinSSSCInformation", 109, 847, "CSCinSSSCControl"},
    {"SCinSSSCPortConfiguration", 110, 0, ""},
    {"SSSCIOBoardInfo", 111, 842, "CSSSCIOBoardControl"},
    {"SSSCIOBoardConfig", 112, 844, "CSSSCIOBoardControl"},
    {"SSSCIOBoardStatus", 113, 843, "CSSSCIOBoardControl"},
    {"DrelmInfo", 114, 2100, "CDrelmControl"},
    {"DrelmPanelStatus", 115, 802, "CSCControl"},
    {"SCSysParamEditorSaltor3000", 116, 858, "CSCConfigControl"},
    {"SCInformationActiveStandby", 117, 859, "CSCConfigControl"},
    {"DefaultInfo", 118, 862, "IP2Control"},
    {"TouchConfiguration", 119, 861, "CSCConfigControl"},
    {"ButtonColorConfiguration", 120, 2173, "CSCConfigControl"},
};

// Every other letter's case swapped: "SCSourceEditor" -> "sCsOuRcEeDiToR".
std::string Mixed(const std::string& text) {
  std::string out = text;
  // Steps over positions 0, 2, 4 and so on, and leaves the odd ones alone: "SCSource" becomes
  // "sCsoUrCe".
  for (size_t i = 0; i < out.size(); i += 2) {
    const char c = out[i];
    // isupper accepts only values an unsigned char can hold (or EOF), hence the cast where char is
    // signed.
    out[i] = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                         : static_cast<char>(std::toupper(c));
  }
  return out;
}

// One list shared by all recording hosts, because the factory makes the hosts itself and a test
// cannot hand them a list of its own. It outlives each test, so init() empties it, and tests clear
// it again when only the later calls matter.
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

// A host that records what the factory does to it.
class RecordingHost : public VkControl::CDialogEx, public VkControl::IP2Control {
 public:
  explicit RecordingHost(QWidget* parent) : CDialogEx(100, parent) {
    // Plain widget flags make the host a child inside the view's widget and not a window of its
    // own, so its geometry is relative to that parent.
    setWindowFlags(Qt::Widget);
    // Counts living hosts together with the destructor, which lets the failure test see that a
    // half-made host was destroyed.
    ++alive;
  }
  ~RecordingHost() override { --alive; }
  void InitControl() override {
    // The step is noted before the throw, so a failing start still leaves its trace in the list.
    Steps().push_back("InitControl");
    if (throwOnInit) throw std::runtime_error("no model");
  }
  void SetDevice(const CVkDevicePtr&) override { Steps().push_back("SetDevice"); }
  void RefreshNotify(const P2_STATUS_NOTIFY* n) override {
    // A null notification is recorded as 0 and so looks the same as one with code 0; tests that
    // need to tell them apart must pass another code, such as 32.
    Steps().push_back("RefreshNotify:" + std::to_string(n ? n->code : 0));
  }
  void EnableControl(bool enable) override { Steps().push_back(std::string("EnableControl:") + (enable ? "1" : "0")); }
  void EnableChildControl(bool enable) override {
    Steps().push_back(std::string("EnableChildControl:") + (enable ? "1" : "0"));
  }
  // Static, since the factory constructs and initialises a host in one call and leaves no moment
  // to set a flag on the instance. The value would persist into the next test if init() did not
  // reset it.
  static inline bool throwOnInit = false;
  static inline int alive = 0;
};

// A view: the parent widget and its two maps (the maps go first).
struct View {
  // The order of these members matters: they are destroyed in reverse, so the maps go before the
  // widget. Were the widget to go first, Qt would delete the child dialogs while byNumber still
  // held smart pointers to them.
  QWidget widget;
  VkControl::NamedControlMap byId;
  VkControl::ControlMap byNumber;
  View() { widget.resize(400, 300); }
  // The device is passed as null throughout. The host is given the address of d and not a copy, so
  // the definition must stay alive while the host is used through it.
  bool Create(VkBDXData::CVkControlDefine& d, bool enable = true) {
    return CVkP2ControlFactory::CreateControl(&widget, enable, &d, nullptr, byId, byNumber);
  }
  bool Refresh(VkBDXData::CVkControlDefine& d, bool show, bool enable = true, uint32_t code = 0) {
    // The notification lives only for this call. Its first field is the code that the recording
    // host writes down, so code 32 shows up as "RefreshNotify:32".
    P2_STATUS_NOTIFY notify{code, 0, 0};
    return CVkP2ControlFactory::RefreshControl(&widget, enable, show, &d, nullptr, &notify, byId, byNumber);
  }
};

// Builds a definition at (10, 20) with size 200 by 100, which fits in the 400 by 300 view; the
// placement tests expect exactly these numbers. The caller owns the result and keeps it while a
// host refers to it.
std::unique_ptr<VkBDXData::CVkControlDefine> Define(uint32_t code, const std::string& id, bool editable = true) {
  auto d = std::make_unique<VkBDXData::CVkControlDefine>();
  d->SetType(code);
  d->SetControlID(id);
  d->SetPosition(10, 20);
  d->SetWidth(200);
  d->SetHeight(100);
  d->SetEditable(editable ? 1 : 0);
  return d;
}

// Registers the recording host for codes for the life of the scope.
// The dynamic class of an object, by its full name (not every host is a
// Q_OBJECT of its own).
std::string ClassName(const QObject& object) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it has to be released with free and not
  // delete. If it fails, the raw name is returned, which keeps the later comparison failing with
  // something readable.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(object).name());
}

// Scope guard: the constructor puts the recording host in place for each code, and the destructor
// registers an empty type, after which the program's own host is used again. Without the second
// step a test host would leak into the tests that follow.
struct Registered {
  std::vector<uint32_t> codes;
  explicit Registered(std::vector<uint32_t> list) : codes(std::move(list)) {
    for (uint32_t code : codes)
      CVkP2ControlFactory::RegisterHostType(code, CVkP2ControlFactory::HostTypeOf<RecordingHost>());
  }
  ~Registered() {
    for (uint32_t code : codes) CVkP2ControlFactory::RegisterHostType(code, {});
  }
};

}  // namespace

class ControlFactoryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // QtTest calls this before each test function, which clears the static state that the recording
  // hosts share.
  void init() {
    Steps().clear();
    RecordingHost::throwOnInit = false;
  }

  void everyTypeTextNamesItsCodeTemplateAndInterface() {
    for (const TypeRow& row : kTypes) {
      const std::string text = row.type;
      // The lookup must ignore case, so the swapped text and the exact one have to give the same
      // code.
      QCOMPARE(VkBDXData::BDXControlTypeFromName(Mixed(text)), row.code);
      QCOMPARE(VkBDXData::BDXControlTypeFromName(text), row.code);
      const VkBDXData::BDX_PAGE_CONTROL* page = VkBDXData::FindPageControl(row.code);
      QVERIFY(page);
      QCOMPARE(page->templateId, row.templateId);
      QCOMPARE(std::string(page->controlInterface), std::string(row.controlInterface));
    }
    // One letter too many yields 0, so the whole text has to match; a prefix match would have
    // given 24.
    QCOMPARE(VkBDXData::BDXControlTypeFromName("SCSourceEditors"), 0u);
    QCOMPARE(VkBDXData::BDXControlTypeFromName(""), 0u);
    // A control type outside the page table is found by the same lookup, again in any case.
    QCOMPARE(VkBDXData::BDXControlTypeFromName("eDiTbOx"), 4u);
    // 14 lies just below the first page code, 15, and so checks the lower edge of the table.
    QVERIFY(!VkBDXData::FindPageControl(14));
    const VkBDXData::BDX_PAGE_CONTROL* source = VkBDXData::FindPageControl(24);
    QCOMPARE(std::string(source->host), std::string("CSCSourceEditorCtrl"));
    QCOMPARE(std::string(source->dialog), std::string("CDlgSourceEditor"));
    QCOMPARE(std::string(source->library), std::string("Corvane"));
    // Code 110 does have a row, but its host is empty; the creation tests rely on that difference.
    QCOMPARE(std::string(VkBDXData::FindPageControl(110)->host), std::string());
  }

  // Each row of the page table: its host is the program's registered host
  // of the code, whose dialog has the row's template; the view refreshes
  // and reaches exactly the pages of 15 to 117 that have a host.
  void everyRowsHostIsRegisteredWithItsDialogsTemplate() {
    const auto hosts = VkControl::ProgramHostTypes();
    uint32_t code = VkBDXData::BDX_CONTROL_FIRST_PAGE;
    // Walks upwards until a code has no row. This works only while the codes have no gap: a
    // missing row 50 would end the loop there, and the check after the loop would then fail.
    for (; const VkBDXData::BDX_PAGE_CONTROL* page = VkBDXData::FindPageControl(code); ++code) {
      const QByteArray tag = QByteArray::number(code);
      QCOMPARE(page->code, code);
      // True for 15 to 117 apart from 110. So 117 is refreshed and reachable, while 110 and 118
      // are not.
      const bool fixedRefreshed = code <= 117 && code != 110;
      QVERIFY2(page->refreshed == fixedRefreshed, tag);
      QVERIFY2(page->reachable == fixedRefreshed, tag);
      if (page->host.empty()) {
        // A row without a host name must have no registered host either; there is nothing to
        // create then, and the loop goes on with the next code.
        QVERIFY2(!hosts.count(code), tag);
        continue;
      }
      QVERIFY2(hosts.count(code), tag);
      View v;
      auto d = Define(code, "page");
      QVERIFY2(v.Create(*d), tag);
      // A cast across the class hierarchy: the map's pointer type is not the QObject side of the
      // host, so a dynamic_cast has to find it.
      auto* host = dynamic_cast<QObject*>(v.byId.at("page"));
      QVERIFY2(host, tag);
      QCOMPARE(ClassName(*host), "VkControl::" + std::string(page->host));
      auto* dialog = dynamic_cast<vkui::DialogBase*>(host);
      QVERIFY2(dialog, tag);
      QCOMPARE(dialog->TemplateId(), page->templateId);
      auto* made = dynamic_cast<VkControl::IP2Control*>(v.byId.at("page"));
      // GetWnd answers by the row's flag and not by whether a dialog exists: a page of code 118
      // has been created at this point, yet yields null.
      QCOMPARE(CVkP2ControlFactory::GetWnd(made) != nullptr, page->reachable);
    }
    QVERIFY(code > 117);
  }

  void aCreatedHostIsBoundRegisteredPlacedAndShown() {
    Registered r({17});
    View v;
    auto d = Define(17, "A");
    // The counter is shared by the whole process and earlier tests have raised it, so only the
    // difference can be checked.
    const int32_t before = CVkP2ControlFactory::GetCreationCount();
    QVERIFY(v.Create(*d));
    // The order is part of the contract: the device is set, even a null one, before InitControl
    // runs, and enabling comes last, once the host is set up.
    QCOMPARE(Steps(), (std::vector<std::string>{"SetDevice", "InitControl", "EnableControl:1"}));
    QCOMPARE(v.byId.size(), size_t(1));
    QCOMPARE(v.byNumber.size(), size_t(1));
    QCOMPARE(v.byNumber.begin()->first, before + 1);
    auto* host = dynamic_cast<VkControl::IP2Control*>(v.byId.at("A"));
    // Both maps must lead to the same object; the interface pointers are compared because the maps
    // may hold it through different types.
    QCOMPARE(host, dynamic_cast<VkControl::IP2Control*>(v.byNumber.begin()->second.get()));
    QCOMPARE(host->GetControlDefine(), d.get());
    QWidget* dialog = CVkP2ControlFactory::GetWnd(host);
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &v.widget);
    QCOMPARE(dialog->geometry(), QRect(10, 20, 200, 100));
    // The view's widget is never shown, so isVisible() would be false here; isVisibleTo asks
    // whether the dialog would appear along with its parent.
    QVERIFY(dialog->isVisibleTo(&v.widget));
    // No override cursor may be left on the application after a creation.
    QVERIFY(!QApplication::overrideCursor());
  }

  void theSameDefinitionTwiceByIdRefreshesTheFirst() {
    Registered r({17});
    View v;
    auto first = Define(17, "same");
    auto second = Define(17, "same");
    QVERIFY(v.Create(*first));
    Steps().clear();
    // The view refreshes a definition whose id it holds already.
    QVERIFY(v.Refresh(*second, true, true, 32));
    // Neither SetDevice nor InitControl appears, which proves that the existing host was reused
    // although another definition object with the same id was passed.
    QCOMPARE(Steps(), (std::vector<std::string>{"RefreshNotify:32", "EnableControl:1"}));
    QCOMPARE(v.byNumber.size(), size_t(1));
    // Created twice, the second stays out of the map by id.
    QVERIFY(v.Create(*second));
    // The id keeps pointing to the first host, while the second one is held only under its own
    // number. Hence one entry by id and two by number.
    QCOMPARE(v.byId.size(), size_t(1));
    QCOMPARE(v.byNumber.size(), size_t(2));
    QCOMPARE(dynamic_cast<VkControl::IP2Control*>(v.byId.at("same"))->GetControlDefine(), first.get());
  }

  void refreshShowsHidesAndCreatesOnlyWhenShown() {
    Registered r({17});
    View v;
    auto d = Define(17, "B");
    // Hiding a control that does not exist creates nothing and reports false.
    QVERIFY(!v.Refresh(*d, false));
    QVERIFY(v.byId.empty());
    QVERIFY(Steps().empty());
    QVERIFY(v.Refresh(*d, true));
    QCOMPARE(v.byNumber.size(), size_t(1));
    QWidget* dialog = CVkP2ControlFactory::GetWnd(dynamic_cast<VkControl::IP2Control*>(v.byId.at("B")));
    // With a host present, hiding succeeds and keeps it: the entry stays in the map and the next
    // showing uses the same dialog.
    QVERIFY(v.Refresh(*d, false));
    QVERIFY(!dialog->isVisibleTo(&v.widget));
    QCOMPARE(v.byNumber.size(), size_t(1));
    // Not moved by a refresh.
    d->SetPosition(50, 60);
    QVERIFY(v.Refresh(*d, true));
    QVERIFY(dialog->isVisibleTo(&v.widget));
    // The definition now says (50, 60), but the dialog stays where its creation put it.
    QCOMPARE(dialog->pos(), QPoint(10, 20));
  }

  void codes118To120AreCreatedButNeverRefreshedNorFound() {
    // Hosts are registered for all three codes, so a refusal below comes from the code itself and
    // not from a missing host.
    Registered r({118, 119, 120});
    for (uint32_t code : {118u, 119u, 120u}) {
      View v;
      auto d = Define(code, "page");
      QVERIFY(v.Create(*d));
      Steps().clear();
      // The refresh is refused although the view holds a host under this id, and the host is not
      // told anything.
      QVERIFY(!v.Refresh(*d, true));
      QVERIFY(Steps().empty());
      auto* host = dynamic_cast<VkControl::IP2Control*>(v.byId.at("page"));
      QVERIFY(!CVkP2ControlFactory::GetWnd(host));
      // With no window reachable for the host, the call has to pass without effect.
      CVkP2ControlFactory::EnableChildControl(host, false);
      QVERIFY(Steps().empty());
      // Without a control the refresh creates none either.
      View other;
      QVERIFY(!other.Refresh(*d, true));
      QVERIFY(other.byNumber.empty());
    }
  }

  void aReadOnlyDefinitionIsNeverEnabled() {
    Registered r({17});
    View v;
    auto d = Define(17, "ro", /*editable=*/false);
    // The caller asks for an enabled control, but the definition wins. Both have to agree:
    // editable 0 with enable 1 gives 0, and editable 1 with enable 0 gives 0 as well.
    QVERIFY(v.Create(*d, true));
    QCOMPARE(Steps().back(), std::string("EnableControl:0"));
    QVERIFY(v.Refresh(*d, true, true));
    QCOMPARE(Steps().back(), std::string("EnableControl:0"));
    auto e = Define(17, "rw");
    QVERIFY(v.Create(*e, false));
    QCOMPARE(Steps().back(),
             std::string("EnableControl:0"));  // As the description loader reads "ReadOnly" "TRUE" (any case).
    auto pane = viewtest::LoadPane(
        R"(<Card><Menu Name="P"><UControl Type="scMatrixStatus" ReadOnly="TRUE" Width="50" Height="40"/></Menu></Card>)");
    QVERIFY(pane);
    VkBDXData::CVkBDXZone* zone = nullptr;
    VkBDXData::CVkControlDefine* loaded = nullptr;
    QVERIFY(viewtest::MenuAt(*pane, 0)->GetZone(0, zone) && zone->GetControl(0, loaded));
    // "scMatrixStatus" is loaded as 17, the code for which the recording host is registered, so
    // the definition from the description can be created like the handmade ones.
    QCOMPARE(loaded->GetType(), 17u);
    QVERIFY(v.Create(*loaded, true));
    QCOMPARE(Steps().back(), std::string("EnableControl:0"));
  }

  void theCounterKeepsRisingAcrossViews() {
    Registered r({17});
    std::vector<int32_t> numbers;
    // Each round destroys its view with both hosts, and the counter must still not fall back or
    // reuse a number.
    for (int round = 0; round < 3; ++round) {
      View v;
      auto a = Define(17, "a");
      auto b = Define(17, "b");
      QVERIFY(v.Create(*a));
      QVERIFY(v.Create(*b));
      for (auto& [number, control] : v.byNumber) numbers.push_back(number);
    }
    QCOMPARE(numbers.size(), size_t(6));
    // Six numbers in an unbroken row: had the counter stood at 7, the rounds would give 8 and 9,
    // 10 and 11, 12 and 13.
    for (size_t i = 1; i < numbers.size(); ++i) QCOMPARE(numbers[i], numbers[i - 1] + 1);
    QCOMPARE(CVkP2ControlFactory::GetCreationCount(), numbers.back());
  }

  void codesWithoutHostMakeNothing() {
    View v;
    // 110 names no host; 14 and the code after the table's last row are no
    // page types; and a page type of the table for which the program has no
    // host, if any.
    uint32_t past = VkBDXData::BDX_CONTROL_FIRST_PAGE;
    while (VkBDXData::FindPageControl(past)) ++past;
    // 0 is included because it is what the name lookup returns for an unknown text.
    std::vector<uint32_t> codes = {110u, 14u, past, 0u};
    const auto hosts = VkControl::ProgramHostTypes();
    for (const TypeRow& row : kTypes) {
      // One such row is enough, hence the break. Code 110 is passed over by its empty interface,
      // as it is in the list already.
      if (*row.controlInterface && !hosts.count(row.code)) {
        codes.push_back(row.code);
        break;
      }
    }
    for (uint32_t code : codes) {
      auto d = Define(code, "x" + std::to_string(code));
      QVERIFY(!v.Create(*d));
      QVERIFY(!v.Refresh(*d, true));
    }
    QVERIFY(v.byId.empty());
    QVERIFY(v.byNumber.empty());
    // Both calls must accept a null control, so callers may pass on the result of a failed cast.
    QVERIFY(!CVkP2ControlFactory::GetWnd(nullptr));
    CVkP2ControlFactory::EnableChildControl(nullptr, true);
    // Registering for 110 changes nothing.
    Registered r({110});
    auto d = Define(110, "port");
    // Even with a recording host registered the creation fails, and the empty step list shows that
    // no host was set up.
    QVERIFY(!v.Create(*d));
    QVERIFY(Steps().empty());
  }

  void theSourceEditorIsTheProgramsOwnHostOfCode24() {
    View v;
    auto d = Define(24, "src");
    QVERIFY(v.Create(*d));
    auto* host = dynamic_cast<VkControl::IP2Control*>(v.byId.at("src"));
    QVERIFY(dynamic_cast<VkControl::CSCSourceEditorCtrl*>(host));
    QVERIFY(dynamic_cast<VkControl::CSCCfgDlg*>(CVkP2ControlFactory::GetWnd(host)));
    // A test host put in its place goes, and the program's comes back.
    {
      // The inner block ends the registration early. Without it the recording host would still be
      // in place when "again" is created below.
      Registered r({24});
      auto e = Define(24, "test");
      QVERIFY(v.Create(*e));
      QVERIFY(dynamic_cast<RecordingHost*>(v.byId.at("test")));
    }
    auto f = Define(24, "again");
    QVERIFY(v.Create(*f));
    QVERIFY(dynamic_cast<VkControl::CSCSourceEditorCtrl*>(v.byId.at("again")));
  }

  void aHostWhoseInitThrowsIsReportedAndLeavesNothing() {
    vktest::ScriptedUiServices ui;
    // The scripted services stand in for the user interface while this object lives, so it comes
    // before the failing creation.
    vktest::ScopedUiServices scope(ui);
    Registered r({17});
    View v;
    auto d = Define(17, "bad");
    // Has to be set before Create, which constructs and initialises the host in a single call.
    RecordingHost::throwOnInit = true;
    const int32_t before = CVkP2ControlFactory::GetCreationCount();
    QVERIFY(!v.Create(*d));
    QVERIFY(v.byId.empty());
    QVERIFY(v.byNumber.empty());
    // The host was constructed before InitControl threw, so a count of 0 means the factory
    // destroyed it; the next check shows that no child widget stayed behind in the view.
    QCOMPARE(RecordingHost::alive, 0);
    QVERIFY(v.widget.findChildren<QWidget*>().isEmpty());
    // A failed creation uses up no number, so the numbers of the hosts that do get made stay
    // consecutive.
    QCOMPARE(CVkP2ControlFactory::GetCreationCount(), before);
    QVERIFY(!QApplication::overrideCursor());
    const std::string log = vktest::LogText();
    QVERIFY(log.find("FunctionName:CVkP2ControlFactory::CreateControl()") != std::string::npos);
    // The text is matched as the log spells it; correcting the spelling on one side only would
    // break this check.
    QVERIFY(log.find("VkP2Conctrol") != std::string::npos);
  }

  void enablingReachesTheDialog() {
    Registered r({17});
    View v;
    auto d = Define(17, "C");
    QVERIFY(v.Create(*d));
    Steps().clear();
    auto* host = dynamic_cast<VkControl::IP2Control*>(v.byId.at("C"));
    CVkP2ControlFactory::EnableChildControl(host, false);
    CVkP2ControlFactory::EnableChildControl(host, true);
    // Only the child call reaches the host, once per request and in order; EnableControl is not
    // called along with it.
    QCOMPARE(Steps(), (std::vector<std::string>{"EnableChildControl:0", "EnableChildControl:1"}));
  }

  void sfpVendorChecksums_data() {
    QTest::addColumn<uint32_t>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("0") << 0u << true;
    QTest::newRow("0xD256") << 0xD256u << false;
    QTest::newRow("0xFFFF") << 0xFFFFu << false;
    // Only the low 16 bits decide: 0x1234D256 cut to 16 bits is 0xD256, which is refused like the
    // plain value.
    QTest::newRow("high bits, 0xD256") << 0x1234D256u << false;
    QTest::newRow("high bits, 0xFFFF") << 0xFFFFFFFFu << false;
    // The direct neighbours of the two refused values are valid, so the check must compare for
    // equality and not for a range.
    QTest::newRow("0xD257") << 0xD257u << true;
    QTest::newRow("0xFFFE") << 0xFFFEu << true;
    // The low 16 bits are 0 here, so the result is the same as for the row "0".
    QTest::newRow("0x10000") << 0x10000u << true;
  }
  void sfpVendorChecksums() {
    // Runs once for each row added by the _data function; the names fetched must match its column
    // names.
    QFETCH(uint32_t, value);
    QFETCH(bool, valid);
    QCOMPARE(IsValidSfpVendorCrc(value), valid);
  }
};

VK_QTEST_MAIN(ControlFactoryTest)
#include "test_control_factory.moc"
