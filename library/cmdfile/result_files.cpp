/*
 * Opens the result and work files of a model program's run and writes their first headers. kgunits
 * takes the unit numbers, which kgorfl needs, and kgorfl then goes through the Equations file, the
 * Solution file, the coefficient files, the copied history and the work files in that order. The
 * stages share the settings, the KgRunFiles record and the unit and open-flag words, and later
 * names are built on the stem that the Solution file stage leaves. A stage returns false once
 * errmes is set, which ends the sequence. Separately, kg_keep_cmf_inputs notes the input files
 * named in the stored statements, and kgntds_run checks the Display file's name against the data
 * files' names.
 */
#include "cmdfile/result_files.h"

#include <algorithm>
#include <cstdlib>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/cmfile_memory.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "results/text_copies.h"
#include "results/variable_headers.h"
#include "results/verbal_description.h"
#include "statements/arith_report.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "platform/fileio.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/run_inputs.h"
#include "utilities/run_outputs.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

// Errors raised through the helpers below carry this one name whatever function they come from, so
// the message text has to tell the steps apart.
constexpr const char* kName = "KGONDF";


// True while errmes is clear. On a failure it calls peret and returns false; since the helpers
// below already end with up, their callers just return false and do not call it again.
bool up(std::string& errmes) {
  if (failed(errmes)) {
    peret(kName);
    return false;
  }
  return true;
}
// The result is false in each case, so "return fail(...)" raises the error and ends the stage in
// one statement.
bool fail(std::string_view text, std::string& errmes) {
  raise_error(kName, text, errmes);
  return false;
}
bool fail_internal(std::string_view text, std::string& errmes) {
  raise_internal(kName, text, errmes);
  return false;
}
// False means that the printing failed, not that the message was an error. Callers that print an
// explanation therefore still have to end with their own fail.
bool say(std::string_view f, std::string& errmes) {
  ovto(f, errmes);
  return up(errmes);
}
bool say1(std::string_view f, std::string_view t, std::string& errmes) {
  ovto1(f, t, 0, errmes);
  return up(errmes);
}
bool say2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2,
          std::int32_t i1, std::string& errmes) {
  ovto2(f1, f2, t1, t2, i1, 0, errmes);
  return up(errmes);
}
// The description is padded to 6 characters before the unit is asked for. A unit needed for a
// short time is given back later with ovunit("end").
bool new_unit(std::string_view desc, std::int32_t& u, std::string& errmes) {
  std::string d = pad(desc, 6);
  ovuni2("new", u, d, errmes);
  return up(errmes);
}
// A word value of a statement; found 0 when absent.
bool word_value(std::string_view key, std::int32_t word, std::int32_t& found, std::string& value,
                std::string& errmes) {
  // The kind 'c' asks for a text, so the integer and real results are placeholders. Words count
  // from 1 and "=" is a word: in "solution file = run ;" word 4 is run.
  std::int32_t ival = 0;
  float rval = 0.0f;
  value.assign(512, ' ');
  cmpsc(key, 'c', word, found, value, ival, rval, errmes);
  return up(errmes);
}
// A name from a statement: "<cmf>" replaced, quotes and the default suffix removed.
bool file_stem(std::string& name, std::string_view suffix, std::string& errmes) {
  // The name is widened to 1024 characters while "<cmf>" is replaced, then cut back to 512. The
  // replacement comes before the suffix is removed, so the suffix test sees the final name. The
  // result has no suffix, and callers add it or pass it to the opener.
  name = pad(trim(name), 1024);
  kgecmf(name, errmes);
  if (!up(errmes)) return false;
  ovomsf(name, suffix, errmes);
  if (!up(errmes)) return false;
  name = pad(trim(name), 512);
  return true;
}
// "run.sl4" without ".sl4" gives "run", and a name that does not end in the suffix comes back
// trimmed but otherwise unchanged. If the comparison fails, eq stays false and the name is kept. A
// name that is nothing but the suffix gives an empty string, which callers have to allow for.
std::string without(std::string_view name, std::string_view suffix) {
  std::string n = trim(name);
  if (n.size() >= suffix.size()) {
    bool eq = false;
    iccheq(std::string_view(n).substr(n.size() - suffix.size()), suffix, eq, quiet_status{});
    if (eq) n.resize(n.size() - suffix.size());
  }
  return n;
}
bool yes_no(std::string_view key, std::int32_t& flagv, std::string_view yes, std::string_view no,
            std::string& errmes) {
  cmpyn(key, flagv, yes, no, errmes);
  return up(errmes);
}

// Headers of a header-array file: the time, write type and blank-count headers.
bool time_type_blanks(std::int32_t u, std::string_view when, std::string_view longname,
                      std::string_view wtype, std::string& errmes) {
  wrtmdt(u, "unformatted", when, "XXTD", longname, errmes);
  std::string wt(wtype);
  if (!failed(errmes)) ovflwt("wr", u, wt, errmes);
  std::int32_t nb = 0;
  if (!failed(errmes)) ovflnb("wr", u, nb, errmes);
  return up(errmes);
}
// The history group of a new file of the kind; at most 3 step numbers are kept.
void history(std::int32_t u, std::string_view kind, const KgRunFiles& files, const KgSimulationSettings& sim,
             std::string& errmes) {
  kgwhs(u, kind, files.progid, sim.maxsteps, NMSTSL(), dvinc5::mstsl, sim.method, errmes);
}
// Creation record and, for a header-array file, the history group of the kind.
bool creation(std::int32_t u, std::string_view wtype, std::string_view kind, const KgRunFiles& files,
              const KgSimulationSettings& sim, std::string& errmes) {
  // The file's write type decides: "4b" gets a creation record alone, "ha" gets the record and the
  // history group, and another value gets neither.
  const std::string wt = trim(wtype);
  if (wt == "4b") {
    wrcref(u, files.progid, "unformatted", errmes);
  } else if (wt == "ha") {
    wrcref(u, files.progid, "header", errmes);
    if (!failed(errmes)) history(u, kind, files, sim, errmes);
  }
  return up(errmes);
}
// "XXPG", "XXPR" and "XXVN" of the Equations ("Equations") or Solution ("Solution") file.
bool program_headers(std::int32_t u, std::string_view which, std::string& errmes) {
  // Characters 31 to 36 of OVRCON name the program. substr throws if the text is shorter than 30
  // characters.
  const std::vector<std::string> prog{pad(ovrun::OVRCON.substr(30, 6), 6)};
  putcv(u, "XXPG", StrArrayIn{prog, 6}, 1, 1, 1, 6,
        "Program which created this " + std::string(which) + " file", errmes);
  if (!failed(errmes)) ovwpri(u, errmes);
  const std::vector<std::int32_t> one{1};
  if (!failed(errmes))
    putiv(u, "XXVN", one, 1, 1, 1, 1, std::string(which) + " file Version number", errmes);
  return up(errmes);
}

// A name of a statement as the run will open it, without a word to anyone: "<cmf>" replaced
// when the Command file's name allows it, quotes and the suffix removed and the suffix added
// (none given: as written). Empty when the name cannot be made.
std::string quiet_name(const std::string& word, std::string_view suffix) {
  std::string name = pad(trim(word), 1024);
  // Failures are collected in q instead of errmes, so an unusable name gives an empty result and
  // the run goes on.
  quiet_status q;
  // The search is made in a lower-case copy, so "<CMF>" counts too. The root is asked for first,
  // because without one the placeholder cannot be replaced and the name is given up.
  if (lower_case(name).find("<cmf>") != std::string::npos) {
    std::int32_t iscmf = 0, rootlen = 0;
    std::string root(512, ' ');
    kgcmrt(iscmf, root, rootlen, q);
    if (failed(q.text) || iscmf == 0) return {};
    kgecmf(name, q);
  }
  if (suffix.empty()) {
    if (!failed(q.text)) ovomq(name, q);
    return failed(q.text) ? std::string() : trim(name);
  }
  if (!failed(q.text)) ovomsf(name, suffix, q);
  // Both "run" and "run.eq4" give "run.eq4" for the suffix ".eq4". An empty stem gives an empty
  // name and not a bare suffix.
  return failed(q.text) || trim(name).empty() ? std::string() : trim(name) + std::string(suffix);
}

