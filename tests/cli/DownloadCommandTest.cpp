// tavelo-cli download: the same download as the window's, on the headless screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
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

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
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

TEST_F(DownloadCommand, AnAnswerWithoutAGridFailsAndWritesNothing) {
  const std::string path = config.root() + "/mine.tvl16";
  const std::string mine = FormatGridFile(GridSymbols{'1'});
  for (const char* page : {"", "<html><body>Maintenance</body></html>",
                           "<p>tavelo[16][0]=val(\"5\") tavelo[x][1]=val(\"6\")</p>\n</html>\n"}) {
    SCOPED_TRACE(page);
    { std::ofstream(path, std::ios::binary) << mine; }
    server.setStanding(Reply{200, page});
    Captured c = RunCli({"--level", "1", "--site", server.address(), "-o", path});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("aucune grille"), std::string::npos) << c.err;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mine);
    c = RunCli({"--level", "1", "--site", server.address(), "--json"});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("\"ok\":false"), std::string::npos) << c.out;
  }
}

TEST_F(DownloadCommand, ARefusedAddressIsShownSafely) {
  struct Case {
    std::string address;
    std::vector<std::string> absent;  // never in the output
    std::string shown;                // in the output
  };
  const Case cases[] = {
      {"http://user:secret@127.0.0.1", {"secret"}, "http://user:***@127.0.0.1"},
      {"http://evil\x1b]0;titre\x07\x1b[2J", {"\x1b", "\x07"}, "\\x1b]0;titre\\x07"},
      {std::string("http://a") + '\0' + "b", {std::string(1, '\0')}, "http://a\\x00b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const Captured r = RunCli({"--level", "1", "--site", c.address});
    EXPECT_EQ(r.status, 1);
    for (const std::string& bad : c.absent) EXPECT_EQ(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
  }
  // A long address is cut on a character boundary: the JSON output stays valid UTF-8.
  std::string longAddress = "http://x";
  while (longAddress.size() < 400) longAddress += "é";
  for (std::size_t shift = 0; shift < 2; ++shift) {
    const Captured r = RunCli({"--level", "1", "--site", longAddress.substr(shift), "--json"});
    EXPECT_TRUE(IsValidUtf8(r.out)) << r.out;
    longAddress = "x" + longAddress;
  }
  EXPECT_EQ(server.requestCount(), 0);
}

// What the download library and the system say reaches the user in French, and outside text
// (the file named with -o, the configuration folder) escaped.
TEST_F(DownloadCommand, FailuresAreSaidInFrenchWithOutsideTextEscaped) {
  const auto clean = [](const std::string& err) {
    return std::none_of(err.begin(), err.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 && c != '\n';
    });
  };
  // A header line of a megabyte (libcurl: "Out of memory"), a closed port ("Couldn't connect").
  LocalHttpServer bigHeader{Reply{200, AnswerPage(grid)}};
  bigHeader.setExtraHeaders("X-Long: " + std::string(1 << 20, 'a') + "\r\n");
  const std::pair<std::string, std::string> failures[] = {
      {bigHeader.address(), "réponse du serveur refusée : trop grande"},
      {"http://127.0.0.1:" + std::to_string(FreeLoopbackPort()), "connexion au serveur impossible"},
  };
  for (const auto& [site, french] : failures) {
    const Captured c = RunCli({"--level", "1", "--site", site});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("tavelo-cli : " + french), std::string::npos) << c.err;
  }
  // A grid that came but could not be written: the system's reason in French, the name escaped.
  const std::pair<std::string, std::string> paths[] = {
      {config.root(), "c'est un dossier"},
      {config.root() + "/\x1b[2J/grille.tvl16", "fichier ou dossier introuvable"},
      {config.root() + "/" + std::string(300, 'n') + ".tvl16", "nom de fichier trop long"},
  };
  for (const auto& [path, french] : paths) {
    const Captured c = RunCli({"--level", "1", "--site", server.address(), "-o", path});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find(" : " + french + "\n"), std::string::npos) << c.err;
    EXPECT_TRUE(clean(c.err)) << c.err;
  }
  EXPECT_NE(RunCli({"--level", "1", "--site", server.address(), "-o", paths[1].first})
                .err.find("\\x1b[2J"),
            std::string::npos);
  // No site: the message names the settings file, whose folder comes from $XDG_CONFIG_HOME.
  ::unsetenv("TAVELO_SITE");
  ::setenv("XDG_CONFIG_HOME", (config.root() + "/\x1b]0;titre\x07").c_str(), 1);
  const Captured noSite = RunCli({"--level", "1"});
  EXPECT_EQ(noSite.status, 1);
  EXPECT_NE(noSite.err.find("\\x1b]0;titre\\x07/tavelo/tavelo.conf"), std::string::npos) << noSite.err;
  EXPECT_TRUE(clean(noSite.err)) << noSite.err;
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
