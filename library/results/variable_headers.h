// Variable description headers and the model identification on result files. Routines:
// kgwcva, wrvcal, wrvcst, wrvars, wrvctp, wmodel, rmodel, tmodel, rdvars.
//
// Write types "ha" (header arrays with long names) and "4b" (a header record, then blocks).
// Kinds: "c" condensed variables, "b" condensed and backsolved, "?" the caller's variables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Picks the variables of kind "c" or "b" from the variable table arrays given and writes
// "VCNA", "VCAR", "VCLB" (and "VCST" for "b"); with renumber, argument sets are given their
// ordinal numbers among the sets not marked "y" in straveraz.
void kgwcva(std::string_view kind, std::int32_t iunit, std::string_view wtype, std::int32_t numvc,
            std::span<const std::string> vcstat, std::span<const std::int32_t> vcnind,
            std::int32_t dvcstn, std::span<const std::int32_t> vcstn,
            std::span<const std::string> vclb, bool renumber, std::int32_t mmnst,
            std::int32_t numst, std::span<const std::string> straveraz, std::string& errmes);
void wrvcal(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t n,
            std::span<const std::int32_t> nind, std::int32_t dimarg,
            std::span<const std::int32_t> args, std::span<const std::string> labels,
            std::string& errmes);
void wrvcst(std::int32_t iunit, std::string_view wtype, std::int32_t n,
            std::span<const std::string> stat, std::string& errmes);
void wrvars(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t dim,
            std::int32_t n, std::span<const std::string> names, std::span<const std::int32_t> ncp,
            std::string& errmes);
void wrvctp(std::int32_t iunit, std::string_view wtype, std::string_view kind, std::int32_t n,
            std::span<const std::string> types, std::string& errmes);
void wmodel(std::int32_t iunit, std::string_view wtype, std::string_view model,
            std::int32_t vers, std::string_view modid, std::string& errmes);
// model and modid keep the lengths they have on entry (empty: 8 and 60).
void rmodel(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::string& model,
            std::int32_t& vers, std::string& modid, std::string& errmes);
void tmodel(std::int32_t iunit, std::string_view model, std::int32_t vers,
            std::string_view modid, std::string& errmes);
void rdvars(std::int32_t iunit, bool wtgiven, std::string_view wtype, std::int32_t dim,
            std::string_view dimname, std::int32_t& maxncp, std::int32_t& n,
            std::span<std::string> names, std::span<std::int32_t> ncp, std::string& errmes);
