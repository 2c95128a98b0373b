/*
 * Turns each edit made in the tieline dialog into a tieline change item and queues it through the
 * entitychanges helpers, with this page passed as the pane. An edit handler passes on the tieline
 * the dialog is on, the number of the changed attribute, the member of TielineValues that holds
 * it, and the old and new values. The page keeps no state of its own here, so a handler relies on
 * GetCurrentTieline() still naming the edited tieline when it is called.
 */
#include "vorlign/controls/SCTielineEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

namespace VkControl {

namespace {

// The item's attributes.
constexpr size_t kTieName = 0;
// A number and its member pointer are paired by hand in the handlers: 1 goes with nickName and 2
// with engName. All these constants are size_t, so a mixed-up pair still compiles and marks the
// wrong attribute.
constexpr size_t kTieNickName = 1;
constexpr size_t kTieEngName = 2;
constexpr size_t kTieOutputLevel = 3;
constexpr size_t kTieOutputNumber = 4;
constexpr size_t kTieInputLevel = 5;
constexpr size_t kTieInputNumber = 6;

using TielineValues = OnlineUpdateTielineValues;

}  // namespace

CSCTielineEditorCtrl::CSCTielineEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCTielineEditorCtrl::~CSCTielineEditorCtrl() = default;

void CSCTielineEditorCtrl::DoUpdateEngName(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieEngName,
                                                       &TielineValues::engName, oldText, newText);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateEngName()")
}

void CSCTielineEditorCtrl::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieNickName,
                                                       &TielineValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateNickName()")
}

void CSCTielineEditorCtrl::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    entitychanges::QueueText<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieName, &TielineValues::name,
                                                       oldText, newText);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateName()")
}

// A level travels as an id together with its name, so two member pointers are passed, and both ids
// stand before both names. Changing level 2 "A" to level 5 "B" passes 2, 5, "A", "B". Old and new
// share a type, so the compiler does not notice a swap.
void CSCTielineEditorCtrl::DoUpdateOutputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                             const QString& newLevelName) {
  VK_TRY
    entitychanges::QueueNamed<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieOutputLevel,
                                                        &TielineValues::outputLevel, &TielineValues::outputLevelName,
                                                        oldLevelId, newLevelId, oldLevelName, newLevelName);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateOutputLev()")
}

void CSCTielineEditorCtrl::DoUpdateOutputNum(int oldNumber, int newNumber) {
  VK_TRY
    entitychanges::QueueNumber<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieOutputNumber,
                                                         &TielineValues::outputNumber, oldNumber, newNumber);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateOutputNum()")
}

void CSCTielineEditorCtrl::DoUpdateInputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                            const QString& newLevelName) {
  VK_TRY
    entitychanges::QueueNamed<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieInputLevel,
                                                        &TielineValues::inputLevel, &TielineValues::inputLevelName,
                                                        oldLevelId, newLevelId, oldLevelName, newLevelName);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateInputLev()")
}

void CSCTielineEditorCtrl::DoUpdateInputNum(int oldNumber, int newNumber) {
  VK_TRY
    entitychanges::QueueNumber<COnlineUpdateTielineItem>(*this, &GetCurrentTieline(), kTieInputNumber,
                                                         &TielineValues::inputNumber, oldNumber, newNumber);
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoUpdateInputNum()")
}

// No attribute and no old or new value go along, unlike in the edits above: the item is made from
// the current tieline alone, which must therefore already be the new one.
void CSCTielineEditorCtrl::DoAddTieline() {
  VK_TRY
    entitychanges::QueueAdd<COnlineUpdateTielineItem>(*this, &GetCurrentTieline());
  VK_CATCH_VOID("CSCTielineEditorCtrl::DoAddTieline()")
}

}  // namespace VkControl
