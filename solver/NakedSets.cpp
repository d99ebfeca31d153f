#include "Techniques.h"

namespace tavelo {

// Not built yet: their places in the cascade find nothing.
bool EliminateNakedTriples(Program& /*p*/) { return false; }
bool EliminateNakedQuadruplets(Program& /*p*/) { return false; }

}  // namespace tavelo
