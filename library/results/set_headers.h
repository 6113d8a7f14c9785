// Set and subset description headers on result files. Routines: kgords, wrsts, wrstel,
// wrssmp, rdsts, rdste2.
//
// Post-simulation selection: when both the post-simulation flag and the leave-out flag are
// true and some set (or subset) is marked "y", only the items marked "n" are written, in model
// order, and set numbers become ordinal numbers among the sets kept.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ord(i) is 0 for an item marked "y", else the next ordinal number.
void kgords(std::int32_t dim, std::int32_t n, std::span<const std::string> marks,
            std::span<std::int32_t> ord, std::string& errmes);
void wrsts(std::int32_t iunit, std::string_view wtype, std::int32_t mmnst, std::int32_t numst,
           std::span<const std::string> stnm, std::span<const std::int32_t> ssz,
           std::span<const std::string> stlb, bool psflag, bool leaveout, std::int32_t dimstrav,
           std::span<const std::string> straveraz, std::string& errmes);
// szub (the upper bounds of the set sizes) is taken for the reserved places of sets whose
// size is not yet known.
void wrstel(std::int32_t iunit, std::string_view wtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, std::span<const std::string> stelst,
            std::int32_t mmel, std::span<const std::string> stel, bool psflag, bool leaveout,
            std::int32_t dimstrav, std::span<const std::string> straveraz, bool eladflag,
            std::span<const std::int32_t> elad, std::span<const std::int32_t> szub,
            std::string& errmes);
void wrssmp(std::int32_t iunit, std::string_view wtype, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst,
            std::int32_t mmnst, std::int32_t numst, std::span<const std::string> sttp,
            std::span<const std::int32_t> ssz, std::int32_t dssmp, std::int32_t nssmp,
            std::span<const std::int32_t> ssmp, bool psflag, bool leaveout,
            std::int32_t dimstrav, std::span<const std::string> straveraz,
            std::int32_t dimssrav, std::span<const std::string> ssraveraz, std::string& errmes);
// A "4b" file without one of the three headers returns with found false and no error.
void rdsts(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
           std::string_view dimname, bool& found, std::int32_t& numst,
           std::span<std::string> stnm, std::span<std::int32_t> ssz,
           std::span<std::string> stlb, std::string& errmes);
// Which sets have known elements, where their names begin and the names. In the "ha" form
// numst becomes the number of "ELST" entries; without "ELAD" the addresses are derived.
void rdste2(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
            std::string_view dimname, std::int32_t& numst, std::span<const std::int32_t> ssz,
            std::span<std::int32_t> elad, bool& eladfound, bool& success,
            std::span<std::string> stelst, std::int32_t mmel, std::string_view mmelname,
            std::span<std::string> stel, std::int32_t& nelt, std::string& errmes);
