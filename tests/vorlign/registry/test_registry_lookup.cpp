// Look-up by identifier through the registry's index gives what a walk of
// the list in order of arrival gives: the first device with the identifier
// decides (even when it is deleted), removal and replacement show at once,
// and a device whose identifier changed is found under its new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"

using vktest::FakeDevice;
using vktest::MakeDevice;

namespace {

struct Devices {
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  std::vector<std::shared_ptr<FakeDevice>> d;
  // Appends a new device with the identifier; its index in d.
  size_t Add(const std::string& id) {
    d.push_back(MakeDevice(id));
    registry->AppendDevice(d.back());
    return d.size() - 1;
  }
};

// What the registry answered before it had an index: the first listed
// device with the identifier, null when it is deleted.
CVkDevicePtr Walk(const std::string& id) {
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (!device || device->GetGUID() != id) continue;
    return device->IsDeleted() ? nullptr : device;
  }
  return nullptr;
}

TEST(RegistryLookup, IndexedAnswersEqualTheWalkOfTheList) {
  struct Case {
    const char* name;
    std::function<void(Devices&)> steps;
    const char* id;
    int expected;  // index into Devices::d, -1 for null
  };
  const std::vector<Case> cases = {
      {"one device", [](Devices& s) { s.Add("A"); }, "A", 0},
      {"unknown identifier", [](Devices& s) { s.Add("A"); }, "B", -1},
      {"case sensitive", [](Devices& s) { s.Add("A"); }, "a", -1},
      {"empty identifier", [](Devices& s) { s.Add("A"), s.Add(""); }, "", 1},
      {"the first of two equal identifiers", [](Devices& s) { s.Add("A"), s.Add("A"); }, "A", 0},
      {"a later equal identifier never shadows the first, also after a look-up",
       [](Devices& s) {
         s.Add("A");
         s.registry->GetDirectDevID("A");
         s.Add("A");
       },
       "A", 0},
      {"the first of two deleted hides the second",
       [](Devices& s) {
         s.Add("A"), s.Add("A");
         s.d[0]->SetDeleted(true);
       },
       "A", -1},
      {"the first of two removed gives the second",
       [](Devices& s) {
         s.Add("A"), s.Add("A");
         s.registry->GetDirectDevID("A");
         s.registry->RemoveDevice(s.d[0]);
       },
       "A", 1},
      {"removed",
       [](Devices& s) {
         s.Add("A");
         s.registry->GetDirectDevID("A");
         s.registry->RemoveDevice(s.d[0]);
       },
       "A", -1},
      {"replaced by a new device with the same identifier",
       [](Devices& s) {
         s.Add("A");
         s.registry->GetDirectDevID("A");
         s.registry->RemoveDevice(s.d[0]);
         s.Add("A");
       },
       "A", 1},
      {"found under its new identifier",
       [](Devices& s) {
         s.Add("A"), s.Add("B");
         s.registry->GetDirectDevID("A");
         s.d[0]->SetGUID("C");
       },
       "C", 0},
      {"no longer found under its old identifier",
       [](Devices& s) {
         s.Add("A");
         s.registry->GetDirectDevID("A");
         s.d[0]->SetGUID("C");
       },
       "A", -1},
      {"a device that took over a changed identifier",
       [](Devices& s) {
         s.Add("A"), s.Add("B");
         s.registry->GetDirectDevID("A");
         s.d[0]->SetGUID("C");
         s.d[1]->SetGUID("A");
       },
       "A", 1},
      {"a null entry is skipped",
       [](Devices& s) {
         s.registry->AppendDevice(nullptr);
         s.Add("A");
       },
       "A", 0},
      {"after release",
       [](Devices& s) {
         s.Add("A");
         s.registry->GetDirectDevID("A");
         s.registry->Release();
       },
       "A", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vktest::RegistryScope scope;
    Devices s;
    c.steps(s);
    const CVkDevicePtr expected = c.expected < 0 ? nullptr : CVkDevicePtr(s.d[c.expected]);
    EXPECT_EQ(Walk(c.id), expected) << "the case itself";
    EXPECT_EQ(s.registry->GetDirectDevID(c.id), expected);
    EXPECT_EQ(s.registry->GetDevice(c.id), expected);
  }
}

TEST(RegistryLookup, ManyDevicesEachFoundUnderItsOwnIdentifier) {
  vktest::RegistryScope scope;
  Devices s;
  for (int i = 0; i < 1000; ++i) s.Add("D" + std::to_string(i));
  for (int i = 0; i < 1000; i += 37) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.registry->GetDirectDevID("D" + std::to_string(i)), s.d[i]);
  }
  s.registry->RemoveDevice(s.d[500]);
  EXPECT_EQ(s.registry->GetDirectDevID("D500"), nullptr);
  EXPECT_EQ(s.registry->GetDirectDevID("D501"), s.d[501]);
}

}  // namespace
