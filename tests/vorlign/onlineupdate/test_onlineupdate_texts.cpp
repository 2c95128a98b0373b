// The three texts of the change items: object type, operation and
// description, for every class and operation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TextCaseSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

namespace {

// Hands the item out as its base class, so the texts are asked for without knowing the class. Item
// must be named at each call, because it cannot be deduced from a lambda. The operation is set
// before fill runs.
template <class Item>
std::unique_ptr<COnlineUpdateItem> TextItem(int32_t op, std::function<void(Item&)> fill) {
  auto item = std::make_unique<Item>();
  item->SetOperation(op);
  fill(*item);
  return item;
}

using outest::TextCase;

// Fills the new values only. The row for the deleted level uses it too, which shows that a delete
// also takes its names from the new values.
void LevelNames(COnlineUpdateLevItem& i) {
  i.id = 3;
  i.newValues.nickName = "VID";
  i.newValues.name = "Video";
}

// Each row holds a case name, a function that builds the item, and then the expected object type,
// operation and description. An item without an operation keeps its object type, but its other two
// texts are empty.
const TextCase kItemTextCases[] = {
    {"level added", [] { return TextItem<COnlineUpdateLevItem>(ONLINE_UPDATE_ADDED, LevelNames); }, "Level",
     "Added level \"VID\"", "ID: 3, NickName: VID, Name: Video."},
    {"level deleted", [] { return TextItem<COnlineUpdateLevItem>(ONLINE_UPDATE_DELETED, LevelNames); }, "Level",
     "Deleted level \"VID\"", "ID: 3, NickName: VID, Name: Video."},
    {"level nickname updated",
     [] {
       return TextItem<COnlineUpdateLevItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateLevItem& i) {
         LevelNames(i);
         // When the nickname itself changes, the operation text names the level by its old
         // nickname, the one the user still knows it by, and the description shows both.
         i.oldValues.nickName = "OLDVID";
         i.changed[0] = 1;
       });
     },
     "Level", "Updated level \"OLDVID\"", "Updated the following attributes:   Nickname( OLDVID --> VID ) ."},
    {"level numbers and flags",
     [] {
       return TextItem<COnlineUpdateLevItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateLevItem& i) {
         LevelNames(i);
         i.oldValues.numInputs = 16;
         i.newValues.numInputs = 32;
         i.oldValues.portLevel = 1;
         i.newValues.portLevel = 0;
         i.oldValues.description = "a";
         i.newValues.description = "b";
         // Flags 2, 5 and 6 select inputs, port level and description. Flag 0 is clear, so the
         // title uses the new nickname VID and not the empty old one. The port level prints as
         // TRUE or FALSE instead of 1 or 0.
         i.changed = {0, 0, 1, 0, 0, 1, 1};
       });
     },
     "Level", "Updated level \"VID\"",
     "Updated the following attributes:   Inputs Number( 16 --> 32 )   Port Level( TRUE --> FALSE )"
     "   Description( a --> b ) ."},
    {"level without operation", [] { return TextItem<COnlineUpdateLevItem>(ONLINE_UPDATE_NONE, LevelNames); }, "Level",
     "", ""},
    {"component added",
     [] {
       return TextItem<COnlineUpdateCompItem>(ONLINE_UPDATE_ADDED, [](COnlineUpdateCompItem& i) {
         i.id = 7;
         i.newValues.nickName = "FR7";
         i.newValues.name = "Frame 7";
       });
     },
     "Component", "Added component \"FR7\"", "ID: 7, NickName: FR7, Name: Frame 7."},
    {"component address, level and type",
     [] {
       return TextItem<COnlineUpdateCompItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateCompItem& i) {
         i.id = 7;
         i.newValues.nickName = "FR7";
         // The address shown is made of the four elements after the first, so {9, 10, 0, 0, 1, 9}
         // reads 10.0.0.1. The two nines are there to show up if the wrong elements were printed.
         i.oldValues.address = {9, 10, 0, 0, 1, 9};
         i.newValues.address = {0, 192, 168, 20, 254};
         i.oldValues.levelId = 1;
         // Level and component type are compared by id but shown by the name stored beside it, so
         // both names have to be filled in. Strobe has no name and prints as a number.
         i.oldValues.levelName = "VIDEO";
         i.newValues.levelId = 2;
         i.newValues.levelName = "AUDIO";
         i.oldValues.compType = 1;
         i.oldValues.compTypeName = "Router";
         i.newValues.compType = 2;
         i.newValues.compTypeName = "Panel";
         i.oldValues.strobe = 1;
         i.newValues.strobe = 2;
         i.changed = {0, 0, 1, 1, 0, 0, 1, 1, 0};
       });
     },
     "Component", "Updated component \"FR7\"",
     "Updated the following attributes:   IP Address( 10.0.0.1 --> 192.168.20.254 )   Level Name( VIDEO --> AUDIO )"
     "   Component Type( Router --> Panel )   Strobe( 1 --> 2 ) ."},
    {"category renamed",
     [] {
       return TextItem<COnlineUpdateCatItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateCatItem& i) {
         i.id = 2;
         // As with a level's nickname, a rename titles the item by the old name.
         i.oldValues.name = "CAMS";
         i.newValues.name = "CAMERAS";
         i.changed[0] = 1;
       });
     },
     "Category", "Updated category \"CAMS\"", "Updated the following attributes:   Name( CAMS --> CAMERAS ) ."},
    {"category deleted",
     [] {
       return TextItem<COnlineUpdateCatItem>(ONLINE_UPDATE_DELETED, [](COnlineUpdateCatItem& i) {
         i.id = 2;
         i.newValues.name = "CAMS";
       });
     },
     "Category", "Deleted category \"CAMS\"", "ID: 2, Name: CAMS."},
    {"source levels 3 and 5, one name stored",
     [] {
       return TextItem<COnlineUpdateSrcItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateSrcItem& i) {
         i.id = 11;
         i.newValues.name = "CAM1";
         // Level 5 is filled in before level 3, yet the text lists 3 first, so the order follows
         // the level numbers. Only level 3 has a stored name; level 5 is still listed, with empty
         // quotes.
         i.oldValues.levels[5] = 50;
         i.newValues.levels[5] = 55;
         i.oldValues.levels[3] = 30;
         i.newValues.levels[3] = 33;
         i.changed[4 + 5] = 1;
         i.changed[4 + 3] = 1;
         i.levelNames[3] = "VIDEO";
       });
     },
     "Source", "Updated source \"CAM1\"",
     "Updated the following attributes:   Input on Level \"VIDEO\"( 30 --> 33 )   Input on Level \"\"( 50 --> 55 ) ."},
    {"source names in description order",
     [] {
       return TextItem<COnlineUpdateSrcItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateSrcItem& i) {
         i.id = 11;
         // The long name comes first in the structure but third in the text, which starts with the
         // name. Distinct values in each field would reveal any mix-up between the two orders.
         i.oldValues = {"Long A", "PAN A", "CAM-A", 1, {}};
         i.newValues = {"Long B", "PAN B", "CAM-B", 2, {}};
         i.changed[0] = i.changed[1] = i.changed[2] = i.changed[3] = 1;
       });
     },
     "Source", "Updated source \"CAM-A\"",
     "Updated the following attributes:   Name( CAM-A --> CAM-B )   Panel Name( PAN A --> PAN B )"
     "   Long Name( Long A --> Long B )   Number( 1 --> 2 ) ."},
    {"destination added",
     [] {
       return TextItem<COnlineUpdateDesItem>(ONLINE_UPDATE_ADDED, [](COnlineUpdateDesItem& i) {
         i.id = 12;
         i.newValues.name = "MON1";
       });
     },
     "Destination", "Added destination \"MON1\"", "ID: 12, Name: MON1."},
    {"destination output on a level",
     [] {
       return TextItem<COnlineUpdateDesItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateDesItem& i) {
         i.id = 12;
         i.newValues.name = "MON1";
         // Level 0 uses flag 4, the first one behind the name and number flags. The old output was
         // never set, so the text starts from 0.
         i.newValues.levels[0] = 4;
         i.changed[4] = 1;
         i.levelNames[0] = "V";
       });
     },
     "Destination", "Updated destination \"MON1\"",
     "Updated the following attributes:   Output on Level \"V\"( 0 --> 4 ) ."},
    {"reentry in its description order",
     [] {
       return TextItem<COnlineUpdateReentryItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateReentryItem& i) {
         i.id = 4;
         // Here too the structure starts with the engineering name while the text starts with the
         // name. Source and destination number come last in both.
         i.oldValues = {"eng a", "nick a", "RE-A", 1, 2};
         i.newValues = {"eng b", "nick b", "RE-B", 3, 4};
         i.changed = {1, 1, 1, 1, 1};
       });
     },
     "Reentry", "Updated reentry \"RE-A\"",
     "Updated the following attributes:   Name( RE-A --> RE-B )   Nickname( nick a --> nick b )"
     "   Engineering Name( eng a --> eng b )   Source Number( 1 --> 3 )   Destination Number( 2 --> 4 ) ."},
    {"reentry added",
     [] {
       return TextItem<COnlineUpdateReentryItem>(ONLINE_UPDATE_ADDED, [](COnlineUpdateReentryItem& i) {
         i.id = 4;
         // Nickname and engineering name are left out of an added reentry's description, which
         // gives the id and name only.
         i.newValues.name = "RENT4";
       });
     },
     "Reentry", "Added reentry \"RENT4\"", "ID: 4, Name: RENT4."},
    {"tieline levels by name",
     [] {
       return TextItem<COnlineUpdateTielineItem>(ONLINE_UPDATE_UPDATED, [](COnlineUpdateTielineItem& i) {
         i.id = 8;
         i.newValues.engName = "TIE8";
         i.oldValues.outputLevel = 1;
         i.oldValues.outputLevelName = "VIDEO";
         i.newValues.outputLevel = 2;
         i.newValues.outputLevelName = "AUDIO";
         i.oldValues.inputNumber = 5;
         i.newValues.inputNumber = 6;
         // Flags 3 and 6 select the output level and the input number. The level prints by name,
         // VIDEO to AUDIO, and not as 1 to 2, while the input prints as plain numbers.
         i.changed = {0, 0, 0, 1, 0, 0, 1};
       });
     },
     "Tieline", "Updated tieline \"TIE8\"",
     "Updated the following attributes:   Output Level( VIDEO --> AUDIO )   Input Number( 5 --> 6 ) ."},
    {"tieline deleted shows the engineering name",
     [] {
       return TextItem<COnlineUpdateTielineItem>(ONLINE_UPDATE_DELETED, [](COnlineUpdateTielineItem& i) {
         i.id = 8;
         // The two names differ on purpose: both the title and the "Name:" part must show the
         // engineering name, and "Tie eight" must not appear.
         i.newValues.name = "Tie eight";
         i.newValues.engName = "TIE8";
       });
     },
     "Tieline", "Deleted tieline \"TIE8\"", "ID: 8, Name: TIE8."},
};

}  // namespace

TEST(OnlineUpdateTexts, ObjectTypeOperationAndDescription) { outest::ExpectTexts(kItemTextCases); }

TEST(OnlineUpdateTexts, DeviceTextIsNeverAFormat) {
  COnlineUpdateCatItem item;
  item.SetOperation(ONLINE_UPDATE_ADDED);
  item.id = 1;
  // Passed to a printf-style function as the format, this would read arguments that are not there,
  // and %n would write through one. The text must come out unchanged both in the operation and in
  // the description.
  item.newValues.name = "%s%n%d";
  EXPECT_EQ(item.GetOperationText(), "Added category \"%s%n%d\"");
  EXPECT_EQ(item.GetDescription(), "ID: 1, Name: %s%n%d.");
}
