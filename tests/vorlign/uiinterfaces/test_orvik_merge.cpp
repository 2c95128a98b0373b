// Announced Zarn pairs and standalone routers handed to the registry: a new
// branch built from the pair's position, a known pair merged, conflicts
// flagged; the registry stays free while a known controller is checked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "OrvikUiTestSupport.h"
#include "TestSupport.h"

namespace {

using namespace orvikui;
using vktest::RecordingP2Protocol;

// A Zarn whose synchronous check answers as told, and may be held.
template <class Base>
class CheckedZarn : public Base {
 public:
  // Counts the call under the lock and wakes WaitEntered, then sleeps for as long as hold is set.
  // The wait gives up the mutex while it sleeps, so Release can take it; with hold false the
  // predicate already passes and answer comes back at once.
  int CheckActiveBySync() override {
    std::unique_lock<std::mutex> lock(m);
    ++checks;
    entered.notify_all();
    released.wait(lock, [this] { return !hold; });
    return answer;
  }
  // Clears hold under the same mutex the check waits on, so the change cannot fall between the
  // check's look at the predicate and its going to sleep, which would lose the wake-up.
  void Release() {
    std::lock_guard<std::mutex> lock(m);
    hold = false;
    released.notify_all();
  }
  // Tests the counter rather than waiting for a bare signal, so a check that began before this
  // call is still seen. The counter is not reset, so this marks the first check of a controller,
  // not the next one.
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(m);
    return vktest::WaitUntil(entered, lock, vktest::kNoTimeout, [this] { return checks > 0; });
  }
  std::mutex m;
  std::condition_variable entered, released;
  int checks = 0;
  int answer = 1;
  bool hold = false;
};
using Zarn = CheckedZarn<CVkOrvikZarn>;
using Saltor = CheckedZarn<CVkOrvikSaltor1500>;

// A pair as the P2 discovery completes it from two announcements: members at
// the system's base address plus their position, on recording protocols.
struct FoundOrvikPair {
  std::shared_ptr<CVkOrvikHAZarn> pair = std::make_shared<CVkOrvikHAZarn>();
  std::shared_ptr<CVkOrvikZarn> primary, redundant;
  std::shared_ptr<RecordingP2Protocol> primaryProtocol, redundantProtocol;

  FoundOrvikPair(const std::string& base, uint16_t outputOffset, bool redundantPelto, bool saltor = false,
                 const std::string& serial = "ZARN", uint8_t mac = 0x10, bool withRedundant = true) {
    const int block = saltor ? 1536 : 512;
    const int max = saltor ? 20 : 16;
    const int position = 2 * (outputOffset / block) + (redundantPelto ? max / 2 : 0);
    // Builds one member and hangs it under the pair. The protocol comes in by reference, so the
    // struct's own field keeps the recording protocol and a test can still look at it after the
    // merge has moved it to another controller.
    auto member = [&](uint32_t status, int offset, const std::string& s, uint8_t m,
                      std::shared_ptr<RecordingP2Protocol>& protocol) -> std::shared_ptr<CVkOrvikZarn> {
      std::shared_ptr<CVkOrvikZarn> z;
      if (saltor)
        z = std::make_shared<Saltor>();
      else
        z = std::make_shared<Zarn>();
      auto record = vktest::ZarnRecord(status, outputOffset, redundantPelto, saltor ? 9 : 7, s);
      record.bytes[45] = m;
      z->SetEntityRecord(record);
      z->SetIPAddress(Shift(base, position + offset));
      z->SetDiscovered(true);
      protocol = std::make_shared<RecordingP2Protocol>();
      protocol->connected = true;
      // Nothing answers a recording protocol: the pair worker's fetch fails
      // either way, without waiting the full time for an answer.
      z->SetFetchGap(std::chrono::milliseconds(1));
      z->WireProtocol(*protocol);
      z->SetProtocol(protocol);
      pair->AddChildDevice(z);
      return z;
    };
    primary = member(vktest::kZarnPrimaryActive, 0, serial, mac, primaryProtocol);
    // Without this member, redundant and redundantProtocol stay null, so code that walks both
    // controllers has to test for that, as Online does.
    if (withRedundant)
      redundant =
          member(vktest::kZarnRedundantStandby, 1, serial + "-R", static_cast<uint8_t>(mac + 1), redundantProtocol);
  }
  // Hands over the pair, not a matrix: the branch above it is the registry's work. The tests rely
  // on three answers: 1 for a pair added as new, 2 for one merged into a known pair, 0 when
  // nothing was done.
  int Add() { return CVkDBHarnwell::GetInstance()->AddDevice(pair, nullptr); }
};

