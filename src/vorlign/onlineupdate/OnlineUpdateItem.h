#pragma once
// One change that an engineer made to a running system controller's router
// database: what it names, whether it added, deleted or updated it, and the
// old and new values. The online-update queue keeps its own copies of the
// items, shows their three texts, relates them to newer items, sends them to
// the controller and undoes and redoes them in the controller's model. Items
// live on the user-interface thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/OnlineUpdateItemLayouts.h"

class CSCCommonCfg;
class CVkHASystemcontroller;
class P2Message;

// How a queued item relates to a newly added one.
enum OnlineUpdateRelation : int {
  RelationNone = 0,        // unrelated; its children are not looked at
  RelationRelated = 1,     // related, the new item goes among its children
  RelationDependent = 2,   // the new item becomes its child
  RelationSupersedes = 3,  // the new item supersedes it and becomes its child
};

class COnlineUpdateItem {
 public:
  COnlineUpdateItem() = default;
  // Copies keep the superseded state, the superseding item and the send.
  COnlineUpdateItem(const COnlineUpdateItem&) = default;
  COnlineUpdateItem& operator=(const COnlineUpdateItem&) = default;
  virtual ~COnlineUpdateItem() = default;

  // A new default-constructed item of this item's own class.
  virtual std::unique_ptr<COnlineUpdateItem> CreateObject() const;
  // A copy of this item of its own class: CreateObject, then CopyFrom.
  std::unique_ptr<COnlineUpdateItem> Duplicate() const;
  // Whether the other item is of exactly this item's class.
  bool IsSameClass(const COnlineUpdateItem* other) const;

  virtual std::string GetObjectType() const;
  virtual std::string GetDescription() const;
  virtual std::string GetOperationText() const;
  // The relation of this queued item to the newly added one.
  virtual int CompareWith(const COnlineUpdateItem* item) const;
  // Assigns an item of the same class to this one; returns this item.
  virtual COnlineUpdateItem* CopyFrom(const COnlineUpdateItem* item);
  // Sends the change to the controller pair; false when nothing was sent.
  virtual bool SendUpdate(CVkHASystemcontroller* controller);
  // Reverts the change in the pair's model; false when the model refused.
  virtual bool UndoUpdate(CVkHASystemcontroller* controller);
  // Applies the change to the pair's model again.
  virtual bool RedoUpdate(CVkHASystemcontroller* controller);
  // Takes over the values of a superseded item that is being dropped.
  virtual void MergeFrom(const COnlineUpdateItem* item);

  static std::string GetBoolText(int flag);

  // The queue relates a queued item to a new one through this: the new item
  // may take changes over from the queued one (data key lists do). By
  // default CompareWith.
  virtual int RelateNewItem(COnlineUpdateItem* item) const { return CompareWith(item); }

  int32_t GetOperation() const { return operation_; }
  void SetOperation(int32_t operation) { operation_ = operation; }
  int32_t IsSuperseded() const { return superseded_; }
  void SetSuperseded(int32_t superseded) { superseded_ = superseded; }
  // The queued item that superseded this one; only compared, never used.
  const COnlineUpdateItem* GetSupersedingItem() const { return supersedingItem_; }
  void SetSupersedingItem(const COnlineUpdateItem* item) { supersedingItem_ = item; }
  // The Send Update that last sent this item (0: none). Copies keep it, so
  // the send's outcome finds the item wherever the queue put it meanwhile.
  uint64_t GetSendBatch() const { return sendBatch_; }
  void SetSendBatch(uint64_t batch) { sendBatch_ = batch; }
  // Its place in the send order of that Send Update (1 the first item sent).
  uint32_t GetSendSlot() const { return sendSlot_; }
  void SetSendSlot(uint32_t slot) { sendSlot_ = slot; }
  // The type of the message the last SendUpdate handed over; 0 when it
  // handed none. The queue clears it before each send.
  uint32_t GetSentType() const { return sentType_; }
  void ClearSentType() { sentType_ = 0; }
  // The configuration an editor made this item in (null: an editor that
  // showed none). Only a controller with that very configuration may take
  // it; an item no editor marked (the queue's own copies) has none.
  void SetMadeIn(const std::shared_ptr<CSCCommonCfg>& model);
  bool HasMadeIn() const { return madeInSet_; }
  bool IsMadeIn(const std::shared_ptr<CSCCommonCfg>& model) const;

 protected:
  // The same-entity table: this queued item asked about a new item of its
  // class and id; `changedInBoth` when both mark one attribute changed.
  int SameEntityRelation(const COnlineUpdateItem& added, bool changedInBoth) const;
  // This queued item asked about a new item that belongs to it (a component
  // of its level, an entry of its salvo group).
  int OwnerRelation() const;
  // Hands a message to the pair; false when the pair did not take it.
  bool Send(CVkHASystemcontroller& controller, std::unique_ptr<P2Message> message);

  int32_t operation_ = ONLINE_UPDATE_NONE;
  int32_t superseded_ = 0;
  const COnlineUpdateItem* supersedingItem_ = nullptr;
  uint64_t sendBatch_ = 0;
  uint32_t sendSlot_ = 0;
  uint32_t sentType_ = 0;
  std::weak_ptr<CSCCommonCfg> madeIn_;
  bool madeInSet_ = false;
};
