#include "driver/cli/own_greeting.h"

#include "data/builtin.h"
#include "data/shelf.h"
#include "greeting/native/image_file.h"
#include "greeting/text.h"
#include "greeting/text_encoding.h"
#include "greeting/tune.h"
#include "os/files.h"
#include "trace/key_script.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace driver {

using os::ReadInputFile;

namespace {

constexpr std::size_t kLargestText = 1 << 20;
constexpr std::size_t kLargestPictureFile = 256u << 20;
constexpr std::size_t kLargestModule = 65'536;
// A line of text is fed in over 16 scroller steps of 4 retraces each.
constexpr std::int64_t kRetracesPerLine = 16 * 4;

std::span<const std::uint8_t> OwnOr(const std::vector<std::uint8_t>& own,
                                    std::span<const std::uint8_t> builtin) {
  return own.empty() ? builtin : std::span<const std::uint8_t>(own);
}

// What a --picture or --tune value names on the shelf: a built-in item where no file has its
// name (a folder that happens to have it is no file), or a refusal of a word without a dot or a
// slash, meant as a name, that is neither; otherwise the value is read as a file.
struct ShelfChoice {
  std::optional<data::ShelfItem> item;
  bool refused = false;
};

ShelfChoice FromShelf(data::ShelfKind kind, const std::string& path, const std::string& option,
                      std::vector<std::string>& problems) {
  std::error_code unknown;
  const auto type = std::filesystem::status(path, unknown).type();
  if (type != std::filesystem::file_type::not_found &&
      type != std::filesystem::file_type::directory)
    return {};
  if (const auto item = data::FindOnShelf(kind, path)) return {item};
  if (path.find_first_of("./") != std::string::npos) return {};
  const char* what = kind == data::ShelfKind::kPicture ? "picture" : "tune";
  problems.push_back(option + ": '" + path + "' is neither a file nor a built-in " + what + " (" +
                     data::ShelfNames(kind) + ")");
  return {std::nullopt, true};
}

}  // namespace

bool OwnGreeting::Load(const GreetingFiles& files, std::vector<std::string>& problems) {
  problems.clear();
  if (!files.card.empty()) LoadCard(files.card, problems);
  if (!files.text.empty()) LoadText(files.text, files.text_options, problems);
  if (!files.picture.empty()) LoadPicture(files.picture, files.picture_options, problems);
  if (!files.tune.empty()) LoadTune(files.tune, problems);
  if (files.title && problems.empty()) DrawTitle(*files.title, files.title_on_picture, problems);
  // A built-in picture takes a card's title where its caption is, as the lilies do.
  if (!files.title && !title_.empty() && !bare_picture_.empty() && problems.empty())
    CaptionBarePicture(std::string(title_.begin(), title_.end()), problems);
  return problems.empty();
}

bool OwnGreeting::LoadText(const std::string& path, const greeting::TextOptions& options,
                           std::vector<std::string>& problems) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // "-" is standard input, as in other programs.
  const bool from_input = path == "-";
  const std::string name = from_input ? os::kStandardInput : path;
  if (!(from_input ? os::ReadStandardInput(kLargestText, "a greeting text", bytes, error)
                   : ReadInputFile(path, kLargestText, "a greeting text", bytes, error))) {
    // A photo given for the text is usually too large for one: what it is says more.
    const auto wrong = bytes.empty() ? std::nullopt : greeting::NotATextProblem(bytes);
    problems.push_back(wrong ? name + ": " + greeting::Wording(*wrong) : error);
    return false;
  }
  greeting::TextResult text = greeting::ConvertText(bytes, options);
  for (const greeting::Problem& p : text.problems) problems.push_back(greeting::Describe(name, p));
  if (!text.ok()) return false;
  // The words as typed go into a card, to be opened and changed; UTF-16 is kept as UTF-8.
  words_.clear();
  for (const char32_t c : greeting::DecodeText(bytes).characters) {
    const std::string utf8 = greeting::Utf8(c);
    words_.insert(words_.end(), utf8.begin(), utf8.end());
  }
  layout_ = options;
  text_ = std::move(text.greeting);
  font_ = std::move(text.font);
  characters_ = std::move(text.characters);
  return true;
}

