/*
 * Edits the alarm conditions on the parameters of connected cards. The constructor builds the
 * window and lists frames and cards; a card's parameter rows are made when it is first opened,
 * from its description and the stored definitions. OK and Apply go over the rows twice:
 * CheckParaValid stops at a condition without a message, then SetAlarmDefine replaces the
 * definitions of the opened cards and saves. Those definitions are shared with other threads and
 * touched only under LockAlarmDefinitions, while panes_ keeps alive the descriptions that rows
 * point into.
 */
#include "vorlign/alarms/ui/DlgAlarmDefine.h"

#include <map>
#include <set>
#include <string>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/alarms/ui/AlarmDialogLayout.h"
#include "vorlign/alarms/ui/VkAlarmNumberRecord.h"
#include "vorlign/alarms/ui/VkAlarmRootRecord.h"
#include "vorlign/alarms/ui/VkAlarmStringRecord.h"
#include "vorlign/alarms/ui/VkAlarmSwitchRecord.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkAlarm {

namespace {

// The tree column and the message keep the left alignment.
const alarmui::ColumnSpec kColumns[CDlgAlarmDefine::kColumnCount] = {
    {"Device", 100, Qt::AlignLeft},      {"ParaName", 80, Qt::AlignHCenter}, {"Para", 50, Qt::AlignHCenter},
    {"Condition", 40, Qt::AlignHCenter}, {"Value", 50, Qt::AlignHCenter},    {"Type", 50, Qt::AlignHCenter},
    {"Message", 150, Qt::AlignLeft},
};

// The type a parameter row starts with when no definition is stored for its code.
constexpr int32_t kMinor = 1;

// A stored definition as the rows show it.
struct StoredDefinition {
  // Kept as the stored text; AddSlotInfo turns it into the index the row's condition choice works
  // with.
  std::string op;
  int32_t type = 0;
  std::string value;
  std::string message;
};

// Gives null for a null record, a record of another class and a row of another kind, so callers
// can pass any child and skip what does not fit.
CVkAlarmConfigureRecord* RowOf(vkreport::ReportRecord* record, int32_t kind) {
  auto* row = dynamic_cast<CVkAlarmConfigureRecord*>(record);
  return row && row->GetRecordType() == kind ? row : nullptr;
}

// The online slots of a frame row: only the controller's card once the
// frame's slots are ready, else every online slot in child order.
CVkDeviceList SlotsOf(const CVkDevicePtr& device) {
  CVkDeviceList cards;
  auto frame = std::dynamic_pointer_cast<CVkFrame>(device);
  // A ready frame never falls back to its children: when its card is missing or not active, the
  // list stays empty and the frame gets no card rows.
  if (frame && frame->IsSlotsReady()) {
    if (auto card = frame->GetFrameSlot(); card && card->IsActive()) cards.push_back(card);
    return cards;
  }
  CVkDeviceList children;
  device->GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::Slot && child->IsActive()) cards.push_back(child);
  return cards;
}

}  // namespace

CDlgAlarmDefine::CDlgAlarmDefine(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgAlarmDefine");
  alarmui::SetupDialog(*this, "Alarm Configure", 473, 281);
  alarmui::AddButtons(*this, QRect(139, 262, 50, 14), QRect(215, 262, 50, 14), QRect(283, 262, 50, 14));
  OnInitDialog();
}

CDlgAlarmDefine::~CDlgAlarmDefine() {
  // The rows read the descriptions: they go first.
  if (report_) report_->ResetContent();
}

bool CDlgAlarmDefine::OnInitDialog() {
  VK_TRY
    report_ = alarmui::CreateReport(*this);
    report_->SetNotifyReceiver(this);
    alarmui::AddColumns(*report_, kColumns, kColumnCount, false);
    AddFrameInfo();
    report_->Populate();
    return true;
  VK_CATCH_RETURN("CDlgAlarmDefine::OnInitDialog()", true)
}

