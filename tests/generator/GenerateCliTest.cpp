#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>
#include <string>

#include "files/GridFile.h"
#include "solver/Explain.h"
#include "solver/Ladder.h"
#include "tests/support/ExactCover.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using CliRun = testing::CommandRun;

// tavelo-cli with the arguments; standard output only.
CliRun Cli(const std::string& args) {
  return testing::RunCommand(std::string(TAVELO_CLI) + " " + args + " 2>/dev/null");
}

std::string Line(const CliRun& r) {
  std::string line = r.out;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

TEST(GenerateCli, TheSameSeedGivesTheSameGridOnStandardOutputOrInAFile) {
  const CliRun first = Cli("generate --level 2 --seed 17");
  ASSERT_EQ(first.status, 0);
  const std::string puzzle = Line(first);
  ASSERT_EQ(puzzle.size(), 256u) << first.out;
  EXPECT_EQ(testing::CountSolutions(puzzle), 1);
  EXPECT_EQ(Line(Cli("generate --seed 17 --level 2")), puzzle);
  EXPECT_NE(Line(Cli("generate --level 2 --seed 18")), puzzle);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("tavelo-generate-" + std::to_string(getpid()) + ".tvl16")).string();
  const CliRun toFile = Cli("generate --level 2 --seed 17 -o " + path);
  EXPECT_EQ(toFile.status, 0);
  EXPECT_TRUE(toFile.out.empty());
  GridRead read;
  ASSERT_EQ(ReadGridFile(path, read), ReadStatus::Ok);
  std::string fromFile;
  for (char c : *read.cells) fromFile += c ? c : '0';
  EXPECT_EQ(fromFile, puzzle);
  EXPECT_EQ(std::filesystem::file_size(path), 768u);
  std::filesystem::remove(path);
}

TEST(GenerateCli, AdjustRaisesAGridToTheLevelAndRefusesOneItCannotFinish) {
  const std::string base = testing::OwnGrid("own-givens125.txt", 0);
  const CliRun adjusted = Cli("adjust --level 1 --seed 3 " + base);
  ASSERT_EQ(adjusted.status, 0);
  const std::string puzzle = Line(adjusted);
  ASSERT_EQ(puzzle.size(), 256u);
  EXPECT_EQ(testing::CountSolutions(puzzle), 1);
  EXPECT_TRUE(testing::KeepsGivens(puzzle, *testing::FirstSolution(base)));

  const std::string sparse = testing::PatternSolution().substr(0, 40) + std::string(216, '0');
  const CliRun refused = Cli("adjust --level 2 " + sparse);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.out.empty());
}

