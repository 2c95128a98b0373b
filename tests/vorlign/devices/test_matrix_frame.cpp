// The matrix frame and its frame-controller pair: the card tree a frame
// controller's own record builds, the output option and monitor cards, the
// crosspoint and video-data readers, the child lookup by GUID, the pair's
// values with and without an active member and the partner matrix cards.
#include <gtest/gtest.h>

#include "FrameControllerTestSupport.h"

using namespace fctest;

namespace {

// Lists the board numbers in child order, so a test can check order and contents together. A
// missing container gives an empty list. The cast is not checked, so the children must be
// sub-boards.
std::vector<uint16_t> Boards(const std::shared_ptr<CVkFrameControllerSubBoards>& container) {
  std::vector<uint16_t> boards;
  CVkDeviceList children;
  if (container) container->GetChildren(children);
  for (const auto& c : children)
    boards.push_back(std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(c)->GetBoardNumber());
  return boards;
}

}  // namespace

TEST(MatrixFrame, CardTreeOfTheOwnRecord) {
  // With redundant matrices the tree puts each primary next to its partner four boards higher: 1,
  // 5, 2, 6 and so on. Without them the order is plain and the eight cards count as primaries.
  struct {
    uint32_t capability;
    std::vector<uint16_t> order;
    size_t primaries;
  } cases[] = {{kRedundantMatrices, {1, 5, 2, 6, 3, 7, 4, 8}, 4}, {0, {1, 2, 3, 4, 5, 6, 7, 8}, 8}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.capability);
    FrameTree tree(k.capability);
    Own own;
    tree.Build(own);
    EXPECT_EQ(Boards(tree.frame->GetInputContainer()), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Boards(tree.frame->GetOutputContainer()), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Boards(tree.frame->GetMatrixContainer()), k.order);
    EXPECT_EQ(Boards(tree.frame->GetPowerContainer()), (std::vector<uint16_t>{1}));
    size_t primaries = 0;
    for (uint16_t b = 1; b <= 8; ++b) {
      auto card = tree.frame->GetMatrixCard(b);
      ASSERT_NE(card, nullptr);
      // Matrix cards exist as soon as the tree is built but stay inactive, while the input
      // container below is active at once.
      EXPECT_FALSE(card->IsActive());
      // The comparison adds 1 for a primary, status word 0x8000. The value 0x4000 marks a
      // secondary, which may appear on boards 5 to 8 and nowhere else.
      primaries += card->GetStatusWord() == 0x8000;
      if (card->GetStatusWord() == 0x4000) {
        EXPECT_GT(b, 4);
      }
    }
    EXPECT_EQ(primaries, k.primaries);
    auto inputs = tree.frame->GetInputContainer();
    EXPECT_TRUE(inputs->IsActive());
    EXPECT_EQ(inputs->GetAlias(), "Inputs");
    EXPECT_EQ(tree.frame->GetPowerContainer()->GetAlias(), "Power Supplies");
    EXPECT_EQ(tree.frame->GetPowerContainer()->GetBDXType(), "Framecontroller_PowerSupplys_1.0.0");
    EXPECT_EQ(inputs->GetBDXType(), "Framecontroller_SubBoards_1.0.0");
    EXPECT_EQ(tree.frame->GetMatrixCard(1)->GetBDXType(),
              k.capability ? "Framecontroller_Matrix_Redundant_1.0.1" : "Framecontroller_Matrix_1.0.1");
  }
}

TEST(MatrixFrame, SecondFetchKeepsTheTree) {
  FrameTree tree;
  Own own;
  tree.Build(own);
  auto input1 = tree.frame->GetInputCard(1);
  // Switched off by hand so that the second build has something to restore. The larger input count
  // set next must be ignored, and the existing card must stay the same object.
  tree.frame->GetInputContainer()->SetActive(false);
  own.inputs = 6;
  tree.Build(own);
  EXPECT_EQ(Boards(tree.frame->GetInputContainer()), (std::vector<uint16_t>{1, 2})) << "a changed count is not applied";
  EXPECT_EQ(tree.frame->GetInputCard(1), input1);
  EXPECT_TRUE(tree.frame->GetInputContainer()->IsActive());
  // The pair and the four containers for inputs, outputs, matrices and power supplies make five; a
  // second build must not add them again.
  EXPECT_EQ(tree.frame->GetChildCount(), 5);
}

