// tavelo-cli download: the same download as the window's, on the headless screen.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "cli/Cli.h"
#include "files/GridFile.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

// Runs the command with standard output and error captured.
struct Captured {
  int status = -1;
  std::string out, err;
};

Captured RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  Captured c;
  try {
    c.status = cli::RunDownload(args);
  } catch (const cli::UsageError& e) {
    c.status = cli::kExitUsage;
    err << e.message;
  }
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  c.out = out.str();
  c.err = err.str();
  return c;
}

class DownloadCommand : public ::testing::Test {
 protected:
  void SetUp() override { config.writeNoProxy(); }
  TempConfig config;
  const std::string grid = OwnGrid("own-givens125.txt", 3);
  LocalHttpServer server{Reply{200, AnswerPage(grid)}};
};

TEST_F(DownloadCommand, PrintsTheGridLine) {
  const Captured c = RunCli({"--level", "2", "--site", server.address()});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out, grid + "\n");
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.requests()[0].body, "focus=on&AutreNiveau=2");
}

TEST_F(DownloadCommand, WritesAGridFile) {
  const std::string path = config.root() + "/grille.tvl16";
  const Captured c = RunCli({"--level", "5", "--site", server.address(), "-o", path});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out, "");
  GridRead read;
  ASSERT_EQ(ReadGridFile(path, read), ReadStatus::Ok);
  std::string line;
  for (char v : *read.cells) line += v ? v : '0';
  EXPECT_EQ(line, grid);
}

TEST_F(DownloadCommand, TakesTheSiteFromTheSettingsOrTheEnvironment) {
  config.writeSettings("site=" + server.address() + "\n");
  EXPECT_EQ(RunCli({"--level", "1"}).status, 0);
  config.writeSettings("");
  ::setenv("TAVELO_SITE", server.address().c_str(), 1);
  EXPECT_EQ(RunCli({"--level", "1"}).status, 0);
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(DownloadCommand, JsonSaysWhatHappened) {
  Captured c = RunCli({"--level", "3", "--site", server.address(), "--json"});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out, "{\"ok\":true,\"error\":\"\",\"grid\":\"" + grid + "\",\"messages\":[]}\n");

  server.setStanding(Reply{500, "non"});
  c = RunCli({"--level", "3", "--site", server.address(), "--json"});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.out.find("\"ok\":false"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("HTTP 500"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("Réessayer ?"), std::string::npos) << c.out;
}

TEST_F(DownloadCommand, FailuresEndWithStatusOneAndSayWhy) {
  // No site anywhere: where to set it, and nothing sent.
  Captured c = RunCli({"--level", "1"});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("site="), std::string::npos) << c.err;
  EXPECT_EQ(c.out, "");
  // No proxy file.
  std::remove((config.dir() + "/Proxy.ini").c_str());
  c = RunCli({"--level", "1", "--site", server.address()});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("Pas de paramètres proxy ?"), std::string::npos) << c.err;
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadCommand, BadArgumentsAreUsageErrors) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--level"}, {"--level", "0"}, {"--level", "7"},
        {"--level", "12"}, {"--level", "1", "--bogus"}, {"--level", "1", "-o"}}) {
    EXPECT_EQ(RunCli(args).status, cli::kExitUsage);
  }
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace tavelo