std::vector<std::shared_ptr<CVkOrvikMatrix>> Matrices() {
  std::vector<std::shared_ptr<CVkOrvikMatrix>> out;
  for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
    if (auto m = std::dynamic_pointer_cast<CVkOrvikMatrix>(d)) out.push_back(m);
  return out;
}

// Keeps the order in which the matrix lists its children, which the tests use: with two frames,
// index 0 is frame 1 and index 1 is frame 2.
std::vector<std::shared_ptr<CVkOrvikHAPelto>> Frames(const std::shared_ptr<CVkOrvikMatrix>& matrix) {
  CVkDeviceList children;
  matrix->GetChildren(children);
  std::vector<std::shared_ptr<CVkOrvikHAPelto>> out;
  for (const auto& c : children)
    if (auto f = std::dynamic_pointer_cast<CVkOrvikHAPelto>(c)) out.push_back(f);
  return out;
}

// Lets the pair worker take up what was queued, then stops it.
void Settle(const std::shared_ptr<CVkP2HADevice>& pair) {
  if (!pair) return;
  // The queue empties when the worker takes a batch, not when it is done.
  EXPECT_TRUE(vktest::Eventually([&] { return pair->WaitPairWorkerIdle(std::chrono::seconds(1)); }));
  // Stopping the worker also resets what IsPairWorkerRunning tells: a worker found running after a
  // later Add was started by that Add, and one found stopped shows that no check was queued.
  pair->StopPairWorker();
}

// Brings the pair's members online as a pair check would.
void Online(const FoundOrvikPair& f) {
  // The controllers go online before their pair. A pair built without a redundant controller has a
  // null entry here.
  for (auto z : {f.primary, f.redundant})
    if (z) z->SetActive(true);
  f.pair->SetActive(true);
}

TEST(OrvikMerge, FirstPairOfANewSystemBuildsItsBranch) {
  struct Case {
    bool saltor;
    int32_t peltoType;
    int boards;
  } cases[] = {{false, DeviceType::OrvikPelto, 8}, {true, DeviceType::OrvikEPelto, 24}};
  // Each kind gets its own environment, because each round expects exactly one matrix in the
  // registry and the two kinds would not share one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saltor ? "Saltor1500" : "Zarn");
    ScUiEnv env;
    FoundOrvikPair f("10.0.0.10", 0, false, c.saltor);
    ASSERT_EQ(f.Add(), 1);
    // This has to be asked before Settle, which stops the worker.
    EXPECT_TRUE(f.pair->IsPairWorkerRunning()) << "a pair check was queued";
    Settle(f.pair);
    auto matrices = Matrices();
    ASSERT_EQ(matrices.size(), 1u);
    auto matrix = matrices[0];
    EXPECT_EQ(matrix->GetIPAddress(), "10.0.0.10");
    EXPECT_EQ(matrix->IsEnhanced(), c.saltor ? 1 : 0);
    auto frames = Frames(matrix);
    ASSERT_EQ(frames.size(), 1u);
    auto frame = frames[0];
    EXPECT_EQ(frame->GetIPAddress(), f.pair->GetPeltoBaseIP());
    auto pelto = frame->GetPrimaryPelto();
    ASSERT_TRUE(pelto);
    EXPECT_EQ(pelto->GetDeviceType(), c.peltoType);
    EXPECT_EQ(pelto->GetIPAddress(), "10.0.0.10");
    EXPECT_EQ(pelto->GetHAZarn(), f.pair);
    EXPECT_EQ(frame->GetBoardCount(), c.boards);
    ASSERT_TRUE(frame->GetSubBoards());
    EXPECT_EQ(frame->GetSubBoards()->GetBoardCount(), c.boards);
    // Board numbers start at 2, so the last one is the count plus one: 2 to 9 for the 8 boards of
    // a Pelto, 2 to 25 for the 24 of an EPelto. Both ends are looked up to catch a range shifted
    // by one.
    EXPECT_TRUE(frame->GetSubBoards()->GetBoard(2));
    EXPECT_TRUE(frame->GetSubBoards()->GetBoard(static_cast<uint16_t>(c.boards + 1)));
    for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(frame), CVkDevicePtr(pelto), CVkDevicePtr(f.pair)})
      EXPECT_TRUE(d->IsDiscovered());
    // Conflict messages are posted, so they have to be pumped before a count of zero means
    // anything.
    env.mainFrame.PumpAll();
    EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);
  }
}

