// The template store: conflicts of addresses and names, loading by path,
// saving, deleting (with and without the device view pane), and use from
// several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LogText.h"
#include "TemplateTestSupport.h"
#include "TestSupport.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace {

using namespace vktest;
using VkTemplate::CVkDeviceTemplateManager;

// The tree operations template deletion uses, recorded; thread-safe.
class TreeRecorder : public HeadlessMainFrameOperations {
 public:
  // Installs itself as the main frame operations for the whole program. The destructor sets null
  // and does not restore an earlier object, so two recorders must not overlap.
  explicit TreeRecorder(bool pane) : pane_(pane) { SetMainFrameOperations(this); }
  ~TreeRecorder() override { SetMainFrameOperations(nullptr); }
  bool HasDeviceViewPane() override { return pane_; }
  void RemoveDeviceItem(const CVkDevicePtr& d) override { Note("RemoveDeviceItem", d); }
  void RemoveBoardDeviceItem(const CVkDevicePtr& d) override { Note("RemoveBoardDeviceItem", d); }
  // Returns a copy made under the lock, so the caller can compare it while other threads go on
  // recording.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> g(lock_);
    return calls_;
  }

 private:
  // Entries read "operation:alias", or "operation:null" without a device, so a test can compare
  // the calls and their order as plain texts.
  void Note(const std::string& op, const CVkDevicePtr& d) {
    std::lock_guard<std::mutex> g(lock_);
    calls_.push_back(op + ":" + (d ? d->GetAlias() : std::string("null")));
  }
  bool pane_;
  std::mutex lock_;
  std::vector<std::string> calls_;
};

// Sets the workspace's tree level for one scope. The old level comes back in the destructor, also
// when a failed ASSERT leaves the test early.
class TreeLevelScope {
 public:
  explicit TreeLevelScope(int level) : old_(CVkWorkSpace::GetInstance()->GetTreeLevel()) {
    CVkWorkSpace::GetInstance()->SetTreeLevel(level);
  }
  ~TreeLevelScope() { CVkWorkSpace::GetInstance()->SetTreeLevel(old_); }

 private:
  int old_;
};

// The manager is a single shared object, while the folder scope is new for each test. Several
// tests add "a.tml" and expect 1, so they need a store without that path when they start.
class TemplateManager : public ::testing::Test {
 protected:
  TemplateFolderScope folder_;
  CVkDeviceTemplateManager& m_ = *CVkDeviceTemplateManager::GetInstance();
};

TEST_F(TemplateManager, ConflictsAndAddressesCompareWholeTextsWithCase) {
  // The three templates overlap on purpose: ID-1 and ID-2 share an address, ID-1 and ID-3 share a
  // name but not a type. The paths need no files, since AddTemplate takes the object it is given.
  ASSERT_EQ(m_.AddTemplate("a.tml", MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "Alpha")), 1);
  ASSERT_EQ(m_.AddTemplate("b.tml", MakeTemplate("ID-2", "Palvey", "192.0.2.1", "Beta")), 1);
  ASSERT_EQ(m_.AddTemplate("c.tml", MakeTemplate("ID-3", "Palvey", "192.0.2.3", "Alpha")), 1);

  struct IpCase {
    const char* ip;
    const char* id;
    int free;
  } ipCases[] = {
      {"192.0.2.1", "ID-1", 0},                            // the other template with this IP
      {"192.0.2.1", "ID-2", 0}, {"192.0.2.3", "ID-3", 1},  // its own IP
      {"192.0.2.3", "NEW", 0},  {"192.0.2.3", "id-3", 0},  // IDs compare with case
      {"192.0.2.9", "NEW", 1},  {"192.0.2.30", "NEW", 1},  // whole texts only
  };
  for (const IpCase& c : ipCases) EXPECT_EQ(m_.IsIPConflict(c.ip, c.id), c.free) << c.ip << " " << c.id;

  // A name is taken only if name and type both match and the ID differs. "Alpha" as Palvey is free
  // for ID-3, its holder, but taken for NEW; "Alpha" on the Dorrin ID-1 does not disturb ID-3.
  struct NameCase {
    const char* name;
    const char* id;
    const char* type;
    int free;
  } nameCases[] = {
      {"Alpha", "NEW", "Dorrin", 0},  {"Alpha", "ID-1", "Dorrin", 1},  // its own name
      {"Alpha", "ID-3", "Palvey", 1},                                  // the same name on another type
      {"Alpha", "NEW", "Palvey", 0},  {"Beta", "NEW", "Dorrin", 1},
      {"alpha", "NEW", "Dorrin", 1},  {"Alpha", "NEW", "dorrin", 1},
  };
  for (const NameCase& c : nameCases)
    EXPECT_EQ(m_.IsDeviceNameConflict(c.name, c.id, c.type), c.free) << c.name << " " << c.id << " " << c.type;

  EXPECT_EQ(m_.IPIsExist("192.0.2.1"), 1);
  EXPECT_EQ(m_.IPIsExist("192.0.2.3"), 1);
  EXPECT_EQ(m_.IPIsExist("192.0.2.9"), 0);
  EXPECT_EQ(m_.IPIsExist(""), 0);
}

