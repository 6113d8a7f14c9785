/*
 * Holds the statement forms of the Command file as one table and hands out a copy fitted to the
 * release and the debug setting. kgtmpl copies the table and then writes variants over single
 * entries by fixed index, so the order of the table must be kept. In the notation cmmat reads, "|"
 * parts the alternatives of a word, and "*" or "..." accepts what is given.
 */
#include "cmdfile/templates.h"

#include <array>
#include <string_view>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/kgdebg.h"
#include "utilities/fixed_text.h"

namespace {

// A missing comma joins two neighbouring strings into one entry and leaves the last of the 106
// empty, with no compile error. The complementarity entry is joined from three pieces on purpose
// and has 215 characters. cmmat takes a shortened word if it begins just one alternative: in
// "updated file|terminal|formula" the word "fo" is enough, but "f" fits two.
constexpr std::array<std::string_view, 106> current = {
    "equations file = * ;",
    "solution file = * ;",
    "exogenous ... ;",
    "endogenous ... ;",
    "rest exogenous|endogenous ;",
    "use environment|lu|equations|slc|bcv file * ;",
    "take closure from environment|lu|solution file * ;",
    "modify closure from environment|lu|solution file * ;",
    "swap ... ;",
    "cumulatively-retained endogenous ... ;",
    "shock ... ;",
    "Harwell parameter = * ;",
    "save environment|LU file * ;",
    "verbal description = ... ;",
    "method = johansen|euler|midpoint|GRAGG|newton ;",
    "steps = ... ;",
    "SSL = NONE|all|last ;",
    "SUP = NONE|all|last ;",
    "display file|width|length|decimals = * ;",
    "extrapolation accuracy file = yes|NO ;",
    "file * = * ;",
    "updated file|terminal|formula ... ;",
    "intermediate file|extra * = * ;",
    "model = * ;",
    "version = * ;",
    "identifier = ... ;",
    "XAC-retained ... ;",
    "log file|only = * ;",
    "simulation = YES|no|analyse-closure|policy-closure-analyse ;",
    "CPU = yes|NO ;",
    "EAA = yes|NO ;",
    "NRP = yes|NO ;",
    "NEQ = yes|NO ;",
    "NDS = yes|NO ;",
    "NWR = yes|NO ;",
    "NUD = yes|NO ;",
    "NIR = yes|NO ;",
    "IZ1 = yes|NO ;",
    "KZ2 = yes|NO ;",
    "DWS = yes|NO ;",
    "RQF = * ;",
    "TWC = yes|NO ;",
    "NWE = yes|NO ;",
    "subintervals = * ;",
    "Auxiliary files = * ;",
    "BCV file = * ;",
    "NSC = yes|NO ;",
    "DPN = yes|NO ;",
    "D1C = yes|NO ;",
    "DOI = yes|NO ;",
    "NEL = yes|NO ;",
    "NSE = yes|NO ;",
    "M28 = yes|NO ;",
    "xwrite ... ;",
    "xdisplay ... ;",
    "xfile ... ;",
    "xset ... ;",
    "xsubset ... ;",
    "NAS = yes|NO ;",
    "NWT = yes|NO ;",
    "SUI = yes|NO ;",
    "automatic accuracy = yes|NO ;",
    "accuracy figures|percent|criterion = * ;",
    "minimum subinterval length|fails = * ;",
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",
    "scale equations = yes|NO ;",
    "statements to shock variable with none exogenous are ok = yes|NO ;",
    "debug options = ... ;",
    "levels results = YES|no ;",
    "closure information file = * ;",
    "SVI file = * ;",
    "start with * = * ;",
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",
    "ashock ... ;",
    "assertions = YES|no|warn ;",
    "subtotal ... ;",
    "slc file|system_coefficients = YES|no ;",
    "xtransfer ... ;",
    "tshock ... ;",
    "duplicate headers = DELETE|keep|warn|ignore ;",
    "randomize = YES|no ;",
    "set elements read style = KALTOR|flexible ;",
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|"
    "redo_step_min_fraction|state/bound_error|do_acc_run|approx_as_subtot|subtotals|tolerance|"
    "expression_tolerance|variable_tolerance = ... ;",
    "auto_shocks = YES|no ;",
    "CVL file|system_coefficients = * ;",
    "UDC file = * ;",
    "AVC file = * ;",
    "final_level|change|percent_change|tfinal_level|achange|tchange|apercent_change|"
    "tpercent_change ... ;",
    "structurally singular solve modified equations = yes|NO ;",
    "initialise|initialize coefficients = * ;",
    "share_memory ... ;",
    "Markowitz pivots in MA48 = yes|NO ;",
    "ma48 use_original|compress|increase_mmnz = yes|no|few|slow|medium|fast|veryfast ;",
    "Newton shock|steps-per-euler|extra-steps-at-end = * ;",
    "report Newton errors|min_error = * ;",
    "xraveraz ... ;",
    "arithmetic problems = fatal|warn ;",
    "LU decompose transpose = yes|NO ;",
    "raveraz = YES|no ;",
    "WHS = YES|no ;",
    "ESH = yes|NO ;",
    "servants = no|1|2 ;",
    "condensation information file = * ;",
    "pivots ... ;",
    "base analyse-closure file = * ;",
    "WriteHAV2 = Never|Always|IfNeeded ;",
};

// Where the older release and the debug form differ from the table above (1-based numbers).
constexpr std::string_view older_simulation = "simulation = YES|no|analyse-closure ;";
// Spells out the words that the current entry covers with "...".
constexpr std::string_view older_xtransfer = "xtransfer * from file * to updated|file * ;";
// Repeats the table's method entry with "path" added, so a new method has to go into both.
constexpr std::string_view method_with_path =
    "method = johansen|euler|midpoint|GRAGG|newton|path ;";

}  // namespace

void kgtmpl(std::vector<std::string>& templates) {
  const bool older = ovcm::olderrelease != 0;
  // The older release takes the first 104 entries, which drops "base analyse-closure file" and
  // "WriteHAV2". An entry put in earlier would push "pivots" out of that list.
  const std::size_t n = older ? 104 : current.size();
  // Emptied first, so a second call gives the same list and not a longer one.
  templates.clear();
  for (std::size_t k = 0; k < n; ++k) templates.push_back(pad(current[k], 256));
  if (older) {
    // Indexes count from 0: 28 is template 29, simulation, and 77 is template 78, xtransfer. An
    // entry inserted at the front would move "log file" to 28, and it would be overwritten
    // instead.
    templates[28] = pad(older_simulation, 256);
    templates[77] = pad(older_xtransfer, 256);
  }
  // Debug option 130: accept the method "path".
  if (kgdebg::DEBG(130) != 0) templates[14] = pad(method_with_path, 256);
}
