// The template manager and the template information dialog, driven through
// the modal recorder on a template folder holding the shipped type file and
// two templates; the devices of a deleted template leave the main frame's
// device tree.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "QtWait.h"
#include "../../shell/ShellTestSupport.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/MessageRecordItemCombo.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/maintenance/VkDeviceTemplateLoader.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/ui/DlgTemplateInformation.h"
#include "vorlign/maintenance/ui/DlgTemplateManager.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"

namespace {

namespace fs = std::filesystem;
using VkTemplate::CDlgTemplateInformation;
using VkTemplate::CDlgTemplateManager;
using VkTemplate::CTemplateFileRecord;

// The stem doubles as the device's ID: the delete test looks the same text, without ".tml", up in
// the registry.
constexpr char kFrameFile[] = "5C1E2B7A-3D4F-4A81-9B0C-1F2E3D4C5B6A.tml";
constexpr char kDorrinFile[] = "8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6.tml";

fs::path Shipped() { return fs::path(VK_TEST_DATA_DIR) / ".." / ".." / "data" / "Template"; }
// Asked of the workspace at each call and not kept, so the helpers follow the template folder that
// is set at that moment.
fs::path Folder() { return CVkWorkSpace::GetInstance()->GetTemplatePath(); }

// The folder emptied, then the given shipped files copied into it.
void FillFolder(std::initializer_list<const char*> files) {
  // The error code keeps the removal from throwing. The two calls below use the throwing forms, so
  // a shipped file that is absent, or a leftover of the same name, ends the test with an
  // exception.
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  for (const char* file : files) fs::copy_file(Shipped() / file, Folder() / file);
  // The manager is one instance shared by the tests. It is cleared after the files have changed,
  // so that nothing kept from the previous folder content is served for the new one.
  VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
}

std::vector<std::string> TmlFiles() {
  std::vector<std::string> names;
  // The extension alone decides, so a folder named like a template would be listed too.
  for (const auto& entry : fs::directory_iterator(Folder()))
    if (entry.path().extension() == ".tml") names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order; sorting lets the result be compared with a literal
  // vector.
  std::sort(names.begin(), names.end());
  return names;
}

QStringList Rows(const CDlgTemplateManager& dialog) {
  QStringList rows;
  vkreport::ReportControl& report = *dialog.GetReportControl();
  for (int i = 0; i < report.GetRowCount(); ++i) {
    vkreport::ReportRecord* r = report.GetRowRecord(i);
    rows << r->GetItem(0)->GetCaption(nullptr) + "|" + r->GetItem(1)->GetCaption(nullptr) + "|" +
                r->GetItem(2)->GetCaption(nullptr);
  }
  rows.sort();
  return rows;
}

// Returns the first row whose name matches, or null when there is none. Names can repeat across
// device types, so a test that creates such a pair must know which row comes first. The caller
// does not own the record.
CTemplateFileRecord* RowNamed(const CDlgTemplateManager& dialog, const QString& name) {
  vkreport::ReportControl& report = *dialog.GetReportControl();
  for (int i = 0; i < report.GetRowCount(); ++i)
    if (report.GetRowRecord(i)->GetItem(0)->GetCaption(nullptr) == name)
      return dynamic_cast<CTemplateFileRecord*>(report.GetRowRecord(i));
  return nullptr;
}

// What a user enters in the information dialog before pressing Save.
struct Entry {
  QString type;  // empty: the type is left as it stands
  // Null leaves the address as it stands, while "" clears it; the two are different inputs here.
  QString ip;
  // Null leaves the name alone, and "" empties the field.
  QString name;
};

void SetIP(vkui::IPAddressCtrl& control, const QString& ip) {
  const QStringList parts = ip.split('.');
  // Splitting "" gives one empty part, not four, so an empty address ends up here and the control
  // is cleared.
  if (parts.size() != 4) return control.ClearAddress();
  // Text that is no number becomes 0, and the cast keeps the low eight bits, so 256 would also
  // become 0. Callers pass octets from 0 to 255.
  control.SetAddress(uint8_t(parts[0].toUInt()), uint8_t(parts[1].toUInt()), uint8_t(parts[2].toUInt()),
                     uint8_t(parts[3].toUInt()));
}

// Fills the dialog and presses Save; a refused Save is followed by Cancel.
std::function<int(QDialog&)> SaveWith(Entry entry, bool* typeEnabled = nullptr, const char* shot = nullptr) {
  return [entry, typeEnabled, shot](QDialog& d) {
    // The cast to a reference throws if another kind of dialog opened, so an answer cannot be
    // spent on the wrong one unnoticed.
    auto& dialog = dynamic_cast<CDlgTemplateInformation&>(d);
    // Read before the entry is applied, so it reports the state in which the dialog opened.
    if (typeEnabled) *typeEnabled = dialog.GetTypeCombo()->isEnabled();
    if (!entry.type.isEmpty()) {
      // An unknown type makes findText return -1, which leaves the combo without a selection. The
      // handler is then called by hand, after the index is set, as a user's choice would do.
      dialog.GetTypeCombo()->setCurrentIndex(dialog.GetTypeCombo()->findText(entry.type));
      dialog.OnSelchangeDeviceType();
    }
    if (!entry.ip.isNull()) SetIP(*dialog.GetIPCtrl(), entry.ip);
    if (!entry.name.isNull()) dialog.GetNameEdit()->setText(entry.name);
    if (shot) {
      dialog.show();
      vktest::SaveShot(&dialog, shot);
    }
    // A refused Save leaves the result as it was, so it is preset to IDCANCEL; finding IDOK
    // afterwards means that this Save was accepted.
    dialog.setResult(IDCANCEL);
    dialog.FireCommand(CDlgTemplateInformation::IDC_SAVE);
    return dialog.result() == IDOK ? IDOK : IDCANCEL;
  };
}

}  // namespace

class TestTemplateDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function, so a test may damage or empty the folder without the next one
  // noticing.
  void init() { FillFolder({"Template.xml", kFrameFile, kDorrinFile}); }
  void cleanupTestCase() { VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap(); }

  void listHoldsTheTemplatesThatLoad() {
    {
      // The type file alone is no template and must not give a row.
      FillFolder({"Template.xml"});
      CDlgTemplateManager dialog;
      QCOMPARE(dialog.GetReportControl()->GetRowCount(), 0);
    }
    FillFolder({"Template.xml", kFrameFile, kDorrinFile});
    // Both additions carry the template extension, one being cut-off XML and the other a
    // directory. Neither may show up as a row or stop the two good files from loading.
    vktest::WriteAll(Folder() / "broken.tml", "<Device Name=");
    fs::create_directories(Folder() / "folder.tml");
    // The list is filled during construction, with no show needed, so the files have to be in
    // place before this line.
    CDlgTemplateManager dialog;
    QCOMPARE(Rows(dialog), QStringList({"Dorrin RX 1|Dorrin|192.0.2.21", "Studio A Frame|Harnwell600|192.0.2.10"}));
    vkreport::ReportControl& report = *dialog.GetReportControl();
    QCOMPARE(report.GetColumnCount(), 3);
    QCOMPARE(report.GetColumn(0)->GetCaption(), QString("DeviceName"));
    QVERIFY(!report.GetColumn(0)->IsSortable());
    QCOMPARE(report.GetColumn(2)->GetWidth(), 80);
    QVERIFY(!report.IsMultipleSelection());
    dialog.show();
    vktest::SaveShot(&dialog, "template_manager");
  }

  void newTemplateWithEmptyNameTakesTheTypeName() {
    vkui::ModalRecorder recorder;
    CDlgTemplateManager dialog;
    // The answer is queued first because the information dialog is modal: the command below
    // returns after that dialog has already been answered.
    recorder.AnswerModal(SaveWith({"Harnwell600", "10.1.2.3", ""}, nullptr, "template_information_new"));
    dialog.FireCommand(CDlgTemplateManager::IDC_NEW);
    QCOMPARE(recorder.Boxes().size(), size_t(0));
    // Two templates come from init and one is new.
    QCOMPARE(TmlFiles().size(), size_t(3));
    CTemplateFileRecord* row = RowNamed(dialog, "Harnwell600");
    QVERIFY(row);
    const auto& created = row->GetTemplate();
    // The file takes its name from the generated ID, not from the device name.
    QCOMPARE(row->GetPath(), (Folder() / (created->GetID() + ".tml")).string());
    QVERIFY(fs::exists(row->GetPath()));
    QCOMPARE(created->GetIP(), std::string("10.1.2.3"));
    QCOMPARE(created->GetTotalSlots(), 21);
    QCOMPARE(created->GetSlotCount(), 21);
    // Mode 1 rows start at the first choice: "_" for normal slots, the
    // device slot's first card for the device slot, the last (slot 21).
    QCOMPARE(created->GetSlot(0)->GetMode(), std::string());
    QCOMPARE(created->GetSlot(1)->GetMode(), std::string());
    // Index 20 is slot 21, as indexes count from 0.
    QCOMPARE(created->GetSlot(20)->GetMode(), std::string("HFC-600"));
    QCOMPARE(created->GetSlot(20)->GetVersion(), std::string("2.1.0"));
    // Loading into a fresh object checks what was written to disk, not what the row holds in
    // memory.
    VkTemplate::CVkDeviceTemplate reread;
    QVERIFY(VkTemplate::CVkDeviceTemplateLoader().LoadTemplate(row->GetPath(), reread));
    QCOMPARE(reread.GetName(), std::string("Harnwell600"));

    // Cancel (and a Save refused for a blank type or address) leaves no file.
    recorder.AnswerModal([](QDialog&) { return IDCANCEL; });
    recorder.AnswerModal(SaveWith({"", "10.1.2.4", "x"}));
    recorder.AnswerModal(SaveWith({"Dorrin", "", "x"}));
    // The three answers are used up in the order they were queued. The plain Cancel raises no box,
    // so the two boxes belong to the blank type and the blank address, in that order.
    for (int i = 0; i < 3; ++i) dialog.FireCommand(CDlgTemplateManager::IDC_NEW);
    QCOMPARE(TmlFiles().size(), size_t(3));
    QCOMPARE(dialog.GetReportControl()->GetRowCount(), 3);
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    QCOMPARE(recorder.Boxes()[0].text, QString("Device Type is blank.  Select a Device Type."));
    QCOMPARE(recorder.Boxes()[1].text, QString("Device IP is blank.  Enter a Device IP."));
    QCOMPARE(recorder.Boxes()[1].caption, QString("Error"));
    QCOMPARE(recorder.Boxes()[1].type, unsigned(MB_OK | MB_ICONWARNING));
  }

  void namesAndAddressesMustBeFree() {
    vkui::ModalRecorder recorder;
    CDlgTemplateManager dialog;
    // The first entry repeats a name within its own type and is refused. The second uses the same
    // name under another type and is accepted. The third has a free name but the frame template's
    // address, and is refused although the types differ.
    recorder.AnswerModal(SaveWith({"Dorrin", "10.0.0.5", "Dorrin RX 1"}));
    recorder.AnswerModal(SaveWith({"Palvey", "10.0.0.6", "Dorrin RX 1"}));
    recorder.AnswerModal(SaveWith({"Palvey", "192.0.2.10", "Other"}));
    for (int i = 0; i < 3; ++i) dialog.FireCommand(CDlgTemplateManager::IDC_NEW);
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    QCOMPARE(recorder.Boxes()[0].text,
             QString("Same device Name exists in the device list of Dorrin. Please enter another one."));
    QCOMPARE(recorder.Boxes()[1].text, QString("Device IP conflict. Please enter another one."));
    // Two shipped templates plus the one accepted entry.
    QCOMPARE(Rows(dialog).size(), 3);
    // Searched by type because two rows now bear the name "Dorrin RX 1", and RowNamed would stop
    // at the first.
    CTemplateFileRecord* palvey = nullptr;
    for (int i = 0; i < dialog.GetReportControl()->GetRowCount(); ++i)
      if (auto* r = dynamic_cast<CTemplateFileRecord*>(dialog.GetReportControl()->GetRowRecord(i));
          r->GetTemplate()->GetType() == "Palvey")
        palvey = r;
    QVERIFY(palvey);
    QCOMPARE(palvey->GetTemplate()->GetBoardType(), std::string("00"));
    QCOMPARE(palvey->GetTemplate()->GetSlot(0)->GetMode(), std::string("B"));

    // An existing template saved with its own address is accepted; the row follows a new name.
    recorder.Clear();
    // Starts as true, so finding it false proves that the dialog opened and its combo was
    // disabled.
    bool typeEnabled = true;
    recorder.AnswerModal(SaveWith({"", QString(), "Dorrin Renamed"}, &typeEnabled, "template_information_open"));
    // RowNamed takes the first of the two rows with this name; the checks below need that to be
    // the Dorrin row, not the Palvey one.
    dialog.GetReportControl()->SelectRecord(RowNamed(dialog, "Dorrin RX 1"));
    dialog.FireCommand(CDlgTemplateManager::IDC_OPEN);
    QVERIFY(!typeEnabled);
    QCOMPARE(recorder.Boxes().size(), size_t(0));
    QCOMPARE(recorder.Modals().at(0).answer, int(IDOK));
    CTemplateFileRecord* dorrin = RowNamed(dialog, "Dorrin Renamed");
    QVERIFY(dorrin);
    QCOMPARE(dorrin->GetTemplate()->GetIP(), std::string("192.0.2.21"));
    QCOMPARE(dorrin->GetTemplate()->GetBoardType(), std::string("00"));
    VkTemplate::CVkDeviceTemplate reread;
    QVERIFY(VkTemplate::CVkDeviceTemplateLoader().LoadTemplate(dorrin->GetPath(), reread));
    QCOMPARE(reread.GetName(), std::string("Dorrin Renamed"));
    // Renaming must carry the cards already stored in the file over to the saved one.
    QCOMPARE(reread.GetSlot(0)->GetVersion(), std::string("2.0.1"));
  }

  void existingTemplateShowsItsCards() {
    auto frame = VkTemplate::CVkDeviceTemplateManager::GetInstance()->GetTemplate(
        VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(Folder(), kFrameFile));
    QVERIFY(frame);
    CDlgTemplateInformation dialog;
    // The template is handed over before the type data is loaded, and the dialog is set up last;
    // the widgets are checked after all three steps.
    dialog.SetMode(0, frame);
    QCOMPARE(dialog.LoadDeviceInfo(), 1);
    dialog.OnInitDialog();
    QVERIFY(!dialog.GetTypeCombo()->isEnabled());
    QCOMPARE(dialog.GetTypeCombo()->currentText(), QString("Harnwell600"));
    QCOMPARE(dialog.GetIPCtrl()->AddressText(), QString("192.0.2.10"));
    QCOMPARE(dialog.GetNameEdit()->text(), QString("Studio A Frame"));
    vkreport::ReportControl& report = *dialog.GetReportControl();
    QCOMPARE(report.GetRowCount(), 21);
    // Rows count from 0 and captions from 1, so row 2 is "Slot 3:".
    auto* slot3 = dynamic_cast<VkTemplate::CSlotRecord*>(report.GetRowRecord(2));
    QCOMPARE(slot3->GetItem(0)->GetCaption(nullptr), QString("Slot 3:"));
    // A choice is the card's mode and version joined by an underscore: "HFC-600" and "2.1.0" give
    // "HFC-600_2.1.0" in the last row.
    QCOMPARE(slot3->GetChoice(), std::string("HVC-2200_1.0.3"));
    QCOMPARE(dynamic_cast<VkTemplate::CSlotRecord*>(report.GetRowRecord(20))->GetChoice(),
             std::string("HFC-600_2.1.0"));
  }

  void unsupportedTypeAndDeviceSlotNone() {
    // Replaces the type file with one that knows a single type; the two templates from init stay
    // in the folder.
    vktest::WriteAll(Folder() / "Template.xml", R"(<Template>
  <Solo TotalSlots="2" DeviceSlotNumber="0" ShowType="2">
    <NormalSlot><Slot Mode="N_1"/></NormalSlot><DeviceSlot><Slot Mode="D_1"/></DeviceSlot>
  </Solo>
</Template>)");
    vkui::ModalRecorder recorder;
    CDlgTemplateManager dialog;
    recorder.AnswerModal(SaveWith({"Solo", "10.2.2.2", "Solo 1"}));
    dialog.FireCommand(CDlgTemplateManager::IDC_NEW);
    CTemplateFileRecord* solo = RowNamed(dialog, "Solo 1");
    QVERIFY(solo);
    QCOMPARE(solo->GetTemplate()->GetSlotCount(), 2);
    // Neither slot stores a card here, not even the device slot, unlike slot 21 of the
    // Harnwell600.
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(solo->GetTemplate()->GetSlot(i)->GetMode(), std::string());
      QCOMPARE(solo->GetTemplate()->GetSlot(i)->GetVersion(), std::string());
    }

    // The frame's type is not in this file: said, no rows, the rest shown.
    CDlgTemplateInformation info;
    info.SetMode(0, RowNamed(dialog, "Studio A Frame")->GetTemplate());
    // Still 1: the return value does not tell whether the template's type was found in the type
    // file.
    QCOMPARE(info.LoadDeviceInfo(), 1);
    info.OnInitDialog();
    QCOMPARE(recorder.Boxes().back().text, QString("The device type is not supported."));
    QCOMPARE(info.GetReportControl()->GetRowCount(), 0);
    QCOMPARE(info.GetNameEdit()->text(), QString("Studio A Frame"));
  }

  void missingTypeFileOpensNoDialog() {
    // The templates themselves stay, so the list still has a row for Open to act on.
    fs::remove(Folder() / "Template.xml");
    vkui::ModalRecorder recorder;
    CDlgTemplateManager dialog;
    dialog.FireCommand(CDlgTemplateManager::IDC_NEW);
    dialog.GetReportControl()->SelectRecord(RowNamed(dialog, "Dorrin RX 1"));
    dialog.FireCommand(CDlgTemplateManager::IDC_OPEN);
    // New and Open each give one box and stop before a dialog is shown.
    QCOMPARE(recorder.Modals().size(), size_t(0));
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    for (const auto& box : recorder.Boxes()) QCOMPARE(box.text, QString("The template file is lost or damaged."));
    QCOMPARE(TmlFiles().size(), size_t(2));
  }

  void exitAndCloseRestartTheDiscoveries() {
    // The first pass leaves through the Cancel command, the second through reject().
    for (int closing = 0; closing < 2; ++closing) {
      // Declared before the dialog because the callback holds a reference to it.
      int restarts = 0;
      CDlgTemplateManager dialog;
      dialog.SetRestartDiscovery([&restarts] { ++restarts; });
      if (closing)
        dialog.reject();
      else
        dialog.FireCommand(IDCANCEL);
      // Exactly one call is wanted for either way out; a second would restart the discoveries
      // twice.
      QCOMPARE(restarts, 1);
      QCOMPARE(dialog.result(), int(IDCANCEL));
    }
  }

  // The command of the main frame, and Delete with the frame's device tree.
  void deleteTakesTheTemplatesDevicesAway() {
    shelltest::UseExampleTemplates();
    // Repeated after the call above, so that the frame starts with exactly these three files in
    // the folder.
    FillFolder({"Template.xml", kFrameFile, kDorrinFile});
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1100, 700);
    rig.frame->show();
    QVERIFY(vktest::WaitForWindowExposed(rig.frame.get()));
    CVkDeviceTreeCtrl& tree = *rig.frame->GetDeviceViewPane()->GetTree();
    // The search is recursive because a device item may sit below other items, and exact so that a
    // longer name does not match.
    auto inTree = [&tree](const QString& text) {
      return !tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    VK_TRY_VERIFY(inTree("Dorrin RX 1"));
    // The registry keeps a deleted device marked as such.
    auto inRegistry = [](const char* id) {
      // False means that the device is absent or marked deleted; null entries in the list are
      // skipped.
      for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList())
        if (device && device->GetGUID() == id && !device->IsDeleted()) return true;
      return false;
    };
    QVERIFY(inRegistry("8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6"));

    vkui::ModalRecorder recorder;
    int deleted = 0;
    // QVERIFY returns without a value and so cannot stand in a function that returns int. The
    // outcome is kept in a variable and checked after the command.
    recorder.AnswerModal([&](QDialog& d) {
      auto& manager = dynamic_cast<CDlgTemplateManager&>(d);
      manager.GetReportControl()->SelectRecord(RowNamed(manager, "Dorrin RX 1"));
      manager.FireCommand(CDlgTemplateManager::IDC_DELETE);
      deleted = manager.GetReportControl()->GetRowCount() == 1 && !RowNamed(manager, "Dorrin RX 1");
      return IDCANCEL;
    });
    // The command returns once the modal dialog has been answered, so the deletion is done by
    // then. The checks below confirm which dialog it opened.
    QVERIFY(rig.frame->OnCommand(93));
    QCOMPARE(recorder.Modals().size(), size_t(1));
    QCOMPARE(recorder.Modals()[0].className, QString("VkTemplate::CDlgTemplateManager"));
    QCOMPARE(recorder.Modals()[0].title, QString("Template Manager"));
    QVERIFY(deleted);
    QCOMPARE(TmlFiles(), std::vector<std::string>{kFrameFile});
    // The tree may follow a little later, so this check waits; files and registry are compared
    // directly.
    VK_TRY_VERIFY(!inTree("Dorrin RX 1"));
    QVERIFY(!inRegistry("8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6"));
    // The other template's device must survive the deletion.
    QVERIFY(inRegistry("5C1E2B7A-3D4F-4A81-9B0C-1F2E3D4C5B6A"));

    // The frame goes first, so its tree no longer exists when the template map is cleared and the
    // registry released.
    rig.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

// The class with Q_OBJECT is declared in this source file, so its generated .moc has to be
// included below.
VK_SHELL_TEST_MAIN(TestTemplateDialogs)
#include "test_template_dialogs.moc"
