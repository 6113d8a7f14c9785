// The levels relations of nolvar's equations, block by block: each block gives the checks of
// its equations (the relation, or the reason an equation is left out) and the definitions of the
// variables condensation substituted out of them. The relations are written from the economics
// and the model's formulas; levels_check_test.cpp holds them against the rows the program
// assembles.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels_check.h"

namespace levels_relations {

struct Block {
  std::vector<levels_check::Check> checks;
  std::map<std::string, levels_check::Definition> definitions;  // by variable name, lower case
};

// Shared shapes of relations.
// A value that sums values: level against the sum of the parts' levels, each part weighted by its
// base value.
struct Parts {
  double total = 0.0, base = 0.0;
  void add(double value, double level) {
    total += value * level;
    base += value;
  }
};
inline double value_sum(double base_total, double level, const Parts& parts) { return base_total * level - parts.total; }
// A share-weighted (Divisia) index: its logarithm against the parts' logarithms, weighted by
// their base values' shares.
struct Index {
  double weighted = 0.0, base = 0.0;
  void add(double value, double level) {
    weighted += value * std::log(level);
    base += value;
  }
  double against(double level) const { return std::log(level) - weighted / base; }
};
inline double ln(double x) { return std::log(x); }
// A value and its price and quantity indices over one walk of its parts: walk(add) calls
// add(base value, price level, quantity level) for each part.
template <class Walk>
double value_of(Walk walk, double level) {
  Parts x;
  walk([&](double v, double price, double quantity) { x.add(v, price * quantity); });
  return value_sum(x.base, level, x);
}
template <class Walk>
double price_of(Walk walk, double level) {
  Index x;
  walk([&](double v, double price, double) { x.add(v, price); });
  return x.against(level);
}
template <class Walk>
double quantity_of(Walk walk, double level) {
  Index x;
  walk([&](double v, double, double quantity) { x.add(v, quantity); });
  return x.against(level);
}

Block household_and_aggregates();
Block consumer_demands();  // the government's and households' demands, their nests and emissions
Block firms_and_trade();   // production, factor markets, investment, trade and transport prices

// Shapes of the consumer block.
// The level of a share-weighted index relative to its base.
inline double level_of(const Index& x) { return std::exp(x.weighted / x.base); }
// A member's demand in a CES nest: its quantity against the nest's, moved by the price it
// substitutes against over its own, at the elasticity sigma.
inline double ces_demand(double q, double nest, double against, double price, double sigma) {
  return ln(q) - ln(nest) - sigma * (ln(against) - ln(price));
}

// A CES aggregate: its price index over the parts' price levels weighted by their base values
// (Leontief at elasticity 0, Cobb-Douglas at 1; equal weights when the values are all zero), and
// the quantity of a part: the aggregate's quantity times its price over the part's to the elasticity.
struct Ces {
  std::vector<std::pair<double, double>> parts;  // base value, price level
  void add(double value, double price) { parts.push_back({value, price}); }
  double price(double sigma) const {
    double base = 0.0;
    for (const auto& pv : parts) base += pv.first;
    const bool cobb_douglas = std::abs(sigma - 1.0) < 1e-9;
    double x = 0.0;
    for (const auto& [v, p] : parts) {
      const double s = base != 0.0 ? v / base : 1.0 / static_cast<double>(parts.size());
      x += cobb_douglas ? s * std::log(p) : s * std::pow(p, 1.0 - sigma);
    }
    return cobb_douglas ? std::exp(x) : std::pow(x, 1.0 / (1.0 - sigma));
  }
};
inline double ces_quantity(double quantity, double price, double part_price, double sigma) {
  return quantity * std::pow(price / part_price, sigma);
}

}  // namespace levels_relations
