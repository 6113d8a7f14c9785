// The description of a test's own array handed out as the storage of a coefficient.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/model_storage.h"

namespace test_support {

// An array of the given extents, each lower bound 1: real where r is given, else integer at i.
inline StorageDescriptor storage_desc(float* r, std::int32_t* i, std::vector<std::int64_t> ext) {
  StorageDescriptor d;
  d.rank = static_cast<std::int32_t>(ext.size());
  for (std::size_t k = 0; k < ext.size(); ++k) d.upper[k] = ext[k];
  d.real = r;
  d.ints = i;
  d.integer = i != nullptr;
  return d;
}

}  // namespace test_support
