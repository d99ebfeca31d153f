#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/GridFile.h"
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
                           "generate --level 2 -o"}) {
    EXPECT_EQ(Cli(args).status, 2) << args;
  }
}

}  // namespace
}  // namespace tavelo
