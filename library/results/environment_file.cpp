/*
 * Saves a model's closure (its identity, variables and their exogenous and endogenous components),
 * reads it back, and settles the pivoting parameter U. pnesv takes the user's choice from parsed
 * Command-file statements or from prompts, opens each chosen file, writes the leading records and
 * calls wren4 for the closure; rden4 reads the same items back under the same headers. pnusp takes
 * U from an old LU file, a statement, a default or a prompt. Status travels in errmes: later steps
 * run only while it holds no failure, and a failing routine hands it on through peret.
 */
#include "results/environment_file.h"

#include <cmath>
#include <vector>

#include "cmdfile/statement_values.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/component_lists_writing.h"
#include "results/variable_headers.h"
#include "results/write_types.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/prompted_names.h"
#include "utilities/strings.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"
#include "utilities/file_names.h"

namespace {

// Blanks at the ends and letter case are ignored, so "Base " and "BASE" match. pnesv relies on
// this to keep a modified Environment file from being saved under the name of its source.
bool same_nocase(std::string_view a, std::string_view b) {
  const std::string x = trim(a), y = trim(b);
  if (x.size() != y.size()) return false;
  // The casts matter: tolower is undefined for a negative char value, which an accented letter can
  // have.
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
      return false;
  return true;
}

// A name with its quotes and the given suffix taken off.
std::string without_suffix(std::string_view name, std::string_view suffix, std::string& errmes) {
  // An empty name becomes one blank before ovomsf works on it, and the final trim makes it empty
  // again. A failure stays in errmes, so the caller must test that before using the result.
  std::string s = pad(name, std::max<std::size_t>(name.size(), 1));
  ovomsf(s, suffix, errmes);
  return trim(s);
}

// "<cmf>" in a name stands for the Command file's name without ".cmf".
std::string replace_cmf(std::string name) {
  // With the Command file "runs/sim1.CMF", the name "<cmf>-lu" becomes "runs/sim1-lu". If the
  // Command file's name does not end in ".cmf", in upper or lower case, the name comes back
  // unchanged.
  const std::string cmf = trim(ovbas1::cmdfil);
  // This test must come before the subtraction below: for a shorter name size() - 4 would wrap to
  // a huge value and substr would throw.
  if (cmf.size() < 4) return name;
  std::string tail = cmf.substr(cmf.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (tail != ".cmf") return name;
  const std::string stem = cmf.substr(0, cmf.size() - 4);
  // The search runs on a lower-case copy so that "<CMF>" is found too. Both strings receive each
  // replacement, which keeps a position found in one valid in the other.
  std::string lower = name;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at; (at = lower.find("<cmf>")) != std::string::npos;) {
    name.replace(at, 5, stem);
    lower.replace(at, 5, stem);
  }
  return name;
}

}  // namespace

