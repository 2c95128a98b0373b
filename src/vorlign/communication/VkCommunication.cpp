/*
 * Supplies the defaults a transport inherits: it reports itself closed, and socket errors are kept
 * per thread, so a failure on one does not overwrite another's code.
 */
#include "vorlign/communication/VkCommunication.h"

namespace VkCommunication {

namespace {
thread_local int32_t t_lastSocketError = 0;
}  // namespace

CVkCommunication::CVkCommunication() = default;
CVkCommunication::~CVkCommunication() = default;

bool CVkCommunication::IsClosed() { return true; }

int32_t CVkCommunication::GetLastErrorCode() { return t_lastSocketError; }

std::string CVkCommunication::GetLocalAddress() { return m_strLocalAddress; }

void CVkCommunication::SetLastSocketError(int32_t code) { t_lastSocketError = code; }

}  // namespace VkCommunication