// Three pairs of one system give two frames, not three: offset 0 and offset 512 are frames 1 and
// 2, and the third pair has offset 0 again but sits on the redundant side, so it fills the free
// Pelto of frame 1. Serials and address bytes differ, so none of them is taken for a known pair.
TEST(OrvikMerge, FurtherPairsJoinTheSameMatrix) {
  ScUiEnv env;
  FoundOrvikPair first("10.0.0.10", 0, false, false, "A", 0x10);
  ASSERT_EQ(first.Add(), 1);
  Settle(first.pair);
  FoundOrvikPair frame2("10.0.0.10", 512, false, false, "B", 0x20);
  ASSERT_EQ(frame2.Add(), 1);
  Settle(frame2.pair);
  FoundOrvikPair redundantSide("10.0.0.10", 0, true, false, "C", 0x30);
  ASSERT_EQ(redundantSide.Add(), 1);
  Settle(redundantSide.pair);
  auto matrices = Matrices();
  ASSERT_EQ(matrices.size(), 1u);
  auto frames = Frames(matrices[0]);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->GetRedundantPelto()->GetHAZarn(), redundantSide.pair) << "the redundant Pelto of frame 1";
  EXPECT_EQ(frames[0]->GetPrimaryPelto()->GetHAZarn(), first.pair);
  EXPECT_EQ(frames[1]->GetPrimaryPelto()->GetHAZarn(), frame2.pair);
  EXPECT_EQ(frames[1]->GetFrameNumber(), 2);
}

TEST(OrvikMerge, KindsOfMatrixNeverMix) {
  ScUiEnv env;
  FoundOrvikPair zarn("10.0.0.10", 0, false, false, "A", 0x10);
  ASSERT_EQ(zarn.Add(), 1);
  Settle(zarn.pair);
  FoundOrvikPair saltor("10.0.0.10", 0, false, true, "S", 0x10);
  ASSERT_EQ(saltor.Add(), 1);
  Settle(saltor.pair);
  ASSERT_EQ(Matrices().size(), 2u) << "a Saltor1500 never joins a Zarn system";
  FoundOrvikPair zarnAgain("10.0.0.10", 512, false, false, "B", 0x40);
  ASSERT_EQ(zarnAgain.Add(), 1);
  Settle(zarnAgain.pair);
  ASSERT_EQ(Matrices().size(), 2u) << "and a Zarn joins its own kind";
  EXPECT_EQ(zarnAgain.pair->GetOrvikMatrix(), zarn.pair->GetOrvikMatrix());
}

struct MergeCase {
  const char* what;
  bool knownActive;  // the known controllers are online
  int answer;        // what their check answers
  bool keeps;        // the known primary keeps its own connection
};

