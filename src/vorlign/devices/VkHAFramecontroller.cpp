/*
 * Stands between a matrix frame and its one or two controllers and keeps almost no data of its
 * own. Controller values and card commands go down to the member that is active at the time of the
 * call; cards, maps and board records go up to the parent matrix frame. When either side is
 * absent, a getter answers a neutral or stored value and a setter does nothing, so callers need no
 * check first. UpdateMemberState brings a member online and tells the main window. Stored card
 * sizes, the SNMP block and the change-over word stay readable with no controller connected.
 */
#include "vorlign/devices/VkHAFramecontroller.h"

#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkMatrixFrame.h"

CVkHAFrameController::CVkHAFrameController() {
  SetDeviceType(DeviceType::HAFrameController);
  // The qualified call goes straight to the CVkDevice version, past any override in the classes
  // between.
  CVkDevice::SetAlias("Frame Controller");
}

CVkHAFrameController::~CVkHAFrameController() = default;

// --- members ---------------------------------------------------------------------------------

CVkHAFrameController::FrameControllerPtr CVkHAFrameController::GetPrimaryFrameController() const {
  // A failed cast gives null just as a missing controller does, so the callers of these four
  // getters need one test for both cases. The shared pointer also keeps the member alive for the
  // length of the call, even if the pair lets go of it meanwhile.
  return std::dynamic_pointer_cast<CVkFrameController>(GetPrimaryController());
}

CVkHAFrameController::FrameControllerPtr CVkHAFrameController::GetRedundantFrameController() const {
  return std::dynamic_pointer_cast<CVkFrameController>(GetRedundantController());
}

CVkHAFrameController::FrameControllerPtr CVkHAFrameController::GetActiveFrameController() const {
  return std::dynamic_pointer_cast<CVkFrameController>(GetActiveController());
}

CVkHAFrameController::FrameControllerPtr CVkHAFrameController::GetStandbyFrameController() const {
  return std::dynamic_pointer_cast<CVkFrameController>(GetStandbyController());
}

std::shared_ptr<CVkMatrixFrame> CVkHAFrameController::GetMatrixFrame() const {
  // Null while the pair has no parent or a parent of another type; the card, map and board
  // functions below then fall back to their neutral answers.
  return std::dynamic_pointer_cast<CVkMatrixFrame>(GetParent());
}

void CVkHAFrameController::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  // Goes to the active controller alone; without one the request is dropped silently.
  VK_TRY
    if (auto active = GetActiveFrameController()) active->SendFlashTransferRequest(request);
  VK_CATCH_VOID("CVkHAFrameController::SendFlashTransferRequest()")
}

// --- bringing a member online -------------------------------------------------------------------

int CVkHAFrameController::UpdateMemberState(const ControllerPtr& member, bool newDevice) {
  // Answers 1 when the member is online or there is nothing to do for it yet, and 0 when a step
  // failed, a stop was asked for, an address conflict was found or an exception ended the work.
  VK_TRY
    // Unlike other pairs, an active member goes through the steps again.
    if (!member || !member->IsDiscovered()) return 1;
    // The stop request is looked at before and after each step that talks to the controller, so a
    // worker that is being stopped does not start the next one.
    if (CVkP2Controller::IsWaitStopRequested()) return 0;
    if (member->Connect() < 0) return 0;
    // The last test catches a stop that came during a successful initialization: the member is
    // then disconnected as after a failure, so no half-started connection is left behind.
    if (CVkP2Controller::IsWaitStopRequested() || !member->InitializeController() ||
        CVkP2Controller::IsWaitStopRequested()) {
      member->Disconnect();
      return 0;
    }
    // Held as the base type, which is what the conflict and active flags and the window messages
    // take.
    CVkDevicePtr frame = GetMatrixFrame();
    if (member->GetModelName() != member->GetSerialNumber()) {
      // Another device answers at the announced address.
      member->SetIPConflict(true);
      // The conflict is marked on the frame as well as on the member, and the message to the
      // window names the frame.
      if (frame) frame->SetIPConflict(true);
      PostToMainFrame(vkmsg::UM_IP_CONFLICT_FOUND, frame);
      return 0;
    }
    // This marks the member as online; whether it is the active or the standby controller is a
    // separate question, asked on the next line.
    member->SetActive(true);
    if (member->IsActiveController()) {
      // Only the active controller brings the frame and the pair online with it. The flags are set
      // before the message is posted, so a window that handles it finds the frame online already.
      if (frame) frame->SetActive(true);
      SetActive(true);
      PostToMainFrame(newDevice ? vkmsg::UM_NEW_DEVICE_FOUND : vkmsg::UM_DEVICE_RECONNECT, frame);
      // Asked for again because the pointer above has the base type, which lacks the card rail
      // call.
      if (auto matrixFrame = GetMatrixFrame()) matrixFrame->RaiseCardRailAlarms();
    } else if (CVkWorkSpace::GetInstance()->GetMainFrame() != 0) {
      // A standby member leaves the online state of frame and pair as it was, so the messages name
      // the member and not the frame. Without a main window this part is skipped.
      PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, member);
      PostP2Refresh(shared_from_this(), P2_REFRESH_MEMBER_STATE, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DISCOVER_STANDBY, member);
    }
    return 1;
  VK_CATCH_RETURN("CVkHAFrameController::UpdateMemberState()", 0)
}

