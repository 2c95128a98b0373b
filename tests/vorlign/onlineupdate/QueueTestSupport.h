#pragma once
// Helpers of the online-update queue tests: an item whose relations, sends
// and undos a test scripts and which logs what is done to it, a view that
// answers the queue's boxes, a main frame that hands redone items back to
// the queues, and the tree drawn as text.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DialogResults.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/onlineupdate/OnlineUpdateQueue.h"
#include "vorlign/onlineupdate/OnlineUpdateQueueView.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace qtest {

using Log = std::vector<std::string>;

class TestItem : public COnlineUpdateItem {
 public:
  TestItem() = default;
  TestItem(std::string n, std::map<std::string, int> rel, Log* l = nullptr)
      : name(std::move(n)), relations(std::move(rel)), log(l) {}

  std::string name;
  std::map<std::string, int> relations;  // new item's name -> code
  Log* log = nullptr;
  bool sendOk = true;
  bool undoOk = true;
  bool throwOnCompare = false;
  bool throwOnChange = false;       // in SendUpdate, UndoUpdate and RedoUpdate
  uint32_t type = 0;                // sent as a P2 message carrying the name when set
  std::function<void()> afterSend;  // runs once the item's message went out

  std::unique_ptr<COnlineUpdateItem> CreateObject() const override { return std::make_unique<TestItem>(); }
  COnlineUpdateItem* CopyFrom(const COnlineUpdateItem* item) override {
    if (auto* t = dynamic_cast<const TestItem*>(item); t && t != this) *this = *t;
    return this;
  }
  std::string GetObjectType() const override { return "Test"; }
  std::string GetOperationText() const override { return "Op " + name; }
  std::string GetDescription() const override { return "About " + name; }
  int CompareWith(const COnlineUpdateItem* item) const override {
    if (throwOnCompare) throw std::runtime_error("compare");
    auto* t = dynamic_cast<const TestItem*>(item);
    if (!t) return RelationNone;
    auto it = relations.find(t->name);
    return it == relations.end() ? RelationNone : it->second;
  }
  bool SendUpdate(CVkHASystemcontroller* controller) override {
    if (IsSuperseded()) return true;
    Note("send " + name);
    Throw();
    if (!sendOk) return false;
    bool sent = true;
    if (type && controller)
      sent = Send(*controller, P2Message::Create(type, name.data(), static_cast<uint32_t>(name.size())));
    if (sent && afterSend) afterSend();
    return sent;
  }
  bool UndoUpdate(CVkHASystemcontroller*) override {
    Note("undo " + name);
    Throw();
    return undoOk;
  }
  bool RedoUpdate(CVkHASystemcontroller*) override {
    Note("redo " + name);
    Throw();
    return true;
  }
  void MergeFrom(const COnlineUpdateItem* item) override {
    if (auto* t = dynamic_cast<const TestItem*>(item)) Note("merge " + name + "<-" + t->name);
  }

 private:
  void Throw() const {
    if (throwOnChange) throw std::runtime_error("change");
  }
  void Note(const std::string& s) {
    if (log) log->push_back(s);
  }
};

inline const TestItem& AsTest(const COnlineUpdateItem& item) { return dynamic_cast<const TestItem&>(item); }

// The tree as text: name, "*" when superseded, "!" when drawn red; children
// in parentheses.
inline std::string Shape(const COnlineUPDTreeListRow& parent) {
  std::string out;
  for (const auto& row : parent.Children()) {
    if (!out.empty()) out += ' ';
    out += row->item ? AsTest(*row->item).name : "?";
    if (row->GetImage() == 1) out += '*';
    if (row->colour == COnlineUpdateQueue::kSupersedingColour) out += '!';
    if (row->HasChildren()) out += "(" + Shape(*row) + ")";
  }
  return out;
}
inline std::string Shape(const COnlineUpdateQueue& q) { return Shape(q.Root()); }

// The row of the named item, depth first.
inline COnlineUPDTreeListRow* RowOf(const COnlineUpdateQueue& q, const std::string& name) {
  COnlineUPDTreeListRow* found = nullptr;
  q.ForEachRow([&](const COnlineUPDTreeListRow& r) {
    if (!found && r.item && AsTest(*r.item).name == name) found = const_cast<COnlineUPDTreeListRow*>(&r);
  });
  return found;
}

inline std::vector<std::string> Names(const std::deque<COnlineUpdateItem*>& stack) {
  std::vector<std::string> out;
  for (auto* i : stack) out.push_back(AsTest(*i).name);
  return out;
}
template <class P>
std::vector<std::string> Names(const std::deque<P>& stack) {
  std::vector<std::string> out;
  for (const auto& i : stack) out.push_back(AsTest(*i).name);
  return out;
}

// Answers the queue's boxes from a script (default: the default button) and
// checks that its changes nest. A wait runs `whileWaiting` at each look, as
// the window thread runs posted work while the real wait shows; without it,
// or with `stopWait`, the user stops the wait.
class ScriptedView : public IOnlineUpdateQueueView {
 public:
  struct Box {
    std::string text, caption;
    unsigned type;
  };
  std::vector<Box> boxes;
  std::vector<std::string> prompts;
  std::deque<int> answers;
  int depth = 0;
  int changes = 0;
  bool boxInsideChange = false;
  std::vector<std::string> waits;
  std::function<void()> whileWaiting;
  bool stopWait = false;
  int waitLooks = 0;

  void BeginChange() override { ++depth; }
  void EndChange() override {
    if (--depth == 0) ++changes;
  }
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    boxInsideChange = boxInsideChange || depth != 0;
    boxes.push_back({text, caption, type});
    return Next((type & 0xF) == MB_YESNO ? IDNO : IDOK);
  }
  int YesNoPrompt(const std::string& question) override {
    boxInsideChange = boxInsideChange || depth != 0;
    prompts.push_back(question);
    return Next(IDNO);
  }
  std::unique_ptr<IProgress> BeginWait(const std::string& text) override {
    waits.push_back(text);
    return std::make_unique<Wait>(*this);
  }

 private:
  class Wait : public IProgress {
   public:
    explicit Wait(ScriptedView& v) : v_(v) {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void SetText(const std::string&) override {}
    bool IsCancelled() const override {
      ++v_.waitLooks;
      if (!v_.whileWaiting || v_.stopWait) return true;
      v_.whileWaiting();
      return false;
    }

   private:
    ScriptedView& v_;
  };

  int Next(int fallback) {
    if (answers.empty()) return fallback;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The main frame's hand-offs: redone items go back to the queues; the
// pair's child frame is window 77, whose menu-tree refreshes are counted.
class FrameFake : public HeadlessMainFrameOperations {
 public:
  COnlineUpdateQueue* pane = nullptr;
  COnlineUpdateQueue* ssscPane = nullptr;
  int refreshes = 0;
  std::vector<bool> handedTo;  // small-scale flag of every hand-off

  FrameFake() { SetMainFrameOperations(this); }
  ~FrameFake() override { SetMainFrameOperations(nullptr); }
  FrameFake(const FrameFake&) = delete;
  FrameFake& operator=(const FrameFake&) = delete;

  void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool smallScale) override {
    handedTo.push_back(smallScale);
    if (COnlineUpdateQueue* q = smallScale ? ssscPane : pane) q->AddUpdateItem(item, flag);
  }
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) override { return device ? 77 : 0; }
  void RefreshMenuTree(platform::HWND child) override {
    if (child == 77) ++refreshes;
  }
};

}  // namespace qtest
