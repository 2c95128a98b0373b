/*
 * Doubles by addition, through a Twice with internal linkage.
 */
namespace {
int Twice(int v) { return v + v; }
}  // namespace

int TwiceB(int v) { return Twice(v); }
