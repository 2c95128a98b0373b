/*
 * Runs the protocol session with one system controller of a redundant pair. Received messages go
 * through a sorted dispatch table to handlers, which store records in this object, the pair's maps
 * or the pair's configuration model. Fetching is a chain: a queue holds step codes, a step sends
 * its request, and the reply or refusal takes the next code. The handshake waits on that chain,
 * and fetchState_ tells awaited replies from unrequested ones. A committed online update is
 * followed separately, by counted pings and commit answers per connection. Separate locks guard
 * the queue, the records, the delivery state and the handshake flags.
 */
#include "vorlign/devices/VkSystemController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "corvane/model/P2StatusRecords.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"
#include "vkshared/P2SubInfo.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiExecutor.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace {

// Model names of the controller model codes.
constexpr const char* kControllerModelNames[] = {"Unknown", "Any", "Saltor 2000", "Frame", "Master"};

// The destination and destination-source status a status-change notification
// carries behind its three words.
constexpr size_t kEmbeddedStatusSize = 108;
// The 16-bit id a status or configuration record begins with.
constexpr size_t kRecordId = 0;

// Classes 9 and 13 share the longer fetch queue with the board steps, the smaller notification
// mask and the partner-based test in IsSingle.
bool IsSmallClass(int entityClass) { return entityClass == 9 || entityClass == 13; }

// The first small-scale I/O board below the device.
CVkDevicePtr FirstChassisBoard(const CVkDevicePtr& device) {
  // A null device is accepted, so callers can pass the result of a parent lookup that found
  // nothing.
  if (!device) return nullptr;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetDeviceType() == DeviceType::SSSCSubBoard) return child;
  return nullptr;
}

// Returns false without posting when the handle is 0 or the window is already gone, so callers
// need not test the handle first.
bool PostToWindow(platform::HWND window, uint32_t msg) {
  if (window == 0 || !platform::IsWindow(window)) return false;
  return platform::PostMessage(window, msg, 0, 0);
}

}  // namespace

// --- construction ------------------------------------------------------------------------

CVkSystemController::CVkSystemController() { SetDeviceType(DeviceType::SystemController); }

CVkSystemController::~CVkSystemController() = default;

void CVkSystemController::SetTickSource(TickSource ticks) {
  std::lock_guard<std::mutex> g(injectLock_);
  ticks_ = std::move(ticks);
}

// Milliseconds cut to 32 bits, so the value wraps after about 49.7 days. Use it for unsigned
// differences, not for ordering: from 0xFFFFFF00 to 0x00000100 the subtraction still gives 0x200,
// which is 512 ms.
uint32_t CVkSystemController::Ticks() const {
  TickSource ticks;
  {
    // The source is copied under the lock and called outside it, so an injected clock does not run
    // while injectLock_ is held.
    std::lock_guard<std::mutex> g(injectLock_);
    ticks = ticks_;
  }
  const auto since = platform::clock::SteadyNow(ticks).time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// --- dispatch ---------------------------------------------------------------------------

const std::vector<CVkSystemController::DispatchEntry>& CVkSystemController::DispatchTable() {
  using C = CVkSystemController;
  // The entries must stay in ascending order of message type, because Dispatch finds them by
  // binary search. An entry out of order can make its own handler or a neighbour's unreachable
  // without any error.
  static const std::vector<DispatchEntry> table = {
      {P2Msg::Ack, &C::HandleAck, "HandleAck"},
      {P2Msg::Nak, &C::HandleNak, "HandleNak"},
      {P2Msg::PresentSubInfo, &C::HandlePresentSubInfo, "HandlePresentSubInfo"},
      {P2Msg::PresentSig, &C::HandlePresentSignature, "HandlePresentSignature"},
      {P2Msg::InitBulkConfig, &C::HandleInitBulkConfig, "HandleInitBulkConfig"},
      {P2Msg::TransmitBulkConfig, &C::HandleTransmitBulkConfig, "HandleTransmitBulkConfig"},
      {P2Msg::PresentAllDestStat, &C::HandlePresentAllDestStatus, "HandlePresentAllDestStatus"},
      {P2Msg::PresentDestStat, &C::HandlePresentDestStatus, "HandlePresentDestStatus"},
      {P2Msg::PresentSubentityStat, &C::HandleSubStatusDataPresent, "HandleSubStatusDataPresent"},
      {P2Msg::StatChangeNotify, &C::HandleStatChangeNotify, "HandleStatChangeNotify"},
      {P2Msg::FlashTransferAccept, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::FlashImageReceived, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::FlashBurnCmpld, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::FlashBurnFailed, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::FlashChunkAck, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::FlashChunkNak, &C::ForwardFlashReply, "ForwardFlashReply"},
      {P2Msg::RequestPing, &C::HandleRequestPing, "HandleRequestPing"},
      {P2Msg::PresentDstSrcStat, &C::HandlePresentDstSrcStatus, "HandlePresentDstSrcStatus"},
      {P2Msg::PresentAllDstSrcStat, &C::HandlePresentAllDstSrcStatus, "HandlePresentAllDstSrcStatus"},
      {P2Msg::PresentDestColl, &C::HandlePresentDestCollection, "HandlePresentDestCollection"},
      {P2Msg::PresentSrcColl, &C::HandlePresentSrcCollection, "HandlePresentSrcCollection"},
      {P2Msg::PresentLevelColl, &C::HandlePresentLevelCollection, "HandlePresentLevelCollection"},
      {P2Msg::PresentReentryColl, &C::HandlePresentReentryCollection, "HandlePresentReentryCollection"},
      {P2Msg::PresentPanelStatColl, &C::HandlePresentPanelStatusCollection, "HandlePresentPanelStatusCollection"},
      {P2Msg::PresentNetParams, &C::HandlePresentNetParamsReply, "HandlePresentNetParamsReply"},
      {P2Msg::PresentSalvoGroupColl, &C::HandlePresentSalvoGroupCollection, "HandlePresentSalvoGroupCollection"},
      {P2Msg::PresentSalvoEntriesByGroup, &C::HandlePresentSalvoEntries, "HandlePresentSalvoEntries"},
      {P2Msg::PresentSfpStat, &C::HandleBoardSfpDataPresent, "HandleBoardSfpDataPresent"},
      {P2Msg::PresentBoardData, &C::HandleBoardDataPresent, "HandleBoardDataPresent"},
      {P2Msg::PresentBoardParamData, &C::HandleBoardParamDataPresent, "HandleBoardParamDataPresent"},
      {P2Msg::RequestAnnounce, &C::HandleRequestAnnounce, "HandleRequestAnnounce"},
      {P2Msg::PresentAlias, &C::HandlePresentAlias, "HandlePresentAlias"},
      {P2Msg::PresentSortNamesState, &C::HandlePresentSortNamesState, "HandlePresentSortNamesState"},
      {P2Msg::PresentPairControllerStatus, &C::HandlePresentPairControllerStatus, "HandlePresentPairControllerStatus"},
      {P2Msg::PresentAutoSwitchOver, &C::HandlePresentAutoSwitchOver, "HandlePresentAutoSwitchOver"},
      {P2Msg::ControllerEventReport, &C::HandleControllerEventReport, "HandleControllerEventReport"},
  };
  return table;
}

// The base class handles each message first. Then the handshake is told that the controller is
// alive, a ping answer is checked against an awaited commit, and the message is dispatched now or
// once the pair's model is in place.
void CVkSystemController::HandleRecvMsg(const P2MessageHeader* message) {
  if (message == nullptr) return;
  CVkP2Controller::HandleRecvMsg(message);
  VK_TRY
    if (initializing_.load()) {
      // Any message counts as a sign of life here, including one with no handler.
      // InitializeController measures silence, not the total time of the handshake.
      SignalInit(messageSeen_);
      if (CVkWorkSpace::GetInstance()->IsAppClosing()) return;
    }
    const uint32_t type = message->Type();
    // This ping answer may be the one a commit waits for, so the delivery is looked at now instead
    // of at the next timed check.
    if (type == P2Msg::PresentPing) CheckDelivery();
    // A message for the model that comes while the pair's new model is on
    // its way to the UI thread is handled once it is in place, in order.
    std::shared_ptr<CVkHASystemcontroller> pair = FillsModel(type) ? GetPair() : nullptr;
    if (pair && pair->IsModelOnItsWay()) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(message);
      // The message is copied whole, header and payload, because the deferred call runs after this
      // callback has returned and must not depend on the receive buffer. The lambda shares
      // ownership of the copy and holds the controller weakly.
      auto frame = std::make_shared<std::vector<uint8_t>>(bytes, bytes + P2_HEADER_SIZE + message->Length());
      std::weak_ptr<CVkDevice> weak = weak_from_this();
      pair->RunWhenModelInPlace([weak, frame] {
        if (auto self = std::static_pointer_cast<CVkSystemController>(weak.lock()))
          self->Dispatch(*reinterpret_cast<const P2MessageHeader*>(frame->data()));
      });
      return;
    }
    Dispatch(*message);
  VK_CATCH_VOID("CVkSystemController::HandleRecvMsg()")
}

// Lists the types whose handlers write into the configuration model. A new handler that goes
// through ApplyToModel belongs here too, otherwise its message can arrive before the new model is
// in place and be applied to the wrong one or dropped. Salvo groups are not listed since they go
// to a map of the pair.
bool CVkSystemController::FillsModel(uint32_t type) {
  switch (type) {
    case P2Msg::PresentAllDestStat:
    case P2Msg::PresentDestStat:
    case P2Msg::StatChangeNotify:
    case P2Msg::PresentDstSrcStat:
    case P2Msg::PresentAllDstSrcStat:
    case P2Msg::PresentDestColl:
    case P2Msg::PresentSrcColl:
    case P2Msg::PresentLevelColl:
    case P2Msg::PresentReentryColl:
    case P2Msg::PresentPanelStatColl:
    case P2Msg::PresentSalvoEntriesByGroup:
      return true;
    default:
      return false;
  }
}

