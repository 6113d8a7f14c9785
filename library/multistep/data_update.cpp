// The update after the extrapolation. The code generator decides what is updated and where it
// goes; this routine only walks its action records, one file section at a time.
#include "multistep/data_update.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "headerarray/finding.h"
#include "headerarray/identification.h"
#include "headerarray/matrix_reading.h"
#include "headerarray/matrix_writing.h"
#include "headerarray/real_writing.h"
#include "headerarray/vector_reading.h"
#include "messages/arithmetic_component.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "multistep/data_accuracy.h"
#include "multistep/extrapolation.h"
#include "multistep/multistep_state.h"
#include "multistep/range_tests.h"
#include "results/coefficient_values.h"
#include "results/verbal_description.h"
#include "statements/file_opening.h"
#include "statements/text_headings.h"
#include "tables/aux_records.h"
#include "text/int_char_arrays.h"
#include "text/real_arrays.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// Carries the updated data through the action records in file sections, from the files of the
// separate calculations to the updated files. kgudex packs its arguments into Args and runs an
// Update, whose loop reads a record type and passes control to the matching handler. file_start
// opens the inputs and the output, set_header and write_array copy or extrapolate the arrays, and
// file_end closes the units. The handlers share the section state held in Update, and they read
// their records even for a skipped section, since the action file is sequential. finish closes
// what remains and decides the final error or warning.
constexpr std::string_view kMe = "KGUDEX";

// The reference members are the caller's own tables and flags, so changes to afs, flrls, stel,
// contsi or rtsiok are seen outside. An Args must therefore not outlive the kgudex call. The order
// of the members is that of the braced list in kgudex; a new member has to go into both at the
// same place.
struct Args {
  std::int32_t axsun;
  // Input units by calculation: calculation j uses element j - 1.
  std::array<std::int32_t, 3> inun;
  std::int32_t wrun, dmstsl, nmstsl;
  std::span<const std::int32_t> mstsl;
  std::int32_t mmnst;
  const TableArray<std::int32_t>& ssz;
  const TableArray<std::int32_t>& elad;
  std::int32_t mmel;
  TableArray<std::string>& stel;
  std::int32_t numcs;
  const TableArray<std::string>& csnam;
  const TableArray<std::int32_t>& csnind;
  std::int32_t dcsstn;
  const TableArray<std::int32_t>& csstn;
  std::int32_t mmnfl, numfl;
  const TableArray<std::string, 2>& afn;
  TableArray<std::string, 2>& afs;
  TableArray<std::int32_t>& flrls;
  const TableArray<std::string>& fludst;
  const TableArray<std::string>& fllnam;
  TableArray<std::string>& fludh1;
  std::int32_t mmnrd;
  TableArray<std::string>& rdtxor;
  TableArray<std::string>& rdlnm;
  std::int32_t mmrlr;
  std::string_view method;
  std::int32_t echo1, ksint, nsubint;
  std::string_view progid;
  bool xdend, xdfile;
  const TableArray<std::string>& stnm;
  const TableArray<std::string>& stelst;
  std::int32_t nel;
  char sup;
  bool sui;
  std::string_view suifile;
  std::int32_t reqf;
  bool autoacc;
  char rtupd;
  double sublen;
  float minlen;
  char minsfl;
  std::span<const std::int32_t> debg;
  std::int32_t& contsi;
  std::int32_t& rtsiok;
};

// Holds the state of one pass over the action records. Sections do not nest: file_start resets the
// section members and file_end settles them.
class Update {
 public:
  explicit Update(Args& a) : a_(a) {}
  void run(std::span<std::int32_t> codes, std::span<std::int32_t> figs, std::string& errmes);
  // Tells kgudex which traceback form to use: true when the error arose in this class, false when
  // a called routine had already reported it.
  bool found_here() const { return own_; }

 private:
  Args& a_;
  // One past the logical files. The action records use 0 for this file, and file_start translates
  // it.
  const std::int32_t ux_ = a_.numfl + 1;  // the extra-data file
  const bool last_ = a_.ksint == a_.nsubint;
  const bool postsim_ = psimmod1::DORAVERAZPASS1;
  DataAccuracy acc_;
  std::vector<std::string> codetexts_ = std::vector<std::string>(18, "   ");
  std::int32_t suiun_ = 0, psun_ = 0;
  // Remembers an arithmetic problem until finish, so the remaining arrays are still processed and
  // their problems reported too.
  bool arith_ = false;
  // The current file section.
  std::int32_t rdfn_ = 0, wrfn_ = 0, k_ = 0, opened_inputs_ = 0;
  // Type of the section's output, 'h' for a header file and 't' for text; blank between sections.
  char fltp_ = ' ';
  // skip_ means that the section's records are read without an output, and skipped_open_ that its
  // inputs were open by then. no_text_ lets the arrays be read while no text file is made, and
  // out_open_ tells whether wrun is in use.
  bool skip_ = false, skipped_open_ = false, no_text_ = false, out_open_ = false;
  // A "cv" record waiting for its write.
  bool havecv_ = false;
  // Kept apart from errmes, where it would be lost or be taken for the outcome of a later call.
  std::string warning_;  // a range warning, returned when nothing fails
  std::string relation_, bound_;

  bool own_ = false;  // the failure was found here, not passed up

  // For errors detected in this class; it sets the flag that found_here returns.
  void own(std::string& errmes, std::string_view text) {
    errmes = text;
    own_ = true;
  }
  // After a read of the section's records: a failure has been reported without a traceback
  // line, so it is found here.
  bool read_failed(const std::string& errmes) {
    if (!failed(errmes)) return false;
    own_ = true;
    return true;
  }
  // Options are numbered from 1; a number beyond the span counts as off.
  bool debug(std::int32_t k) const {
    return k >= 1 && static_cast<std::size_t>(k) <= a_.debg.size() && a_.debg[static_cast<std::size_t>(k - 1)] != 0;
  }
  // Odd subintervals write version 8 and even ones version 9, so a subinterval does not overwrite
  // the version written by the one before.
  std::int32_t carry_version() const { return a_.ksint % 2 == 0 ? 9 : 8; }
  // Before the last subinterval the arrays of a text file travel as header arrays, so there this
  // is false even for type 't'.
  bool text_output() const { return fltp_ == 't' && last_ && !no_text_; }

