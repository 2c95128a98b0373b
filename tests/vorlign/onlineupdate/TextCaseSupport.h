#pragma once
// The change items' texts as a table: each case builds an item and names the
// object type, operation text and description it must show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "vorlign/onlineupdate/OnlineUpdateItem.h"

namespace outest {

struct TextCase {
  const char* name;
  std::function<std::unique_ptr<COnlineUpdateItem>()> make;
  const char* objectType;
  const char* operation;
  const char* description;
};

template <class Cases>
void ExpectTexts(const Cases& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = c.make();
    EXPECT_EQ(item->GetObjectType(), c.objectType);
    EXPECT_EQ(item->GetOperationText(), c.operation);
    EXPECT_EQ(item->GetDescription(), c.description);
  }
}

}  // namespace outest
