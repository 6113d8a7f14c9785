// Every kind of Command-file statement that the simulating program accepts reaches what it is
// for: one row per statement kind, run through the program on the small test models (simtoy,
// and simnewt or simextra where the statement needs what only they have). Each row gives the
// Command-file lines and the effect the run must show: a file made, not made or read, bytes a
// file holds, or a message of the routine that takes the statement (beyond the echo of the
// statement itself). Rows marked "echo" show only the message of the routine that reads the
// statement into the run's settings: the run on the test model cannot show more. fendro, the
// formula program, runs the rows of the logical files, whose names the simulating test models
// fix in their descriptions.
//
// kGaps lists rows whose statement is accepted but does not yet reach its effect; each is
// skipped, naming itself and why, until it is taken off the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

const std::map<std::string, std::string> kGaps = {};

const std::string kBase =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
    "rest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
    "cumulatively-retained endogenous y z ;\nsolution file = sim ;\nmethod = johansen ;\n";

const std::string kNewtBase =
    "file data = simnewt.har ;\nfile out = simout.har ;\nexogenous p $del_Newton ;\nrest endogenous ;\n"
    "shock p = uniform 1 ;\nsolution file = sim ;\nverbal description = simnewt test ;\n"
    "cumulatively-retained endogenous y ;\n";

// simextra is simtoy with the slots of data updated beyond its logical files.
const std::string kExtraBase = "file data = simextra.har ;\n" + kBase.substr(kBase.find("file out"));

const std::string kCompBase =
    "file data = simcomp.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
    "rest endogenous ;\nshock p = uniform 10 ;\nsolution file = sim ;\nverbal description = simcomp test ;\n"
    "method = euler ;\nsteps = 4 ;\n";

const std::string kFendroBase = "file pre = fendro_pre.har ;\nfile post = fendro_post.har ;\nfile out = fendro_out.har ;\n";

enum class Model { simtoy, simnewt, fendro, simextra, simcomp };

struct Row {
  std::string name;
  std::vector<std::pair<std::string, std::string>> change = {};  // lines of the base replaced
  std::string add = {};                                          // lines added to the base
  int rc = 0;                                               // 0, or 1 for a run that must fail
  std::vector<std::string> made = {}, absent = {}, says = {}, lacks = {};
  std::vector<std::pair<std::string, std::string>> holds = {};  // file, bytes it holds
  std::string first = {};   // lines added to the base of a first run in the same folder
  Model model = Model::simtoy;
  bool echo = false;        // only the reading routine's message shows
  bool digit_element = false;  // simtoy's region "row" renamed "2row" on its data file
  // Headers of the AVC file and their number of values: each value the mean of the same one on
  // the SLC and the UDC file.
  std::vector<std::pair<std::string, std::size_t>> averages = {};
  int first_rc = 0;  // of the first run
  struct Values {
    std::string file, header;
    std::vector<float> want;  // the last values of the header's array
  };
  std::vector<Values> values = {};
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

std::string applied(std::string cmf, const Row& r) {
  for (const auto& [from, to] : r.change) {
    const auto at = cmf.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << r.name << ": no line " << from;
      continue;
    }
    cmf.replace(at, from.size(), to);
  }
  return cmf + r.add;
}

const char kEuler[] = "method = euler ;\nsteps = 2 ;\n";
const char kGragg[] = "method = gragg ;\nsteps = 2 4 6 ;\n";
// Automatic accuracy on the Gragg run, asking for 6 figures: the first subinterval (half the
// shock) then falls short on the data.
const std::string kAuto6 = "automatic accuracy = yes ;\naccuracy figures = 6 ;\n";