  void setup(std::string& errmes);
  void extra_start(std::string& errmes);
  void file_start(std::string& errmes);
  void open_output(std::string& errmes);
  void set_header(bool elements, std::string& errmes);
  void file_end(std::string& errmes);
  void finish(std::span<std::int32_t> codes, std::span<std::int32_t> figs, std::string& errmes);
  void write_array(bool mapping, std::string& errmes);
  void created(std::int32_t unit, std::string_view kind, std::string_view histkind,
               std::string& errmes);
};

// The creation information goes in first and the history after it.
void Update::created(std::int32_t unit, std::string_view kind, std::string_view histkind,
                     std::string& errmes) {
  wrcref(unit, a_.progid, kind, errmes);
  if (failed(errmes)) return;
  kgwhs(unit, histkind, a_.progid, a_.dmstsl, a_.nmstsl, a_.mstsl, a_.method, errmes);
}

void Update::setup(std::string& errmes) {
  acc_.start_update(a_.nmstsl, errmes);
  if (failed(errmes)) return;
  // The formula-initial file is made in the last subinterval only, when the updated values are
  // final. It stays open over all sections, and finish closes it.
  if (last_ && a_.sui) {
    std::string desc = "SUIUN ";
    ovuni2("new", suiun_, desc, errmes);
    if (failed(errmes)) return;
    std::int32_t opened = 0;
    opflpn(suiun_, trim(a_.suifile), "new", "header", opened, errmes);
    if (failed(errmes)) return;
    if (!opened) {
      return own(errmes, "E-suiun file not opened");
    }
    created(suiun_, "header", "header", errmes);
    if (failed(errmes)) return;
    acc_.start_formula_initial();
  }
  if (a_.nmstsl >= 2) {
    ovto(R"(\n (Beginning the update after the extrapolation.))", errmes);
    if (failed(errmes)) return;
  }
  std::string buffer(4, ' ');
  // Positions the action file at the start of the update records; the first read in run depends on
  // it.
  posfil(a_.axsun, "BUDX", buffer, errmes);
}

// Prepares the extra-data file for either of two cases: a version to carry on to the next
// subinterval, or the output of the post-simulation pass. Otherwise the record has no effect.
void Update::extra_start(std::string& errmes) {
  if (!a_.xdfile || !((a_.nmstsl >= 2 && !last_) || postsim_)) return;
  const std::int32_t k = carry_version();
  kgcfn(a_.mmnfl, a_.afn, ux_, k, errmes);
  if (failed(errmes)) return;
  std::int32_t opened = 0;
  if (a_.nmstsl >= 2 && !last_) {
    // Made empty here; the sections of the subinterval append to it.
    opflpn(a_.wrun, trim(a_.afn(ux_, k)), "new", "header", opened, errmes);
    if (failed(errmes)) return;
    if (!opened) {
      return own(errmes, "E-EX89 file not opened");
    }
    a_.afs(ux_, k) = "r";
    // Closed at once, because open_output opens it again for each section that appends to it.
    clseq(a_.wrun, "keep", errmes);
    if (failed(errmes)) return;
  } else if (last_) {
    // This unit stays open until finish, since arrays from several sections may go to it.
    std::string desc = "UNPSIM";
    ovuni2("new", psun_, desc, errmes);
    if (failed(errmes)) return;
    opflpn(psun_, trim(a_.afn(ux_, k)), "new", "header", opened, errmes);
    if (failed(errmes)) return;
    if (!opened) {
      return own(errmes, "E-EX89 file on UnitForRaveraz not opened");
    }
    a_.afs(ux_, k) = "r";
  }
  // Debug option 6: keep the intermediate updated data files.
  a_.afs(ux_, k) = debug(6) ? "k" : "d";
}

// Decides whether the section is wanted, opens one input per calculation and then the output. A
// section that is not wanted sets skip_ and returns without error, so the records that follow are
// still read.
void Update::file_start(std::string& errmes) {
  axsrec::UpdateFileRecord r;
  axsrec::read_update_file(a_.axsun, r, errmes);
  if (read_failed(errmes)) return;
  // Debug option 203: trace the extra-data sections.
  if (debug(203)) {
    ovto2(R"(KGUDEX. ACTP=sf. RDFN=%i, WRFN=%i, WRFLTP="%t")", R"(\x)", std::string(1, r.fltp),
          R"(\x)", r.rdfn, r.wrfn, errmes);
    if (failed(errmes)) return;
  }
  // With 3 logical files a record number 0 becomes file 4.
  rdfn_ = r.rdfn == 0 ? ux_ : r.rdfn;
  wrfn_ = r.wrfn == 0 ? ux_ : r.wrfn;
  fltp_ = r.fltp;
  skip_ = skipped_open_ = no_text_ = out_open_ = false;
  opened_inputs_ = 0;
  // Blank marks that no header has been noted yet; write_array fills in the first one of the
  // section.
  a_.fludh1(wrfn_) = "    ";
  acc_.start_file();
  // Debug option 84: report how many figures agree for each component.
  if (debug(84)) {
    acc_.code_texts(codetexts_, errmes);
    if (failed(errmes)) return;
  }
  // With one calculation there is nothing to extrapolate, so sections whose output is not text are
  // skipped. An extra-data section is skipped too unless its text file or the formula-initial file
  // is wanted; the post-simulation pass still reads it, without text output.
  if (a_.nmstsl == 1) {
    if (fltp_ != 't') {
      skip_ = true;
      return;
    }
    if (wrfn_ == ux_ && !a_.sui && !(a_.xdend && trim(a_.fludst(ux_)) == "y")) {
      if (!postsim_) {
        skip_ = true;
        return;
      }
      no_text_ = true;
    }
  }
  // Calculation j has its file in version 4 + j, so three calculations use versions 5, 6 and 7.
  for (std::int32_t j = 1; j <= a_.nmstsl; ++j) {
    ovsefo(a_.echo1, errmes);
    if (failed(errmes)) return;
    kgcfn(a_.mmnfl, a_.afn, rdfn_, 4 + j, errmes);
    if (failed(errmes)) return;
    std::int32_t opened = 0;
    opflpn(a_.inun[static_cast<std::size_t>(j - 1)], trim(a_.afn(rdfn_, 4 + j)), "wro", "header",
           opened, errmes);
    if (failed(errmes)) return;
    if (!opened) {
      return own(errmes, "E-Old file not opened");
    }
    a_.afs(rdfn_, 4 + j) = "r";
    // Raised after each success, so it counts the units that are really open.
    opened_inputs_ = j;
  }
  // Version 2 is the final updated file. With 3 calculations and 4 subintervals, subinterval 2
  // writes version 9, subinterval 3 version 8 and subinterval 4 version 2.
  k_ = a_.nmstsl == 1 || last_ ? 2 : carry_version();
  if (last_) {
    // A file is wanted when its status is "y"; for extra data xdend must be set as well. The
    // inputs are open by now, so skipped_open_ lets file_end settle those of an extra-data
    // section.
    const bool wanted = wrfn_ <= a_.numfl ? trim(a_.fludst(wrfn_)) == "y"
                                          : a_.xdend && trim(a_.fludst(ux_)) == "y";
    if (!wanted) {
      if (!postsim_) {
        skip_ = skipped_open_ = true;
        return;
      }
      no_text_ = true;
    }
    ovsefo(1, errmes);
    if (failed(errmes)) return;
  }
  open_output(errmes);
}

