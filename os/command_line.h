// A program's command line: every option in both forms (--opt value and --opt=value), a
// single-valued option given twice refused, an option's value checked by the program's own
// rule, and one layout of the help text for every program. Read by CLI11 (command_line.cpp);
// the page, whose arguments are its own script's and whose weight CLI11 would double, reads
// them with a plain walk over the same declarations (command_line_page.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

class CommandLine {
 public:
  // What an option's value means, or what is wrong with it: "" when it is taken, else the
  // whole one-line message.
  using Take = std::function<std::string(const std::string& value)>;

  // `opening`: the help's usage lines and what the program does; `closing`: the paragraphs
  // after the options.
  CommandLine(const std::string& opening, const std::string& closing);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Begins a part of the help; the options declared next are listed under `title`.
  void Section(const std::string& title);
  // `names`: "--mute" or "-h,--help". `help` is the option's line in the help, as the
  // declaration spells it: the page, which never prints the help, passes it on to nothing, so
  // its program goes without the words.
  void Flag(const std::string& names, bool& set, const char* help);
  // An option with one value, written in the help as `name value_name`.
  void Value(const std::string& name, const std::string& value_name, const char* help, Take take);
  void Path(const std::string& name, const std::string& value_name, std::string& path,
            const char* help);
  // An option that may be given again, each value taken in turn.
  void Repeated(const std::string& name, const std::string& value_name, const char* help,
                Take take);
  // The arguments that are no option's, in order.
  void Operands(std::vector<std::string>& operands);

  // The options vesna and radplay share, written once.
  void HelpAndVersion(bool& help, bool& version);
  void Volume(int& tenths);
  void Recordings(std::string& wav, std::string& vgm, std::string& opl_log);

  // False with a one-line message in `error` for a mistake.
  bool Parse(int argc, char** argv, std::string& error);
  std::string Help() const;

 private:
  void Keep(const std::string& problem);

  struct Parser;
  std::unique_ptr<Parser> parser_;
  std::string section_;
  std::string problem_;  // the first value refused
};

}  // namespace os