TEST_F(TemplateManager, AddKeepsTheFirstTemplateOfAPath) {
  auto first = MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "A");
  auto second = MakeTemplate("ID-2", "Dorrin", "192.0.2.2", "B");
  EXPECT_EQ(m_.AddTemplate("x.tml", first), 1);
  EXPECT_EQ(m_.AddTemplate("x.tml", second), 0);
  EXPECT_EQ(m_.AddTemplate("y.tml", nullptr), 0);
  EXPECT_EQ(m_.GetTemplate("x.tml"), first);
  // The refused template must leave no trace, so its address is unknown to the store.
  EXPECT_EQ(m_.IPIsExist("192.0.2.2"), 0);
}

TEST_F(TemplateManager, GetTemplateLoadsOnceByPathText) {
  folder_.AddShipped();
  // This text is the key in the store. Loading, saving and deleting must use the same spelling of
  // the path to reach the same template.
  const std::string path =
      CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), std::string(kDorrinID) + ".tml");
  auto loaded = m_.GetTemplate(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetID(), kDorrinID);
  EXPECT_EQ(loaded->GetBoardType(), "00");
  EXPECT_EQ(m_.GetTemplate(path), loaded) << "stored under its path";
  // The same file under another text of its path is another template.
  auto other = m_.GetTemplate((folder_.Folder() / "." / (std::string(kDorrinID) + ".tml")).string());
  ASSERT_TRUE(other);
  EXPECT_NE(other, loaded);
}

TEST_F(TemplateManager, MalformedFileIsLoggedAndNothingStored) {
  folder_.Write("broken.tml", "<Device Name=");
  const std::string path = CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), "broken.tml");
  EXPECT_EQ(m_.GetTemplate(path), nullptr);
  EXPECT_NE(LogText().find("Failed to load xml file: [" + path + "]"), std::string::npos);
  // SaveTemplate answers 1 only for a stored path, so 0 shows that the failed load left no entry
  // behind.
  EXPECT_EQ(m_.SaveTemplate(path), 0) << "not stored";
  // The failure is not remembered either: once the file is mended, the next GetTemplate under the
  // same path reads it again.
  folder_.Write("broken.tml", "<Device IP=\"192.0.2.77\"/>");
  auto mended = m_.GetTemplate(path);
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->GetIP(), "192.0.2.77");
}

TEST_F(TemplateManager, SaveWritesTheStoredTemplateOrFails) {
  const std::string path = CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), "ID-1.tml");
  EXPECT_EQ(m_.SaveTemplate(path), 0) << "nothing stored";
  auto t = MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "A", "01", {{1, "C", "2.0.1"}});
  ASSERT_EQ(m_.AddTemplate(path, t), 1);
  EXPECT_EQ(m_.SaveTemplate(path), 1);
  // Kept to show later that the failed save of the blocked template does not touch this file.
  const std::string before = ReadAll(path);
  EXPECT_NE(before.find("BoardType=\"TX\""), std::string::npos);

  // A folder in the way: the save fails and the folder stays.
  const std::string blocked = CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), "blocked.tml");
  std::filesystem::create_directory(blocked);
  ASSERT_EQ(m_.AddTemplate(blocked, MakeTemplate("ID-9", "Dorrin", "192.0.2.9", "B")), 1);
  EXPECT_EQ(m_.SaveTemplate(blocked), 0);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_EQ(ReadAll(path), before);
}

TEST_F(TemplateManager, DeleteOfAPathNotLoadedAnswersZero) {
  // The pane is present, so the 0 comes from the unknown path and not from a missing pane.
  TreeRecorder tree(true);
  EXPECT_EQ(m_.DeleteTemplate("nowhere.tml"), 0);
  EXPECT_TRUE(tree.Calls().empty());
  ASSERT_EQ(m_.AddTemplate("a.tml", MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "A")), 1);
  EXPECT_EQ(m_.IPIsExist("192.0.2.1"), 1) << "still usable";
}

TEST_F(TemplateManager, DeleteWithoutTheDeviceViewPaneChangesNothing) {
  auto t = MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "A");
  ASSERT_EQ(m_.AddTemplate("a.tml", t), 1);
  // The answer 1 says that the path was known, not that the template is gone: without the pane it
  // stays in the store, as the next two checks show.
  EXPECT_EQ(m_.DeleteTemplate("a.tml"), 1);  // headless: no pane
  EXPECT_EQ(m_.GetTemplate("a.tml"), t);
  EXPECT_EQ(m_.IPIsExist("192.0.2.1"), 1);
}

