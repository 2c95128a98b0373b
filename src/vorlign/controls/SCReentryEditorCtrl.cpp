/*
 * Turns each edit the reentry editor reports into a queued change item. A hook hands itself, the
 * record, an attribute index and a pointer to the matching ReentryValues member to a shared
 * helper: texts go to QueueText, numbers to QueueNumber, a new record to QueueAdd. The hooks keep
 * no state between calls, and with a null record they queue nothing.
 */
#include "vorlign/controls/SCReentryEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

namespace VkControl {

namespace {

// The item's attributes, by the record field they carry: its first holds
// the 32-character name at offset 2 (the item labels it "Engineering
// Name"), its third the 8-character engineering name at offset 42 (labelled
// "Name").
constexpr size_t kReentryLongName = 0;
// The indices are positions in the item's attribute list and must follow its order; a further
// attribute needs an index here and its value member at the call.
constexpr size_t kReentryNickName = 1;
constexpr size_t kReentryEngName = 2;
constexpr size_t kReentrySrcNumber = 3;
constexpr size_t kReentryDestNumber = 4;

using ReentryValues = OnlineUpdateReentryValues;

}  // namespace

CSCReentryEditorCtrl::CSCReentryEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCReentryEditorCtrl::~CSCReentryEditorCtrl() = default;

// Index 0 goes with engName, not name, because the value members follow the item's labels;
// DoUpdateEngName is the mirror case with index 2. Index and member must change together, or the
// item would mark one attribute and carry the value of another.
void CSCReentryEditorCtrl::DoUpdateName(p2_com_reentry_data* record, const QString& oldName, const QString& newName) {
  VK_TRY
    if (record)
      entitychanges::QueueText<COnlineUpdateReentryItem>(*this, record, kReentryLongName, &ReentryValues::engName,
                                                         oldName, newName);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoUpdateName()")
}

void CSCReentryEditorCtrl::DoUpdateNickName(p2_com_reentry_data* record, const QString& oldName,
                                            const QString& newName) {
  VK_TRY
    if (record)
      entitychanges::QueueText<COnlineUpdateReentryItem>(*this, record, kReentryNickName, &ReentryValues::nickName,
                                                         oldName, newName);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoUpdateNickName()")
}

void CSCReentryEditorCtrl::DoUpdateEngName(p2_com_reentry_data* record, const QString& oldName,
                                           const QString& newName) {
  VK_TRY
    if (record)
      entitychanges::QueueText<COnlineUpdateReentryItem>(*this, record, kReentryEngName, &ReentryValues::name, oldName,
                                                         newName);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoUpdateEngName()")
}

// A change from 5 to 9 passes index 3, the srcNumber member, 5 and 9.
void CSCReentryEditorCtrl::DoUpdateSrcNumber(p2_com_reentry_data* record, int oldNumber, int newNumber) {
  VK_TRY
    if (record)
      entitychanges::QueueNumber<COnlineUpdateReentryItem>(*this, record, kReentrySrcNumber, &ReentryValues::srcNumber,
                                                           oldNumber, newNumber);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoUpdateSrcNumber()")
}

void CSCReentryEditorCtrl::DoUpdateDesNumber(p2_com_reentry_data* record, int oldNumber, int newNumber) {
  VK_TRY
    if (record)
      entitychanges::QueueNumber<COnlineUpdateReentryItem>(*this, record, kReentryDestNumber,
                                                           &ReentryValues::destNumber, oldNumber, newNumber);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoUpdateDesNumber()")
}

// A new record has no earlier values, so neither an attribute index nor an old and new pair is
// passed.
void CSCReentryEditorCtrl::DoAddReentry(p2_com_reentry_data* record) {
  VK_TRY
    if (record) entitychanges::QueueAdd<COnlineUpdateReentryItem>(*this, record);
  VK_CATCH_VOID("CSCReentryEditorCtrl::DoAddReentry()")
}

}  // namespace VkControl
