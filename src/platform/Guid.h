#pragma once
// New identifiers for objects the program creates.
#include <string>

namespace platform {

// A random version-4 UUID in the braced upper-case text form,
// "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" (38 characters). Throws when the
// system's random source cannot be read.
std::string NewGuid();

}  // namespace platform
