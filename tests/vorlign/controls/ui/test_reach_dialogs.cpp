// Every dialog of the libraries and of the program, built and filled as it
// is shown, then looked at as a mouse and an eye meet it: each visible
// enabled control is the widget under its own centre, no two controls
// overlap, and no visible label's text is cut.
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "../../../corvane/MatrixFixtures.h"
#include "ReachCheck.h"
#include "../../shell/ShellTestSupport.h"
#include "corvane/audio/DlgOrvikAESIOSettings.h"
#include "corvane/audio/DlgOrvikAnalogIOSettings.h"
#include "corvane/audio/DlgOrvikIOBoardSummary.h"
#include "corvane/audio/DlgOrvikIOBrdDelay.h"
#include "corvane/audio/DlgOrvikIOBrdInfo.h"
#include "corvane/audio/DlgOrvikInputSettings.h"
#include "corvane/audio/DlgOrvikOutputSettings.h"
#include "corvane/audio/DlgOrvikPeltoInfo.h"
#include "corvane/audio/DlgOrvikPeltoPortCfg.h"
#include "corvane/audio/DlgOrvikPeltoStatus.h"
#include "corvane/audio/DlgOrvikPeltoSummary.h"
#include "corvane/audio/DlgOrvikSAIOBrdInfo.h"
#include "corvane/audio/DlgOrvikSAIOBrdStatus.h"
#include "corvane/audio/DlgOrvikSAStatus.h"
#include "corvane/audio/DlgOrvikSystemInfo.h"
#include "corvane/audio/DlgOrvikZarnInfo.h"
#include "corvane/audio/DlgOrvikZarnStatus.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "corvane/editors/SyncRefDlg.h"
#include "corvane/editors/TielineSrcDlg.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "corvane/listeditors/SoftKeyDialogs.h"
#include "corvane/listeditors/StatusFilterDlg.h"
#include "corvane/panelconfig/DlgButtonColors.h"
#include "corvane/panelconfig/DlgSetPanelID.h"
#include "corvane/status/DlgDefaultDevice.h"
#include "corvane/status/DlgMatrixPreset.h"
#include "corvane/status/DlgRedundancy.h"
#include "corvane/status/DlgSSSCIOBrd.h"
#include "corvane/status/DlgSSSCInfo.h"
#include "corvane/status/DlgSystemInfoPairSetting.h"
#include "hollin/DlgDrelmInfo.h"
#include "tellan/DlgBoardReport.h"
#include "tellan/DlgFCMatrixStatus.h"
#include "tellan/DlgFrameControllerControl.h"
#include "tellan/DlgFrameControllerHDtoSDConverter.h"
#include "tellan/DlgFrameControllerInfo.h"
#include "tellan/DlgFrameControllerOutputReclock.h"
#include "tellan/DlgFrameControllerSNMPConfig.h"
#include "tellan/DlgFrameControllerStatus.h"
#include "tellan/DlgFrameControllerSummary.h"
#include "tellan/DlgFrameControllerSwitch.h"
#include "tellan/DlgInputInfo.h"
#include "tellan/DlgInputStatus.h"
#include "tellan/DlgInputStatusSFP.h"
#include "tellan/DlgMatrixControl.h"
#include "tellan/DlgMatrixInfo.h"
#include "tellan/DlgOutputInfo.h"
#include "tellan/DlgOutputStatus.h"
#include "tellan/DlgOutputStatusSFP.h"
#include "tellan/DlgPowerStatus.h"
#include "tellan/DlgPowerSupplyReport.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/ui/ChangePasswordDialog.h"
#include "vorlign/UserAccounts/ui/CreateAccountDialog.h"
#include "vorlign/UserAccounts/ui/DeleteAccountDialog.h"
#include "vorlign/UserAccounts/ui/DlgBannerText.h"
#include "vorlign/UserAccounts/ui/LoginAlarmDlg.h"
#include "vorlign/UserAccounts/ui/LoginDialog.h"
#include "vorlign/UserAccounts/ui/UnlockAccountDialog.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/UserAccounts/ui/DlgTimeoutSetting.h"
#include "vorlign/alarms/ui/DlgAlarmDefine.h"
#include "vorlign/alarms/ui/DlgSysAlarmDefine.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/DlgRevertDownload.h"
#include "vorlign/maintenance/ui/DlgRevertToLastUpdate.h"
#include "vorlign/maintenance/ui/DlgSelectEdidNEUpload.h"
#include "vorlign/maintenance/ui/DlgSelectEdidUpload.h"
#include "vorlign/maintenance/ui/DlgTemplateInformation.h"
#include "vorlign/maintenance/ui/DlgTemplateManager.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/DlgNetworkCfg.h"
#include "vorlign/shell/DlgNetworkSubnet.h"
#include "vorlign/shell/DlgSelectSerialPort.h"
#include "vorlign/shell/DlgYesNoPrompt.h"
#include "vorlign/shell/VkDlgAbout.h"
#include "vorlign/shell/VkDlgChangePwd.h"
#include "vorlign/shell/VkDlgInit.h"
#include "vorlign/shell/VkDlgLogin.h"
#include "vorlign/shell/VkDlgSelectCfgDevType.h"
#include "vorlign/shell/VkDownloadFileDialog.h"
#include "QtTestMain.h"

