#pragma once
// What the card hosts share: the Tellan dialog as a child page of the view
// bound to one card or card container, the matrix cards' primary and
// redundant positions, asking a container's cards for their data, and
// opening a card's own view.
#include <cstdint>
#include <span>

#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

template <class Dialog, class Interface>
class CFCCardHost : public Dialog, public Interface {
 public:
  explicit CFCCardHost(QWidget* parent) : Dialog(parent) { Dialog::setWindowFlags(Qt::Widget); }
  // No message reaches a host that is going.
  ~CFCCardHost() override { this->DetachHandle(); }

 protected:
  // Runs the steps the host's table gives for the notification's code.
  template <class Host>
  void RunNotify(Host& host, std::span<const FcNotifyRow<Host>> table, const P2_STATUS_NOTIFY* notify) {
    if (!notify || !this->m_pDevice) return;
    RunFcNotifySteps(host, table, notify->code);
  }
};

using MatrixCardPtr = std::shared_ptr<CVkFrameControllerMatrix>;

// The partner of a matrix card; null without one.
MatrixCardPtr MatrixPartner(const MatrixCardPtr& card);
// The card the pages show as primary: with redundant matrices the card in
// the primary position (the card or its partner), else the card itself.
MatrixCardPtr PrimaryMatrixCard(const MatrixCardPtr& card);
// Whether the card's pair has redundant matrix cards.
bool HasRedundantMatrices(const MatrixCardPtr& card);
// The card and its partner ask for their board data.
void RequestMatrixPairData(const MatrixCardPtr& card);
// Every card of the container asks for its board data.
void RequestContainerCardData(const CVkFrameControllerSubBoards& container);
// Opens (or activates) the view of the container's card of that number when
// the card exists and is online; otherwise nothing.
void OpenOnlineCardView(const CVkFrameControllerSubBoards& container, uint16_t board);

// The card asks for its board data; nothing without a card.
void RequestOwnCardData(const std::shared_ptr<CVkFrameControllerSubBoard>& card);

// Texts every card host shows.
QString CardPortText(const CVkFrameControllerSubBoard& card);
QString CardText(const std::string& text);

}  // namespace VkControl
