/*
 * Turns one change item into a message and sends it. SendUpdate picks the layout from the
 * controller's entity class and the message type from the operation, creates a payload of that
 * layout's length, and has LayOut fill it before handing it to COnlineUpdateItem::Send. LayOut may
 * first copy model values into newValues, then writes the attributes at the offsets from
 * PayloadOffset. Item classes can steer it by overriding Refreshed, RefreshesAdded and
 * CarriedWhenDeleted.
 */
#pragma once
// The definitions of onlineupdate::SSSCEntityItem; included only by the
// small-scale item classes' sources.
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

namespace onlineupdate {

template <class Final, class Traits, class Base>
size_t SSSCEntityItem<Final, Traits, Base>::PayloadOffset(size_t attribute, int32_t layout) const {
  return Traits::Payload().offsets[static_cast<size_t>(layout)][attribute];
}

template <class Final, class Traits, class Base>
bool SSSCEntityItem<Final, Traits, Base>::Refreshed(size_t, int32_t) const {
  return true;
}

template <class Final, class Traits, class Base>
bool SSSCEntityItem<Final, Traits, Base>::CarriedWhenDeleted(size_t) const {
  return false;
}

template <class Final, class Traits, class Base>
void SSSCEntityItem<Final, Traits, Base>::LayOut(CSCCommonCfg* model, int32_t layout, P2Message& message) {
  uint8_t* payload = message.Payload();
  platform::PutBE16(payload, static_cast<uint16_t>(this->id));
  const auto& attrs = Traits::Kind().attributes;
  const bool deleted = this->operation_ == ONLINE_UPDATE_DELETED;
  // Updated items follow the kind's flag and Added ones RefreshesAdded; a Deleted item is never
  // refreshed.
  const bool refresh =
      this->operation_ == ONLINE_UPDATE_UPDATED ? Traits::Kind().readsModelOnUpdate : !deleted && RefreshesAdded();
  if (refresh && model) {
    typename Traits::Record record{};
    if (Traits::Kind().get(*model, static_cast<uint16_t>(this->id), &record)) {
      // Values flagged as changed win over the model's. The copied ones stay in newValues after
      // the send; if get fails, the item's own values go out.
      for (size_t i = 0; i < Traits::kAttributes; ++i)
        if (!this->changed[i] && Refreshed(i, layout))
          detail::ReadRecord(this->newValues, attrs[i], reinterpret_cast<const uint8_t*>(&record));
    }
  }
  for (size_t i = 0; i < Traits::kAttributes; ++i) {
    // By default a deletion writes only the two id bytes, though the message keeps the layout's
    // full length.
    if (deleted && !CarriedWhenDeleted(i)) continue;
    const size_t offset = PayloadOffset(i, layout);
    if (offset != kNotCarried) detail::WritePayload(payload + offset, attrs[i], this->newValues);
  }
}

template <class Final, class Traits, class Base>
bool SSSCEntityItem<Final, Traits, Base>::SendUpdate(CVkHASystemcontroller* controller) {
  VK_TRY
    if (this->superseded_) return true;  // the superseding item, a child, carries the newer state
    // The order of the checks shows in the result: a superseded item succeeds even without a
    // controller, an operation outside the range only with one.
    if (!controller) return false;
    const int32_t op = this->operation_;
    if (op < ONLINE_UPDATE_ADDED || op > ONLINE_UPDATE_UPDATED) return true;
    // Held for the call: a model replaced meanwhile lives until it ends.
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    const int32_t layout = controller->GetEntityClass() == kSaltor1500EntityClass ? kSaltor1500Layout : kLunetLayout;
    const uint32_t type = op == ONLINE_UPDATE_DELETED ? Traits::Kind().delType : Traits::Kind().setType;
    auto message =
        P2Message::Create(type, static_cast<uint32_t>(Traits::Payload().length[static_cast<size_t>(layout)]));
    if (!message) return false;
    LayOut(model.get(), layout, *message);
    return COnlineUpdateItem::Send(*controller, std::move(message));
  VK_CATCH_RETURN(std::string(Traits::Kind().className) + "::SendUpdate()", false)
}

}  // namespace onlineupdate
