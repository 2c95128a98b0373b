/*
 * Returns 1, the vector's size, with both needed headers included.
 */
#include <string>
#include <vector>

int PrefixedFirst() { return static_cast<int>(std::vector<std::string>{"a"}.size()); }
