// The model as a description gives it, and what the tool derives from it for the two files.
#pragma once

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "messages/aux_identity.h"

namespace modelgen {

struct Set {
  int line = 0;
  std::string name, label;
  std::int32_t size = 0;          // maximum size (SZUB)
  char type = 'n';                // 'n' or 'i'
  char szst = 'f';                // 'f' fixed, 'c' coefficient, 'e' names at a header
  char elst = 'u';                // element status
  std::vector<std::string> elements;  // fixed elements
  std::int32_t elfn = 0;          // file of the names
  std::string elhd;               // header of the names
  std::int32_t isin = 0, iein = 0;    // intertemporal first/last, or ranked set and quantity
  std::int32_t szcn = 0, iscn = 0, iecn = 0;
  std::string stem;               // intertemporal stem, or ranking order
  char setcnd = ' ';
  std::int32_t setno1 = 0, setno2 = 0;
  bool iscomp = false;
  std::vector<std::int32_t> expr;          // set-expression terms
  std::vector<std::string> singletons;     // its single elements
  std::string formula_subset;              // set formula: the subset that holds its results
};

struct Subset {
  int line = 0;
  std::int32_t small = 0, big = 0;
};

struct File {
  int line = 0;
  std::string name, actual, label;
  std::string type = "old";  // FLTP
  char form = 'h';
  char status = 'n';  // FLST: "a" when the model names the file
  char sm = 'y';  // FLSM: every declared file is one the model's statements use
  std::string too = "row";
  char sp = ' ';
  char fludst = 'n';
  std::string datafile;  // the file its data section writes: the name the data line gives, else its own
};

struct Coef {
  int line = 0;
  std::string name, label;
  char type = 'r';      // 'r' real, 'i' integer
  std::vector<std::int32_t> sets;
  std::int32_t mapdom = 0, mapcod = 0;
  std::string maptype = "  ";
  char nud = 'n';
  char ow = 'n';
  bool updated = false;  // has update statements, so an update array (CSIU "y")
  bool postsim = false;  // belongs to the post-simulation part ("CSPI" "y")
};

struct Variable {
  int line = 0;
  std::string name, label;
  std::vector<std::int32_t> sets;
  // 'c' condensed, 'b' backsolved, 'B' substituted out with its values kept, 'o' omitted,
  // 's' substituted out.
  char status = 'c', pg = 'y', tp = 'c';
  std::int32_t levels = 0;
  std::string levelsname;
  std::vector<std::int32_t> smcoefs;  // coefficients its compiled submatrices need
  bool smcoefs_given = false;          // listed on its line, else taken from its compiled submatrices
};

struct Equation {
  int line = 0;
  std::string name, label;
  std::vector<std::int32_t> sets;
  char status = 'c', pg = 'y';  // 'c': in the condensed system
  std::int32_t nsubmat = 0;
};

// A complementarity (headers "CPCH" and "CPIN"): type 'L', 'U' or 'B'; each bound a number
// ('s', its text) or a coefficient ('a', its name), ' ' when the type has none; cpint as the
// table holds it (rows 1-7, 9 and 11 used).
struct Complementarity {
  int line = 0;
  std::string name;
  char type = 'L', lkind = ' ', ukind = ' ';
  std::string ltext, utext;
  std::int32_t cpint[11] = {};
  // Its rows, counted from 1; rows 8 and 10 stay 0.
  std::int32_t& variable_levels() { return cpint[0]; }    // row 1: levels coefficient of the variable
  std::int32_t& expression_levels() { return cpint[1]; }  // row 2: levels coefficient of the expression
  std::int32_t& variable() { return cpint[2]; }           // row 3: the complementarity variable
  std::int32_t& expression() { return cpint[3]; }         // row 4: the expression variable
  std::int32_t& lower_coefficient() { return cpint[4]; }  // row 5: the lower-bound coefficient
  std::int32_t& upper_coefficient() { return cpint[5]; }  // row 6: the upper-bound coefficient
  std::int32_t& dummy() { return cpint[6]; }              // row 7: the dummy variable
  std::int32_t& lower_variable() { return cpint[8]; }     // row 9: the variable of a changing lower bound
  std::int32_t& upper_variable() { return cpint[10]; }    // row 11: the variable of a changing upper bound
};

// One item of the body: a statement of the ordered list (with its records) or a marker.
struct Statement {
  int line = 0;
  std::string kind;             // "rd" "fm" "wr" "ds" "st" "ss" "tr" "cv" "sf" "ud" "bs" "as" "nu"
  bool postsim = false;         // in the post-simulation part ("IGPS" "y")
  std::int32_t number = 0;      // position in the ordered list
  std::int32_t tablenum = 0;    // number within its kind (IGTBN)
  std::vector<std::int32_t> csrig;
  // Action statements.
  std::int32_t object = 0;      // coefficient, set, small set
  bool variable = false;
  std::int32_t file = 0, file2 = 0;
  std::string header, header2, longname;
  std::vector<std::int32_t> argsets;
  std::vector<std::int32_t> fixed;  // element number per argument (0: whole set)
  char form = 'h';
  bool updmod = false;
  std::string too = "row";
  char sep = ' ';
  char prelim = 'y', ifexists = 'n';
  std::int32_t readno = 0;
  // Range checks.
  char when = 's';
  std::string relation, bound;
  bool nostart = false;
  // Described submatrices.
  char sign = '+';
  // The statement number its kind record carries when it is given (its equation's); 0: its own.
  std::int32_t recordno = 0;
  std::string valuekind, constant;
  std::vector<std::int32_t> loops;  // equation loops then further loops
  std::int32_t na = 0, nb = 0;
  std::int32_t var = 0, eq = 0;
  std::vector<std::int32_t> varsrc, coefsrc, coefsets;
  // Computed statements.
  std::int32_t kal = 0;             // the formula's line in the model's own source
  bool condensation = false;        // a formula the code generator introduced when it condensed the model
  std::string text;                 // the statement in the model language
  std::vector<std::string> cells;   // its token cells
  char udtype = 'p';
  std::int32_t routine = 0;     // an update's or backsolve's routine number, given; 0: the next one
  std::int32_t igno = 0;        // the number its arithmetic-error records carry; 0: its place in the list
  bool random = false;          // the statement calls RANDOM
  std::int32_t setformula = 0;  // a set formula: the set it defines (a formula in the list)
  // Range checks that take no place in the ordered statement list: their records follow this
  // statement's, and their kind records carry its number.
  std::vector<Statement> unlisted;
  std::vector<std::int32_t> udcvi;
  // The catalogue frame's code.
  std::vector<std::string> errnames;  // index names a division's report records, in storage order
  bool firstpass = false;             // computed only in the preliminary and the first pass
  bool divisoronce = false;           // a divisor with sums is formed before the loops it does not change in
  std::string step;                   // a group's own step: "mapping-read" or "mapping-check"
};

struct BudxAction {
  int line = 0;
  std::string kind;  // "sf" "wr" "wm" "cv" "sn" "el" "ef" "st"
  std::int32_t rdfn = 0, wrfn = 0;
  char fltp = 'h';
  std::int32_t coef = 0;
  std::string header, relation, bound;
  char inread = 'y', extrapolate = 'y', efact = 'k', mapform = 'c';
  std::int32_t set = 0;
  std::int32_t readno = 0;
};

// A compiled submatrix: one routine that builds the rows of equation eq on variable var. Its
// texts are the description's own (loops, indices and entries), read by the code generator.
struct CompiledTerm {
  int line = 0;
  std::string within;   // loops inside the row, (index,SET)...
  std::string column;   // the variable's indices, (arg,...)
  std::string value;    // the entry, or the numerator of a guarded division
  std::string divisor;  // empty: no division
  std::int32_t guard = 0;  // the division's number within the equation
  bool always = false;  // stored without the zero test
};
struct Compiled {
  int line = 0;
  std::int32_t number = 0;  // the routine's submatrix number (s00450)
  std::int32_t statement = 0;  // the equation's statement number
  std::int32_t eq = 0, var = 0;
  std::string rows;     // the row loops, outer first, (index,SET)...
  std::string row;      // the equation's indices; empty: the row loops, last index outermost
  bool summing = false; // terms of one row on one column are summed
  std::vector<CompiledTerm> terms;
};

struct Phase {
  std::string marker;
  std::vector<std::size_t> statements;  // indices into Model::statements
  // Compiled submatrices: (number of the phase's statements before it, index into
  // Model::compiled), in order.
  std::vector<std::pair<std::size_t, std::size_t>> compiled;
  // Backsolve and update groups: (number of the phase's statements before it, group number);
  // none means one group for the whole phase.
  std::vector<std::pair<std::size_t, std::int32_t>> groups;
};

struct DataArray {
  int line = 0;
  std::string kind;   // "elements" or "values"
  std::string header, longname;
  std::vector<std::string> names;
  std::int32_t coef = 0;
  std::vector<float> values;
  std::vector<std::int32_t> ivalues;
  std::string file;    // actual name of the data file it belongs to
  float sample = 0.0f; // values made by the tool, at this scale (0: the values written)
};

struct Model {
  std::string program;
  std::int32_t version = auxid::axs_version;
  std::string generated, identification, definition, storedinput, information;
  bool flags[17] = {};
  std::int32_t interp[8] = {};
  std::int32_t unused14 = 0;  // record 14's fifth value, which no reader uses
  // The occurrence lists the step solve consults (headers EOIN, VOIN, VOSI).
  std::vector<std::int32_t> eqocc, vcocc, vcoccs;
  std::vector<Set> sets;
  std::vector<Subset> subsets;
  std::vector<File> files;
  std::vector<Coef> coefs;
  std::vector<Variable> vars;
  std::vector<Equation> eqs;
  std::vector<std::string> indices;
  std::vector<Statement> statements;
  std::vector<Phase> phases;
  std::vector<Compiled> compiled;
  std::vector<BudxAction> budx;
  // Group routines of the generated code: the description line and the first statement of each.
  struct Group {
    int line = 0;
    std::size_t first = 0;
    bool first_division = false;  // a failing division is recorded as the formula's first
  };
  std::vector<Group> groups;
  // Equation groups of phase BEQS: a group runs the submatrices of its equations, from its first
  // equation up to the next group's first.
  struct EquationGroup {
    int line = 0;
    std::int32_t number = 0;    // m00016 is 16
    std::int32_t first_eq = 0;  // equation number
  };
  std::vector<EquationGroup> equation_groups;
  // The code frame: "" the coefficient-array frame, "catalogue" storage through the catalogue's
  // handles, with a table of reads_groups group routines.
  std::string frame;
  std::int32_t reads_groups = 0;
  std::string datafile;                 // the first data file
  std::vector<std::string> datafiles;   // every data file with a data section, in order
  std::vector<DataArray> data;
  std::vector<Complementarity> comps;
  // The element names of a set written with the updated data by an update group after its
  // statements: the group is the one its line stands in (an index into the phase's groups).
  struct UpdatedSet {
    int line = 0;
    std::int32_t set = 0, file = 0;
    std::string header;
    std::size_t group = 0;
  };
  std::vector<UpdatedSet> updated_sets;
  std::map<std::string, std::int32_t> setno, fileno, coefno, varno, eqno;
};

// The size a set has once worked out: a set read from a header has the names the data section
// puts there (when it has them), any other its size.
inline std::int32_t actual_size(const Model& m, const Set& s) {
  if (s.elst == 'r')
    for (const DataArray& d : m.data)
      if (d.kind == "elements" && d.header == s.elhd) return static_cast<std::int32_t>(d.names.size());
  return s.size;
}

// One step of a chain of subset maps written after an index (i:m5:m7): "m5" is map 5, the
// name of a set is the map of the subset of `from` within that set (a step that does not depend
// on how many subsets are declared before it). 0: no such map.
inline std::int32_t subset_map_step(const Model& m, std::int32_t from, const std::string& word) {
  std::string key;
  for (char c : word) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (key.size() >= 2 && key.size() <= 7 && key[0] == 'm' &&
      key.find_first_not_of("0123456789", 1) == std::string::npos) {
    const std::int32_t n = std::stoi(key.substr(1));
    return n >= 1 && n <= static_cast<std::int32_t>(m.subsets.size()) ? n : 0;
  }
  const auto it = m.setno.find(key);
  if (it == m.setno.end()) return 0;
  for (std::size_t k = 0; k < m.subsets.size(); ++k)
    if (m.subsets[k].small == from && m.subsets[k].big == it->second) return static_cast<std::int32_t>(k + 1);
  return 0;
}

// The pieces of a phase's body in order, each with the index of its statement: every statement
// followed by the range checks it carries outside the statement list.
inline std::vector<std::pair<std::size_t, const Statement*>> body_pieces(const Model& m,
                                                                        const std::vector<std::size_t>& body) {
  std::vector<std::pair<std::size_t, const Statement*>> pieces;
  for (std::size_t idx : body) {
    pieces.push_back({idx, &m.statements[idx]});
    for (const Statement& t : m.statements[idx].unlisted) pieces.push_back({idx, &t});
  }
  return pieces;
}

// One fault of a description, with its line.
struct Fault {
  int line;
  std::string text;
};

// Reads and checks a description; faults are appended, the model is usable only without them.
void read_description(const std::string& text, Model& m, std::vector<Fault>& faults);
// Where a line of a statement that runs over several lines begins in its joined text.
struct LineStart {
  std::size_t offset = 0;
  int line = 0;
};
// The described submatrices of an equation-terms statement (its text, joined from its lines),
// each as the submatrix line that describes it with the line of its term; bad receives the
// fault, if any.
std::vector<std::pair<int, std::string>> equation_terms(const Model& m, const std::string& text,
                                                        const std::vector<LineStart>& starts, std::string& bad);
// Turns a computed statement into token cells; appends a fault when it cannot.
void compile_statement(Model& m, Statement& st, std::vector<Fault>& faults);

struct Clock {
  std::string time;            // creation time of the creation headers (empty: now)
  std::string identification;  // program identification text (empty: the description's)
};

// Writers; each returns an error text (empty on success).
std::string write_axs(const Model& m, const std::string& path);
std::string write_axt(const Model& m, const Clock& clock, const std::string& path);
// The arrays of one data file (file: its actual name; empty: the first data file).
std::string write_data(const Model& m, const Clock& clock, const std::string& path,
                       const std::string& file = "");
std::string listing(const Model& m);

// The generated code of a model with group lines: file name and text of each file, in order.
// Faults (a description the code cannot be generated from) are appended.
std::vector<std::pair<std::string, std::string>> generate_code(const Model& m, std::vector<Fault>& faults);
// The signature of a reads-and-formulas group routine (the record every group takes); the
// update groups take the same.
std::string reads_group_signature(const std::string& name);
// The backsolve and update routines and their groups (phases BBSL and BUPD) of a simulating
// program: the file <program>_solution.cpp, or nothing when the model has neither. Groups are
// numbered from first_group, routines from first_routine; the declarations are returned for the
// statements header.
// How a frame's code reaches its arrays and names its update group's arguments; the default is
// the frame with one array per coefficient (<program>_c1).
struct SolutionFrame {
  bool catalogue = false;  // arrays through the storage catalogue (<program>_storage)
  std::string include;     // the frame's storage header
  // The update group's signature and the names in it of the pass count, the redo count, the
  // later-step flag, the keep-last-update flag and the continue flag.
  std::string (*group_signature)(const std::string& name) = nullptr;
  // The opening of its body: the record's fields under the names the frame's code uses.
  std::string (*group_fields)() = nullptr;
  std::string npass = "npass", ksirnd = "ksirnd", laterstep = "laterstep", keeplastupd = "keeplastupd",
              rtsiok = "rtsiok";
};
std::vector<std::pair<std::string, std::string>> generate_solution_code(
    const Model& m, std::int32_t first_group, std::int32_t first_routine, std::string& declarations,
    std::vector<Fault>& faults, const SolutionFrame& frame = {});
// The storage catalogue of a simulating program (<program>_catalogue.cpp): the shape and type of
// every coefficient, the shape of every variable and the coefficients with an update array.
std::string generate_catalogue(const Model& m, std::vector<Fault>& faults);
// The generated code of a program of the catalogue frame (generate_code hands it on).
std::vector<std::pair<std::string, std::string>> generate_catalogue_code(const Model& m, std::vector<Fault>& faults);

// The head of a group routine: its name and the record every group takes.
std::string group_routine_signature(const std::string& name);

// The formulas introduced during condensation (codegen_condensation.cpp). A routine's number is
// its place among the model's formulas and assertions; its arrays are those it reads, in
// increasing order of their numbers, then the one it writes.

struct CondensationCode {
  std::string name, target, declaration, definition;
  std::vector<std::int32_t> arrays;
};
std::int32_t condensation_routine_number(const Model& m, const Statement& st);
CondensationCode condensation_routine(const Model& m, const Statement& st, std::int32_t number,
                                      std::vector<Fault>& faults);
// A group's step for one condensation formula: the echo, then the routine, or skarb past the
// token cells of a statement the pass skips; array(c) is what the group passes for coefficient c.
std::string condensation_step(const Model& m, const Statement& st, const CondensationCode& r,
                              const std::function<std::string(std::int32_t)>& array);
// <program>_condensation.h and .cpp: every condensation formula's statement routine.
std::vector<std::pair<std::string, std::string>> generate_condensation(const Model& m, std::vector<Fault>& faults);

// The routine of one compiled submatrix (its definition) and its declaration.
std::string compiled_routine(const Model& m, const Compiled& c, std::vector<Fault>& faults);
std::string compiled_declaration(const Compiled& c);
// The coefficients one compiled submatrix reads, in ascending number.
std::vector<std::int32_t> compiled_coefficients(const Model& m, const Compiled& c);
// A source of the compiled submatrix routines alone, in model order.
std::string generate_submatrices(const Model& m, std::vector<Fault>& faults);
// The catalogue frame's equation groups, one source per group with its compiled routines;
// declarations receives the groups' declarations and their table.
std::vector<std::pair<std::string, std::string>> generate_equation_groups(const Model& m, std::string& declarations,
                                                                        std::vector<Fault>& faults);

}  // namespace modelgen
