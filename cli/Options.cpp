/*
 * Turns a subcommand's arguments into an Arguments object by running getopt_long over a
 * CommandLine option table, builds that command's help from the same table, and converts option
 * values into bounded numbers or a choice index. Parse gathers every occurrence of each option
 * under its name and keeps operands in their order; bad input becomes a UsageError and -h or
 * --help a HelpRequest. NumberValue, JobsValue and ChoiceValue read an Arguments that Parse has
 * already filled.
 */
#include "Options.h"

#include <getopt.h>

#include <charconv>

#include "Cli.h"
#include "files/OutsideInput.h"

namespace tavelo::cli {

namespace {

// getopt_long's code for the long option at index k; letters keep their own code.
constexpr int kLongBase = 256;
// 255 can never equal a long option's code, which is 256 plus its index in the table.
constexpr int kHelpCode = kLongBase - 1;

std::string OptionName(const Option& o, bool asLetter) {
  return asLetter ? std::string("-") + o.letter : "--" + std::string(o.name);
}

// The element of the command line getopt_long just read, without its "=value".
std::string ElementRead(char** argv, int argc) {
  // Past the end of argv, or before getopt_long has moved, there is no element to show, so the
  // caller gets an empty string.
  if (optind < 1 || optind > argc) return {};
  std::string element = argv[optind - 1];
  return element.substr(0, element.find('='));
}

}  // namespace

// Each occurrence of an option appends one string, so the last one given wins: "--seed 1 --seed 2"
// yields "2". A flag stores "", which this returns as an empty string rather than nullopt.
std::optional<std::string> Arguments::value(std::string_view name) const {
  const auto found = values_.find(std::string(name));
  if (found == values_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

std::string Shown(std::string_view text) { return ShownOutsideText(text); }

Arguments Parse(const CommandLine& command, const std::vector<std::string>& args) {
  // "-" first: operands come back in their place (no reordering, whatever POSIXLY_CORRECT
  // says); ":" next: a missing value is told apart from an unknown option, and getopt_long
  // itself prints nothing (its texts are English).
  std::string letters = "-:h";
  std::vector<option> longOptions;
  for (std::size_t k = 0; k < command.options.size(); ++k) {
    const Option& o = command.options[k];
    // An Option whose value text is empty takes no value; any other requires one.
    const int hasValue = o.value.empty() ? no_argument : required_argument;
    longOptions.push_back({o.name.data(), hasValue, nullptr, kLongBase + static_cast<int>(k)});
    // hasValue is 1 for required_argument, so a letter that takes a value gets a trailing ":",
    // e.g. 'o' for -o FICHIER adds "o:".
    if (o.letter) letters += std::string(1, o.letter) + (hasValue ? ":" : "");
  }
  longOptions.push_back({"help", no_argument, nullptr, kHelpCode});
  // getopt_long stops at this all-null entry.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // getopt_long wants writable char* and may permute argv, so it works on copies; whole() finds
  // values again by their addresses inside these copies.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  std::string program = "tavelo-cli";
  argv.push_back(program.data());
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // argc leaves out the trailing nullptr; argv[0] is only there because getopt_long starts reading
  // at index 1.
  const int argc = static_cast<int>(argv.size()) - 1;

  // getopt_long sees C strings; the value is taken back whole from the argument it points
  // into (a NUL byte can reach here from a caller in the program, never from a real command line).
  const auto whole = [&](const char* text) {
    // The copy whose buffer holds the pointer gives the value up to its own end, so text after an
    // embedded NUL is kept.
    for (const std::string& a : copies)
      if (text >= a.data() && text <= a.data() + a.size()) return std::string(text, a.data() + a.size());
    return std::string(text);
  };

  Arguments parsed;
  // With optind at 0, glibc reinitialises its scan, so a second Parse in the same process starts
  // from the first argument again.
  optind = 0;  // glibc starts afresh: every command line is read from its start
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv.data(), letters.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    // In "-" mode, getopt_long returns 1 for each operand, with optarg pointing at it.
    if (code == 1) {
      parsed.operands_.push_back(whole(optarg));
      continue;
    }
    if (code == 'h' || code == kHelpCode) throw HelpRequest{HelpText(command)};
    const auto byCode = [&](int c) -> const Option* {
      if (c >= kLongBase && c - kLongBase < static_cast<int>(command.options.size()))
        return &command.options[static_cast<std::size_t>(c - kLongBase)];
      for (const Option& o : command.options)
        if (o.letter && o.letter == c) return &o;
      return nullptr;
    };
    // optopt is the letter or the long option's code; when byCode finds neither, the element as
    // typed is shown.
    if (code == ':') {
      const Option* o = byCode(optopt);
      const bool letter = optopt < kLongBase;
      throw UsageError{"il manque la valeur de " +
                       (o ? OptionName(*o, letter) : Shown(ElementRead(argv.data(), argc)))};
    }
    if (code == '?') {
      // A long option given as "--name=value" when it takes no value comes back with its own code
      // in optopt.
      if (optopt >= kLongBase) {
        const Option* o = byCode(optopt);
        throw UsageError{OptionName(*o, false) + " ne prend pas de valeur"};
      }
      if (optopt != 0)
        throw UsageError{"option inconnue : " + Shown(std::string("-") + static_cast<char>(optopt))};
      // With optopt 0, the option was unknown or an ambiguous prefix. The long names starting with
      // the typed text are listed: in generate, "--s" matches seed and symmetry.
      const std::string element = ElementRead(argv.data(), argc);
      std::string matches;
      int count = 0;
      if (element.size() > 2)
        for (const option& o : longOptions)
          if (o.name && std::string_view(o.name).substr(0, element.size() - 2) == element.substr(2)) {
            matches += (count++ ? ", --" : "--") + std::string(o.name);
          }
      if (count > 1) throw UsageError{"option ambiguë : " + Shown(element) + " (" + matches + ")"};
      throw UsageError{"option inconnue : " + Shown(element)};
    }
    const Option* o = byCode(code);
    if (!o) throw UsageError{"option inconnue"};
    // A flag stores an empty string, so it still counts as present.
    parsed.values_[std::string(o->name)].push_back(optarg ? whole(optarg) : "");
  }
  // After "--", everything left is an operand.
  for (int i = optind; i < argc; ++i) parsed.operands_.push_back(whole(argv[static_cast<std::size_t>(i)]));
  return parsed;
}

std::string HelpText(const CommandLine& command) {
  std::string text;
  std::string_view usage = command.usage;
  bool first = true;
  const std::string head = "tavelo-cli " + std::string(command.name) + " ";
  while (!usage.empty()) {
    // A line that starts with a space goes on with the form above it.
    const std::size_t end = usage.find('\n');
    const std::string_view line = usage.substr(0, end);
    // Continuation lines line up under the text after "Usage : tavelo-cli NAME ", since "Usage : "
    // is 8 characters wide.
    if (line.front() == ' ')
      text += std::string(8 + head.size(), ' ') + std::string(line.substr(line.find_first_not_of(' ')));
    else
      text += (first ? "Usage : " : "        ") + head + std::string(line);
    text += "\n";
    first = false;
    usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
  }
  text += "\n" + std::string(command.description) + "\n";
  // The GRILLE explanation appears only for commands whose usage names it.
  if (command.usage.find("GRILLE") != std::string_view::npos)
    text += "\nGRILLE : un fichier .tvl16, un fichier ou une grille écrite dans une notation courante\n"
            "(voir tavelo-cli --help), ou - pour l'entrée standard.\n";
  text += "\nOptions :\n";
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const Option& o : command.options) {
    std::string left = o.letter ? std::string("-") + o.letter + ", --" : "    --";
    left += std::string(o.name);
    if (!o.value.empty()) left += " " + std::string(o.value);
    rows.emplace_back(left, o.help);
  }
  rows.emplace_back("-h, --help", "cette aide");
  // The widest left column sets where every help text starts, two spaces past it.
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& [left, help] : rows) {
    std::string line = "  " + left + std::string(width - left.size() + 2, ' ');
    const std::string indent(line.size(), ' ');
    std::string_view rest = help;
    // The loop always runs once, so an option with empty help still prints its left column; each
    // later help line gets the indent.
    for (bool firstLine = true; firstLine || !rest.empty(); firstLine = false) {
      const std::size_t end = rest.find('\n');
      text += (firstLine ? line : indent) + std::string(rest.substr(0, end)) + "\n";
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  return text;
}

std::uint64_t NumberValue(const Arguments& args, std::string_view name, std::uint64_t min,
                          std::uint64_t max) {
  const std::string text = args.value(name).value_or("");
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars reads base-10 digits with no sign, so "-1" fails. ptr != end rejects trailing text
  // such as "12x", and an out-of-range number such as 2^64 sets ec.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    throw UsageError{"--" + std::string(name) + " : un nombre de " + std::to_string(min) + " à " +
                     std::to_string(max) + ", pas « " + Shown(text) + " »"};
  return value;
}

int JobsValue(const Arguments& args) {
  return static_cast<int>(NumberValue(args, "jobs", 1, kMaxJobs));
}

int ChoiceValue(const Arguments& args, std::string_view name,
                const std::vector<std::string_view>& choices, std::string_view what) {
  const std::string text = args.value(name).value_or("");
  // The match is exact and case-sensitive; the caller maps the returned index onto its own values.
  for (std::size_t k = 0; k < choices.size(); ++k)
    if (choices[k] == text) return static_cast<int>(k);
  throw UsageError{"--" + std::string(name) + " : " + std::string(what) + ", pas « " + Shown(text) +
                   " »"};
}

}  // namespace tavelo::cli
