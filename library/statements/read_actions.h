// One header of real values read into a model array, with the check of its set and element
// labels: kggr7c.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "headerarray/headerarray.h"

// The array has sizes d; the part read starts at s with extents n, through the subset maps
// (counts nssmap, list of m subset numbers). choices "nnnn" turns the check off; eltbuf is the
// element-name buffer of mmrdel names.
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
            std::string& errmes);