TEST(MatrixFrame, OutputOptionAndMonitorCardsAreOwnedOutsideTheChildList) {
  FrameTree tree;
  Card c;
  c.kind = 51;
  c.board = 3;
  tree.frame->SetOutputOptionData(3, AsRecord(CardRecord(c)));
  // The second call with the same number has to update the card and not add one. Option cards are
  // set through the frame and monitor cards through the pair, but both are counted through the
  // pair.
  tree.frame->SetOutputOptionData(3, AsRecord(CardRecord(c)));
  c.kind = 4;
  tree.pair->SetOutputMonitorData(1, AsRecord(CardRecord(c)));
  EXPECT_EQ(tree.pair->GetOutputOptionCount(), 1) << "the same record twice makes one card";
  EXPECT_EQ(tree.pair->GetOutputMonitorCount(), 1);
  auto option = tree.frame->GetOutputOptionMap().at(3);
  EXPECT_EQ(option->GetParent(), tree.frame);
  EXPECT_TRUE(option->IsActive());
  EXPECT_EQ(option->GetBoardNumber(), 3);
  EXPECT_EQ(option->GetBDXType(), "Framecontroller_OutputOption_1.0.0");
  EXPECT_EQ(option->GetBoardName(), "");
  std::array<uint8_t, 2048> data{};
  EXPECT_TRUE(option->GetCardData(data));
  // The tree was not built here, so there are no containers. A count of 1 shows that neither new
  // card was put into the child list.
  EXPECT_EQ(tree.frame->GetChildCount(), 1) << "only the pair";
}

TEST(MatrixFrame, VideoDataReaders) {
  FrameTree tree;
  // One entry per port, starting at port 0: the lock value, then a word of flags. 0x40000000 turns
  // port 0 to 4:3, and the three bits in 0x38000000 switch on safe graticule, side crop and focus
  // mode for port 1.
  auto v = VideoData(1, {{3, 0x40000000}, {11, 0x38000000}, {12, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}});
  p2_video_data record{};
  std::memcpy(record.bytes, v.data(), v.size());
  tree.frame->GetVideoDataMap().SetData(1, &record);
  // A port that exists with no flags reads as 16:9, while a port outside the eight, a negative
  // port or a card without a record reads as "N/A". The lock text is "N/A" for the values 12 and 0
  // as well.
  struct {
    uint16_t card;
    int port;
    const char *lock, *aspect;
    bool safe, crop, focus;
  } cases[] = {
      {1, 0, "Auto", "4:3", false, false, false}, {1, 1, "3G", "16:9", true, true, true},
      {1, 2, "N/A", "16:9", false, false, false}, {1, 3, "N/A", "16:9", false, false, false},
      {1, 10, "N/A", "N/A", false, false, false}, {2, 0, "N/A", "N/A", false, false, false},
      {1, -1, "N/A", "N/A", false, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.card) + "/" + std::to_string(k.port));
    EXPECT_EQ(tree.pair->GetForceLockText(k.card, k.port), k.lock);
    EXPECT_EQ(tree.pair->GetAspectText(k.card, k.port), k.aspect);
    EXPECT_EQ(tree.pair->IsSafeGraticule(k.card, k.port), k.safe);
    EXPECT_EQ(tree.pair->IsSideCrop(k.card, k.port), k.crop);
    EXPECT_EQ(tree.pair->IsFocusMode(k.card, k.port), k.focus);
  }
}

