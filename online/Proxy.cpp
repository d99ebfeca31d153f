#include "Proxy.h"

#include <charconv>
#include <optional>

#include "files/OutsideInput.h"
#include "files/Settings.h"

namespace tavelo {

namespace {

constexpr std::string_view kEmptyField = "~";
// Proxy.ini is five short lines; a file far longer than that is no proxy file.
constexpr std::size_t kMaxProxyFileBytes = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The first whitespace-delimited word of a line. Older readers of the format take only the
// first 19 characters of a line; the lines are written whole, and read whole here, so that a
// longer host name or user name is never cut.
std::string FirstWord(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsSpace(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  return std::string(line.substr(start, end - start));
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

enum class ProxyFileRead { Ok, Missing, Unusable };

ProxyFileRead LoadProxyFile(ProxyIniFields& f, std::string& problem) {
  std::string content;
  const SmallFileStatus status = ReadSmallFile(ProxyIniPath(), kMaxProxyFileBytes, &content);
  if (status == SmallFileStatus::Missing) return ProxyFileRead::Missing;
  if (status != SmallFileStatus::Ok) {
    problem = SmallFileProblem(status);
    return ProxyFileRead::Unusable;
  }
  f = ParseProxyIni(content);
  return ProxyFileRead::Ok;
}

// A port as the panel and the file give it: empty or 0 for none, otherwise 1-65535 and
// nothing else (never a number silently turned into 0).
std::optional<int> ReadPort(std::string_view text) {
  text = TrimSpaces(text);
  if (text.empty()) return 0;
  const int value = ReadInteger(text);
  if (value == 0 && text.find_first_not_of("+0") != std::string_view::npos) return std::nullopt;
  if (value < 0 || value > 65535) return std::nullopt;
  return value;
}

// A field as one line of the file: its text, or the placeholder when it is empty. The edits
// are single-line, but a pasted line break must not be able to shift the later lines.
std::string FieldLine(std::string_view text, std::string_view placeholder) {
  std::string line(text.empty() ? placeholder : text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line + "\r\n";
}

// The password as it was kept: for this session, or in the secret store.
std::string RecallPassword(Online& o) {
  if (o.sessionPassword) return *o.sessionPassword;
  if (o.storedPassword) return *o.storedPassword;
  if (o.storeAnswers) {
    if (auto secret = o.secrets->lookup(ProxyIniPath())) {
      o.storedPassword = *secret;
      return *secret;
    }
    o.storeAnswers = false;
  }
  return std::string();
}

// Puts the password where it survives the program (or, with no store, the session only).
void KeepPassword(Online& o, const std::string& password) {
  if (password.empty()) {
    // The file says "no password": the store must not bring an old one back.
    o.sessionPassword.reset();
    if (o.storeAnswers && o.storedPassword != std::string()) {
      if (o.secrets->clear(ProxyIniPath())) {
        o.storedPassword = std::string();
      } else {
        o.storeAnswers = false;
      }
    }
    return;
  }
  if (o.storeAnswers && o.storedPassword == password) {
    o.sessionPassword.reset();
    return;
  }
  if (o.storeAnswers && o.secrets->store(ProxyIniPath(), password)) {
    o.storedPassword = password;
    o.sessionPassword.reset();
    return;
  }
  o.storeAnswers = false;
  o.sessionPassword = password;
}

// The note in the panel: shown while no secret store answers. The store is asked only while
// the panel is on screen: a download must not wait for a keyring that is slow to start.
void ShowSecretNote(Program& p, Online& o) {
  if (o.storeAnswers && !o.storedPassword && p.screen.visible(Ctl::ChampProxy))
    RecallPassword(o);  // asks the store once
  p.screen.setText(Ctl::ProxyNote, kNoteSessionOnly);
  p.screen.setVisible(Ctl::ProxyNote, !o.storeAnswers);
}

}  // namespace

std::string ProxyIniPath() { return ConfigDir() + "/Proxy.ini"; }

ProxyIniFields ParseProxyIni(std::string_view content) {
  std::string lines[5];
  std::string_view rest = content;
  for (std::string& line : lines) {
    if (rest.empty()) break;  // a short file leaves the later fields empty
    const std::size_t eol = rest.find('\n');
    line = std::string(rest.substr(0, eol));
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
  }
  auto field = [](std::string word) { return word == kEmptyField ? std::string() : word; };
  ProxyIniFields f;
  f.authent = field(FirstWord(lines[0]));
  // A password left in the clear by an older version: the whole line, spaces inside included.
  f.password = field(std::string(TrimSpaces(lines[1])));
  f.port = field(FirstWord(lines[2]));
  f.server = field(FirstWord(lines[3]));
  f.user = field(FirstWord(lines[4]));
  return f;
}

int ReadInteger(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

std::string FormatProxyIni(std::string_view authent, std::string_view port,
                           std::string_view server, std::string_view user,
                           std::string_view clearPassword) {
  return FieldLine(authent, kEmptyField) + FieldLine(clearPassword, kEmptyField) +
         FieldLine(port, "0") +
         FieldLine(server, kEmptyField) + FieldLine(user, kEmptyField);
}

namespace {

// Puts the fields of the file into the panel (the password from the file when it is there in
// the clear, otherwise from where it is kept).
void FillPanel(Program& p, Online& o, const ProxyIniFields& f) {
  Screen& ui = p.screen;
  ui.setText(Ctl::Authent, f.authent);
  // The password goes only with a user name: without one, the store is not even asked (the
  // first call can wait seconds while the desktop starts its keyring).
  ui.setText(Ctl::PW, !f.password.empty() ? f.password
                      : f.user.empty()    ? std::string()
                                          : RecallPassword(o));
  const auto port = ReadPort(f.port);
  ui.setText(Ctl::Pt, port ? std::to_string(*port) : f.port);
  ui.setText(Ctl::PS, f.server);
  ui.setText(Ctl::UN, f.user);
}

void ShowPanelWith(Program& p, Online& o, const std::string& message) {
  p.screen.setVisible(Ctl::ChampProxy, true);
  ShowSecretNote(p, o);
  p.screen.showMessage(message);
}

// Applies the panel's fields that are not empty to the client. False, with a message and
// nothing applied, when the port is no port.
bool ApplyPanel(Program& p, Online& o) {
  Screen& ui = p.screen;
  const auto port = ReadPort(ui.text(Ctl::Pt));
  if (!port) {
    ui.showMessage(kMsgBadProxyPort);
    return false;
  }
  if (std::string t = ui.text(Ctl::Authent); !t.empty()) o.proxy.authenticate = t;
  if (std::string t = ui.text(Ctl::PW); !t.empty()) o.proxy.password = t;
  if (*port != 0) o.proxy.port = *port;
  if (std::string t = ui.text(Ctl::PS); !t.empty()) o.proxy.server = t;
  if (std::string t = ui.text(Ctl::UN); !t.empty()) o.proxy.username = t;
  return true;
}

std::string PortLine(std::string_view text) {
  const auto port = ReadPort(text);
  return port && *port != 0 ? std::to_string(*port) : std::string();
}

}  // namespace

void ProxyClick(Program& p, Online& o) {
  // The panel shows what is stored, so that OK never writes empty fields over it.
  if (!p.screen.visible(Ctl::ChampProxy)) {
    ProxyIniFields f;
    std::string problem;
    if (LoadProxyFile(f, problem) == ProxyFileRead::Ok) FillPanel(p, o, f);
  }
  p.screen.setVisible(Ctl::ChampProxy, true);
  p.screen.setFocus(Ctl::Authent);
  ShowSecretNote(p, o);
}

void AuthentKeyPress(Program& p, Online& o, int key) {
  if (key == 13) OKClick(p, o);
}

void OKClick(Program& p, Online& o) {
  if (!ApplyPanel(p, o)) return;  // the panel stays open, the file as it was
  p.screen.setVisible(Ctl::ChampProxy, false);
  std::string error;
  if (!WriteProxySettings(p, o, &error) && !o.reportedUnwritableConfig) {
    // Said once: the settings still apply to this run.
    o.reportedUnwritableConfig = true;
    p.screen.showMessage("Les réglages du proxy n'ont pas pu être enregistrés dans\n" +
                         ProxyIniPath() + "\n(" + error +
                         ").\n\nIls valent jusqu'à la fermeture du programme.");
  }
}

bool WriteProxySettings(Program& p, Online& o, std::string* error) {
  Screen& ui = p.screen;
  const std::string password = ui.text(Ctl::PW);
  // A password an older version left in the clear stays in the file until a store holds it:
  // removing it first would lose the only lasting copy.
  const bool fromClearFile = !password.empty() && password == o.clearFilePassword;
  if (fromClearFile) KeepPassword(o, password);
  const bool keepClear = fromClearFile && !(o.storeAnswers && o.storedPassword == password);
  const std::string content = FormatProxyIni(ui.text(Ctl::Authent), PortLine(ui.text(Ctl::Pt)),
                                             ui.text(Ctl::PS), ui.text(Ctl::UN),
                                             keepClear ? password : std::string());
  if (!WritePrivateFile(ProxyIniPath(), content, error)) return false;
  if (!fromClearFile) KeepPassword(o, password);
  if (!keepClear) o.clearFilePassword.reset();
  ShowSecretNote(p, o);
  return true;
}

bool ReadProxySettings(Program& p, Online& o) {
  Screen& ui = p.screen;
  ProxyIniFields f;
  std::string problem;
  switch (LoadProxyFile(f, problem)) {
    case ProxyFileRead::Missing:
      ShowPanelWith(p, o, kMsgNoProxyFile);
      return false;
    case ProxyFileRead::Unusable:
      ShowPanelWith(p, o, "Le fichier\n" + ProxyIniPath() + "\nn'a pas pu être lu (" + problem +
                              ").\n\nVeuillez clicker OK dans le panneau proxy.");
      return false;
    case ProxyFileRead::Ok:
      break;
  }
  FillPanel(p, o, f);
  if (!ReadPort(f.port)) {
    ShowPanelWith(p, o, kMsgBadProxyPort);
    return false;
  }
  ApplyPanel(p, o);
  ui.setVisible(Ctl::ChampProxy, false);
  if (!f.password.empty()) {
    // Line 2 holds the placeholder; a password written there in the clear by an older version
    // moves into the secret store, and leaves the file only once the store holds it.
    o.clearFilePassword = f.password;
    KeepPassword(o, f.password);
    if (o.storeAnswers && o.storedPassword == f.password &&
        WritePrivateFile(ProxyIniPath(),
                         FormatProxyIni(f.authent, PortLine(f.port), f.server, f.user), nullptr))
      o.clearFilePassword.reset();
  }
  ShowSecretNote(p, o);
  return true;
}

}  // namespace tavelo
