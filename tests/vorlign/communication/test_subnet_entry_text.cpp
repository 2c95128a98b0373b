// Entry texts of the subnet list split into their four parts and composed
// back.
#include <gtest/gtest.h>

#include "vorlign/communication/SubnetEntryText.h"

using NetworkCfg::SubnetEntryText;

TEST(SubnetEntryText, SplitsAndComposes) {
  struct Case {
    const char* text;
    SubnetEntryText parts;
    const char* composed;
  };
  const Case cases[] = {
      {"192.168.1.255[192.168.1.20/255.255.255.0][]",
       {"192.168.1.255", "192.168.1.20", "255.255.255.0", ""},
       "192.168.1.255[192.168.1.20/255.255.255.0][]"},
      {"10.1.255.255[/][Lab]", {"10.1.255.255", "", "", "Lab"}, "10.1.255.255[/][Lab]"},
      // Without separators the whole text is the address; composing adds the
      // empty parts.
      {"10.0.0.255", {"10.0.0.255", "", "", ""}, "10.0.0.255[/][]"},
      // A description without the IP part: splitting stops at the missing "/".
      {"10.0.0.255[Lab]", {"10.0.0.255", "", "", "Lab"}, "10.0.0.255[/][Lab]"},
      // Each part is cut at the last separator of its kind.
      {"10.0.0.255[10.0.0.1/255.0.0.0][a[b]",
       {"10.0.0.255", "10.0.0.1", "255.0.0.0][a", "b"},
       "10.0.0.255[10.0.0.1/255.0.0.0][a][b]"},
      {"", {"", "", "", ""}, "[/][]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SubnetEntryText e = SubnetEntryText::Split(c.text);
    EXPECT_EQ(e.broadcast, c.parts.broadcast);
    EXPECT_EQ(e.ip, c.parts.ip);
    EXPECT_EQ(e.mask, c.parts.mask);
    EXPECT_EQ(e.description, c.parts.description);
    EXPECT_EQ(e.Compose(), c.composed);
  }
}
