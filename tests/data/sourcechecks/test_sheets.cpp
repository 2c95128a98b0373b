// A test source with a helper of the same name as another test's: the other
// source's file-wide using-directive makes it ambiguous in a shared unit.
namespace sheethelpers {

template <class T>
struct Page {
  T value{};
};

}  // namespace sheethelpers

namespace test_sheets {

using namespace sheethelpers;

int SheetValue() { return Page<int>().value; }

}  // namespace test_sheets

int main() { return test_sheets::SheetValue(); }
