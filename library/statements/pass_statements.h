// The statements carried out in a pass and the coefficients given values in it (kgrftd): a
// backward sweep over the ordered statement list from what the pass must produce.
#pragma once

#include <cstdint>
#include <string>

// The run settings the choice depends on; the tables are those of modules dvinc1 and dvinc5.
struct PassSettings {
  std::int32_t doalli = 0;     // debug option 14: every read and formula
  std::int32_t axtunit = 0;    // Auxiliary Table file, for header "CSRC"
  char rangetest = 'n';        // "range test initial values ="
  std::int32_t kstep = 0, kmstsl = 0, ksint = 0;
  bool dowr = true, runds = true, runas = true;
  bool allstwr = false, allstds = false;
  bool pgdsim = false, runeq = false;
  std::int32_t nigmdl = 0;     // the model's own statements; extra statements follow
  bool mdlds = true, mdlwr = true, mdlas = true;
  bool prevals = false, postvals = false;
  std::int32_t nucs = 0;
  bool cvlsys = false;
  bool dolevl = false;
  bool accurate_cp_run = false;  // the accurate run after an approximate complementarity run
  bool accurate_cp_done = false; // its first pass is over
};

void kgrftd(const PassSettings& s, std::string& errmes);
