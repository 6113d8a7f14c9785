// The equation groups of a program whose storage is a catalogue (nolvar): each group a fixed
// sequence of calls in model order, for each equation its echo and then, submatrix by
// submatrix, its compiled routine or kgcsm2 on the submatrix's description. One source per
// group, holding the group's compiled routines too, so that the groups compile apart.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "model.h"
#include "code_text.h"

namespace modelgen {
namespace {

// The 43 values and the error text of every equation group, in the main program's order.
const char* const kParams =
    "[[maybe_unused]] std::int32_t& rdun, [[maybe_unused]] std::int32_t& pf1w8,\n"
    "    [[maybe_unused]] std::int32_t& pf1w9, [[maybe_unused]] std::int32_t& lfnord,\n"
    "    [[maybe_unused]] std::int32_t& lfnowr, [[maybe_unused]] std::string& lffowr,\n"
    "    [[maybe_unused]] std::int32_t& rdfsno, [[maybe_unused]] std::int32_t& wrfsno,\n"
    "    [[maybe_unused]] std::int32_t& a9, [[maybe_unused]] std::int32_t& ksint,\n"
    "    [[maybe_unused]] std::int32_t& nsubint, [[maybe_unused]] std::int32_t& ntries,\n"
    "    [[maybe_unused]] std::int32_t& a13, [[maybe_unused]] std::int32_t& kgext,\n"
    "    [[maybe_unused]] std::int32_t& numfl, std::int32_t& ewkun, std::int32_t& minmmnz,\n"
    "    OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqrow, OvArray<std::int32_t, 1>& eqcol,\n"
    "    std::int32_t& eqnz, std::int32_t& kstep, std::int32_t& kpass, std::int32_t& mco,\n"
    "    TableArray<float>& ent, TableArray<std::int32_t>& icn, TableArray<std::int32_t>& adr,\n"
    "    TableArray<std::int32_t>& lrw, std::int32_t& nmstsl, std::int32_t& axsun,\n"
    "    [[maybe_unused]] std::int32_t& un9, [[maybe_unused]] std::int32_t& wrun,\n"
    "    [[maybe_unused]] std::int32_t& un10, [[maybe_unused]] std::int32_t& a34, std::int32_t& strhs,\n"
    "    std::int32_t& nrhsrec, std::int32_t& equations, [[maybe_unused]] std::int32_t& ndewk,\n"
    "    [[maybe_unused]] std::int32_t& delnewtl2, [[maybe_unused]] std::int32_t& pass1calc1,\n"
    "    [[maybe_unused]] std::int32_t& fstpas, [[maybe_unused]] std::int32_t& notfirst,\n"
    "    [[maybe_unused]] std::int32_t& a43, std::string& errmes)";

// Types and order must match kParams one for one: this text goes into the header and kParams into
// the definition. A difference would declare another overload, and the table's address of the
// declared one would find no definition. The closing parenthesis is part of the text, the opening
// one is not.
const char* const kDeclParams =
    "std::int32_t& rdun, std::int32_t& pf1w8, std::int32_t& pf1w9, std::int32_t& lfnord,\n"
    "    std::int32_t& lfnowr, std::string& lffowr, std::int32_t& rdfsno, std::int32_t& wrfsno,\n"
    "    std::int32_t& a9, std::int32_t& ksint, std::int32_t& nsubint, std::int32_t& ntries,\n"
    "    std::int32_t& a13, std::int32_t& kgext, std::int32_t& numfl, std::int32_t& ewkun,\n"
    "    std::int32_t& minmmnz, OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqrow,\n"
    "    OvArray<std::int32_t, 1>& eqcol, std::int32_t& eqnz, std::int32_t& kstep, std::int32_t& kpass,\n"
    "    std::int32_t& mco, TableArray<float>& ent, TableArray<std::int32_t>& icn,\n"
    "    TableArray<std::int32_t>& adr, TableArray<std::int32_t>& lrw, std::int32_t& nmstsl,\n"
    "    std::int32_t& axsun, std::int32_t& un9, std::int32_t& wrun, std::int32_t& un10,\n"
    "    std::int32_t& a34, std::int32_t& strhs, std::int32_t& nrhsrec, std::int32_t& equations,\n"
    "    std::int32_t& ndewk, std::int32_t& delnewtl2, std::int32_t& pass1calc1, std::int32_t& fstpas,\n"
    "    std::int32_t& notfirst, std::int32_t& a43, std::string& errmes)";

// Generated text that turns set numbers into extents at run time. With sets of sizes 2 and 4, cdim
// becomes {2, 4, 1, 1, 1, 1, 1} and n is 8; with no sets n stays 1, a scalar. A negative size
// counts as 0 in n. cdim has seven places and k is not checked here, so the generator faults a
// coefficient with more sets.
const char* const kHelper =
    "namespace {\n"
    "// A described submatrix whose entries are elements of coefficient csno, declared over sets:\n"
    "// kgcsm2 gets the array and its extents. An array the storage has not allocated is an internal\n"
    "// error when the submatrix is to be computed; when it is not, kgcsm2 only reads past its records.\n"
    "void described(SubmatrixPass& pass, std::int32_t eq, std::int32_t var, std::int32_t csno,\n"
    "               std::initializer_list<std::int32_t> sets, std::string& errmes) {\n"
    "  std::array<std::int32_t, 7> cdim{1, 1, 1, 1, 1, 1, 1};\n"
    "  std::size_t n = 1, k = 0;\n"
    "  for (std::int32_t s : sets) {\n"
    "    cdim[k++] = dvinc5::SSZ(s);\n"
    "    n *= static_cast<std::size_t>(std::max<std::int32_t>(dvinc5::SSZ(s), 0));\n"
    "  }\n"
    "  StorageDescriptor d;\n"
    "  ssctp(csno, d, errmes);\n"
    "  if (failed(errmes)) return;\n"
    "  const float* a = d.real;\n"
    "  if (a == nullptr) {\n"
    "    if (pass.equations && dvinc1::SMND(var) != \"n\") return raise_internal(\"ARRAYS\", \"E-Array not allocated\", errmes);\n"
    "    n = 0;\n"
    "  }\n"
    "  kgcsm2(pass, eq, var, cdim, a != nullptr ? std::span<const float>(a, n) : std::span<const float>(), errmes);\n"
    "}\n"
    "}  // namespace\n\n";

// One call of a group: a compiled routine (index into Model::compiled) or a described
// submatrix (index into Model::statements).
struct Call {
  bool compiled = false;
  std::size_t index = 0;
  // Equation number counted from 1: it picks the group and, less one, indexes Model::eqs.
  std::int32_t eq = 0;
  // Line in the model description, kept only so that a fault can point to it.
  int line = 0;
};

}  // namespace

// Returns pairs of file name and source text, one per group in model order, and sets declarations
// for the groups header. Without equation groups or a BEQS phase it returns no files and leaves
// declarations untouched. Problems are added to faults and generation goes on, so files can come
// back with calls left out; the caller has to look at faults as well.
std::vector<std::pair<std::string, std::string>> generate_equation_groups(const Model& m, std::string& declarations,
                                                                        std::vector<Fault>& faults) {
  std::vector<std::pair<std::string, std::string>> files;
  if (m.equation_groups.empty()) return files;
  const std::string prog = lower(m.program);
  const Phase* beqs = nullptr;
  // There is no break, so the last phase marked BEQS counts.
  for (const Phase& ph : m.phases)
    if (ph.marker == "BEQS") beqs = &ph;
  if (beqs == nullptr) {
    faults.push_back({m.equation_groups.front().line, "equation groups belong to phase BEQS"});
    return files;
  }

  // The calls in the order of their records, compiled routines before the described submatrix
  // they stand before.
  std::vector<Call> calls;
  // This cursor only moves forward, so the pairs in beqs->compiled must stand in ascending order
  // of position. A pair with a position already passed would hold the cursor there and leave out
  // all pairs after it.
  std::size_t c = 0;
  // One turn more than there are statements, for compiled routines that stand after the last one.
  // With two statements and compiled positions 0, 2, 2 the calls are compiled, statement 0,
  // statement 1, compiled, compiled.
  for (std::size_t at = 0; at <= beqs->statements.size(); ++at) {
    for (; c < beqs->compiled.size() && beqs->compiled[c].first == at; ++c) {
      const Compiled& cs = m.compiled[beqs->compiled[c].second];
      calls.push_back({true, beqs->compiled[c].second, cs.eq, cs.line});
    }
    // The extra turn has no statement to read, so it ends before the index is used.
    if (at == beqs->statements.size()) break;
    const Statement& st = m.statements[beqs->statements[at]];
    if (st.kind != "sf") {
      faults.push_back({st.line, "no equation code is generated for a statement of kind " + st.kind});
      continue;
    }
    calls.push_back({false, beqs->statements[at], st.eq, st.line});
  }

  // Each call belongs to the group of its equation; the groups' calls follow one another.
  const std::size_t ngroups = m.equation_groups.size();
  std::vector<std::vector<Call>> of(ngroups);
  // Highest group reached so far; a skipped call does not change it.
  std::size_t last = 0;
  for (const Call& k : calls) {
    // The value ngroups means no group found. The last group whose first_eq does not exceed the
    // equation wins, which relies on the groups being in ascending order: with first equations 1,
    // 40 and 90, equation 57 matches the first two and goes to index 1.
    std::size_t g = ngroups;
    for (std::size_t j = 0; j < ngroups; ++j)
      if (m.equation_groups[j].first_eq <= k.eq) g = j;
    if (g == ngroups) {
      faults.push_back({k.line, "the submatrix's equation comes before the first equation group"});
      continue;
    }
    // Putting the call into an earlier group would run it ahead of calls that precede it in the
    // records, so the order is kept and the call is reported instead.
    if (g < last) {
      faults.push_back({k.line, "the submatrix's equation belongs to an earlier equation group"});
      continue;
    }
    last = g;
    of[g].push_back(k);
  }

  std::ostringstream decl;
  decl << "\n// The " << ngroups << " equation group routines in model order: the same 43 values and the error\n"
       << "// text for every group.\n";
  for (const Model::EquationGroup& eg : m.equation_groups)
    decl << "void m" << five(eg.number) << "(" << kDeclParams << ";\n";
  // The table's element type is taken from the first group's declaration, so it follows
  // kDeclParams by itself. The early return for an empty group list makes front() valid here.
  decl << "\nnamespace " << prog << "_model {\nusing EquationGroupRoutine = decltype(m"
       << five(m.equation_groups.front().number) << ");\n"
       << "inline constexpr std::array<EquationGroupRoutine*, " << ngroups << "> equation_groups{";
  // Six names to a line: a new line starts at g = 0, 6, 12 and so on.
  for (std::size_t g = 0; g < ngroups; ++g)
    decl << (g ? "," : "") << (g % 6 == 0 ? "\n    " : " ") << "&m" << five(m.equation_groups[g].number);
  decl << "};\n}  // namespace " << prog << "_model\n";
  declarations = decl.str();

  // A group without calls gets its source too, because the header declares it and the table takes
  // its address.
  for (std::size_t g = 0; g < ngroups; ++g) {
    const std::string gname = "m" + five(m.equation_groups[g].number);
    // Two texts grow side by side: o takes the compiled routines' definitions at once, body holds
    // the calls for run. Appending body last puts each definition ahead of its call.
    std::ostringstream o, body;
    o << "// Generated by modelgen from " << prog << ".model: equation group " << gname
      << " and its compiled submatrix\n// routines.\n"
      << "#include <algorithm>\n#include <array>\n#include <cstdint>\n#include <initializer_list>\n"
      << "#include <span>\n#include <string>\n#include <string_view>\n\n"
      << "#include \"" << prog << "_groups.h\"\n"
      << "#include \"messages/lines.h\"\n#include \"messages/status.h\"\n#include \"messages/traceback.h\"\n"
      << "#include \"solve/compiled_submatrix.h\"\n"
      << "#include \"tables/model_storage.h\"\n#include \"tables/set_tables.h\"\n"
      << "#include \"tables/variable_tables.h\"\n\n";
    bool uses_helper = false;
    // Zero is no equation number, so the first call brings an echo. Calls for equations 4, 4, 5
    // give two echoes, before the first and the third.
    std::int32_t echoed = 0;
    for (const Call& k : of[g]) {
      if (k.eq != echoed) {
        echoed = k.eq;
        // Whether to echo is decided when the generated code runs: only when equations are
        // computed and ECHO1 is set.
        body << "  if (pass.equations && dvinc1::ECHO1 != 0) {\n"
             << "    ovto1(R\"(\\n Equation '%t')\", " << quoted(m.eqs[static_cast<std::size_t>(k.eq - 1)].name)
             << ", 0, errmes);\n"
             << "    if (failed(errmes)) return peret(me, errmes);\n  }\n";
      }
      if (k.compiled) {
        const Compiled& cs = m.compiled[k.index];
        o << compiled_routine(m, cs, faults) << "\n";
        body << "  s" << five(cs.number) << "(pass, errmes);\n";
      } else {
        const Statement& st = m.statements[k.index];
        const std::string& var = m.vars[static_cast<std::size_t>(st.var - 1)].name;
        if (st.valuekind == "cf") {
          const Coef& co = m.coefs[static_cast<std::size_t>(st.object - 1)];
          // Seven is the number of extents the helper can hold. The fault does not stop the loop;
          // the call's text is still written.
          if (co.type != 'r' || co.mapdom > 0 || co.sets.size() > 7)
            faults.push_back({st.line, "a described submatrix takes the elements of a real coefficient"});
          uses_helper = true;
          body << "  described(pass, " << st.eq << ", " << st.var << ", " << st.object << ", {";
          // Set numbers are written, not sizes, so the generated source does not depend on the
          // data's dimensions. Sets 3 and 5 give {3, 5}, a scalar gives {}.
          for (std::size_t d = 0; d < co.sets.size(); ++d) body << (d ? ", " : "") << co.sets[d];
          body << "}, errmes);  // " << var << ", " << co.name << "\n";
        } else {
          // With no coefficient behind the submatrix there are no elements to pass: all extents
          // are 1 and the span is empty.
          body << "  kgcsm2(pass, " << st.eq << ", " << st.var << ", {1, 1, 1, 1, 1, 1, 1}, {}, errmes);  // " << var
               << "\n";
        }
      }
      // Checked after each call, so that a failure ends the group before the next submatrix and
      // peret is given the group's name.
      body << "  if (failed(errmes)) return peret(me, errmes);\n";
    }
    // Placed before run, which calls it, and left out of groups that would never use it.
    if (uses_helper) o << kHelper;
    o << "namespace {\n"
      << "void run(SubmatrixPass& pass, std::string& errmes) {\n"
      << "  [[maybe_unused]] constexpr std::string_view me = " << quoted("M" + gname.substr(1)) << ";\n"
      << (of[g].empty() ? "  static_cast<void>(pass);\n  static_cast<void>(errmes);  // no submatrices yet\n" : "")
      << body.str() << "}\n}  // namespace\n\n";
    // The group's items reach the submatrices through one pass context; the count of the
    // shock-entry records goes back to the main program also after a failure.
    o << "void " << gname << "(" << kParams << " {\n"
      << "  SubmatrixPass pass{mco, ent, icn, adr, lrw, minmmnz, eqcoef, eqrow, eqcol, eqnz};\n"
      << "  pass.kstep = kstep;\n  pass.kpass = kpass;\n  pass.nmstsl = nmstsl;\n  pass.axsun = axsun;\n"
      << "  pass.ewkun = ewkun;\n  pass.equations = equations != 0;\n  pass.strhs = strhs != 0;\n"
      << "  pass.nrhsrec = nrhsrec;\n  pass.newton = false;\n"
      << "  run(pass, errmes);\n"
      << "  nrhsrec = pass.nrhsrec;\n"
      << "}\n";
    files.push_back({prog + "_equations_" + gname + ".cpp", o.str()});
  }
  return files;
}

}  // namespace modelgen
