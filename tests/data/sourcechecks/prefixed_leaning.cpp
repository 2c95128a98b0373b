// Includes <string>, so it is parsed after the shared standard-library
// prefix, but uses std::vector without including <vector>.
#include <string>

int PrefixedLeaning() { return static_cast<int>(std::vector<std::string>{"a", "b"}.size()); }