TEST(OrvikMerge, TheSamePairAgainMergesIntoTheKnownOne) {
  const MergeCase cases[] = {{"known offline", false, 1, false},
                             {"known online and answering", true, 1, true},
                             {"known online but silent", true, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    FoundOrvikPair known("10.0.0.10", 0, false, false, "ZARN", 0x10);
    ASSERT_EQ(known.Add(), 1);
    Settle(known.pair);
    auto knownPrimary = std::dynamic_pointer_cast<Zarn>(known.primary);
    // The answers are set before the second announcement, since the merge reads them while it
    // runs.
    std::static_pointer_cast<Zarn>(known.redundant)->answer = c.answer;
    knownPrimary->answer = c.answer;
    if (c.knownActive) Online(known);
    auto knownProtocol = known.primaryProtocol;

    FoundOrvikPair again("10.0.0.10", 0, false, false, "zarn", 0x10);  // the serial in another case
    auto newProtocol = again.primaryProtocol;
    // A weak pointer watches the found pair without keeping it alive, so the end of the test can
    // tell whether the merge left a reference behind.
    std::weak_ptr<CVkOrvikHAZarn> discovered = again.pair;
    ASSERT_EQ(again.Add(), 2);
    EXPECT_EQ(Matrices().size(), 1u);
    EXPECT_EQ(Frames(Matrices()[0]).size(), 1u);
    EXPECT_EQ(known.pair->GetPrimaryController(), known.primary) << "no duplicate controller";
    // Only a controller believed to be online is asked whether it still answers; an offline one is
    // merged without a check. The count of one also shows that the check is not repeated.
    EXPECT_EQ(knownPrimary->checks, c.knownActive ? 1 : 0);
    EXPECT_EQ(known.primary->GetProtocol(), knownProtocol) << "a controller with a protocol keeps it";
    EXPECT_TRUE(known.pair->IsDiscovered());
    EXPECT_TRUE(known.pair->IsPairWorkerRunning()) << "the known pair reconciles the found one";
    Settle(known.pair);
    env.mainFrame.PumpAll();
    EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u) << "the same unit in another letter case";
    // Assigning a fresh pair, which is never added, drops the test's pointers to the old pair, its
    // controllers and their protocols in one go. Settle ran before this, so the worker no longer
    // holds them either.
    again = FoundOrvikPair("10.0.9.9", 0, false);  // the test lets go of the discovered objects
    newProtocol.reset();
    env.mainFrame.Clear();  // what the pair worker posted names them too
    EXPECT_TRUE(discovered.expired()) << "the discovered pair is let go after the merge";
  }
}

// The known pair lacks its second controller and the found one has it. The merge makes a
// controller of its own instead of adopting the found object, fills in address and serial number,
// and moves the protocol over, so the found controller ends without one.
TEST(OrvikMerge, AKnownPairGetsItsMissingRedundantController) {
  ScUiEnv env;
  FoundOrvikPair known("10.0.0.10", 0, false, false, "ZARN", 0x10, false);
  ASSERT_EQ(known.Add(), 1);
  Settle(known.pair);
  // Confirms the gap is still there after the first Add, so the controller seen later can only
  // come from the merge.
  ASSERT_FALSE(known.pair->GetRedundantController());
  FoundOrvikPair again("10.0.0.10", 0, false, false, "ZARN", 0x10);
  auto protocol = again.redundantProtocol;
  ASSERT_EQ(again.Add(), 2);
  Settle(known.pair);
  auto made = known.pair->GetRedundantController();
  ASSERT_TRUE(made);
  EXPECT_NE(made, again.redundant);
  EXPECT_NE(std::dynamic_pointer_cast<CVkOrvikZarn>(made), nullptr);
  EXPECT_EQ(made->GetIPAddress(), "10.0.0.11");
  EXPECT_EQ(made->GetSerialNumber(), "ZARN-R");
  EXPECT_EQ(made->GetProtocol(), protocol) << "it takes the found controller's protocol";
  EXPECT_EQ(again.redundant->GetProtocol(), nullptr);
}

TEST(OrvikMerge, AddressesWalkUpFromAMergedPair) {
  ScUiEnv env;
  FoundOrvikPair known("10.0.0.10", 512, false, false, "ZARN", 0x10);
  ASSERT_EQ(known.Add(), 1);
  Settle(known.pair);
  auto frame = known.pair->GetHAPelto();
  auto matrix = known.pair->GetOrvikMatrix();
  // The flags are cleared by hand, because the first Add has already set them and the later checks
  // would otherwise pass without the merge doing anything.
  for (CVkDevicePtr d : {CVkDevicePtr(frame), CVkDevicePtr(matrix), CVkDevicePtr(known.pair->GetPelto())})
    d->SetDiscovered(false);
  known.pair->GetPelto()->SetIPAddress("0.0.0.0");  // the frame and matrix addresses find the pair
  FoundOrvikPair again("10.0.0.10", 512, false, false, "ZARN", 0x10);
  ASSERT_EQ(again.Add(), 2);
  Settle(known.pair);
  EXPECT_EQ(known.pair->GetPelto()->GetIPAddress(), again.pair->GetBaseIP());
  EXPECT_EQ(frame->GetIPAddress(), again.pair->GetPeltoBaseIP());
  EXPECT_EQ(matrix->GetIPAddress(), "10.0.0.10");
  EXPECT_EQ(frame->GetSubNet(), again.pair->GetSubNet());
  for (CVkDevicePtr d : {CVkDevicePtr(frame), CVkDevicePtr(matrix), CVkDevicePtr(known.pair->GetPelto())})
    EXPECT_TRUE(d->IsDiscovered());
}

