#pragma once
#include <string>
#include <string_view>

#include "Online.h"
#include "model/Program.h"

namespace tavelo {

// The proxy panel ChampProxy and its file "Proxy.ini", in the user's configuration folder.
//
// The file has five lines, one word each: Authent, the password placeholder "~", the port,
// the server and the user name ("~" for an empty field, "0" for no port). The password itself
// is kept in the desktop's secret store; without one, only as long as the program runs.

// The file's place: ConfigDir() + "/Proxy.ini".
std::string ProxyIniPath();

// "Proxy": shows the panel, filled from the file when it is not open yet, with the focus in
// Authent.
void ProxyClick(Program& p, Online& o);
// "OK" (and Enter in any of the five edits): applies the fields that are not empty to the
// client, hides the panel and saves. A port that is not empty, 0 or 1-65535 is refused with
// kMsgBadProxyPort: nothing is applied or written and the panel stays. A file that cannot be
// written is said once per run.
void OKClick(Program& p, Online& o);
// Key handler of the five edits Authent, PW, Pt, PS and UN.
void AuthentKeyPress(Program& p, Online& o, int key);
// Reads the file into the panel and applies it, without writing it (the file is written when
// the user presses OK, and when a password found there in the clear has reached the secret
// store). When there is no file, or it cannot be read or its port is no port: shows the panel
// with a message, and returns false.
bool ReadProxySettings(Program& p, Online& o);
// Writes the file (and keeps the password in the secret store); false, with the reason in
// *error, when the file cannot be written.
bool WriteProxySettings(Program& p, Online& o, std::string* error = nullptr);

// The five fields of a Proxy.ini text, "~" read as empty: the first word of lines 1, 3, 4 and
// 5, and line 2 whole (a password an older version left there in the clear). A short text
// leaves the later fields empty.
struct ProxyIniFields {
  std::string authent, password, port, server, user;
  friend bool operator==(const ProxyIniFields&, const ProxyIniFields&) = default;
};
ProxyIniFields ParseProxyIni(std::string_view content);

// The five lines of the file for these field texts, each whole. The password never goes in,
// except one an older version left there in the clear while no store can take it.
std::string FormatProxyIni(std::string_view authent, std::string_view port,
                           std::string_view server, std::string_view user,
                           std::string_view clearPassword = {});

// Reads an integer as the edits' texts are read: optional sign and decimal digits, spaces
// around allowed; 0 for anything else (or a number beyond 32 bits).
int ReadInteger(std::string_view text);

inline constexpr const char* kMsgNoProxyFile =
    "Pas de paramètres proxy ?\n\nVeuillez clicker OK dans le panneau proxy,\nmême avec des "
    "champs vides, si vous n'utilisez pas de proxy.\n\nMerci.";
inline constexpr const char* kMsgBadProxyPort =
    "Le port du proxy doit être un nombre de 1 à 65535 (ou rester vide).\n\nRien n'a été "
    "enregistré.";
inline constexpr const char* kNoteSessionOnly =
    "Pas de trousseau de clés : le mot de passe ne sera gardé que jusqu'à la fermeture du "
    "programme.";

}  // namespace tavelo
