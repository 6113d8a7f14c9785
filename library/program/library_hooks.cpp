/*
 * Connects the library's hook variables to this program's arrays and writers. One call assigns
 * them all. From then on, library code that calls a hook lands here, and the call is passed on
 * with the arguments the hook's own signature lacks, or answered with a span over model storage.
 * Storage is looked up when a hook runs, not when it is installed, so a span reflects the arrays
 * as they stand at that moment. Errors travel back through errmes.
 */
#include "program/library_hooks.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "messages/status.h"
#include "multistep/range_tests.h"
#include "results/coefficient_values.h"
#include "statements/arith_report.h"
#include "statements/file_opening.h"
#include "statements/range_check.h"
#include "statements/set_writing.h"
#include "statements/write_values.h"
#include "tables/model_storage.h"

namespace {

// The number of elements a descriptor covers; 0 for an empty one.
std::size_t elements(const StorageDescriptor& d) {
  // Rank 0 gives 0, not 1, so a descriptor without dimensions yields an empty span.
  if (d.rank <= 0) return 0;
  std::int64_t n = 1;
  for (std::int32_t k = 0; k < d.rank && k < 7; ++k) {
    // Both bounds are inclusive: bounds 1..3 and 0..1 give 3 * 2 = 6. An upper bound below its
    // lower one counts as 0 and makes the whole product 0, never negative.
    const std::int64_t e = d.upper[static_cast<std::size_t>(k)] - d.lower[static_cast<std::size_t>(k)] + 1;
    n *= e > 0 ? e : 0;
  }
  return static_cast<std::size_t>(n);
}

// The range test a range record calls, on a whole array whose extents are its sets' sizes.
void range_test(std::string_view op, std::string_view bound, std::string_view name, std::int32_t csno,
                char when, const std::array<std::int32_t, 7>& sizes, std::span<const float> values,
                const std::array<std::int32_t, 7>& /*sets*/, std::int32_t& nofail,
                std::int32_t& rtsiok, std::string& errmes) {
  // The extents take six sizes; the seventh reaches kgcuv only through sizes.
  const std::array<std::int32_t, 6> extents{sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5]};
  // The subinterval settings are read at each call, so a length the main program changes between
  // tries is the one tested.
  kgcuv(op, bound, name, csno, when, extents, values, sizes,
        std::span<const std::int32_t>(kgdebg::DEBG.data(), kgdebg::NDEBG), ovprogram::sublength, ovprogram::minsubint,
        ovprogram::minsubfails, nofail, rtsiok, errmes);
}

}  // namespace

void program_library_hooks() {
  kgpcuvio::kgcuv = range_test;
  // A set's names written with the updated data: that version of the file, opened at its end for
  // writing on the write unit as the writes of updated values open it.
  kgsetio::open_output_file = [](std::int32_t lfno, std::int32_t v, std::int32_t mmnfl,
                                 const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
                                 std::int32_t wrun, std::int32_t& lfnowr, std::string& lffowr,
                                 std::string& errmes) {
    // A failure here returns before the open, leaving lfnowr and lffowr untouched.
    kgcfn(mmnfl, afn, lfno, v, errmes);
    if (failed(errmes)) return;
    kgcofl(afn(lfno, v), wrun, lfnowr, lffowr, "w", "h", lfno, v, mmnfl, afs, 0, errmes);
  };
  // Values of a failing statement's coefficients, and coefficient-value files: header arrays.
  kgierio::write_values = [](std::string_view caller, std::string_view kind, std::int32_t number,
                             std::int32_t unit, std::string_view header, std::string_view longname,
                             std::string& errmes) {
    // The true stands where the kgwcvv hook below passes intsasreals.
    kgwcvv(caller, kind, number, "har", unit, header, longname, false, true, errmes);
  };
  kgwacv_settings::kgwcvv = [](std::string_view caller, std::string_view kind, std::int32_t csno,
                               std::string_view dest, std::int32_t unit, std::string_view header,
                               std::string_view longname, std::string_view /*text*/, bool intsasreals,
                               std::string& errmes) {
    kgwcvv(caller, kind, csno, dest, unit, header, longname, false, intsasreals, errmes);
  };
  kgdatafiles::model_arrays = [](std::string_view kind, std::int32_t number,
                                 std::span<const float>& reals, std::span<const std::int32_t>& ints,
                                 std::string& errmes) {
    StorageDescriptor d;
    // Any kind other than "vc" or "uc" falls through to the ssctp lookup.
    if (kind == "vc")
      ssvtp(number, d, errmes);
    else if (kind == "uc")
      ssutp(number, d, errmes);
    else
      ssctp(number, d, errmes);
    // Both views are cleared before the error test, so a caller reusing its spans cannot read an
    // earlier array after a failure. At most one is filled afterwards, chosen by d.integer; a null
    // pointer leaves both empty without an error.
    reals = {};
    ints = {};
    if (failed(errmes)) return;
    const std::size_t n = elements(d);
    if (d.integer && d.ints != nullptr)
      ints = std::span<const std::int32_t>(d.ints, n);
    else if (!d.integer && d.real != nullptr)
      reals = std::span<const float>(d.real, n);
  };
  // The span is writable and aliases the model's storage, so what the caller stores changes the
  // coefficient itself. An integer array gives an empty span and no message.
  kgdatafiles::model_array_out = [](std::int32_t number, std::span<float>& reals, std::string& errmes) {
    StorageDescriptor d;
    ssctp(number, d, errmes);
    reals = {};
    if (failed(errmes)) return;
    if (!d.integer && d.real != nullptr) reals = std::span<float>(d.real, elements(d));
  };
}
