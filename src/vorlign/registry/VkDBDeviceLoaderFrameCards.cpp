// Device database records of a matrix frame's card containers and cards:
// input and output cards with their SFP modules (written only) and their
// ignore-power ports, matrix cards and power supplies.
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"
#include "vorlign/devices/VkFrameControllerSubbaordSFP.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

// The kind is fixed by the public method that starts a load or save, not by the record's "Type"
// text. On loading it picks the card class, on saving the fields after "SlotNum" and "Type", the
// break that ends them, and whether SFP modules and ignore-power ports follow.
enum class CardKind { Input, Output, Matrix, Power };

// The new card joins the container before its caller reads a single field, so a card whose reading
// throws is already a child. The pointer comes back with its concrete type and converts to the
// common card type in LoadCards.
template <class Card>
std::shared_ptr<Card> AddCard(const std::shared_ptr<CVkFrameControllerSubBoards>& container) {
  auto card = std::make_shared<Card>();
  container->AddChildDevice(card);
  return card;
}

// The cards of a container; every nested record is a card of its kind.
void LoadCards(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkFrameControllerSubBoards>& container,
               const pugi::xml_node& node, CardKind kind) {
  // The container's own fields come from the outer node and the cards from its direct "device"
  // children. A container without such children stays empty, which is not an error.
  loader.LoadCommonFields(container, node);
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    std::shared_ptr<CVkFrameControllerSubBoard> card;
    // The four enumerators each have a case, so card is set when the switch ends. A new kind needs
    // a case here, or the null pointer would reach the calls below.
    switch (kind) {
      case CardKind::Input:
        card = AddCard<CVkFrameControllerInput>(container);
        break;
      case CardKind::Output:
        card = AddCard<CVkFrameControllerOutput>(container);
        break;
      case CardKind::Matrix:
        card = AddCard<CVkFrameControllerMatrix>(container);
        break;
      case CardKind::Power:
        card = AddCard<CVkFrameControllerPower>(container);
        break;
    }
    loader.LoadCommonFields(card, child);
    card->SetBoardNumber(CVkDBDeviceLoader::ReadU16(child, "SlotNum"));
    card->SetTypeText(CVkDBDeviceLoader::GetNodeText(child, "Type"));
    // The rest depends on the class of the card made above: port cards take a port range and their
    // ignore-power list, matrix cards take offsets and counts. A power supply matches neither cast
    // and keeps the common fields, slot and type text.
    if (auto io = std::dynamic_pointer_cast<CVkFrameControllerIOCard>(card)) {
      io->SetStartPort(CVkDBDeviceLoader::ReadU16(child, "StartPort"));
      io->SetEndPort(CVkDBDeviceLoader::ReadU16(child, "EndPort"));
      // The result is not looked at: a port list that cannot be read leaves the card in place, and
      // the loop goes on with the next card.
      loader.LoadFrmCtrlInputIgnorePower(io, child);
    } else if (auto matrix = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(card)) {
      CVkFrameControllerMatrix::StoredFields stored;
      stored.inputOffset = CVkDBDeviceLoader::ReadU16(child, "InputOffset");
      // The lower-case "o" in "Outputoffset" has to stay. XML names are case-sensitive and
      // PlainFields writes the same spelling, so changing one side alone would lose the value on
      // the next load.
      stored.outputOffset = CVkDBDeviceLoader::ReadU16(child, "Outputoffset");
      stored.inputCount = CVkDBDeviceLoader::ReadU16(child, "NumInputs");
      stored.outputCount = CVkDBDeviceLoader::ReadU16(child, "NumOutputs");
      // The four values are gathered first and handed over in one call, so the card never holds a
      // mix of old and newly read numbers from this step.
      matrix->SetStoredFields(stored);
    }
  }
}

// When GetVersionInfo reports failure, whatever it may have put into the text is thrown away. The
// "Version" element is then still written, with no text.
std::string VersionText(const CVkDevicePtr& card) {
  std::string text;
  if (!card->GetVersionInfo(text, 0)) text.clear();
  return text;
}

