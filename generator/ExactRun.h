#pragma once
#include <cstdint>
#include <functional>

#include "model/Program.h"
#include "solver/StepRun.h"

namespace tavelo {

// "Générateur automatique de grille" as the window wires it: the Fabrication tab's generator
// as it always was, unless "Niveau exact" is ticked or a symmetry chosen, in which case the
// grid comes from the search for a grid that needs its level (or whose givens are symmetric).
void FabricationAutoClick(Program& p);

// The search run from the window: the level of NivFab, exact when NivExact is ticked, the
// symmetry of Symetrie. It runs on an engine of its own, so the board keeps its grid until the
// new one is found; meanwhile Attente tells how far it has got and the button Arret (or closing
// the window) stops it, leaving the board as it was. A grid found ends the run as the
// generator's does: on the "Résolution" tab with the report of "Info grille".
// The run pauses about every 30 ms (ExactAutoRun, true when it put a grid on the board); the
// window's click starts it as a long run of the window's, seeded from the clock; the other
// form runs it at once, `between` running at each pause.
Steps ExactAutoRun(Program& p, std::uint64_t seed);
void ExactAutoClick(Program& p);
void ExactAutoClick(Program& p, std::uint64_t seed, const std::function<void()>& between = {});

// "Arrêter": the search under way ends at its next pause.
void ArretClick(Program& p);

// The captions of Symetrie, by item.
inline constexpr const char* kSymetrieItems[] = {"Sans symétrie", "Symétrie centrale",
                                                 "Symétrie miroir"};
inline constexpr const char* kAttenteExact = "Recherche de la grille...";

}  // namespace tavelo
