#pragma once
#include "model/Program.h"

namespace tavelo {

// "Placer les évidences" (a key and the board's context menu): every naked and hidden single
// of the position the player sees is placed at once, in the hint's ink, and the line under the
// page control says how many. The small print of the other cells loses what they take, as a
// hint's steps at a glance take it. Refused, with the hint's messages, where the board holds a
// wrong symbol, small print without the solution's symbol or a symbol over a given: a single
// never rests on an error. Nothing while a run is under way, nor on the Fabrication tab. It
// counts as a hint in the player's records.
void EvidencesClick(Program& p);

}  // namespace tavelo