void CVkSystemController::Dispatch(const P2MessageHeader& message) {
  VK_TRY
    const uint32_t type = message.Type();
    const auto& table = DispatchTable();
    // lower_bound gives the first entry not below the type, so the equality test behind it is what
    // rejects unknown types. Those are ignored without an answer.
    auto it = std::lower_bound(table.begin(), table.end(), type,
                               [](const DispatchEntry& e, uint32_t t) { return e.type < t; });
    if (it == table.end() || it->type != type) return;
    const auto* payload = reinterpret_cast<const uint8_t*>(&message) + P2_HEADER_SIZE;
    (this->*(it->handler))(message, payload, message.Length());
  VK_CATCH_VOID("CVkSystemController::HandleRecvMsg()")
}

// --- delivery of an online update -------------------------------------------------------------

void CVkSystemController::BeginUpdateBatch() {
  // A commit still awaited from an earlier update is reported as not delivered before the batch
  // fields are reset. This and the ping come before the lock is taken, as EndDelivery locks
  // deliveryLock_ itself.
  EndDelivery(false);
  // Answered before any answer to the batch's messages: what comes before
  // its answer belongs to messages written earlier.
  const uint64_t fence = SendCountedPing();
  std::lock_guard<std::mutex> g(deliveryLock_);
  batchOpen_ = true;
  batchAnswers_.clear();
  fencePing_ = fence;
  fenceSeen_ = false;
  firstAfterFence_ = 0;
}

// Closes the batch without touching an awaited commit. Answers that come later are no longer
// recorded, because RecordUpdateAnswer tests batchOpen_.
void CVkSystemController::CancelUpdateBatch() {
  std::lock_guard<std::mutex> g(deliveryLock_);
  batchOpen_ = false;
  batchAnswers_.clear();
}

// Call with deliveryLock_ held. It marks how many answers were recorded before the fence ping was
// answered: with two stale answers in the list when the fence is first seen, firstAfterFence_
// becomes 2 and EndDelivery drops those two. A fence of 0 means that no ping can be matched, and
// nothing is marked.
void CVkSystemController::NoteFence() {
  if (fenceSeen_ || fencePing_ == 0 || GetPingAnswers() < fencePing_) return;
  fenceSeen_ = true;
  firstAfterFence_ = batchAnswers_.size();
}

void CVkSystemController::RecordUpdateAnswer(uint32_t type, bool refused, uint32_t cause) {
  std::lock_guard<std::mutex> g(deliveryLock_);
  if (!batchOpen_) return;
  // The fence is looked at before the new answer is added, so that this answer falls behind the
  // mark when the fence has already been answered.
  NoteFence();
  batchAnswers_.push_back(UpdateAnswer{type, refused, cause});
}

// Sends the commit and remembers who wants its outcome. A negative result means that the commit
// was not written and done will not be called; with 0, done is posted to the UI thread later. It
// may be called twice, first with late set and then with the final outcome.
int CVkSystemController::SendCommitAwaitingDelivery(DeliveryDone done) {
  VK_TRY
    // A commit still awaited is lost; the batch written for this one stays.
    EndDelivery(false, true);
    const uint64_t epoch = GetConnectionEpoch();
    uint64_t commit = 0;
    {
      // Counted before it is written: its answer may come before the write returns.
      std::lock_guard<std::mutex> g(deliveryLock_);
      // Commits are numbered per connection, since a new connection brings no answers to commits
      // written on the old one. The first commit of an epoch resets the counters and becomes
      // number 1.
      if (commitEpoch_ != epoch) {
        commitEpoch_ = epoch;
        commitsWritten_ = 0;
        commitAcks_ = 0;
        refusedCommit_ = 0;
      }
      commit = ++commitsWritten_;
    }
    const int sent = SendP2TCPMessage(P2Message::Create(P2Msg::CommitConfig, 0));
    if (sent < 0) {
      std::lock_guard<std::mutex> g(deliveryLock_);
      // The number is given back only if the connection is the same and no other commit was
      // numbered meanwhile. Otherwise the answers that follow would be counted against the wrong
      // commit.
      if (commitEpoch_ == epoch && commitsWritten_ == commit) --commitsWritten_;
      return sent;
    }
    // Written behind the commit: its answer shows the commit was read.
    const uint64_t ping = SendCountedPing();
    {
      std::lock_guard<std::mutex> g(deliveryLock_);
      awaited_ = AwaitedCommit{std::move(done), ping, commit, epoch, Ticks()};
      // The refusal may have arrived between the write and this point, when awaited_ did not exist
      // yet. OnCommitAnswered left its number in refusedCommit_ for this comparison.
      awaited_->refused = commitEpoch_ == epoch && refusedCommit_ == commit;
    }
    // The answer may also have come before awaited_ was set, in which case no later message would
    // trigger a check, so one is made here before the timer starts.
    CheckDelivery();
    ScheduleDeliveryCheck();
    return 0;
  VK_CATCH_RETURN("CVkSystemController::SendCommitAwaitingDelivery()", E_FAIL)
}

// Matches answers to commits by counting. If commits 1 and 2 were written, the first answer raises
// commitAcks_ to 1 and leaves a wait for commit 2 open; the second answer completes it. This
// relies on the controller answering commits in the order they were written.
void CVkSystemController::OnCommitAnswered(bool refused) {
  {
    std::lock_guard<std::mutex> g(deliveryLock_);
    if (commitEpoch_ != GetConnectionEpoch()) return;
    ++commitAcks_;
    if (refused) refusedCommit_ = commitAcks_;
    if (refused && awaited_ && awaited_->commit == commitAcks_) awaited_->refused = true;
  }
  // Called after the lock is released, because CheckDelivery takes deliveryLock_ itself.
  CheckDelivery();
}

bool CVkSystemController::IsDeliveryAwaited() const {
  std::lock_guard<std::mutex> g(deliveryLock_);
  return awaited_.has_value();
}

// Decides whether the awaited commit is settled. On the same connection, either its own answer or
// the answer to the ping written behind it proves delivery. A changed or closed connection ends
// the wait as not delivered. A mere timeout is reported once and the wait goes on.
void CVkSystemController::CheckDelivery() {
  VK_TRY
    uint64_t ping = 0;
    uint64_t epoch = 0;
    uint32_t start = 0;
    bool acknowledged = false;
    bool lateTold = false;
    {
      std::lock_guard<std::mutex> g(deliveryLock_);
      // The awaited fields are copied out under the lock, as the connection queries and
      // EndDelivery below run without it.
      if (!awaited_) return;
      ping = awaited_->ping;
      epoch = awaited_->epoch;
      start = awaited_->start;
      acknowledged = commitAcks_ >= awaited_->commit;
      lateTold = awaited_->lateTold;
    }
    // Answers of this connection only; a ping that was not written has none.
    const bool sameConnection = GetConnectionEpoch() == epoch && IsConnectionValid() != 0;
    if (sameConnection && (acknowledged || (ping != 0 && GetPingAnswers() >= ping))) {
      EndDelivery(true);
    } else if (!sameConnection) {
      EndDelivery(false);
    } else if (!lateTold && Ticks() - start >= kDeliveryTimeoutMs) {
      // The controller may still take the commit: a late answer is its outcome.
      DeliveryDone told;
      {
        std::lock_guard<std::mutex> g(deliveryLock_);
        // Tested again because the lock was released in between: another thread may have ended the
        // wait or already reported the delay.
        if (!awaited_ || awaited_->lateTold) return;
        awaited_->lateTold = true;
        // The callback is copied and not moved, since it is needed again when the real outcome
        // arrives.
        told = awaited_->done;
      }
      CommitOutcome late;
      late.late = true;
      if (told) UiExecutor().Post([told = std::move(told), late] { told(late); });
    }
  VK_CATCH_VOID("CVkSystemController::CheckDelivery()")
}

void CVkSystemController::ScheduleDeliveryCheck() {
  // One check runs at a time, whoever else looks meanwhile.
  if (deliveryCheckScheduled_.exchange(true)) return;
  std::weak_ptr<CVkDevice> weak = weak_from_this();
  RunAfterDelay(kDeliveryCheckMs, [weak] {
    auto self = std::dynamic_pointer_cast<CVkSystemController>(weak.lock());
    if (!self) return;
    // The flag is cleared before the check, so a commit sent during the check can schedule its own
    // timer. The exchange at the top keeps that from leading to two timers side by side.
    self->deliveryCheckScheduled_ = false;
    self->CheckDelivery();
    if (self->IsDeliveryAwaited()) self->ScheduleDeliveryCheck();
  });
}

