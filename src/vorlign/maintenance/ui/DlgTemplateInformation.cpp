/*
 * Edits one device template through a type combo, an address, a name and a report with one row per
 * slot. The caller first loads the type table with LoadDeviceInfo and sets the mode and template,
 * then calls DoModal, which fills the controls once. Choosing a type gives the template a fresh
 * set of empty slots and rebuilds the rows. OnSave checks the input, copies the rows back into the
 * slots by slot number and closes the dialog. The template is shared with the caller, so changes
 * are made directly in the caller's object.
 */
#include "vorlign/maintenance/ui/DlgTemplateInformation.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Net.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/MessageRecordItemCombo.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"

namespace VkTemplate {

namespace dlgtemplateinformation {

constexpr int kInformationReportTop = 130;
constexpr int kInformationButtonStrip = 40;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return QString::fromStdString(text).startsWith(QString::fromStdString(prefix), Qt::CaseInsensitive);
}

}  // namespace dlgtemplateinformation

using namespace dlgtemplateinformation;

// Makes a read-only label and a combo whose entries carry their position in choices as value, so
// start = 2 refers to the third choice. combo_ only borrows the item; the record owns it.
CSlotRecord::CSlotRecord(int32_t slotNum, const std::string& label, const std::vector<std::string>& choices, int start)
    : slotNum_(slotNum) {
  VK_TRY
    auto labelItem = std::make_unique<vkreport::ReportRecordItem>(QString::fromStdString(label));
    labelItem->SetEditable(false);
    AddItem(std::move(labelItem));
    combo_ = AddItem(std::make_unique<CMessageRecordItemCombo>(start));
    vkreport::ReportEditOptions& options = combo_->EditOptions();
    // A row without choices still gets one blank entry with value 0, so the default start of 0
    // refers to something.
    if (choices.empty()) options.AddConstraint(QString(), 0);
    for (size_t i = 0; i < choices.size(); ++i)
      options.AddConstraint(QString::fromStdString(choices[i]), static_cast<intptr_t>(i));
    options.constraintEdit = true;
    options.comboButton = true;
  VK_CATCH_VOID("CSlotRecord::CSlotRecord()")
}

// Gives back the text and not the position, because OnSave has SplitTemplateChoice take the text
// apart into mode, version and board type.
std::string CSlotRecord::GetChoice() const {
  return combo_ ? combo_->GetCaption(nullptr).toStdString() : std::string();
}

CDlgTemplateInformation::CDlgTemplateInformation(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  VK_TRY
    setObjectName("DlgTemplateInformation");
    setWindowTitle("Template Information");
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(420, 420);
    auto addLabel = [this](const char* text, int y) {
      auto* label = new QLabel(text, this);
      label->setGeometry(20, y, 100, 24);
    };
    addLabel("Device Type:", 20);
    type_ = new QComboBox(this);
    vkui::SetCtrlId(type_, IDC_DEVICE_TYPE);
    type_->setGeometry(130, 20, 200, 24);
    addLabel("Device IP:", 55);
    ip_ = new vkui::IPAddressCtrl(this);
    vkui::SetCtrlId(ip_, IDC_DEVICE_IP);
    ip_->setGeometry(130, 55, 200, 24);
    addLabel("Device Name:", 90);
    name_ = new QLineEdit(this);
    vkui::SetCtrlId(name_, IDC_DEVICE_NAME);
    name_->setGeometry(130, 90, 200, 24);
    // activated fires only when the user picks an entry, not on setCurrentIndex. That matters in
    // OnInitDialog: selecting the type of an existing template there must not run
    // OnSelchangeDeviceType, which would clear its slots.
    connect(type_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSelchangeDeviceType(); });

    // Centres the 24-high buttons in the bottom strip: 420 - 40 + (40 - 24) / 2 = 388. The report
    // above gets 420 - 130 - 40 = 250.
    const int y = height() - kInformationButtonStrip + (kInformationButtonStrip - 24) / 2;
    auto* save = new QPushButton("Save", this);
    vkui::SetCtrlId(save, IDC_SAVE);
    save->setObjectName(QString::number(IDC_SAVE));
    save->setDefault(true);
    save->setGeometry(width() / 2 - 95, y, 85, 24);
    auto* cancel = new QPushButton("Cancel", this);
    vkui::SetCtrlId(cancel, IDCANCEL);
    cancel->setObjectName("IDCANCEL");
    cancel->setAutoDefault(false);
    cancel->setGeometry(width() / 2 + 10, y, 85, 24);

    report_ = new vkreport::ReportControl(this);
    vkui::SetCtrlId(report_, IDC_REPORT);
    report_->setObjectName(QString::number(IDC_REPORT));
    report_->setFrameShape(QFrame::StyledPanel);
    report_->setGeometry(0, kInformationReportTop, width(),
                         std::max(0, height() - kInformationReportTop - kInformationButtonStrip));
    report_->SetMultipleSelection(false);
    report_->AllowEdit(true);
    int index = 0;
    for (const char* caption : {"Device", "Information"}) {
      auto* column = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(index++, caption, 100));
      column->SetHeaderAlignment(Qt::AlignCenter);
      column->SetSortable(false);
    }
  VK_CATCH_VOID("CDlgTemplateInformation::CDlgTemplateInformation()")
}

