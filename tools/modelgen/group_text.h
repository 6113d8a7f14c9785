// The steps of a group routine that the group writers share: its head and the record's fields,
// a set statement, a subset statement, a formula's echo and call, the zero-by-zero default and
// the run state of a range check. What differs between the programs' frames is a parameter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

#include "model.h"
#include "code_text.h"

namespace modelgen {

// The fields of program_groups::GroupArgs, the record every group routine takes, with their types.
struct GroupField {
  const char* type;
  const char* name;
};
inline constexpr GroupField kGroupFields[] = {
    {"std::int32_t", "rdun"},        {"std::int32_t", "put7rarg"},    {"std::int32_t", "lfnord"},
    {"std::int32_t", "lfnowr"},      {"std::string", "lffowr"},       {"std::int32_t", "rdfsno"},
    {"std::int32_t", "wrfsno"},      {"std::string", "tertxoo"},      {"std::int32_t", "ksint"},
    {"std::int32_t", "nsubint"},     {"std::int32_t", "ksirnd"},      {"std::int32_t", "numfl"},
    {"std::int32_t", "inrange"},     {"std::int32_t", "kmstsl"},      {"std::int32_t", "autoacc"},
    {"std::string", "rcw2c2"},       {"std::string", "rcw2c1"},       {"std::int32_t", "rtsiok"},
    {"std::int32_t", "axsun"},       {"std::int32_t", "wrun"},        {"std::int32_t", "dspun"},
    {"std::int32_t", "dspwidth"},    {"std::int32_t", "dsplength"},   {"std::int32_t", "dspdecimals"},
    {"std::int32_t", "dowr"},        {"std::int32_t", "wtalls"},      {"std::int32_t", "pass"},
    {"std::int32_t", "npass"},       {"std::int32_t", "serkal"},      {"std::int32_t", "dspnewpage"},
    {"std::int32_t", "dspallvalues"}, {"std::int32_t", "dsponedrow"}, {"std::int32_t", "dsppageno"},
    {"std::int32_t", "dspused"},     {"std::int32_t", "textarg"},     {"std::int32_t", "firststep"},
    {"std::int32_t", "fstpas"},      {"std::int32_t", "laterstep"},   {"std::int32_t", "keeplastupd"}};

// A field a frame's group code knows by a name of its own.
struct GroupRename {
  const char* field;
  const char* local;
};

// The head of a group routine; unused marks the arguments of a group with no statements.
inline std::string group_head(const std::string& name, bool unused = false) {
  const std::string mu = unused ? "[[maybe_unused]] " : "";
  return "void " + name + "(" + mu + "program_groups::GroupArgs& args, " + mu + "std::string& errmes)";
}

// The opening of a group routine's body: every field of the record under the name the group's
// statements use.
inline std::string group_fields(std::initializer_list<GroupRename> renames = {}) {
  std::string o;
  for (const GroupField& f : kGroupFields) {
    std::string local = f.name;
    for (const GroupRename& r : renames)
      if (local == r.field) local = r.local;
    o += std::string("  [[maybe_unused]] ") + f.type + "& " + local + " = args." + f.name + ";\n";
  }
  return o;
}

// A set statement read by kgst; serial names the group's argument that numbers the statements.
inline void set_statement(std::ostream& o, const Model& m, const Statement& st, const std::string& serial) {
  o << "  // statement " << st.number << ": set " << m.sets[static_cast<std::size_t>(st.object - 1)].name << "\n";
  o << "  kgst(\"kg\", axsun, setno, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::SZUB,\n"
       "       dvinc5::STIST, dvinc5::ELAD, dvinc5::STNM, dvinc5::STELST, dvinc5::STTP, dvinc5::MMNFL,\n"
       "       dvinc5::AFN, dvinc5::AFS, lfnord, rdfsno, rdun, fstpas, dvinc1::MMNCS, dvinc1::CSWKST,\n"
       "       dvinc1::CSRAVERAZ, dvinc1::MMNVC, dvinc1::VCWKST, dvinc6::DSSMP, dvinc6::SSMP,\n"
       "       dvinc5::MMNSS, dvinc5::SSMPST, " << serial << ", errmes);\n";
  o << "  if (failed(errmes)) return peret(me, errmes);\n";
}

// A subset statement: the map's room in the pool where this pass places it, then kgniss.
inline void subset_statement(std::ostream& o, const Model& m, const Statement& st) {
  const std::int32_t no = st.tablenum;
  const std::int32_t small = m.subsets[static_cast<std::size_t>(no - 1)].small;
  o << "  // statement " << st.number << ": subset " << no << "\n";
  o << "  if (((PRELIM() != 0 && dvinc5::SSRAVERAZ(" << no << ") == \"n\") ||\n"
    << "       (kgraveraz1_pass2() != 0 && dvinc5::SSRAVERAZ(" << no << ") == \"y\")) &&\n"
    << "      dvinc5::SSMPST(" << no << ") <= 0) {\n"
    << "    dvinc5::SSMPST(" << no << ") = kgtpsi_ssmp_used() + 1;\n"
    << "    kgtpsi_ssmp_used() += dvinc5::SSZ(" << small << ");\n"
    << "    kgincp(kgtpsi_ssmp_used() + std::max<std::int32_t>(1, dvinc5::SSZ(" << small << ")) - dvinc5::SSZ("
    << small << "), dvinc6::DSSMP, \"DSSMP\", errmes);\n"
    << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
  o << "  kgniss(\"kg\", axsun, " << no << ", dvinc6::DSSMP, dvinc6::SSMP, dvinc5::MMNST, dvinc5::STNM,\n"
       "         dvinc5::SSZ, dvinc5::SZUB, dvinc5::ELAD, dvinc3::MMEL, dvinc3::STEL, dvinc5::MMNFL,\n"
       "         dvinc5::AFN, dvinc5::AFS, lfnord, rdfsno, rdun, fstpas, dvinc5::MMNSS, dvinc5::SSMPST,\n"
       "         errmes);\n";
  o << "  if (failed(errmes)) return peret(me, errmes);\n";
}

// A formula's step in its group, at indent in: the echo of what it calculates ("Formula for
// <label>'<target>'"), then its call (call, with its semicolon), or its token cells passed over
// where the pass skips it (doig "n").
inline void formula_call(std::ostream& o, const std::string& in, const std::string& label, const std::string& target,
                         const std::string& doig, const std::string& call) {
  o << in << "if (dvinc1::ECHO1 != 0 && " << doig << " == \"y\") {\n";
  o << in << "  ovto1(R\"( Formula for " << label << "'%t')\", " << quoted(target) << ", 0, errmes);\n";
  o << in << "  if (failed(errmes)) return peret(me, errmes);\n" << in << "}\n";
  o << in << "if (" << doig << " == \"n\") {\n";
  o << in << "  skarb(axsun, 1, \"    \", ovbas1::tfilpb, errmes);\n";
  o << in << "} else {\n" << in << "  " << call << "\n" << in << "}\n";
  o << in << "if (failed(errmes)) return peret(me, errmes);\n";
}

// The zero-by-zero default a statement sets (value, a C++ literal), kept through passes 2 and 3
// of the post-simulation job.
inline void zero_by_zero_default(std::ostream& o, const Statement& st, const std::string& value) {
  o << "  // statement " << st.number << ": zero-by-zero default\n";
  o << "  if (kgraveraz1_pass2() == 0 && kgraveraz1_pass3() == 0) dvinc1::zdzval = " << value << ";\n";
}

// The run state a range check reads (inside its block); ksirnd names the redo count.
inline void range_run_state(std::ostream& o, const std::string& ksirnd) {
  o << "    RangeRunState run;\n"
    << "    run.kstep = pass;\n    run.kmstsl = kmstsl;\n    run.ksintloop = " << ksirnd << ";\n"
    << "    run.autoacc = autoacc != 0;\n    run.psim3 = kgraveraz1_pass3() != 0;\n"
    << "    run.updmode = rcw2c2.empty() ? 'n' : rcw2c2[0];\n"
    << "    run.initmode = rcw2c1.empty() ? 'n' : rcw2c1[0];\n";
}

}  // namespace modelgen
