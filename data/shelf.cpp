#include "data/shelf.h"

#include "data/builtin.h"
#include "data/shelf_inflate.h"
#include "data/title.h"

#include <map>

namespace data {

// The files of data/shelf/ by name, as the build embeds them (the pictures gzip-compressed), or
// in the browser as the page lays them down (nothing compressed); empty for one it leaves out.
std::span<const std::uint8_t> ShelfFile(std::string_view file);

namespace {

// A picture of the shelf, unpacked when first asked for and kept for the rest of the run, or
// as it was handed over unpacked.
std::span<const std::uint8_t> Unpacked(const std::string& file) {
  if (const std::span<const std::uint8_t> plain = ShelfFile(file); !plain.empty()) return plain;
  static std::map<std::string, std::vector<std::uint8_t>, std::less<>> pictures;
  auto found = pictures.find(file);
  if (found == pictures.end())
    found = pictures.emplace(std::string(file), Inflate(ShelfFile(file + ".gz"))).first;
  return found->second;
}

constexpr ShelfEntry kEntries[] = {
    {ShelfKind::kPicture, "lilies", "white lilies on a violet night sky (the intro's own)", true},
    {ShelfKind::kPicture, "mimosa", "golden mimosa, the flower of 8 March, on a deep blue night"},
    {ShelfKind::kPicture, "tulips", "red, coral and purple tulips under a dusky teal sky"},
    {ShelfKind::kPicture, "roses", "deep red roses among dark leaves on a wine-red sky"},
    {ShelfKind::kPicture, "snowdrops", "snowdrops over the last snow under a cold clear night"},
    {ShelfKind::kPicture, "daffodils", "golden daffodils on tall stems under an evening sky"},
    {ShelfKind::kPicture, "lily-of-the-valley",
     "sprays of lily of the valley between broad leaves"},
    {ShelfKind::kTune, "vesna", "a spring greeting in D major (the intro's own)", true},
    {ShelfKind::kTune, "spring", "the spring of Vivaldi's Four Seasons, its tune and its birds"},
    {ShelfKind::kTune, "morning", "Grieg's Morning Mood, the sunrise from Peer Gynt"},
    {ShelfKind::kTune, "greensleeves", "Greensleeves, the old English song to a lady"},
    {ShelfKind::kTune, "elise", "Beethoven's Für Elise, the little piece written for a woman"},
    {ShelfKind::kTune, "mimosa", "Mimosa, a waltz of vesna's own for the flower of the day"},
};

ShelfItem Item(const ShelfEntry& e) {
  ShelfItem item{e.kind, e.name, e.description, {}, {}};
  const std::string name(e.name);
  if (e.kind == ShelfKind::kTune) {
    item.bytes = e.intros_own ? Tune() : ShelfFile(name + ".rad");
  } else if (e.intros_own) {
    item.bytes = Picture();
    item.bare = UncaptionedPicture();
  } else {
    item.bytes = Unpacked(name + ".bmp");
    item.bare = Unpacked(name + "-bare.bmp");
  }
  return item;
}

}  // namespace

std::span<const ShelfEntry> ShelfCatalogue() {
  return kEntries;
}

std::vector<ShelfItem> Shelf() {
  std::vector<ShelfItem> items;
  for (const ShelfKind kind : {ShelfKind::kPicture, ShelfKind::kTune})
    for (const ShelfEntry& e : kEntries) {
      if (e.kind != kind) continue;
      ShelfItem item = Item(e);
      if (!item.bytes.empty()) items.push_back(item);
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