namespace test_reach_dialogs {

using namespace VkControl;

// A dialog as it is shown, with what it reads kept alive beside it.
struct Shown {
  // Type-erased owner. A shared_ptr<void> made from a typed shared_ptr still runs the right
  // destructor, so a lone dialog, a pair or a local struct can all be kept in the same field.
  std::shared_ptr<void> keep;
  // Points into what keep owns and owns nothing itself, so it is good only while this Shown or a
  // copy of it lives.
  QWidget* window = nullptr;
};
using Make = std::function<Shown()>;

// Returns a recipe, not a dialog: nothing is constructed until the recipe is called, and each call
// makes a fresh dialog. It fits dialogs with a default constructor; those that need arguments have
// their own lambda in the table. The fill runs after construction and before the test shows the
// window.
template <class Dialog, class Fill>
Make Built(Fill fill) {
  // Captured by copy because the recipe outlives this call. The lambda is not mutable, so the fill
  // must be callable as const.
  return [fill] {
    auto dialog = std::make_shared<Dialog>();
    fill(*dialog);
    // Both fields come from the same pointer: keep shares ownership with the local, which ends
    // here, and window stays valid through keep.
    return Shown{dialog, dialog.get()};
  };
}
// Chosen when no fill is passed: the dialog is shown just as its constructor leaves it.
template <class Dialog>
Make Built() {
  return Built<Dialog>([](Dialog&) {});
}

// A matrix preset page on the router's maps, at its template's size.
template <class Dialog>
Make Preset() {
  return [] {
    // Member order matters: members are destroyed last to first, so the dialog goes while the maps
    // it was given still exist.
    struct Kept {
      matrixfix::RouterMaps maps;
      Dialog dialog;
    };
    // On the heap so that the addresses handed to InitData stay the same when Shown is returned
    // and copied.
    auto kept = std::make_shared<Kept>();
    kept->dialog.InitData(&kept->maps.levels, &kept->maps.dests, &kept->maps.sources, &kept->maps.status, 1);
    return Shown{kept, &kept->dialog};
  };
}

// The card dialogs whose filling only their hosts call.
struct MatrixInfo : CDlgMatrixInfo {
  using CDlgMatrixInfo::InitPrimaryData;
  using CDlgMatrixInfo::InitRedundantData;
};
// The using-declarations make the inherited fill methods public under the derived type, so the
// lambdas in the table can call them. Nothing else is added, so the dialog looked at is the base
// one.
struct InputStatus : CDlgInputStatus {
  using CDlgInputStatus::InitData;
  using CDlgInputStatus::InitSignalReport;
};
struct OutputStatus : CDlgOutputStatus {
  using CDlgOutputStatus::InitData;
  using CDlgOutputStatus::InitSignalReport;
};

// An account dialog on an account list of its own.
template <class Dialog, class... Args>
Make Accounts(Args... args) {
  // The extra arguments are copied into the recipe, so Accounts<CLoginDialog>(true) later
  // constructs CLoginDialog(manager, true). Only dialogs that take the manager first fit here.
  return [args...] {
    auto manager = std::make_shared<CUserAccountManager>();
    auto d = std::make_shared<Dialog>(manager.get(), args...);
    // A pair destroys its second member first, so the dialog goes before the manager whose raw
    // pointer it was given. Keep the owner first and the dialog second; the hand-written recipes
    // below rely on the same order.
    return Shown{std::make_shared<std::pair<decltype(manager), decltype(d)>>(manager, d), d.get()};
  };
}

// One row of the test. The name serves both as the Qt Test row name and as the label handed to the
// reach check, so it should be distinct; it is a plain pointer, which the string literals in the
// table satisfy.
struct Case {
  const char* name;
  Make make;
};

// The table is built anew on each call, once for the row list and once for each row run. This is
// cheap, as it holds only recipes, and the fixed order lets an index taken from one copy pick the
// same case in another. A new dialog needs just a new entry here.
std::vector<Case> Cases() {
  return {
      // Frame controllers and their cards.
      {"frame controller SNMP", Built<CDlgFrameControllerSNMPConfig>([](auto& d) {
         d.InitData("public", "private", "traps", true, false, "192.168.1.20");
       })},
      {"frame controller information", Built<CDlgFrameControllerInfo>([](auto& d) {
         // Both halves and the sync part are filled with text, because the check for cut labels
         // can only judge text that is there.
         d.InitPrimaryData("Frame 32", "Active", "10.0.0.21", "FC-P", "00:11:22:33:44:55", "1.2", "2.3", "4.1", true,
                           "Off");
         d.InitRedundantData("Frame 32", "Standby", "10.0.0.22", "FC-R", "00:11:22:33:44:56", "1.2", "2.3", "4.1", true,
                             "Off");
         d.InitSyncData("Present", "NTSC", "Absent", "-");
       })},
      {"frame controller control", Built<CDlgFrameControllerControl>([](auto& d) {
         d.InitData(1, "10.0.0.21", 2, "10.0.0.22");
         d.InitTakeOverData(true, true);
       })},
      {"frame controller status", Built<CDlgFrameControllerStatus>([](auto& d) {
         d.InitThreshold("70", "3.6", "3.0", "1", "-20", "1", "-10");
         d.InitDataFrameController(40, true, 41, true);
         d.AddFanRecord(1, true, "");
       })},
      {"frame controller summary", Built<CDlgFrameControllerSummary>()},
      {"frame controller switch", Built<CDlgFrameControllerSwitch>([](auto& d) {
         // The ranges are set before the records are added.
         d.InitMatrixPara(1, 32, 1, 48);
         // Adds 48 records, from (1, 1) to (48, 48), so the dialog is looked at with its list
         // filled.
         for (uint16_t o = 1; o <= 48; ++o) d.AddRecord(o, o);
       })},
      {"output reclock", Built<CDlgFrameControllerOutputReclock>([](auto& d) { d.InitData(1, 48); })},
      {"HD to SD converter", Built<CDlgFrameControllerHDtoSDConverter>([](auto& d) { d.InitData(1, 48); })},
      {"matrix card information", Built<MatrixInfo>([](auto& d) {
         d.InitPrimaryData("Matrix 32x32", "Active", "1", "1.2", true);
         d.InitRedundantData("Matrix 32x32", "Standby", "2", "1.2", true);
       })},
      {"matrix card control", Built<CDlgMatrixControl>()},
      {"matrix card status", Built<CFCDlgMatrixStatus>([](auto& d) {
         d.InitPrimaryData(40, "3.3", true, "5.0", true, "1.8", true, "12", true, "0", "Matrix", "Active", "1", "1.2",
                           true, 1);
         d.InitRedundantData(41, "3.3", true, "5.0", true, "1.8", true, "12", true, "0", "Matrix", "Standby", "2",
                             "1.2", true, 2);
       })},
      {"input card information", Built<CDlgInputInfo>([](auto& d) { d.InitData("Input 16", "1", "1-16", "1.2"); })},
      {"input card status", Built<InputStatus>([](auto& d) {
         d.InitData("Input 16", "1", "1.2");
         d.InitSignalReport(false);
       })},
      {"input card SFP status", Built<CDlgInputStatusSFP>()},
      {"output card information", Built<CDlgOutputInfo>([](auto& d) { d.InitData("Output 16", "1", "1-16", "1.2"); })},
      {"output card status", Built<OutputStatus>([](auto& d) {
         d.InitData("Output 16", "1", "1.2");
         d.InitSignalReport(false, false, 2);
       })},
      {"output card SFP status", Built<CDlgOutputStatusSFP>()},
      {"power status",
       Built<CDlgPowerStatus>([](auto& d) { d.InitDataPower("Power", "0", "2.1 A", "12 V", "25 W", "1.0", "1", 35); })},
      {"board report", Built<CDlgBoardReport>()},
      {"power supply report", Built<CDlgPowerSupplyReport>()},
      // Control panels.
      {"panel information", Built<CDlgDrelmInfo>()},
      // The audio router's pages.
      {"audio system information", Built<CDlgOrvikSystemInfo>()},
      {"Pelto summary", Built<CDlgOrvikPeltoSummary>()},
      {"Pelto information", Built<CDlgOrvikPeltoInfo>()},
      {"Pelto status", Built<CDlgOrvikPeltoStatus>()},
      {"Pelto port configuration", Built<CDlgOrvikPeltoPortCfg>()},
      {"Zarn information", Built<CDlgOrvikZarnInfo>()},
      {"Zarn status", Built<CDlgOrvikZarnStatus>()},
      {"I/O board summary", Built<CDlgOrvikIOBoardSummary>()},
      {"I/O board information", Built<CDlgOrvikIOBrdInfo>()},
      {"I/O board delay", Built<CDlgOrvikIOBrdDelay>()},
      {"input settings", Built<CDlgOrvikInputSettings>()},
      {"output settings", Built<CDlgOrvikOutputSettings>()},
      {"AES I/O settings", Built<CDlgOrvikAESIOSettings>()},
      {"analog I/O settings", Built<CDlgOrvikAnalogIOSettings>()},
      {"standalone I/O board information", Built<CDlgOrvikSAIOBrdInfo>()},
      {"standalone I/O board status", Built<CDlgOrvikSAIOBrdStatus>()},
      {"standalone audio status", Built<CDlgOrvikSAStatus>()},
      // Small-scale chassis and system controllers.
      {"chassis system information", Built<CDlgSSSCSystemInfo>()},
      {"chassis status", Built<CDlgSSSCStatus>()},
      {"chassis information", Built<CDlgSSSCInfo>()},
      {"chassis I/O board information", Built<CDlgSSSCIOBrdInfo>()},
      {"chassis I/O board status", Built<CDlgSSSCIOBrdStatus>()},
      {"chassis I/O board configuration", Built<CDlgSSSCIOBrdConfig>()},
      {"redundancy", Built<CDlgRedundancy>()},
      {"pair setting, new address", Built<CDlgSystemInfoPairSetting>([](auto& d) {
         // The mode is set before OnInitDialog, which is called by hand because the test uses
         // show() and never runs the dialog modally. The same class has two rows, one for each
         // mode, since each is a layout to check.
         d.SetMode(0);
         d.OnInitDialog();
       })},
      {"pair setting, choose partner", Built<CDlgSystemInfoPairSetting>([](auto& d) {
         d.SetMode(1);
         // The list is given before OnInitDialog, so the addresses are already there when the
         // dialog sets itself up.
         d.SetList({"10.0.0.22", "10.0.0.23"});
         d.OnInitDialog();
       })},
      {"matrix preset", Preset<CDlgMatrixPreset>()},
      {"small-scale matrix preset", Preset<CDlgSSSCMatrixPreset>()},
      {"default device", Built<CDlgDefaultDevice>([](auto& d) {
         d.InitDlgItems("Dorrin", "Dorrin RX 1", "10.0.0.31", "/bdx/Dorrin_2.1.3_45.xml");
       })},
      // The configuration editors' own dialogs.
      {"add item range", Built<CDlgAddItemRange>()},
      {"sync reference", Built<CSyncRefDlg>()},
      {"tieline source", Built<CTielineSrcDlg>()},
      {"select panel type", Built<CSelectPanelTypeDlg>()},
      {"soft source key", Built<CSoftSourceDlg>()},
      {"soft destination key", Built<CSoftDestDlg>()},
      {"status filter", Built<CStatusFilterDlg>()},
      {"button colours", Built<CDlgButtonColors>()},
      {"set panel id", Built<CDlgSetPanelID>()},
      // The program's own dialogs.
      {"about", Built<CVkDlgAbout>()},
      {"change password", Built<CVkDlgChangePwd>()},
      {"login", Built<CVkDlgLogin>()},
      {"initialisation", Built<CVkDlgInit>()},
      {"select configuration device type", Built<CVkDlgSelectCfgDevType>()},
      {"yes no prompt", Built<CDlgYesNoPrompt>()},
      {"select serial port",
       [] {
         // The constructor needs the port list, so Built does not fit. Ports 1 and 3 leave a gap
         // in the numbering.
         auto d = std::make_shared<CDlgSelectSerialPort>(std::vector<uint32_t>{1, 3});
         // Nothing has to be kept beside this dialog, so it is its own keeper.
         return Shown{d, d.get()};
       }},
      {"network configuration", Built<NetworkCfg::CDlgNetworkCfg>()},
      {"network subnet", Built<NetworkCfg::CDlgNetworkSubnet>()},
      {"account login", Accounts<CLoginDialog>(false)},
      {"account login after a time-out", Accounts<CLoginDialog>(true)},
      {"create account", Accounts<CCreateAccountDialog>()},
      {"delete account", Accounts<CDeleteAccountDialog>()},
      {"unlock account", Accounts<CUnlockAccountDialog>()},
      {"account change password",
       [] {
         auto manager = std::make_shared<CUserAccountManager>();
         // This constructor takes the account name before the manager, so Accounts, which passes
         // the manager first, cannot build it.
         auto d = std::make_shared<CChangePasswordDialog>("anna", manager.get(), 0);
         return Shown{std::make_shared<std::pair<decltype(manager), decltype(d)>>(manager, d), d.get()};
       }},
      {"login summary",
       [] {
         auto account = std::make_shared<CUserAccount>("anna", "pw", false, false);
         // The dialog is built from the account itself, not from a manager; the account is kept
         // beside it in case the dialog reads it while shown.
         auto d = std::make_shared<CLoginAlarmDlg>(*account, 5);
         return Shown{std::make_shared<std::pair<decltype(account), decltype(d)>>(account, d), d.get()};
       }},
      {"banner text", Built<CDlgBannerText>()},
      {"time-out setting", Built<CDlgTimeoutSetting>()},
      {"alarm define", Built<VkAlarm::CDlgAlarmDefine>()},
      {"system alarm define", Built<VkAlarm::CDlgSysAlarmDefine>()},
      {"revert download", Built<VkSetting::CDlgRevertDownload>()},
      {"revert to last update", Built<VkSetting::CDlgRevertToLastUpdate>()},
      {"select EDID upload", Built<CDlgSelectEdidUpload>()},
      {"select EDID upload (no EDID)", Built<CDlgSelectEdidNEUpload>()},
      {"template information", Built<VkTemplate::CDlgTemplateInformation>()},
      {"template manager", Built<VkTemplate::CDlgTemplateManager>()},
      {"download configuration devices", Built<CVkDlgDownloadCfgSelDev>()},
      {"download software", Built<CVkDlgDownloadDnSoftware>()},
      {"save frame settings",
       [] {
         auto frame = std::make_shared<CVkFrame>();
         frame->SetGUID("{5E77A7E0-0000-0000-0000-000000000001}");
         frame->SetAlias("Studio A Frame");
         frame->SetIPAddress("10.0.0.9");
         // Two active slots, numbered 1 and 2, give the dialog a frame with child devices to show.
         for (int n : {1, 2}) {
           auto slot = std::make_shared<CVkSlot>();
           slot->SetSlotNumber(n);
           slot->SetModel("SDI-OUT");
           slot->SetVersion("1.0");
           slot->SetActive(true);
           frame->AddChildDevice(slot);
         }
         // The device list holds the one frame with its two slots. The path is only passed as
         // text; this recipe creates no such file.
         auto d = std::make_shared<VkSetting::CDlgOperateSetting>(VkSetting::kSettingModeSave, 3, CVkDeviceList{frame},
                                                                  std::string("/nowhere/s.xml"));
         // Called by hand as for the pair setting, since show() alone stands in for running the
         // dialog.
         d->OnInitDialog();
         return Shown{std::make_shared<std::pair<std::shared_ptr<CVkFrame>, decltype(d)>>(frame, d), d.get()};
       }},
      {"firmware file",
       [] {
         // The temporary folder is deleted with its object, so it is kept first in the pair and
         // removed only after the dialog is gone. The file rx.kbn is named but not created.
         auto folder = std::make_shared<QTemporaryDir>();
         auto d = std::make_shared<CVkDownloadFileDialog>(true, "kbn", folder->path() + "/rx.kbn",
                                                          "Flash Update Files (*.kbn)");
         d->setWindowTitle("Open Flash Update File...");
         return Shown{
             std::make_shared<std::pair<std::shared_ptr<QTemporaryDir>, std::shared_ptr<CVkDownloadFileDialog>>>(folder,
                                                                                                                 d),
             d.get()};
       }},
  };
}

}  // namespace test_reach_dialogs

