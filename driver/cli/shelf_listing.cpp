#include "driver/cli/shelf_listing.h"

#include <algorithm>

#include "data/shelf.h"

namespace driver {

std::string ShelfListing() {
  const std::vector<data::ShelfItem> shelf = data::Shelf();
  std::size_t widest = 0;
  for (const data::ShelfItem& item : shelf) widest = std::max(widest, item.name.size());
  std::string text;
  for (const data::ShelfItem& item : shelf) {
    text += item.kind == data::ShelfKind::kPicture ? "picture " : "tune    ";
    text.append(item.name).append(widest + 2 - item.name.size(), ' ');
    text.append(item.description).append("\n");
  }
  return text;
}

}  // namespace driver
