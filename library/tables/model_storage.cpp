// Dispatch to the storage lookups the model program installed.
#include "tables/model_storage.h"

#include "messages/status.h"

namespace {
struct Lookups {
  StorageLookup cs, ud, vc;
};
Lookups& lookups() {
  // The static is built on first use, so it exists whichever caller comes first, even during
  // start-up of other static objects.
  static Lookups l;
  return l;
}
void call(const StorageLookup& f, std::string_view me, std::int32_t n, StorageDescriptor& d,
          std::string& errmes) {
  // The descriptor is cleared before the test, so a caller sees an empty one when the hook is
  // absent.
  d = StorageDescriptor{};
  if (!f) return raise_internal(me, "E-Hook ovtables::set_model_storage not installed", errmes);
  f(n, d, errmes);
}
}  // namespace

namespace ovtables {
void set_model_storage(StorageLookup coefficients, StorageLookup updated, StorageLookup variables) {
  // All three are replaced together. Passing an empty function uninstalls that lookup, and
  // model_storage_installed then returns false.
  lookups() = Lookups{std::move(coefficients), std::move(updated), std::move(variables)};
}
bool model_storage_installed() {
  const Lookups& l = lookups();
  return l.cs && l.ud && l.vc;
}
}  // namespace ovtables

void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  call(lookups().cs, "SSCTP", csno, desc, errmes);
}
void ssutp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  call(lookups().ud, "SSUTP", csno, desc, errmes);
}
void ssvtp(std::int32_t vcno, StorageDescriptor& desc, std::string& errmes) {
  call(lookups().vc, "SSVTP", vcno, desc, errmes);
}