// Ends the wait and posts the outcome to the UI thread. The first caller takes awaited_ away under
// the lock, so a second one finds nothing and the final outcome is reported once. With keepBatch
// the recorded answers stay for the commit about to be sent.
void CVkSystemController::EndDelivery(bool delivered, bool keepBatch) {
  DeliveryDone done;
  CommitOutcome outcome;
  outcome.delivered = delivered;
  {
    std::lock_guard<std::mutex> g(deliveryLock_);
    if (!awaited_) return;
    done = std::move(awaited_->done);
    // A refusal is reported only for a delivered commit; when the connection was lost,
    // commitRefused stays false whatever was noted.
    outcome.commitRefused = delivered && awaited_->refused;
    awaited_.reset();
    if (!keepBatch) {
      // Every answer to the batch came before the one that showed the commit
      // read. A controller that never answers the fence ping leaves them all.
      NoteFence();
      if (fenceSeen_)
        batchAnswers_.erase(batchAnswers_.begin(),
                            batchAnswers_.begin() + static_cast<std::ptrdiff_t>(firstAfterFence_));
      // The answers are handed over only on delivery. After a lost connection the list may be
      // incomplete, and it is discarded.
      if (delivered) outcome.answers = std::move(batchAnswers_);
      batchAnswers_.clear();
      batchOpen_ = false;
    }
  }
  if (done) UiExecutor().Post([done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
}

// --- Ack and Nak ----------------------------------------------------------------------------

void CVkSystemController::HandleAck(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const uint32_t acknowledged = platform::PayloadReader(p, n).BE32(P2Answer::kType);
  // Commit answers go to OnCommitAnswered and are kept out of the batch, which holds the answers
  // to the messages written before the commit.
  if (acknowledged != P2Msg::CommitConfig) RecordUpdateAnswer(acknowledged, false, 0);
  switch (acknowledged) {
    case P2Msg::CommitConfig:
      OnCommitAnswered(false);
      break;
    case P2Msg::InitBulkConfig:
      TransmitConfiguration();
      break;
    case P2Msg::TransmitBulkConfig:
      OnConfigurationDownloaded();
      break;
    case P2Msg::UnpairControllers: {
      if (!IsRedundantController()) break;
      CVkDevicePtr pair = GetParent();
      if (!pair) break;
      // Disconnecting the pair closes this very connection and stops the
      // pair's worker: not inside this receive callback.
      std::thread worker = platform::StartThread("System controller unpair", [pair] {
        // The thread holds the pair by a shared pointer, so the pair outlives its own disconnect,
        // and the main frame is told after that has finished.
        pair->Disconnect();
        PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, pair);
      });
      worker.detach();
      break;
    }
    default:
      break;
  }
}

// Handles a refusal according to the request it names. For requests of the fetch queue it must
// start the next step just as a reply would, otherwise the chain stops and the handshake runs into
// its silence timeout.
void CVkSystemController::HandleNak(const P2MessageHeader& m, const uint8_t* p, uint32_t n) {
  const platform::PayloadReader payload(p, n);
  const uint32_t refused = payload.BE32(P2Answer::kType);
  const uint32_t cause = payload.BE32(P2Answer::kCause);
  if (refused != P2Msg::CommitConfig) RecordUpdateAnswer(refused, true, cause);
  switch (refused) {
    case P2Msg::CommitConfig:
      OnCommitAnswered(true);
      break;
    case P2Msg::RequestSubInfo:
      // Without extended fetch the handshake counts as successful even though the sub information
      // was refused. Otherwise the queue simply goes on.
      if (!SupportsExtendedFetch())
        FinishInitialization(true);
      else
        RunNextRequest();
      break;
    case P2Msg::RequestAllDestStat:
    case P2Msg::RequestAllDstSrcStat:
    case P2Msg::RequestDestColl:
    case P2Msg::RequestSrcColl:
    case P2Msg::RequestLevelColl:
    case P2Msg::RequestReentryColl:
    case P2Msg::RequestPanelStatColl:
    case P2Msg::RequestSfpStat:
    case P2Msg::RequestBoardData:
    case P2Msg::RequestBoardParamData:
    case P2Msg::PresentSortNamesState:
    case P2Msg::RequestPairControllerStatus:
    // A controller that does not know the sort-names or network-parameter
    // request refuses it; the queue moves on as for every other code.
    case P2Msg::RequestSortNamesState:
    case P2Msg::RequestNetParams:
      RunNextRequest();
      break;
    case P2Msg::RequestBulkConfig:
    case 282:
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to upload configuration from device. Erro cause: %d",
                                        static_cast<int>(cause));
      FailUpload();
      break;
    case P2Msg::InitBulkConfig:
    case P2Msg::TransmitBulkConfig:
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to download configuration. Erro cause: %d",
                                        static_cast<int>(cause));
      FailDownload();
      break;
    case P2Msg::RequestSubentityStat:
      // During the handshake this refusal ends it successfully, as the reply would. Afterwards the
      // views are refreshed instead, and the queue moves only if the refused request was its own.
      if (initializing_.load()) {
        FinishInitialization(true);
      } else {
        CVkDevicePtr pair = GetParent();
        CVkDevicePtr chassis = pair ? pair->GetParent() : nullptr;
        if (pair) PostStatChangeNotify(pair, SC_REFRESH_GENERAL, 0, 0);
        if (chassis) PostStatChangeNotify(chassis, SC_REFRESH_GENERAL, 0, 0);
        if (CVkDevicePtr board = FirstChassisBoard(chassis)) PostStatChangeNotify(board, SC_REFRESH_GENERAL, 0, 0);
        // The queue's own request (state 9) was refused: go on with the
        // next code rather than wait for a reply that never comes.
        int awaited = 9;
        // State 9 is exchanged for 0 in one step, so the refusal and a reply on another thread
        // cannot both start the next request.
        if (fetchState_.compare_exchange_strong(awaited, 0)) RunNextRequest();
      }
      break;
    case P2Msg::FlashTransferReq:
      ForwardFlashReply(m, p, n);
      break;
    case P2Msg::SetCtlRedundancy:
      if (cause == 35) {
        PostToWindow(CVkWorkSpace::GetInstance()->GetMainFrame(), vkmsg::UM_STANDBY_CONFIG_INVALID);
        PostStatChangeNotifyToPair(P2_REFRESH_ROLE_CHANGE, 0, 0);
      }
      break;
    case P2Msg::RequestSalvoGroupColl:
      PostStatChangeNotifyToPair(SC_REFRESH_GENERAL, 0, 0);
      RunNextRequest();
      break;
    case P2Msg::RequestAlias:
      if (IsActiveController())
        FinishInitialization(true);
      else if (GetP2EntityType() == 4)
        FinishInitialization(true);  // as the alias reply would on a standby
      else
        RunNextRequest();
      break;
    default:
      break;
  }
}

// The result is set before the event, so that whoever the event releases reads the failure and not
// an older value.
void CVkSystemController::FailUpload() {
  transferResult_ = 0;
  SetUploadingConfigure(0);
  uploadDoneEvent_.Set();
}

void CVkSystemController::FailDownload() {
  transferResult_ = 0;
  downloadDoneEvent_.Set();
}

void CVkSystemController::ForwardFlashReply(const P2MessageHeader& m, const uint8_t*, uint32_t) { OfferFlashReply(m); }

// --- identity, sub information, alias, signature --------------------------------------------

void CVkSystemController::HandlePresentSubInfo(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  SetSubInfo(p, n);
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  // Once all destination states are in, a sub information message is an update and not part of the
  // handshake. It refreshes the pair's view and leaves the model and the queue alone.
  if (allDestStatusReceived_.load()) {
    PostStatChangeNotify(GetParent(), SC_REFRESH_GENERAL, 0, 0);
    return;
  }
  if (pair && IsActiveController()) {
    auto self = std::static_pointer_cast<CVkSystemController>(shared_from_this());
    // The boards are built and the model is created by the active controller alone, as the pair
    // shares one model. A version of 0, from an entity class not handled here, creates none.
    pair->BuildChassisBoards(self);
    if (int version = GetConfigureVersionForModel()) pair->CreateConfiguration(version);
  }
  // The handshake ends here, whenever the UI thread gets to the model; the
  // requests behind fill the model, so the next one waits until it is in place.
  if (GetP2EntityType() == 4 && !SupportsExtendedFetch()) {
    EndInitialization(true);
    if (!IsActiveController()) return;
  }
  RunNextRequestWhenModelInPlace();
}

// Takes the next step only when the pair's model can receive the reply. Without a pair there is
// nothing to wait for. The weak pointer lets the controller go away while the call is pending.
void CVkSystemController::RunNextRequestWhenModelInPlace() {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (!pair) {
    RunNextRequest();
    return;
  }
  std::weak_ptr<CVkDevice> weak = weak_from_this();
  pair->RunWhenModelInPlace([weak] {
    if (auto self = std::static_pointer_cast<CVkSystemController>(weak.lock())) self->RunNextRequest();
  });
}

// Chooses the model variant from the entity class and, for class 4, from version entry 45. An
// entry value of 0x0200 becomes the text "2.0" and selects 2, while 0x0201 becomes "2.1" and falls
// back to 1. The same numbers select the description in GetBDXType.
int CVkSystemController::GetConfigureVersionForModel() const {
  switch (GetP2EntityType()) {
    case 9:
      return 4;
    case 13:
      return 5;
    case 4: {
      std::string text;
      if (!GetVersionInfo(text, 45)) return 1;
      if (text == "2.0") return 2;
      if (text == "3.0") return 3;
      return 1;
    }
    default:
      return 0;
  }
}

// Shares the received alias out between chassis, pair and controller. For the small classes the
// active controller's alias names the chassis and the pair takes a fixed name; for other classes
// it names the pair. A standby keeps the alias for itself. For class 4 this reply also ends the
// handshake.
void CVkSystemController::HandlePresentAlias(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const std::string alias = platform::ansi::ReadField(p, n);
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (pair) {
    const int entityClass = GetP2EntityType();
    if (IsActiveController()) {
      CVkDevicePtr chassis = pair->GetParent();
      if (entityClass == 13) {
        if (chassis) chassis->SetAlias(alias);
        pair->SetAlias("Melko 3");
      } else if (entityClass == 9) {
        if (chassis) chassis->SetAlias(alias);
        pair->SetAlias("Tarvo 3 System Controller");
      } else {
        pair->SetAlias(alias);
      }
      // The pair passes its name on only to a member it already counts as
      // online; a transfer started right after discovery shows this one's.
      SetAlias(pair->CVkDevice::GetAlias());
    } else {
      SetAlias(alias);
    }
  }
  if (GetP2EntityType() == 4)
    FinishInitialization(true);
  else
    RunNextRequest();
}

void CVkSystemController::HandlePresentSignature(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
  if (!model || !model->IsOnlineUpdating()) return;
  // During an upload the model is being replaced, so a comparison with the controller's signature
  // would say nothing about a change made elsewhere.
  if (pair->IsUploadingConfigure() != 0) return;
  p2_present_signature_data signature{};
  platform::PayloadReader(p, n).Copy(0, signature.digest, sizeof signature.digest);
  // A differing digest means that the controller's configuration is not the one in the model. The
  // window is only notified; nothing is fetched here.
  if (model->IsSignatureMatch(&signature)) return;
  PostToWindow(DeviceUiCalls().GetDeviceChildFrame(pair), vkmsg::UM_SC_CONFIG_CHANGED);
}

void CVkSystemController::HandleRequestAnnounce(const P2MessageHeader&, const uint8_t*, uint32_t) { PresentAnnounce(); }

void CVkSystemController::PresentAnnounce() {
  // The remaining bytes of the record are sent as zeros, so the buffer must be cleared before the
  // class is written.
  uint8_t payload[p2_announce_data::kSize] = {};
  platform::PutBE32(payload, 8);  // entity class Configuration GUI
  SendPayload(P2Msg::PresentAnnounce, payload, sizeof payload);
}