bool OwnGreeting::LoadPicture(const std::string& path, const greeting::PictureOptions& options,
                              std::vector<std::string>& problems) {
  const ShelfChoice choice = FromShelf(data::ShelfKind::kPicture, path, "--picture", problems);
  if (choice.item) {
    picture_.assign(choice.item->bytes.begin(), choice.item->bytes.end());
    bare_picture_ = choice.item->bare;
    return true;
  }
  if (choice.refused) return false;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadInputFile(path, kLargestPictureFile, "a picture", bytes, error) ||
      !greeting::PictureFromImageFile(bytes, options, picture_, error)) {
    problems.push_back(error.starts_with(path + ":") ? error : path + ": " + error);
    return false;
  }
  return true;
}

bool OwnGreeting::LoadTune(const std::string& path, std::vector<std::string>& problems) {
  const ShelfChoice choice = FromShelf(data::ShelfKind::kTune, path, "--tune", problems);
  if (choice.item) {
    tune_.assign(choice.item->bytes.begin(), choice.item->bytes.end());
    return true;
  }
  if (choice.refused) return false;
  std::vector<std::uint8_t> bytes;
  std::string error;
  const bool read = ReadInputFile(path, kLargestModule, "a module", bytes, error);
  // A photo or a song given for the tune: what it is says more than its size or signature.
  if (const std::string wrong = greeting::NotAModule(bytes); !bytes.empty() && !wrong.empty()) {
    problems.push_back(path + ": " + wrong);
    return false;
  }
  if (!read) {
    problems.push_back(error);
    return false;
  }
  if (const std::string problem = greeting::CheckTune(bytes); !problem.empty()) {
    problems.push_back(path + ": not a module the player can play: " + problem);
    return false;
  }
  tune_ = std::move(bytes);
  return true;
}

bool OwnGreeting::LoadCard(const std::string& path, std::vector<std::string>& problems) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  greeting::Card card;
  if (!ReadInputFile(path, greeting::kMaxCardBytes, "a greeting card", bytes, error)) {
    problems.push_back(error);
    return false;
  }
  if (!greeting::ReadCard(bytes, card, error)) {
    problems.push_back(path + ": " + error);
    return false;
  }
  text_ = std::move(card.text);
  font_ = std::move(card.font);
  characters_ = std::move(card.characters);
  picture_ = std::move(card.picture);
  tune_ = std::move(card.tune);
  bare_picture_ = {};
  logo_ = std::move(card.logo);
  title_ = std::move(card.title);
  words_ = std::move(card.words);
  layout_ = card.layout;
  return true;
}

IntroData OwnGreeting::InUse() const {
  // A text without a font of its own is the built-in one or a card's from before fonts
  // travelled in cards: code page 866, shown with the built-in font.
  return {OwnOr(picture_, data::Picture()), OwnOr(text_, data::Greeting()),
          OwnOr(font_, data::Font()), OwnOr(tune_, data::Tune()), OwnOr(logo_, data::Logo())};
}

greeting::Card OwnGreeting::AsCard() const {
  const IntroData in_use = InUse();
  // A text without a font of its own is in code page 866: its card has no FONT chunk either.
  return {{in_use.greeting.begin(), in_use.greeting.end()},
          font_,
          characters_,
          {in_use.picture.begin(), in_use.picture.end()},
          {in_use.tune.begin(), in_use.tune.end()},
          logo_,
          title_,
          words_,
          layout_};
}

std::uint64_t HeadlessEscapeRetrace(std::span<const std::uint8_t> text) {
  const auto lines = static_cast<std::int64_t>(greeting::GreetingLines(text));
  const auto builtin_lines = static_cast<std::int64_t>(greeting::GreetingLines(data::Greeting()));
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(trace::kHeadlessEscapeRetrace) +
                                    (lines - builtin_lines) * kRetracesPerLine);
}

}  // namespace driver