void CDlgAlarmDefine::AddFrameInfo() {
  VK_TRY
    CVkDeviceUIInterfaceManager& ui = UIInterfaces();
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      // Passed over are empty entries, devices that are not frames, deleted ones and those without
      // a valid connection. The list is read once, so a frame that connects later is not added to
      // an open dialog.
      if (!device || device->GetDeviceType() != DeviceType::Frame || device->IsDeleted() ||
          !device->IsConnectionValid())
        continue;
      auto* frameRow = report_->AddRecord(std::make_unique<CVkAlarmRootRecord>(
          ALARM_RECORD_DEVICE, ui.For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName)));
      frameRow->SetDevice(device);
      for (const CVkDevicePtr& slot : SlotsOf(device)) {
        auto* slotRow = frameRow->AddChild(std::make_unique<CVkAlarmRootRecord>(
            ALARM_RECORD_SLOT, ui.For(slot).Call(&CVkDeviceUIInterface::GetDeviceShowName)));
        slotRow->SetDevice(slot);
        // Not loaded means more than not shown: CheckParaValid and SetAlarmDefine skip such a
        // card, so the definitions of a card nobody opened stay as they are.
        slotRow->SetLoaded(false);
        // A placeholder, so that the slot row can be opened.
        slotRow->AddChild(std::make_unique<CVkAlarmRootRecord>(ALARM_RECORD_DEVICE, std::string()));
      }
      frameRow->SetExpanded(true);
    }
  VK_CATCH_VOID("CDlgAlarmDefine::AddFrameInfo()")
}

platform::LRESULT CDlgAlarmDefine::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.code == vkreport::REPORT_NM_ROWEXPANDED) OnReportRowExpandChanged(notify.record);
  return 0;
}

void CDlgAlarmDefine::OnReportRowExpandChanged(vkreport::ReportRecord* row) {
  VK_TRY
    auto* slotRow = dynamic_cast<CVkAlarmRootRecord*>(row);
    // Collapsing a row, opening a frame and opening a card a second time all end here. Reloading a
    // loaded card would throw away what the user has typed into its rows.
    if (!slotRow || !slotRow->IsExpanded() || slotRow->GetRecordType() != ALARM_RECORD_SLOT || slotRow->IsLoaded())
      return;
    // Takes out the placeholder, which would otherwise stand above the parameters.
    slotRow->RemoveChildren();
    if (AddSlotInfo(slotRow->GetDevice(), slotRow)) {
      // Set only after success, so a card whose rows could not be built is never taken for one
      // whose conditions were all cleared.
      slotRow->SetLoaded(true);
      report_->Populate();
    }
  VK_CATCH_VOID("CDlgAlarmDefine::OnReportRowExpandChanged()")
}