void CVkSystemController::HandleRequestPing(const P2MessageHeader&, const uint8_t*, uint32_t) {
  SendPayload(P2Msg::PresentPing, nullptr, 0);
}

void CVkSystemController::HandlePresentSortNamesState(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  // The word travels in the controller's own byte order.
  const platform::PayloadReader payload(p, n);
  // A reply shorter than four bytes is taken as state 0, and the queue moves on in either case.
  if (auto pair = GetPair()) pair->SetSortNamesState(payload.Holds(0, 4) ? static_cast<int32_t>(payload.LE32(0)) : 0);
  RunNextRequest();
}

// The copy has its own scope so that recordLock_ is free again before the next request is sent.
void CVkSystemController::HandlePresentPairControllerStatus(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  {
    std::lock_guard<std::mutex> g(recordLock_);
    platform::PayloadReader(p, n).Copy(0, pairStatus_.data(), kPairStatusSize);
  }
  RunNextRequest();
}

// Updates one byte inside the stored pair status, so GetAutoSwitchOver sees the change without the
// whole record being fetched again. The next full pair status overwrites it.
void CVkSystemController::HandlePresentAutoSwitchOver(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  std::lock_guard<std::mutex> g(recordLock_);
  pairStatus_[kAutoSwitchByte] = platform::PayloadReader(p, n).U8(0);
}

void CVkSystemController::HandleControllerEventReport(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  // A severity code u32, then a narrow text of up to 512 bytes.
  constexpr uint32_t kCode = 0, kText = 4, kTextSize = 512;
  const platform::PayloadReader payload(p, n);
  const uint32_t code = payload.BE32(kCode);
  // The text length is what remains behind the code, limited to 512. A payload of 10 bytes gives 6
  // bytes of text, one of 600 gives 512, and one of 4 or fewer gives an empty text, which also
  // keeps the subtraction from wrapping.
  const std::string text =
      n > kText ? platform::ansi::ReadField(p + kText, std::min<uint32_t>(n - kText, kTextSize)) : std::string();
  int32_t type = 0;
  // Codes 1, 2 and 4 become alarm types 3, 1 and 2. Any other code is still reported, with type 0.
  switch (code) {
    case 1:
      type = 3;
      break;
    case 2:
      type = 1;
      break;
    case 4:
      type = 2;
      break;
    default:
      break;
  }
  platform::HWND pane = DeviceServices().GetAlarmPaneWindow();
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || pane == 0) return;
  CVkDevicePtr self = shared_from_this();
  auto& ui = DeviceUiCalls();
  ALARM_NOTIFY_INFO info;
  info.device = self;
  info.type = type;
  info.code = 0;
  info.message = text;
  info.deviceId = ui.GetAlarmLogDevID(self);
  info.location = ui.GetAlarmLogIPAddr(self);
  info.name = ui.GetAlarmLogName(self);
  platform::PostMessage(pane, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
}

// --- status of destinations and panels ---------------------------------------------------------

bool CVkSystemController::ApplyToModel(const uint8_t* payload, uint32_t length,
                                       const std::function<void(CSCCommonCfg&, protocol2_com_data*)>& apply) {
  // Runs apply on the pair's model with its worker lock held and returns false when there is no
  // model. The callers then stop at once, without a refresh message and without asking for the
  // next item.
  std::shared_ptr<CSCCommonCfg> model = GetConfiguration();
  if (!model) return false;
  // The variant's handlers read the body in their own entry sizes, within
  // the bytes that arrived.
  protocol2_com_data body{payload, payload ? length : 0};
  auto lock = model->WorkerLock();
  apply(*model, &body);
  return true;
}

bool CVkSystemController::ApplyConfigParams(uint32_t type, const uint8_t* payload, uint32_t length) {
  return ApplyToModel(payload, length, [this, type](CSCCommonCfg& model, protocol2_com_data* body) {
    model.HandleConfigParams(this, static_cast<int>(type), body);
  });
}

void CVkSystemController::HandlePresentAllDestStatus(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ApplyConfigParams(P2Msg::PresentAllDestStat, p, n)) return;
  RunNextRequest();
}

void CVkSystemController::HandlePresentDestStatus(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ApplyConfigParams(P2Msg::PresentDestStat, p, n)) return;
  // The destination number from the first two payload bytes travels with the notification, so a
  // view can refresh that destination alone.
  PostStatChangeNotifyToPair(SC_REFRESH_DEST_STATUS, 0, platform::PayloadReader(p, n).BE16(0));
}

void CVkSystemController::HandlePresentDstSrcStatus(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ApplyConfigParams(P2Msg::PresentDstSrcStat, p, n)) return;
  PostStatChangeNotifyToPair(SC_REFRESH_DST_SRC_STATUS, 0, platform::PayloadReader(p, n).BE16(0));
}

void CVkSystemController::HandlePresentAllDstSrcStatus(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ApplyConfigParams(P2Msg::PresentAllDstSrcStat, p, n)) return;
  // 15 is the code of the all-destinations request, which stands directly behind this one in a
  // freshly filled queue.
  fetchState_ = 15;
  RunNextRequest();
}

void CVkSystemController::HandlePresentLevelCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ApplyConfigParams(P2Msg::PresentLevelColl, p, n)) return;
  fetchState_ = 0;
  RunNextRequest();
}

// Takes the record apart into the two status messages the model already understands and applies
// each as if it had arrived alone. Needs a record of the full 108 bytes.
void CVkSystemController::ApplyEmbeddedStatus(const uint8_t* record, uint16_t destination) {
  const platform::PayloadReader status(record, kEmbeddedStatusSize);
  // An id of 0 means that the record holds no usable status, so both halves are requested for the
  // destination named in the notification. Their replies then update the model.
  if (status.BE16(kRecordId) == 0) {
    RequestDstSrcStatus(destination);
    RequestDestStatus(destination, 0);
    return;
  }
  // Bytes 0 to 73 are a destination status, bytes 0, 1 and 74 to 107 a
  // destination-source status.
  constexpr size_t kDestStatusSize = sizeof(p2_com_present_dest_status_data);
  constexpr size_t kIdSize = 2;  // the destination id both begin with
  if (ApplyConfigParams(P2Msg::PresentDestStat, record, kDestStatusSize))
    PostStatChangeNotifyToPair(SC_REFRESH_DEST_STATUS, 0, status.BE16(kRecordId));
  uint8_t dstSrc[sizeof(p2_com_present_dst_src_status)];
  status.Copy(kRecordId, dstSrc, kIdSize);
  // The rest of the record goes behind the copied id: 2 bytes of id and the 34 bytes from offset
  // 74 make the 36 bytes of a destination-source status.
  status.Copy(kDestStatusSize, dstSrc + kIdSize, sizeof dstSrc - kIdSize);
  if (ApplyConfigParams(P2Msg::PresentDstSrcStat, dstSrc, sizeof dstSrc))
    PostStatChangeNotifyToPair(SC_REFRESH_DST_SRC_STATUS, 0, status.BE16(kRecordId));
}

void CVkSystemController::RecordPanelStatus(uint32_t word0, uint32_t word1) {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
  // A known panel takes the value byte and its address.
  if (!model) return;
  auto lock = model->WorkerLock();
  model->AddPanelStatusToTable(word0, word1);
}

