// What `vesna --list` prints: the built-in pictures and tunes, one a line.
#pragma once

#include <string>

namespace driver {

// "picture lilies  white lilies ...\n" and so on, the names in one column.
std::string ShelfListing();

}  // namespace driver
