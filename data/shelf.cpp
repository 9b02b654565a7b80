#include "data/shelf.h"

#include "data/builtin.h"
#include "data/title.h"

namespace data {

// The files of data/shelf/ by name, embedded by the build; empty for one it leaves out.
std::span<const std::uint8_t> ShelfFile(std::string_view file);

namespace {

struct Entry {
  ShelfKind kind;
  const char* name;
  const char* description;
  const char* file;  // in data/shelf/; nullptr for the intro's own
};

constexpr Entry kEntries[] = {
    {ShelfKind::kPicture, "lilies", "white lilies on a violet night sky (the intro's own)",
     nullptr},
    {ShelfKind::kTune, "vesna", "a spring greeting in D major (the intro's own)", nullptr},
};

ShelfItem Item(const Entry& e) {
  ShelfItem item{e.kind, e.name, e.description, {}, {}};
  if (e.file != nullptr) {
    (e.kind == ShelfKind::kPicture ? item.bare : item.bytes) = ShelfFile(e.file);
  } else if (e.kind == ShelfKind::kPicture) {
    item.bytes = Picture();
    item.bare = UncaptionedPicture();
  } else {
    item.bytes = Tune();
  }
  return item;
}

}  // namespace

std::vector<ShelfItem> Shelf() {
  std::vector<ShelfItem> items;
  for (const ShelfKind kind : {ShelfKind::kPicture, ShelfKind::kTune})
    for (const Entry& e : kEntries) {
      if (e.kind != kind) continue;
      ShelfItem item = Item(e);
      if (!item.bytes.empty() || !item.bare.empty()) items.push_back(item);
    }
  return items;
}

std::optional<ShelfItem> FindOnShelf(ShelfKind kind, std::string_view name) {
  for (const ShelfItem& item : Shelf())
    if (item.kind == kind && item.name == name) return item;
  return std::nullopt;
}

std::string ShelfNames(ShelfKind kind) {
  std::vector<std::string_view> names;
  for (const ShelfItem& item : Shelf())
    if (item.kind == kind) names.push_back(item.name);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace data
