// The levels relations of nolvar's equations of production, factor markets, investment, trade and transport prices (see levels_relations.h).
#include "levels_relations.h"

#include <cmath>

namespace levels_relations {

Block firms_and_trade() { return {}; }

}  // namespace levels_relations