// The plain fields after "SlotNum" of each kind.
Fields PlainFields(const CVkDevicePtr& child, CardKind kind) {
  // The casts check that each child fits the kind being saved. A mismatch throws out through
  // SaveCards to the public save method, whose handler gives 0, and WriteMatrixFrameRecord then
  // returns false for the whole frame.
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(child);
  if (!card) throw std::runtime_error("a container holds a device that is not a card");
  // The order of this list is the order of the elements in the file. LoadCards looks fields up by
  // name, so the names must match on both sides while the order may differ.
  Fields fields = {{"SlotNum", std::to_string(card->GetBoardNumber())}, {"Type", card->GetBoardTypeText()}};
  if (kind == CardKind::Input) {
    auto input = std::dynamic_pointer_cast<CVkFrameControllerInput>(card);
    if (!input) throw std::runtime_error("an input container holds another card");
    // The first and last input are stored as "StartPort" and "EndPort", the same two names an
    // output card uses. That lets LoadCards read both classes through one branch.
    fields.emplace_back("StartPort", std::to_string(input->GetFirstInput()));
    fields.emplace_back("EndPort", std::to_string(input->GetLastInput()));
  } else if (kind == CardKind::Output) {
    auto output = std::dynamic_pointer_cast<CVkFrameControllerOutput>(card);
    if (!output) throw std::runtime_error("an output container holds another card");
    fields.emplace_back("StartPort", std::to_string(output->GetFirstOutput()));
    fields.emplace_back("EndPort", std::to_string(output->GetLastOutput()));
  } else if (kind == CardKind::Matrix) {
    auto matrix = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(card);
    if (!matrix) throw std::runtime_error("a matrix container holds another card");
    fields.emplace_back("InputOffset", std::to_string(matrix->GetInputOffset()));
    fields.emplace_back("Outputoffset", std::to_string(matrix->GetOutputOffset()));
    fields.emplace_back("NumInputs", std::to_string(matrix->GetInputCount()));
    fields.emplace_back("NumOutputs", std::to_string(matrix->GetOutputCount()));
  }
  // A power supply has no "Version" element. An input or output card thus gets five fields, a
  // matrix card seven and a power supply two. LoadCards does not read the version back itself.
  if (kind != CardKind::Power) fields.emplace_back("Version", VersionText(card));
  return fields;
}

// The container element is appended to the frame first and then filled in place, with each line
// break and indent added by hand. The order of the calls here is therefore also the layout of the
// file.
void SaveCards(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkFrameControllerSubBoards>& container,
               pugi::xml_node& frameElement, const char* deviceType, CardKind kind) {
  CVkDBDeviceLoader::AppendBreak(frameElement, "\t\t");
  pugi::xml_node element = frameElement.append_child("device");
  CVkDBDeviceLoader::AppendBreak(element, "\t\t\t");
  CVkDBDeviceLoader::AppendField(element, "devicetype", deviceType);
  CVkDBDeviceLoader::AppendBreak(element, "\t\t\t");
  loader.SaveCommonFields(container, element, "\t\t\t");
  CVkDeviceList cards;
  container->GetChildren(cards);
  for (const CVkDevicePtr& child : cards) {
    CVkDBDeviceLoader::AppendBreak(element, "\t\t\t");
    pugi::xml_node card = element.append_child("device");
    CVkDBDeviceLoader::AppendBreak(card, "\t\t\t\t");
    loader.SaveCommonFields(child, card, "\t\t\t\t");
    // The card element is already in the document when its fields are collected. If PlainFields
    // throws, the element stays there with its common fields, and the save ends with 0.
    const Fields fields = PlainFields(child, kind);
    for (size_t i = 0; i < fields.size(); ++i) {
      // Breaks go between fields, not before the first one. With the two fields of a power supply
      // there is one break here, with the seven of a matrix card there are six.
      if (i > 0) CVkDBDeviceLoader::AppendBreak(card, "\t\t\t\t");
      CVkDBDeviceLoader::AppendField(card, fields[i].first, fields[i].second);
    }
    // An input card goes on at field depth, because its "IgnorePower" element is appended below in
    // any case. For the other kinds the break steps back to the depth of the card's own tag.
    CVkDBDeviceLoader::AppendBreak(card, kind == CardKind::Input ? "\t\t\t\t" : "\t\t\t");
    auto io = std::dynamic_pointer_cast<CVkFrameControllerIOCard>(child);
    if (kind == CardKind::Input) {
      // The results of these calls are not checked. SaveSFPs gives 0 for a card without power, and
      // this must not stop the ignore-power ports or the following cards from being written.
      loader.SaveFrmCtrlInputSFPs(io, card);
      loader.SaveFrmCtrlInputIgnorePower(io, card);
    } else if (kind == CardKind::Output) {
      loader.SaveFrmCtrlOutputSFPs(io, card);
      loader.SaveFrmCtrlOutputIgnorePower(io, card);
    }
  }
  CVkDBDeviceLoader::AppendBreak(element, "\t\t");
  CVkDBDeviceLoader::AppendBreak(frameElement, "\t");
}