TEST(MatrixFrame, GuidsSerialAndChildLookup) {
  FrameTree tree;
  Own own;
  tree.Build(own);
  // Set after the build, yet the card GUIDs below contain it, so they are put together when asked
  // for and not stored at creation.
  tree.member->SetMACAddress("00-1B-2C-3D-4E-5F");
  EXPECT_EQ(tree.frame->GetGUID(), "10.0.0.21");
  EXPECT_EQ(tree.frame->GetSerialNumber(), tree.pair->GetSerialNumber() + "MatrixFrame");
  auto inputs = tree.frame->GetInputContainer();
  // Containers use the frame's address plus their own name, while cards use the member's MAC
  // address plus the board number. The two kinds of GUID have different first parts.
  EXPECT_EQ(inputs->GetGUID(), "10.0.0.21_Inputs");
  EXPECT_EQ(tree.frame->FindChildByGUID("10.0.0.21"), nullptr) << "no _ in the text";
  EXPECT_EQ(tree.frame->FindChildByGUID("10.0.0.21_Inputs"), inputs);
  EXPECT_EQ(tree.frame->FindChildByGUID("10.0.0.21_Nothing"), nullptr);
  auto card = tree.frame->GetInputCard(2);
  EXPECT_EQ(card->GetGUID(), "00-1B-2C-3D-4E-5F_2");
  EXPECT_EQ(inputs->FindChildByGUID("00-1B-2C-3D-4E-5F_2"), card);
  EXPECT_EQ(inputs->GetBoard(3), nullptr);
  EXPECT_EQ(card->GetIPAddress(), tree.frame->GetIPAddress());
  EXPECT_EQ(card->GetMatrixFrame(), tree.frame);
  EXPECT_EQ(card->GetActiveFrameController(), tree.member);
  EXPECT_EQ(tree.frame->GetBDXType(), "FrameController_1.0.0");
}

TEST(MatrixFrame, PairValuesWithAndWithoutAnActiveMember) {
  // Without an active member the pair falls back to what it was given itself, such as the card
  // sizes, or to neutral answers. The frame type then is 0xFFFFFFFF and not 0.
  auto pair = std::make_shared<CVkHAFrameController>();
  EXPECT_EQ(pair->GetAlias(), "Frame Controller");
  EXPECT_EQ(pair->GetRedundancyKind(), 5);
  pair->SetInputCardSize(12);
  pair->SetPowerCardSize(2);
  EXPECT_EQ(pair->GetInputCardSize(), 12);
  EXPECT_EQ(pair->GetPowerCardSize(), 2);
  EXPECT_EQ(pair->GetFrameType(), 0xFFFFFFFFu);
  EXPECT_FALSE(pair->IsSupportRedundantMatrix());
  EXPECT_EQ(pair->GetStrobe(), 0);
  EXPECT_EQ(pair->GetLastOutputNumber(), 0);
  EXPECT_EQ(pair->GetInputCard(1), nullptr);
  EXPECT_EQ(pair->GetForceLockText(1, 0), "N/A");
  pair->SetChangeoverWord(0x80000000);
  EXPECT_TRUE(pair->IsChangeoverModeEnabled());

  FrameTree tree;
  Own own;
  own.frameType = 16;
  own.powers = 3;
  tree.Build(own);
  // The 12 set here does not come back: with an active member the pair asks the member, which has
  // no value yet and gives 0.
  tree.pair->SetInputCardSize(12);
  EXPECT_EQ(tree.pair->GetFrameType(), 0u) << "the member has no record yet";
  EXPECT_EQ(tree.pair->GetInputCardSize(), 0);
  EXPECT_TRUE(tree.pair->IsSupportRedundantMatrix());
  EXPECT_EQ(tree.pair->GetStrobe(), 0x0107);
  EXPECT_EQ(tree.pair->GetOutputCount(), 4);
  EXPECT_EQ(tree.pair->GetMatrixCardCount(), 8);
  EXPECT_EQ(tree.pair->GetPowerCardCount(), 3);
}