// Runs one data-driven test over the table: the data function adds a row per case, and the test
// function builds, shows and measures that case's dialog, so a failure names its dialog and the
// other rows still run.
class ReachDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Comes before the workspace is written and before any dialog is built, so that both already
    // work with the isolated folders.
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  // Qt Test pairs this with the test function through the _data suffix and calls it first to get
  // the rows.
  void everyControlIsReached_data() {
    // An index is carried instead of the recipe because int is already a type Qt's test data can
    // hold. The column name and type must match the QFETCH in the test.
    QTest::addColumn<int>("index");
    const auto cases = test_reach_dialogs::Cases();
    for (size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
  }

  void everyControlIsReached() {
    QFETCH(int, index);
    // A named local, because c below refers into it; a reference into a temporary vector would
    // dangle.
    const auto cases = test_reach_dialogs::Cases();
    const auto& c = cases[static_cast<size_t>(index)];
    // Owns the dialog until the function ends. A failed QVERIFY returns early, and this still
    // destroys the window, so it cannot stay open over the next row.
    test_reach_dialogs::Shown shown = c.make();
    QVERIFY(shown.window);
    shown.window->show();
    // Lets the events queued by show(), such as layout requests, be handled before positions and
    // sizes are measured.
    QCoreApplication::processEvents();
    const reach::Found found = reach::Faults(shown.window, c.name);
    // Controls are judged first: if this fails the function returns, so cut labels of the same
    // dialog are reported only once its controls pass. Each fault goes on its own line of the
    // message.
    QVERIFY2(found.controls.isEmpty(), qPrintable(found.controls.join('\n')));
    QVERIFY2(found.labels.isEmpty(), qPrintable(found.labels.join('\n')));
    shown.window->hide();
  }
};

VK_QTEST_MAIN(ReachDialogsTest)
#include "test_reach_dialogs.moc"
