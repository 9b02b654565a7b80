#include "os/command_line.h"

#include <CLI/CLI.hpp>

#include <sstream>
#include <utility>

namespace os {
namespace {

constexpr std::size_t kHelpColumn = 27;  // where an option's description starts
constexpr std::size_t kHelpWidth = 96;   // no line of the help is longer

// `text` broken at spaces into lines of at most `width`, each line after the first indented
// to the description's column by CLI11.
std::string Wrap(const std::string& text, std::size_t width) {
  std::string out, line;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

// Every program's help: its opening lines, each part of the options under its title (the
// first part untitled), the closing paragraphs.
class Layout final : public CLI::Formatter {
 public:
  Layout() { column_width(kHelpColumn); }

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
    std::string out = app->get_description();
    const std::vector<std::string> sections = app->get_groups();
    for (const std::string& section : sections) {
      const auto options = app->get_options([&section](const CLI::Option* option) {
        return option->get_group() == section && option->nonpositional();
      });
      if (section.empty() || options.empty()) continue;
      out += section == sections.front() ? "\n" : "\n" + section + ":\n";
      for (const CLI::Option* option : options) out += make_option(option, false);
    }
    return out + "\n" + app->get_footer();
  }

  std::string make_option_name(const CLI::Option* option, bool) const override {
    std::string names;
    for (const std::string& s : option->get_snames()) names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : option->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
    return names;
  }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_option_text().empty() ? "" : " " + option->get_option_text();
  }
  std::string make_option_desc(const CLI::Option* option) const override {
    return Wrap(option->get_description(), kHelpWidth - kHelpColumn);
  }
};

}  // namespace

struct CommandLine::Parser : CLI::App {
  using CLI::App::App;
};

CommandLine::CommandLine(const std::string& opening, const std::string& closing)
    : parser_(std::make_unique<Parser>(opening)), section_("Options") {
  parser_->set_help_flag();
  parser_->allow_extras();  // refused below with the program's own message
  parser_->footer(closing);
  parser_->formatter(std::make_shared<Layout>());
}

CommandLine::~CommandLine() = default;

void CommandLine::Flag(const std::string& names, bool& set, const char* help) {
  parser_->add_flag(names, set, help)->group(section_);
}

void CommandLine::Value(const std::string& name, const std::string& value_name, const char* help,
                        Take take) {
  parser_
      ->add_option_function<std::string>(
          name,
          [this, name, take = std::move(take)](const std::string& value) {
            // An empty file name would silently write nothing.
            Keep(value.empty() ? name + " needs a value, not an empty one" : take(value));
          },
          help)
      ->option_text(value_name)
      ->group(section_);
}

void CommandLine::Repeated(const std::string& name, const std::string& value_name, const char* help,
                           Take take) {
  parser_
      ->add_option_function<std::vector<std::string>>(
          name,
          [this, name, take = std::move(take)](const std::vector<std::string>& values) {
            for (const std::string& value : values)
              Keep(value.empty() ? name + " needs a value, not an empty one" : take(value));
          },
          help)
      ->option_text(value_name)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(section_);
}

void CommandLine::Operands(std::vector<std::string>& operands) {
  parser_->add_option("operands", operands)->group("");
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
  // What CLI11 would read otherwise: "--wav=" as --wav taking the next argument, and a flag's
  // "=value" as whether it is set.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string_view::npos) continue;
    const std::string name(arg.substr(0, equals));
    const CLI::Option* option = parser_->get_option_no_throw(name);
    if (option == nullptr) continue;
    if (option->get_expected_max() == 0)
      error = name + " takes no value";
    else if (equals + 1 == arg.size())
      error = name + " needs a value, not an empty one";
    else
      continue;
    return false;
  }
  try {
    parser_->parse(argc, argv);
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 names the option first: "--trace: ...".
    const std::string what = e.what();
    const std::string name = what.substr(0, what.find(':'));
    const CLI::Option* option = parser_->get_option_no_throw(name);
    error = option != nullptr && option->count() > 1
                ? name + " is given more than once, and it takes one value"
                : name + " needs a value";
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  for (const std::string& extra : parser_->remaining()) {
    if (extra == "--") continue;
    error = "unknown option '" + extra + "' (see --help)";
    return false;
  }
  error = problem_;
  return problem_.empty();
}

std::string CommandLine::Help() const {
  return parser_->help();
}

}  // namespace os
