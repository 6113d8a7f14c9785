// The MA48 factorise of a step after its analyse: kgsim48b.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The calculation type the factorisation reports give the storage advice for: "m" when the run
// takes more than one step (more passes in this calculation, more calculations or more
// subintervals), so that later steps may need more room; "1" for a run of one step.
std::string_view calculation_type(std::int32_t npassa);

// analysed: the analyse ran in this pass (else the stored pivots are reused). On a store too
// small after a fresh pivot choice with growth allowed, growreq = 1 with nwmnz/nwmnz1 set; a
// failed factorise with reused pivots sets retry = 1 (factorise afresh).
void kgsim48b(std::int32_t n, std::int32_t lhsnz, bool analysed, bool modifypivotinfo,
              bool nonewindiagblocks, bool growok, float u, bool cpurep, std::string_view calctp,
              std::span<std::int32_t> keep, std::span<float> cntl, std::span<std::int32_t> icntl,
              std::span<float> w, std::span<std::int32_t> iw, std::span<std::int32_t> info,
              std::span<float> rinfo, std::int32_t& nwmnz, std::int32_t& nwmnz1,
              std::int32_t& growreq, std::int32_t& retry, std::string& errmes);