// Reacts to a change reported by the controller. The flags are tested as one chain, so a
// notification with several bits set is handled for the first match alone; the order of the
// branches is therefore a priority and must be kept when a branch is added.
void CVkSystemController::HandleStatChangeNotify(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const platform::PayloadReader payload(p, n);
  const uint32_t word0 = payload.BE32(P2StatChange::kWord0);
  const uint32_t word1 = payload.BE32(P2StatChange::kWord1);
  const uint32_t flags = payload.BE32(P2StatChange::kFlags);
  const uint16_t w0 = static_cast<uint16_t>(word0 & 0xFFFF);
  const uint16_t w1 = static_cast<uint16_t>(word1 & 0xFFFF);
  // Taken at its full fixed length whatever the payload size, because ApplyEmbeddedStatus and
  // ApplyConfigParams are told that 108 bytes are there.
  const std::vector<uint8_t> embedded = payload.Record(kEmbeddedStatusSize, P2StatChange::kEmbedded);
  const int entityClass = GetP2EntityType();

  if (flags & P2StatChange::DstSrcChange) {
    if (entityClass == 4) {
      ApplyEmbeddedStatus(embedded.data(), w1);
    } else if (ApplyConfigParams(P2Msg::PresentDstSrcStat, embedded.data(), kEmbeddedStatusSize)) {
      PostStatChangeNotifyToPair(SC_REFRESH_DST_SRC_STATUS, 0, payload.BE16(P2StatChange::kEmbedded + kRecordId));
    }
  } else if (flags & (P2StatChange::DestLockChange | P2StatChange::DestChange)) {
    if (entityClass == 4) {
      ApplyEmbeddedStatus(embedded.data(), w1);
    } else {
      RequestDstSrcStatus(w1);
      RequestDestStatus(w1, 0);
    }
  } else if (flags & P2StatChange::EmbeddedStatus) {
    ApplyEmbeddedStatus(embedded.data(), w1);
  } else if (flags & P2StatChange::PanelStatus) {
    std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
    // The low 15 bits of the first word must not all be zero: 0x8000 is ignored, 0x8001 is
    // recorded.
    if ((word0 & 0x7FFF) != 0 && pair && pair->GetConfiguration()) {
      RecordPanelStatus(word0, word1);
      PostStatChangeNotifyToPair(SC_REFRESH_PANEL_STATUS, word0, word1);
    }
  } else if (flags & P2StatChange::CardChange) {
    std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
    std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
    if (!model) return;
    if (model->GetConfigureVersion() == SC_CONFIGURE_MELKO) {
      const uint16_t subtype = w0;
      // The first word holds the board in its upper half and the subtype in its lower half.
      // 0x00010038 gives board 1 and subtype 56, and the sub-board is then looked up as 56 * 256 +
      // 1 = 14337.
      const uint16_t board = static_cast<uint16_t>(word0 >> 16);
      if (subtype != 56 && subtype != 57) return;
      if (word1 & 0x40000000) {
        // The data of the reported board and of the one behind it are requested, so a notification
        // for board 1 refreshes boards 1 and 2.
        for (uint16_t b : {board, static_cast<uint16_t>(board + 1)}) {
          RequestBoardData(b, subtype, 0);
          RequestBoardParameterData(b, subtype, 0);
        }
      } else if (CVkDevicePtr subBoard = pair->FindChassisSubBoard(static_cast<uint16_t>(subtype * 256 + board))) {
        // Tested so that a repeated notification does not announce the same disconnect twice.
        if (subBoard->IsActive()) {
          subBoard->SetActive(false);
          subBoard->SetDiscovered(false);
          PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, subBoard);
        }
      }
    } else {
      RequestSubInfo(1, w0 == 1 ? 0 : 1);
    }
  } else if (flags & P2StatChange::SubentityChanges) {
    if (w0 == 1) RequestSubStatusData(1, 0);
  } else if (flags & P2StatChange::SubInfo) {
    if (w0 == 1) RequestSubInfo(1, 0);
  } else if (flags & P2StatChange::DualChange) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "P2_BITS_FT_DUAL_CHG.");
    StartRediscovery();
    if (IsSmallClass(entityClass)) {
      StartBoardDataRequest(1);
      StartBoardDataRequest(2);
      StartBoardParamDataRequest(1);
      StartBoardParamDataRequest(2);
    }
    // Taken before the new redundancy status is stored, since the test below needs the role from
    // before the change.
    const bool wasActive = IsActiveController();
    if (word0 != 0) {
      SetRedundancyStatus(word0);
      PostStatChangeNotifyToPair(P2_REFRESH_ROLE_CHANGE, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DUAL_CHANGE, shared_from_this());
    }
    if (IsActiveController()) {
      // A controller that has just become active fetches all states anew. One that was active
      // already goes on receiving single changes and needs no full fetch.
      if (!wasActive) {
        RequestAllDstSrcStatus();
        RequestAllDestStatus();
      }
      if (IsModel62Controller()) RequestPairControllerStatus();
    }
    // Registered again after each role change. For a controller that is now on standby the call
    // does nothing.
    RegisterNotifications();
  } else if (flags & P2StatChange::ConfigChange) {
    if (!IsActiveController()) return;
    SendPayload(P2Msg::RequestSig, nullptr, 0);
    // 1 to 10 seconds, so that the controllers of an installation do not all
    // fetch at once; spent on a timer, not on this worker.
    std::mt19937 random(std::random_device{}());
    // The remainder is 0 to 9, so the wait is 1000 to 10000 ms: a random number ending in 7 gives
    // 8 seconds.
    const auto delay = std::chrono::milliseconds(1000 * (1 + static_cast<int>(random() % 10)));
    std::weak_ptr<CVkDevice> weak = weak_from_this();
    RunAfterDelay(delay, [weak] {
      auto self = std::dynamic_pointer_cast<CVkSystemController>(weak.lock());
      if (!self) return;
      // The steps are queued before the level request goes out, because its reply takes the next
      // code from the queue and may arrive at once.
      self->QueueStatusFetchSteps();
      self->ReloadCollections();
    });
  } else if (flags & P2StatChange::BoardDataAndParams) {
    if (entityClass == 9) {
      RequestBoardData(w0, 0, 0);
    } else if (entityClass == 13) {
      RequestBoardData(static_cast<uint16_t>(word0 >> 16), w0, 0);
      RequestBoardParameterData(static_cast<uint16_t>(word0 >> 16), w0, 0);
    }
  } else if (flags & P2StatChange::SubentityStatus) {
    RequestSubStatusData(w0, 0);
  } else if (flags & P2StatChange::BoardData) {
    if (entityClass == 9)
      RequestBoardData(w0, 0, 0);
    else if (entityClass == 13)
      RequestBoardData(static_cast<uint16_t>(word0 >> 16), w0, 0);
  }
}

// --- collections and board records ------------------------------------------------------------

std::optional<CVkSystemController::CollectionPage> CVkSystemController::ReadCollectionPage(uint32_t type,
                                                                                           const uint8_t* p,
                                                                                           uint32_t n) {
  CollectionPage page;
  // The model's handlers store the entries and report how many there were and the last id, from
  // which the callers decide about a further page. Reentries report no last id, as they are not
  // fetched in pages.
  const bool read = ApplyToModel(p, n, [type, &page](CSCCommonCfg& model, protocol2_com_data* body) {
    switch (type) {
      case P2Msg::PresentDestColl:
        model.HandlePresentDestCollection(body, page.count, page.lastId);
        break;
      case P2Msg::PresentSrcColl:
        model.HandlePresentSourceCollection(body, page.count, page.lastId);
        break;
      case P2Msg::PresentReentryColl:
        model.HandlePresentReentryCollection(body, page.count);
        break;
      case P2Msg::PresentPanelStatColl:
        model.HandlePresentPanelStatusCollection(body, page.count, page.lastId);
        break;
      case P2Msg::PresentSalvoEntriesByGroup:
        model.HandlePresentSalvoEntries(body, page.count, page.lastId, page.group);
        break;
      default:
        break;
    }
  });
  // No value means that there was no model, which is different from a page with no entries.
  if (!read) return std::nullopt;
  return page;
}

// Asks for the next page when this one was full and tells the caller to wait for it. A page of
// 1024 entries ending at id 1500 leads to a request from 1500 on in mode 2; a following page of
// 300 entries ends the collection. The first page is requested in mode 1 by RunRequestCode.
bool CVkSystemController::RequestNextPage(uint32_t request, const CollectionPage& page) {
  if (page.count < 1024) return false;
  RequestCollection(request, static_cast<uint16_t>(page.lastId), 1024, 2);
  return true;
}

void CVkSystemController::HandlePresentDestCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const auto page = ReadCollectionPage(P2Msg::PresentDestColl, p, n);
  // Both cases return without touching the queue. While pages are still coming, the step is not
  // finished and the next code must wait.
  if (!page || RequestNextPage(P2Msg::RequestDestColl, *page)) return;
  fetchState_ = 0;
  RunNextRequest();
}

void CVkSystemController::HandlePresentSrcCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const auto page = ReadCollectionPage(P2Msg::PresentSrcColl, p, n);
  if (!page || RequestNextPage(P2Msg::RequestSrcColl, *page)) return;
  fetchState_ = 0;
  RunNextRequest();
}

void CVkSystemController::HandlePresentReentryCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  if (!ReadCollectionPage(P2Msg::PresentReentryColl, p, n)) return;
  RunNextRequest();
}

void CVkSystemController::HandlePresentPanelStatusCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const auto page = ReadCollectionPage(P2Msg::PresentPanelStatColl, p, n);
  if (!page) return;
  if (RequestNextPage(P2Msg::RequestPanelStatColl, *page)) {
    fetchState_ = 16;
    return;
  }
  RunNextRequest();
  // The view is refreshed here only if this step took the last code. For the small classes code 18
  // follows 16, so the queue is empty and the refresh goes out; with 17 and 18 still to come, the
  // salvo group reply does it.
  if (GetRequestQueue().empty()) PostStatChangeNotifyToPair(SC_REFRESH_GENERAL, 0, 0);
}

// These records go to a map of the pair and not into the model, so a pair is enough and neither
// the model's lock nor its presence is needed.
void CVkSystemController::HandlePresentSalvoGroupCollection(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (!pair) return;
  constexpr uint32_t kRecord = sizeof(p2_salvo_group_data);
  const platform::PayloadReader payload(p, n);
  const uint32_t count = payload.BE16(P2StatusCollection::kCount);
  uint16_t lastId = 0;
  // Only the records the payload holds whole.
  for (uint32_t i = 0; i < count && payload.Holds(P2StatusCollection::kEntries + i * kRecord, kRecord); ++i) {
    const platform::PayloadReader record = payload.From(P2StatusCollection::kEntries + i * kRecord);
    const uint16_t id = record.BE16(kRecordId);
    lastId = id;
    // An id of 0 marks an entry without a group. It is passed over but does not end the loop.
    if (id == 0) continue;
    p2_salvo_group_data group;
    record.Copy(0, &group, kRecord);
    pair->GetSalvoGroupMap().SetData(id, &group);
  }
  // The count named by the controller decides about a further page, not the number of records
  // stored, since entries with id 0 were skipped.
  if (RequestNextPage(P2Msg::RequestSalvoGroupColl, CollectionPage{static_cast<int>(count), lastId})) return;
  RunNextRequest();
  PostStatChangeNotifyToPair(SC_REFRESH_GENERAL, 0, 0);
}

void CVkSystemController::HandlePresentSalvoEntries(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const auto page = ReadCollectionPage(P2Msg::PresentSalvoEntriesByGroup, p, n);
  if (!page) return;
  if (page->count < 1024) {
    PostStatChangeNotifyToPair(SC_REFRESH_SALVO_ENTRIES, 0, 0);
    return;
  }
  // For salvo entries the start field carries the group and the count field carries the position
  // to go on from, which the reply itself provides. RequestSalvoEntries begins the same exchange
  // with position 0 in mode 1.
  RequestCollection(P2Msg::RequestSalvoEntriesByGroup, static_cast<uint16_t>(page->group),
                    platform::PayloadReader(p, n).BE16(P2StatusCollection::kNextStart), 2);
}

void CVkSystemController::HandleBoardSfpDataPresent(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  {
    std::lock_guard<std::mutex> g(recordLock_);
    platform::PayloadReader(p, n).Copy(0, sfpStatus_.data(), kSfpStatusSize);
  }
  PostStatChangeNotifyToPair(SC_REFRESH_GENERAL, 0, 0);
  // The queue moves on only if its own step 8 is waiting. A report that comes at another time
  // updates the record without taking a code.
  if (fetchState_.load() == 8) {
    fetchState_ = 0;
    RunNextRequest();
  }
}