// Leaves wrun ready for the section's arrays and sets out_open_. There are three ways: a header
// file, a text file in the last subinterval, and an append to the extra-data version before that.
void Update::open_output(std::string& errmes) {
  const std::int32_t un = a_.wrun;
  std::int32_t opened = 0;
  if (fltp_ == 'h') {
    kgcfn(a_.mmnfl, a_.afn, wrfn_, k_, errmes);
    if (failed(errmes)) return;
    const std::string name = trim(a_.afn(wrfn_, k_));
    if (k_ == 2 && wrfn_ <= a_.numfl) {
      // The updated file already holds what the update statements transferred into it.
      opflpn(un, name, "WRO", "header", opened, errmes);
      if (failed(errmes)) return;
      if (!opened) {
        return own(errmes, "E-WRO header file not opened");
      }
      // Moves to the end of the file, so that the new arrays follow those already there.
      std::int32_t positioned = 0;
      endseq(un, "header", positioned, errmes);
      if (failed(errmes) || !positioned) {
        return own(errmes, "E-ENDSEQ failed");
      }
    } else {
      opflpn(un, name, "new", "header", opened, errmes);
      if (failed(errmes)) return;
      if (!opened) {
        return own(errmes, "E-New header file not opened");
      }
    }
    a_.afs(wrfn_, k_) = "w";
    out_open_ = true;
    // Creation information goes into the final version alone, not into versions that pass from one
    // subinterval to the next.
    if (k_ == 2) created(un, "header", "header", errmes);
    return;
  }
  if (fltp_ != 't') {
    return own(errmes, "E-Unexpected WRFLTP");
  }
  if (last_) {
    // No output is opened here, so out_open_ stays false and write_array has no main unit for
    // these arrays.
    if (no_text_) return;
    kgcfn(a_.mmnfl, a_.afn, wrfn_, 2, errmes);
    if (failed(errmes)) return;
    std::int32_t used = 0;
    opsfpn(un, trim(a_.afn(wrfn_, 2)), "new", "formatted", a_.flrls(wrfn_), used, opened, errmes);
    if (failed(errmes)) return;
    if (!opened) {
      return own(errmes, "E-New text file not opened");
    }
    // The record length never shrinks. write_array takes its line length from this table, so it
    // must be up to date before the first array.
    if (used > a_.flrls(wrfn_)) a_.flrls(wrfn_) = used;
    a_.afs(wrfn_, 2) = "w";
    out_open_ = true;
    created(un, "print", "text", errmes);
    return;
  }
  // Before the last subinterval a text file's arrays travel as header arrays in the extra-data
  // file's version.
  kgcfn(a_.mmnfl, a_.afn, ux_, k_, errmes);
  if (failed(errmes)) return;
  opflpn(un, trim(a_.afn(ux_, k_)), "wro", "header", opened, errmes);
  if (failed(errmes)) return;
  if (!opened) {
    return own(errmes, "E-EX89 file not reopened");
  }
  // The section adds its arrays behind those that earlier sections left in the same file.
  std::int32_t positioned = 0;
  endseq(un, "header", positioned, errmes);
  if (failed(errmes) || !positioned) {
    return own(errmes, "E-ENDSEQ problem");
  }
  out_open_ = true;
}

// Copies the elements or the integer array of one set from the first calculation's file to the
// output, without extrapolation.
void Update::set_header(bool elements, std::string& errmes) {
  axsrec::UpdateSetRecord r;
  // The record is read before the test for skipping; leaving it unread would put the next type
  // read out of step.
  axsrec::read_update_set(a_.axsun, r, errmes);
  if (read_failed(errmes)) return;
  if (skip_ || a_.nmstsl == 1 || a_.ssz(r.setno) < 0) return;
  const std::int32_t n = a_.ssz(r.setno);
  const std::int32_t in = a_.inun[0];
  std::string lname;
  ovseha(a_.echo1 ? "on" : "off", errmes);
  if (failed(errmes)) return;
  if (elements) {
    // The names go straight into the model's element table at the set's own place, which also
    // makes them current for later messages and headers.
    const std::int32_t first = a_.elad(r.setno);
    getcvc(in, r.header, StrArrayOut{a_.stel.span(), 12}, a_.mmel, first, n, 12, lname, errmes);
    if (failed(errmes)) return;
    ovseha("on", errmes);
    if (failed(errmes)) return;
    putcv(a_.wrun, r.header, StrArrayIn{a_.stel.span(), 12}, a_.mmel, first, n, 12, lname, errmes);
    return;
  }
  std::vector<std::int32_t> iv;
  try {
    iv.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return;
  }
  std::int32_t rows = 0, cols = 0;
  getivn(in, r.header, iv, static_cast<std::int32_t>(iv.size()), 1, rows, cols, lname, errmes);
  if (failed(errmes)) return;
  // Accepts a column or a row: for n = 5 both 5 by 1 and 1 by 5 pass, and the same shape is
  // written out.
  if (!((rows == n && cols == 1) || (rows == 1 && cols == n))) {
    return own(errmes, "E-Sizes not as expected");
  }
  ovseha("on", errmes);
  if (failed(errmes)) return;
  putiv(a_.wrun, r.header, iv, static_cast<std::int32_t>(iv.size()), 1, rows, cols, lname, errmes);
}