TEST_F(TemplateManager, DeleteRemovesTheTemplatesDevicesFromTreeAndRegistry) {
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  // The registry is shared by the whole program, so it is released before and after this test.
  registry->Release();
  auto made = std::make_shared<CVkFrame>();
  // The GUID equals the ID of the template deleted below. That match picks the devices to remove,
  // so the frame with GUID "ID-2" must stay untouched.
  made->SetGUID("ID-1");
  made->SetAlias("made");
  for (int n : {1, 2}) {
    auto slot = std::make_shared<CVkSlot>();
    slot->SetSlotNumber(n);
    slot->SetAlias("slot" + std::to_string(n));
    made->AddChildDevice(slot);
  }
  made->SetActive(true);
  auto other = std::make_shared<CVkFrame>();
  other->SetGUID("ID-2");
  other->SetAlias("other");
  registry->AppendDevice(made);
  registry->AppendDevice(other);

  // The tree level decides which items go. At level 0 only the frame's item is removed; at level 1
  // the slots go first, in order, and the frame last.
  struct Case {
    int level;
    std::vector<std::string> calls;
  } cases[] = {
      {0, {"RemoveDeviceItem:made"}},
      {1, {"RemoveBoardDeviceItem:slot1", "RemoveBoardDeviceItem:slot2", "RemoveDeviceItem:made"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TreeLevelScope level(c.level);
    TreeRecorder tree(true);
    // The row before left the frame deleted and inactive. Without this reset the checks below
    // would pass even if the delete did nothing.
    made->SetDeleted(false);
    made->SetActive(true);
    auto t = MakeTemplate("ID-1", "Harnwell600", "192.0.2.1", "A");
    ASSERT_EQ(m_.AddTemplate("a.tml", t), 1);
    EXPECT_EQ(m_.DeleteTemplate("a.tml"), 1);
    EXPECT_EQ(tree.Calls(), c.calls);
    EXPECT_TRUE(made->IsDeleted());
    EXPECT_FALSE(made->IsActive());
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(m_.IPIsExist("192.0.2.1"), 0) << "out of the store";
    EXPECT_EQ(t->GetID(), "ID-1") << "still valid for its holder";
    EXPECT_EQ(m_.DeleteTemplate("a.tml"), 0);
  }
  registry->Release();
}

TEST_F(TemplateManager, AddressQuestionsWhileOtherThreadsLoadAndDelete) {
  folder_.AddShipped();
  // With a pane each delete really empties the path, so the next round loads the file again while
  // the other threads ask.
  TreeRecorder tree(true);
  const std::string path = CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), std::string(kFrameID) + ".tml");
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0};
  // The answers depend on whether the template is loaded at that moment, so they are not compared;
  // the loop is there to read the store while it changes.
  auto ask = [&] {
    while (!stop) {
      seen += m_.IPIsExist("192.0.2.10");
      m_.IsIPConflict("192.0.2.10", "X");
    }
  };
  std::thread a(ask), b(ask);
  for (int i = 0; i < 200; ++i) {
    auto t = m_.GetTemplate(path);
    ASSERT_TRUE(t);
    m_.AddTemplate("memory.tml", MakeTemplate("M", "Dorrin", "192.0.2.99", "M", "00", {{1, "C", "1"}}));
    EXPECT_EQ(m_.DeleteTemplate(path), 1);
    // Position 20 is the twenty-first slot entry. It is read after the delete, through the pointer
    // taken before it.
    auto slot = t->GetSlot(20);  // a deleted template stays valid for its holder
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetMode(), "HFC-600");
    EXPECT_EQ(m_.DeleteTemplate("memory.tml"), 1);
    if (i % 50 == 0) m_.ClearMap();
  }
  // Must be set before the joins, since the asking threads loop until they see it. After the joins
  // nothing changes the store, so the last answer is certain.
  stop = true;
  a.join();
  b.join();
  EXPECT_EQ(m_.IPIsExist("192.0.2.10"), 0);
}

TEST_F(TemplateManager, RegisteredManagerAnswersTheAddressHook) {
  // The hook is a global pointer to the manager, not a copy of its addresses: it sees the template
  // added afterwards and its removal by ClearMap. It is set back to null at the end so that it
  // does not outlast the test.
  VkTemplate::RegisterDeviceTemplateAddresses(&m_);
  ASSERT_EQ(m_.AddTemplate("a.tml", MakeTemplate("ID-1", "Dorrin", "192.0.2.1", "A")), 1);
  EXPECT_EQ(VkTemplate::GetDeviceTemplateAddresses()->IPIsExist("192.0.2.1"), 1);
  m_.ClearMap();
  EXPECT_EQ(VkTemplate::GetDeviceTemplateAddresses()->IPIsExist("192.0.2.1"), 0);
  VkTemplate::RegisterDeviceTemplateAddresses(nullptr);
}

TEST_F(TemplateManager, IDIsExistLooksForTheFileOfTheID) {
  folder_.AddShipped();
  // 0 means that a file for the ID exists, 1 that there is none. No template was loaded before, so
  // the answer comes from the folder and not from the store.
  EXPECT_EQ(m_.IDIsExist(kPalveyID), 0);
  EXPECT_EQ(m_.IDIsExist("00000000-0000-0000-0000-000000000000"), 1);
}

}  // namespace
