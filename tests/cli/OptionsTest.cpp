// The command-line parser on its own: what a line gives, and what it refuses.

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "cli/Options.h"

namespace tavelo::cli {
namespace {

const CommandLine kLine{"essai", "[--json] [--level N] [-o FICHIER] GRILLE...", "Un essai.",
                        {{"json", 0, "", "en JSON"},
                         {"level", 0, "N", "le niveau"},
                         {"label", 0, "TEXTE", "une étiquette"},
                         {"output", 'o', "FICHIER", "la sortie"}}};

std::string Summary(const Arguments& a) {
  std::string s = a.has("json") ? "json " : "";
  for (const char* name : {"level", "label", "output"})
    if (a.value(name)) s += std::string(name) + "=" + *a.value(name) + " ";
  for (const std::string& o : a.operands()) s += "[" + o + "]";
  return s;
}

TEST(Options, OptionsAndOperandsInAnyOrder) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"a", "--json", "b"}, "json [a][b]"},
      {{"--level", "3", "a"}, "level=3 [a]"},
      {{"--level=3", "a"}, "level=3 [a]"},
      {{"--lev", "3", "a"}, "level=3 [a]"},             // a prefix that names one option
      {{"--level", "1", "--level", "2"}, "level=2 "},    // the last one counts
      {{"-o", "x.pdf", "a"}, "output=x.pdf [a]"},
      {{"-ox.pdf", "a"}, "output=x.pdf [a]"},
      {{"--output", "--json"}, "output=--json "},        // a value may start with "-"
      {{"-", "--json"}, "json [-]"},                     // "-" is standard input
      {{"--json", "--", "--level", "-x"}, "json [--level][-x]"},
      {{"--label", std::string("a\0b", 3)}, "label=" + std::string("a\0b", 3) + " "},
  };
  for (const auto& [args, summary] : cases) EXPECT_EQ(Summary(Parse(kLine, args)), summary);
}

TEST(Options, RefusalsNameTheOptionEscaped) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--vite"}, "option inconnue : --vite"},
      {{"--vite=3"}, "option inconnue : --vite"},
      {{"-x"}, "option inconnue : -x"},
      {{"--\x1b[2J"}, "option inconnue : --\\x1b[2J"},
      {{"--l", "3"}, "option ambiguë : --l (--level, --label)"},
      {{"--level"}, "il manque la valeur de --level"},
      {{"a", "-o"}, "il manque la valeur de -o"},
      {{"--json=oui"}, "--json ne prend pas de valeur"},
  };
  for (const auto& [args, message] : cases) {
    try {
      Parse(kLine, args);
      ADD_FAILURE() << message;
    } catch (const UsageError& e) {
      EXPECT_EQ(e.message, message);
    }
  }
  for (const char* help : {"--help", "-h", "--he"}) {
    try {
      Parse(kLine, {"a", help});
      ADD_FAILURE() << help;
    } catch (const HelpRequest& h) {
      EXPECT_EQ(h.text, HelpText(kLine));
    }
  }
  EXPECT_EQ(HelpText(kLine).rfind(
                "Usage : tavelo-cli essai [--json] [--level N] [-o FICHIER] GRILLE...\n\nUn essai.\n", 0),
            0u);
  EXPECT_NE(HelpText(kLine).find("\n  -o, --output FICHIER  la sortie\n"), std::string::npos)
      << HelpText(kLine);
}

}  // namespace
}  // namespace tavelo::cli
