// The page's command line: the same options and the same refusals as CLI11's reading, by a
// plain walk over the arguments, without its weight.
#include <string_view>

#include "os/command_line.h"

namespace os {

struct CommandLine::Parser {
  enum class Kind { kFlag, kValue, kRepeated };
  struct Option {
    std::vector<std::string> names;  // "-h", "--help"
    Kind kind;
    bool* set = nullptr;
    Take take;
    int count = 0;
  };
  std::string opening;
  std::string closing;
  std::vector<Option> options;
  std::vector<std::string>* operands = nullptr;

  Option* Find(std::string_view name) {
    for (Option& option : options)
      for (const std::string& n : option.names)
        if (n == name) return &option;
    return nullptr;
  }
};

namespace {

// "-h,--help" as its names.
std::vector<std::string> Names(const std::string& names) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at <= names.size();) {
    const std::size_t comma = std::min(names.find(',', at), names.size());
    out.push_back(names.substr(at, comma - at));
    at = comma + 1;
  }
  return out;
}

}  // namespace

CommandLine::CommandLine(const std::string& opening, const std::string& closing)
    : parser_(std::make_unique<Parser>(Parser{opening, closing, {}, nullptr})),
      section_("Options") {}

CommandLine::~CommandLine() = default;

void CommandLine::Flag(const std::string& names, bool& set, const char*) {
  parser_->options.push_back({Names(names), Parser::Kind::kFlag, &set, nullptr});
}

void CommandLine::Value(const std::string& name, const std::string&, const char*, Take take) {
  parser_->options.push_back({{name}, Parser::Kind::kValue, nullptr, std::move(take)});
}

void CommandLine::Repeated(const std::string& name, const std::string&, const char*, Take take) {
  parser_->options.push_back({{name}, Parser::Kind::kRepeated, nullptr, std::move(take)});
}

void CommandLine::Operands(std::vector<std::string>& operands) {
  parser_->operands = &operands;
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
  bool operands_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (operands_only || arg.size() < 2 || arg[0] != '-') {
      if (parser_->operands == nullptr) {
        error = "unknown option '" + arg + "' (see --help)";
        return false;
      }
      parser_->operands->push_back(arg);
      continue;
    }
    if (arg == "--") {
      operands_only = true;
      continue;
    }
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    Parser::Option* option = parser_->Find(name);
    if (option == nullptr) {
      error = "unknown option '" + arg + "' (see --help)";
      return false;
    }
    if (option->kind == Parser::Kind::kFlag) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return false;
      }
      *option->set = true;
      continue;
    }
    if (++option->count > 1 && option->kind == Parser::Kind::kValue) {
      error = name + " is given more than once, and it takes one value";
      return false;
    }
    if (equals == std::string::npos && i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    const std::string value = equals != std::string::npos ? arg.substr(equals + 1) : argv[++i];
    Keep(value.empty() ? name + " needs a value, not an empty one" : option->take(value));
  }
  error = problem_;
  return problem_.empty();
}

std::string CommandLine::Help() const {
  return parser_->opening + "\n" + parser_->closing;
}

}  // namespace os
