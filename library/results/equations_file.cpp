/*
 * Writes and reads the Equations file, which holds the condensed linear system as a sparse matrix
 * stored by columns, along with headers describing the equation blocks. For writing, kgoreq has
 * eqrcz2 prepare the matrix and wreq4 put it out, while kgwcei collects the block details for
 * wreqi. For reading, rdneqsl and rdneq report sizes, from which a caller can dimension its arrays
 * before rdeq4 loads and checks the matrix. Most data can take either of two forms, "ha" (header
 * arrays) or "4b" (a four-character header followed by plain records), and reader and writer must
 * agree on both.
 */
#include "results/equations_file.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/header_records.h"
#include "results/set_headers.h"
#include "results/variable_headers.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

// Gives exactly 70 characters, padding or cutting as needed. The 72-character text for RPOS, for
// example, loses its last two letters.
std::string long70(std::string_view s) { return pad(s, 70).substr(0, 70); }

using kgoreq_state::eqreq_written;

// An empty array is replaced by a view of one dummy element, so the writing routines have
// something to refer to while the count they are given stays zero. The view points at the caller's
// variable, which must outlive it.
template <class T>
std::span<const T> used(std::span<const T> s, std::int64_t n, const T* one) {
  return n > 0 ? s.first(static_cast<std::size_t>(n)) : std::span<const T>(one, 1);
}