CDlgTemplateInformation::~CDlgTemplateInformation() {
  // Empties the report while the members still exist. The control itself is a child widget,
  // deleted only in the Qt base destructor, after this class's members are gone.
  VK_TRY
    if (report_) report_->ResetContent();
    ClearMap();
  VK_CATCH_VOID("CDlgTemplateInformation::~CDlgTemplateInformation()")
}

// Call this before DoModal, since OnInitDialog reads both values and DoModal runs it just once.
void CDlgTemplateInformation::SetMode(int mode, std::shared_ptr<CVkDeviceTemplate> deviceTemplate) {
  mode_ = mode;
  template_ = std::move(deviceTemplate);
}

// Has to run before the controls are filled: OnInitDialog takes the combo entries from types_ and
// does not load them itself.
int CDlgTemplateInformation::LoadDeviceInfo() {
  VK_TRY
    ClearMap();
    return LoadTemplateTypes(CVkWorkSpace::GetInstance()->GetTemplatePath(), types_);
  VK_CATCH_RETURN("CDlgTemplateInformation::LoadDeviceInfo()", 0)
}

void CDlgTemplateInformation::ClearMap() {
  VK_TRY
    types_.clear();
  VK_CATCH_VOID("CDlgTemplateInformation::ClearMap()")
}

int CDlgTemplateInformation::DoModal() {
  // A caller may have run OnInitDialog already; the flag it sets keeps the controls from being
  // filled twice.
  if (!initialised_) OnInitDialog();
  return DialogBase::DoModal();
}

bool CDlgTemplateInformation::OnInitDialog() {
  VK_TRY
    initialised_ = true;
    type_->setEnabled(true);
    type_->clear();
    // Entries go in table order, so a position in types_ is also the combo index used below.
    for (const auto& [name, type] : types_.Entries()) type_->addItem(QString::fromStdString(name));
    // Qt selects the first entry added to an empty combo. Resetting to -1 leaves a new template
    // without a type until the user picks one, and OnSave refuses that state.
    type_->setCurrentIndex(-1);
    if (mode_ == 0 && template_) {
      type_->setEnabled(false);
      const std::string current = template_->GetType();
      int found = -1;
      // The table name may be longer than the template's type and differ in case; the first entry
      // that begins with it wins. For a type "ab", the entries "xab", "AB-1", "ab-2" give index 1.
      // The slot rows are then looked up by the full table name.
      for (size_t i = 0; i < types_.Entries().size() && found < 0; ++i)
        if (StartsWithNoCase(types_.Entries()[i].first, current)) found = static_cast<int>(i);
      if (found >= 0) {
        type_->setCurrentIndex(found);
        BuildSlotRows(types_.Entries()[static_cast<size_t>(found)].first);
      } else {
        MessageBox("The device type is not supported.");
      }
      // An address that cannot be parsed leaves the control as it is, and the rest is still filled
      // in.
      if (const std::optional<uint32_t> ip = platform::net::ScanHostOrderAddress(template_->GetIP()))
        ip_->SetAddress(*ip);
      name_->setText(QString::fromStdString(template_->GetName()));
    }
    report_->Populate();
    return true;
  VK_CATCH_RETURN("CDlgTemplateInformation::OnInitDialog()", true)
}

// Only appends, so the caller must empty the report before a rebuild. In mode 0 a row whose slot
// number the template lacks is left out, and the others start at the choice found for the
// template's card; in mode 1 all rows start at choice 0.
void CDlgTemplateInformation::BuildSlotRows(const std::string& typeName) {
  const CTemplateType* type = types_.Find(typeName);
  if (!type || !template_) return;
  for (const CTemplateSlotRow& row : TemplateSlotRows(typeName, *type)) {
    int start = 0;
    if (mode_ == 0) {
      bool hasRecord = false;
      for (int32_t i = 0; i < template_->GetSlotCount() && !hasRecord; ++i)
        if (auto slot = template_->GetSlot(i); slot && slot->GetSlotNum() == row.slotNum) hasRecord = true;
      if (!hasRecord) continue;
      start = TemplateStartChoice(typeName, row, *template_);
    }
    report_->AddRecord(std::make_unique<CSlotRecord>(row.slotNum, row.label, row.choices, start));
  }
}

