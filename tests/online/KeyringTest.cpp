// The proxy password in a real secret store: run by with-keyring.sh inside a private D-Bus
// session with its own GNOME keyring (TAVELO_TEST_KEYRING=1). Where no keyring can be started,
// the same test shows the documented fallback: the password lasts the session only, and the
// panel says so.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "online/Proxy.h"
#include "online/SecretStore.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

bool KeyringRuns() {
  const char* v = std::getenv("TAVELO_TEST_KEYRING");
  return v && std::string(v) == "1";
}

// A store for one run of the program: the desktop's only inside the private session, so that
// this test never touches the keyring of whoever runs it.
std::shared_ptr<SecretStore> StoreForThisRun() {
  if (KeyringRuns()) return std::make_shared<DesktopSecretStore>();
  return std::make_shared<NoSecretStore>();
}

// True when some file under the folder holds the text.
bool AnyFileHolds(const std::string& dir, const std::string& text) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Keyring, ThePasswordSurvivesARestartWithoutEverBeingInProxyIni) {
  TempConfig config;
  const bool keyring = KeyringRuns();
  std::cout << (keyring ? "secret store: a private GNOME keyring\n"
                        : "secret store: none (session-only fallback)\n");
  const std::string password = "un mot de passe très secret";

  {  // First run: the user types the proxy settings and presses OK.
    TestProgram t;
    Online online{nullptr, StoreForThisRun()};
    ProxyClick(t.p, online);
    EXPECT_EQ(t.screen.visible(Ctl::ProxyNote), !keyring);
    t.screen.setText(Ctl::PW, password);
    t.screen.setText(Ctl::Pt, "3128");
    t.screen.setText(Ctl::PS, "127.0.0.1");
    t.screen.setText(Ctl::UN, "alice");
    OKClick(t.p, online);
    EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\n127.0.0.1\r\nalice\r\n");
    EXPECT_FALSE(AnyFileHolds(config.root(), "secret"));
    EXPECT_EQ(t.screen.visible(Ctl::ProxyNote), !keyring);
    // Within the run the password is there, store or not.
    t.screen.setText(Ctl::PW, "");
    ASSERT_TRUE(ReadProxySettings(t.p, online));
    EXPECT_EQ(online.proxy.password, password);
  }

  {  // Second run: a new program reads the file before its first download.
    TestProgram t;
    Online online{nullptr, StoreForThisRun()};
    ASSERT_TRUE(ReadProxySettings(t.p, online));
    EXPECT_EQ(online.proxy.username, "alice");
    if (keyring) {
      EXPECT_EQ(t.screen.text(Ctl::PW), password);
      EXPECT_EQ(online.proxy.password, password);
    } else {
      EXPECT_EQ(online.proxy.password, "");
      EXPECT_TRUE(t.screen.visible(Ctl::ProxyNote));
    }
    EXPECT_FALSE(AnyFileHolds(config.root(), "secret"));

    // The user empties the field: the store forgets the password.
    t.screen.setText(Ctl::PW, "");
    OKClick(t.p, online);
  }

  {  // Third run: no password any more.
    TestProgram t;
    Online online{nullptr, StoreForThisRun()};
    ASSERT_TRUE(ReadProxySettings(t.p, online));
    EXPECT_EQ(online.proxy.password, "");
  }
  if (keyring) {
    EXPECT_EQ(DesktopSecretStore().lookup(ProxyIniPath()), std::string());
  }
}

}  // namespace
}  // namespace tavelo
