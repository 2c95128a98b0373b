/*
 * Doubles a value; internal linkage keeps this Twice to one file.
 */
namespace {
int Twice(int v) { return 2 * v; }
}  // namespace

int TwiceA(int v) { return Twice(v); }
