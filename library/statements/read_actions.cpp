#include "statements/read_actions.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"

namespace {

// The words a value that is not a finite number is shown by.
std::string not_finite_word(float v) {
  if (std::isnan(v)) return "NaN";
  return v < 0.0f ? "-Infinity" : "Infinity";
}

}  // namespace

void kggr7c(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, const Sizes7& nssmap, std::int32_t m,
            std::span<const std::int32_t> maplist, std::int32_t dssmp,
            std::span<const std::int32_t> ssmp, std::int32_t mmnss,
            std::span<const std::int32_t> ssmpst, std::span<const std::int32_t> ssios, bool echo,
            std::string& longname, std::string_view choices, std::string_view coefname,
            std::int32_t nargs, const Sizes7& sets, const Sizes7& ieint, std::int32_t mmnst,
            std::int32_t numst, std::span<const std::string> stnm,
            std::span<const std::int32_t> ssz, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::int32_t mmrdel, SetEltBlock& eltbuf,
            std::string& errmes) {
  constexpr std::string_view me = "KGGR7C";
  const bool check = choices != "nnnn";
  // A NaN or an infinity on a data file is a damaged file: a formula that only adds or copies it
  // raises no arithmetic problem, so it would reach the results of a run that ends without error.
  // The positions that already hold one (left by an earlier formula) are not this read's.
  std::vector<std::uint8_t> before;
  try {
    before.assign(arr.size(), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  for (std::size_t k = 0; k < arr.size(); ++k) before[k] = std::isfinite(arr[k]) ? 0 : 1;
  SubsetMaps maps{nssmap, m, maplist, dssmp, ssmp, mmnss, ssmpst, ssios};
  eltbuf.maxargs = 7;
  eltbuf.eltcap = mmrdel;
  eltbuf.eltcapname = "MMRDEL declared in KGSCRS";
  fgr7cess(iunit, header, arr, d, s, n, maps, echo ? 1 : 0, longname, check ? 1 : 0, eltbuf,
           errmes);
  if (failed(errmes)) return peret(me, errmes);
  for (std::size_t k = 0; k < arr.size(); ++k) {
    if (std::isfinite(arr[k]) || before[k] != 0) continue;
    ovtog('t', 0, R"(\n \%\% The value %t)", R"( on header "%t" is not a finite number.)",
          R"(\n    It is on file '%t'.)", not_finite_word(arr[k]), trim(header),
          trim(platform::unit_name(iunit)), 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Value on file not a finite number", errmes);
  }
  if (!check) return;
  // The stored sets are checked against the array as the file holds it: its own sizes, so that
  // a file argument of size 1 is left out even where the part has no such position.
  std::int32_t ok = 0;
  kgcse(choices, header, coefname, nargs, std::span<const std::int32_t>(sets.data(), 7),
        std::span<const std::int32_t>(ieint.data(), 7), mmnst, numst, stnm, ssz, stelst, elad,
        mmel, stel, eltbuf, eltbuf.sizes, ok, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