bool CDlgAlarmDefine::AddSlotInfo(const CVkDevicePtr& slot, CVkAlarmRootRecord* slotRow) {
  VK_TRY
    if (!slot || !slotRow) return false;
    std::shared_ptr<VkBDXData::CVkBDXPane> pane = slot->GetBDXPane();
    if (!pane) return false;
    // Switch rows get a bare pointer to a content object of this description, so the dialog holds
    // a share of it for as long as the rows exist.
    panes_.push_back(pane);

    const CVkBoardBDXAlarm* bdx = slot->GetBaordBDXAlarm();
    if (bdx && bdx->GetAlarmDataCount() > 0)
      slotRow->AddChild(std::make_unique<CVkAlarmRootRecord>(ALARM_RECORD_BDX_GROUP, "BDX Alarm"))->SetExpanded(true);

    // Other threads judge reports against the definitions: copied out under their lock.
    std::map<std::string, StoredDefinition> stored;
    // Definitions are filed by frame and then by card, so the parent's GUID is needed as well. A
    // card without a parent finds none, and its rows show the starting values.
    const CVkDevicePtr parent = slot->GetParent();
    const std::string frameId = parent ? parent->GetGUID() : std::string();
    const std::string slotId = slot->GetGUID();
    {
      // The guard ends with this block. Only text and numbers leave it, so the rows below are
      // built without holding up the other threads.
      auto guard = LockAlarmDefinitions();
      CVkFrameAlarm* frame = parent ? CVkAlarmDataManager::GetInstance()->GetFrameAlarm(frameId) : nullptr;
      const CVkBoardAlarm* board = frame ? frame->GetBoardAlarm(slotId) : nullptr;
      // A missing frame or board record leaves the pointer null and the loop does not run. As
      // emplace keeps an existing key, a code stored first with value 5 and again with value 9 is
      // shown with 5.
      for (int32_t i = 0; board && i < board->GetAlarmDataCount(); ++i) {
        const CVkAlarmData* d = board->GetAlarmData(i);
        // The first definition of a code counts.
        if (d)
          stored.emplace(d->GetWenName(),
                         StoredDefinition{d->GetOperator(), d->GetType(), d->GetValue(), d->GetMessage()});
      }
    }

    std::set<std::string> listed;
    for (int i = 0; i < pane->GetContentCount(); ++i) {
      VkBDXData::CVkBDXContent* content = nullptr;
      if (!pane->GetContent(i, content) || !content) continue;
      const std::string code = content->GetWenName();
      // One row per code: contents without a code and local parameters are left out, and insert
      // reports false for a code already listed. If two contents share a code, the first decides
      // the kind of row.
      if (code.empty() || VkBDXData::IsLocalPara(code) || !listed.insert(code).second) continue;
      const std::string name = pane->GetControlNames(code);
      int32_t condition = 0;
      int32_t type = kMinor;
      std::string value;
      std::string message;
      if (auto it = stored.find(code); it != stored.end()) {
        condition = VkBDXData::CVkConditionTool::GetOperatorIndex(it->second.op);
        type = it->second.type;
        value = it->second.value;
        message = it->second.message;
      }
      const auto* number = dynamic_cast<const VkBDXData::CVkBDXControlContent*>(content);
      const auto* choices = dynamic_cast<const VkBDXData::CVkBDXSwitcheContent*>(content);
      // The type tag and the actual class must agree before the format or the choices are used;
      // whatever fits neither pair becomes a plain text row.
      if (content->GetType() == VkBDXData::BDX_CONTENT_CONTROL && number)
        slotRow->AddChild(
            std::make_unique<CVkAlarmNumberRecord>(name, code, condition, type, message, value, number->GetFormat()));
      else if (content->GetType() == VkBDXData::BDX_CONTENT_SWITCH && choices)
        slotRow->AddChild(std::make_unique<CVkAlarmSwitchRecord>(name, code, condition, type, message, value, choices));
      else
        slotRow->AddChild(std::make_unique<CVkAlarmStringRecord>(name, code, condition, type, message, value));
    }
    slotRow->SetExpanded(true);
    return true;
  VK_CATCH_RETURN("CDlgAlarmDefine::AddSlotInfo()", false)
}

bool CDlgAlarmDefine::CheckParaValid() {
  VK_TRY
    for (int i = 0; i < report_->GetRecordCount(); ++i) {
      CVkAlarmConfigureRecord* frameRow = RowOf(report_->GetRecord(i), ALARM_RECORD_DEVICE);
      if (!frameRow) continue;
      for (int j = 0; j < frameRow->GetChildCount(); ++j) {
        CVkAlarmConfigureRecord* slotRow = RowOf(frameRow->GetChild(j), ALARM_RECORD_SLOT);
        // Rows of a card that was never opened hold nothing the user could have entered.
        if (!slotRow || !slotRow->IsLoaded()) continue;
        for (int k = 0; k < slotRow->GetChildCount(); ++k) {
          auto* row = dynamic_cast<CVkAlarmFieldRecord*>(RowOf(slotRow->GetChild(k), ALARM_RECORD_PARAMETER));
          // A row without a condition will not be stored, so it may lack a message.
          if (!row || row->GetCondition().empty() || !row->GetMessage().empty()) continue;
          MessageBox("The message field is empty.", QString(), MB_OK);
          // Both parents are opened first, since the user may have collapsed them and the focused
          // row has to be visible. Only the first such row is reported at a time.
          frameRow->SetExpanded(true);
          slotRow->SetExpanded(true);
          report_->SetFocusedRecord(row);
          report_->setFocus();
          return false;
        }
      }
    }
    return true;
  VK_CATCH_RETURN("CDlgAlarmDefine::CheckParaValid()", false)
}

