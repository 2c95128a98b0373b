/*
 * Returns 2, the size of a vector whose header is included.
 */
#include <vector>

int First() { return static_cast<int>(std::vector<int>{1, 2}.size()); }
