// The configuration view's toolbar rules of the system controllers, asked by
// device type: which commands a type offers, when online update is offered,
// and which online-update queue a reload clears.
#include <gtest/gtest.h>

#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

namespace sysctrltoolbarrules {

using Rules = CVkHASystemCtrlUIInterface;
using Command = CVkHASystemCtrlUIInterface::ToolbarCommand;
using Queue = CVkHASystemCtrlUIInterface::OnlineUpdateQueue;

// Device types: 6 system-controller pair, 35 the small-scale chassis's own
// controller, 39 second small-scale chassis, 40 virtual system-controller
// pair; 7 single system controller, 36 second chassis's controller, 12 matrix
// card, 0 none.
constexpr int32_t kPair = 6, kChassisController = 35, kSecondChassis = 39, kVirtualPair = 40;
constexpr int32_t kOthers[] = {0, 7, 12, 36};

TEST(SysCtrlToolbarRules, ConfigurationCommandsByType) {
  const Command fileAndTransfer[] = {Command::SendToController, Command::GetFromController, Command::SaveToFile,
                                     Command::LoadFromFile,     Command::LoadedFromFile,    Command::FileLabel};
  for (Command command : fileAndTransfer) {
    for (int32_t type : {kPair, kChassisController, kSecondChassis, kVirtualPair})
      EXPECT_TRUE(Rules::OffersToolbarCommand(type, command, 0)) << "type " << type;
    for (int32_t type : kOthers) EXPECT_FALSE(Rules::OffersToolbarCommand(type, command, 0)) << "type " << type;
    // The configuration version only matters to online update.
    EXPECT_TRUE(Rules::OffersToolbarCommand(kPair, command, 3));
  }
}

TEST(SysCtrlToolbarRules, OnlineUpdateByTypeAndConfigurationVersion) {
  struct Case {
    int32_t type;
    int version;
    bool offered;
  };
  const Case cases[] = {
      {kPair, 0, true},
      {kPair, 2, true},
      {kPair, 3, false},  // the third configuration version is not online updated
      {kPair, 4, true},
      {kChassisController, 0, true},
      {kChassisController, 3, true},  // the version rule is the pair's alone
      {kSecondChassis, 0, false},
      {kVirtualPair, 0, false},
      {kVirtualPair, 3, false},
      {7, 0, false},
      {36, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::OffersToolbarCommand(c.type, Command::OnlineUpdate, c.version), c.offered)
        << "type " << c.type << " version " << c.version;

  for (int32_t type : {kPair, kChassisController}) EXPECT_TRUE(Rules::HasOnlineUpdate(type)) << "type " << type;
  for (int32_t type : {kSecondChassis, kVirtualPair, 0, 7, 12, 36})
    EXPECT_FALSE(Rules::HasOnlineUpdate(type)) << "type " << type;
}

TEST(SysCtrlToolbarRules, QueueClearedOnReload) {
  struct Case {
    int32_t type;
    bool onlineUpdating;
    Queue queue;
  };
  const Case cases[] = {
      {kPair, true, Queue::Full},
      {kPair, false, Queue::None},
      {kChassisController, false, Queue::SmallScale},
      {kChassisController, true, Queue::SmallScale},
      {kSecondChassis, true, Queue::None},
      {kVirtualPair, true, Queue::None},
      {36, true, Queue::None},
      {0, true, Queue::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rules::QueueClearedOnReload(c.type, c.onlineUpdating), c.queue)
        << "type " << c.type << " online " << c.onlineUpdating;
}

}  // namespace sysctrltoolbarrules
