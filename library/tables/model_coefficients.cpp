// The fixed-extent check of a generated model program's coefficients.
#include "tables/model_coefficients.h"

#include "messages/status.h"

void check_fixed_extents(std::span<const CoefShape> shapes, const TableArray<std::int32_t>& ssz,
                         std::string& errmes) {
  for (const CoefShape& s : shapes)
    for (std::int32_t k = 0; k < s.rank; ++k) {
      const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
      if (d.fixed == 0) continue;
      const std::int32_t have = d.set >= 1 && d.set <= ssz.extent(1) ? ssz(d.set) : 0;
      if (have == d.fixed) continue;
      return raise_error("FIXEXT", "E-" + std::string(s.name) + " needs " + std::to_string(d.fixed) +
                                       " elements of set " + d.setname + ", not " + std::to_string(have),
                         errmes);
    }
}
