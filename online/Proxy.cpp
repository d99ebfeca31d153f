#include "Proxy.h"

#include <charconv>
#include <fstream>

#include "files/Settings.h"

namespace tavelo {

namespace {

// A line of the file counts only by its first 19 characters.
constexpr std::size_t kLineLength = 19;
constexpr std::string_view kEmptyField = "~";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The first whitespace-delimited word of a line's first 19 characters.
std::string FirstWord(std::string_view line) {
  line = line.substr(0, kLineLength);
  std::size_t start = 0;
  while (start < line.size() && IsSpace(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  return std::string(line.substr(start, end - start));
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

// The note in the panel: shown while no secret store answers.
void ShowSecretNote(Program& p, Online& o) {
  if (o.storeAnswers && !o.storedPassword) RecallPassword(o);  // asks the store once
  p.screen.setText(Ctl::ProxyNote, kNoteSessionOnly);
  p.screen.setVisible(Ctl::ProxyNote, !o.storeAnswers);
}

}  // namespace

std::string ProxyIniPath() { return ConfigDir() + "/Proxy.ini"; }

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
                           std::string_view server, std::string_view user) {
  return FieldLine(authent, kEmptyField) + FieldLine("", kEmptyField) + FieldLine(port, "0") +
         FieldLine(server, kEmptyField) + FieldLine(user, kEmptyField);
}

void ProxyClick(Program& p, Online& o) {
  p.screen.setVisible(Ctl::ChampProxy, true);
  p.screen.setFocus(Ctl::Authent);
  ShowSecretNote(p, o);
}

void AuthentKeyPress(Program& p, Online& o, int key) {
  if (key == 13) OKClick(p, o);
}

void OKClick(Program& p, Online& o) {
  Screen& ui = p.screen;
  if (std::string t = ui.text(Ctl::Authent); !t.empty()) o.proxy.authenticate = t;
  if (std::string t = ui.text(Ctl::PW); !t.empty()) o.proxy.password = t;
  if (const int port = ReadInteger(ui.text(Ctl::Pt)); port != 0) o.proxy.port = port;
  if (std::string t = ui.text(Ctl::PS); !t.empty()) o.proxy.server = t;
  if (std::string t = ui.text(Ctl::UN); !t.empty()) o.proxy.username = t;
  ui.setVisible(Ctl::ChampProxy, false);
  WriteProxySettings(p, o);
}

bool WriteProxySettings(Program& p, Online& o) {
  Screen& ui = p.screen;
  const std::string content =
      FormatProxyIni(ui.text(Ctl::Authent), ui.text(Ctl::Pt), ui.text(Ctl::PS), ui.text(Ctl::UN));
  if (!WritePrivateFile(ProxyIniPath(), content, nullptr)) return false;
  KeepPassword(o, ui.text(Ctl::PW));
  ShowSecretNote(p, o);
  return true;
}

bool ReadProxySettings(Program& p, Online& o) {
  Screen& ui = p.screen;
  std::ifstream in(ProxyIniPath(), std::ios::binary);
  if (!in) {
    ui.setVisible(Ctl::ChampProxy, true);
    ShowSecretNote(p, o);
    ui.showMessage(kMsgNoProxyFile);
    return false;
  }
  // Five short lines: a file far longer than that is not read beyond its start.
  std::string content(4096, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  in.close();

  std::string words[5];
  std::string_view rest = content;
  for (std::string& word : words) {
    if (rest.empty()) break;  // a short file leaves the later fields empty
    const std::size_t eol = rest.find('\n');
    word = FirstWord(rest.substr(0, eol));
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
  }
  auto field = [](const std::string& word) { return word == kEmptyField ? std::string() : word; };
  ui.setText(Ctl::Authent, field(words[0]));
  // Line 2 holds the placeholder; a password written there in the clear by an older version is
  // taken once, then moves into the secret store when the file is written again below.
  const std::string oldPassword = field(words[1]);
  ui.setText(Ctl::PW, oldPassword.empty() ? RecallPassword(o) : oldPassword);
  ui.setText(Ctl::Pt, std::to_string(ReadInteger(words[2])));
  ui.setText(Ctl::PS, field(words[3]));
  ui.setText(Ctl::UN, field(words[4]));
  OKClick(p, o);
  return true;
}

}  // namespace tavelo
