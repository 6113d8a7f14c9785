#include "statements/read_actions.h"

#include "messages/messages.h"
#include "messages/status.h"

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
  SubsetMaps maps{nssmap, m, maplist, dssmp, ssmp, mmnss, ssmpst, ssios};
  eltbuf.maxargs = 7;
  eltbuf.eltcap = mmrdel;
  eltbuf.eltcapname = "MMRDEL declared in KGSCRS";
  fgr7cess(iunit, header, arr, d, s, n, maps, echo ? 1 : 0, longname, check ? 1 : 0, eltbuf,
           errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!check) return;
  // The stored sets are checked against the array as the file holds it: its own sizes, so that
  // a file argument of size 1 is left out even where the part has no such position.
  std::int32_t ok = 0;
  kgcse(choices, header, coefname, nargs, std::span<const std::int32_t>(sets.data(), 7),
        std::span<const std::int32_t>(ieint.data(), 7), mmnst, numst, stnm, ssz, stelst, elad,
        mmel, stel, eltbuf, eltbuf.sizes, ok, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