// Ends in one of three ways: an existing Equations file is taken into use, a new one is opened and
// given its headers, or there is none. Without a Command file, or with doeqns 0, it returns true
// and touches nothing.
bool equations_file(KgSimulationSettings& sim, KgRunFiles& files, std::int32_t iscmf,
                    std::string& errmes) {
  std::int32_t found = 0;
  std::string name;
  if (sim.doeqns == 0 || iscmf == 0) return true;
  dvinc1::model = std::string(8, ' ');
  dvinc1::vers = 1;
  dvinc1::modid = std::string(60, ' ');
  if (!word_value("use equations file", 4, found, name, errmes)) return false;
  if (found != 0) {
    if (files.cansimulate == 0) {
      if (!say2(R"(\n \%\% This program is not capable of doing simulations\n%s,)",
                R"(   so cannot use Equations file. \n%s)", " (perhaps because there are no UPDATE statements in the model)",
                "  You must use PELUNA for simulations.", 0, errmes))
        return false;
      return fail("E-Cannot do sim so cannot use Eq file", errmes);
    }
    if (!file_stem(name, ".eq4", errmes)) return false;
    // The opener can leave opened at 0 without setting errmes, so both have to be tested after
    // each opening here.
    std::int32_t opened = 0;
    std::string full(512, ' ');
    opflps(kgun1_eqsun(), "old", "unformatted", trim(name), ".eq4", full, opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail("E-Could not open Equations file", errmes);
    kglg1_eqs_open() = 1;
    files.eqname = pad(trim(full), 512);
    ovinputs::keep(full, "the Equations file in use");
    // The write type comes from the file itself.
    rmodel(kgun1_eqsun(), false, "  ", dvinc1::model, dvinc1::vers, dvinc1::modid, errmes);
    if (!up(errmes)) return false;
    oviefn(0, kgun1_eqsun(), "Using existing Equations file", errmes);
    if (!up(errmes)) return false;
    // cmgnck gives the number of the statement found, or 0. "use bcv file" is looked for just to
    // stop the run with an explanation.
    std::int32_t bcv = 0;
    cmgnck("use bcv file", bcv, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
    if (!up(errmes)) return false;
    if (bcv != 0) {
      if (!say2(R"(\%\% Sorry, "use bcv file" no longer supported.)",
                R"(\n   It was replaced in Release 10 by "use slc file".)", " ", " ", 0, errmes))
        return false;
      return fail("E-Use BCV file no longer supported", errmes);
    }
    std::int32_t slc = 0;
    cmgnck("use slc file", slc, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
    if (!up(errmes)) return false;
    if (slc != 0) {
      std::string w(512, ' ');
      std::int32_t next = 0;
      cmgnwc(w, slc, 1, next, 3, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
      if (!up(errmes)) return false;
      // A bare "use slc file ;" yields ";" as the word, and the name then follows the Equations
      // file: "m.eq4" in use leads to "m.slc".
      std::string sname = trim(w) == ";" ? without(files.eqname, ".eq4") : trim(w);
      if (!file_stem(sname, ".slc", errmes)) return false;
      std::string sfull(512, ' ');
      opflps(kgun1_bcvun(), "old", "unformatted", trim(sname), ".slc", sfull, opened, errmes);
      if (!up(errmes)) return false;
      if (opened == 0) return fail("E-Could not open existing SLC file", errmes);
      kglg1_bcv_open() = 1;
      // Set when an old SLC file is in use, not for an Equations file alone. Later stages depend
      // on it: no Display file is opened, SVI output and shared memory are refused, and the new
      // SLC file may not take the old one's name.
      USOEBC() = 1;
      files.slcexname = pad(trim(sfull), 512);
      ovinputs::keep(sfull, "the SLC file in use");
      oviefn(0, kgun1_bcvun(), "Using existing SLC file", errmes);
      if (!up(errmes)) return false;
    }
    // The model's name, version and identifier came from the existing file through rmodel, so the
    // statements that give them are not read in this case.
    return true;
  }
  if (files.isslave == 0) {
    if (!word_value("equations file =", 4, found, name, errmes)) return false;
  } else {
    // A run with isslave set does not create an Equations file, whatever the Command file says.
    found = 0;
  }
  if (found != 0) {
    if (!file_stem(name, ".eq4", errmes)) return false;
    std::int32_t opened = 0;
    std::string full(512, ' ');
    opflps(kgun1_eqsun(), "new", trim(ovbas1::programeqfilewritetype) == "ha" ? "header" : "unformatted", trim(name),
           ".eq4", full, opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail("E-Could not open Equations file", errmes);
    kglg1_eqs_open() = 1;
    files.neweqfile = 1;
    files.eqname = pad(trim(full), 512);
    oviefn(0, kgun1_eqsun(), "New Equations file is", errmes);
    if (!failed(errmes)) ovfnrp("equations file", kgun1_eqsun(), errmes);
    if (!up(errmes)) return false;
  } else if (sim.pgdsim == 0 && sim.newtonmethod == 0 && files.newtrptlog1 == 0) {
    // With no new file, no simulation, no Newton method and newtrptlog1 at 0, nothing here needs
    // the equations. Clearing doeqns also keeps other_files from opening the EWK and E2K files.
    sim.doeqns = 0;
  }
  // Model identification.
  std::string m;
  if (!word_value("model =", 3, found, m, errmes)) return false;
  dvinc1::model = pad(trim(m), 8);
  std::int32_t v = 1;
  float r = 0.0f;
  std::string w;
  cmpsc("version =", 'i', 3, found, w, v, r, errmes);
  if (!up(errmes)) return false;
  // The version is 1 when the Command file has no "version =" statement, whatever cmpsc left in v.
  dvinc1::vers = found != 0 ? v : 1;
  std::int32_t id = 0;
  cmgnck("identifier =", id, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (!up(errmes)) return false;
  if (id != 0) {
    std::string text(4096, ' ');
    // The reader stores words with one blank between them, so "identifier = " always fills 13
    // characters and the text starts at position 14.
    cmrfpc(id, 14, text, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, errmes);
    std::string t = trim(text);
    // The statement is stored with a blank before its closing ";", so the last two characters go:
    // "base case ;" becomes "base case".
    if (t.size() >= 2) t.resize(t.size() - 2);  // " ;"
    dvinc1::modid = pad(t, 60);
  }
  ovto2(" (Model is '%t'.   Version number is %i.)", R"(\x)", trim(dvinc1::model).empty() ? " " : trim(dvinc1::model),
        " ", dvinc1::vers, 0, errmes);
  if (!up(errmes)) return false;
  if (!trim(dvinc1::modid).empty() && !say1(R"( (Model identifier is\b '%t'.))", trim(dvinc1::modid), errmes))
    return false;
  if (files.neweqfile != 0) {
    // "m.eq4" gives the work file name "m.ewk". In a simulation other_files replaces it with a
    // name built on the Solution file's stem.
    const std::string base = without(files.eqname, ".eq4");
    if (base.empty()) return fail_internal("E-EWK length error", errmes);
    files.ewkname = pad(base + ".ewk", 512);
    if (!creation(kgun1_eqsun(), ovbas1::programeqfilewritetype, "eq4", files, sim, errmes)) return false;
    std::string wt = trim(ovbas1::programeqfilewritetype);
    ovflwt("wr", kgun1_eqsun(), wt, errmes);
    std::int32_t nb = 0;
    if (!failed(errmes)) ovflnb("wr", kgun1_eqsun(), nb, errmes);
    if (!up(errmes) || !program_headers(kgun1_eqsun(), "Equations", errmes)) return false;
  }
  return true;
}

// The name comes from the first source that applies: the one handed to a run with isslave set, the
// "solution file =" statement, or the root of the Command file's name. If none gives one, the run
// stops with advice. The time written into the file is handed back in when, for the coefficient
// files.
bool solution_file(KgSimulationSettings& sim, KgRunFiles& files, std::int32_t iscmf,
                   std::string& when, std::string& errmes) {
  std::string name;
  std::int32_t found = 0;
  if (files.isslave != 0) {
    name = files.thisslaveoutputfile;
    found = 1;
  } else if (iscmf != 0 && !word_value("solution file =", 4, found, name, errmes)) {
    return false;
  }
  if (found == 0) {
    std::int32_t isc = 0, rl = 0;
    std::string root(512, ' ');
    kgcmrt(isc, root, rl, errmes);
    if (!up(errmes)) return false;
    // The root can stand in for a missing name only if there is a Command file and kgcmrt finds a
    // root in its name.
    if (iscmf == 0 || isc == 0) {
      if (!say(R"(\n \%\% Solution file name has not been specified.)", errmes) ||
          !say(R"(\n (Put a statement of the form)", errmes) ||
          !say1(R"(\n  "solution file = <file_name> ;"\n%s)", " in your Command file.)", errmes) ||
          !say2(R"((Alternatively, change Command file name suffix to ".CMF".)",
                R"(\n Then Solution file will be given same name as %s.))", "Command file", " ", 0, errmes))
        return false;
      return fail("E-Solution file name not specified", errmes);
    }
    name = root;
  }
  // A name handed to a run with isslave set is already complete, so it just loses its ".sl4";
  // "<cmf>" is not replaced and the name is not claimed.
  if (files.isslave == 0 && !file_stem(name, ".sl4", errmes)) return false;
  if (files.isslave != 0) name = pad(without(name, ".sl4"), 512);
  // The Solution file and the SLC file named after it must not take the name of another new file.
  if (files.isslave == 0) {
    ovoutputs::claim(trim(name) + ".sl4", "solution file", errmes);
    if (!failed(errmes)) ovoutputs::claim(trim(name) + ".slc", "solution file", errmes);
    if (!up(errmes)) return false;
  }
  std::int32_t opened = 0;
  std::string full(512, ' ');
  const std::string form = trim(ovbas1::programslfilewritetype) == "ha" ? "header" : "unformatted";
  opflps(kgun1_slnun(), "new", form, trim(name), ".sl4", full, opened, errmes);
  if (!up(errmes)) return false;
  if (opened == 0) return fail("E-Unable to open Solution file", errmes);
  oviefn(0, kgun1_slnun(), "Solution file is", errmes);
  if (!up(errmes)) return false;
  kglg1_sln_open() = 1;
  files.slnname = pad(trim(full), 512);
  // The stem is the opened name less ".sl4". It is the base of later names, so "run.sl4" leads to
  // "run.slc", "run.swk" and "run.rdt".
  files.slnstem = pad(without(full, ".sl4"), 512);
  const std::string wt = trim(ovbas1::programslfilewritetype);
  if (!creation(kgun1_slnun(), wt, "sl4", files, sim, errmes)) return false;
  when.assign(40, ' ');
  ovtdc(when, errmes);
  if (!up(errmes)) return false;
  wrtmdt(kgun1_slnun(), "unformatted", when, "XXTD", "when SL4 and SLC files created", errmes);
  std::string wtv = wt;
  if (!failed(errmes)) ovflwt("wr", kgun1_slnun(), wtv, errmes);
  std::int32_t nb = 0;
  if (!failed(errmes)) ovflnb("wr", kgun1_slnun(), nb, errmes);
  if (!up(errmes) || !program_headers(kgun1_slnun(), "Solution", errmes)) return false;
  // The current setting is kept in eha, switched off while the next three text headers are
  // written, and put back after them.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  if (!failed(errmes)) ovseha("off", errmes);
  // Gives "<not known>" when the flag is 0, so the header is written in either case.
  auto known = [](std::int32_t k, const std::string& v) {
    return pad(k != 0 ? trim(v) : std::string("<not known>"), 2048);
  };
  if (!failed(errmes))
    putcsha(known(ovbas1::programfullpathnameknown, ovbas1::programfullpathname), kgun1_slnun(), "PGNM",
            "Full path name of program which wrote this file", 128, errmes);
  if (!failed(errmes))
    putcsha(known(ovbas1::currentdirectoryknown, ovbas1::currentdirectory), kgun1_slnun(), "WDIR",
            "Working directory when this file was written", 128, errmes);
  if (!failed(errmes))
    putcsha(pad(trim(ovbas1::ovcommandline), 2048), kgun1_slnun(), "CMDL", "Command line when this file was written",
            128, errmes);
  if (!failed(errmes)) ovseha(eha, errmes);
  return up(errmes);
}

// A run with isslave set opens the existing SLC file it was given and returns. Otherwise a
// simulation creates an SLC file, with UDC and AVC files on request, and a run without simulation
// creates a CVL file if one is asked for. SLC and CVL use the same unit and open flag, so the two
// must exclude each other.
bool coefficient_files(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, KgRunFiles& files,
                       std::int32_t iscmf, const std::string& when, std::string& errmes) {
  const bool doslc = sim.pgdsim != 0;
  std::int32_t opened = 0;
  if (files.isslave != 0) {
    if (!new_unit("SLCUN", kgslc1_unit(), errmes)) return false;
    opflpn(kgslc1_unit(), trim(files.thisslaveslcinfofile), "old", "header", opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail_internal("E-Could not open existing SlaveSLCFile", errmes);
    files.slcname = files.thisslaveslcinfofile;
    return true;
  }
  if (doslc && iscmf != 0) {
    // The statement is worded positively and the stored flag negatively, so the value is turned
    // round on the way in and out: noslc 0 gives v = 1, and an answer of no, v = 0, gives noslc 1.
    std::int32_t v = 1 - kgslc2_noslc();
    if (!yes_no("slc file", v, "Will produce SLC file", "Will not produce SLC file", errmes)) return false;
    kgslc2_noslc() = 1 - v;
    // A UDC request on the command line takes precedence: the "udc file" statement is then not
    // looked at, so it cannot turn the file off.
    if (cml.udc) {
      files.wantudc = 1;
      if (!say("[Will produce UDC file (command line).]", errmes)) return false;
    } else if (!yes_no("udc file", files.wantudc, "Will produce UDC file", "Will not produce UDC file", errmes)) {
      return false;
    }
    if (!yes_no("avc file", files.wantavc, "Will produce AVC file", "Will not produce AVC file", errmes))
      return false;
    // doslc already holds in this branch, so the test comes down to the UDC file: asking for AVC
    // without UDC stops the run.
    if (files.wantavc != 0 && (!doslc || files.wantudc == 0)) {
      if (!say1(R"(\n \%\% Can only write AVC file if producing both %t.\n)", "SLC and UDC files", errmes))
        return false;
      return fail("E-AVC/SLC/UDC problem", errmes);
    }
  }
  if (iscmf != 0) {
    std::int32_t found = 0;
    std::string name;
    if (!word_value("CVL file =", 4, found, name, errmes)) return false;
    if (found != 0) {
      bool yes = false;
      if (trim(name).size() == 3) iccheq(trim(name), "yes", yes, errmes);
      // "CVL file = yes" asks for the default name: "<cmf>" takes the place of the word and
      // file_stem turns it into a name taken from the Command file. A different word is used as
      // the name itself.
      if (yes) name = pad("<cmf>", 512);
      if (doslc) {
        if (!say1(R"(\n Ignoring request to write CVL file since %t.\n)", "are doing simulation", errmes))
          return false;
      } else {
        files.wrcvl = 1;
        if (!file_stem(name, ".cvl", errmes)) return false;
        files.cvlname = pad(trim(name) + ".cvl", 512);
      }
    }
  }
  if (doslc && files.wrcvl != 0) return fail_internal("E-DOSLC/WRCVL problem", errmes);
  const std::string wt = trim(ovbas1::programslfilewritetype);
  if (files.wrcvl != 0) {
    if (!new_unit("CVLUN", kgslc1_unit(), errmes) || !say(R"(\n (Will write CVL file))", errmes))
      return false;
    opflpn(kgslc1_unit(), trim(files.cvlname), "new", "header", opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail("E-Unable to open CVL file", errmes);
    kgslc1_open() = 1;
    // The time is taken afresh because when is filled by solution_file, which runs only for a
    // simulation.
    std::string now(40, ' ');
    ovtdc(now, errmes);
    if (!up(errmes) || !time_type_blanks(kgslc1_unit(), now, "when CVL file created", wt, errmes))
      return false;
    wrcref(kgslc1_unit(), files.progid, "header", errmes);
    if (!failed(errmes)) history(kgslc1_unit(), "slc", files, sim, errmes);
    return up(errmes);
  }
  if (!doslc) return true;
  const std::string stem = trim(files.slnstem);
  files.slcname = pad(stem + ".slc", 512);
  // The old SLC file is already open for reading at this point. Using "run.slc" while creating the
  // solution "run.sl4" would ask for a new file of the same name, so the clash is reported before
  // the opening.
  if (USOEBC() != 0) {
    bool same = false;
    iccheq(trim(files.slcexname), trim(files.slcname), same, errmes);
    if (same) {
      if (!say(R"(\n \%\% You are using an old SLC file which has the same name)", errmes) ||
          !say1(R"(\n   as the one you are about to create. Please change \n%t)", "          one of these names.",
                errmes))
        return false;
      return fail("E-Old/new SLC name clash", errmes);
    }
  }
  if (!new_unit("SLCUN", kgslc1_unit(), errmes)) return false;
  opflpn(kgslc1_unit(), trim(files.slcname), "new", "header", opened, errmes);
  if (!up(errmes)) return false;
  if (opened == 0) return fail("E-Unable to open new SLC file", errmes);
  kgslc1_open() = 1;
  // One row for each optional companion of the SLC file. unitp and name point into the KgRunFiles
  // record, so the loop below fills that record directly. want is a copy, so the two request flags
  // must be settled before the table is built.
  struct Extra {
    std::int32_t want;
    std::int32_t* unitp;
    std::string* name;
    const char* suffix;
    const char* desc;
    const char* error;
    const char* longname;
  };
  Extra extras[] = {{files.wantudc, &files.udcunit, &files.udcname, ".udc", "UDCUN", "E-Unable to open UDC file",
                     "when SL4 and UDC files created"},
                    {files.wantavc, &files.avcunit, &files.avcname, ".avc", "AVCUN", "E-Unable to open AVC file",
                     "when SL4 and AVC files created"}};
  for (Extra& x : extras) {
    if (x.want == 0) continue;
    *x.name = pad(stem + x.suffix, 512);
    if (!new_unit(x.desc, *x.unitp, errmes)) return false;
    opflpn(*x.unitp, trim(*x.name), "new", "header", opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail(x.error, errmes);
  }
  // Headers of the coefficient-value files.
  wrcref(kgslc1_unit(), files.progid, "header", errmes);
  if (!failed(errmes)) history(kgslc1_unit(), "slc", files, sim, errmes);
  for (Extra& x : extras)
    if (x.want != 0 && !failed(errmes)) wrcref(*x.unitp, files.progid, "header", errmes);
  if (!up(errmes)) return false;
  // The same time text went into the Solution file, so these files carry exactly the stamp of the
  // solution they belong to. Taking the time again here would break that match.
  if (!time_type_blanks(kgslc1_unit(), when, "when SL4 and SLC files created", wt, errmes))
    return false;
  for (Extra& x : extras)
    if (x.want != 0 && !time_type_blanks(*x.unitp, when, x.longname, wt, errmes)) return false;
  return true;
}

// The history copied from the Auxiliary Table file and the Command file.
bool history(const KgSimulationSettings& sim, KgRunFiles& files, std::int32_t iscmf, std::string& errmes) {
  // An overload of the helper that writes the history group, told apart by its arguments. It
  // copies from the Auxiliary Table file to target: the Solution file in a simulation, else the
  // CVL file. A target of 0 means there is nothing to copy to.
  const bool simulation = sim.pgdsim != 0;
  std::int32_t target = simulation ? (kglg1_sln_open() != 0 ? kgun1_slnun() : 0) : (files.wrcvl != 0 ? kgslc1_unit() : 0);
  if (target == 0 || files.isslave != 0) return true;
  const std::int32_t axt = kgun1_axtun();
  for (const char* h : {"KLFL", "STFL"}) {
    // The "STFL" header goes to a Solution file alone; a CVL file gets just "KLFL".
    if (!simulation && std::string(h) == "STFL") continue;
    std::string buf(4, ' ');
    std::int32_t found = 0;
    psfils(axt, h, buf, found, errmes);
    if (!failed(errmes) && found != 0) {
      // The rewind between lookup and copy means that the copy does not depend on where psfils
      // stopped reading.
      ovrew(axt, errmes);
      if (!failed(errmes)) ovtrhd(h, axt, target, errmes);
    }
    if (!up(errmes)) return false;
  }
  // The time stamp and the names below go to each new file of the run, not just to target. The SLC
  // entry also stands for a CVL file, as both use kgslc1_unit().
  std::vector<std::int32_t> targets;
  if (simulation) targets.push_back(kgun1_slnun());
  if (kgslc1_open() != 0) targets.push_back(kgslc1_unit());
  if (files.wantudc != 0 && files.udcunit != 0) targets.push_back(files.udcunit);
  if (files.wantavc != 0 && files.avcunit != 0) targets.push_back(files.avcunit);
  std::int32_t found = 0;
  std::string tt(40, ' '), ln(70, ' ');
  rdtmdt(axt, "unformatted", "DTXT", found, tt, ln, errmes);
  if (!up(errmes)) return false;
  // The "DTXT" stamp must be present, and its absence is an internal error. The "TSFN" names
  // further down are optional and are skipped when not found.
  if (found == 0) return fail_internal("E-Time/date stamp not found on AXT/DVT file", errmes);
  for (std::int32_t t : targets) {
    wrtmdt(t, "unformatted", tt, "XXTT", "when KALTOR created MIN,AXT/DVT files", errmes);
    if (!up(errmes)) return false;
  }
  std::string buf(4, ' ');
  psfils(axt, "TSFN", buf, found, errmes);
  if (!up(errmes)) return false;
  if (found != 0) {
    std::int64_t total = 0;
    hahmd1(axt, "TSFN", total, errmes);
    if (!up(errmes)) return false;
    const auto n = static_cast<std::int32_t>(total);
    // At least one string is made even for a count of 0, so the array passed on is not empty.
    std::vector<std::string> names(static_cast<std::size_t>(std::max(n, 1)), std::string(256, ' '));
    std::string longname(70, ' ');
    getcvc(axt, "TSFN", StrArrayOut{names, 256}, n, 1, n, 256, longname, errmes);
    if (!up(errmes)) return false;
    for (std::int32_t t : targets) {
      putcv(t, "TSFN", StrArrayIn{names, 256}, n, 1, n, 256, trim(longname), errmes);
      if (!up(errmes)) return false;
    }
  }
  if (iscmf == 0) return true;
  std::int32_t u = 0;
  if (!new_unit("XCMFUN", u, errmes)) return false;
  std::int32_t opened = 0;
  opflpn(u, trim(ovbas1::cmdfil), "old", "formatted", opened, errmes);
  if (!up(errmes)) return false;
  // A Command file that cannot be opened here is no error: its text is left out, while its name is
  // still written below. The unit is given back in both cases.
  if (opened != 0) {
    bool found = false;
    std::int32_t nlines = 0;
    ovdt4b(trim(ovbas1::programslfilewritetype) == "4b" ? "tto4b" : "ttoha", u, target, 0, "CMDF", found, nlines,
           errmes);
    if (!failed(errmes)) clseq(u, "keep", errmes);
  }
  if (!failed(errmes)) ovunit("end", u, errmes);
  if (!up(errmes)) return false;
  const std::vector<std::string> cmfn{pad(ovbas1::cmdfil, 256)};
  for (std::int32_t t : targets) {
    putcv(t, "CMFN", StrArrayIn{cmfn, 256}, 1, 1, 1, 256, "Name of the Command file", errmes);
    if (!up(errmes)) return false;
  }
  return true;
}


int platform_write(std::int32_t u, std::string_view line, std::string& iomsg) {
  return platform::unit_write_line(u, line, iomsg);
}

// Opens a work file of the run on its unit; false after a failure. A work file that cannot be
// made (a full disk, a file of that name the run may not replace) is an ordinary failure: the
// opener has said why.
bool work_file(std::int32_t u, std::int32_t& openflag, const std::string& name, std::string_view status,
               std::string_view form, std::string_view error, std::string& errmes) {
  // openflag changes only after a successful opening, so after a failure it still holds its
  // earlier value.
  std::int32_t opened = 0;
  opflpn(u, trim(name), status, form, opened, errmes);
  if (!up(errmes)) return false;
  if (opened == 0) return fail(error, errmes);
  openflag = 1;
  return true;
}

// Opens the remaining files in a fixed order, since later tests use values settled on the way,
// such as the names built on the RDT file and the reset of NSUBINT. With isslave set, files
// described by the shared record are opened as "old" or "wro" under the names handed over, and no
// Display file is made.
bool other_files(KgSimulationSettings& sim, KgRunFiles& files, std::int32_t iscmf, std::string& errmes) {
  const bool simulation = sim.pgdsim != 0;
  const std::string stem = trim(files.slnstem);
  const bool servant = files.isslave != 0;
  files.niouf = 0;
  // Extrapolation Accuracy file.
  // Debug option 1: the Extrapolation Accuracy file without extrapolating.
  if (simulation && (sim.extrapolating != 0 || kgdebg::DEBG(1) != 0)) {
    char yn = 'n';
    std::int32_t found = 0;
    // With a Command file the answer comes from its statement and is no when the statement is
    // missing; without one the user is asked.
    if (iscmf != 0) {
      cmpsoc("extrapolation accuracy file =", 5, "yn", found, yn, errmes);
      if (!up(errmes)) return false;
      if (found == 0) yn = 'n';
    } else {
      if (!say(R"(\n Do you want an Extrapolation Accuracy file?  [y/N]  )", errmes)) return false;
      ansck(yn, "yn ", errmes);
      if (!up(errmes)) return false;
    }
    if (yn == 'y') {
      files.xacname = pad(stem + ".xac", 512);
      std::int32_t opened = 0;
      opflpn(kgun1_slxun(), trim(files.xacname), "new", "formatted", opened, errmes);
      if (!up(errmes)) return false;
      // With a Command file a failed opening ends the run. When the user is answering prompts, the
      // run says so and goes on without the file.
      if (opened == 0) {
        if (iscmf != 0) return fail("E-Could not open XAC file", errmes);
        if (!say(" (Not creating an Extrapolation Accuracy file)", errmes)) return false;
      } else {
        kglg1_slx_open() = 1;
        std::vector<std::string> lines;
        if (sim.extrapolating != 0) {
          lines.push_back(" ");
          lines.push_back(" Results shown in the extrapolation part of this file are");
          std::string l = "   ";
          // For solutions of 2, 4 and 6 steps the line reads "2-step,  4-step,  6-step  and
          // extrapolated results." after three blanks.
          for (std::int32_t k = 1; k <= NMSTSL(); ++k) {
            if (k > 1) l += ",  ";
            l += std::to_string(dvinc5::mstsl[static_cast<std::size_t>(k - 1)]) + "-step";
          }
          lines.push_back(l + "  and extrapolated results.");
        }
        // Debug option 1: partial results of each step on the Extrapolation Accuracy file.
        if (kgdebg::DEBG(1) != 0) {
          lines.push_back(" ");
          lines.push_back(sim.extrapolating != 0
                              ? " (Partial results from each step are also shown here.)"
                              : " (Partial results from each of the " + std::to_string(dvinc5::mstsl[0]) +
                                    " steps are shown here.)");
        }
        for (const std::string& l : lines) {
          std::string iomsg;
          const int st = platform_write(kgun1_slxun(), l, iomsg);
          if (st != 0) {
            ovwerr(kgun1_slxun(), st, iomsg, errmes);
            return up(errmes);
          }
        }
        oviefn(kgun1_slxun(), kgun1_slxun(), "This Extrapolation Accuracy file is", errmes);
        if (!failed(errmes)) wrcref(kgun1_slxun(), files.progid, "print", errmes);
        if (!failed(errmes)) oviefn(0, kgun1_slxun(), "Extrapolation Accuracy file is", errmes);
        if (!up(errmes)) return false;
      }
    }
  }
  // ovsefo is given 0 around the work files and 1 before the Display file is opened, so a new
  // opening belongs in the matching stretch.
  ovsefo(0, errmes);
  if (simulation) {
    // With isslave set, SWK is an existing file on the run's own stem, while PWK is the one named
    // in thisslavepwkfile and is opened with "wro". Otherwise both are new.
    if (!work_file(kgun1_swkun(), kglg1_swk_open(), stem + ".swk", servant ? "old" : "new", "unformatted",
                   "E-Unable to open SWK file", errmes) ||
        !work_file(kgun1_pwkun(), kglg1_pwk_open(), servant ? trim(files.thisslavepwkfile) : stem + ".pwk",
                   servant ? "wro" : "new", "unformatted", "E-Unable to open PWK file", errmes))
      return false;
  }
  ovsefo(1, errmes);
  // Display file.
  if (files.dodisplays != 0 && USOEBC() == 0 && !servant) {
    std::string name;
    if (iscmf != 0) {
      std::int32_t found = 0;
      if (!word_value("display file =", 4, found, name, errmes)) return false;
      if (found != 0) {
        // A Display name from a statement keeps its suffix as written; only "<cmf>" is replaced.
        // The ".dis" ending is added just for the default name made from the Command file's root.
        name = pad(trim(name), 1024);
        kgecmf(name, errmes);
        if (!up(errmes)) return false;
      } else {
        std::int32_t isc = 0, rl = 0;
        std::string root(512, ' ');
        kgcmrt(isc, root, rl, errmes);
        if (!up(errmes)) return false;
        if (isc == 0) {
          if (!say(R"(\n \%\% Display file name has not been specified.)", errmes) ||
              !say(R"(\n (Put a statement of the form)", errmes) ||
              !say1(R"(\n  "display file = <file_name> ;"\n%s)", " in your Command file.)", errmes) ||
              !say2(R"((Alternatively, change Command file name suffix to ".CMF".)",
                    R"(\n Then Display file will be given same root name as %s.))", "the Command file", " ", 0,
                    errmes))
            return false;
          return fail("E-Display file name not specified", errmes);
        }
        name = trim(root) + ".dis";
      }
      std::int32_t used = 0, opened = 0;
      opsfpn(kgun1_dspun(), trim(name), "new", "formatted", kgdspi_width(), used, opened, errmes);
      if (!up(errmes)) return false;
      if (opened == 0) return fail("E-Display file not opened", errmes);
    } else {
      if (!say1(R"( Name of the Display file \n%s)", " ------------------------", errmes)) return false;
      std::string asked(512, ' ');
      std::int32_t opened = 0;
      opfile(kgun1_dspun(), "new", "formatted", asked, opened, errmes);
      if (!up(errmes)) return false;
      if (opened == 0) return fail("E-Display file not opened", errmes);
      name = trim(asked);
    }
    // The name is kept because kgntds_run later compares it with the names of the data files.
    files.displayname = pad(trim(name), 512);
    if (iscmf != 0) {
      oviefn(0, kgun1_dspun(), "Display file is", errmes);
      if (!up(errmes)) return false;
    }
    kglg1_dsp_open() = kglg1_dsp_headed() = 1;
    oviefn(kgun1_dspun(), kgun1_dspun(), "This Display file is", errmes);
    if (!failed(errmes)) wrcref(kgun1_dspun(), files.progid, "print", errmes);
    std::int32_t wu = kgun1_dspun();
    if (!failed(errmes)) ovunit("w" + std::to_string(kgdspi_width()), wu, errmes);
    if (!failed(errmes)) ovfnrp("display file", kgun1_dspun(), errmes);
    if (!up(errmes)) return false;
    ++files.niouf;
  }
  ovsefo(0, errmes);
  // RDT file.
  if (simulation) {
    files.rdtname = pad(stem + ".rdt", 512);
  } else {
    // Without a simulation there is no Solution file stem, so a temporary name is made. It gives
    // way to the Command file's root when there is one.
    std::string t(512, ' ');
    ovtmpn(".rdt", t, errmes);
    if (!up(errmes)) return false;
    files.rdtname = t;
    std::int32_t isc = 0, rl = 0;
    std::string root(512, ' ');
    if (iscmf != 0) {
      kgcmrt(isc, root, rl, errmes);
      if (!up(errmes)) return false;
      if (isc != 0) files.rdtname = pad(trim(root) + ".rdt", 512);
    }
  }
  {
    std::int32_t opened = 0;
    // Up to 30 attempts are made with the same name while the opener merely reports the file as
    // not opened. A text in errmes ends the attempts at once.
    for (int attempt = 1; attempt <= 30 && opened == 0; ++attempt) {
      opflpn(rdti[0], trim(files.rdtname), "new", "header", opened, errmes);
      if (!up(errmes)) return false;
    }
    if (opened == 0) return fail("E-Unable to open RDT file", errmes);
    rdti[1] = 1;
  }
  // Assertion-failure file: the RDT name less ".rdt", shortened so that the whole fits.
  {
    std::string base = trim(files.rdtname);
    ovomsf(base, ".rdt", errmes);
    if (!up(errmes)) return false;
    base = trim(base);
    std::string tail = "-assert-arith-fail";
    if (servant) {
      // A run with isslave set must be working on multi-step solution 2 or 3. The number goes into
      // the name, as in "run-assert-arith-fail-ms2.har", so that these runs do not share one file.
      if (files.thisslavekmstsl == 2)
        tail += "-ms2";
      else if (files.thisslavekmstsl == 3)
        tail += "-ms3";
      else
        return fail_internal("E-Unexpected ThisSlaveKMSTSL value", errmes);
    }
    tail += ".har";
    // The base is cut and the tail kept whole. "-assert-arith-fail.har" has 22 characters, so the
    // base keeps at most 490; with "-ms2" it keeps at most 486.
    if (base.size() + tail.size() > 512) base.resize(512 - tail.size());
    files.assertfailfilename = pad(base + tail, 512);
    // The reports that write into the file name it from here.
    kgbas1::ASSERTFAILFILENAME = files.assertfailfilename;
    if (!new_unit("ASFLUN", kgbas1::assertfailunit, errmes)) return false;
    if (!work_file(kgbas1::assertfailunit, kgbas1::assertfailopen, base + tail, "new", "header",
                   "E-Unable to open Assert Fail file", errmes))
      return false;
  }
  const std::string meth = trim(sim.method);
  if ((meth == "gragg" || meth == "midpt") && simulation) {
    // Direct access: the update statements find each coefficient's values at its own records,
    // each record as long as the longest array record.
    std::int32_t mmrlr = 0, opened = 0;
    ovbnf1("mmrlr", mmrlr, errmes);
    if (!up(errmes)) return false;
    opdpfn(kgun1_dwkun(), stem + ".dwk", "new", "unformatted", 0, 0, mmrlr, opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail("E-Unable to open DWK file", errmes);
    kglg1_dwk_open() = 1;
  }
  if (simulation && (NSUBINT() > 1 || AUTOACC() == 1 || files.newtrptlog3 != 0) &&
      !work_file(kgun1_iwkun(), kglg1_iwk_open(), servant ? trim(files.thisslaveiwkfile) : stem + ".iwk", servant ? "wro" : "new",
                 "header", "E-Unable to open IWK file", errmes))
    return false;
  if (simulation) {
    // In a simulation the EWK name follows the Solution file and replaces the one equations_file
    // may have set, so this has to come before the EWK file is opened.
    files.ewkname = pad(stem + ".ewk", 512);
    files.uwkname = pad(stem + ".uwk", 512);
  }
  // Debug option 74: no EWK work file for automatic accuracy.
  if (sim.doeqns != 0 && (files.ewkmodelflag != 0 || (AUTOACC() == 1 && kgdebg::DEBG(74) == 0)) &&
      !work_file(kgun1_ewkun(), kglg1_ewk_open(), trim(files.ewkname), "new", "unformatted", "E-EWK file not opened", errmes))
    return false;
  if (sim.doeqns != 0 && e2wk[1] != 0) {
    // The E2K file gets a temporary name unless the Command file's name supplies a root.
    std::string name(512, ' ');
    ovtmpn(".e2k", name, errmes);
    if (!up(errmes)) return false;
    std::int32_t isc = 0, rl = 0;
    std::string root(512, ' ');
    if (iscmf != 0) {
      kgcmrt(isc, root, rl, errmes);
      if (!up(errmes)) return false;
      if (isc != 0) name = trim(root) + ".e2k";
    }
    if (!work_file(e2wk[0], e2wk[2], trim(name), "new", "unformatted", "E-E2K file not opened", errmes))
      return false;
  }
  ovsefo(1, errmes);
  kglg1_eqs_done() = USOEBC();
  // A run that does not extrapolate and does not use "path" has one subinterval. The tests of
  // NSUBINT below, for the PNS file, the accurate-run check and the memory work files, see the
  // value set here.
  if (sim.extrapolating == 0 && meth != "path") NSUBINT() = 1;
  if (USOEBC() != 0 && files.wrsvi != 0) {
    if (!say1(R"(\n \%\% Writing SVI file is not allowed when %s.)", "using existing Equations/BCV files", errmes))
      return false;
    return fail("E-WRSVI,USOEBC incompatible", errmes);
  }
  if (dvinc5::NSUBTO > 0) {
    // With subtotals the ENS file is opened each time, PNS only under automatic accuracy or
    // several subintervals, and the SBT file only when isslave is set, as an existing file.
    files.pnsname = pad(servant ? trim(files.thisslavepnsfile) : stem + ".pn0", 512);
    files.ensname = pad(servant ? trim(files.thisslaveensfile) : stem + ".en0", 512);
    if ((AUTOACC() == 1 || NSUBINT() > 1) &&
        !work_file(kgun1_pnsun(), kglg1_pns_open(), trim(files.pnsname), servant ? "wro" : "new", "unformatted",
                   "E-Unable to open PNS work file", errmes))
      return false;
    if (!work_file(kgun1_ensun(), kglg1_ens_open(), trim(files.ensname), servant ? "wro" : "new", "unformatted",
                   "E-Unable to open ENS work file", errmes))
      return false;
    if (servant && !work_file(kgun1_sbtun(), kglg1_sbt_open(), trim(files.thisslavesbtfile), "old", "unformatted",
                              "E-Unable to open SBT file", errmes))
      return false;
  }
  files.kgaal2 = 0;
  files.kgaal1 = std::string(512, ' ');
  if (simulation && AUTOACC() == 1) {
    std::int32_t u = 0, opened = 0;
    const std::string name = without(files.slnname, ".sl4") + ".aal";
    if (!new_unit("AA1UN", u, errmes)) return false;
    opflpn(u, name, "new", "formatted", opened, errmes);
    if (!up(errmes)) return false;
    if (opened == 0) return fail("E-Could not open AAL file", errmes);
    // The AAL file is created, closed at once and its unit given back. kgaal2 and kgaal1 record
    // that it exists and under what name, so that it can be opened again by name.
    clseq(u, "keep", errmes);
    if (!failed(errmes)) ovunit("end", u, errmes);
    if (!up(errmes)) return false;
    files.kgaal2 = 1;
    files.kgaal1 = pad(name, 512);
  }
  // Leaving out the accurate run needs the Euler method, one multi-step solution, one subinterval
  // and no automatic accuracy together. Euler with NMSTSL 3, for example, stops here.
  if (simulation && files.cplog7 != 0 &&
      !(meth == "euler" && NMSTSL() == 1 && NSUBINT() == 1 && AUTOACC() == 0)) {
    if (!say1(R"(\n "complementarity do_acc_run = no ;" is only allowed\n%t)",
              "  if are doing single multi-step Euler solve over one", errmes) ||
        !say1(R"(\n  subinterval without automatic accuracy. Since this\n%t)", "  not the case here, will not continue.",
              errmes))
      return false;
    ovmanref::manreftt("ovd3.16.5.6", "[See section 16.5.6 of OVD-3.]", errmes);
    if (!up(errmes)) return false;
    return fail("E-Problem setting up not to do accurate run", errmes);
  }
  if (!simulation && files.neweqfile == 0 && (files.csshm != 0 || files.nzshm != 0)) {
    if (!say1(R"(\n [Memory sharing not relevant since not doing %t.])", "simulation or saving Equations file", errmes))
      return false;
    // Sharing that has no use is switched off with a notice and not refused. This has to precede
    // the copying of the two flags into kgmemwf below.
    files.csshm = files.nzshm = 0;
  }
  // Sharing under nzshm allows a simulation or a new Equations file in one run, not both.
  if (files.nzshm != 0 && simulation && files.neweqfile != 0) {
    // The second line carries the rest of the first one's fill-in and its own.
    if (!say2(R"(\n \%\% When sharing memory, cannot save an %t)", R"(\n  and do a simulation on the same run. \n %t.)",
              "Equations file", "Please choose one or the other", 0, errmes))
      return false;
    return fail("E-Sharing memory. Do sim or save Eq file (not both)", errmes);
  }
  if ((files.nzshm != 0 || files.csshm != 0) && USOEBC() != 0) {
    if (!say1(R"(\n \%\% Cannot share memory when use %t.)", "existing Eq and BCV files", errmes)) return false;
    return fail("E-Sharing memory not compatible with old EQ,BCV files", errmes);
  }
  // Which groups of the solution side go to their memory work files while memory is shared.
  kgmemwf::NZSHM = files.nzshm != 0;
  kgmemwf::CSSHM = files.csshm != 0;
  const bool shared = kgmemwf::NZSHM && simulation;
  // shared asks for sharing and a simulation; moves also needs automatic accuracy or more than one
  // subinterval. The FGA and MV files follow moves, while the SOL1, MSTSOL and simulation files
  // follow shared.
  const bool moves = shared && (AUTOACC() == 1 || NSUBINT() > 1);
  kgmemwf::VCSHM = kgmemwf::UDCSHM = kgmemwf::NZSHM;
  // The first four members are references to the kgmemwf variables, so working on a row changes
  // those variables directly. wanted is a plain copy, fixed when the row is built.
  struct MemoryWorkFile {
    bool& use;
    bool& open;
    std::int32_t& unit;
    std::string& name;
    bool wanted;
    const char* desc;
    const char* suffix;
    const char* error;
  };
  const MemoryWorkFile memory_files[] = {
      {kgmemwf::USEFGAWK, kgmemwf::FGAWKOP, kgmemwf::FGAWKUN, kgmemwf::FGAWKFIL, moves, "FGAWUN", ".fak",
       "E-Unable to open FGA work file"},
      {kgmemwf::USEMVWK, kgmemwf::MVWKOP, kgmemwf::MVWKUN, kgmemwf::MVWKFIL, moves, "MVWKUN", ".mvk",
       "E-Unable to open MV work file"},
      {kgmemwf::USESOL1WK, kgmemwf::SOL1WKOP, kgmemwf::SOL1WKUN, kgmemwf::SOL1WKFIL, shared, "SL1WKU", ".s1k",
       "E-Unable to open SOL1 work file"},
      {kgmemwf::USEMSTSOLWK, kgmemwf::MSTSOLWKOP, kgmemwf::MSTSOLWKUN, kgmemwf::MSTSOLWKFIL, shared, "MSTSLK",
       ".msk", "E-Unable to open MSTSOL work file"},
  };
  const auto open_memory_file = [&](const MemoryWorkFile& m) {
    // use and open are set before the early return, so a file that is not wanted also gets
    // definite values and nothing is left over from before.
    m.use = m.wanted;
    m.open = false;
    if (!m.use) return true;
    if (!new_unit(m.desc, m.unit, errmes)) return false;
    m.name = pad(stem + m.suffix, 512);
    // work_file reports through an integer flag while the row holds a bool, hence the local
    // variable and the conversion.
    std::int32_t opened = 0;
    if (!work_file(m.unit, opened, m.name, "new", "unformatted", m.error, errmes)) return false;
    m.open = opened != 0;
    return true;
  };
  for (const MemoryWorkFile& m : memory_files)
    if (!open_memory_file(m)) return false;
  // Only the name is settled here; no unit is taken and no file is opened for it.
  files.cndwkfil = simulation ? pad(stem + ".cdk", 512) : std::string(512, ' ');
  if (!open_memory_file({kgmemwf::USESIMWK, kgmemwf::SIMWKOP, kgmemwf::SIMWKUN, kgmemwf::SIMWKFIL, shared, "SIMWK",
                         ".smk", "E-Unable to open Simulation work file"}))
    return false;
  files.cssunit = files.cssopen = 0;
  if (simulation && files.wantcss != 0) {
    if (!new_unit("CSTSUN", files.cssunit, errmes)) return false;
    if (!work_file(files.cssunit, files.cssopen, stem + ".css", "new", "unformatted",
                   "E-Unable to open Current Step Subtotals work file", errmes))
      return false;
  }
  return true;
}
}  // namespace

// Takes a unit for each entry of the table and stops at the first failure, with errmes set. Words
// 2 and 4 of kgun1 get -1 because they stand for no file. Words 6 to 9, 24 and 26 are not touched
// here. The RDT and E2K units live in their own arrays.
void kgunits(std::string& errmes) {
  struct U {
    std::int32_t* u;
    const char* desc;
  };
  const U units[] = {{&kgun1_eqsun(), "EQSUN"}, {&kgun1_dspun(), "DSPUN"}, {&kgun1_bcvun(), "BCVUN"},
                     {&kgun1_cwkun(), "CWKUN"}, {&kgun1_swkun(), "SWKUN"}, {&kgun1_pwkun(), "PWKUN"},
                     {&kgun1_slnun(), "SLNUN"}, {&kgun1_dwkun(), "DWKUN"}, {&kgun1_iwkun(), "IWKUN"},
                     {&kgun1_slxun(), "SLXUN"}, {&kgun1_ewkun(), "EWKUN"}, {&kgun1_uwun(), "UWUN"},
                     {&kgun1_envun(), "ENVUN"}, {&kgun1_shun(), "SHUN"}, {&kgun1_uxun1(), "UXUN1"},
                     {&kgun1_uxun2(), "UXUN2"}, {&kgun1_uxun3(), "UXUN3"}, {&kgun1_uxun4(), "UXUN4"},
                     {&rdti[0], "RDTUN"}, {&e2wk[0], "E2KUN"}, {&kgun1_pnsun(), "PNSUN"},
                     {&kgun1_ensun(), "ENSUN"}, {&kgun1_sbtun(), "SBTUN"}};
  kgun1_nofile2() = -1;
  kgun1_nofile4() = -1;
  for (const U& x : units)
    if (!new_unit(x.desc, *x.u, errmes)) return;
}

void kgorfl(const KgSimulationCommandLine& cml, KgSimulationSettings& sim, KgRunFiles& files,
            std::string& errmes) {
  std::int32_t iscmf = 0;
  ovcmdf(iscmf, errmes);
  if (!up(errmes)) return;
  std::int32_t bcv = 0;
  // An outdated "BCV file =" statement is refused before the first file is opened, so such a run
  // leaves no partly made files from this function.
  cmgnck("BCV file =", bcv, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
  if (!up(errmes)) return;
  if (bcv != 0) {
    if (!say2(R"(\%\% BCV files are no longer produced so "BCV file =")",
              R"(\n    statements are no lonber allowed on a Command file.\n%t)", "     Please delete that statement.",
              " ", 0, errmes))
      return;
    fail("E-BCV files no longer produced", errmes);
    return;
  }
  if (!equations_file(sim, files, iscmf, errmes)) return;
  // An old SLC file in use makes USOEBC 1, and the Equations file then counts as complete from the
  // start.
  kglg1_eqs_done() = USOEBC();
  // Stays blank unless solution_file runs, so coefficient_files may use it only in its simulation
  // branch.
  std::string when(40, ' ');
  if (sim.pgdsim != 0 && !solution_file(sim, files, iscmf, when, errmes)) return;
  if (!coefficient_files(cml, sim, files, iscmf, when, errmes)) return;
  if (!history(sim, files, iscmf, errmes)) return;
  other_files(sim, files, iscmf, errmes);
}

// Compares the Display file's name with up to nine names for each data file slot and stops at the
// first match. Without an open Display file there is nothing to compare. fllnam and fltyp need an
// entry for each slot up to nlogical.
void kgntds(std::int32_t mmnfl, std::int32_t nlogical, const std::vector<std::vector<std::string>>& afn,
            const std::vector<std::string>& fllnam, const std::vector<std::string>& fltyp,
            std::int32_t dspopen, std::string_view dspname, std::int32_t dsplen, std::string& errmes) {
  if (dspopen == 0 || mmnfl <= 0) return;
  std::int32_t cs = 0;
  ovbnf1("case-sensitive file names", cs, errmes);
  if (failed(errmes)) return peret("KGNTDS", errmes);
  const std::string dsp = trim(dspname);
  for (std::int32_t slot = 1; slot <= mmnfl && static_cast<std::size_t>(slot) <= afn.size(); ++slot) {
    for (std::int32_t v = 1; v <= 9 && static_cast<std::size_t>(v) <= afn[static_cast<std::size_t>(slot - 1)].size(); ++v) {
      const std::string name = trim(afn[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(v - 1)]);
      if (name.empty()) continue;
      if (dsplen <= 0 || dsp.empty()) return raise_internal("KGNTDS", "E-FLEN/LDSPF problem", errmes);
      bool same = name == dsp;
      // Where file names are not case-sensitive, the plain comparison is replaced by iccheq, so
      // "OUT.DIS" and "out.dis" clash as well.
      if (cs == 0) iccheq(name, dsp, same, errmes);
      if (!same) continue;
      // Slots up to nlogical are the logical files, and the next two are extra ones that may match
      // only from name 2 on. With nlogical 5, slot 3 name 2 is an updated file and slot 6 name 2
      // is the updated terminal or formula initial file, while slot 8, or slot 6 name 1, is an
      // internal error.
      if (slot <= nlogical) {
        const bool isnew = lower_case(trim(fltyp[static_cast<std::size_t>(slot - 1)])) == "new";
        const char* kind = v == 1 ? (isnew ? "output" : "original") : v == 2 ? "updated" : "intermediate";
        ovto2(R"(\n \%\% The name of the %t file with logical name '%t')", R"(\x)", kind,
              trim(fllnam[static_cast<std::size_t>(slot - 1)]), 0, 0, errmes);
      } else if (slot <= nlogical + 2 && v >= 2) {
        ovto1(R"(\n \%\% The name of the %t file)",
              v == 2 ? "updated terminal or formula initial" : "intermediate extra", 0, errmes);
      } else {
        return raise_internal("KGNTDS", slot > nlogical + 2 ? "E-Unexpected FSNO" : "E-Unexpected LFNO", errmes);
      }
      if (!failed(errmes))
        ovto2(R"(  must be different from the name \b'%t')", R"(\b of the Display file.)", dsp, " ", 0, 0, errmes);
      if (!failed(errmes)) ovto(" You must change one of these names and rerun this.", errmes);
      if (failed(errmes)) return peret("KGNTDS", errmes);
      return raise_error("KGNTDS", "E-Display file is same as for another file", errmes);
    }
  }
}

// Goes through the statements already stored by the reader and notes the input files they name.
// Parsing and name building are quiet, so nothing here prints a message or stops the run. A
// statement that cannot be split just yields fewer words.
void kg_keep_cmf_inputs() {
  std::string eqname, slcword;
  bool useslc = false;
  for (std::int32_t k = 1; k <= ovcm::ncm && static_cast<std::size_t>(k) <= ovcm::cmst.size() &&
                          static_cast<std::size_t>(k) <= ovcm::cmen.size();
       ++k) {
    // The first four words of the statement, split as the word parsers split them.
    const std::int32_t from = std::abs(ovcm::cmst[static_cast<std::size_t>(k - 1)]);
    const std::int32_t to = std::min<std::int32_t>(ovcm::cmen[static_cast<std::size_t>(k - 1)],
                                                   static_cast<std::int32_t>(ovcm::cmch.size()));
    // Together with the cut of to at the size of cmch, this keeps the substr below inside the
    // text.
    if (from < 1 || to < from) continue;
    const std::string_view text = std::string_view(ovcm::cmch).substr(static_cast<std::size_t>(from - 1),
                                                                       static_cast<std::size_t>(to - from + 1));
    std::array<std::string, 4> w;
    quiet_status q;
    for (std::int32_t n = 0, p = 1; n < 4; ++n) {
      std::int32_t found = 0, f = 0, l = 0;
      ovgnw3(text, p, 0, " ", 1, found, f, l, q);
      if (failed(q.text) || found == 0) break;
      w[static_cast<std::size_t>(n)] = std::string(text.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1)));
      p = l + 1;
    }
    const std::string w0 = lower_case(w[0]), w1 = lower_case(w[1]), w2 = lower_case(w[2]);
    // In "file NAME = data.har ;" the second word is the logical name and the fourth the file. A
    // ";" in fourth place means that no name was given.
    if (w0 == "file" && w2 == "=" && w[3] != ";") {
      ovinputs::keep(quiet_name(w[3], ""), "a data file", w[1]);
    } else if (w0 == "use" && w1 == "equations" && w2 == "file" && w[3] != ";") {
      eqname = quiet_name(w[3], ".eq4");
      ovinputs::keep(eqname, "the Equations file in use");
    } else if (w0 == "use" && w1 == "slc" && w2 == "file") {
      // The SLC statement is only remembered here, because its default name depends on the
      // Equations file, whose statement may come later.
      useslc = true;
      slcword = w[3];
    }
  }
  if (!useslc) return;
  // With "use slc file ;" and "m.eq4" in use, the file noted is "m.slc". If no Equations file name
  // is known, an empty name is passed on.
  if (slcword.empty() || slcword == ";")
    ovinputs::keep(eqname.empty() ? std::string() : without(eqname, ".eq4") + ".slc", "the SLC file in use");
  else
    ovinputs::keep(quiet_name(slcword, ".slc"), "the SLC file in use");
}

void kgntds_run(std::int32_t nlogical, std::string& errmes) {
  using namespace dvinc5;
  // Copies the tables, which count from 1, into vectors that count from 0: AFN(f, v) goes to
  // [f-1][v-1]. A negative MMNFL gives an empty table.
  std::vector<std::vector<std::string>> afn(static_cast<std::size_t>(std::max(MMNFL, 0)), std::vector<std::string>(9));
  std::vector<std::string> fllnam, fltyp;
  for (std::int32_t f = 1; f <= MMNFL; ++f) {
    for (std::int32_t v = 1; v <= 9; ++v) afn[static_cast<std::size_t>(f - 1)][static_cast<std::size_t>(v - 1)] = AFN(f, v);
    fllnam.push_back(FLLNAM(f));
    fltyp.push_back(FLTYP(f));
  }
  // The name is there once other_files has opened the Display file. Before that the open flag
  // passed below is 0 and kgntds returns at once.
  const std::string dsp = trim(kgrunfiles.displayname);
  kgntds(MMNFL, nlogical, afn, fllnam, fltyp, kglg1_dsp_open(), dsp, static_cast<std::int32_t>(dsp.size()), errmes);
}
