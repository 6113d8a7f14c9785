// Memory estimates and reports: kgmem1 (coefficient and simulation arrays), kgmem2 (the model
// tables) and kgtmem (the total with the nonzero store). The estimates are byte counts kept in
// module kgmemwf.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kgmemwf {
inline float TMEM1 = 0, TMEM2 = 0, COEFFMEM = 0, UPDATEDCOEFFMEM = 0, FORMULASMEM = 0,
             VARIABLESMEM = 0, UPDATEMEM = 0, SUBMATRICESMEM = 0, LUSOLVEMEMEXCMMNZ = 0,
             BACKSOLVEMEM = 0, EXTRAPMEM = 0, SOL1MEM = 0, MSTSOLMEM = 0, DIMMVMEM = 0,
             VNFGAMEM = 0, UNSHAREABLEKGMEM1 = 0;
}  // namespace kgmemwf

struct Mem1Inputs {
  std::string caller = "kg";
  bool dosim = false, shocks = false, haseq = false, lhs = false, scaling = false;
  std::string method = "euler ";
  std::int32_t tlval = 0;
  double nrc = 0, nic = 0;
  std::int32_t ncol = 0, nrow = 0, nmco = 0;
  std::int32_t newterr_dim = 1;
  double nucv = 0, nvar = 0, tbcol = 0, nrcow = 0;
  std::int32_t mmsbt = 0, nsubint = 1;
  bool autoacc = false;
  std::int32_t nmstsl = 1;
};

// Counts of the model tables, extra statements included where the tables take them.
struct Mem2Counts {
  std::string caller = "kg";
  bool haseq = false, dosim = false;
  double csmvc = 0, ig = 0, rig = 0, sets = 0, subsets = 0, coefs = 0, csstn = 0, writes = 0,
         reads = 0, files = 0, vars = 0, vcstn = 0, eqs = 0, eqstn = 0, cvc = 0, cvcstn = 0,
         bvc = 0, bvcstn = 0;
};

struct TmemInputs {
  bool autoacc = false, dosim = false, saveeq = false, big = false;
  std::int32_t nsubint = 1;
  std::int32_t z = 1, z1 = 1, z2 = 1;           // nonzero store without sharing
  std::int32_t zs = 1, z1s = 1, z2s = 1;        // with sharing
  std::int32_t lhsnzbig = 0;
};

// The debug-96 reports of kgmem1 and kgmem2 take quilma's older wording in its build.
void kgmem1(const Mem1Inputs& in, std::string& errmes, bool quilma_build = ovrelease::older_release);
void kgmem2(const Mem2Counts& in, std::string& errmes, bool quilma_build = ovrelease::older_release);
void kgtmem(const TmemInputs& in, std::string& errmes, bool quilma_build = ovrelease::older_release);
