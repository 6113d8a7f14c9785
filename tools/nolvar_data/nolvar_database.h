// nolvar_database, write_nolvar_database, find_array: nolvar's balanced sample databases at
// chosen numbers of regions, traded commodities and blocs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nolvar_data {

struct Sizes {
  std::int32_t regions = 3;
  std::int32_t commodities = 18;  // traded commodities e1..eN; the last is the margin commodity
  std::int32_t blocs = 2;
  // Each region's exports to each other region grow with its number, so that the trade on a
  // route differs from the trade on its reverse and every region has a trade balance of its own
  // (saving apart from net investment, export shares apart from import shares). The stored
  // sample database has the trade on a route equal to the trade on its reverse.
  bool unequal_trade = false;
  // Every elasticity and parameter of the data file gets a value of its own by nest, sector,
  // region and route, and each route a margin of its own: no two nests share an elasticity at
  // any element, and every route's fob share differs from the next one's, so that a formula or
  // an equation that uses one such coefficient in place of another gives other results. The
  // stored sample database has one value for each kind of elasticity and one fob share.
  bool unequal_parameters = false;
};

// One real or integer array of the data files: its header, dimensions and values (first index
// fastest).
struct Array {
  std::string header;
  std::vector<std::int32_t> dims;
  std::vector<float> values;
};

struct Database {
  Sizes sizes;
  std::vector<std::pair<std::string, std::vector<std::string>>> sets;  // header, element names
  std::vector<std::int32_t> sluggish;     // header SLUG of the parameters
  std::vector<Array> parameters;          // VERN
  std::vector<std::string> bloc_of;       // header MAPB: the bloc of each region
  std::vector<Array> data;                // the base data, in the order the model reads them
};

// The database at the given sizes; errmes on sizes that cannot be balanced with positive flows.
Database nolvar_database(const Sizes& sizes, std::string& errmes);

// The four files nolvar's description names, written into dir (replacing any there).
void write_nolvar_database(const Database& db, const std::string& dir, std::string& errmes);

// The array at header h of the base data (nullptr when there is none).
const Array* find_array(const Database& db, const std::string& h);

}  // namespace nolvar_data