void CDlgTemplateInformation::OnSelchangeDeviceType() {
  VK_TRY
    if (!template_ || type_->currentIndex() < 0) return;
    const std::string typeName = type_->currentText().toStdString();
    const CTemplateType* type = types_.Find(typeName);
    if (!type) return;
    template_->ClearCardInfo();
    // Slots are numbered from 1, so totalSlots = 3 gives 1, 2 and 3. They must exist before
    // saving, because OnSave only updates slots it finds by number and adds none.
    for (int32_t n = 1; n <= type->totalSlots; ++n)
      template_->AddSlot(std::make_shared<CVkTemplateSlot>(n, std::string(), std::string()));
    report_->ResetContent();
    BuildSlotRows(typeName);
    report_->Populate();
  VK_CATCH_VOID("CDlgTemplateInformation::OnSelchangeDeviceType()")
}

bool CDlgTemplateInformation::OnCommand(int id) {
  // IDOK is caught too, so that confirming by any route passes the checks in OnSave instead of
  // closing the dialog directly.
  if (id == IDC_SAVE || id == IDOK) {
    OnSave();
    return true;
  }
  return DialogBase::OnCommand(id);
}

// Returns nothing, which lets OnSave write "return Refuse(...)". The dialog stays open with the
// focus on the control to correct.
void CDlgTemplateInformation::Refuse(const QString& text, QWidget* focus) {
  MessageBox(text, "Error", MB_OK | MB_ICONWARNING);
  if (focus) focus->setFocus();
}

// All checks come before the type, slots, address and name are written, so a refusal leaves those
// as they were.
void CDlgTemplateInformation::OnSave() {
  VK_TRY
    if (!template_) return;
    const CTemplateType* type = type_->currentIndex() < 0 ? nullptr : types_.Find(type_->currentText().toStdString());
    if (!type) return Refuse("Device Type is blank.  Select a Device Type.", type_);
    if (ip_->IsBlank()) return Refuse("Device IP is blank.  Enter a Device IP.", ip_);
    const std::string typeName = type_->currentText().toStdString();
    uint32_t address = 0;
    ip_->GetAddress(address);
    const std::string ip = platform::net::HostOrderAddressText(address);
    std::string name = name_->text().toStdString();
    // A blank name becomes the type name before the name check, so the substitute is checked as
    // well.
    if (name.empty()) name = typeName;
    // A new template needs its ID here, as both checks below pass it to the manager.
    if (mode_ == 1) template_->SetID(CreateGUID());
    CVkDeviceTemplateManager& templates = *CVkDeviceTemplateManager::GetInstance();
    // Note the sense of the result: false refuses the address and true lets the save go on. The
    // name check below works the same way, but only for types that have a board type.
    if (!templates.IsIPConflict(ip, template_->GetID()))
      return Refuse("Device IP conflict. Please enter another one.", ip_);
    if (CVkDeviceTemplate::HasBoardType(typeName) &&
        !templates.IsDeviceNameConflict(name, template_->GetID(), typeName))
      return Refuse("Same device Name exists in the device list of Dorrin. Please enter another one.", name_);

    template_->SetType(typeName);
    template_->SetTotalSlots(type->totalSlots);
    // Carried from row to row: each split receives the board type the previous row returned,
    // starting with the template's own. The value left after the last row is the one stored.
    std::string boardType = template_->GetBoardType();
    for (int r = 0; r < report_->GetRecordCount(); ++r) {
      auto* row = dynamic_cast<CSlotRecord*>(report_->GetRecord(r));
      if (!row) continue;
      const CTemplateChoiceParts parts = SplitTemplateChoice(typeName, row->GetChoice(), boardType);
      boardType = parts.boardType;
      // Matched by slot number and not by row position, since BuildSlotRows may have left rows
      // out. With rows for slots 1 and 3 only, the second row updates slot 3.
      for (int32_t i = 0; i < template_->GetSlotCount(); ++i) {
        auto slot = template_->GetSlot(i);
        if (!slot || slot->GetSlotNum() != row->GetSlotNum()) continue;
        slot->SetMode(parts.mode);
        slot->SetVersion(parts.version);
        break;
      }
    }
    if (CVkDeviceTemplate::HasBoardType(typeName)) template_->SetBoardType(boardType);
    template_->SetIP(ip);
    template_->SetName(name);
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgTemplateInformation::OnSave()")
}

}  // namespace VkTemplate