TEST(MatrixFrame, PartnerMatrixCards) {
  struct {
    uint32_t capability;
    uint16_t board;
    int partner;  // 0: none
  } cases[] = {{kRedundantMatrices, 2, 6},
               {kRedundantMatrices, 6, 2},
               {kRedundantMatrices, 4, 8},
               {kRedundantMatrices, 5, 1},
               {0, 2, 0}};
  // Partners are four boards apart in both directions, so 2 leads to 6 and 6 back to 2. Asking the
  // pair and asking the card itself must end at the same object.
  for (const auto& k : cases) {
    FrameTree tree(k.capability);
    Own own;
    tree.Build(own);
    auto partner = tree.pair->GetPartnerMatrixCard(k.board);
    auto viaCard = tree.frame->GetMatrixCard(k.board)->GetPartnerController();
    if (k.partner == 0) {
      EXPECT_EQ(partner, nullptr);
      EXPECT_EQ(viaCard, nullptr);
    } else {
      ASSERT_NE(partner, nullptr);
      EXPECT_EQ(partner->GetBoardNumber(), k.partner) << k.board;
      EXPECT_EQ(viaCard, partner);
    }
  }
}

TEST(MatrixFrame, LastOutputNumberAndOutputLookup) {
  FrameTree tree;
  Own own;
  own.outputs = 3;
  tree.Build(own);
  Card c;
  c.kind = 2;
  c.board = 1;
  // The record's offset counts from 0, the lookup from 1. Offset 0 with 16 outputs covers 1 to 16,
  // and offset 16 with 8 covers 17 to 24.
  c.outputOffset = 0;
  c.outputCount = 16;
  tree.pair->SetOutputCardData(1, AsRecord(CardRecord(c)));
  c.board = 2;
  c.outputOffset = 16;
  c.outputCount = 8;
  tree.pair->SetOutputCardData(2, AsRecord(CardRecord(c)));
  // The last number is the end of the highest card with data: 16 + 8 = 24.
  EXPECT_EQ(tree.pair->GetLastOutputNumber(), 24) << "card 3 has no record";
  EXPECT_TRUE(tree.frame->GetOutputCard(2)->IsActive());
  // Checks both sides of the border between the cards, then 0 and 25 just outside the covered
  // range.
  EXPECT_EQ(tree.pair->GetOutputCardOfOutput(16)->GetBoardNumber(), 1);
  EXPECT_EQ(tree.pair->GetOutputCardOfOutput(17)->GetBoardNumber(), 2);
  EXPECT_EQ(tree.pair->GetOutputCardOfOutput(0), nullptr);
  EXPECT_EQ(tree.pair->GetOutputCardOfOutput(25), nullptr);
  tree.pair->SetOutputCardData(9, AsRecord(CardRecord(c)));  // no such card: nothing
  EXPECT_EQ(tree.frame->GetOutputCard(9), nullptr);
}

TEST(MatrixFrame, FrameWithoutPairAnswersNeutrally) {
  // A frame that was never given a pair has to answer with 0, empty text or null instead of
  // reaching through a missing pair.
  auto frame = std::make_shared<CVkMatrixFrame>();
  EXPECT_EQ(frame->Connect(), 0);
  EXPECT_EQ(frame->CheckActive(), 0);
  EXPECT_EQ(frame->GetAlias(), "");
  EXPECT_EQ(frame->GetGUID(), "");
  EXPECT_EQ(frame->GetSerialNumber(), "");
  EXPECT_EQ(frame->GetBDXType(), "");
  EXPECT_EQ(frame->GetBDXPane(), nullptr);
  EXPECT_EQ(frame->CheckActiveBySync(), 0);
  EXPECT_EQ(frame->GetInputCardCount(), 0);
  // Nothing is checked afterwards; the call just has to return without a pair or any cards.
  frame->RaiseCardRailAlarms();
  EXPECT_EQ(frame->GetDeviceType(), DeviceType::MatrixFrame);
}
