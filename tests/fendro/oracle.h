// fendro's coefficients and formulas written out a second time, as plain loops, independently of
// the model description and of the generator: the test oracle of the generated code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oracle {

// A dimension over set n (extent ssz(n) at allocation) or stored at a fixed extent.
struct Dim {
  std::int32_t set = 0;
  std::int32_t fixed = 0;
};
// Every coefficient's dimensions, by number, first index first.
const std::vector<Dim>& dims(std::int32_t csno);

// The values of the 134 coefficients and what the formulas read besides: set sizes, subset maps
// and the two defaults.
struct State {
  std::array<std::int32_t, 24> ssz{};            // by set number
  std::function<std::int32_t(std::int32_t, std::int32_t)> map;  // map(N, j)
  float zdzval = 0.0f, ndzval = 0.0f;
  std::array<std::vector<float>, 135> c;        // by coefficient number
  std::array<std::array<std::int64_t, 7>, 135> ext{};
  // The first failing element of a division without a default, per formula.
  struct Failure {
    std::vector<std::int32_t> index;  // positions, in the order of the target's indices
    float num = 0.0f, den = 0.0f;
  };
  std::array<std::vector<Failure>, 106> failures;
  std::array<std::int32_t, 106> zero_by_zero{}, nonzero_by_zero{};

  // Allocates every array at the extents its dimensions give now, filled with v.
  void allocate(float v);
  float& at(std::int32_t csno, std::initializer_list<std::int64_t> idx);
};

// Formula k (1 to 105) of the model applied to the state.
void formula(State& s, std::int32_t k);

// Where the groups reset the nonzero-by-zero default: before these formulas.
bool reset_before(std::int32_t k);

}  // namespace oracle
