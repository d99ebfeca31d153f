#pragma once
#include "model/Program.h"

namespace tavelo {

// "Chiffres": puts the board and WorkGrid back to the givens. The driver's information run,
// the entry check, the download, the tab change and every test of the generator use it too.
void VoirClick(Program& p);

}  // namespace tavelo
