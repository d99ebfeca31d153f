#pragma once
#include "model/Program.h"

namespace tavelo {

// The ten techniques of the cascade, in its order. Each works in place on WorkGrid, shows its
// own steps, and returns true when it made progress (or completed the grid).
bool EliminateSimple(Program& p);
bool FindIsolatedCandidates(Program& p);
bool EliminateNakedPairs(Program& p);
bool EliminateAlignedPairs(Program& p);
bool EliminateHiddenPairs(Program& p);
bool EliminateNakedTriples(Program& p);
bool EliminateHiddenTriples(Program& p);
bool ApplyUniquenessRule(Program& p);
bool EliminateNakedQuadruplets(Program& p);
bool EliminateHiddenQuadruplets(Program& p);

}  // namespace tavelo