// Works in two phases: collect everything from the rows into local lists, then take the lock and
// swap them in, which keeps the locked time short.
void CDlgAlarmDefine::SetAlarmDefine() {
  VK_TRY
    struct Board {
      std::string slotId;
      std::vector<std::unique_ptr<CVkAlarmData>> definitions;
    };
    struct Frame {
      std::string frameId;
      std::vector<Board> boards;
    };
    // The rows are read first; the lists change only under the lock.
    std::vector<Frame> frames;
    for (int i = 0; i < report_->GetRecordCount(); ++i) {
      auto* frameRow = dynamic_cast<CVkAlarmRootRecord*>(RowOf(report_->GetRecord(i), ALARM_RECORD_DEVICE));
      if (!frameRow || !frameRow->GetDevice()) continue;
      Frame frame{frameRow->GetDevice()->GetGUID(), {}};
      for (int j = 0; j < frameRow->GetChildCount(); ++j) {
        auto* slotRow = dynamic_cast<CVkAlarmRootRecord*>(RowOf(frameRow->GetChild(j), ALARM_RECORD_SLOT));
        if (!slotRow || !slotRow->IsLoaded() || !slotRow->GetDevice()) continue;
        Board board{slotRow->GetDevice()->GetGUID(), {}};
        for (int k = 0; k < slotRow->GetChildCount(); ++k) {
          auto* row = dynamic_cast<CVkAlarmFieldRecord*>(RowOf(slotRow->GetChild(k), ALARM_RECORD_PARAMETER));
          if (!row) continue;
          const std::string condition = row->GetCondition();
          // Clearing the condition is how a definition is removed: the row is left out here and
          // the board's old list is emptied below.
          if (condition.empty()) continue;
          auto definition = std::make_unique<CVkAlarmData>(row->GetPara());
          definition->SetType(row->GetType());
          definition->SetOperator(condition);
          definition->SetValue(row->GetValue());
          definition->SetMessage(row->GetMessage());
          board.definitions.push_back(std::move(definition));
        }
        // Added even with no definitions. A card that had three conditions, all cleared by the
        // user, arrives as an empty list, and that is what makes the three go away.
        frame.boards.push_back(std::move(board));
      }
      // A frame with no opened card is left out, so no record is asked for on its account.
      if (!frame.boards.empty()) frames.push_back(std::move(frame));
    }

    CVkAlarmDataManager* manager = CVkAlarmDataManager::GetInstance();
    auto guard = LockAlarmDefinitions();
    for (Frame& frame : frames) {
      CVkFrameAlarm* frameRecord = manager->AddFrameAlarm(frame.frameId);
      if (!frameRecord) continue;
      for (Board& board : frame.boards) {
        CVkBoardAlarm* boardRecord = frameRecord->AddBoardAlarm(board.slotId);
        if (!boardRecord) continue;
        // The list is replaced, not merged: afterwards the board holds exactly the rows that had a
        // condition, in row order.
        boardRecord->ClearAlarmData();
        for (auto& definition : board.definitions) boardRecord->AppendAlarmData(std::move(definition));
      }
    }
    // Still under the guard, so the saved definitions cannot change halfway through the writing.
    manager->WriteAlarmDefine();
  VK_CATCH_VOID("CDlgAlarmDefine::SetAlarmDefine()")
}

void CDlgAlarmDefine::OnButtonApply() {
  VK_TRY
    if (CheckParaValid()) SetAlarmDefine();
  VK_CATCH_VOID("CDlgAlarmDefine::OnButtonApply()")
}

// IDC_APPLY has to equal alarmui::kApplyId, the id AddButtons gives the button; both are 1034.
// Other ids go to the base class.
bool CDlgAlarmDefine::OnCommand(int id) {
  if (id == IDC_APPLY) {
    OnButtonApply();
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

void CDlgAlarmDefine::OnOK() {
  VK_TRY
    if (!CheckParaValid()) return;
    SetAlarmDefine();
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgAlarmDefine::OnOK()")
}

}  // namespace VkAlarm
