// The simulation settings of the Command file and the command line: solution method, step
// numbers, subintervals, automatic accuracy and range tests, then the run's result and work
// files. Routines: kgondf, kgcaa.
#pragma once

#include "tables/simulation_arrays.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Command-line options of the simulation, each with whether it was given.
struct KgSimulationCommandLine {
  bool meth = false;
  std::string methvalue;
  bool steps = false;
  std::string stepsvalue;
  bool msc = false;
  std::string mscvalue;
  bool si = false;
  std::int32_t sivalue = 0;
  bool aa = false;
  bool af = false;
  std::int32_t afvalue = 0;
  bool ap = false;
  float apvalue = 0.0f;
  bool ac = false;
  std::string acvalue;
  bool udc = false;
};

// The number of subtotals is dvinc5::NSUBTO of the model tables.
namespace dvinc5 {
// Step numbers of the multi-step calculations 1 to 3.
inline std::array<std::int32_t, 3> mstsl{};
}  // namespace dvinc5

// kgrcw1 word 1: automatic accuracy; kgrcw2: range tests of initial (1) and updated (2) values.
inline std::array<std::int32_t, 1> kgrcw1{};
inline std::int32_t& AUTOACC() { return kgrcw1[0]; }  // word 1: automatic accuracy is on
inline std::string kgrcw2 = "ww";
// The characters of kgrcw2 ("range test initial values =" y, w, n; "range test updated values ="
// u, e, b, n, w).
inline char& kgrcw2_initial() { return kgrcw2[0]; }  // character 1: the test of initial values
inline char& kgrcw2_updated() { return kgrcw2[1]; }  // character 2: updated and extrapolated

// What kgondf reads and sets besides the shared records.
struct KgSimulationSettings {
  std::int32_t pgdsim = 0;
  std::int32_t doeqns = 0;
  std::int32_t maxsteps = 3;
  std::string method = std::string(6, ' ');
  std::int32_t extrapolating = 0;
  std::int32_t newtonmethod = 0;
  std::int32_t newtl4 = 0;
  std::int32_t scaleeqs = 0;
  std::int32_t mmrdr = 0;
  std::int32_t accfigures = 4;
  float accpercent = 80.0f;
  char acccriterion = 'd';
  float minsubint = 0.000001f;
  char minsubfails = 's';
  std::int32_t johansen = 0;
};

// The settings part of the run's set-up from the Command file in memory.
void kgondf(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, std::string& errmes);
// Refuses options that cannot be combined with automatic accuracy.
void kgcaa(std::int32_t newton, std::int32_t lmc, std::int32_t ecs, std::int32_t scs,
           std::int32_t ucs, std::int32_t finalupdates, char supch, char sslch,
           std::string& errmes);