void CVkSystemController::HandleSubStatusDataPresent(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const platform::PayloadReader payload(p, n);
  // Records of other sub-entities are not stored, but the code below still treats them as the
  // awaited reply.
  if (payload.BE16(0) == 1) {
    p2_present_subentity_status_data record;
    payload.Copy(0, &record, sizeof record);
    subStatusMap_.SetData(1, &record);
    PostStatChangeNotify(shared_from_this(), SC_REFRESH_SUB_ENTITY, 0, 0);
  }
  if (fetchState_.load() != 9) return;
  fetchState_ = 0;
  // For the small classes this reply ends the handshake: codes 1 to 9 have run, and
  // FinishInitialization goes on with 10 on the active controller. Later the same reply just
  // refreshes the views.
  if (initializing_.load()) {
    FinishInitialization(true);
    return;
  }
  CVkDevicePtr pair = GetParent();
  CVkDevicePtr chassis = pair ? pair->GetParent() : nullptr;
  if (pair) PostStatChangeNotify(pair, SC_REFRESH_GENERAL, 0, 0);
  if (chassis) PostStatChangeNotify(chassis, SC_REFRESH_GENERAL, 0, 0);
  if (CVkDevicePtr board = FirstChassisBoard(chassis)) PostStatChangeNotify(board, SC_REFRESH_GENERAL, 0, 0);
}

// The record must have the full size of its structure, since it is reinterpreted and not measured.
// Both kinds use the same BoardKey, so the data and the parameters of a board are found under one
// key.
void CVkSystemController::StoreBoardRecord(bool parameters, const uint8_t* record) {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (!pair) return;
  const uint16_t key = CVkHASystemcontroller::BoardKey(record);
  if (parameters)
    pair->GetBoardParameterMap().SetData(key, reinterpret_cast<const p2_present_board_parameter_data*>(record));
  else
    pair->GetBoardDataMap().SetData(key, reinterpret_cast<const p2_present_board_data*>(record));
}

void CVkSystemController::HandleBoardDataPresent(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  const platform::PayloadReader payload(p, n);
  // Brought to the full structure size, as StoreBoardRecord expects, even if the payload is
  // shorter.
  const std::vector<uint8_t> record = payload.Record(sizeof(p2_present_board_data));
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  if (!pair) return;
  StoreBoardRecord(false, record.data());
  const uint16_t board = payload.BE16(P2BoardRecord::kBoardNumber);
  const uint16_t subtype = static_cast<uint16_t>(payload.BE32(P2BoardRecord::kBoardType) & 0xFFFF);
  const uint16_t key = CVkHASystemcontroller::BoardKey(record.data());
  if ((payload.BE32(P2BoardRecord::kFlags) & P2BoardRecord::kFlagPresent) && pair->GetParent()) {
    if (board == 2) {
      // Board 2 is shown by the sub-board whose key is one below its own. An inactive one is
      // reactivated and, if this controller is active as a device, reported as reconnected.
      if (CVkDevicePtr subBoard = pair->FindChassisSubBoard(static_cast<uint16_t>(key - 1))) {
        if (subBoard->IsActive()) {
          PostStatChangeNotify(subBoard, SC_REFRESH_GENERAL, 0, 0);
        } else {
          subBoard->SetActive(true);
          if (IsActive()) PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, subBoard);
        }
      }
    } else if (board == 1) {
      CVkDevicePtr subBoard = pair->FindChassisSubBoard(key);
      PostStatChangeNotify(pair, SC_REFRESH_GENERAL, 0, 0);
      if (subBoard) PostStatChangeNotify(subBoard, SC_REFRESH_GENERAL, 0, 0);
    }
  }
  // State 4 is shared by steps 4 and 5. In any other state the record was not asked for by the
  // queue, and no follow-up request is sent.
  if (fetchState_.load() != 4) return;
  // Here the boards are walked by requests alone: board 1 leads to board 2, and a later board asks
  // in mode 2 with its own number. The queue goes on when the controller refuses such a request,
  // which HandleNak turns into the next step.
  if (!IsSaltor1500()) {
    if (board == 1)
      RequestBoardData(2, 0, 0);
    else
      RequestBoardData(board, 0, 2);
    return;
  }
  // Subtype 56 covers boards 1 and 2 and then takes the next step. Subtype 57 asks once more in
  // mode 2 after board 2, so its walk ends with a refusal as above.
  if (subtype == 56 && board == 1)
    RequestBoardData(2, 56, 0);
  else if (subtype == 56 && board == 2)
    RunNextRequest();
  else if (subtype == 57 && board == 1)
    RequestBoardData(2, 57, 0);
  else if (subtype == 57 && board == 2)
    RequestBoardData(2, 57, 2);
}

void CVkSystemController::HandleBoardParamDataPresent(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  // At most 2,057 bytes, into a zeroed record.
  const platform::PayloadReader payload(p, n);
  const std::vector<uint8_t> record = payload.Record(sizeof(p2_present_board_parameter_data));
  if (!GetPair()) return;
  StoreBoardRecord(true, record.data());
  // State 6 is shared by steps 6 and 7, in the way state 4 is for the board data, and the walk
  // ends by the same rules. Here board 1 asks for its successor in mode 2 instead of naming board
  // 2.
  if (fetchState_.load() != 6) return;
  const uint16_t board = payload.BE16(P2BoardRecord::kBoardNumber);
  const uint16_t subtype = static_cast<uint16_t>(payload.BE32(P2BoardRecord::kBoardType) & 0xFFFF);
  if (!IsSaltor1500()) {
    RequestBoardParameterData(board, 0, 2);
    return;
  }
  if (subtype == 56 && board == 1)
    RequestBoardParameterData(1, 56, 2);
  else if (subtype == 56 && board == 2)
    RunNextRequest();
  else if (subtype == 57 && board == 1)
    RequestBoardParameterData(1, 57, 2);
  else if (subtype == 57 && board == 2)
    RequestBoardParameterData(2, 57, 2);
}

void CVkSystemController::HandlePresentNetParamsReply(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  HandlePresentNetParams(p, n);
  RunNextRequest();
}

// The configuration transfer is in VkSystemControllerTransfer.cpp, the file
// loading in VkSystemControllerLoad.cpp.

// --- handshake ---------------------------------------------------------------------------------

void CVkSystemController::SignalInit(bool& flag) {
  {
    // The flag is set before the signal is raised, so the woken waiter finds it.
    std::lock_guard<std::mutex> g(initLock_);
    flag = true;
  }
  Signal(initAny_);
}

// Blocks until the handshake ends, the wait is stopped, the application closes or the controller
// falls silent. The timeout applies between messages: with a limit of 10 seconds, a controller
// that sends something every 8 seconds is waited for as long as it needs.
bool CVkSystemController::InitializeController() {
  VK_TRY
    notificationsRegistered_ = 0;
    initializing_ = 1;
    subInfoRetryCount_ = 0;
    // Cleared so that HandlePresentSubInfo treats the coming reply as part of the handshake and
    // not as a later update.
    allDestStatusReceived_ = 0;
    ResetRequestQueue();
    RegisterRediscoveryNotify();
    {
      std::lock_guard<std::mutex> g(initLock_);
      // The flags are cleared before the first request is sent, so an answer to it cannot be wiped
      // out.
      initSucceeded_ = initFailed_ = messageSeen_ = false;
    }
    // This request starts the chain: its reply or refusal takes code 1 from the queue refilled
    // above.
    RequestNetParams();
    for (;;) {
      // The signal is reset before the flags are read. A flag set after the reading raises the
      // signal again and ends the wait below; with the order reversed that wake-up would be lost.
      ResetSignal(initAny_);
      {
        std::lock_guard<std::mutex> g(initLock_);
        if (messageSeen_) {
          // Every message starts the silence anew.
          messageSeen_ = false;
          if (CVkWorkSpace::GetInstance()->IsAppClosing()) {
            initializing_ = 0;
            return false;
          }
          // Goes round again to read the result flags, as the message just seen may also have
          // ended the handshake.
          continue;
        }
        if (initSucceeded_) return true;
        if (initFailed_) return false;
      }
      if (WaitForSignal(initAny_, initTimeoutMs_.load())) continue;
      if (IsWaitStopRequested()) {
        initializing_ = 0;
        return false;
      }
      {
        std::lock_guard<std::mutex> g(initLock_);
        // A message may have arrived just as the wait ran out, so the flags are read once more
        // before the controller is given up.
        if (messageSeen_ || initSucceeded_ || initFailed_) continue;
      }
      PostDeviceMessage(DeviceServices().GetAlarmPaneWindow(), vkmsg::UM_P2_FETCH_TIMEOUT, GetParent());
      initializing_ = 0;
      return false;
    }
  VK_CATCH_RETURN("CVkSystemController::InitializeController()", false)
}

// Ends the handshake and lets the active controller go on with the rest of the queue. A standby
// stops here, since the collections and states are fetched into the pair's shared model by the
// active one.
void CVkSystemController::FinishInitialization(bool succeeded) {
  EndInitialization(succeeded);
  if (succeeded && IsActiveController()) RunNextRequest();
}

void CVkSystemController::EndInitialization(bool succeeded) {
  initEnded_ = 1;
  // Cleared before the waiter is released, so that messages from now on are treated as coming
  // after the handshake.
  initializing_ = 0;
  SignalInit(succeeded ? initSucceeded_ : initFailed_);
}

// --- heartbeat ----------------------------------------------------------------------------------

int CVkSystemController::CheckActive() {
  const int result = CVkP2Controller::CheckActive();
  // Asks again for sub information that arrived with gaps. The number of retries is limited, so a
  // controller that really reports 0 is not asked for ever; InitializeController starts the count
  // anew.
  VK_TRY
    if (!IsActiveController() || !allDestStatusReceived_.load() || subInfoRetryCount_.load() >= kSubInfoRetryLimit)
      return result;
    bool missing = false;
    for (uint16_t id = 7; id <= 10 && !missing; ++id) {
      uint16_t value = 0;
      // An entry counts as missing when it is present with the value 0. An id that the controller
      // does not list at all causes no retry.
      missing = FindVersionEntry(id, value) && value == 0;
    }
    if (!missing) return result;
    const uint32_t now = Ticks();
    // A tick of 0 means that no gap has been seen yet. The first sighting just starts the
    // interval, which gives a running fetch time to fill the entry.
    if (subInfoRetryTick_.load() == 0) {
      subInfoRetryTick_ = now;
    } else if (now - subInfoRetryTick_.load() > kSubInfoRetryMs) {
      RequestSubInfo(1, 1);
      ++subInfoRetryCount_;
      subInfoRetryTick_ = now;
    }
    return result;
  VK_CATCH_RETURN("CVkSystemController::CheckActive()", result)
}