// Closes the inputs, then the output, and prints the accuracy summary of the file. The order of
// the steps matters, because the summary is for a finished file and needs wrfn_, which is cleared
// last.
void Update::file_end(std::string& errmes) {
  char efact = ' ';
  axsrec::read_update_char(a_.axsun, efact, errmes);
  if (read_failed(errmes)) return;
  // A skipped section has nothing to close, except for extra data whose inputs may have been
  // opened or which feeds the formula-initial file.
  if (skip_ && !(wrfn_ == ux_ && a_.sui) && !(rdfn_ == ux_ && skipped_open_)) return;
  if (efact != 'k' && efact != 'd') {
    return own(errmes, "E-Unexpected EFACT");
  }
  // Debug option 173: keep the intermediate versions of the extra data.
  const bool keepall = a_.sup == 'a' || efact == 'k' || debug(173);
  const bool keeplast = keepall || a_.sup == 'l';
  // With 3 calculations, sup 'l' and efact 'd', the files of calculations 1 and 2 are deleted and
  // that of calculation 3 is kept. The status table records the same choice.
  for (std::int32_t j = 1; j <= opened_inputs_; ++j) {
    const bool keep = j == a_.nmstsl ? keeplast : keepall;
    clseq(a_.inun[static_cast<std::size_t>(j - 1)], keep ? "keep" : "delete", errmes);
    if (failed(errmes)) return;
    a_.afs(rdfn_, 4 + j) = keep ? "k" : "d";
  }
  opened_inputs_ = 0;
  if (last_ && wrfn_ == ux_ && !(a_.xdend && trim(a_.fludst(ux_)) == "y")) return;
  if (out_open_) {
    // Header files are closed by their own routine, text files by the plain sequential one.
    if (fltp_ == 'h')
      clnwhf(a_.wrun, "keep", errmes);
    else
      clseq(a_.wrun, "keep", errmes);
    if (failed(errmes)) return;
    out_open_ = false;
    a_.afs(wrfn_, k_) = "k";
  }
  if (a_.nmstsl == 3) {
    const std::string lname = wrfn_ <= a_.numfl ? a_.fllnam(wrfn_) : std::string();
    acc_.file_summary(wrfn_, a_.numfl, lname, a_.ksint, a_.nsubint, errmes);
    if (failed(errmes)) return;
  }
  fltp_ = ' ';
  wrfn_ = 0;
}

// Closes the units that stayed open over the sections before any error is raised. Then it reports
// in order of rank: a value out of range, an arithmetic problem, a problem found by ovaprw, and
// last a warning.
void Update::finish(std::span<std::int32_t> codes, std::span<std::int32_t> figs,
                    std::string& errmes) {
  const bool fi = last_ && a_.sui;
  if (fi) {
    clnwhf(suiun_, "keep", errmes);
    if (failed(errmes)) return;
    std::string desc;
    ovuni2("end", suiun_, desc, errmes);
    if (failed(errmes)) return;
  }
  acc_.finish(fi, a_.ksint, a_.nsubint, codes, figs, errmes);
  if (failed(errmes)) return;
  if (postsim_ && last_ && a_.xdfile && psun_ != 0) {
    clseq(psun_, "keep", errmes);
    if (failed(errmes)) return;
    std::string desc;
    ovuni2("end", psun_, desc, errmes);
    if (failed(errmes)) return;
    psun_ = 0;
  }
  // Under automatic accuracy an unacceptable value is no error here; the caller learns of it
  // through rtsiok.
  if (!a_.autoacc && a_.contsi == 0) {
    ovto2(R"(\n Extrapolated values of at least one coefficient are \n%s.)",
          R"(\n (See the earlier message(s) referring to %s.))", "  not in the required range",
          R"("test that extrapolated value")", 0, 0, errmes);
    if (failed(errmes)) return;
    return own(errmes, "E-Extrap value out of range");
  }
  if (arith_) {
    return own(errmes, "E-Arithmetic problem encountered during routine KGUDEX");
  }
  ovaprw("while updating coefficients in subroutine KGUDEX", "", errmes);
  // The warning is returned only when no error text is present.
  if (errmes.empty()) errmes = warning_;
}

// Reads record types until "dn", the one normal end. An unknown type is an error, because its
// length is unknown and the records after it could not be found.
void Update::run(std::span<std::int32_t> codes, std::span<std::int32_t> figs,
                 std::string& errmes) {
  setup(errmes);
  if (failed(errmes)) return;
  std::string actp(2, ' ');
  for (;;) {
    axsrec::read_update_type(a_.axsun, actp, errmes);
    if (read_failed(errmes)) return;
    // A range test belongs to the very next array, so nothing but a write may follow "cv".
    if (havecv_ && actp != "wr" && actp != "wm") {
      return own(errmes, "E-Expect write after cv");
    }
    if (actp == "dn") return finish(codes, figs, errmes);
    if (actp == "st") {
      extra_start(errmes);
    } else if (actp == "sf") {
      file_start(errmes);
    } else if (actp == "wr" || actp == "wm") {
      write_array(actp == "wm", errmes);
    } else if (actp == "cv") {
      axsrec::read_update_range(a_.axsun, relation_, bound_, errmes);
      if (read_failed(errmes)) return;
      havecv_ = true;
    } else if (actp == "sn" || actp == "el") {
      set_header(actp == "el", errmes);
    } else if (actp == "ef") {
      file_end(errmes);
    } else {
      own(errmes, "E-Unexpected ACTP:" + actp);
    }
    if (failed(errmes)) return;
  }
}