// --- values of the active controller ---------------------------------------------------------------

uint16_t CVkHAFrameController::GetStrobe() const {
  // The active controller is fetched once and kept in a local pointer, so the test and the call
  // work on the same member even if a change-over happens between them. The other value getters
  // follow the same pattern.
  auto a = GetActiveFrameController();
  return a ? a->GetStrobe() : 0;
}

uint16_t CVkHAFrameController::GetInputOffset() const {
  auto a = GetActiveFrameController();
  return a ? a->GetInputOffset() : 0;
}

uint16_t CVkHAFrameController::GetOutputOffset() const {
  auto a = GetActiveFrameController();
  return a ? a->GetOutputOffset() : 0;
}

uint16_t CVkHAFrameController::GetInputCount() const {
  auto a = GetActiveFrameController();
  return a ? a->GetInputCount() : 0;
}

uint16_t CVkHAFrameController::GetOutputCount() const {
  auto a = GetActiveFrameController();
  return a ? a->GetOutputCount() : 0;
}

uint32_t CVkHAFrameController::GetFrameType() const {
  auto a = GetActiveFrameController();
  // Without an active controller the answer has all bits set, since 0 could not be told from a
  // reported type 0. GetFrameTypeCode gives the same case as -1.
  return a ? a->GetFrameType() : 0xFFFFFFFFu;
}

int CVkHAFrameController::GetFrameTypeCode() const {
  auto a = GetActiveFrameController();
  return a ? static_cast<int>(a->GetFrameType()) : -1;
}

bool CVkHAFrameController::IsSupportRedundantMatrix() const {
  // Without an active controller this is false, so GetPartnerMatrixCard finds no partner while the
  // pair is offline.
  auto a = GetActiveFrameController();
  return a && a->IsSupportRedundantMatrix();
}

uint16_t CVkHAFrameController::GetInputCardSize() const {
  auto a = GetActiveFrameController();
  // The active controller's figure wins; the stored one serves while no controller is active. The
  // GetStored getters read the stored figure in both cases.
  return a ? a->GetInputCardSize() : inputCardSize_.load();
}

uint16_t CVkHAFrameController::GetOutputCardSize() const {
  auto a = GetActiveFrameController();
  return a ? a->GetOutputCardSize() : outputCardSize_.load();
}

uint16_t CVkHAFrameController::GetMatrixCardSize() const {
  auto a = GetActiveFrameController();
  return a ? a->GetMatrixCardSize() : matrixCardSize_.load();
}

uint16_t CVkHAFrameController::GetPowerCardSize() const {
  auto a = GetActiveFrameController();
  return a ? a->GetPowerCardSize() : powerCardSize_.load();
}

uint16_t CVkHAFrameController::GetLastOutputNumber() const {
  // Walks the output cards from the back and takes the first one that has a record, so empty slots
  // at the end are passed over. A last filled card with offset 128 and 16 outputs gives 144. The
  // result is the highest number only if the container keeps its cards in ascending order.
  auto container = GetOutputContainer();
  if (!container) return 0;
  CVkDeviceList children;
  container->GetChildren(children);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Children that are not output cards come out as null here and are skipped.
    auto card = std::dynamic_pointer_cast<CVkFrameControllerOutput>(*it);
    if (card && card->HasBoardData()) return static_cast<uint16_t>(card->GetOutputOffset() + card->GetOutputCount());
  }
  return 0;
}

// --- through the matrix frame -----------------------------------------------------------------------

std::shared_ptr<CVkFrameControllerSubBoards> CVkHAFrameController::GetSubBoards(int kind) const {
  // The kind is passed on as it is; the four getters below fix its values as 1 for input, 2 for
  // output, 3 for matrix and 4 for power.
  auto frame = GetMatrixFrame();
  return frame ? frame->GetContainer(kind) : nullptr;
}