// NROW: a record of four blanks and the number in the "4b" form, a 1 x 1 integer in "ha".
void read_nrow(std::string_view me, std::int32_t iunit, const std::string& wt, std::int32_t& nrow, bool checklead,
               std::string& errmes) {
  // nrow is assigned only after a successful read of the header form; in the record form it is
  // filled directly from the record. Errors are already passed through peret or peretm here, so
  // callers simply return.
  if (wt == "4b") {
    std::string buf(4, ' ');
    posfil(iunit, "NROW", buf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::vector<std::uint8_t> rec;
    std::string iomsg, lead;
    int ios = platform::unit_read_record(iunit, rec, iomsg);
    // End of file is reported apart from other read errors, and before the record is unpacked,
    // since there is then no record to unpack.
    if (ios == platform::iostat_eof) {
      oveofe(iunit, errmes);
      return peretm(me, errmes);
    }
    platform::RecordReader rd(rec);
    if (ios == 0) ios = rd.get_text(lead, 4);
    if (ios == 0) ios = rd.get_i32(nrow);
    if (ios != 0) {
      ovrerr(iunit, ios, iomsg, errmes);
      return peretm(me, errmes);
    }
    // rdeq4 asks for this test of the four leading blanks; rdneq, which only wants the number,
    // does not.
    if (checklead) {
      tsteqc(lead, "    ", "E 2 115", errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  } else {
    std::int32_t v[1] = {0};
    std::string ln(70, ' ');
    getimc(iunit, "NROW", v, 1, 1, 1, 1, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    nrow = v[0];
  }
}

// must decides whether a missing header is an error or just gives found = 0. A failure has already
// been passed on under the name in me, so callers return without calling peret again.
void size_of(std::string_view me, std::int32_t iunit, const std::string& wt, std::string_view h, bool must,
             std::int32_t& found, std::int32_t& total, std::string& errmes) {
  rhmdv2(iunit, wt, h, must ? 1 : 0, found, total, errmes);
  if (failed(errmes)) peret(me, errmes);
}

}  // namespace

// The arguments of all blocks lie one after another in args, and nargs says how many belong to
// each block. With nargs of 2, 0 and 1, args holds three numbers: two for the first block and one
// for the third.
void wreqi(std::int32_t iunit, std::string_view wtype, std::int32_t neqc,
           std::span<const std::string> names, std::span<const std::int32_t> sizes,
           std::span<const std::int32_t> nargs, std::int32_t dimargs,
           std::span<const std::int32_t> args, std::span<const std::string> labels,
           std::string& errmes) {
  constexpr std::string_view me = "WREQI";
  std::int64_t nar = 0;
  // The sum is kept in 64 bits, so adding many counts does not overflow while it is formed.
  for (std::int32_t i = 0; i < neqc; ++i) nar += nargs[i];
  tstlei(static_cast<std::int32_t>(nar), dimargs, "E 1 1104", errmes);
  if (failed(errmes)) return peret(me, errmes);
  const std::string wt = pad(wtype, 2).substr(0, 2);
  // A type other than these two writes nothing and raises no error.
  if (wt != "ha" && wt != "4b") return;
  std::vector<std::string> nm, lb;
  // Names are brought to exactly 20 characters and labels to 80, the fixed lengths declared to the
  // writers below.
  for (std::int32_t i = 0; i < neqc; ++i) {
    nm.push_back(pad(names[i], 20).substr(0, 20));
    lb.push_back(pad(labels[i], 80).substr(0, 80));
  }
  const std::int32_t zero = 0;
  const auto ar = used(args, nar, &zero);
  const auto sz = used(sizes, neqc, &zero), na = used(nargs, neqc, &zero);
  const auto d = std::max(neqc, 1);
  // With no blocks there is still one blank name and label to point at; neqc remains zero, so the
  // count passed on does not include them.
  if (nm.empty()) nm.emplace_back(20, ' '), lb.emplace_back(80, ' ');
  const auto t = static_cast<std::int32_t>(nar);
  if (wt == "ha") {
    putcv(iunit, "EQNM", StrArrayIn{nm, 20}, d, 1, neqc, 20, long70("Equation block names"), errmes);
    if (!failed(errmes)) putiv(iunit, "EQSZ", sz, d, 1, neqc, 1, long70("Number of equations in each block"), errmes);
    if (!failed(errmes))
      putiv(iunit, "EQNA", na, d, 1, neqc, 1, long70("Number of all quantifiers in each equation block"), errmes);
    if (!failed(errmes))
      putiv(iunit, "EQAR", ar, std::max(t, 1), 1, t, 1, long70("Set numbers equation block quantifiers range over"),
            errmes);
    if (!failed(errmes))
      putcv(iunit, "EQLB", StrArrayIn{lb, 80}, d, 1, neqc, 80, long70("Equation block labelling information"), errmes);
  } else {
    std::int32_t mmrlch = 0, mmrli = 0;
    wtblocks(me, wt, mmrlch, mmrli, errmes);
    // Both helpers do nothing once errmes holds a failure, so the calls below can follow one
    // another and the first error is the one reported.
    const auto ints = [&](std::string_view h, std::span<const std::int32_t> v, std::int32_t dim, std::int32_t n) {
      if (!failed(errmes)) put4bhead(iunit, h, errmes);
      if (!failed(errmes)) wr1i1b(iunit, dim, v, 1, n, mmrli, ovresults::kLead, errmes);
    };
    const auto strs = [&](std::string_view h, const std::vector<std::string>& v, std::int32_t len) {
      if (!failed(errmes)) put4bhead(iunit, h, errmes);
      if (!failed(errmes)) wr1c1b(iunit, d, StrArrayIn{v, len}, 1, neqc, mmrlch, ovresults::kLead, errmes);
    };
    strs("EQNM", nm, 20);
    ints("EQSZ", sz, d, neqc);
    ints("EQNA", na, d, neqc);
    ints("EQAR", ar, std::max(t, 1), t);
    strs("EQLB", lb, 80);
  }
  if (failed(errmes)) return peret(me, errmes);
}

// Only equations whose status starts with 'c' go to the file. eqstn holds the set numbers of every
// equation in turn, including those left out, and eqnind tells how many belong to each.
void kgwcei(std::int32_t iunit, std::int32_t numeq, std::span<const std::string> eqstat,
            std::span<const std::string> eqnam, std::span<const std::int32_t> neq,
            std::span<const std::int32_t> eqnind, std::int32_t deqstn,
            std::span<const std::int32_t> eqstn, std::span<const std::string> eqlb,
            std::int32_t renumber, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::string> straveraz, std::string& errmes) {
  constexpr std::string_view me = "KGWCEI";
  const auto st = [&](std::int32_t i) { return eqstat[i].empty() ? ' ' : eqstat[i][0]; };
  std::int32_t neqc = 0;
  std::int64_t nar = 0, all = 0;
  for (std::int32_t i = 0; i < numeq; ++i) {
    all += eqnind[i];
    if (st(i) == 'c') {
      ++neqc;
      nar += eqnind[i];
    }
  }
  // The total over all equations is tested, not only over the kept ones, because the loop below
  // steps through the whole of eqstn. Passing this test keeps its reads inside the array.
  if (all > deqstn || static_cast<std::int64_t>(eqstn.size()) < all) return raise_internal(me, "E-Count problem", errmes);
  std::vector<std::string> nm, lb;
  std::vector<std::int32_t> sz, na, ar;
  std::int64_t at = 0;
  for (std::int32_t i = 0; i < numeq; ++i) {
    if (st(i) == 'c') {
      if (neq[i] < 0) return raise_internal(me, "E-Expected EQSZ > 0", errmes);
      nm.push_back(pad(eqnam[i], 20).substr(0, 20));
      lb.push_back(pad(eqlb[i], 80).substr(0, 80));
      sz.push_back(neq[i]);
      na.push_back(eqnind[i]);
      for (std::int32_t j = 0; j < eqnind[i]; ++j) ar.push_back(eqstn[at + j]);
    } else if (st(i) != 'b' && neq[i] != 0) {
      return raise_internal(me, "E-Expected EQSZ = 0", errmes);
    }
    // The position moves on for skipped equations too. With counts 2, 1, 1 and statuses c, b, c,
    // the third equation's set number is at offset 3; advancing only for kept ones would read
    // offset 2, which belongs to the second.
    at += eqnind[i];
  }
  if (static_cast<std::int32_t>(nm.size()) != neqc || static_cast<std::int64_t>(ar.size()) != nar)
    return raise_internal(me, "E-Count problem", errmes);
  if (neqc < 1) return raise_internal(me, "E-Unexpected TempNUMEQ2", errmes);
  // Translates set numbers through the order table from kgords, which is indexed by the old number
  // less one. A number outside 1 to numst is left as it is, which also keeps the lookup within the
  // table.
  if (renumber) {
    std::vector<std::int32_t> ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
    kgords(mmnst, numst, straveraz, ord, errmes);
    if (failed(errmes)) return peret(me, errmes);
    for (auto& a : ar)
      if (a >= 1 && a <= numst) a = ord[a - 1];
  }
  // If no kept equation has a quantifier, one dummy zero makes the declared size 1. wreqi takes
  // its count from the sizes in na, so it still counts zero entries.
  if (ar.empty()) ar.push_back(0);
  wreqi(iunit, ovbas1::programeqfilewritetype, neqc, nm, sz, na, static_cast<std::int32_t>(ar.size()), ar, lb, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Column pointers are written for ncol columns only; the closing pointer is not stored, and rdeq4
// rebuilds it from the number of nonzeros. The two unnamed dimensions are not used.
void wreq4(std::int32_t iunit, std::string_view wtype, std::string_view model, std::int32_t vers,
           std::string_view modid, std::int32_t dimcvc, std::int32_t numcvc,
           std::span<const std::string> cvcnam, std::span<const std::int32_t> cvcncp,
           std::int32_t nrow, std::int32_t /*mmnz*/, std::int32_t nnz, std::span<const float> eqcoef,
           std::span<const std::int32_t> eqrow, std::int32_t /*mmncol*/, std::int32_t ncol,
           std::span<const std::int32_t> colptr, std::string& errmes) {
  constexpr std::string_view me = "WREQ4";
  const std::string wt = pad(wtype, 2).substr(0, 2);
  wmodel(iunit, wt, model, vers, modid, errmes);
  if (!failed(errmes)) wrvars(iunit, wt, "c", dimcvc, numcvc, cvcnam, cvcncp, errmes);
  if (failed(errmes)) return peret(me, errmes);
  const float zf = 0.0f;
  const std::int32_t zi = 0;
  const auto v = used(eqcoef, nnz, &zf);
  const auto r = used(eqrow, nnz, &zi);
  const auto p = used(colptr, ncol, &zi);
  // Declared sizes are kept at 1 or more to match the dummy element that stands in for an empty
  // array, while the counts nnz and ncol are passed unchanged.
  const std::int32_t dn = std::max(nnz, 1), dc = std::max(ncol, 1);
  if (wt == "ha") {
    const std::int32_t nr[1] = {nrow};
    putiv(iunit, "NROW", nr, 1, 1, 1, 1, long70("Number of rows in the condensed system of equations"), errmes);
    if (!failed(errmes))
      putrv(iunit, "NONZ", v, dn, 1, nnz, 1, long70("Nonzero entries in the condensed system of equations"), errmes);
    if (!failed(errmes))
      putiv(iunit, "RPOS", r, dn, 1, nnz, 1, long70("Row numbers for the nonzero entries in the condensed system of equations"),
            errmes);
    if (!failed(errmes))
      putiv(iunit, "CPTR", p, dc, 1, ncol, 1,
            long70("Column pointers into arrays of nonzeros and rows atheaders NONZ and RPOS"), errmes);
  } else {
    // Integers and reals have separate block lengths, so a third one is fetched for the
    // coefficients. The character length is not needed after this call.
    std::int32_t mmrlch = 0, mmrli = 0, mmrlr = 0;
    wtblocks(me, wt, mmrlch, mmrli, errmes);
    if (!failed(errmes)) ovbnf1("mmrlr", mmrlr, errmes);
    if (!failed(errmes)) put4bhead(iunit, "NROW", errmes);
    if (!failed(errmes)) {
      // The single integer is written by hand as the lead followed by the number, the layout that
      // read_nrow unpacks.
      platform::RecordWriter w;
      w.put_text(ovresults::kLead);
      w.put_i32(nrow);
      std::string iomsg;
      const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
      if (ios != 0) ovwerr(iunit, ios, iomsg, errmes);
    }
    if (!failed(errmes)) put4bhead(iunit, "NONZ", errmes);
    if (!failed(errmes)) wr1r1b(iunit, dn, v, 1, nnz, mmrlr, ovresults::kLead, errmes);
    if (!failed(errmes)) put4bhead(iunit, "RPOS", errmes);
    if (!failed(errmes)) wr1i1b(iunit, dn, r, 1, nnz, mmrli, ovresults::kLead, errmes);
    if (!failed(errmes)) put4bhead(iunit, "CPTR", errmes);
    if (!failed(errmes)) wr1i1b(iunit, dc, p, 1, ncol, mmrli, ovresults::kLead, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}

// On success complete is set to 1 and is otherwise left alone, so the caller must give it a value
// beforehand. The work arrays are handed to eqrcz2 to be changed, so their earlier contents should
// not be counted on afterwards.
void kgoreq(std::int32_t iunit, std::int32_t numcvc, std::span<const std::string> cvcnam,
            std::span<const std::int32_t> cvcncp, const SetTablesIn& sets, const EqTablesIn& eqs,
            std::int32_t totrow, std::int32_t totcol, std::int32_t eqnz, std::int32_t mmnz,
            std::span<float> eqcoef, std::span<std::int32_t> eqrow, std::span<std::int32_t> eqcol,
            std::int32_t dimrp, std::span<std::int32_t> rowptr, std::int32_t dimcp,
            std::span<std::int32_t> colptr, std::string_view model, std::int32_t vers,
            std::string_view modid, std::int32_t& complete, std::string& errmes) {
  constexpr std::string_view me = "KGOREQ";
  if (eqreq_written) return raise_internal(me, "E-Equations file written twice", errmes);
  // Set before any writing starts, so even a failed attempt blocks a second one in the same run.
  eqreq_written = true;
  // The close and the message each use a status of their own; otherwise they could overwrite the
  // error in errmes that the caller needs to see.
  const auto fail_delete = [&] {
    quiet_status q;
    clfile(iunit, "delete", q);
    std::string e;
    ovto(" (Equations file deleted.)", e);
    peret(me, errmes);
  };
  ovto(" (Writing the Equations file.)", errmes);
  if (!failed(errmes))
    ovto2(R"(\nIn the coefficient matrix for all the equations)", R"(\n total number of rows is %i,)", " ", " ", totrow, 0,
          errmes);
  if (!failed(errmes))
    ovto2(" total number of columns is %i, and", R"(\n total number of nonzero entries is %i.)", " ", " ", totcol, eqnz,
          errmes);
  if (failed(errmes)) return fail_delete();
  ZeroFlags flags;
  ColVarsIn vars{numcvc, numcvc, cvcnam, cvcncp, cvcncp, {}, {}, {}, 0};
  // This must come before wreq4, which takes the row numbers and column pointers but not eqcol,
  // and so needs the matrix already arranged by columns.
  eqrcz2(totrow, totcol, "eqs", mmnz, eqnz, eqcoef, eqrow, eqcol, vars, sets, eqs, dimrp, rowptr, dimcp, colptr, flags,
         errmes);
  if (failed(errmes)) return fail_delete();
  wreq4(iunit, ovbas1::programeqfilewritetype, model, vers, modid, numcvc, numcvc, cvcnam, cvcncp, totrow, mmnz, eqnz,
        eqcoef, eqrow, dimcp - 1, totcol, colptr, errmes);
  if (!failed(errmes)) oviefn(0, iunit, "Equations file is", errmes);
  if (failed(errmes)) return fail_delete();
  complete = 1;
  // A row of zeros is an error, yet the finished file stays on disk and complete is already 1. A
  // caller therefore can't take an error from here to mean that the file is gone.
  if (flags.rownone) {
    std::string e;
    ovto1(R"(\n \%\% Because all entries in one or more rows of %s)", "the Equations file", 0, e);
    ovto("   are zero (see the earlier message to check which rows),", e);
    ovtog('t', 0, R"(   this file cannot be used for simulations.\n  However)",
          R"( the Equations file will be kept to assist you in\n%s)", R"(\x)", "   remedying this problem.", " ", " ", 0, 0,
          0.0f, 0.0f, e);
    return raise_error(me, "E-One row is zero", errmes);
  }
}

// Finds sizes in the part of the file that describes variables, sets and subsets. With wtgiven
// false the form is read from the file, and the value in wtype is replaced.
void rdneqsl(std::int32_t iunit, bool wtgiven, std::string_view wtype, EqFileSizes& out,
             std::string& errmes) {
  constexpr std::string_view me = "RDNEQSL";
  std::string wt = pad(wtype, 2).substr(0, 2);
  if (!wtgiven) {
    ovflwt("rd", iunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (wt != "ha" && wt != "4b") return raise_internal(me, "E-Unexpected ThisReadType:" + wt, errmes);
  std::int32_t found = 0, n = 0;
  size_of(me, iunit, wt, "VARS", true, found, n, errmes);
  if (failed(errmes)) return;
  out.numvars = n;
  {
    // These arrays are scratch space: the variables are read only to learn the largest component
    // count, which rdvars puts in out.maxncp. At least one element is allocated, so the arrays are
    // not empty when n is zero.
    std::vector<std::string> nm(static_cast<std::size_t>(std::max(n, 1)));
    std::vector<std::int32_t> cp(nm.size());
    std::int32_t got = 0;
    rdvars(iunit, true, wt, std::max(n, 1), "NUMVARS", out.maxncp, got, nm, cp, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  size_of(me, iunit, wt, "STNM", true, found, out.numst, errmes);
  if (failed(errmes)) return;
  std::int32_t elst = 0, dummy = 0;
  size_of(me, iunit, wt, "ELST", false, elst, dummy, errmes);
  if (failed(errmes)) return;
  out.setsfound = elst != 0;
  // The element total cannot be taken from a header size alone: the set sizes are read first, and
  // ovhmel works from them.
  if (elst) {
    const std::int32_t d = std::max(out.numst, 1);
    std::vector<std::string> nm(static_cast<std::size_t>(d)), lb(nm.size()), flags(nm.size(), " ");
    std::vector<std::int32_t> sz(nm.size());
    bool f = false;
    std::int32_t ns = 0;
    rdsts(iunit, true, wt, d, "NUMST", f, ns, nm, sz, lb, errmes);
    std::int32_t ef = 0;
    if (!failed(errmes)) ovhmel(iunit, d, ns, sz, ef, StrArrayOut{flags, 1}, out.numel, errmes);
    if (failed(errmes)) return peret(me, errmes);
    out.eltsfound = ef != 0;
  }
  // VCAR is required in the "ha" form but may be absent in "4b". Labels are looked for only when
  // it is there; otherwise out.vclb keeps the value it had.
  size_of(me, iunit, wt, "VCAR", wt == "ha", found, out.nvcar, errmes);
  if (failed(errmes)) return;
  if (found) {
    std::int32_t f = 0, t = 0;
    size_of(me, iunit, wt, "VCLB", false, f, t, errmes);
    if (failed(errmes)) return;
    out.vclb = f != 0;
  }
  std::int32_t f = 0;
  // The two forms hold subset information under different headers, so the one to look for depends
  // on the form. If it is absent, nssmp is left unchanged.
  size_of(me, iunit, wt, wt == "ha" ? "SSLS" : "SSI1", false, f, out.nsubsets, errmes);
  if (failed(errmes)) return;
  out.subsets = f != 0;
  if (f) {
    size_of(me, iunit, wt, "SSMP", false, f, out.nssmp, errmes);
    if (failed(errmes)) return;
  }
}

// Extends rdneqsl with the sizes of the matrix and of the equation-block arrays. The form is
// settled here and handed on as given, so it need not be looked up again.
void rdneq(std::int32_t iunit, bool wtgiven, std::string_view wtype, EqFileSizes& out,
           std::string& errmes) {
  constexpr std::string_view me = "RDNEQ";
  std::string wt = pad(wtype, 2).substr(0, 2);
  if (!wtgiven) {
    ovflwt("rd", iunit, wt, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (wt != "ha" && wt != "4b") return raise_internal(me, "E-Unexpected ThisReadType:" + wt, errmes);
  rdneqsl(iunit, true, wt, out, errmes);
  if (failed(errmes)) return peret(me, errmes);
  read_nrow(me, iunit, wt, out.nrow, false, errmes);
  if (failed(errmes)) return;
  std::int32_t found = 0;
  size_of(me, iunit, wt, "NONZ", true, found, out.nnonz, errmes);
  if (!failed(errmes)) size_of(me, iunit, wt, "CPTR", true, found, out.ncptr, errmes);
  if (failed(errmes)) return;
  size_of(me, iunit, wt, "EQNM", wt == "ha", found, out.neqnm, errmes);
  if (failed(errmes)) return;
  // A file without block information is accepted in the "4b" form. The count -1 marks it, which
  // keeps it distinct from a file whose EQNM is there with zero blocks.
  if (!found) {
    out.neqnm = -1;
    out.neqar = 0;
    out.eqlb = false;
    return;
  }
  size_of(me, iunit, wt, "EQAR", wt == "ha", found, out.neqar, errmes);
  if (failed(errmes)) return;
  // Here -1 means that block names exist but the quantifier list does not, as against 0 for a list
  // that is there and empty.
  if (!found) {
    out.neqar = -1;
    return;
  }
  std::int32_t t = 0;
  size_of(me, iunit, wt, "EQLB", false, found, t, errmes);
  if (failed(errmes)) return;
  out.eqlb = found != 0;
}

// Loads the matrix and refuses inconsistent data before the caller can use it as indexes. The
// mm... arguments are the sizes of the caller's arrays, and colptr needs room for one entry more
// than there are columns.
void rdeq4(std::int32_t iunit, std::int32_t mmnvc, std::string_view mmnvcname, std::int32_t mmnrow,
           std::string_view /*mmnrowname*/, std::int32_t mmnz1, std::string_view mmnz1name,
           std::int32_t mmnz, std::string_view mmnzname, std::int32_t mmncol,
           std::string_view mmncolname, std::string& model, std::int32_t& vers, std::string& modid,
           std::int32_t& numcvc, std::span<std::string> cvcnam, std::span<std::int32_t> cvcncp,
           std::int32_t& nrow, std::int32_t& nnz, std::span<float> eqcoef,
           std::span<std::int32_t> eqrow, std::int32_t& ncol, std::span<std::int32_t> colptr,
           std::string& errmes) {
  constexpr std::string_view me = "RDEQ4";
  std::string wt(2, ' ');
  ovflwt("rd", iunit, wt, errmes);
  if (!failed(errmes)) rmodel(iunit, true, wt, model, vers, modid, errmes);
  std::int32_t maxn = 0;
  if (!failed(errmes)) rdvars(iunit, true, wt, mmnvc, mmnvcname, maxn, numcvc, cvcnam, cvcncp, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int64_t nc = 0;
  // The number of columns is not read directly: it is the sum of the component counts, so
  // variables with 3, 1 and 2 components give 6 columns. CPTR must then have exactly that many
  // entries.
  for (std::int32_t i = 0; i < numcvc; ++i) nc += cvcncp[i];
  ncol = static_cast<std::int32_t>(nc);
  // The size of the span is tested apart from mmncol because the closing pointer is stored at
  // position ncol, one past the pointers read from the file.
  if (mmncol < ncol || static_cast<std::int64_t>(colptr.size()) < nc + 1) return ovuserfiles::damaged(me, iunit, "E-MMTCOL too small", errmes);
  read_nrow(me, iunit, wt, nrow, true, errmes);
  if (failed(errmes)) return;
  if (mmnrow < nrow) return ovuserfiles::damaged(me, iunit, "E-MMTOTE too small", errmes);
  ovto2(" The model has %i variables and ", "%i equations.", " ", " ", ncol, nrow, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t nr = 0, np = 0;
  std::string ln(70, ' ');
  if (wt == "ha") {
    std::int32_t cols = 0;
    getrvn(iunit, "NONZ", eqcoef, mmnz1, 1, nnz, cols, ln, errmes);
    if (!failed(errmes)) getivn(iunit, "RPOS", eqrow, mmnz, 1, nr, cols, ln, errmes);
    // Each coefficient needs its row number, so NONZ and RPOS must have equal lengths; the "4b"
    // branch makes the same test.
    if (!failed(errmes)) tsteqi(nnz, nr, "E 2 120", errmes);
    if (!failed(errmes)) getivn(iunit, "CPTR", colptr, mmncol, 1, np, cols, ln, errmes);
  } else {
    std::string buf(4, ' '), leadbuf(4, ' ');
    posfil(iunit, "NONZ", buf, errmes);
    if (!failed(errmes)) r1r1bd(iunit, mmnz1, mmnz1name, eqcoef, 1, nnz, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) posfil(iunit, "RPOS", buf, errmes);
    if (!failed(errmes)) r1i1bd(iunit, mmnz, mmnzname, eqrow, 1, nr, ovresults::kLead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(nnz, nr, "E 2 120", errmes);
    if (!failed(errmes)) posfil(iunit, "CPTR", buf, errmes);
    if (!failed(errmes)) r1i1bd(iunit, mmncol, mmncolname, colptr, 1, np, ovresults::kLead, leadbuf, errmes);
  }
  if (!failed(errmes)) tsteqi(np, ncol, "E 4 130", errmes);
  if (failed(errmes)) return peret(me, errmes);
  colptr[static_cast<std::size_t>(ncol)] = nnz + 1;
  // Row numbers count from 1. Messages go through a status of their own, and the first bad entry
  // ends the read.
  for (std::int32_t i = 1; i <= nnz; ++i) {
    if (eqrow[i - 1] >= 1 && eqrow[i - 1] <= nrow) continue;
    std::string e;
    ovto(R"(\n **STOP because a row is out of range.)", e);
    ovto2(" When I = %i", " IRN(I) = %i", " ", " ", i, eqrow[i - 1], e);
    ovto1(" but number of equations is %i.", " ", nrow, e);
    return raise_error(me, "E--TYPE: 2", errmes);
  }
  // Equal neighbours are allowed and mean an empty column. Since pointers may not fall and the
  // last is nnz + 1, passing this loop also shows that no column reaches beyond the nonzeros.
  for (std::int32_t i = 1; i <= ncol; ++i) {
    const std::int32_t a = colptr[i - 1], b = colptr[i];
    if (a > 0 && b >= a) continue;
    std::string e;
    ovto(" **STOP because inconsistent column pointer (COLPTR) input.", e);
    ovto2(" When I = %i", " COLPTR(I) = %i", " ", " ", i, a, e);
    ovto1(" but COLPTR(I+1) = %i.", " ", b, e);
    return raise_error(me, "E--TYPE: 2", errmes);
  }
}

// Writes one line of text per variable, telling where its levels value comes from. With which
// equal to 'a' all variables are listed, otherwise only those of status "c". The data come from
// the shared tables in dvinc1, which must be filled beforehand.
void wrvcle(std::int32_t iunit, char which, std::string& errmes) {
  constexpr std::string_view me = "WRVCLE";
  using namespace dvinc1;
  std::vector<std::string> texts;
  std::size_t l = 1;
  for (std::int32_t i = 1; i <= NUMVC; ++i) {
    const std::int32_t c = VCLEV(i);
    std::string code, from;
    if (c >= 1) {
      // A positive VCLEV is a coefficient number. The code is "lv" only if that coefficient's
      // CSDIF entry points back to this same variable; any other link gives "ol".
      code = c <= NUMCS && CSDIF(c) == i ? "lv" : "ol";
      from = pad(CSNAM(c), 12).substr(0, 12);
    } else if (c == -1) {
      code = "ol";
      from = pad(VCLEVC(i), 16).substr(0, 16);
    } else if (c == 0) {
      code = "ln";
    } else {
      return raise_internal(me, "E-Unexpected VCLEV value", errmes);
    }
    // Column 1 is blank, the code is in 2 and 3, the name in 5 to 19 and the source from 21. The
    // longest source has 16 characters, so a line needs at most 36 of the 80.
    std::string t = pad(" " + code + " " + pad(VCNAM(i), 15).substr(0, 15) + " " + from, 80);
    // The width is taken over all variables, including those not listed, so it can be larger than
    // the listed lines need. It starts at 1, so the text length is never zero.
    l = std::max(l, trimmed_length(t));
    if (which == 'a' || VCSTAT(i) == "c") texts.push_back(t);
  }
  const auto n = static_cast<std::int32_t>(texts.size());
  for (auto& t : texts) t = t.substr(0, l);
  // An empty list still needs one blank line to pass on; n was taken before this and stays zero.
  if (texts.empty()) texts.emplace_back(l, ' ');
  putcv(iunit, "VCLE", StrArrayIn{texts, static_cast<std::int32_t>(l)}, static_cast<std::int32_t>(texts.size()), 1, n,
        static_cast<std::int32_t>(l), long70("Info about levels value of variables lv=levels var, ol=ORIG_LEV"), errmes);
  if (failed(errmes)) return peret(me, errmes);
}