TEST(GenerateCli, BadArgumentsAreRefused) {
  for (const char* args : {"generate", "generate --level 0", "generate --level 5",
                           "generate --level x", "generate --level 2 --seed -1",
                           "generate --level 2 --frobnicate", "generate --level 2 extra",
                           "adjust --level 2", "adjust --level 2 nosuchfile.tvl16",
                           "generate --level 2 -o", "generate --exact",
                           "generate --needs", "generate --needs uniqueness",
                           "generate --needs pairs --level 3", "generate --needs pairs --min-level 5",
                           "generate --min-level 2", "generate --min-level 7",
                           "generate --level 2 --symmetry diagonal", "generate --level 2 --count 0",
                           "generate --level 2 --jobs 0", "generate --level 2 --jobs 257",
                           "adjust --level 2 --exact x.tvl16"}) {
    EXPECT_EQ(Cli(args).status, 2) << args;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A series: distinct grids, each with one solution and symmetric givens, the same with one
// thread or two, the first one the grid of a single run with the series' seed; in a folder,
// one numbered file per grid.
TEST(GenerateCli, ASeriesOfExactGridsIsTheSameWithAnyNumberOfThreads) {
  const CliRun two = Cli("generate --level 2 --exact --symmetry central --count 3 --jobs 2 --seed 5");
  ASSERT_EQ(two.status, 0);
  const std::vector<std::string> grids = Lines(two.out);
  ASSERT_EQ(grids.size(), 3u) << two.out;
  EXPECT_EQ(std::set<std::string>(grids.begin(), grids.end()).size(), 3u);
  for (const std::string& g : grids) {
    ASSERT_EQ(g.size(), 256u);
    EXPECT_EQ(testing::CountSolutions(g), 1) << g;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(g[i] == '0', g[255 - i] == '0') << g;
  }
  EXPECT_EQ(Cli("generate --level 2 --exact --symmetry central --count 3 --seed 5").out, two.out);
  EXPECT_EQ(Line(Cli("generate --exact --symmetry central --level 2 --seed 5")), grids[0]);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tavelo-series-" + std::to_string(getpid()));
  const CliRun toDir =
      Cli("generate --level 2 --exact --symmetry central --count 3 --jobs 2 --seed 5 -o " + dir.string());
  EXPECT_EQ(toDir.status, 0);
  EXPECT_TRUE(toDir.out.empty());
  for (int k = 0; k < 3; ++k) {
    GridRead read;
    ASSERT_EQ(ReadGridFile((dir / ("grille-" + std::to_string(k + 1) + ".tvl16")).string(), read),
              ReadStatus::Ok);
    std::string line;
    for (char c : *read.cells) line += c ? c : '0';
    EXPECT_EQ(line, grids[k]);
  }
  std::filesystem::remove_all(dir);
}

// --needs and --min-level are exact targets of their own; a plain series keeps the
// Fabrication tab's generator, so its first grid is the one a single run makes.
TEST(GenerateCli, NeedsMinLevelAndPlainSeries) {
  const CliRun needs = Cli("generate --needs hidden-pairs --seed 2");
  ASSERT_EQ(needs.status, 0);
  ASSERT_EQ(Line(needs).size(), 256u);
  const CliRun info = testing::RunCommand(std::string(TAVELO_CLI) + " info --json " + Line(needs));
  EXPECT_NE(info.out.find("\"guess\":false"), std::string::npos) << info.out;
  EXPECT_EQ(testing::CountSolutions(Line(needs)), 1);

  const CliRun plain = Cli("generate --level 2 --count 2 --jobs 2 --seed 17");
  ASSERT_EQ(plain.status, 0);
  const std::vector<std::string> grids = Lines(plain.out);
  ASSERT_EQ(grids.size(), 2u);
  EXPECT_EQ(grids[0], Line(Cli("generate --level 2 --seed 17")));
  EXPECT_NE(grids[0], grids[1]);
}

// Threads the system will not start (here a limit of processes for the user the run becomes)
// are done without: the same series, and a sentence saying so, instead of an abort.
TEST(GenerateCli, ASeriesGoesOnWithTheThreadsTheSystemAllows) {
  if (::geteuid() != 0 ||
      testing::RunCommand("command -v setpriv prlimit >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "needs root, setpriv and prlimit";
  // The program runs as an unprivileged user, who must reach it: a checkout in a private
  // folder (mktemp -d makes them 0700) hides it.
  if (testing::RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups test -x " +
                          std::string(TAVELO_CLI)).status != 0)
    GTEST_SKIP() << "the program is out of reach of an unprivileged user";
  const std::string series = "generate --level 1 --count 6 --seed 3";
  const CliRun alone = Cli(series);
  ASSERT_EQ(alone.status, 0);
  // The limit counts every thread of the user: the program and three more.
  const CliRun limited = testing::RunCommand(
      "ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=65534 --regid=65534 --clear-groups "
      "prlimit --nproc=4 " + std::string(TAVELO_CLI) + " " + series + " --jobs 16 2>&1");
  EXPECT_EQ(limited.status, 0) << limited.out;
  EXPECT_NE(limited.out.find("tavelo-cli : le système n'a laissé lancer que "), std::string::npos)
      << limited.out;
  EXPECT_NE(limited.out.find(" d'exécution sur 6 (--jobs)"), std::string::npos) << limited.out;
  EXPECT_NE(limited.out.find(alone.out), std::string::npos) << limited.out;
}

// A technique of the second ladder, or a rating: the grid is what rate and explain say.
TEST(GenerateCli, NeedsALadderTechniqueOrARating) {
  CliRun r = Cli("generate --needs xy-chain --seed 1");
  ASSERT_EQ(r.status, 0);
  const std::string chain = Line(r);
  ASSERT_EQ(chain.size(), 256u) << r.out;
  EXPECT_EQ(testing::CountSolutions(chain), 1);
  EXPECT_NE(Cli("explain " + chain).out.find(". Chaîne XY ("), std::string::npos);

  r = Cli("generate --rating 2.0-2.3 --seed 5 --count 2 --jobs 2");
  ASSERT_EQ(r.status, 0);
  const std::string two = r.out;
  ASSERT_EQ(two.size(), 2u * 257u) << two;
  for (int k = 0; k < 2; ++k) {
    const std::string rating = Cli("rate " + two.substr(257u * k, 256)).out;
    EXPECT_TRUE(rating.starts_with("Cote 2.")) << rating;
    EXPECT_LE(std::stod(rating.substr(5, 3)), 2.3) << rating;
  }
  EXPECT_EQ(Cli("generate --rating 2.0-2.3 --seed 5 --count 2").out, two);

  for (const char* bad : {"--needs unique-rectangle-1", "--needs x-wing --level 3",
                          "--rating 9-8", "--rating 0.5", "--rating sept",
                          "--needs x-wing --rating 7", "--rating 7 --min-level 5"})
    EXPECT_EQ(Cli(std::string("generate ") + bad).status, 2) << bad;
}


// What explain --json says of a grid made for a technique: finished, and the heaviest step of
// the technique and of every other, in tenths.
struct Judged {
  bool finished = false;
  int own = 0;
  int other = 0;
};

Judged JudgeByExplain(const std::string& grid, Tech technique) {
  Judged j;
  const std::string json = Cli("explain --json " + grid).out;
  j.finished = json.starts_with("{\"finished\":true");
  const std::string key = "{\"technique\":\"", between = "\",\"weight\":";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    const std::size_t name = at + key.size(), end = json.find(between, name);
    if (end == std::string::npos) break;
    const std::size_t number = end + between.size();
    const int weight = std::stoi(json.substr(number)) * 10 + (json[json.find('.', number) + 1] - '0');
    int& heaviest = json.compare(name, end - name, TechName(technique)) == 0 ? j.own : j.other;
    heaviest = std::max(heaviest, weight);
  }
  return j;
}

// A technique of the second ladder is the hardest of the grid's explanation as explain gives
// it: used, and no step weighs more than its heaviest — the cascade's uniqueness rule and
// quadruplets included, which the ladder only follows.
TEST(GenerateCli, ALadderTechniqueIsTheHardestOfTheExplanation) {
  struct Case {
    const char* name;
    Tech technique;
    int seed;
  };
  for (const Case& c : {Case{"w-wing", Tech::WWing, 4}, Case{"xy-wing", Tech::XYWing, 1},
                        Case{"finned-jellyfish", Tech::FinnedJellyfish, 1}}) {
    const std::string args = std::string("generate --needs ") + c.name + " --seed " + std::to_string(c.seed);
    const CliRun r = Cli(args);
    ASSERT_EQ(r.status, 0) << args;
    const std::string grid = Line(r);
    ASSERT_EQ(grid.size(), 256u) << args << "\n" << r.out;
    const Judged j = JudgeByExplain(grid, c.technique);
    EXPECT_TRUE(j.finished) << args;
    EXPECT_GT(j.own, 0) << args;
    EXPECT_LE(j.other, j.own) << args << "\n" << Cli("rate " + grid).out;
  }
}

// Standard output and standard error together, the run ended after `seconds` (status 124) so
// that a search that never ends fails instead of hanging.
CliRun Bounded(const std::string& args, int seconds = 60) {
  return testing::RunCommand("timeout " + std::to_string(seconds) + " " + std::string(TAVELO_CLI) +
                             " " + args + " 2>&1");
}

// A rating the scale never gives is refused at once, naming the scale's ends; one within it
// that no grid gets (no step weighs 1.1) or a rung the search does not meet ends after the
// tries, saying what was not found, writing nothing, with status 1 — a series too.
TEST(GenerateCli, ARatingOffTheScaleIsRefusedAndASearchEndsWithinItsTries) {
  const std::string scale =
      "l'échelle va de " + RatingText(LowestRating()) + " à " + RatingText(HighestRating());
  for (const char* rating : {"99.9", "20-30", "12.2", "0.9", "0.5-2.0", "8.0-12.2"}) {
    const CliRun r = Bounded(std::string("generate --seed 1 --rating ") + rating, 20);
    EXPECT_EQ(r.status, 2) << rating << "\n" << r.out;
    EXPECT_NE(r.out.find(scale), std::string::npos) << rating << "\n" << r.out;
  }

  struct Case {
    const char* args;
    const char* said;
  };
  for (const Case& c : {Case{"--rating 1.1 --tries 2", "aucune grille de cote 1.1 en 2 essais (--tries)"},
                        Case{"--rating 1.1 --tries 1 --count 3 --jobs 2", "en 1 essai (--tries)"},
                        Case{"--needs x-wing --tries 1",
                             "aucune grille dont l'explication demande x-wing (X-wing) et rien "
                             "de plus difficile en 1 essai"}}) {
    const CliRun r = Bounded(std::string("generate --seed 1 ") + c.args);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.find("0000"), std::string::npos) << "a grid written: " << r.out;
  }
  for (const char* bad : {"--rating 7 --tries 0", "--rating 7 --tries 100001", "--level 2 --tries 5",
                          "--needs pairs --tries 5"})
    EXPECT_EQ(Cli(std::string("generate ") + bad).status, 2) << bad;
}

// The usage lines of the command's help name --rating and --tries, the option's text the
// scale's ends; so do the tool's own usage and its text.
TEST(GenerateCli, TheHelpNamesTheRatingAndItsBound) {
  const std::string help = Cli("generate --help").out;
  const std::string usage = help.substr(0, help.find("\n\n"));
  EXPECT_NE(usage.find("--rating"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--tries"), std::string::npos) << usage;
  EXPECT_NE(help.find("de " + RatingText(LowestRating()) + " à " + RatingText(HighestRating())),
            std::string::npos)
      << help;
  const std::string top = Cli("--help").out;
  EXPECT_NE(top.substr(0, top.find("\n\n")).find("--rating"), std::string::npos) << top;
  EXPECT_NE(top.find("de " + RatingText(LowestRating()) + " à " + RatingText(HighestRating())),
            std::string::npos)
      << top;
}

}  // namespace
}  // namespace tavelo
