/*
 * Gives each control its design name for diagnostics and the state the window's design starts it
 * in. DesignState starts from ControlState's defaults (enabled, visible, unchecked, item index -1,
 * empty text, zero size) and changes only the fields a control's design sets. HeadlessScreen
 * builds its record of every control from it.
 */
#include "Controls.h"

namespace tavelo {

const char* ControlName(Ctl control) {
  static const char* const kNames[kControlCount] = {
      "Form",         "Panel1",       "Fond",           "Memo",       "Techniques", "ChampProxy",
      "Attente",      "Temps",        "Solution",       "Menu",       "Resolution", "TabFab",
      "TabSheet3",    "Choix",        "Candidat",       "CC",         "Direct",     "PaP",
      "Go",           "Refaire",      "Info",           "Image2",     "Elimination", "CandidatIsole",
      "Jumaux",       "Alignement",   "JumauxCaches",   "Triplets",   "TripletsCaches", "Unicite",
      "Quadruplets",  "Quadrupletscaches", "Aller",     "Suivant",    "Button1",    "NivFab",
      "Voir",         "Bcandidats",   "Ajustage",       "Auto",       "NivExact",
      "Symetrie",     "Arret",        "SiteLogo",   "Niveau",
      "Numero",       "StaticText1",  "Proxy",          "nbAppels",   "Authent",    "PW",
      "Pt",           "PS",           "UN",             "OK",         "ProxyNote",  "Efface",
      "Ouvre",        "Sauve",        "SpeedButton1",   "Label2",     "Image3",     "Annuler",
      "Retablir",     "Depart",
      "Repos",        "Timer",        "Timer1",     "Indice",     "IndiceTab",  "Verifier",
      "Indication"};
  // A value cast from outside Ctl's range, such as Ctl::Count itself, gets "?" rather than reading
  // past the table.
  const int i = static_cast<int>(control);
  return i >= 0 && i < kControlCount ? kNames[i] : "?";
}

ControlState DesignState(Ctl control) {
  ControlState s;
  // Several controls share a case where their design state is the same; any control not listed
  // keeps every default.
  switch (control) {
    case Ctl::Form:
      s.text = "    Tavelo 2.2";
      s.width = 885;  // the client area is 877 wide, plus the frame
      s.height = kFormHeightDirect;
      break;
    case Ctl::Memo:
    case Ctl::Techniques:
      // Memo and the Techniques panel start collapsed to zero height; the heights for the step
      // display are the separate constants kMemoHeightSteps and kTechniquesHeight.
      s.height = 0;
      break;
    case Ctl::ChampProxy:
    case Ctl::Solution:
    case Ctl::ProxyNote:
      s.visible = false;
      break;
    case Ctl::Attente:
      s.visible = false;
      s.text = "Veuillez patienter SVP...";
      break;
    case Ctl::Temps:
      s.text = "00:00:00";
      break;
    case Ctl::Arret:
      s.visible = false;
      s.text = "Arrêter";
      break;
    case Ctl::Menu:
    case Ctl::Choix:
    case Ctl::NivFab:
    case Ctl::Symetrie:
    case Ctl::Niveau:
      // Item index 0 picks the first entry of these groups and lists, rather than the default -1,
      // which leaves nothing chosen.
      s.itemIndex = 0;
      break;
    case Ctl::CC:
      s.itemIndex = 0;
      // CC both selects its first entry and shows "0", the value the header gives for no symbol
      // highlighted.
      s.text = "0";
      break;
    case Ctl::Direct:
      s.checked = true;
      break;
    case Ctl::Candidat:
    case Ctl::Go:
    case Ctl::Aller:
    case Ctl::Info:
    case Ctl::Suivant:
    case Ctl::Voir:
    case Ctl::Ajustage:
    case Ctl::Numero:
    case Ctl::StaticText1:
    case Ctl::Timer:
    case Ctl::Timer1:
    case Ctl::Annuler:
    case Ctl::Retablir:
      // These start greyed out, among them both timers, the clock's tick and the title animation's
      // tick.
      s.enabled = false;
      break;
    case Ctl::Indication:
    case Ctl::Verifier:
      s.visible = false;
      break;
    case Ctl::nbAppels:
      s.visible = false;
      s.text = "100";
      break;
    default:
      break;
  }
  return s;
}

}  // namespace tavelo
