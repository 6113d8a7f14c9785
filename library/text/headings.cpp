// Headings of one array in a text data file, the comment naming each matrix, the order question.
#include "text/headings.h"

#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/prompts.h"
#include "text/data_format.h"
#include "text/lists_ranges.h"
#include "text/text_common.h"
#include "text/text_tables.h"
#include "utilities/components.h"
#include "utilities/strings_errors.h"

using ovtext::detail::itos;
using ovtext::detail::msg_fmt;

namespace {

// The comment line of 78 characters: the text, a blank, then "+" up to column 78.
std::string plus_fill(std::string s) {
  // Nothing is cut: a text of 78 characters or more only gains the blank and goes out longer than
  // the usual line.
  s += " ";
  while (s.size() < 78) s += "+";
  return s;
}

}  // namespace

// Works in three ways: a write puts out layout comments and, for most forms, the "how much data"
// line; a terminal read only shows the size expected; a file read takes sizes and order from the
// file. A file without usable information, or with sizes that do not match, gives ok 0 with no
// error status set here, so a caller has to look at both errmes and ok.
void txphmd(char acttp, std::int32_t iunit, char dtype, std::int32_t knowsz, std::int32_t /*keep1*/,
            std::string& dftopt, char sep, std::int32_t /*solns*/, std::int32_t size1,
            const Sizes7& sizes, std::int32_t& isread, std::int32_t& iswrite,
            std::int32_t& isterm, Sizes7& sigsz, std::int32_t& ns, Sizes7& dimmap,
            std::int32_t labels, std::int32_t& exact, std::int32_t& ok, std::int32_t /*hflag*/,
            std::string_view /*header*/, std::string_view /*longname*/, std::string& errmes) {
  ok = 1;
  isread = acttp == 'r';
  iswrite = acttp == 'w';
  if (!isread && !iswrite) return raise_internal("TXPHMD", "E-Unexpected ACTTP", errmes);
  isterm = iunit == 0;
  if (dtype != 'r' && dtype != 'i' && dtype != 'c') return raise_internal("TXPHMD", "E-Unexpected RQDTP", errmes);
  // Dimensions of size 1 are squeezed out and dimmap remembers where the others came from: sizes
  // 3,1,5,1,1,1,1 give ns 2, sigsz 3,5 and dimmap 1,3, with 1 and 0 in the unused places.
  if (knowsz != 0) {
    sigsz.fill(1);
    dimmap.fill(0);
    ns = 0;
    for (int k = 0; k < 7; ++k) {
      if (sizes[static_cast<std::size_t>(k)] != 1) {
        sigsz[static_cast<std::size_t>(ns)] = sizes[static_cast<std::size_t>(k)];
        dimmap[static_cast<std::size_t>(ns)] = k + 1;
        ++ns;
      }
    }
    // A single value still counts as one dimension, of size 1; its dimmap entry stays 0, which
    // stands for no dimension.
    if (ns == 0) ns = 1;
    std::string st(100, ' ');
    std::int32_t len = 0;
    if (isread && isterm) {
      ovcxsz(ns, sigsz, st, len, errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
      ovto1(R"(\n%s)", " Expecting input of an array of size " + st.substr(0, static_cast<std::size_t>(len)), 0, errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
    } else if (iswrite && size1 != 0) {
      ovcxsz(ns, sigsz, st, len, errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
      msg_fmt(iunit, R"(\n%s)", " ! Showing this as an array of size " + st.substr(0, static_cast<std::size_t>(len)), errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
    }
  } else if (iswrite || isterm) {
    // Only a read from a file can do without known sizes, because there the file supplies them.
    return raise_internal("TXPHMD", "E-Unexpected KNOWSZ", errmes);
  }
  if (isread && !isterm) {
    Sizes7 found{};
    std::int32_t nfound = 0, atend = 0, ok2 = 0, hf = 0, lf = 0, cf = 0;
    // The lengths set here matter: txhmdf takes the entry lengths of header and long name as the
    // largest it may accept.
    std::string order(3, ' '), hd(4, ' '), ln(70, ' '), coef(12, ' ');
    char t = dtype;
    txhmdf(iunit, found, nfound, 1, t, order, atend, ok2, hf, hd, lf, ln, 0, cf, 0, 0, NamesIn{}, coef,
           {}, {}, errmes);
    if (failed(errmes)) return peret("TXPHMD", errmes);
    if (atend == 1) {
      ok = 0;
      ovto(R"(\n There is no "how much data" information on the file.)", errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
      return;
    }
    if (ok2 == 0) {
      ok = 0;
      return;
    }
    // From here the shape is the one on the file, replacing the one worked out from sizes; dimmap
    // is not redone and still follows sizes. The order found goes back through dftopt, so the
    // caller reads the values the way they were written.
    sigsz = found;
    ns = nfound;
    dftopt = order;
    // exact is set only by this comparison; on the other paths it keeps the value the caller gave
    // it.
    if (knowsz != 0) {
      std::int32_t match = 0;
      Sizes7 f = found;
      ovchmd(sizes, nfound, f, match, exact, errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
      if (match == 0) ok = 0;
    }
    return;
  }
  // A terminal read ends here without an order in dftopt; txortr is there to ask for it.
  if (isread) return;
  const std::string opt = dftopt.substr(0, 3);
  if (ns > 1 && (opt == "col" || opt == "row")) {
    const char m = (dtype == 'r' && labels != 0) ? '4' : '5';
    const std::string hh = std::string(R"( ! (Entries are written one ")") + (opt == "col" ? "column" : "row") +
                           R"(" at a time - maximum of )" + m + " per line.)";
    msg_fmt(iunit, R"(\n%t)", hh, errmes);
    if (failed(errmes)) return peret("TXPHMD", errmes);
  }
  if (opt == "sse" && labels != 0) return;
  if (opt == "sso" || opt == "sse") {
    if (ns > 2) {
      // The array is shown as matrices over its first two dimensions, so their number is the
      // product of the rest: sizes 3,4,5,2 give 5 * 2 = 10 matrices of size 3 by 4.
      std::int64_t c = 1;
      for (int k = 2; k < ns; ++k) c *= sigsz[static_cast<std::size_t>(k)];
      std::string st(100, ' ');
      std::int32_t len = 0;
      ovcxsz(2, sigsz, st, len, errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
      msg_fmt(iunit, R"(\n%t)", " ! (The next array is shown as " + itos(c) + " matrices - each of size " +
                                     st.substr(0, static_cast<std::size_t>(len)) + ".)", errmes);
      if (failed(errmes)) return peret("TXPHMD", errmes);
    }
    // This form gets its comments but no "how much data" line.
    if (opt == "sse") return;
  }
  if (opt != "row" && opt != "col" && opt != "sso") return raise_internal("TXPHMD", "E-Unexpected DFTOPT", errmes);
  // "\x" alone gives the one blank line before the information.
  msg_fmt(iunit, R"(\x)", "", errmes);
  if (failed(errmes)) return peret("TXPHMD", errmes);
  std::string line = " ";
  // For integers of size 3 by 4 in row order the line becomes " 3 4  integer row_order;". In the
  // "sso" form with a comma as separator, reals give " 3,4, real spreadsheet;".
  for (int k = 0; k < ns; ++k) line += itos(sigsz[static_cast<std::size_t>(k)]) + (opt == "sso" ? sep : ' ');
  line += " ";
  line += dtype == 'r' ? "real " : "integer ";
  // A vector has no row or column order, so the word is left out when ns is 1.
  if (opt == "col" && ns > 1) line += "col_order";
  if (opt == "row" && ns > 1) line += "row_order";
  if (opt == "sso") line += "spreadsheet";
  line += ";";
  if (line.size() > 128) line.resize(128);
  msg_fmt(iunit, R"(%t\n)", line, errmes);
  if (failed(errmes)) return peret("TXPHMD", errmes);
}

// Does two separate jobs: wrflag writes the comment above a matrix, names builds the matrix's
// expression in csexp. Both overwrite the row and column entries of indices, so the caller gets
// them back as 0 after names, or as -1 when only the comment was written; the other entries choose
// the submatrix.
void txsmhd(std::int32_t wrflag, std::int32_t iunit, std::int32_t nd, std::int32_t names,
            std::string_view coefname, char sep, const Sizes7& setnos, Sizes7& indices,
            std::int32_t rowdim, std::int32_t coldim, std::int32_t nrow, std::int32_t ncol,
            std::int32_t /*mmnst*/, NamesIn stnm, std::string_view stelst,
            std::span<const std::int32_t> elad, std::int32_t /*mmel*/, NamesIn stel,
            std::string& csexp, std::int32_t& cslen, std::string& errmes) {
  std::vector<std::string> kinds;
  for (char c : stelst) kinds.emplace_back(1, c);
  // Reads indices at the moment of the call, so mark has to run first: -1 for the comment, 0 for
  // csexp.
  auto argtext = [&](std::string& out) -> bool {
    std::string sech(512, ' ');
    std::int32_t len = 0;
    ovses2(nd, std::string(1, sep), setnos, indices, static_cast<std::int32_t>(stnm.size()), stnm, kinds,
           elad, static_cast<std::int32_t>(stel.size()), stel, sech, len, errmes);
    if (failed(errmes)) return false;
    out = sech.substr(0, static_cast<std::size_t>(len));
    return true;
  };
  auto setname = [&](std::int32_t dim) {
    // A dimension outside 1 to 7 or a set number outside the list gives an empty name instead of a
    // read out of bounds.
    const std::int32_t s = (dim >= 1 && dim <= 7) ? setnos[static_cast<std::size_t>(dim - 1)] : 0;
    return (s >= 1 && s <= stnm.size()) ? trim(stnm(s)) : std::string();
  };
  // A dimension of 0, as dimmap holds for one that is not there, is passed over.
  auto mark = [&](std::int32_t v) {
    if (rowdim >= 1 && rowdim <= 7) indices[static_cast<std::size_t>(rowdim - 1)] = v;
    if (coldim >= 1 && coldim <= 7) indices[static_cast<std::size_t>(coldim - 1)] = v;
  };
  if (wrflag != 0) {
    mark(-1);
    std::vector<std::string> out;
    if (names != 0) {
      std::string args;
      if (!argtext(args)) return peret("TXSMHD", errmes);
      const std::string head = " ! The matrix " + trim(coefname) + args;
      const std::string tail = " with %1 in " + setname(rowdim) + " and %2 in " + setname(coldim) + ".";
      // Head and tail share a line up to 72 characters together. Beyond that the tail gets its own
      // line, which needs a new " ! " to remain a comment; 50 and 30 make 80 and are split.
      if (head.size() + tail.size() > 72) {
        out.push_back(head);
        out.push_back(" ! " + tail);
      } else {
        out.push_back(head + tail);
      }
    } else {
      Sizes7 counts{1, 1, 1, 1, 1, 1, 1};
      std::string idx(200, ' ');
      std::int32_t len = 0;
      ovcpsz(nd, indices, counts, idx, len, errmes);
      if (failed(errmes)) return peret("TXSMHD", errmes);
      const std::string head = " ! The " + idx.substr(0, static_cast<std::size_t>(len));
      // With nrow 3 and ncol 4 this ends the comment with "submatrix with %1=1-3, %2=1-4."
      const std::string tail = " submatrix with %1=1-" + itos(nrow) + ", %2=1-" + itos(ncol) + ".";
      // A long comment goes over two comment lines, as the labelled form does.
      if (head.size() + tail.size() > 70) {
        out.push_back(head);
        out.push_back(" ! " + tail);
      } else {
        out.push_back(head + tail);
      }
    }
    for (const auto& l : out) {
      msg_fmt(iunit, "%t", plus_fill(l), errmes);
      if (failed(errmes)) return peret("TXSMHD", errmes);
    }
  }
  if (names != 0) {
    // Set again because the comment above may have left -1 in these places.
    mark(0);
    std::string args;
    if (!argtext(args)) return peret("TXSMHD", errmes);
    const std::string comp = trim(coefname) + args;
    const std::size_t field = csexp.empty() ? 128 : csexp.size();
    // An expression that does not fit its field is an error, not cut short. One that fits is
    // padded with blanks, and cslen gives its length without them.
    if (comp.size() > field) return raise_internal("TXSMHD", "E-CSEXP too short", errmes);
    csexp = pad(comp, field);
    cslen = static_cast<std::int32_t>(comp.size());
  }
}

void txortr(std::int32_t ns, std::string& dftopt, std::string& errmes) {
  // With fewer than two dimensions both orders are the same, so "col" is set without a question.
  if (ns < 2) {
    dftopt = "col";
    return;
  }
  ovto2(R"(\n Are you going to input the data in row order [R] %s)",
        "                       or in column order     [c] ?", "  (the default)", "", 0, 0, errmes);
  if (failed(errmes)) return peret("TXORTR", errmes);
  char ans = ' ';
  ansck(ans, "rc ", errmes);
  if (failed(errmes)) return peret("TXORTR", errmes);
  // A blank answer counts as row order, the default the question names.
  dftopt = ans == 'c' ? "col" : "row";
}