// One array of the section (the "wr" record and the records that follow it).
void Update::write_array(bool mapping, std::string& errmes) {
  // A mapping has an extra record ahead of the usual ones, and only the form 'c' is accepted: the
  // mapping is held as element names.
  if (mapping) {
    char form = ' ';
    axsrec::read_update_char(a_.axsun, form, errmes);
    if (read_failed(errmes)) return;
    if (form != 'c') {
      return own(errmes, "E-Expect WRMAPC2=c but found " + std::string(1, form));
    }
  }
  // The pending test is taken over and cleared first, so that an early return cannot leave it for
  // the next array.
  const bool cv = havecv_;
  havecv_ = false;
  axsrec::ActionRecord r;
  axsrec::read_update_write(a_.axsun, r, errmes);
  if (read_failed(errmes)) return;
  std::string readlname;
  axsrec::read_long_name(a_.axsun, r.lnlen, readlname, errmes);
  if (read_failed(errmes)) return;
  // An entry above 0 fixes that argument at one element; 0 means that it runs over its set.
  std::array<std::int32_t, axsrec::max_args> ieint{};
  std::array<std::int32_t, axsrec::max_args> sets = r.sets;
  // How the arguments are given: 'c' reads the fixed elements, 'S' may mix fixed elements with
  // replaced sets, and 's' takes the sets as they stand.
  if (r.actp == 'c') {
    axsrec::read_elements(a_.axsun, r.nargs, ieint, errmes);
    if (read_failed(errmes)) return;
  } else if (r.actp == 'S') {
    axsrec::SubsetArgRecord s;
    axsrec::read_subset_args(a_.axsun, r.nargs, s, errmes);
    if (read_failed(errmes)) return;
    std::int64_t total = 0;  // 64 bits: a damaged count fails the test, never overflows it
    for (std::int32_t i = 0; i < r.nargs; ++i) {
      ieint[static_cast<std::size_t>(i)] = s.ieint[static_cast<std::size_t>(i)];
      // A fixed element must have no subset mapping. An argument that is not fixed takes its set
      // from the subset record.
      if (s.ieint[static_cast<std::size_t>(i)] > 0) {
        if (s.nssmap[static_cast<std::size_t>(i)] != 0) {
          return own(errmes, "E-IEINT,NSSMAP error");
        }
      } else {
        sets[static_cast<std::size_t>(i)] = s.sets[static_cast<std::size_t>(i)];
      }
      // The mapping lengths are added by size, whatever their sign, and the sum must equal the
      // count in the record: lengths 3 and -4 need 7.
      total += std::abs(std::int64_t{s.nssmap[static_cast<std::size_t>(i)]});
    }
    tsteqi(static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)), s.m,
           "E 1 123", errmes);
    if (failed(errmes)) return;
  } else if (r.actp != 's') {
    return own(errmes, "E-Unexpected ACTP");
  }
  if (fltp_ == 'h' && trim(a_.fludh1(wrfn_)).empty()) a_.fludh1(wrfn_) = pad(r.header, 4);
  const char inread = r.prelim;
  // Arrays with inread 'n' ignore skip_; they are needed for the formula-initial file or for the
  // next subinterval. Others follow the section. The test comes after all the records of the array
  // have been read.
  if (inread == 'n' ? !(a_.sui || !last_) : skip_) return;
  // A section skipped before its versions were opened has nothing to read from.
  if (opened_inputs_ == 0) return;

  const bool extrap = r.updated == 'y';
  // An array that is not updated is read from the first calculation's file alone and copied.
  const std::int32_t nres = extrap ? a_.nmstsl : 1;
  // Where the array goes: the section's output, the formula-initial file, and in the
  // post-simulation pass the post-simulation extra-data file.
  std::int32_t mainun = out_open_ ? a_.wrun : 0;
  bool textout = text_output() && out_open_;
  bool to_fi = false;
  // In the last subinterval such data leaves the section's output for the formula-initial file,
  // which takes header arrays. to_fi sends the accuracy counts to the matching tally.
  if (wrfn_ == ux_ && inread == 'n' && last_ && a_.sui) {
    mainun = suiun_;
    textout = false;
    to_fi = true;
  }
  // A second destination besides mainun. Either may be 0, which the loops below pass over, so an
  // array can go to both files, to one or to none.
  std::int32_t psun = 0;
  if (postsim_ && last_ && rdfn_ == ux_) {
    psun = psun_;
    if (wrfn_ <= a_.numfl) {
      if (r.flno != wrfn_) {
        return own(errmes, "E-Expect WRFN=FLNO here");
      }
      if (inread == 'n') {
        return own(errmes, R"(E-Expect INREAD="y" or "f" here)");
      }
      // The array still goes to the post-simulation file, but a file that is not wanted gets
      // nothing.
      if (trim(a_.fludst(wrfn_)) != "y") mainun = 0;
    } else if (inread == 'y') {
      if (r.flno != -1) {
        return own(errmes, "E-expect FLNO=-1 here");
      }
      if (!a_.xdend) mainun = 0;
    } else if (inread == 'n') {
      if (!a_.sui) mainun = 0;
    } else {
      return own(errmes, R"(E-Expect INREAD="n" here)");
    }
  }
  // The long name just read is stored because lnm is taken from the table further down, and later
  // sections find it there too. For text output the layout is set to "r", by rows.
  if (inread == 'f') {
    if (!textout && r.readno >= 1 && r.readno <= a_.mmnrd) a_.rdlnm(r.readno) = pad(readlname, 70);
    if (textout && r.readno >= 1 && r.readno <= a_.mmnrd) a_.rdtxor(r.readno) = "r";
  }

  // Sizes of the arguments.
  Sizes7 n{1, 1, 1, 1, 1, 1, 1};
  // A fixed argument counts as 1 and an empty set as 0. Sets of 3 and 4 with the second argument
  // fixed give 3 components; with neither fixed they give 12.
  std::int64_t ncomp = 1;
  for (std::int32_t i = 0; i < r.nargs; ++i) {
    const auto u = static_cast<std::size_t>(i);
    n[u] = ieint[u] > 0 ? 1 : std::max(0, a_.ssz(sets[u]));
    ncomp *= n[u];
  }
  std::string order = "row";
  // The file number is kept within 1 to mmnfl, because wrfn_ may be numfl + 1.
  std::int32_t linelen = a_.flrls(std::max(1, std::min(wrfn_, a_.mmnfl)));
  if (textout) {
    if (r.readno > a_.mmnrd) {
      return own(errmes, "E-READNO out of range");
    }
    const std::string tx = r.readno >= 1 ? trim(a_.rdtxor(r.readno)) : std::string();
    // The read noted its text layout; any other value is no layout of ours.
    if (r.readno >= 1 && tx != "c" && tx != "r" && tx != "s") {
      own(errmes, "E-Unexpected RDTXOR");
      return ovpger(0, errmes);
    }
    // "c" writes by columns, "s" selects the "sso" order, and anything else, including an array
    // without a read number, goes by rows.
    order = tx == "c" ? "col" : tx == "s" ? "sso" : "row";
    // In this order the line length comes from the file in the record, which must be the one being
    // written; -1 stands for no such file and gives 0.
    if (order == "sso") {
      if (r.flno > 0) {
        tsteqi(r.flno, wrfn_, "E 1 123", errmes);
        if (failed(errmes)) return;
        linelen = a_.flrls(r.flno);
      } else if (r.flno == -1) {
        linelen = 0;
      } else {
        return own(errmes, "E-Unexpected FLNO");
      }
    }
  }
  std::int32_t csno = 0, found = 0;
  const std::string cname = pad(r.cvname.substr(0, 12), 12);
  // The number found identifies the coefficient in the arithmetic and range messages below.
  gicfd(cname, a_.numcs, NamesIn{a_.csnam.span(), 12}, 1, a_.numcs, found, csno, errmes);
  if (failed(errmes)) return;
  if (!found) {
    return own(errmes, "E-Unknown coefficient " + cname);
  }
  // A blank name here makes the header writers fall back on the name read from the input.
  const std::string lnm =
      r.readno >= 1 && r.readno <= a_.mmnrd ? pad(a_.rdlnm(r.readno), 70) : std::string(70, ' ');
  // Set information of the written array.
  std::vector<std::string> setnames(7, std::string(12, ' '));
  std::string letters(7, ' ');
  std::vector<std::int32_t> addr(7, 0), elts(7, 0);
  Sizes7 setnos{0, 0, 0, 0, 0, 0, 0};
  for (std::int32_t i = 0; i < r.nargs; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::int32_t s = sets[u];
    setnos[u] = s;
    setnames[u] = pad(a_.stnm(s), 12);
    elts[u] = ieint[u];
    // A fixed element gets the address of its own name: a set starting at 10 with element 3 gives
    // 12. A whole set keeps its starting address and its status letter.
    if (ieint[u] > 0) {
      letters[u] = 'e';
      addr[u] = a_.elad(s) + ieint[u] - 1;
    } else {
      letters[u] = pad(a_.stelst(s), 1)[0];
      addr[u] = a_.elad(s);
    }
  }
  // The text writers take one element-status letter per set of the model.
  std::string allletters;
  for (std::int64_t k = 1; k <= a_.stelst.size(); ++k) allletters += pad(a_.stelst(k), 1);
  auto headers_on = [&](std::string& e) {
    // Set to off only when echoing is off and the subinterval is neither the first nor the last.
    ovseha(a_.echo1 == 0 && a_.ksint != 1 && !last_ ? "off" : "on", e);
  };

  // Integers have at most two arguments and are copied as read, since extrapolating them is
  // refused. A missing second argument has size 1, which makes a single column.
  if (r.cstp == 'i') {
    if (r.nargs > 2) {
      return own(errmes, "E-Unexpected NIND for integer");
    }
    if (extrap) {
      return own(errmes, "E-Cannot update integers");
    }
    ovseha(a_.echo1 ? "on" : "off", errmes);
    if (failed(errmes)) return;
    const std::int32_t n1 = std::max(n[0], 1), n2 = std::max(n[1], 1);
    std::string rl;
    if (mapping) {
      std::vector<std::string> strs(static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2),
                                    std::string(12, ' '));
      std::int32_t got = 0, len = 12;
      getcvn(a_.inun[0], r.header, StrArrayOut{strs, 12}, static_cast<std::int32_t>(strs.size()), 1,
             got, len, rl, errmes);
      if (failed(errmes)) return;
      // There must be one name for each position: sizes 3 and 2 require 6 strings.
      if (got != n1 * n2) {
        return own(errmes, "E-Unexpected number of strings read");
      }
      headers_on(errmes);
      if (failed(errmes)) return;
      for (std::int32_t u : {mainun, psun}) {
        if (u == 0) continue;
        // Text goes to the main output alone; the post-simulation file receives a header array of
        // the same data.
        if (textout && u == mainun) {
          ovtog('u', u, "%i strings length %i ;", R"(\x)", R"(\x)", "", "", "", got, 12, 0.0f, 0.0f,
                errmes);
          for (std::size_t k = 0; k < strs.size() && !failed(errmes); ++k)
            ovtog('u', u, "%t", R"(\x)", R"(\x)", strs[k], "", "", 0, 0, 0.0f, 0.0f, errmes);
        } else {
          putcv(u, r.header, StrArrayIn{strs, 12}, got, 1, got, 12, trim(lnm).empty() ? rl : lnm,
                errmes);
        }
        if (failed(errmes)) return;
      }
      return;
    }
    std::vector<std::int32_t> iv(static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2), 0);
    getisc(a_.inun[0], r.header, iv, n1, n2, 1, 1, n1, n2, rl, errmes);
    if (failed(errmes)) return;
    headers_on(errmes);
    if (failed(errmes)) return;
    for (std::int32_t u : {mainun, psun}) {
      if (u == 0) continue;
      if (textout && u == mainun) {
        const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
        kghwct(u, cname, r.nargs, ones, n, ",", lnm, setnos, Sizes7{elts[0], elts[1], elts[2], elts[3], elts[4], elts[5], elts[6]},
               a_.mmnst, a_.stnm, a_.stelst, a_.elad, a_.mmel, a_.stel, errmes);
        if (failed(errmes)) return;
        std::int32_t ok = 0;
        rwi2tx('w', u, order, r.nargs, iv, ',', linelen, n1, n2, 1, 1, n[0], n[1], a_.nel,
               1, cname, setnos[0], setnos[1], 0, 0, a_.mmnst,
               NamesIn{a_.stnm.span(), 12}, allletters, a_.elad.span(), a_.mmel,
               NamesIn{a_.stel.span(), 12}, 0, ok, 0, r.header, lnm, errmes);
        if (failed(errmes)) return;
        // The text writer can fail through ok while errmes is still clear, so both are tested.
        if (!ok) {
          return own(errmes, "E-Stop because of RWI2TX error");
        }
      } else {
        putim(u, r.header, iv, n1, n2, n[0], n[1], trim(lnm).empty() ? rl : lnm, errmes);
        if (failed(errmes)) return;
      }
    }
    return;
  }
  // Other types are passed over in silence; their records have been read, so the action file stays
  // in step.
  if (r.cstp != 'r') return;

  // The real path: the values of each calculation read into its slot.
  std::vector<float> buf;
  try {
    buf.assign(static_cast<std::size_t>(std::max<std::int64_t>(ncomp, 1) * nres), 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return;
  }
  // Slot length, at least 1. Calculation j starts at per * (j - 1): with 12 components and 3
  // calculations, component 5 lies at indices 4, 16 and 28.
  const auto per = static_cast<std::size_t>(std::max<std::int64_t>(ncomp, 1));
  std::string rl;
  for (std::int32_t j = 1; j <= nres; ++j) {
    ovseha(a_.echo1 ? "on" : "off", errmes);
    if (failed(errmes)) return;
    Sizes7 rd{1, 1, 1, 1, 1, 1, 1};
    std::span<float> slot(buf.data() + per * static_cast<std::size_t>(j - 1), per);
    gtrvad(a_.inun[static_cast<std::size_t>(j - 1)], r.header, slot,
           static_cast<std::int32_t>(per), "DRUXWK", 1, rd, 7, rl, 0, errmes);
    if (failed(errmes)) return;
    // The sizes in the file must match the sets argument by argument; an equal total is not
    // enough.
    if (rd != n) {
      return own(errmes, "E-RDSZ() and N() differ");
    }
  }
  // Debug option 84: report how many figures agree for each component.
  const bool debug84 = debug(84) && a_.nmstsl == 3;
  if (nres >= 2) {
    if (debug84) {
      ovto1(R"( Coefficient "%t")", cname, 0, errmes);
      if (failed(errmes)) return;
    }
    float prev2 = 0.0f, prev3 = 0.0f, prevx = 0.0f;
    // The extra test on ncomp matters for an empty array, where per is 1 but there is no
    // component.
    for (std::size_t c = 0; c < per && ncomp > 0; ++c) {
      const double x1 = buf[c], x2 = buf[per + c], x3 = nres == 3 ? buf[2 * per + c] : 0.0;
      double x = 0.0;
      kgrex1(nres, a_.mstsl, x1, x2, x3, x, errmes);
      if (failed(errmes)) return;
      // The separate results are saved first, because the next line puts the extrapolated value
      // into the first slot. The accuracy test and the messages need the old value.
      const float r1 = buf[c], r2 = buf[per + c], r3 = static_cast<float>(x3);
      buf[c] = static_cast<float>(x);
      std::int32_t code = 0, fig = 0, figl = 0;
      // The agreement of figures is judged from three results; with two there is nothing to count.
      if (nres == 3) {
        kgtds(a_.dmstsl, 3, a_.mstsl, r1, r2, r3, a_.method, dvinc1::MACHF, a_.reqf, code, fig, ' ',
              figl, errmes);
        if (failed(errmes)) return;
        acc_.count(code, fig, to_fi);
      }
      const auto cmp = static_cast<std::int32_t>(c + 1);
      std::int32_t prob = 0;
      // Checked after each component, so that a problem can be reported with its coefficient and
      // component number.
      ovapsc(0, csno, cmp, a_.numcs, a_.numcs, NamesIn{a_.csnam.span(), 12}, a_.csnind.span(),
             a_.dcsstn, a_.csstn.span(), a_.mmnst, a_.stelst.span(), a_.ssz.span(), a_.elad.span(),
             a_.mmel, NamesIn{a_.stel.span(), 12}, ",", 0,
             "while extrapolating to find updated values", "  of", prob, errmes);
      if (failed(errmes)) return;
      if (prob) arith_ = true;
      const std::string ctext = code >= 1 && code <= 18 ? codetexts_[static_cast<std::size_t>(code - 1)] : "   ";
      if (debug84) {
        ovto2(R"( Component number %i: %i figures agree, code %t.)", R"(\x)", ctext, "", cmp, fig,
              errmes);
        if (failed(errmes)) return;
      }
      // Debug option 44: report the components with an arithmetic problem.
      if (debug(44) && prob) {
        ovto2(R"(\n ** Arith prob with comp %i of Coefficient "%t")", R"(\x)", cname, "", cmp, 0,
              errmes);
        if (nres == 2) {
          ovto2r("NMSTSL=2. Results are %r and %r.", R"(\x)", "", "", r1, r2, errmes);
          ovto2r("Extrapolated result is %r.", R"(\x)", "", "", buf[c], 0.0f, errmes);
        } else {
          ovto2r("NMSTSL=3. First 2 results are %r and %r.", R"(\x)", "", "", r1, r2, errmes);
          ovto2r("Third result is %r, extrapolated result is %r.", R"(\x)", "", "", r3, buf[c],
                 errmes);
          ovto2(" %i figures agree, code %t.", R"(\x)", ctext, "", fig, 0, errmes);
          if (c > 0) {
            ovto2r("Last 2 results for previous comp are %r and %r.", R"(\x)", "", "", prev2,
                   prev3, errmes);
            ovto2r("Extrapolated result for previous comp is %r.", R"(\x)", "", "", prevx, 0.0f,
                   errmes);
          }
        }
        if (failed(errmes)) return;
      }
      // Kept for the debug report, which shows the previous component beside a faulty one.
      prev2 = r2;
      prev3 = r3;
      prevx = buf[c];
    }
  }
  std::int32_t found2 = 0;
  // A last check after the loop, for a problem that was not tied to a component. It runs for
  // copied arrays as well.
  ovapw2(" The problem occurred while extrapolating",
         R"(\n  to find updated values of coefficient ")" + trim(cname) + R"(".)", 0, found2,
         errmes);
  if (failed(errmes)) return;
  if (found2) arith_ = true;

  // The test applies to the values after extrapolation, and only for these three settings of
  // rtupd. kgcuv may change contsi, which finish examines.
  if (cv && (a_.rtupd == 'e' || a_.rtupd == 'b' || a_.rtupd == 'w')) {
    std::int32_t usable = 1;
    const std::array<std::int32_t, 6> ext{n[0], n[1], n[2], n[3], n[4], n[5]};
    kgcuv(relation_, bound_, cname, csno, 'e', ext, std::span<const float>(buf.data(), per), n,
          a_.debg, a_.sublen, a_.minlen, a_.minsfl, a_.contsi, usable, errmes);
    if (failed(errmes)) return;
    // errmes is emptied so that the writing below starts without it. A later warning replaces an
    // earlier one.
    if (warned(errmes)) {
      warning_ = errmes;
      errmes.clear();
    }
    if (a_.autoacc && usable == 0) a_.rtsiok = 0;
  }

  headers_on(errmes);
  if (failed(errmes)) return;
  // The first slot now holds either the extrapolated values or the single set that was read.
  std::span<float> values(buf.data(), per);
  if (textout && mainun != 0) {
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    const Sizes7 el7{elts[0], elts[1], elts[2], elts[3], elts[4], elts[5], elts[6]};
    kghwct(mainun, cname, r.nargs, ones, n, ",", lnm, setnos, el7, a_.mmnst, a_.stnm, a_.stelst,
           a_.elad, a_.mmel, a_.stel, errmes);
    if (failed(errmes)) return;
    Sizes7 nn = n;
    std::int32_t ok = 0;
    rwr7tx('w', mainun, 'v', 1, 0, r.nargs, n, {}, ones, static_cast<std::int32_t>(per), "DRUXWK",
           values, 1, nn, order, ',', 0, linelen, a_.nel, 1, cname, setnos, el7, a_.mmnst,
           NamesIn{a_.stnm.span(), 12}, allletters, a_.elad.span(), a_.mmel,
           NamesIn{a_.stel.span(), 12}, 0, ok, 0, r.header, lnm, errmes);
    if (failed(errmes)) return;
    if (!ok) {
      return own(errmes, "E-Stop because of RWR7TX error");
    }
    // The text is done, so the header loop below must pass over this unit and serve the
    // post-simulation file alone.
    mainun = 0;
  }
  // Describes the sets and elements to be stored with the array. The spans point into local
  // vectors and are cut to the arguments in use, so those vectors must last until put7re has run.
  SetEltInfo info;
  info.isre = 1;
  info.acdim = r.nargs;
  info.coefname = cname;
  info.eltnames = true;
  info.setnames = std::span<const std::string>(setnames.data(), static_cast<std::size_t>(r.nargs));
  info.letters = std::string_view(letters).substr(0, static_cast<std::size_t>(r.nargs));
  info.argints = std::span<const std::int32_t>(elts.data(), static_cast<std::size_t>(r.nargs));
  info.elad = std::span<const std::int32_t>(addr.data(), static_cast<std::size_t>(r.nargs));
  info.mmel = a_.mmel;
  info.eltlist = a_.stel.span();
  const std::string wl = trim(lnm).empty() ? pad(rl, 70) : lnm;
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t u : {mainun, psun}) {
    if (u == 0) continue;
    put7re(u, r.header, values, n, ones, n, info, wl, a_.mmrlr, 0, errmes);
    if (failed(errmes)) return;
  }
}

}  // namespace

