// The complementarity run's records beside cplog1, cplog2, cpdbl2 and cpch1 (closure_records.h)
// and cpin1, cplog4 (results/run_state.h). Words count from 1.
#pragma once

#include "closure/closure_records.h"
#include "results/run_state.h"
#include "tables/run_records.h"

// Word 1: the redone step changed no state, so it is redone again slightly longer.
inline WordRecord<1> cplog3;
inline std::int32_t& cplog3_redo_longer() { return cplog3(1); }  // word 1
// Word 1: steps may be redone ("complementarity redo_steps"); set until a statement says no.
inline WordRecord<1> cplog5{{1}};
inline std::int32_t& cplog5_redo_steps() { return cplog5(1); }  // word 1
// Word 1: state and bound errors of complementarities stop the run (0: warnings only).
inline WordRecord<1> cplog6{{1}};
inline std::int32_t& cplog6_errors_fatal() { return cplog6(1); }  // word 1
// Word 1: a component changed state in the current step of the approximate run; word 2 the same
// for the previous step (the main program moves word 1 there at the next pass).
inline WordRecord<2> cplog9;
inline std::int32_t& cplog9_changed() { return cplog9(1); }           // word 1: in this step
inline std::int32_t& cplog9_changed_previous() { return cplog9(2); }  // word 2: in the previous one
// CPFRAC: the part of the current step after which the first state change happens.
inline double cpdbl1[1] = {1.0};
inline double& CPFRAC() { return cpdbl1[0]; }  // word 1
// The length of the last step accepted.
inline double cpdbl3[1] = {0.0};
inline double& cpdbl3_last_length() { return cpdbl3[0]; }  // word 1