TEST(OrvikMerge, ConflictsAreFlaggedAndNoPairCheckQueued) {
  // A known active system; the found pair reuses one of its controllers'
  // addresses with another serial number.
  struct Case {
    const char* what;
    bool rediscovery;  // the found pair is the known second system again
    int result;
  } cases[] = {{"a new pair", false, 1}, {"a known pair", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    FoundOrvikPair holder("10.0.0.10", 0, false, false, "HOLDER", 0x10);
    ASSERT_EQ(holder.Add(), 1);
    Settle(holder.pair);
    // The holder and its matrix are brought online, so the clash is with a system known to be
    // active.
    Online(holder);
    holder.pair->GetOrvikMatrix()->SetActive(true);
    FoundOrvikPair second("10.0.1.10", 0, false, true, "OTHER", 0x50);
    ASSERT_EQ(second.Add(), 1);
    Settle(second.pair);

    // Here the found pair keeps the serial numbers and position of the second system, so it is
    // recognised as known, but its primary controller now claims the holder's primary address.
    FoundOrvikPair found("10.0.1.10", 0, false, true, "OTHER", 0x50);
    found.primary->SetIPAddress("10.0.0.10");
    if (!c.rediscovery) {
      found = FoundOrvikPair("10.0.2.10", 0, false, true, "THIRD", 0x70);
      found.redundant->SetIPAddress("10.0.0.11");
    }
    ASSERT_EQ(found.Add(), c.result);
    // A new pair enters the registry itself and carries the flag; a rediscovered one is merged, so
    // the flag has to show on the known pair instead.
    auto standsFor = c.result == 1 ? CVkDevicePtr(found.pair) : CVkDevicePtr(second.pair);
    EXPECT_TRUE(standsFor->IsIPConflict());
    EXPECT_TRUE(holder.pair->IsIPConflict()) << "the known pair is discovered";
    EXPECT_FALSE(found.pair->IsPairWorkerRunning());
    EXPECT_FALSE(second.pair->IsPairWorkerRunning());
    env.mainFrame.PumpAll();
    // One clashing address brings two messages, whether the found pair was new or known.
    EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 2u);
  }
}

TEST(OrvikMerge, TheRegistryStaysFreeWhileAKnownControllerIsChecked) {
  ScUiEnv env;
  FoundOrvikPair known("10.0.0.10", 0, false, false, "ZARN", 0x10);
  ASSERT_EQ(known.Add(), 1);
  Settle(known.pair);
  Online(known);
  auto held = std::static_pointer_cast<Zarn>(known.primary);
  // Set before the merge thread starts, so the check is sure to see it.
  held->hold = true;
  FoundOrvikPair again("10.0.0.10", 0, false, false, "ZARN", 0x10);
  // Add has to run on its own thread, as it stays inside the held check until Release.
  auto merge = std::async(std::launch::async, [&] { return again.Add(); });
  // Only once the check has been entered does the look-up below say something about the time
  // during it; started earlier, it might run before the merge got that far.
  ASSERT_TRUE(held->WaitEntered());
  auto list = std::async(std::launch::async, [] { return CVkDBHarnwell::GetInstance()->GetDeviceList().size(); });
  // The look-up ends while the check is held: a list locked during the check
  // would hold it until the release.
  const size_t listed = list.get();
  held->Release();
  EXPECT_EQ(listed, 1u);
  EXPECT_EQ(merge.get(), 2);
  Settle(known.pair);
}