// --- identity ------------------------------------------------------------------------------------

std::string CVkSystemController::GetBDXType() const {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  const int version = pair ? pair->GetConfigureVersion() : 0;
  const bool oldStyle = CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle() != 0;
  switch (version) {
    case 1:
      return oldStyle ? "SystemController_1.0.0" : "SystemController_1.0.0.1";
    case 2:
      return oldStyle ? "SystemController_1.0.1" : "SystemController_1.0.1.1";
    case 3:
      return oldStyle ? "SystemController_1.1.0" : "SystemController_1.1.0.1";
    case 4:
      return "SCinSSSC_1.0.0";
    case 5:
      return "SCMelko_1.0.0";
    default:
      return "Unknown_BDX";
  }
}

// The record is zeroed first, so the name is empty if no sub information has been stored.
std::string CVkSystemController::GetModelName() const {
  P2SubInfoRecord record{};
  GetSubInfo(&record);
  return platform::ansi::ReadField(record.data() + P2SubInfo::kModelName, P2SubInfo::kModelNameSize);
}

bool CVkSystemController::GetVersionInfo(std::string& text, int versionId) const {
  VK_TRY
    uint16_t value = 0;
    if (!FindVersionEntry(static_cast<uint16_t>(versionId), value)) return false;
    char buffer[32];
    // Entry 26 keeps its number in the low byte alone: 0x0107 gives "7.0" here, while any other
    // entry with that value gives "1.7". The text is left unchanged when the entry is not found.
    if (versionId == 26)
      std::snprintf(buffer, sizeof buffer, "%d.0", value & 0xFF);
    else
      std::snprintf(buffer, sizeof buffer, "%d.%d", value >> 8, value & 0xFF);
    text = buffer;
    return true;
  VK_CATCH_RETURN("CVkSystemController::GetVersionInfo()", false)
}

std::string CVkSystemController::GetCPLDVersionString() const {
  uint16_t value = 0;
  // An entry that is absent or 0 gives an empty text. Otherwise the low byte is returned without
  // the ".0" that GetVersionInfo adds: 0x0107 gives "7".
  if (!FindVersionEntry(26, value) || value == 0) return std::string();
  return std::to_string(value & 0xFF);
}

// The small classes are judged by whether an active partner object exists, the others by the
// paired bit in the controller's own status word.
bool CVkSystemController::IsSingle() const {
  if (IsSmallClass(GetP2EntityType())) {
    auto partner = const_cast<CVkSystemController*>(this)->GetPartnerController();
    return !(partner && partner->IsActive());
  }
  return (GetStatusWord() & P2_STATUS_PAIRED) == 0;
}

void CVkSystemController::RegisterNotifications() {
  if (!IsActiveController()) return;
  RegisterStatusNotify(IsSmallClass(GetP2EntityType()) ? kNotifyMaskSmall : kNotifyMask);
}

void CVkSystemController::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  // Noted before the request is sent, since the reply may arrive on another thread before the send
  // returns.
  NoteFlashRequestSender();
  P2FlashTransferRequest copy = request;
  const uint16_t boardType = platform::PayloadReader(copy).BE16(P2FlashRequest::kBoardType);
  // The caller's request stays as it is; only the copy gets the board type changed for the wire,
  // where 57 becomes 2 and every other type 1.
  platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, boardType == 57 ? 2 : 1);
  SendPayload(P2Msg::FlashTransferReq, copy.data(), static_cast<uint32_t>(copy.size()));
}

std::shared_ptr<CVkHASystemcontroller> CVkSystemController::GetPair() const {
  // Null when there is no parent or when it is not a pair, so each caller must test the result.
  return std::dynamic_pointer_cast<CVkHASystemcontroller>(GetParent());
}

std::shared_ptr<CSCCommonCfg> CVkSystemController::GetConfiguration() const {
  auto pair = GetPair();
  return pair ? pair->GetConfiguration() : nullptr;
}

int CVkSystemController::IsConfigurationModified() const {
  auto model = GetConfiguration();
  return model ? model->IsModified() : 0;
}

bool CVkSystemController::IsLunetOrSaltor1500() const { return IsSmallClass(GetP2EntityType()); }

bool CVkSystemController::IsModel62Controller() const { return GetP2EntityType() == 4 && GetSubInfoEntityType() == 62; }

bool CVkSystemController::SupportsExtendedFetch() const {
  if (IsModel62Controller()) return true;
  uint16_t value = 0;
  // The limit is exclusive: 1025 is 4 * 256 + 1, which GetVersionInfo would show as "4.1", so
  // support begins with "4.2", the value 1026.
  return GetP2EntityType() == 4 && FindVersionEntry(5, value) && value > 1025;
}

