#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "solver/Driver.h"
#include "tests/support/ExactCover.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;

using CliRun = testing::CommandRun;

// Runs tavelo-cli with the arguments (our own, quoted simply), standard error merged into the
// output when asked.
CliRun Cli(const std::string& args, bool withStderr = false, const std::string& input = "") {
  std::string command = std::string(TAVELO_CLI) + " " + args;
  if (!input.empty()) command = "printf '%s' '" + input + "' | " + command;
  if (withStderr) command += " 2>&1";
  else command += " 2>/dev/null";
  return testing::RunCommand(command);
}

std::string JsonField(const std::string& json, const std::string& name) {
  std::smatch m;
  const std::regex field("\"" + name + "\":(\"[^\"]*\"|[^,}]*)");
  return std::regex_search(json, m, field) ? m[1].str() : std::string();
}

TEST(Cli, SolveJsonGivesTheSolvedGridTheReportAndTheFlags) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const CliRun r = Cli("solve --json " + puzzle);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string grid = JsonField(r.out, "grid");
  ASSERT_EQ(grid.size(), 258u) << r.out;
  EXPECT_TRUE(testing::IsValidSolution(grid.substr(1, 256)));
  EXPECT_TRUE(testing::KeepsGivens(puzzle, grid.substr(1, 256)));
  EXPECT_EQ(JsonField(r.out, "level"), "2");
  EXPECT_EQ(JsonField(r.out, "guess"), "false");
  EXPECT_NE(r.out.find("\"techniques\":[true,true,false,false,false,false,false,false,false,false]"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"messages\":[\"Méthodes utilisées pour résoudre cette grille :\\n\\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"log\":[]"), std::string::npos);
}

TEST(Cli, InfoReadsFilesLinesAndStandardInputAlike) {
  const std::string sample = std::string(TAVELO_SOURCE_DIR) + "/samples/exemple.tvl16";
  const CliRun fromFile = Cli("info " + sample);
  ASSERT_EQ(fromFile.status, 0);
  EXPECT_NE(fromFile.out.find("\nNiveau "), std::string::npos);
  // The information run leaves the givens: 16 lines of 16 with '.' for the empty cells.
  const std::string last = fromFile.out.substr(fromFile.out.size() - 17 * 16);
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 16);

  std::string dotted = OwnGrid("own-givens125.txt", 0);
  std::replace(dotted.begin(), dotted.end(), '0', '.');
  const CliRun fromStdin = Cli("info --json -", false, dotted);
  ASSERT_EQ(fromStdin.status, 0);
  EXPECT_EQ(JsonField(fromStdin.out, "grid"), "\"" + OwnGrid("own-givens125.txt", 0) + "\"");
}

TEST(Cli, StepsShowsEveryDeductionAndGoesOnByItself) {
  const CliRun r = Cli("steps --json " + OwnGrid("own-givens125.txt", 0));
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"ELIMINATION SIMPLE DE CANDIDAT ("), std::string::npos);
  EXPECT_NE(r.out.find("\"CANDIDAT ISOLE : "), std::string::npos);
}

TEST(Cli, BadArgumentsAndUnreadableGridsExitWithTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Usage"},
      {"resoudre x", "commande inconnue"},
      {"solve", "il manque la grille"},
      {"solve --vite x", "option inconnue"},
      {"solve /nulle/part.tvl16", "introuvable"},
      {"solve " + std::string(255, '0'), "introuvable"},
      {"solve " + std::string(255, '0') + "H", "contient"},
  };
  for (const auto& [args, message] : cases) {
    const CliRun r = Cli(args, true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(message), std::string::npos) << args << " → " << r.out;
  }
}

// Whatever the puzzle, a solve ends with a valid solution holding the givens, or with one of
// the driver's failure messages: never an invalid grid reported as solved.
TEST(Cli, EverySolveEndsWithASolutionOrAFailureMessage) {
  for (const char* file : {"own-givens200.txt", "own-givens140.txt", "own-givens115.txt",
                           "own-givens0.txt"}) {
    for (const std::string& puzzle : testing::OwnGrids(file)) {
      const CliRun r = Cli("solve --json " + puzzle);
      ASSERT_EQ(r.status, 0);
      const std::string grid = JsonField(r.out, "grid").substr(1, 256);
      if (grid.find('0') == std::string::npos) {
        EXPECT_TRUE(testing::IsValidSolution(grid)) << puzzle;
        EXPECT_TRUE(testing::KeepsGivens(puzzle, grid)) << puzzle;
      } else {
        const bool failed = r.out.find("Solutions multiples !") != std::string::npos ||
                            r.out.find(kMsgImpossible) != std::string::npos;
        EXPECT_TRUE(failed) << puzzle << " → " << r.out;
      }
    }
  }
}

}  // namespace
}  // namespace tavelo
