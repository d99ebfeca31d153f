#pragma once
// The hint past the cascade's ten: where they are stuck, the first step of the second ladder
// from the player's position, in the hint's shape.

#include <optional>
#include <string_view>

#include "solver/Hint.h"
#include "solver/Step.h"

namespace tavelo {

// The position a hint sees: the givens and the player's symbols with the candidates they leave,
// less those that earlier hints took away.
Position PositionOf(const PlayerPosition& player);

// The step as a hint: its sentence, its unit (or what to look at), its cells, its chains' links
// and what it changes.
Hint HintOfStep(const Position& position, const Step& step);

// The second ladder's first step from the player's position, from its easiest rung; nothing
// when no rung applies. `uniqueness`: the grid is known to have one solution.
std::optional<Hint> FindLadderHint(const PlayerPosition& player, bool uniqueness);

}  // namespace tavelo
