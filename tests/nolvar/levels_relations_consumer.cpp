// The levels relations of nolvar's equations of the government's and households' demands, their nests and emissions (see levels_relations.h).
#include "levels_relations.h"

#include <cmath>

namespace levels_relations {

Block consumer_demands() { return {}; }

}  // namespace levels_relations