std::string CVkSystemController::GetPartnerMACText() const {
  std::array<uint8_t, kPairStatusSize> status = GetPairStatus();
  // The pair status holds an address for each role, and the partner's is at offset 120 when this
  // controller is the primary and at 57 when it is not. The status was copied under the lock, so
  // the six bytes belong together.
  const uint8_t* mac = status.data() + (IsPrimaryController() ? 120 : 57);
  char text[24];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

int CVkSystemController::GetAutoSwitchOver() const {
  std::lock_guard<std::mutex> g(recordLock_);
  return pairStatus_[kAutoSwitchByte];
}

std::array<uint8_t, CVkSystemController::kPairStatusSize> CVkSystemController::GetPairStatus() const {
  std::lock_guard<std::mutex> g(recordLock_);
  return pairStatus_;
}

bool CVkSystemController::GetBoardData(uint16_t key, p2_present_board_data* out) const {
  auto pair = GetPair();
  // The maps return 0 for success, which becomes true here. A null out or an absent pair gives
  // false.
  return pair && out && pair->GetBoardDataMap().GetData(key, out) == 0;
}

bool CVkSystemController::GetBoardParameterData(uint16_t key, p2_present_board_parameter_data* out) const {
  auto pair = GetPair();
  return pair && out && pair->GetBoardParameterMap().GetData(key, out) == 0;
}

// Returns 1 on success and 0 for a null buffer, unlike GetSubStatusData, where 0 is success. The
// buffer must hold kSfpStatusSize bytes.
int CVkSystemController::GetBoardSfpData(uint8_t* out) const {
  if (out == nullptr) return 0;
  std::lock_guard<std::mutex> g(recordLock_);
  std::memcpy(out, sfpStatus_.data(), sfpStatus_.size());
  return 1;
}

int CVkSystemController::GetSubStatusData(uint16_t subEntity, p2_present_subentity_status_data* out) const {
  return subStatusMap_.GetData(subEntity, out) == 0 ? 0 : -1;
}

namespace {
// The nickname (not always terminated) of a map's record.
template <class Record>
std::string NickName(const CMapIdToPtr<Record>& map, uint16_t id) {
  Record record;
  // A non-zero result means that the id is not in the map, and the name is then empty.
  if (map.GetData(id, &record) != 0) return std::string();
  return platform::ansi::ReadField(reinterpret_cast<const uint8_t*>(record.nickName), sizeof record.nickName);
}
}  // namespace

std::string CVkSystemController::GetLevelName(uint16_t id) const {
  auto pair = GetPair();
  return pair ? NickName(pair->GetLevelMap(), id) : std::string();
}

std::string CVkSystemController::GetSourceName(uint16_t id) const {
  auto pair = GetPair();
  return pair ? NickName(pair->GetSourceMap(), id) : std::string();
}

std::string CVkSystemController::GetDestinationName(uint16_t id) const {
  auto pair = GetPair();
  return pair ? NickName(pair->GetDestinationMap(), id) : std::string();
}

int CVkSystemController::SendBoardParamData(const p2_present_board_parameter_data& record) {
  VK_TRY
    const int sent = SendPayload(P2Msg::PresentBoardParamData, record.bytes, sizeof record.bytes);
    // The map is brought up to date together with the controller, so GetBoardParameterData returns
    // the new values without another request.
    if (auto pair = GetPair())
      pair->GetBoardParameterMap().SetData(CVkHASystemcontroller::BoardKey(record.bytes), &record);
    return sent;
  VK_CATCH_RETURN("CVkSystemController::SendBoardParamData()", E_FAIL)
}

std::string CVkSystemController::CStringFromFixedText(const uint8_t* text, size_t maxLength) {
  std::string result;
  if (text == nullptr) return result;
  // Stops at the first zero byte or at maxLength, so the text need not be terminated. Bytes
  // outside 32 to 127 become a question mark: 0x41, 0x07, 0x42, 0 gives "A?B".
  for (size_t i = 0; i < maxLength && text[i] != 0; ++i)
    result.push_back(text[i] >= 32 && text[i] <= 127 ? static_cast<char>(text[i]) : '?');
  return result;
}

std::string CVkSystemController::GetSystemControllerModelName(int code, bool isModel3000) {
  // Codes outside the table are turned into 0 before it is indexed. The range must be changed
  // together with the length of the name table.
  if (code < 0 || code > 4) code = 0;
  if (code == 2 && isModel3000) return "Saltor 3000";
  return kControllerModelNames[code];
}

// --- request queue ----------------------------------------------------------------------------

void CVkSystemController::ResetRequestQueue() {
  std::lock_guard<std::mutex> g(queueLock_);
  requestQueue_.clear();
  // The small classes get codes 1 to 16 and 18, the others 1 to 3 and 10 to 18, as the board and
  // sub-status steps 4 to 9 belong to the small classes. The order matters, since each step starts
  // the next.
  if (IsSmallClass(GetP2EntityType())) {
    for (uint32_t code = 1; code <= 18; ++code)
      if (code != 17) requestQueue_.push_back(code);
  } else {
    for (uint32_t code : {1u, 2u, 3u}) requestQueue_.push_back(code);
    for (uint32_t code = 10; code <= 18; ++code) requestQueue_.push_back(code);
  }
}

void CVkSystemController::QueueStatusFetchSteps() {
  const bool small = IsSmallClass(GetP2EntityType());
  std::lock_guard<std::mutex> g(queueLock_);
  // Step 10 is the level request that ReloadCollections sends at once.
  requestQueue_.erase(std::remove(requestQueue_.begin(), requestQueue_.end(), 10u), requestQueue_.end());
  for (uint32_t code = 11; code <= 18; ++code) {
    if (small && code == 17) continue;
    // A step that is still waiting keeps its place and is not queued twice: 12, 18 becomes 12, 18,
    // 11, 13, 14, 15, 16, 17 outside the small classes.
    if (std::find(requestQueue_.begin(), requestQueue_.end(), code) == requestQueue_.end())
      requestQueue_.push_back(code);
  }
}

void CVkSystemController::ReloadCollections() {
  // Emptied first, so that entries deleted on the controller do not survive among the newly
  // fetched ones.
  if (auto pair = GetPair()) pair->ClearRecordMaps();
  // Set before the request goes: its reply may come on another thread.
  fetchState_ = 10;
  RequestCollection(P2Msg::RequestLevelColl, 1, 0, 1);
}

void CVkSystemController::FetchParamData() {
  VK_TRY
    if (IsSmallClass(GetP2EntityType())) {
      // The codes are only queued here. They are sent one by one by RunNextRequest as the replies
      // come in, after the sub information requested below.
      std::lock_guard<std::mutex> g(queueLock_);
      for (uint32_t code = 3; code <= 9; ++code) requestQueue_.push_back(code);
    }
    if (IsActive()) {
      fetchState_ = 1;
      RequestSubInfo(1, 1);
    }
  VK_CATCH_VOID("CVkSystemController::FetchParamData()")
}

std::deque<uint32_t> CVkSystemController::GetRequestQueue() const {
  std::lock_guard<std::mutex> g(queueLock_);
  return requestQueue_;
}

// Takes one code and sends its request. This is called by the reply and refusal handlers, so one
// call per finished step keeps a single request of the queue under way. The value 0 stands for an
// empty queue and cannot be used as a code.
void CVkSystemController::RunNextRequest() {
  VK_TRY
    uint32_t code = 0;
    {
      // The lock covers the removal alone. Running the step inside it would block, as steps and
      // handlers use the queue themselves.
      std::lock_guard<std::mutex> g(queueLock_);
      if (!requestQueue_.empty()) {
        code = requestQueue_.front();
        requestQueue_.pop_front();
      }
    }
    if (code != 0) {
      RunRequestCode(code);
      return;
    }
    int expected = 0;
    // The first time the queue runs dry, the controller is asked for change notifications. The
    // exchange lets this happen once per handshake, even if two threads find the queue empty
    // together.
    if (notificationsRegistered_.compare_exchange_strong(expected, 1)) RegisterNotifications();
  VK_CATCH_VOID("CVkSystemController::RunNextRequest()")
}

// The awaited reply is noted before the request goes: the request may be
// sent from the UI thread while its reply comes on a protocol worker.
void CVkSystemController::RunRequestCode(uint32_t code) {
  // The handlers compare the state with 4, 6, 8 and 9, so those steps must set it. Codes 2, 3 and
  // 14 to 18 leave it as it is, because their replies move the queue on without looking at it.
  switch (code) {
    case 1:
      fetchState_ = 1;
      RequestSubInfo(1, 1);
      break;
    case 2:
      RequestPairControllerStatus();
      break;
    case 3:
      RequestAlias();
      break;
    case 4:
      StartBoardDataRequest(1);
      break;
    case 5:
      StartBoardDataRequest(2);
      break;
    case 6:
      StartBoardParamDataRequest(1);
      break;
    case 7:
      StartBoardParamDataRequest(2);
      break;
    case 8:
      StartBoardSfpDataRequest();
      break;
    case 9:
      StartSubStatusDataRequest();
      break;
    case 10:
      ReloadCollections();
      break;
    case 11:
      fetchState_ = 11;
      RequestCollection(P2Msg::RequestDestColl, 1, 1024, 1);
      break;
    case 12:
      fetchState_ = 12;
      RequestCollection(P2Msg::RequestSrcColl, 1, 1024, 1);
      break;
    case 13:
      fetchState_ = 13;
      RequestCollection(P2Msg::RequestReentryColl, 1, 0, 1);
      break;
    case 14:
      RequestAllDstSrcStatus();
      break;
    case 15:
      RequestAllDestStatus();
      break;
    case 16:
      RequestCollection(P2Msg::RequestPanelStatColl, 1, 1024, 1);
      break;
    case 17:
      RequestSortNamesState();
      break;
    case 18:
      RequestCollection(P2Msg::RequestSalvoGroupColl, 1, 1024, 1);
      break;
    default:
      break;
  }
}

void CVkSystemController::StartBoardDataRequest(int n) {
  fetchState_ = 4;
  // The first walk leaves the subtype at 0, which RequestBoardData turns into 56 for an
  // IsSaltor1500() controller. The second asks for subtype 57 directly.
  if (n == 1)
    RequestBoardData(1, 0, 1);
  else
    RequestBoardData(1, 57, 0);
}

void CVkSystemController::StartBoardParamDataRequest(int n) {
  fetchState_ = 6;
  if (n == 1)
    RequestBoardParameterData(1, 0, 1);
  else
    RequestBoardParameterData(1, 57, 0);
}

void CVkSystemController::StartBoardSfpDataRequest() {
  fetchState_ = 8;
  RequestBoardSfpData(1, 0);
}

void CVkSystemController::StartSubStatusDataRequest() {
  fetchState_ = 9;
  RequestSubStatusData(1, 0);
}

// --- requests ---------------------------------------------------------------------------------------

int CVkSystemController::SendPayload(uint32_t type, const uint8_t* payload, uint32_t length) {
  return SendRequest(type, payload, length);
}

int CVkSystemController::RequestSubInfo(uint16_t entity, uint32_t flag) {
  uint8_t p[6];
  // Request payloads are packed by hand in big-endian order without padding: entity 1 with flag 1
  // is sent as 00 01 00 00 00 01.
  platform::PutBE16(p, entity);
  platform::PutBE32(p + 2, flag);
  return SendPayload(P2Msg::RequestSubInfo, p, sizeof p);
}

int CVkSystemController::RequestBoardData(uint16_t board, uint16_t subtype, uint32_t mode) {
  // A subtype of 0 means the default board kind, which IsSaltor1500() controllers have to be given
  // as 56.
  if (subtype == 0 && IsSaltor1500()) subtype = 56;
  uint8_t p[8];
  platform::PutBE16(p, board);
  platform::PutBE16(p + 2, subtype);
  platform::PutBE32(p + 4, mode);
  return SendPayload(P2Msg::RequestBoardData, p, sizeof p);
}

int CVkSystemController::RequestBoardParameterData(uint16_t board, uint16_t subtype, uint32_t mode) {
  if (subtype == 0 && IsSaltor1500()) subtype = 56;
  uint8_t p[8];
  platform::PutBE16(p, board);
  platform::PutBE16(p + 2, subtype);
  platform::PutBE32(p + 4, mode);
  return SendPayload(P2Msg::RequestBoardParamData, p, sizeof p);
}

int CVkSystemController::RequestBoardSfpData(uint16_t board, uint32_t value) {
  uint8_t p[6];
  platform::PutBE16(p, board);
  platform::PutBE32(p + 2, value);
  return SendPayload(P2Msg::RequestSfpStat, p, sizeof p);
}

int CVkSystemController::RequestSubStatusData(uint16_t subEntity, uint32_t value) {
  uint8_t p[6];
  platform::PutBE16(p, subEntity);
  platform::PutBE32(p + 2, value);
  return SendPayload(P2Msg::RequestSubentityStat, p, sizeof p);
}

// The common request for a page of entries. Start 1, count 1024 and mode 1 are sent as 00 01 04 00
// 00 00 00 01. For salvo entries the first two fields carry the group and the position instead.
int CVkSystemController::RequestCollection(uint32_t type, uint16_t start, uint16_t count, uint32_t mode) {
  uint8_t p[8];
  platform::PutBE16(p, start);
  platform::PutBE16(p + 2, count);
  platform::PutBE32(p + 4, mode);
  return SendPayload(type, p, sizeof p);
}

int CVkSystemController::RequestAllDstSrcStatus() { return SendPayload(P2Msg::RequestAllDstSrcStat, nullptr, 0); }

int CVkSystemController::RequestAllDestStatus() { return SendPayload(P2Msg::RequestAllDestStat, nullptr, 0); }

int CVkSystemController::RequestDstSrcStatus(uint16_t destination) {
  uint8_t p[2];
  platform::PutBE16(p, destination);
  return SendPayload(P2Msg::RequestDstSrcStat, p, sizeof p);
}

int CVkSystemController::RequestDestStatus(uint16_t destination, uint32_t value) {
  uint8_t p[6];
  platform::PutBE16(p, destination);
  platform::PutBE32(p + 2, value);
  return SendPayload(P2Msg::RequestDestStat, p, sizeof p);
}

int CVkSystemController::RequestSortNamesState() {
  uint8_t p[4] = {};
  return SendPayload(P2Msg::RequestSortNamesState, p, sizeof p);
}

int CVkSystemController::SetSortNamesState(uint32_t value) {
  uint8_t p[4];
  platform::PutBE32(p, value);
  return SendPayload(P2Msg::SetSortNamesState, p, sizeof p);
}

int CVkSystemController::RequestPairControllerStatus() {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Request pair controller status [%s]\n", GetIPAddress().c_str());
  return SendPayload(P2Msg::RequestPairControllerStatus, nullptr, 0);
}

int CVkSystemController::RequestSalvoEntries(uint16_t group) {
  // The old entries are removed before the request goes out, so that those of the group shown
  // before do not mix with the new ones.
  if (auto pair = GetPair()) pair->GetSalvoEntryMap().RemoveAll();
  return RequestCollection(P2Msg::RequestSalvoEntriesByGroup, group, 0, 1);
}

int CVkSystemController::ResetPanel(uint16_t panel, uint32_t value) {
  uint8_t p[6];
  // The panel number takes the first two bytes and the value the next four: panel 3 with value 1
  // is sent as 00 03 00 00 00 01.
  platform::PutBE16(p, panel);
  platform::PutBE32(p + 2, value);
  return SendPayload(P2Msg::ResetPanel, p, sizeof p);
}
