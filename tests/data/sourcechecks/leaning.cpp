// Uses std::vector without including <vector>.
int Leaning() { return static_cast<int>(std::vector<int>{1, 2, 3}.size()); }