// The variable count n is passed both as the declared size and as the number in use, so names,
// ncp, excmp and endcmp must hold n entries. dimlist is the declared size of both component lists,
// while texlst and tndlst say how much of each is used. The two unnamed integers have no effect.
void wren4(std::int32_t iunit, std::string_view model, std::int32_t vers, std::string_view modid,
           std::int32_t n, std::span<const std::string> names, std::span<const std::int32_t> ncp,
           std::span<const std::int32_t> excmp, std::span<const std::int32_t> endcmp,
           std::int32_t dimlist, std::int32_t texlst, std::span<const std::int32_t> exlst,
           std::int32_t tndlst, std::span<const std::int32_t> endlst, std::int32_t, std::int32_t,
           std::string& errmes) {
  constexpr std::string_view me = "WREN4";
  const std::string& wt = ovbas1::programenvfilewritetype;
  wmodel(iunit, wt, model, vers, modid, errmes);
  if (!failed(errmes)) wrvars(iunit, wt, "?", n, n, names, ncp, errmes);
  if (!failed(errmes)) wrptr(iunit, "OREX", wt, "Exogenous components", n, n, excmp, texlst, dimlist, exlst, errmes);
  if (!failed(errmes)) wrptr(iunit, "ORND", wt, "Endogenous components", n, n, endcmp, tndlst, dimlist, endlst, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// The storage form is found from the file itself, so a caller need not know how it was written.
// dim and dimlist are the sizes of the caller's arrays; their names go along to the reading
// routines.
void rden4(std::int32_t iunit, std::string& model, std::int32_t& vers, std::string& modid,
           std::int32_t dim, std::string_view dimname, std::int32_t& n,
           std::span<std::string> names, std::span<std::int32_t> ncp, std::int32_t& maxncp,
           std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t dimlist,
           std::string_view dimlistname, std::int32_t& texlst, std::span<std::int32_t> exlst,
           std::int32_t& tndlst, std::span<std::int32_t> endlst, bool print,
           std::string& errmes) {
  constexpr std::string_view me = "RDEN4";
  std::string wt(2, ' ');
  ovflwt("rd", iunit, wt, errmes);
  if (!failed(errmes)) rmodel(iunit, true, wt, model, vers, modid, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (print) {
    ovto(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", errmes);
    if (!failed(errmes)) tmodel(0, model, vers, modid, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  rdvars(iunit, true, wt, dim, dimname, maxncp, n, names, ncp, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // A warning from the exogenous read is moved out of errmes, leaving it empty for the endogenous
  // read. Without this the first warning could be mistaken for the result of the second step.
  std::string w1, w2;
  rptrd(iunit, "OREX", true, wt, n, ncp, excmp, texlst, dimlist, dimlistname, exlst, errmes);
  if (warned(errmes)) w1.swap(errmes);
  if (failed(errmes)) return peret(me, errmes);
  rptrd(iunit, "ORND", true, wt, n, ncp, endcmp, tndlst, dimlist, dimlistname, endlst, errmes);
  if (warned(errmes)) w2.swap(errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Just one warning can be returned, and the exogenous one takes precedence when both reads gave
  // one.
  if (!w1.empty()) errmes = w1;
  else if (!w2.empty()) errmes = w2;
}

// cmd is reset first, so nothing from an earlier call survives when a statement is absent. The
// names are stored trimmed, because cval is a blank-filled buffer; ival and rval are there because
// cmpsc takes them.
void pnesv_statements(SaveStatements& cmd, std::string& errmes) {
  cmd = SaveStatements{};
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string cval(512, ' ');
  cmpsc("save environment file", 'c', 4, found, cval, ival, rval, errmes);
  if (failed(errmes)) return peret("PNESV", errmes);
  cmd.env = found != 0;
  if (cmd.env) cmd.envname = trim(cval);
  cmpsc("save lu file", 'c', 4, found, cval, ival, rval, errmes);
  if (failed(errmes)) return peret("PNESV", errmes);
  cmd.lu = found != 0;
  if (cmd.lu) cmd.luname = trim(cval);
}

// The value is copied as found, with no range test; pnusp does that later, including the test for
// NaN.
void pnusp_statement(HarwellStatement& cmd, std::string& errmes) {
  cmd = HarwellStatement{};
  std::int32_t found = 0, ival = 0;
  float rval = 0.0f;
  std::string cval(512, ' ');
  cmpsc("harwell parameter =", 'r', 4, found, cval, ival, rval, errmes);
  if (failed(errmes)) return peret("PNUSP", errmes);
  cmd.given = found != 0;
  if (cmd.given) cmd.value = rval;
}

// On return fileopen tells whether iunit is still connected to a file. That is so only after an LU
// file has been started; a saved Environment file is already closed, and then iunit no longer
// refers to an open file.
void pnesv(bool luinuse, bool simulation, std::int32_t& iunit, bool transpose,
           std::string_view progid, std::string_view model, std::int32_t vers,
           std::string_view modid, std::int32_t numcvc, std::span<const std::string> cvcnam,
           std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> excmp,
           std::span<const std::int32_t> endcmp, std::int32_t mmlist, std::int32_t texlst,
           std::span<const std::int32_t> exlst, std::int32_t tndlst,
           std::span<const std::int32_t> endlst, bool& fileopen, std::string_view oldenvname,
           bool modify, const SaveStatements& cmd, std::string& errmes) {
  constexpr std::string_view me = "PNESV";
  fileopen = false;
  std::string envsuf, lusuf;
  std::int32_t sl = 0;
  ovsuf("env", envsuf, sl, errmes);
  if (!failed(errmes)) ovsuf("lu", lusuf, sl, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t withcmf = 0;
  ovcmdf(withcmf, errmes);
  if (failed(errmes)) return peret(me, errmes);

  bool saveenv = false, savelu = false;
  std::string envname, luname;
  if (withcmf) {
    if (cmd.env) {
      envname = without_suffix(cmd.envname, envsuf, errmes);
      if (failed(errmes)) return peret(me, errmes);
      // Suffixes are removed from both names before they are compared, so a name given with its
      // suffix still matches the same name given without it.
      if (modify) {
        const std::string old = without_suffix(oldenvname, envsuf, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (same_nocase(envname, old)) {
          ovtog('t', 0, R"(\n \%\% Cannot save a new Environment file with same name%t)", R"(\x)", R"(\x)",
                " as the old Environment file being modified.", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
          return raise_error(me, "E-Modify/Save Environment file must not have same name", errmes);
        }
      }
      saveenv = true;
    }
    if (cmd.lu) {
      // These three refusals are the same conditions under which the prompt further down leaves
      // out the LU choices, so both routes allow an LU file in the same cases.
      if (luinuse) {
        ovto(R"(\n Cannot save an LU file when are using one.)", errmes);
        return raise_error(me, "E-Cannot save LU file if using one", errmes);
      }
      if (!simulation) {
        ovto(R"(\n Cannot save an LU file when are not doing a simulation.)", errmes);
        return raise_error(me, "E-Cannot save LU file when no sim", errmes);
      }
      if (transpose) {
        ovto1(R"(\n Cannot save an LU file when are LU decomposing %t.)", "transpose of LHS Matrix", 0, errmes);
        return raise_error(me, "E-Cannot save LU file when LU decompose transpose", errmes);
      }
      luname = without_suffix(cmd.luname, lusuf, errmes);
      if (failed(errmes)) return peret(me, errmes);
      luname = replace_cmf(luname);
      savelu = true;
    }
  } else {
    char ans = ' ';
    // Only the Environment file is offered here, since an LU file needs a simulation, no LU file
    // already in use and no transpose. The allowed answers therefore lack 'l' and 'b'.
    if (luinuse || !simulation || transpose) {
      ovto(R"(\n  Do you wish to save an Environment file  [e] or not [N]?)", errmes);
      if (!failed(errmes)) ansck(ans, " en", errmes);
    } else {
      std::int32_t full = 0;
      ovfprt(full, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (full) {
        for (std::string_view line :
             {R"(\n  Do you wish to save an )", R"(  LU file                     [l])",
              R"(\n  or an Environment file      [e])", R"(  or both of these            [b])",
              R"(\n  or neither of these?        [N] (the default))"})
          if (!failed(errmes)) ovto(line, errmes);
      } else {
        ovto(R"(\n  Save E(nvironment file) L(U file) B(oth) N(one:default) ?)", errmes);
      }
      if (!failed(errmes)) ansck(ans, " lebn", errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    // Any answer other than these letters, such as 'n' or a blank, leaves both flags false and
    // nothing is saved.
    saveenv = ans == 'e' || ans == 'b';
    savelu = ans == 'l' || ans == 'b';
  }
  if (!saveenv && !savelu) return;

  const std::string& wt = ovbas1::programenvfilewritetype;
  // The Environment file comes first and the LU file second. When both are wanted, iunit and
  // fileopen thus end up describing the LU file, the one the caller still needs open.
  for (int pass = 0; pass < 2; ++pass) {
    const bool env = pass == 0;
    if (env ? !saveenv : !savelu) continue;
    // The unit number is cleared and requested afresh for each file, so the second pass does not
    // reuse the number of the first.
    iunit = 0;
    ovunit("new", iunit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::string name;
    std::int32_t opened = 0;
    if (withcmf) {
      ovto(" ", errmes);
      if (!failed(errmes))
        opflps(iunit, "new", "unformatted", env ? envname : luname, env ? envsuf : lusuf, name, opened, errmes);
    } else {
      ovto(env ? R"(\n  NAME OF ENVIRONMENT FILE TO BE SAVED)" : R"(\n  NAME OF LU FILE TO BE SAVED)", errmes);
      if (!failed(errmes))
        ovto(env ? R"(  ------------------------------------)" : R"(  ---------------------------)", errmes);
      if (!failed(errmes)) opapps(iunit, "new", "unformatted", env ? envsuf : lusuf, name, opened, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    // Set as soon as the open succeeds; from here every failure path must either close the file or
    // reset this flag.
    fileopen = true;
    ovbas1::setovishafile(iunit, wt == "ha" ? 1 : 0, errmes);
    // ovflwt needs a string it may change, while wt refers to a constant, so it gets a copy.
    std::string w = wt;
    const std::int32_t one[1] = {1};
    if (!failed(errmes)) wrcref(iunit, progid, wt == "4b" ? "unformatted" : "header", errmes);
    if (!failed(errmes)) ovflwt("wr", iunit, w, errmes);
    if (!failed(errmes))
      putiv(iunit, "XXVN", one, 1, 1, 1, 1,
            pad(env ? "Environment file Version number" : "LU file Version number", 70), errmes);
    if (!failed(errmes))
      wren4(iunit, model, vers, modid, numcvc, cvcnam, cvcncp, excmp, endcmp, mmlist, texlst, exlst, tndlst, endlst, 0,
            0, errmes);
    if (failed(errmes)) {
      // A file left half-written would pass for a saved closure.
      quiet_status q;
      // The separate status keeps the result of the close from replacing the error in errmes that
      // is about to be returned.
      clfile(iunit, "delete", q);
      fileopen = false;
      return peret(me, errmes);
    }
    // The LU file is left open on purpose: only the closure at its head has been written so far.
    if (env) {
      oviefn(0, iunit, " Saved Environment file", errmes);
      if (!failed(errmes)) clfile(iunit, "keep", errmes);
      fileopen = false;
      if (failed(errmes)) return peret(me, errmes);
    }
  }
}

// U from an old LU file, a statement or a prompt goes through the range test below; only the
// built-in default of 0.1 skips it.
void pnusp(bool luinuse, std::int32_t luunit, float& u, const HarwellStatement& cmd,
           std::string& errmes) {
  constexpr std::string_view me = "PNUSP";
  bool check = true;
  if (luinuse) {
    std::string wt(2, ' ');
    ovflwt("rd", luunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (wt == "4b") {
      // In this form the record after the UVAL header holds four characters of lead and then U as
      // a 32-bit real. The lead has to be read to reach U, but its content is not tested.
      std::string buf(4, ' ');
      posfil(luunit, "UVAL", buf, errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::vector<std::uint8_t> rec;
      std::string iomsg;
      int ios = platform::unit_read_record(luunit, rec, iomsg);
      if (ios == platform::iostat_eof) {
        oveofe(luunit, errmes);
        return peretm(me, errmes);
      }
      platform::RecordReader rd(rec);
      std::string lead;
      if (ios == 0) ios = rd.get_text(lead, 4);
      if (ios == 0) ios = rd.get_f32(u);
      if (ios != 0) {
        ovrerr(luunit, ios, iomsg, errmes);
        return peretm(me, errmes);
      }
    } else {
      float v[1] = {0.0f};
      std::string ln(70, ' ');
      getrmc(luunit, "UVAL", v, 1, 1, 1, 1, ln, errmes);
      if (failed(errmes)) return peret(me, errmes);
      u = v[0];
    }
    ovto2r(R"(\n Value of U from old LU file is %r)", R"(\x)", " ", " ", u, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    std::int32_t withcmf = 0;
    ovcmdf(withcmf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (withcmf) {
      if (cmd.given) {
        u = cmd.value;
      } else {
        // With a Command file in use nobody is prompted, so a missing statement yields this
        // default.
        u = 0.1f;
        check = false;
      }
    } else {
      ovto1(R"(\n  Type in the value of the Harwell parameter %s.)", "for the sparse matrix routines", 0, errmes);
      if (!failed(errmes)) ovto("  (It must be between zero and one.)", errmes);
      if (!failed(errmes)) ovinrl(u, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  std::string warning;
  if (check) {
    // A value that is not a number would pass both comparisons and reach the factorisation.
    if (std::isnan(u)) return raise_error(me, "E-U must be between 0.01 and one", errmes);
    // The limits themselves are accepted. A value of 0.005 becomes 0.01 and 1.5 becomes 1; both
    // give the warning and the run goes on.
    if (u < 0.01f || u > 1.0f) {
      u = u < 0.01f ? 0.01f : 1.0f;
      ovto(R"( \%\%WARNING:  value of U must be between 0.01 and one.)", errmes);
      if (failed(errmes)) return peret(me, errmes);
      ovwrn("in", 1);
      // The warning is held back until the last message is out, because that call uses errmes for
      // its own status.
      warning = "W-U must be between 0.01 and one";
    }
  }
  ovto2r(R"(\n (Value of Harwell parameter U to be used is  %r.))", R"(\x)", " ", " ", u, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!warning.empty()) errmes = warning;
}