// The SFP modules of the card's parser; null for a card without them.
std::shared_ptr<CVkFrameControllerSubbaordSFP> SFPModules(const std::shared_ptr<CVkFrameControllerIOCard>& card) {
  // The parser is asked by a cast whether it also offers SFP modules. A parser of another class,
  // or no parser at all, gives null, which SaveSFPs treats as nothing to write.
  if (auto input = std::dynamic_pointer_cast<CVkFrameControllerInput>(card))
    return std::dynamic_pointer_cast<CVkFrameControllerSubbaordSFP>(input->GetParser());
  if (auto output = std::dynamic_pointer_cast<CVkFrameControllerOutput>(card))
    return std::dynamic_pointer_cast<CVkFrameControllerSubbaordSFP>(output->GetParser());
  return nullptr;
}

// One "SFPModule" per module that is fitted, known and reading a temperature.
int SaveSFPs(const std::shared_ptr<CVkFrameControllerIOCard>& card, pugi::xml_node& cardElement) {
  // A card without power gives 0 before its parser is touched. The later exits give 1, as having
  // no modules to write is not a failure.
  if (!card->IsPowerOn()) return 0;
  const int kind = card->GetParserKind();
  // Parser kinds other than 3 and 4 end here. The cast in SFPModules is a second check, so a card
  // of the right kind whose parser lacks the SFP class is also passed over.
  if (kind != 3 && kind != 4) return 1;
  auto sfp = SFPModules(card);
  if (!sfp) return 1;
  bool written = false;
  for (int port = 0; port < sfp->GetModuleCount(); ++port) {
    const uint16_t key = sfp->GetSFPVenderKey(port);
    // Modules with either of these two keys are passed over before the vendor lookup. The port
    // counter still advances, so later modules keep their own position number.
    if (key == 0xFFFF || key == 0xD256) continue;
    const SFPVenderRecord* vendor = CVkSFPVenderManager::GetInstance()->FindVender(key);
    // The null test must come first, since the vendor record is read below for its name and part
    // number. A temperature of exactly 0 drops the module even if its vendor is known.
    if (vendor == nullptr || sfp->GetSFPTemperature(port) == 0) continue;
    CVkDBDeviceLoader::AppendBreak(cardElement, "\t\t\t\t");
    pugi::xml_node module = cardElement.append_child("SFPModule");
    // Ports count from 0 in memory and from 1 in the file, so port 0 is written as "SFPOrder" 1.
    // Skipped modules leave gaps: if port 1 is passed over, the file holds 1 and 3.
    const std::pair<const char*, std::string> fields[] = {
        {"SFPOrder", std::to_string(port + 1)}, {"SFPVendor", vendor->name}, {"SFPPartNo", vendor->partnumber}};
    for (const auto& [name, value] : fields) {
      CVkDBDeviceLoader::AppendBreak(module, "\t\t\t\t\t");
      CVkDBDeviceLoader::AppendField(module, name, value);
    }
    CVkDBDeviceLoader::AppendBreak(module, "\t\t\t\t");
    written = true;
  }
  // The break belongs to the modules just written. With none written the card element gets no
  // extra white space.
  if (written) CVkDBDeviceLoader::AppendBreak(cardElement, "\t\t\t\t");
  return 1;
}

}  // namespace

// ReadMatrixFrameRecord reaches this through the container table, with a container that is already
// attached to its frame. Cards are added to it in place, so those read before a failure remain.
int CVkDBDeviceLoader::LoadFrmCtrlInputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                         const pugi::xml_node& node) {
  VK_TRY
    LoadCards(*this, container, node, CardKind::Input);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrlInputs()", 0)
}

