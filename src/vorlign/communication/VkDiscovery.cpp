/*
 * Gives the discovery base class its virtual destructor, defined out of line.
 */
#include "vorlign/communication/VkDiscovery.h"

namespace VkDiscovery {

CVkDiscovery::~CVkDiscovery() = default;

}  // namespace VkDiscovery