std::shared_ptr<CVkFrameControllerSubBoards> CVkHAFrameController::GetInputContainer() const { return GetSubBoards(1); }
std::shared_ptr<CVkFrameControllerSubBoards> CVkHAFrameController::GetOutputContainer() const {
  return GetSubBoards(2);
}
std::shared_ptr<CVkFrameControllerSubBoards> CVkHAFrameController::GetMatrixContainer() const {
  return GetSubBoards(3);
}
std::shared_ptr<CVkFrameControllerSubBoards> CVkHAFrameController::GetPowerContainer() const { return GetSubBoards(4); }

int CVkHAFrameController::GetInputCardCount() const {
  // Without a matrix frame there are no cards, so the count is 0 and the card lookups below answer
  // null.
  auto f = GetMatrixFrame();
  return f ? f->GetInputCardCount() : 0;
}

int CVkHAFrameController::GetOutputCardCount() const {
  auto f = GetMatrixFrame();
  return f ? f->GetOutputCardCount() : 0;
}

int CVkHAFrameController::GetMatrixCardCount() const {
  auto f = GetMatrixFrame();
  return f ? f->GetMatrixCardCount() : 0;
}

int CVkHAFrameController::GetPowerCardCount() const {
  auto f = GetMatrixFrame();
  return f ? f->GetPowerCardCount() : 0;
}

std::shared_ptr<CVkFrameControllerInput> CVkHAFrameController::GetInputCard(uint16_t board) const {
  auto f = GetMatrixFrame();
  return f ? f->GetInputCard(board) : nullptr;
}

std::shared_ptr<CVkFrameControllerOutput> CVkHAFrameController::GetOutputCard(uint16_t board) const {
  auto f = GetMatrixFrame();
  return f ? f->GetOutputCard(board) : nullptr;
}

std::shared_ptr<CVkFrameControllerMatrix> CVkHAFrameController::GetMatrixCard(uint16_t board) const {
  auto f = GetMatrixFrame();
  return f ? f->GetMatrixCard(board) : nullptr;
}

std::shared_ptr<CVkFrameControllerPower> CVkHAFrameController::GetPowerCard(uint16_t board) const {
  auto f = GetMatrixFrame();
  return f ? f->GetPowerCard(board) : nullptr;
}

std::shared_ptr<CVkFrameControllerOutput> CVkHAFrameController::GetOutputCardOfOutput(uint16_t output) const {
  auto f = GetMatrixFrame();
  return f ? f->GetOutputCardOfOutput(output) : nullptr;
}

void CVkHAFrameController::SetInputCardData(uint16_t board, const p2_present_board_data& record) {
  // Records are kept by the frame's cards and not by the pair: one that arrives while there is no
  // parent frame is lost, with no error given.
  if (auto f = GetMatrixFrame()) f->SetInputCardData(board, record);
}

void CVkHAFrameController::SetOutputCardData(uint16_t board, const p2_present_board_data& record) {
  if (auto f = GetMatrixFrame()) f->SetOutputCardData(board, record);
}

void CVkHAFrameController::SetMatrixCardData(uint16_t board, const p2_present_board_data& record) {
  if (auto f = GetMatrixFrame()) f->SetMatrixCardData(board, record);
}

void CVkHAFrameController::SetPowerCardData(uint16_t board, const p2_present_board_data& record) {
  if (auto f = GetMatrixFrame()) f->SetPowerCardData(board, record);
}

void CVkHAFrameController::SetOutputOptionData(uint16_t board, const p2_present_board_data& record) {
  if (auto f = GetMatrixFrame()) f->SetOutputOptionData(board, record);
}

void CVkHAFrameController::SetOutputMonitorData(uint16_t board, const p2_present_board_data& record) {
  if (auto f = GetMatrixFrame()) f->SetOutputMonitorData(board, record);
}

void CVkHAFrameController::SetFrameBoardData(const p2_frame_controller_board_data& record) {
  // Unlike the setters above, which pass on the record of one board, this one has the frame build
  // its card tree from the record.
  if (auto f = GetMatrixFrame()) f->BuildCardTree(record);
}

std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputOption>> CVkHAFrameController::GetOutputOptionMap() const {
  auto f = GetMatrixFrame();
  // The empty map is spelled out because both branches of the conditional must have one type. The
  // caller gets a map of its own.
  return f ? f->GetOutputOptionMap() : CVkMatrixFrame::OptionMap{};
}

// Each call fetches a whole map to count it, so a caller that needs both the map and its size does
// better to fetch the map once.
int CVkHAFrameController::GetOutputOptionCount() const { return static_cast<int>(GetOutputOptionMap().size()); }

std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputMonitor>> CVkHAFrameController::GetOutputMonitorMap() const {
  auto f = GetMatrixFrame();
  return f ? f->GetOutputMonitorMap() : CVkMatrixFrame::MonitorMap{};
}

