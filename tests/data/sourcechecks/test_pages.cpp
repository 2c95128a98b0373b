// A test source whose helpers are reached through a file-wide using-directive.
namespace pagehelpers {

struct Page {
  int number = 1;
};

}  // namespace pagehelpers

using namespace pagehelpers;

int FirstPageNumber() { return Page().number; }