// Output cards take the same path as input cards, including the ignore-power list. They differ in
// the class that is created.
int CVkDBDeviceLoader::LoadFrmCtrlOutputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                          const pugi::xml_node& node) {
  VK_TRY
    LoadCards(*this, container, node, CardKind::Output);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrlOutputs()", 0)
}

int CVkDBDeviceLoader::LoadFrmCtrlMatrices(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                           const pugi::xml_node& node) {
  VK_TRY
    LoadCards(*this, container, node, CardKind::Matrix);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrlMatrices()", 0)
}

// The records need just the common fields, "SlotNum" and "Type"; other elements in a power supply
// record are not read by LoadCards.
int CVkDBDeviceLoader::LoadFrmCtrlPowers(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                         const pugi::xml_node& node) {
  VK_TRY
    LoadCards(*this, container, node, CardKind::Power);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrlPowers()", 0)
}

// The "devicetype" given here must equal the text in the container table, because
// ReadMatrixFrameRecord picks the reader by comparing the two. This holds for the other three save
// methods as well.
int CVkDBDeviceLoader::SaveFrmCtrlInputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                         pugi::xml_node& frameElement) {
  VK_TRY
    SaveCards(*this, container, frameElement, "FrameController_Inputs", CardKind::Input);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlInputs()", 0)
}

int CVkDBDeviceLoader::SaveFrmCtrlOutputs(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                          pugi::xml_node& frameElement) {
  VK_TRY
    SaveCards(*this, container, frameElement, "FrameController_Outputs", CardKind::Output);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlOutputs()", 0)
}

int CVkDBDeviceLoader::SaveFrmCtrlMatrices(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                           pugi::xml_node& frameElement) {
  VK_TRY
    SaveCards(*this, container, frameElement, "FrameController_Matrices", CardKind::Matrix);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlMatrices()", 0)
}

int CVkDBDeviceLoader::SaveFrmCtrlPowers(const std::shared_ptr<CVkFrameControllerSubBoards>& container,
                                         pugi::xml_node& frameElement) {
  VK_TRY
    SaveCards(*this, container, frameElement, "FrameController_Powers", CardKind::Power);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlPowers()", 0)
}

// Despite its name this also serves output cards, as LoadCards calls it for both port card
// classes. A record without an "IgnorePower" element yields an empty node, the loop does not run,
// and the result is 1.
int CVkDBDeviceLoader::LoadFrmCtrlInputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card,
                                                   const pugi::xml_node& node) {
  VK_TRY
    const pugi::xml_node ports = node.child("IgnorePower");
    for (pugi::xml_node port = ports.child("Port"); port; port = port.next_sibling("Port"))
      card->SetIgnorePower(static_cast<uint16_t>(platform::ReadInt(port.child_value())));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrmCtrlInputIgnorePower()", 0)
}

// A result of 0 can mean a card without power as well as an exception, so it does not tell a
// caller that something went wrong.
int CVkDBDeviceLoader::SaveFrmCtrlInputSFPs(const std::shared_ptr<CVkFrameControllerIOCard>& card,
                                            pugi::xml_node& cardElement) {
  VK_TRY
    return SaveSFPs(card, cardElement);
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlInputSFPs()", 0)
}

int CVkDBDeviceLoader::SaveFrmCtrlOutputSFPs(const std::shared_ptr<CVkFrameControllerIOCard>& card,
                                             pugi::xml_node& cardElement) {
  VK_TRY
    return SaveSFPs(card, cardElement);
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlOutputSFPs()", 0)
}

int CVkDBDeviceLoader::SaveFrmCtrlInputIgnorePower(const std::shared_ptr<CVkFrameControllerIOCard>& card,
                                                   pugi::xml_node& cardElement) {
  VK_TRY
    pugi::xml_node ports = cardElement.append_child("IgnorePower");
    // The "IgnorePower" element is there even when the card has no such port. An empty list reads
    // back as no ports, the same as a missing element.
    for (int i = 0; i < card->GetIgnorePowerCount(); ++i) {
      AppendBreak(ports, "\t\t\t\t\t");
      AppendField(ports, "Port", std::to_string(card->GetIgnorePowerPort(i)));
    }
    // The first break puts the closing tag of the list at field depth, the second puts the closing
    // tag of the card one level further out.
    AppendBreak(ports, "\t\t\t\t");
    AppendBreak(cardElement, "\t\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrmCtrlInputIgnorePower()", 0)
}
