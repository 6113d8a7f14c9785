// The general option statements of the Command file turned into run settings: the LOG file,
// the kind of simulation, the program options, reports, result-file names, checks,
// complementarities, memory sharing, the sparse solver, servants and header arrays.
// Routines: kgopcf.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cmdfile/options_menu.h"

// The settings the Command file's options give besides the program options of the menu. They
// belong to the main program and to modules of the tables, the servants and the memory work
// files, which connect them; the start values are those the main program gives before the call.
struct KgOptionSettings {
  // Kind of simulation.
  std::int32_t kgclospluszeros = 0;
  std::int32_t kganalpolclosure = 0;
  // Newton: reports of the errors.
  float newtr = 0.0f;
  std::array<std::int32_t, 4> newtrptlog{1, 0, 0, 0};
  char sslch = 'n';
  char supch = 'n';
  std::int32_t sh0x = 0;
  std::int32_t levresults = 1;
  std::int32_t cliflag = 0;
  std::string cliname = std::string(512, ' ');
  std::int32_t sviflag = 0;
  std::string sviname = std::string(512, ' ');
  std::int32_t cifflag = 0;
  std::string cifname = std::string(512, ' ');
  std::int32_t randstart = 1;
  std::int32_t eltstyle = 1;
  // Complementarities.
  std::int32_t cpapprox = 1;
  std::int32_t cpreport = 1;
  std::int32_t cpapproxsteps = -1;
  std::int32_t cplog5 = 1;
  float cpredomin = 0.005f;
  std::int32_t cplog6 = 1;
  std::int32_t cplog7 = 0;
  std::int32_t cplog8 = 1;
  char cpsubtotch = ' ';
  std::int32_t autoshocks = 1;
  std::array<std::int32_t, 2> orsng{};
  // Initial value of new coefficients (flag and value).
  std::int32_t initcoefflag = 1;
  float initcoefvalue = 0.0f;
  // Memory sharing and the sparse solver.
  std::int32_t nzshm = 0;
  std::int32_t csshm = 0;
  std::int32_t offer_csshm = 1;
  std::int32_t kgmkow = 0;
  std::int32_t kg48or = 0;
  std::int32_t lutranspose = 0;
  std::int32_t noraveraz = 0;
  std::string pivmodify = std::string(5, ' ');
  std::string pivkeepadd = std::string(3, ' ');
  // Master and servants.
  std::int32_t isslave = 0;
  std::string slavelogfile = std::string(512, ' ');
  std::int32_t servcml = 0;
  std::int32_t servcmlnum = 0;
  std::int32_t ismaster = 0;
  std::int32_t numberslaves = 0;
  std::int32_t maxnumberslaves = 0;
};

// The Newton settings of the run: corrections asked pass by pass (newtl word 1), the NWT
// statement answered yes (word 3); the kind of shocks of a correction pass ("c" usual shocks
// plus a correction, "u" usual shocks); corrections per Euler step and extra ones at the end.
namespace kgnewton {
inline std::array<std::int32_t, 3> newtl{};
inline char newtc = 'c';
inline std::array<std::int32_t, 2> newti{2, 4};
}  // namespace kgnewton

namespace kgbas1 {
// How assertion failures are treated: "y" fatal, "w" a warning, "n" ignored.
inline char doasch = 'y';
}  // namespace kgbas1

void kgopcf(std::string_view caller, KgProgramOptions& opts, KgOptionSettings& set,
            std::string_view identification, std::string& errmes);
