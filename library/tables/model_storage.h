// The model program's storage as the library reaches it: the array of a coefficient (ssctp), of
// a coefficient's updated values (ssutp) or of a variable (ssvtp), handed out as one descriptor
// of its type, rank and bounds. The model program installs its lookups at start-up
// (ovtables::set_model_storage); the library never names a model array.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct StorageDescriptor {
  bool integer = false;                // integer coefficient; else real
  std::int32_t rank = 0;               // 1 to 7; 0: empty (no array handed out)
  std::array<std::int64_t, 7> lower{1, 1, 1, 1, 1, 1, 1};
  std::array<std::int64_t, 7> upper{0, 0, 0, 0, 0, 0, 0};
  float* real = nullptr;               // first element, storage order first index fastest
  std::int32_t* ints = nullptr;
};

using StorageLookup =
    std::function<void(std::int32_t number, StorageDescriptor& desc, std::string& errmes)>;

// The model program's storage lookups (ssctp, ssutp, ssvtp): installed by nolvar, fendro and
// quilma at start-up, before the library reaches a model array; a lookup called while none is
// installed is an internal error naming the hook.
namespace ovtables {
void set_model_storage(StorageLookup coefficients, StorageLookup updated, StorageLookup variables);
// All three lookups are installed.
bool model_storage_installed();
}  // namespace ovtables

void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
void ssutp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
void ssvtp(std::int32_t vcno, StorageDescriptor& desc, std::string& errmes);
