#pragma once
// The one command-line parser of tavelo-cli and of the programs it runs (download, pdf): every
// command describes its options in a table, and getopt_long reads them, so that every command
// takes options the same way (anywhere on the line, "--name value" or "--name=value", "--" to
// end them, "-" alone for standard input), answers --help, and refuses what it does not know
// with the same French messages, the outside text in them escaped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::cli {

// One option of a command.
struct Option {
  std::string_view name;   // the long name, without "--" (a string literal: getopt_long reads it)
  char letter = 0;         // the short form ("-o"), 0 when there is none
  std::string_view value;  // what the value is called in the help ("N"); empty for a switch
  std::string_view help;   // what it does, in French (lines after the first are indented)
};

// What --help prints for a command, and the options it takes.
struct CommandLine {
  std::string_view name;         // "generate"
  std::string_view usage;        // the synopsis after "tavelo-cli NAME ", one form a line
  std::string_view description;  // a paragraph in French
  std::vector<Option> options;
};

// Thrown by Parse for --help or -h: the command's help is printed on standard output and the
// program ends with status 0.
struct HelpRequest {
  std::string text;
};

// The options and operands of one command line.
class Arguments {
 public:
  bool has(std::string_view name) const { return values_.count(std::string(name)) > 0; }
  // The value of an option given with one; when it is given twice, the last one counts.
  std::optional<std::string> value(std::string_view name) const;
  // The arguments that are no option, in their order.
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend Arguments Parse(const CommandLine& command, const std::vector<std::string>& args);
  std::map<std::string, std::vector<std::string>> values_;
  std::vector<std::string> operands_;
};

// Reads a command's arguments (those after the command's name). Throws UsageError for an
// unknown or ambiguous option, a missing value or a value given to a switch, and HelpRequest
// for --help. A long option may be shortened to any prefix that names it alone.
Arguments Parse(const CommandLine& command, const std::vector<std::string>& args);

// The help of a command: usage, description, options.
std::string HelpText(const CommandLine& command);

// Outside text as an error message shows it (control characters escaped, cut when long).
std::string Shown(std::string_view text);

// An option's value read as a whole number from `min` to `max`; a UsageError otherwise:
// "--level : un nombre de 1 à 4, pas « x »".
std::uint64_t NumberValue(const Arguments& args, std::string_view name, std::uint64_t min,
                          std::uint64_t max);
// Every command that works on several threads takes --jobs from 1 to this many: threads beyond
// the cores only wait for one, and more would cost memory for their stacks.
inline constexpr int kMaxJobs = 256;
// --jobs read by that one rule.
int JobsValue(const Arguments& args);

// The same for a value that must be one of `choices`; returns its index. `what` says what the
// choices are, for the message ("hex, letters, numbers, ours ou tvl16").
int ChoiceValue(const Arguments& args, std::string_view name,
                const std::vector<std::string_view>& choices, std::string_view what);

}  // namespace tavelo::cli
