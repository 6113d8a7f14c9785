// The complementarity checks at five points of a simulation, with the values they compare and
// the accurate run's closure, verdict and SLC-file information: kgcpsc, kgcplv, kgctri, kgutv.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the main program passes besides the model tables, which are read where they live.
struct CpscCall {
  std::int32_t step = 0;      // KSTEP for "end-step" and "rep-states", else 0
  std::int32_t ksint = 0;     // current subinterval
  std::int32_t nsubint = 0;   // subintervals planned so far
  std::int32_t approx = 0;    // an approximate run is made before the accurate one
  std::int32_t autoacc = 0;   // automatic accuracy
  std::int32_t accepted = 1;  // the subinterval is accepted; cleared on errors (in/out)
  std::int32_t approx0 = 0;   // the approximate-run flag at the start of the run
  std::int32_t slcout = 0;    // the SLC file is open for the complementarity information
  std::int32_t swkunit = 0;   // the SWK work file of the shocks
  // The levels at the starting point: PRELVI ("acc", "end-subint") or PRELEV.
  std::span<const float> levels;
};

// ACTION "end-step", "rep-states", "acc", "end-subint" or "end".
void kgcpsc(std::string_view action, CpscCall& call, std::span<const std::int32_t> debg,
            std::string& errmes);

// nval levels values of the variable whose levels coefficient is coef, into vals after fill:
// in order, or picked through list when uselist is set.
void kgcplv(std::int32_t coef, std::int32_t uselist, std::int32_t nval, std::int32_t unused4,
            std::span<const float> levels, std::int32_t cap, std::span<float> vals,
            std::int32_t fill, std::int32_t unused9, std::span<const std::int32_t> csdif,
            std::int32_t unused11, std::int32_t numvc, std::span<const std::string> vcstat,
            std::span<const std::int32_t> ncp, std::span<const std::int32_t> vclev,
            std::int32_t unused16, std::span<const std::int32_t> list, std::string& errmes);

// The current (kgctri) or updated (kgutv) values of coefficient coef into pool from pos, in a
// generated model program; elsewhere the values are in the pools already.
void kgctri(std::int32_t unused1, std::int32_t unused2, std::int32_t coef, std::int32_t dpool,
            std::span<float> pool, std::int32_t pos, std::int32_t s1, std::int32_t s2,
            std::int32_t s3, std::string& errmes);
void kgutv(std::int32_t unused1, std::int32_t unused2, std::int32_t coef, std::int32_t dpool,
           std::span<float> pool, std::int32_t pos, std::string& errmes);