// Checks the limits, runs the update and passes on the outcome. On return reqf may have been
// changed, and contsi and rtsiok tell whether the extrapolated values were acceptable.
void kgudex(std::string_view /*caller*/, std::int32_t axsun, std::int32_t un5, std::int32_t un6,
            std::int32_t un7, std::int32_t wrun, std::int32_t dmstsl, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, const TableArray<std::int32_t>& elad,
            std::int32_t mmel, TableArray<std::string>& stel, std::int32_t /*mmncs*/,
            std::int32_t numcs, const TableArray<std::string>& csnam,
            const TableArray<std::int32_t>& csnind, std::int32_t dcsstn,
            const TableArray<std::int32_t>& csstn, std::int32_t mmnfl, std::int32_t numfl,
            const TableArray<std::string, 2>& afn, TableArray<std::string, 2>& afs,
            TableArray<std::int32_t>& flrls, const TableArray<std::string>& fludst,
            const TableArray<std::string>& fllnam, TableArray<std::string>& fludh1,
            std::int32_t mmnrd, TableArray<std::string>& rdtxor, TableArray<std::string>& rdlnm,
            std::int32_t mmrlr, std::string_view method, std::int32_t echo1, std::int32_t ksint,
            std::int32_t nsubint, std::string_view progid, std::int32_t xdend,
            std::int32_t xdfile, const TableArray<std::string>& stnm,
            const TableArray<std::string>& stelst, std::int32_t nel, char sup, std::int32_t sui,
            std::string_view suifile, std::int32_t& reqf, std::int32_t lmmres,
            std::span<std::int32_t> codes, std::int32_t lmmfig, std::span<std::int32_t> figs,
            std::span<const std::int32_t> rcw1, char rtupd, double sublen, float minlen,
            char minsfl, std::int32_t /*dimdbg*/, std::span<const std::int32_t> debg,
            std::int32_t& contsi, std::int32_t& rtsiok, std::string& errmes) {
  // Assumed good until a range test under automatic accuracy sets it to 0.
  rtsiok = 1;
  ovaprw("before calling subroutine KGUDEX", "", errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  // These sizes are built into AccuracyCounts, with 18 codes and the figures 0 to 20.
  if (lmmres != 18 || lmmfig != 20) return raise_internal(kMe, "E-LMMRES,LMMFIG problem", errmes);
  std::int32_t machf = 0;
  ovbnf1("machf", machf, errmes);
  if (failed(errmes)) return peret(kMe, errmes);
  // The limited value goes back to the caller too: with machf = 6 a request for 9 becomes 6.
  reqf = std::clamp(reqf, 0, machf);
  // The figure counts are indexed up to machf, so it must not exceed the array's last index.
  tstlei(machf, lmmfig, "E 1 861", errmes);
  if (failed(errmes)) return peretm(kMe, errmes);
  // Filled by position, so neighbouring values of the same type could change places without a
  // compile error.
  Args a{axsun,  {un5, un6, un7}, wrun,   dmstsl, nmstsl, mstsl,    mmnst,   ssz,    elad,
         mmel,   stel,            numcs,  csnam,  csnind, dcsstn,   csstn,   mmnfl,  numfl,
         afn,    afs,             flrls,  fludst, fllnam, fludh1,   mmnrd,   rdtxor, rdlnm,
         mmrlr,  method,          echo1,  ksint,  nsubint, progid,  xdend != 0, xdfile != 0,
         stnm,   stelst,          nel,    sup,    sui != 0, suifile, reqf,
         !rcw1.empty() && rcw1[0] != 0, rtupd, sublen, minlen, minsfl, debg, contsi, rtsiok};
  Update u(a);
  // The run works on its own status, which starts empty.
  std::string e;
  u.run(codes, figs, e);
  if (failed(e)) {
    errmes = e;
    if (u.found_here()) return peretm(kMe, errmes);
    return peret(kMe, errmes);
  }
  // What remains here is a warning and not a failure; errmes is left alone when there is none.
  if (!e.empty()) errmes = e;
}
