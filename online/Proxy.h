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

// "Proxy": shows the panel with the focus in Authent.
void ProxyClick(Program& p, Online& o);
// "OK" (and Enter in any of the five edits): applies the fields that are not empty to the
// client, hides the panel and saves.
void OKClick(Program& p, Online& o);
// Key handler of the five edits Authent, PW, Pt, PS and UN.
void AuthentKeyPress(Program& p, Online& o, int key);
// Reads the file into the panel and applies it through OKClick. When there is no file: shows
// the panel and asks for an OK, and returns false.
bool ReadProxySettings(Program& p, Online& o);
// Writes the file (and keeps the password in the secret store); false when the file cannot be
// written.
bool WriteProxySettings(Program& p, Online& o);

// The five lines of the file for these field texts (the password never goes in).
std::string FormatProxyIni(std::string_view authent, std::string_view port,
                           std::string_view server, std::string_view user);

// Reads an integer as the edits' texts are read: optional sign and decimal digits, spaces
// around allowed; 0 for anything else (or a number beyond 32 bits).
int ReadInteger(std::string_view text);

inline constexpr const char* kMsgNoProxyFile =
    "Pas de paramètres proxy ?\n\nVeuillez clicker OK dans le panneau proxy,\nmême avec des "
    "champs vides, si vous n'utilisez pas de proxy.\n\nMerci.";
inline constexpr const char* kNoteSessionOnly =
    "Pas de trousseau de clés : le mot de passe ne sera gardé que jusqu'à la fermeture du "
    "programme.";

}  // namespace tavelo