int CVkHAFrameController::GetOutputMonitorCount() const { return static_cast<int>(GetOutputMonitorMap().size()); }

FCSwitchMap CVkHAFrameController::GetSwitchMap() const {
  auto f = GetMatrixFrame();
  return f ? f->GetSwitchMap() : FCSwitchMap{};
}

uint16_t CVkHAFrameController::GetSwitchInput(uint16_t output) const {
  auto f = GetMatrixFrame();
  // An answer of 0 may also mean that there is no matrix frame to ask.
  return f ? f->GetSwitchInput(output) : 0;
}

CMapIdToBool CVkHAFrameController::GetFanStatusMap() const {
  auto f = GetMatrixFrame();
  return f ? f->GetFanStatusMap() : CMapIdToBool{};
}

std::string CVkHAFrameController::GetForceLockText(uint16_t card, int port) const {
  auto f = GetMatrixFrame();
  return f ? f->GetForceLockText(card, port) : FC_TEXT_NA;
}

std::string CVkHAFrameController::GetAspectText(uint16_t card, int port) const {
  auto f = GetMatrixFrame();
  return f ? f->GetAspectText(card, port) : FC_TEXT_NA;
}

bool CVkHAFrameController::IsSafeGraticule(uint16_t card, int port) const {
  auto f = GetMatrixFrame();
  return f && f->IsSafeGraticule(card, port);
}

bool CVkHAFrameController::IsSideCrop(uint16_t card, int port) const {
  auto f = GetMatrixFrame();
  return f && f->IsSideCrop(card, port);
}

bool CVkHAFrameController::IsFocusMode(uint16_t card, int port) const {
  auto f = GetMatrixFrame();
  return f && f->IsFocusMode(card, port);
}

std::shared_ptr<CVkFrameControllerMatrix> CVkHAFrameController::GetPartnerMatrixCard(uint16_t board) const {
  // The two halves of the matrix cards mirror each other. With 8 cards half is 4: board 2 gets 6,
  // board 6 gets 2, board 4 gets 8. Numbering starts at 1, which is why board 4 still belongs to
  // the lower half. The pairing is mutual only for an even number of cards.
  if (!IsSupportRedundantMatrix()) return nullptr;
  const int half = GetMatrixCardCount() / 2;
  const int partner = half < board ? board - half : board + half;
  return GetMatrixCard(static_cast<uint16_t>(partner));
}

// --- commands ------------------------------------------------------------------------------------------

void CVkHAFrameController::FetchFrameBoardData() {
  // Both members are asked, since each reports its own board; one that is missing or offline is
  // skipped.
  VK_TRY
    for (const auto& member : {GetPrimaryFrameController(), GetRedundantFrameController()})
      if (member && member->IsActive()) member->FetchOwnBoardData();
  VK_CATCH_VOID("CVkHAFrameController::FetchFrameBoardData()")
}

void CVkHAFrameController::FetchOtherBoardData(uint16_t boardClass, uint16_t board) {
  if (auto a = GetActiveFrameController()) a->FetchOtherBoardData(boardClass, board);
}

void CVkHAFrameController::MakePrimaryActive() {
  VK_TRY
    auto member = GetPrimaryFrameController();
    // The pair changes no role itself here: it passes the wish to the member, and nothing happens
    // while that member is offline.
    if (member && member->IsActive()) member->RequestBecomeActive();
  VK_CATCH_VOID("CVkHAFrameController::MakePrimaryActive()")
}

void CVkHAFrameController::MakeRedundantActive() {
  VK_TRY
    auto member = GetRedundantFrameController();
    if (member && member->IsActive()) member->RequestBecomeActive();
  VK_CATCH_VOID("CVkHAFrameController::MakeRedundantActive()")
}

void CVkHAFrameController::SetMatrixCardActive(uint16_t card) {
  if (auto a = GetActiveFrameController()) a->SetMatrixCardActive(card);
}

void CVkHAFrameController::SetMatrixCardStandby(uint16_t card) {
  if (auto a = GetActiveFrameController()) a->SetMatrixCardStandby(card);
}

P2FrameSnmpBlock CVkHAFrameController::GetSNMPConfig() const {
  // The block is copied out under the lock, so a reader never gets half of an old and half of a
  // new one.
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return snmp_;
}

void CVkHAFrameController::SetSNMPConfig(const P2FrameSnmpBlock& block) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  snmp_ = block;
  // Raised after the block is stored: HasSNMPConfig reads the flag without the lock, and whoever
  // sees it true must then find the received settings in GetSNMPConfig.
  snmpReceived_ = true;
}