std::vector<Row> rows() {
  const std::pair<std::string, std::string> euler{"method = johansen ;\n", kEuler};
  const std::pair<std::string, std::string> gragg{"method = johansen ;\n", kGragg};
  return {
      // 1-2: the Equations and Solution files.
      {.name = "EquationsFile", .add = "equations file = eqf ;\n", .made = {"eqf.eq4"}},
      {.name = "SolutionFile", .change = {{"solution file = sim ;", "solution file = other ;"}},
       .made = {"other.sl4"}, .absent = {"sim.sl4"}},
      // 3-5, 9, 11: closure and shocks.
      {.name = "Exogenous", .says = {"(All components of 'p' chosen to be exogenous.)"}},
      {.name = "Endogenous", .change = {{"exogenous p ;\nrest endogenous ;", "exogenous p y ;\nendogenous y ;"}},
       .says = {"(All components of 'y' chosen to be endogenous.)", "there are 2 exogenous and 2 endogenous"}},
      {.name = "RestExogenous", .change = {{"exogenous p ;\nrest endogenous ;", "endogenous y ;\nrest exogenous ;"}},
       .says = {"there are 2 exogenous and 2 endogenous"}},
      {.name = "Swap", .change = {{"shock p = uniform 1 ;", "shock p(\"mnfcs\") = 1 ;"}},
       .add = "swap p(\"food\") = y(\"food\") ;\n", .says = {"(Swapped 1 component(s) of 'p' and 'y'.)"}},
      {.name = "Shock", .change = {{"shock p = uniform 1 ;", "shock p(\"food\") = 2 ;"}},
       .says = {"(Total number of nonzero shocks is 1.)"}},
      // 6-8: files of an earlier run.
      {.name = "UseEquationsAndSlcFiles", .change = {{"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "use equations file eqf ;\nuse slc file sim ;\n", .says = {"'eqf.eq4'", "'sim.slc'"},
       .first = "equations file = eqf ;\n"},
      {.name = "UseBcvFile", .add = "use equations file eqf ;\nuse bcv file bcvf ;\n", .rc = 1,
       .says = {"(E-Use BCV file no longer supported)"}, .first = "equations file = eqf ;\n"},
      {.name = "TakeClosureFromSolutionFile", .change = {{"exogenous p ;\nrest endogenous ;\n", ""}, {"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "take closure from solution file sim ;\n", .says = {"'sim.sl4'"}, .first = ""},
      {.name = "ModifyClosureFromSolutionFile",
       .change = {{"exogenous p ;\nrest endogenous ;\n", ""}, {"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "modify closure from solution file sim ;\n", .says = {"'sim.sl4'"}, .first = ""},
      {.name = "UseEnvironmentFile", .change = {{"exogenous p ;\nrest endogenous ;\n", ""}, {"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "use environment file envs ;\n", .says = {"'envs.en4'"}, .first = "save environment file envs ;\n"},
      {.name = "TakeClosureFromEnvironmentFile",
       .change = {{"exogenous p ;\nrest endogenous ;\n", ""}, {"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "take closure from environment file envs ;\n", .says = {"'envs.en4'"},
       .first = "save environment file envs ;\n"},
      {.name = "ModifyClosureFromEnvironmentFile",
       .change = {{"exogenous p ;\nrest endogenous ;\n", ""}, {"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "modify closure from environment file envs ;\n", .says = {"'envs.en4'"},
       .first = "save environment file envs ;\n"},
      {.name = "UseLuFile",
       .change = {{"solution file = sim ;", "solution file = sim2 ;"}, {"exogenous p ;\n", ""}, {"rest endogenous ;\n", ""}},
       .add = "use LU file lus ;\nuse equations file eqf ;\nuse slc file sim ;\n",
       .says = {"Value of U from old LU file is"}, .first = "equations file = eqf ;\nsave LU file lus ;\n"},
      // 10, 27: results retained.
      {.name = "CumulativelyRetained",
       .change = {{"cumulatively-retained endogenous y z ;", "cumulatively-retained endogenous y(\"food\") ;"}},
       .says = {"(Real matrix with 1 rows and 1 columns written. Header 'CUMS')"}},
      {.name = "XacRetained", .change = {gragg}, .add = "extrapolation accuracy file = yes ;\nXAC-retained y ;\n",
       .made = {"sim.xac"}},
      // 12-13: pivoting and saved files.
      {.name = "HarwellParameter", .add = "Harwell parameter = 0.5 ;\n",
       .says = {"(Value of Harwell parameter U to be used is  0.50000000.)"}},
      {.name = "HarwellParameterClamped", .add = "Harwell parameter = 0.001 ;\n", .says = {" %%WARNING:  value of U must be between 0.01 and one."}},
      {.name = "SaveEnvironmentFile", .add = "save environment file envs ;\n", .made = {"envs.en4"}},
      {.name = "SaveLuFile", .add = "save LU file lus ;\n", .made = {"lus.lu4"}},
      // 14: the verbal description, on the Solution file.
      {.name = "VerbalDescription",
       .change = {{"verbal description = simtoy test ;", "verbal description = another text ;"}},
       .holds = {{"sim.sl4", "another text"}}},
      // 15-16, 44: method, steps and subintervals.
      {.name = "Method", .change = {euler}, .says = {"(Method is euler.)", "(Doing a single 2-step euler solution.)"}},
      {.name = "Steps", .change = {{"method = johansen ;", "method = euler ;\nsteps = 3 ;"}}, .says = {"[Solution method is euler. Steps = 3.]"}},
      {.name = "Subintervals", .change = {gragg}, .add = "subintervals = 2 ;\n", .says = {"(Number of subintervals is 2.)"}},
      // 17-18: solutions and updated data after each step.
      {.name = "Ssl", .change = {gragg}, .add = "SSL = all ;\n", .says = {"Subtotal 1 written to Solution file."}},
      // The intermediate versions of the updated data are kept whatever SUP says when the model
      // keeps them (simtoy's do); what shows is the check that refuses SUP with subintervals.
      {.name = "Sup", .change = {gragg}, .add = "SUP = all ;\nsubintervals = 2 ;\n", .rc = 1,
       .says = {"(E-SSL/SUP incompatible with more than one subinterval)"}},
      // 19: the Display file.
      {.name = "DisplayFile", .add = "xdisplay V ;\ndisplay file = disp ;\n", .made = {"disp"}, .absent = {"s.dis"}},
      {.name = "DisplayWidth", .add = "display width = 100 ;\n", .says = {"(Display file width set to 100.)"}, .echo = true},
      {.name = "DisplayLength", .add = "display length = 40 ;\n", .says = {"(Display file length set to 40.)"}, .echo = true},
      {.name = "DisplayDecimals", .add = "display decimals = 3 ;\n",
       .says = {"(3 figures after decimal place in display files.)"}, .echo = true},
      // 20: the Extrapolation Accuracy file.
      {.name = "ExtrapolationAccuracyFile", .change = {gragg}, .add = "extrapolation accuracy file = yes ;\n",
       .made = {"sim.xac"}},
      // 21-23: logical files.
      {.name = "File", .change = {{"file out = fendro_out.har ;", "file out = other.har ;"}}, .made = {"other.har"},
       .absent = {"fendro_out.har"}, .model = Model::fendro},
      {.name = "UpdatedFile", .change = {{"updated file data = simupd.har ;", "updated file data = upd2.har ;"}},
       .made = {"upd2.har"}, .absent = {"simupd.har"}},
      // simtoy asks for no versions between the steps: the stem names those of the calculations.
      {.name = "IntermediateFile", .change = {gragg}, .add = "intermediate file data = int.har ;\n",
       .made = {"int.har.ud5", "int.har.ud6", "int.har.ud7"}, .absent = {"simupd.ud5"}},
      // The terminal, FORMULA(INITIAL) and extra slots, on simextra. Nothing read from the terminal
      // is updated there; the intermediate versions of the extra slot take the stem given, in
      // place of the default one.
      {.name = "UpdatedTerminal", .add = "updated terminal data = ut.har ;\n", .absent = {"ut.har"},
       .says = {"%% For information only. Nothing read from the terminal is updated"}, .model = Model::simextra},
      {.name = "UpdatedFormula", .add = "SUI = yes ;\nupdated formula initial data = uf.har ;\n", .made = {"uf.har"},
       .says = {"(Opened new header file 'uf.har'.)"}, .model = Model::simextra},
      {.name = "IntermediateExtra", .change = {euler}, .add = "intermediate extra data = iex ;\n",
       .made = {"iex.ud5"}, .absent = {"s-OVXXX3.ud5"}, .model = Model::simextra},
      // 24-26: the model's identification on the Solution file.
      {.name = "Model", .add = "model = simtoy ;\nversion = 2 ;\n",
       .says = {"(Model is 'simtoy'.   Version number is 2.)"}},
      {.name = "Identifier", .add = "identifier = ident ;\n", .says = {"(Model identifier is 'ident'.)"},
       .holds = {{"sim.sl4", "ident"}}},
      // 28: the LOG file.
      {.name = "LogFile", .add = "log file = run.log ;\n", .made = {"run.log"}},
      {.name = "LogOnly", .add = "log only = run.log ;\n", .made = {"run.log"},
       .lacks = {"CHOICE OF ECONOMIC ENVIRONMENT"}, .holds = {{"run.log", "CHOICE OF ECONOMIC ENVIRONMENT"}}},
      // 29: the kind of simulation.
      {.name = "Simulation", .add = "simulation = no ;\n", .absent = {"sim.sl4", "simupd.har"}},
      // 30-43, 47-53, 59-61: program options.
      {.name = "Cpu", .add = "CPU = yes ;\n", .says = {"(Reporting CPU times.)"}, .echo = true},
      {.name = "Eaa", .add = "EAA = yes ;\n", .says = {"(Opened, as header, existing file 'sim.cdk'.)"}},
      {.name = "Nrp", .change = {euler}, .add = "NRP = yes ;\n", .says = {"(Not reusing pivots.)"}, .echo = true},
      {.name = "Neq", .add = "NEQ = yes ;\n", .absent = {"sim.sl4", "simupd.har"}},
      {.name = "Nds", .add = "xdisplay V ;\nNDS = yes ;\n", .absent = {"s.dis"}},
      {.name = "Nwr", .add = "NWR = yes ;\n", .absent = {"simout.har"}},
      {.name = "Nud", .add = "NUD = yes ;\n", .absent = {"simupd.har"}},
      {.name = "Nir", .add = "NIR = yes ;\n", .says = {"(Not doing iterative refinement of solutions.)"}, .echo = true},
      {.name = "Iz1", .add = "IZ1 = yes ;\n", .says = {"(Ignoring zero coefficients on step 1.)"}, .echo = true},
      {.name = "Kz2", .add = "KZ2 = yes ;\n", .says = {"(Keeping zero coefficients on steps 2,3 etc.)"}, .echo = true},
      {.name = "Dws", .add = "DWS = yes ;\n", .says = {"(Doing displays and writes to terminal at all steps.)"},
       .echo = true},
      {.name = "Rqf", .add = "RQF = 5 ;\n", .says = {"(Requiring 5 figures accuracy.)"}, .echo = true},
      {.name = "Twc", .add = "TWC = yes ;\n", .says = {"(Writes to the terminal will be in column order.)"},
       .echo = true},
      {.name = "Nwe", .add = "NWE = yes ;\n", .says = {"(Not warning how well equations are solved.)"}, .echo = true},
      {.name = "Nsc", .add = "NSC = yes ;\n", .rc = 1, .says = {"(E-NSC/NSE statements no longer available)"}},
      {.name = "Nse", .add = "NSE = yes ;\n", .rc = 1, .says = {"(E-NSC/NSE statements no longer available)"}},
      {.name = "Dpn", .add = "DPN = yes ;\n", .says = {"(New page will be started on display file only when needed.)"},
       .echo = true},
      {.name = "D1c", .add = "D1C = yes ;\n", .says = {"(Will display 1-dimensional arrays as columns.)"}, .echo = true},
      {.name = "Doi", .add = "DOI = yes ;\n", .says = {"(\"Identical\" row messages will be suppressed in displays.)"},
       .echo = true},
      {.name = "Nel", .add = "NEL = yes ;\n", .says = {"(No element labels will be written on text files.)"},
       .echo = true},
      {.name = "M28", .add = "M28 = yes ;\n", .says = {"(After LU decomposition by MA28A, the total number of"}},
      {.name = "Nas", .add = "NAS = yes ;\n", .says = {"(Doing no assertions.)"}, .echo = true},
      {.name = "Nwt", .add = "NWT = yes ;\n", .rc = 1, .says = {"(E-Newton variable not found)"}},
      {.name = "Sui", .add = "SUI = yes ;\n", .says = {"(Saving updated formula(initial) data.)"}, .echo = true},
      // 45-46: Auxiliary and BCV files.
      // No effect in this program: the Auxiliary files are found by the program's own full path,
      // which comes before the statement; the run reads its own files and ends well.
      {.name = "AuxiliaryFiles", .add = "Auxiliary files = nosuch ;\n",
       .says = {"(The program has completed without error.)"}, .lacks = {"nosuch.axs"}, .echo = true},
      {.name = "BcvFile", .add = "BCV file = bcvw ;\n", .rc = 1, .says = {"(E-BCV files no longer produced)"}},
      // 54-58, 78, 96: extra statements.
      {.name = "Xwrite", .add = "xwrite V to file out header \"XVV\" ;\n", .holds = {{"simout.har", "XVV"}}},
      {.name = "Xdisplay", .add = "xdisplay V ;\n", .made = {"s.dis"}},
      {.name = "Xfile", .add = "xfile (new) xf ;\nfile xf = xf.har ;\nxwrite V to file xf header \"XVV\" ;\n",
       .made = {"xf.har"}},
      {.name = "Xset", .add = "xset XS (a,b) ;\n", .says = {"Set 'XS'"}},
      {.name = "Xsubset", .add = "xset XS (food) ;\nxsubset XS is subset of COM ;\n", .says = {"'XS' as a subset of 'COM'"}},
      // 62-64: automatic accuracy.
      {.name = "AutomaticAccuracy", .add = "automatic accuracy = yes ;\n", .rc = 1,
       .says = {"(E-Johansen and auto accuracy inconsistent)"}},
      // 65-66
      {.name = "RangeTest", .add = "range test updated values = no ;\n",
       .says = {"(Will range test neither updated nor extrapolated values.)"}, .echo = true},
      {.name = "ScaleEquations", .add = "scale equations = yes ;\n",
       .says = {"(The equations will be scaled before solving.)"}, .echo = true},
      // 68-72
      {.name = "DebugOptions", .add = "debug options = 1 ;\n", .says = {"(1 debug options set.)"}},
      {.name = "LevelsResults", .add = "levels results = no ;\n",
       .says = {"(Will not put levels results on Solution file.)"}, .echo = true},
      {.name = "ClosureInformationFile", .add = "closure information file = cif ;\n", .made = {"cif"}},
      {.name = "SviFile", .add = "SVI file = svi ;\n", .made = {"svi"}},
      {.name = "StartWith", .add = "start with MMNZ = 5000 ;\n", .says = {"ALLMNZ2. Trying MMNZ=5000"}},
      // 73-77
      {.name = "Assertions", .add = "assertions = warn ;\n", .says = {"(Will only warn about assertion failures.)"},
       .echo = true},
      {.name = "Subtotal", .add = "subtotal p = subp ;\n", .holds = {{"sim.sl4", "subp"}}},
      {.name = "SlcFile", .add = "slc file = no ;\n", .absent = {"sim.slc"}},
      // 80-85
      {.name = "DuplicateHeaders", .add = "duplicate headers = keep ;\n", .says = {"A new file with them will be KEPT.)"},
       .echo = true},
      {.name = "Randomize", .add = "randomize = no ;\n", .says = {"(Not randomizing at the start.)"}, .echo = true},
      // Element names read from a file follow the KALTOR style unless the flexible one is asked
      // for: a name that begins with a digit stops the run, or passes.
      {.name = "SetElementsReadStyleKaltor", .rc = 1, .says = {"Element number 3 \"2row\" does not begin with a letter."},
       .digit_element = true},
      {.name = "SetElementsReadStyle", .add = "set elements read style = flexible ;\n", .made = {"sim.sl4"},
       .says = {"(Will check set elements read using flexible style syntax.)"},
       .digit_element = true},
      {.name = "AutoShocks", .add = "auto_shocks = no ;\n", .says = {"(Will not appply any automatic shocks.)"},
       .echo = true},
      {.name = "CvlFile", .add = "CVL file = cvl ;\n",
       .says = {"Ignoring request to write CVL file since are doing simulation."}},
      {.name = "UdcFile", .add = "UDC file = yes ;\n", .made = {"sim.udc"}},
      {.name = "AvcFile", .add = "UDC file = yes ;\nAVC file = yes ;\n", .made = {"sim.avc"},
       .says = {"(Writing Average values of all Coefficients to AVC file.)"},
       .holds = {{"sim.avc", "V             (Average values)"}}, .averages = {{"0001", 6}, {"0002", 3}}},
      // 89-106
      {.name = "StructurallySingular", .add = "structurally singular solve modified equations = yes ;\n",
       .says = {"(Will solve modified equations if structurally singular.)"}, .echo = true},
      // Every coefficient of the test models is given all its values before it is written.
      {.name = "InitialiseCoefficients", .add = "initialise coefficients = 7 ;\n",
       .says = {"(Will initialise all coefficients to 7.)"}, .echo = true},
      {.name = "ShareMemory", .add = "share_memory = yes ;\n",
       .says = {"(Opened new binary file 'sim.msk'.)", "[If memory sharing was not being used, this would be approx"}},
      {.name = "MarkowitzPivots", .add = "Markowitz pivots in MA48 = yes ;\n",
       .says = {"(Will select Markowitz pivots in MA48.)"}, .echo = true},
      {.name = "Ma48", .add = "ma48 compress = fast ;\n", .says = {"(Will do only a FEW compressions in MA48A.)"},
       .echo = true},
      {.name = "ArithmeticProblems", .add = "arithmetic problems = warn ;\n",
       .says = {"(Arithmetic problems will not be fatal.)"}, .echo = true},
      {.name = "LuDecomposeTranspose", .add = "LU decompose transpose = yes ;\n",
       .says = {"[Have formed transpose of LHS matrix.]"}},
      {.name = "Raveraz", .add = "raveraz = no ;\n", .says = {"(Will NOT do raveraz processing.)"}, .echo = true},
      {.name = "Whs", .add = "WHS = no ;\n", .says = {"(Not Writing Header arrays Sparsely.)"}, .echo = true},
      {.name = "Esh", .add = "ESH = yes ;\n", .says = {"(Echoing Sparse Header Reads and Writes.)"}, .echo = true},
      {.name = "Servants", .add = "servants = 1 ;\n",
       .says = {"%% INFORMATION. Ignoring servants statement in Command"}},
      {.name = "CondensationInformationFile", .add = "condensation information file = cnd ;\n", .made = {"cnd"}},
      {.name = "Pivots", .add = "pivots keep adding MA48 = yes ;\n", .says = {"(Will keep adding to pivot set for MA48.)"},
       .echo = true},
      {.name = "WriteHav2", .add = "WriteHAV2 = Always ;\n", .says = {"(Will always write version 2 header arrays.)"},
       .echo = true},
      // 63-64: the accuracy that automatic accuracy asks for, and the shortest subinterval.
      {.name = "AccuracyFigures", .change = {gragg}, .add = kAuto6,
       .says = {"Accuracy for subinterval 1 not sufficient - accuracy was 16.666666 percent."}},
      {.name = "AccuracyCriterion", .change = {gragg}, .add = kAuto6 + "accuracy criterion = solution ;\n",
       .says = {"Accuracy for subinterval 1 not sufficient - accuracy was 50.000000 percent."}},
      {.name = "AccuracyPercent", .change = {gragg},
       .add = kAuto6 + "accuracy criterion = solution ;\naccuracy percent = 40 ;\n",
       .says = {"Accuracy for subinterval 1 is sufficient - accuracy was 50.000000 percent."}},
      {.name = "MinimumSubintervalLength", .change = {gragg}, .add = kAuto6 + "minimum subinterval length = 0.4 ;\n",
       .says = {"Reducing subinterval length from 0.50000000 to 0.40000001."}},
      {.name = "MinimumSubintervalFailsStop", .change = {gragg},
       .add = kAuto6 + "minimum subinterval length = 0.5 ;\nminimum subinterval fails = stop ;\n", .rc = 1,
       .says = {"   minimum allowed length.", "(E-Insufficient accuracy)"}},
      {.name = "MinimumSubintervalFailsContinue", .change = {gragg},
       .add = kAuto6 + "minimum subinterval length = 0.5 ;\nminimum subinterval fails = continue ;\n",
       .says = {"Accepting these results (even though this interval not really successful)"}},
      // 67, 83: the shock and complementarity settings.
      {.name = "NoneExogenousOk",
       .add = "statements to shock variable with none exogenous are ok = yes ;\nshock y = select from 1 2 ;\n",
       .says = {"(\"Shock <x> = select from ..\" ok even if <x> has none exogenous.)",
                "%% For information only. No components of variable 'y'"}},
      {.name = "NoneExogenousRefused", .add = "shock y = select from 1 2 ;\n", .rc = 1,
       .says = {" Hence none can be chosen to be shocked."}},
      // On simcomp, whose first commodity reaches its bound within a step of the approximate run:
      // without the approximate run, the accurate one meets the state change.
      {.name = "Complementarity", .add = "complementarity do_approx_run = no ;\n", .rc = 1,
       .says = {"(Will not do approx run for complementarities.)", " %% Stopping because of state changes reported earlier.",
                "(E-Need to do approx and accurate runs)"},
       .model = Model::simcomp},
      {.name = "ComplementarityRedoSteps", .add = "complementarity redo_steps = no ;\n",
       .says = {"(Will not redo steps if state changes during approx run.)"},
       .lacks = {"(Redoing this step to change state more gradually.)"}, .model = Model::simcomp},
      {.name = "ComplementarityRedoStepsDefault", .says = {"(Redoing this step to change state more gradually.)"},
       .model = Model::simcomp},
      {.name = "ComplementarityStepsApproxRun", .add = "complementarity steps_approx_run = 2 ;\n",
       .says = {"===> Beginning approximate complementarity run (2-step Euler)."}, .model = Model::simcomp},
      // The step that meets the bound is redone shorter, to just past the state change; at least
      // half the step when the smallest fraction is 0.5.
      {.name = "ComplementarityRedoStepMinFraction", .add = "complementarity redo_step_min_fraction = 0.5 ;\n",
       .says = {"Will have done 0.37500000 by the end of this (redone) step."}, .model = Model::simcomp},
      {.name = "ComplementarityDoAccRun", .add = "complementarity do_acc_run = no ;\n",
       .says = {"(Will not do accurate run for complementarities.)"},
       .lacks = {"===> Beginning accurate complementarity calculation."}, .model = Model::simcomp},
      {.name = "ComplementarityReportStateChanges", .add = "complementarity report_state_changes = no ;\n",
       .says = {"(Not reporting state changes for complementarities.)"}, .model = Model::simcomp, .echo = true},
      {.name = "ComplementaritySubtotals", .add = "complementarity subtotals = approx ;\n",
       .says = {"(Subtotals will be calculated on approximate run.)"}, .model = Model::simcomp, .echo = true},
      // The approximate solution becomes subtotal 1 on the Solution file; the step that meets the
      // bound is redone from the subtotal column it kept.
      {.name = "ComplementarityApproxAsSubtot", .add = "complementarity approx_as_subtot = yes ;\n",
       .says = {"  SUBTOTAL NUMBER 1 will be the cumulative\n     solution from the approximate run.",
                "(Redoing this step to change state more gradually.)"},
       .lacks = {"E-Expect Current step subtotals work file (CSTSUN) to be open"},
       .holds = {{"sim.sl4", "Cumulative solution from approximate run"}}, .model = Model::simcomp},
      {.name = "ComplementarityTolerance", .add = "complementarity tolerance = abc ;\n", .rc = 1,
       .says = {" Expected real value for complementarity tolerance", "(E-real value complementarity tolerance not valid)"},
       .model = Model::simcomp},
      {.name = "ComplementarityVariableTolerance",
       .add = "complementarity tolerance = 0.1 ;\ncomplementarity variable_tolerance = 0.2 ;\n", .rc = 1,
       .says = {"Complementarity variable_tolerance has already been set.", "(E-conflict in setting complementarity tolerance)"},
       .model = Model::simcomp},
      {.name = "ComplementarityExpressionTolerance", .add = "complementarity expression_tolerance = abc ;\n", .rc = 1,
       .says = {"(E-real value complementarity tolerance not valid)"}, .model = Model::simcomp},
      {.name = "ComplementarityStateBoundError",
       .add = "complementarity do_approx_run = no ;\ncomplementarity state/bound_error = warn ;\n",
       .says = {"(State/bound errors for complementarities will not be fatal.)", "(There were         1 warnings.)"},
       .lacks = {"(E-Need to do approx and accurate runs)"}, .model = Model::simcomp},
      // 73: the check-on-read choices.
      {.name = "CheckOnRead", .add = "check-on-read exact = warn ;\n", .rc = 1,
       .says = {" %% The statement \"check-on-read exact = warn ;\" is not allowed.",
                "(E-Unexpected check-on-read statement)"}},
      // 74, 79, 88: additional, target and levels shocks. p has no levels values: the levels
      // shock reaches the routine that looks for them.
      {.name = "Ashock", .add = "ashock p = uniform 1 ;\n",
       .says = {"(All components of 'p' chosen to be \"ashocked\".)", "   variable \"p\" is 2.0000000.)"}},
      {.name = "Tshock", .add = "tshock p = uniform 1 ;\n",
       .says = {"(Target shock of 1.0000000 for component number 1 of"}},
      {.name = "LevelsShockChange", .change = {{"shock p = uniform 1 ;", "change p = uniform 1 ;"}}, .rc = 1,
       .says = {"Hence the corresponding \"change\" statement is not allowed.", "(E-Values of coeff not available)"}},
      {.name = "LevelsShockFinalLevel", .change = {{"shock p = uniform 1 ;", "final_level p = uniform 1 ;"}},
       .rc = 1, .says = {"Hence the corresponding \"final_level\" statement is not allowed."}},
      {.name = "LevelsShockPercentChange", .change = {{"shock p = uniform 1 ;", "percent_change p = uniform 1 ;"}},
       .rc = 1, .says = {"Hence the corresponding \"percent_change\" statement is not allowed."}},
      // 78, 96: extra statements.
      {.name = "Xtransfer", .add = "xfile (new) xf ;\nfile xf = xf.har ;\nxtransfer \"VVAL\" from file data to file xf ;\n",
       .says = {"Transferring \"VVAL\" from file 'data' to file 'xf'"}, .holds = {{"xf.har", "VVAL"}}},
      {.name = "Xraveraz", .add = "xraveraz (begin) ;\nxwrite V to file out header \"XVV\" ;\nxraveraz (end) ;\n",
       .says = {"---> Starting the Post-sim Job"}, .holds = {{"simout.har", "XVV"}}},
      // 29, 105: closure analysis, of a closure or of a policy closure against its base. Both
      // end with the Solution file of the analysis. p, shocked in both closures, is marked 333
      // on the policy analysis's Solution file.
      {.name = "SimulationAnalyseClosure", .add = "simulation = analyse-closure ;\n", .rc = 1,
       .says = {" %% Have now completed the \"simulation = analyse-closure ;\" case.",
                "(E-Solution contains closure and zero endogenous values)"},
       .holds = {{"sim.sl4", "ANCL"}}},
      // Without a shock statement the analysis puts in one zero shock.
      {.name = "SimulationAnalyseClosureNoShocks", .change = {{"shock p = uniform 1 ;\n", ""}},
       .add = "simulation = analyse-closure ;\n", .rc = 1,
       .says = {"\n  [No shock statements so put in one shock of zero.]\n  \n",
                " %% Have now completed the \"simulation = analyse-closure ;\" case."},
       .lacks = {"E-No shock statements"}},
      {.name = "BaseAnalyseClosureFile", .change = {{"solution file = sim ;", "solution file = sim2 ;"}},
       .add = "simulation = policy-closure-analyse ;\nbase analyse-closure file = sim ;\n", .rc = 1,
       .says = {"(Opened, as binary, existing file 'sim.sl4'.)",
                " %% Have now completed the \"simulation = policy-closure-analyse ;\" case."},
       .first = "simulation = analyse-closure ;\n", .first_rc = 1, .values = {{"sim2.sl4", "SHOC", {333.0f, 333.0f}}}},
      {.name = "BaseAnalyseClosureFileMissing",
       .add = "simulation = policy-closure-analyse ;\nbase analyse-closure file = nosuch ;\n", .rc = 1,
       .says = {"(E-Cannot open Base analyse-closure file)"}},
      // Newton's method on simnewt.
      {.name = "NewtonShock", .add = "method = newton ;\nsteps = 2 ;\nNewton shock = no ;\n",
       .says = {"(Usual shocks for each euler step.)"},
       .model = Model::simnewt},
      {.name = "ReportNewtonErrors", .add = "method = newton ;\nsteps = 2 ;\nreport Newton errors = all ;\n",
       .says = {"(Report Newton errors at all stages)"}, .model = Model::simnewt},
      {.name = "NewtonStepsPerEuler", .add = "method = newton ;\nsteps = 2 ;\nNewton steps-per-euler = 3 ;\n",
       .says = {"(Each euler step followed by 3 newton corrections,", "pass number 1 of a 5-pass simulation."},
       .model = Model::simnewt},
      {.name = "NewtonExtraStepsAtEnd", .add = "method = newton ;\nsteps = 2 ;\nNewton extra-steps-at-end = 2 ;\n",
       .says = {"(Newton extra-steps-at-end set at 2.)", "pass number 4 of a 8-pass simulation."},
       .model = Model::simnewt},
      // The error terms of simnewt's two rows are 0.25 and 0.5: only the larger is listed.
      {.name = "ReportNewtonMinError",
       .add = "method = newton ;\nsteps = 2 ;\nreport Newton errors = all ;\nreport Newton min_error = 0.3 ;\n",
       .says = {"(Will only report equations where Newton residual exceeds 0.30000001.)",
                "Newton error = 0.50000000 in equation E_y(mnfcs)."},
       .lacks = {"Newton error = 0.25000000 in equation E_y(food)."}, .model = Model::simnewt},
  };
}

class StatementEffects : public SimtoyProgram, public ::testing::WithParamInterface<Row> {};

TEST_P(StatementEffects, ReachesItsEffect) {
  const Row& r = GetParam();
  if (const auto g = kGaps.find(r.name); g != kGaps.end()) GTEST_SKIP() << r.name << " is a known gap: " << g->second;
  struct Program {
    std::string base, data, program, dir;
  };
  const std::map<Model, Program> programs = {
      {Model::simtoy, {kBase, "simtoy.har", ORVANTA_SIMTOY, SIMTOY_DIR}},
      {Model::simnewt, {kNewtBase, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR}},
      {Model::fendro, {kFendroBase, "fendro_pre.har", ORVANTA_FENDRO, FENDRO_DATA_DIR}},
      {Model::simextra, {kExtraBase, "simextra.har", ORVANTA_SIMEXTRA, SIMEXTRA_DIR}},
      {Model::simcomp, {kCompBase, "simcomp.har", ORVANTA_SIMCOMP, SIMCOMP_DIR}}};
  const Program& p = programs.at(r.model);
  const bool fendro = r.model == Model::fendro;
  const std::string &base = p.base, &data = p.data, &program = p.program, &dir = p.dir;
  if (fendro) {
    fs::create_directories("run");
    fs::copy_file(fs::path(FENDRO_DATA_DIR) / "fendro_post.har", fs::path("run") / "fendro_post.har",
                  fs::copy_options::overwrite_existing);
  }
  if (!r.first.empty() || r.name == "TakeClosureFromSolutionFile" || r.name == "ModifyClosureFromSolutionFile") {
    const Outcome f = run_in("run", base + r.first, {"-cmf", "s.cmf"}, data, program, dir);
    ASSERT_EQ(f.rc, r.first_rc) << f.out;
  }
  std::string datadir = dir;
  if (r.digit_element) {
    std::string b = text_of(fs::path(dir) / data);
    const std::string from = "row         ", to = "2row        ";
    for (auto at = b.find(from); at != std::string::npos; at = b.find(from, at + 1)) b.replace(at, from.size(), to);
    fs::create_directories("data");
    std::ofstream(fs::path("data") / data, std::ios::binary) << b;
    datadir = "data";
  }
  const Outcome o = run_in("run", applied(base, r), {"-cmf", "s.cmf"}, data, program, fs::absolute(datadir).string());
  EXPECT_EQ(o.rc, r.rc) << o.out;
  for (const auto& f : r.made) EXPECT_TRUE(fs::exists(fs::path("run") / f)) << f << " not made\n" << o.out;
  for (const auto& f : r.absent) EXPECT_FALSE(fs::exists(fs::path("run") / f)) << f << " made\n" << o.out;
  for (const auto& t : r.says) EXPECT_NE(o.out.find(t), std::string::npos) << "no \"" << t << "\"\n" << o.out;
  for (const auto& t : r.lacks) EXPECT_EQ(o.out.find(t), std::string::npos) << "\"" << t << "\"\n" << o.out;
  for (const auto& [f, bytes] : r.holds)
    EXPECT_NE(text_of(fs::path("run") / f).find(bytes), std::string::npos) << f << " lacks " << bytes;
  for (const auto& v : r.values)
    EXPECT_EQ(header_values(fs::path("run") / v.file, v.header, v.want.size()), v.want) << v.file << " " << v.header;
  for (const auto& [h, n] : r.averages) {
    const auto avc = header_values(fs::path("run") / "sim.avc", h, n);
    const auto pre = header_values(fs::path("run") / "sim.slc", h, n);
    const auto post = header_values(fs::path("run") / "sim.udc", h, n);
    ASSERT_EQ(avc.size(), n);
    ASSERT_EQ(pre.size(), n);
    ASSERT_EQ(post.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_EQ(avc[k], static_cast<float>((static_cast<double>(pre[k]) + post[k]) / 2.0)) << h << " value " << k;
      EXPECT_NE(pre[k], post[k]) << h << " value " << k << ": the simulation changes it";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StatementEffects, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& i) { return i.param.name; });

}  // namespace
