// The pictures and tunes vesna carries, each under the name --picture and --tune take and with
// a few words for --list. Every item is listed once, in data/shelf.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

enum class ShelfKind { kPicture, kTune };

struct ShelfItem {
  ShelfKind kind;
  std::string_view name;
  std::string_view description;
  std::span<const std::uint8_t> bytes;  // a tune's module, or a picture's BMP with its caption
  // A picture's BMP without its caption, in the same palette: where a title goes.
  std::span<const std::uint8_t> bare;
};

// Every item vesna has, whether or not this build carries its bytes: its kind, name and
// description, and whether it is the intro's own (data/builtin.h) rather than a file of
// data/shelf/ (a picture NAME.bmp with NAME-bare.bmp beside it, a tune NAME.rad).
struct ShelfEntry {
  ShelfKind kind;
  std::string_view name;
  std::string_view description;
  bool intros_own = false;
};
std::span<const ShelfEntry> ShelfCatalogue();

// The items this build carries, pictures first, in the order --list prints them. The DOS build
// carries the intro's own picture and tune only; the browser's carries those, and the others
// whose files the page has laid in /shelf/ of the program's file system.
std::vector<ShelfItem> Shelf();

// The item of that kind and name, if the build carries it.
std::optional<ShelfItem> FindOnShelf(ShelfKind kind, std::string_view name);

// "lilies, mimosa or tulips": the names of one kind, as a message gives them.
std::string ShelfNames(ShelfKind kind);

}  // namespace data