TEST(OrvikMerge, NothingWithoutPairOrMainFrame) {
  ScUiEnv env;
  auto& ui = Ui(env, 26);
  EXPECT_EQ(ui.AddDeviceIntoList(nullptr, nullptr), 0);
  // A matrix handed to the class for controller pairs is refused just like a null device.
  EXPECT_EQ(ui.AddDeviceIntoList(std::make_shared<CVkOrvikMatrix>(), nullptr), 0);
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  FoundOrvikPair f("10.0.0.10", 0, false);
  EXPECT_EQ(f.Add(), 0);
  EXPECT_EQ(Ui(env, 30).AddDeviceIntoList(vktest::SABox().matrix, nullptr), 0);
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
  // A refused pair must not leave a half-built branch, so the list is checked for devices of other
  // kinds as well.
  EXPECT_TRUE(Matrices().empty());
  EXPECT_TRUE(CVkDBHarnwell::GetInstance()->GetDeviceList().empty());
}

// --- standalone routers ---------------------------------------------------------------------------

int AddSA(const vktest::SABox& box) {
  // As for the framed pairs: the worker's fetch fails without the full wait.
  for (const auto& z : {box.active, box.standby})
    if (z) z->SetFetchGap(std::chrono::milliseconds(1));
  // A standalone router is handed over by its matrix, whereas a framed system is handed over by
  // its controller pair.
  return CVkDBHarnwell::GetInstance()->AddDevice(box.matrix, nullptr);
}

TEST(OrvikMerge, StandaloneRouters) {
  ScUiEnv env;
  vktest::SABox first(false, "10.0.2.20");
  ASSERT_EQ(AddSA(first), 1);
  EXPECT_TRUE(first.matrix->IsDiscovered());
  EXPECT_TRUE(first.pair->IsDiscovered());
  Settle(first.pair);
  ASSERT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);

  // The same router again, now announcing the large size: merged, size taken.
  vktest::SABox again(false, "10.0.2.20");
  // Only the second announcement carries the size, so finding it on the first matrix shows that
  // the merge copied it.
  again.matrix->SetMatrixType(1);
  std::weak_ptr<CVkOrvikSAMatrix> discovered = again.matrix;
  ASSERT_EQ(AddSA(again), 2);
  EXPECT_EQ(first.matrix->GetMatrixType(), 1);
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);
  EXPECT_TRUE(first.pair->IsPairWorkerRunning());
  Settle(first.pair);
  again = vktest::SABox(false, "10.0.9.9");
  env.mainFrame.Clear();
  EXPECT_TRUE(discovered.expired());

  // Same address, other counts: another router.
  vktest::SABox larger(true, "10.0.2.20");
  // The address alone does not make it the same router: with other counts it is added as new, and
  // the list grows to two.
  EXPECT_EQ(AddSA(larger), 1);
  Settle(larger.pair);
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 2u);
}

TEST(OrvikMerge, StandaloneConflict) {
  ScUiEnv env;
  vktest::SABox known(false, "10.0.2.20");
  ASSERT_EQ(AddSA(known), 1);
  Settle(known.pair);
  known.AllOnline();
  vktest::SABox other(true, "10.0.3.20");
  // The new router gets another serial number and then the known router's address, so the two
  // controllers differ in identity while sharing 10.0.2.20.
  other.active->SetEntityRecord(vktest::SARecord(vktest::kZarnPrimaryActive, 128, "ELSEWHERE"));
  other.active->SetIPAddress("10.0.2.20");
  ASSERT_EQ(AddSA(other), 1);
  // On the new side the flag is read from the matrix, on the known side from the controller pair.
  EXPECT_TRUE(other.matrix->IsIPConflict());
  EXPECT_TRUE(known.pair->IsIPConflict());
  EXPECT_FALSE(other.pair->IsPairWorkerRunning());
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 2u);
  auto& ui = UiAs<CVkOrvikSAMatrixUIInterface>(env, 30);
  // A conflict needs two different controllers at one address. The same controller compared with
  // itself is no conflict, and neither is a missing one.
  EXPECT_TRUE(ui.IsZarnIPConflict(known.active, other.active));
  EXPECT_FALSE(ui.IsZarnIPConflict(known.active, known.active));
  EXPECT_FALSE(ui.IsZarnIPConflict(known.active, nullptr));
  EXPECT_TRUE(ui.IsSameZarn(known.active, known.active));
}

}  // namespace
