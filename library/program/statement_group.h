// The routine type of one reads-and-formulas statement group of a generated program: the 55
// arguments the main program hands every group. Routines: program_groups::StatementGroup.
#pragma once

#include <cstdint>
#include <string>

namespace program_groups {

// One statement group. All 55 arguments by reference, in this order; the same list for every
// group.
// Flags and logicals are 4-byte integers (non-zero is true); single characters are texts of
// length 1, parameter 9 a text of 3 characters.
using StatementGroup = void(
    std::int32_t& rdun,          //  1 kgun1 word 6
    std::int32_t& p2,            //  2 kgpf1 word 8
    std::int32_t& put7rarg,      //  3 kgpf1 word 9
    std::int32_t& lfnord,        //  4 set up by kgoadf
    std::int32_t& lfnowr,        //  5 set up by kgoadf
    std::string& lffowr,         //  6 set up by kgoadf (1 character)
    std::int32_t& rdfsno,        //  7 data-file version index
    std::int32_t& wrfsno,        //  8 data-reading-pass flag
    std::string& tertxoo,        //  9 a run setting of the options (3 characters)
    std::int32_t& ksint,         // 10 kgpf1 word 1
    std::int32_t& nsubint,       // 11 kgpf1 word 2
    std::int32_t& ksirnd,        // 12 entry count of the subinterval loop
    std::int32_t& kgext1,        // 13 kgext
    std::int32_t& numfl,         // 14 number of logical files
    std::int32_t& kgext2,        // 15 kgext
    std::int32_t& inrange,       // 16 in-range flag
    std::int32_t& kmstsl,        // 17 kgpf1 word 6
    std::int32_t& autoacc,       // 18 kgrcw1 word 1
    double& sublen,              // 19 subinterval length
    std::int32_t& p20,           // 20 run setting of kgondf
    std::string& p21,            // 21 run setting of kgondf (1 character)
    std::string& rcw2c2,         // 22 kgrcw2 character 2
    std::string& rcw2c1,         // 23 kgrcw2 character 1
    std::int32_t& p24,           // 24 flag of the main program, 1 from start-up
    std::int32_t& axsun,         // 25 kgun1 word 8: unit of the Auxiliary Statement file
    std::int32_t& un9,           // 26 kgun1 word 9
    std::int32_t& wrun,          // 27 kgun1 word 7
    std::int32_t& un10,          // 28 kgun1 word 10
    std::int32_t& p29,           // 29 run setting of kgondf
    std::int32_t& dspun,         // 30 kgun1 word 3
    std::int32_t& dspwidth,      // 31 kgdspi word 1
    std::int32_t& dsplength,     // 32 kgdspi word 2
    std::int32_t& dspdecimals,   // 33 kgdspi word 3
    std::int32_t& bpnf1,         // 34 first BPNF logical of the Statement file header
    std::int32_t& dowr,          // 35 flag of the Statement file header
    std::int32_t& bpnf2,         // 36 second BPNF logical
    std::int32_t& p37,           // 37 run setting of the options
    std::int32_t& wtalls,        // 38 run setting of the options
    std::int32_t& pass,          // 39 pass number shown
    std::int32_t& npass,         // 40 number of passes of the calculation
    std::int32_t& serkal,        // 41 run setting of the options
    std::int32_t& dspnewpage,    // 42 kgdspl word 1
    std::int32_t& dspallvalues,  // 43 kgdspl word 2
    std::int32_t& dsponedrow,    // 44 kgdspl word 3
    std::int32_t& dsppageno,     // 45 kgdspi word 4
    std::int32_t& dspused,       // 46 kgdspi word 5
    std::int32_t& textarg,       // 47 run setting of the options
    std::int32_t& one,           // 48 the constant 1
    std::int32_t& p49,           // 49 work value shared with kgdeac
    std::int32_t& p50,           // 50 flag set by kgpop
    std::int32_t& firststep,     // 51 first-step flag
    std::int32_t& fstpas,        // 52 first-formula-pass flag
    std::int32_t& laterstep,     // 53 later-pass flag
    std::int32_t& keeplastupd,   // 54 run setting of the options
    std::string& errmes);        // 55 ovmain1::errmes

}  // namespace program_groups
