#include "Techniques.h"

namespace tavelo {

// Not built yet: its place in the cascade finds nothing.
bool EliminateAlignedPairs(Program& /*p*/) { return false; }

}  // namespace tavelo
