/*
 * Settles the name of every version of the logical files before a run computes, and finds out
 * early whether the files can be made. Names come from the model, from Command file statements or
 * from the user at the terminal, and go into afn by logical file and version, with the file states
 * in afs. The order is original and new files, then updated files, then intermediate ones, because
 * each stage is checked against names gathered by the stages before it. Two units are shared by
 * all files, one for reading and one for writing, so each file is closed before its unit is used
 * again.
 */
#include "statements/logical_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>

#include "cmdfile/statement_values.h"
#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/status.h"
#include "platform/file_identity.h"
#include "servants/exchange_files.h"
#include "servants/mslave.h"
#include "statements/file_opening.h"
#include "tables/simulation_modules.h"
#include "text/data_format.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/run_inputs.h"
#include "utilities/run_outputs.h"
#include "utilities/strings.h"
#include "utilities/suffixes.h"
#include "utilities/text_settings.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view me = "KGOADF";
constexpr std::string_view stem0 = "OVXXX";

bool blank(std::string_view s) { return trim(s).empty(); }

std::string lower(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The Command file in memory and the few operations on its statements that these routines use.
struct CommandFile {
  std::int32_t mmcmch;
  std::string_view cmch;
  std::int32_t mmcm;
  // Held by reference and not const: taking a statement changes the sign of its start in the
  // caller's table. The other members of this struct use std::abs on it so that taken statements
  // can still be read.
  std::vector<std::int32_t>& cmst;
  const std::vector<std::int32_t>& cmen;
  std::int32_t ncm;

  // Gives the next statement beginning with keyword that has not been taken yet, or stno = 0 when
  // there are no more, so callers repeat the call until they see 0.
  void next(std::string_view keyword, std::int32_t& stno, std::string& errmes) {
    cmgnck(keyword, stno, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  }
  // Word k (0 the first) of statement stno. The templates of these statements end in "...", so
  // a statement may stop before a word asked for: that is the user's error, shown on the statement.
  void word(std::int32_t stno, std::int32_t k, std::string& w, std::string& errmes) {
    std::int32_t last = 0;
    // words also gives a low count when it fails, so errmes is looked at first and its message is
    // kept.
    if (words(stno, last, errmes) <= k) {
      if (failed(errmes)) return;
      std::string e;
      cmsep("sm", stno, last, mmcmch, cmch, mmcm, cmst, cmen, e);
      // k counts from 0 but the message counts from 1, hence k + 1. The text goes to e so that
      // only the raised error reaches errmes.
      ovto1(R"(\n \%\% This statement ends before its word number %i.)", " ", k + 1, e);
      return raise_error("KGOADF", "E-Error in Command file statement", errmes);
    }
    std::int32_t pos = 0;
    cmgnwc(w, stno, 1, pos, k, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  }
  // The number of words of statement stno, as cmgnwc counts them, and the position of its end.
  std::int32_t words(std::int32_t stno, std::int32_t& last, std::string& errmes) {
    const std::size_t i = static_cast<std::size_t>(stno - 1);
    // A number outside the tables counts as a statement with no words, which word then reports as
    // ending too early.
    if (stno < 1 || i >= cmst.size() || i >= cmen.size()) return 0;
    const std::int32_t s = std::abs(cmst[i]);
    // The end is held within the text, so the substr below cannot reach past what cmch holds.
    const std::int32_t e = std::min<std::int32_t>(cmen[i], static_cast<std::int32_t>(cmch.size()));
    last = e;
    if (s < 1 || s > e) return 0;
    const std::string_view text = cmch.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
    std::int32_t n = 0;
    // Each search starts one past the last character of the word just found. For "file a = b ;"
    // the words end at 4, 6, 8, 10 and 12, and the count is 5.
    for (std::int32_t p = 1;;) {
      std::int32_t found = 0, f = 0, l = 0;
      ovgnw3(text, p, 0, " ", 1, found, f, l, errmes);
      if (failed(errmes) || found == 0) return n;
      ++n;
      p = l + 1;
    }
  }
  // Shows the user statement stno, marked at its first character. Printing trouble is dropped,
  // since callers go on to raise their own error.
  void report(std::int32_t stno) {
    std::string e;
    const std::int32_t at = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
    cmsep("sm", stno, at, mmcmch, cmch, mmcm, cmst, cmen, e);
  }
  // Word k must be the expected word.
  void expect(std::string_view expected, std::int32_t stno, std::int32_t k, std::string& errmes) {
    std::string w;
    word(stno, k, w, errmes);
    if (failed(errmes)) return;
    // Compared after trimming and without regard to case.
    if (lower(trim(w)) == lower(expected)) return;
    report(stno);
    std::string e;
    ovto2(" Expected '%t' but found '%t'.", R"(\x)", expected, trim(w), 0, 0, e);
    raise_error("CMEXWD", "E-Error in Command file statement", errmes);
  }
  // The word after the keyword words of the one statement that begins with them.
  void value(std::string_view keyword, std::string& v, bool& found, std::string& errmes) {
    // found turns true only at the very end, so a missing, failed or repeated statement leaves it
    // false; a missing one is not an error here.
    found = false;
    std::int32_t stno = 0;
    next(keyword, stno, errmes);
    if (failed(errmes) || stno == 0) return;
    std::int32_t nwords = 0;
    {
      std::string_view k = keyword;
      bool inword = false;
      // Counts the keyword's words, which is also the 0-based index of the value after them:
      // "updated terminal data =" has four words, so the value is word 4.
      for (char c : k) {
        if (c != ' ' && !inword) ++nwords;
        inword = c != ' ';
      }
    }
    word(stno, nwords, v, errmes);
    if (failed(errmes)) return;
    std::int32_t again = 0;
    // A second request finds a further statement with the same keyword. These statements may occur
    // once only, so it is shown and refused.
    next(keyword, again, errmes);
    if (failed(errmes)) return;
    if (again != 0) {
      report(again);
      std::string e;
      ovto1(R"(\%\% Found more than one command beginning with \n '%t')", keyword, 0, e);
      return raise_error("CMPSC", "E-Repeated command not allowed here", errmes);
    }
    found = true;
  }
};

// A name from a statement: its enclosing quotes removed and "<cmf>" (any case) replaced by the
// Command-file root, as for every file name the Command file gives.
void replace_cmf(bool hasroot, std::string_view root, std::string& name, std::string& errmes) {
  // Widened to the length that file names have in afn before the root is put in.
  name = pad(name, 512);
  ovreps("cmf", hasroot ? 1 : 0, root, name, errmes);
}

}  // namespace

// Tells whether two names stand for one file. A blank name matches nothing, not even another
// blank, so slots without a name never clash. The spelling is compared first, with or without
// case, and then the platform is asked, which can match names that are spelt differently.
bool kg_same_file(std::string_view a, std::string_view b, bool casesens) {
  const std::string ta = trim(a), tb = trim(b);
  if (ta.empty() || tb.empty()) return false;
  if (casesens ? ta == tb : lower(ta) == lower(tb)) return true;
  return platform::same_file(ta, tb);
}

// Works through the numbered steps below in order. In afn, version 1 is the original or new file,
// 2 the updated one and 3 to 9 the intermediate ones; slot numfl + 1 is for extra data that
// belongs to no logical file. Each failure returns at once with errmes set, while the successful
// ways out pass through step7.
void kgoadf(std::int32_t mmnfl, std::int32_t numfl, TableArray<std::string, 2>& afn,
            TableArray<std::string, 2>& afs, std::int32_t& rdun, std::int32_t& wrun,
            std::int32_t /*kgun1w9*/, bool hasupd, bool doud, bool dowr, bool pgdsim,
            bool bcvstart, std::int32_t /*dmstsl*/, std::int32_t nmstsl,
            std::span<const std::int32_t> mstsl, std::string_view method,
            std::string_view progid, std::int32_t& lfnord, std::int32_t& lfnowr,
            std::string& lffowr, const TableArray<std::int32_t>& /*flrls*/, std::int32_t mmcmch,
            std::string_view cmch, std::int32_t mmcm, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm,
            const TableArray<std::int32_t>& flsm, const TableArray<std::string>& fltyp,
            const TableArray<std::string>& flstat, const TableArray<std::string>& flfm,
            const TableArray<std::string>& fllnam, const TableArray<std::string>& flanam,
            const TableArray<std::string>& fludst, TableArray<std::int32_t>& flntru,
            TableArray<std::string>& fltempcopy, bool termupd, bool extraupd,
            std::int32_t nsubint, bool autoacc, bool stepupd, bool& fiupd, bool& fiupdrpt,
            std::string& fiupnam, bool hasfi, std::string& errmes) {
  CommandFile cm{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  const bool isslave = kgdatafiles::isslave;
  // One more element than there are files, so that a logical file number can be the index; element
  // 0 is unused.
  kgdatafiles::updated_made_empty.assign(static_cast<std::size_t>(std::max(mmnfl, 0)) + 1, false);
  // fail starts a new error here, while up adds this routine to the trace of an error raised by
  // something it called.
  auto fail = [&](std::string_view text) { raise_error(me, text, errmes); };
  auto up = [&]() { peret(me, errmes); };
  // The extra slots past numfl have no entry to show in fllnam, so they get a blank name.
  auto lname = [&](std::int32_t i) { return i <= numfl ? trim(fllnam(i)) : std::string(" "); };
  auto typ = [&](std::int32_t i) { return trim(fltyp(i)); };
  // Finds in i the logical file named by word `wordno` of statement `stno`; false (errmes set) if unknown.
  auto named_file = [&](std::int32_t stno, std::int32_t wordno, std::int32_t& i) {
    std::string w;
    cm.word(stno, wordno, w, errmes);
    if (failed(errmes)) {
      up();
      return false;
    }
    std::int32_t found = 0;
    // Searches the first numfl logical names. i is to be used only when found is not 0, which the
    // lambda tells its caller by returning true.
    gicfd(trim(w), numfl, NamesIn{fllnam.span(), 20}, 1, numfl, found, i, errmes);
    if (failed(errmes)) {
      up();
      return false;
    }
    if (!found) {
      cm.report(stno);
      ovto1(R"(\n \%\% Unknown logical file name '%t'.)", trim(w), 0, errmes);
      if (failed(errmes)) { up(); return false; }
      fail("E-Unknown logical file name");
      return false;
    }
    return true;
  };

  // 1. Set-up.
  std::int32_t flag = 0;
  ovbnf1("case-sensitive file names", flag, errmes);
  if (failed(errmes)) return up();
  const bool casesens = flag != 0;
  // Without formula initial data there is nothing to update or report for it, whatever the caller
  // had set.
  if (!hasfi) fiupd = fiupdrpt = false;
  ovcmdf(flag, errmes);
  if (failed(errmes)) return up();
  const bool cmfused = flag != 0;
  ovrec(flag, errmes);
  if (failed(errmes)) return up();
  // Asking again cannot change a name taken from the Command file.
  const bool recmode = flag != 0 && !cmfused;
  std::string desc = "RDUN  ";
  ovuni2("new", rdun, desc, errmes);
  if (failed(errmes)) return up();
  desc = "WRUN  ";
  ovuni2("new", wrun, desc, errmes);
  if (failed(errmes)) return up();

  // Indexed by the version number itself, so elements 0 to 2 stay empty.
  std::array<std::string, 10> suffix;  // versions 3..9
  std::int32_t suflen = 0;
  for (std::int32_t v = 3; v <= 9; ++v) {
    std::string s(20, ' ');
    std::int32_t len = 0;
    ovsuf("ud" + std::to_string(v), s, len, errmes);
    if (failed(errmes)) return up();
    // One common length is needed because later steps take suflen characters off a name to get its
    // stem, whichever version the name belongs to.
    if (v > 3 && len != suflen) return fail("E-Suffix lengths not equal");
    suflen = len;
    suffix[v] = s.substr(0, static_cast<std::size_t>(len));
  }

  std::string cmfname;
  bool hasroot = false;
  std::string root;
  if (cmfused) {
    if (isslave) {
      // A servant runs on a copy of the master's Command file in its own directory: "<cmf>"
      // stands for the master's name, which its job file holds.
      std::int32_t ks = 0, ksa = 0, lhsnz1 = 0, use48 = 0, z = 0, z1 = 0, z2 = 0, cp = 0, psp1 = 0;
      double fb = 0.0, fl = 0.0, fe = 0.0;
      mslave::ExchangeTables unused;
      mslave::kgrjsl("cmffile", 0, ks, ksa, fb, fl, fe, lhsnz1, use48, z, z1, z2, cp, psp1, unused,
                     errmes);
      if (failed(errmes)) return up();
      kgdatafiles::mastercmffile = trim(mslave::mastercmffile);
    }
    cmfname = trim(isslave ? kgdatafiles::mastercmffile : ovbas1::cmdfil);
    // The root is the name without its ending: "run1.cmf" gives "run1". The name must be longer
    // than the ending, so ".cmf" alone gives no root, and neither does a name with some other
    // ending.
    if (cmfname.size() > 4 && lower(cmfname.substr(cmfname.size() - 4)) == ".cmf") {
      hasroot = true;
      root = cmfname.substr(0, cmfname.size() - 4);
    }
  }
  lfnord = 0;
  lfnowr = 0;
  lffowr = " ";
  // Extra data will need slot numfl + 1, so the tables are checked for it before anything is
  // opened.
  if (extraupd) {
    tstlei(numfl + 1, mmnfl, "E 1 110", errmes);
    if (failed(errmes)) return up();
  }
  const std::string underline = " " + std::string(74, '-');
  // Rows are cleared up to mmnfl and not just numfl, because later steps test the extra slot for
  // blank names too. A blank name is also how a repeated statement is told from a first one.
  for (std::int32_t i = 1; i <= mmnfl; ++i) {
    for (std::int32_t v = 1; v <= 9; ++v) afn(i, v) = std::string(512, ' ');
    flntru(i) = 0;
  }
  std::int32_t rptopen = 0, rptunit = 0;
  ovrpt(rptopen, rptunit, errmes);
  if (failed(errmes)) return up();
  // Old files by the name the user or the model gave. It is kept apart from afn(i, 1), which is
  // replaced when the opener has opened the file under another name.
  std::vector<std::string> afnorig1;
  try {
    afnorig1.assign(static_cast<std::size_t>(std::max(numfl, 0)) + 1, std::string());
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return up();
  }
  std::vector<std::string> bcvnames;  // "file" statements of a run from Equations/BCV files

  auto report = [&](std::int32_t i, std::string_view kind, std::string_view role,
                    std::int32_t unit, const std::string& direct) {
    if (!rptopen) return;
    // The number runs on in niouf.count, which is shared with code outside this routine, so the
    // files listed here continue that numbering.
    const std::int32_t n = ++niouf.count;
    std::string line = "Lfile " + std::to_string(n) + " =";
    // Fixed columns: the label takes 14 characters, kind 5 and role 8, then the logical name
    // follows, and the whole line is cut at 45.
    line = pad(line, 14) + pad(kind, 5) + pad(role, 8) + (i <= numfl ? lname(i) : "");
    ovtowe('f', rptunit, 'a', trim(line.substr(0, std::min<std::size_t>(45, line.size()))));
    const std::string label = "File " + std::to_string(n);
    // A name given in direct is written as it stands; otherwise the name is found from the file
    // now open on unit, so report has to be called before that unit is closed.
    if (!direct.empty()) {
      ovtowe('f', rptunit, 'a', label + " = " + direct);
    } else {
      ovfnrp(label, unit, errmes);
    }
  };
  auto heading = [&](std::string_view text, std::int32_t i, std::size_t cut) {
    ovto1(text, lname(i), 0, errmes);
    if (failed(errmes)) return;
    // The rule grows with the logical name, up to the 75 characters of underline: cut 40 and a
    // name of 8 letters give 48 characters, the leading blank included.
    ovto1("%t", underline.substr(0, std::min(underline.size(), cut + lname(i).size())), 0, errmes);
  };
  // The question of the opener, answered at the terminal.
  auto ask_name = [&](std::string& name) {
    for (;;) {
      ovto(R"(\n Input the full name (INCLUDING suffix) of this file.)", errmes);
      if (failed(errmes)) return;
      std::string line;
      ovincs(line, errmes);
      if (failed(errmes)) return;
      // An empty line is turned down like one that begins with a blank, so the name returned has a
      // character in its first place.
      if (!line.empty() && line[0] != ' ') {
        name = pad(line, 512);
        return;
      }
      ovto(" Filenames should not begin with a blank character.", errmes);
      if (failed(errmes)) return;
    }
  };

  // The common ending. The count of files is written to the report here, after the last call of
  // report.
  auto step7 = [&]() {
    ovseci(0, errmes);
    if (failed(errmes)) return up();
    if (rptopen)
      ovtowe('f', rptunit, 'a', "Number of IOU files = " + std::to_string(niouf.count));
  };

  // With no logical files and no extra data there is nothing to name, but the ending still has to
  // run.
  if (numfl == 0 && !extraupd) return step7();

  // The name another file has in the conflict checks: an old file under the name given for it.
  auto given = [&](std::int32_t j) -> std::string {
    // The stored name is empty for an old file not reached yet, and then afn serves instead.
    if (typ(j) == "old" && !afnorig1[static_cast<std::size_t>(j)].empty())
      return afnorig1[static_cast<std::size_t>(j)];
    return afn(j, 1);
  };
  // Tells which files get a version 1 in this run: files in use, other than "wuv" ones, and new
  // files only when dowr is set and this is not a servant.
  auto handled = [&](std::int32_t i) {
    return flsm(i) != 0 && typ(i) != "wuv" && (typ(i) != "new" || (dowr && !isslave));
  };
  // Name from the model or the Command file that a later file will get in this step.
  auto coming = [&](std::int32_t j) -> std::string {
    return trim(flstat(j)) == "a" ? flanam(j) : afn(j, 1);
  };
  // Refuses one name for both an old and a new file. Earlier files are compared by the name given
  // to them. A new file is also compared with old files still to come, because it is made at once:
  // if file 1 is new and file 2 is old with the same name, this stops before file 2 is
  // overwritten.
  auto conflict = [&](std::int32_t i, std::string_view name) {
    const std::string other = typ(i) == "old" ? "new" : "old";
    auto clash = [&](std::int32_t j) {
      ovto2(R"(\n \%\% The same name has been given for files with)",
            R"(\n  logical names '%t' and '%t'.)", lname(i), lname(j), 0, 0, errmes);
      if (failed(errmes)) return up();
      ovto1(R"( You must change one of these since one is for\n%s)",
            "  an existing file and the other for a new file.", 0, errmes);
      if (failed(errmes)) return up();
      fail("E-File name conflict");
    };
    for (std::int32_t j = 1; j < i; ++j)
      if (handled(j) && typ(j) == other && kg_same_file(name, given(j), casesens)) {
        clash(j);
        return;
      }
    if (typ(i) == "new")
      for (std::int32_t j = i + 1; j <= numfl; ++j)
        if (handled(j) && typ(j) == "old" && kg_same_file(name, coming(j), casesens)) {
          clash(j);
          return;
        }
  };

  if (bcvstart) {
    // Only the names, for the checks of the updated and intermediate files; the statements stay
    // unused and unknown logical names are not reported.
    if (cmfused) {
      std::vector<std::int32_t> seen;
      for (;;) {
        std::int32_t stno = 0;
        cm.next("file", stno, errmes);
        if (failed(errmes)) return up();
        if (stno == 0) break;
        seen.push_back(stno);
        std::string w;
        // Failures in this pass go to a status of their own, so a statement that cannot be read is
        // left out of bcvnames and does not stop the run.
        quiet_status q;
        cm.word(stno, 3, w, q);
        if (!failed(q.text)) replace_cmf(hasroot, root, w, q);
        if (!failed(q.text) && !blank(w)) bcvnames.push_back(trim(w));
      }
      // Taking the statements made their starts negative; std::abs makes them positive again, and
      // so they count as not taken.
      for (std::int32_t s : seen) cmst[static_cast<std::size_t>(s - 1)] = std::abs(cmst[static_cast<std::size_t>(s - 1)]);
    }
  } else {
    // 2. Statements naming original files.
    if (cmfused) {
      for (;;) {
        std::int32_t stno = 0;
        cm.next("file", stno, errmes);
        if (failed(errmes)) return up();
        if (stno == 0) break;
        std::int32_t i = 0;
        // In "file a = b ;" the words count from 0, so the logical name is word 1 and the file
        // name is word 3.
        if (!named_file(stno, 1, i)) return;
        if (!blank(afn(i, 1))) {
          cm.report(stno);
          ovto1(R"(\n \%\% Name of original version of file '%t')" R"(\n  has been specified twice on the Command file.)",
                lname(i), 0, errmes);
          if (failed(errmes)) return up();
          return fail("E-Original file name specified twice");
        }
        std::string name;
        cm.word(stno, 3, name, errmes);
        if (failed(errmes)) return up();
        replace_cmf(hasroot, root, name, errmes);
        if (failed(errmes)) return up();
        afn(i, 1) = pad(trim(name), 512);
        if (typ(i) == "wuv") {
          ovto2(R"(\n \%\% For information only. Logical file '%t')", " is only to hold updated",
                lname(i), "", 0, 0, errmes);
          if (failed(errmes)) return up();
          ovto2(R"( values.  Thus a statement of the form)", R"(\n  "file %t = ... ;"\n is not needed %s.)",
                lname(i), "in your Command file", 0, 0, errmes);
          if (failed(errmes)) return up();
          // Cleared again, since a "wuv" file has no original version and later steps should find
          // none.
          afn(i, 1) = std::string(512, ' ');
        }
      }
    }

    // 3. Original and new files. The names of the new files are this run's outputs: each is
    // refused before any file is opened when another output of another kind takes it.
    for (std::int32_t i = 1; i <= numfl; ++i) {
      if (!handled(i) || typ(i) != "new") continue;
      // Only names known in advance can be claimed here. Names typed at the terminal are claimed
      // one by one in the loop below, just after each answer.
      if (trim(flstat(i)) == "a")
        ovoutputs::claim(flanam(i), "file", errmes);
      else if (cmfused)
        ovoutputs::claim(afn(i, 1), "file", errmes);
      if (failed(errmes)) return up();
    }
    for (std::int32_t i = 1; i <= numfl; ++i) {
      // The name of a file that this run does not read is no longer kept from being replaced.
      if (!handled(i) || typ(i) != "old") ovinputs::release(lname(i));
      if (!handled(i)) continue;
      const bool old = typ(i) == "old";
      if (!old && typ(i) != "new") return raise_internal(me, "E-Unexpected FLTYP", errmes);
      bool named = false;
      if (trim(flstat(i)) == "a") {
        afn(i, 1) = pad(trim(flanam(i)), 512);
        named = true;
      } else if (cmfused) {
        if (blank(afn(i, 1))) {
          ovto1(R"(\n \%\% No name has been given to )" R"(data file with logical name '%t'.)", lname(i), 0, errmes);
          if (failed(errmes)) return up();
          ovto2(R"( (Put a statement of the form)", R"(\n  "file %t = <file_name> ;"\n in your Command file.))",
                lname(i), "", 0, 0, errmes);
          if (failed(errmes)) return up();
          return fail("E-One data file not named");
        }
        named = true;
      }
      // rdun holds one file at a time. The old file before this one was left open on it and is
      // closed now, and lfnord is cleared so that the file is not closed twice.
      if (old && lfnord != 0 && lfnord != i) {
        clseq(rdun, "keep", errmes);
        afs(lfnord, 1) = "k";
        lfnord = 0;
        if (failed(errmes)) return up();
      }
      const std::int32_t unit = old ? rdun : wrun;
      const std::string status = old ? "old" : "new";
      const std::string form = trim(flfm(i)) == "h" ? "header" : "formatted";
      std::int32_t opened = 0;
      if (named) {
        ovto1(R"(\n (Data file with logical name '%t'))", lname(i), 0, errmes);
        if (failed(errmes)) return up();
        kgcfn(mmnfl, afn, i, 1, errmes);
        if (failed(errmes)) return up();
        // Kept before the opening, as the opener may lead to a different name in afn, and before a
        // servant leaves this round, as the later checks need it there too.
        if (old) afnorig1[static_cast<std::size_t>(i)] = trim(afn(i, 1));
        // A servant needs the names but opens none of these files, so its round ends here.
        if (isslave) continue;
        if (!old) {
          conflict(i, afn(i, 1));
          if (failed(errmes)) return;
        }
        // Reset before each such opening, because the test for 'y' further down would otherwise
        // act on what was left by an earlier file.
        ovcvnm.flag = 'n';
        opflpn(unit, trim(afn(i, 1)), status, form, opened, errmes);
        if (failed(errmes)) return up();
        if (!opened) return fail("E-File not opened");
      } else {
        if (old)
          heading(R"(\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t')", i, 40);
        else
          heading(R"(\n NEW DATA FILE WITH LOGICAL NAME '%t')", i, 35);
        if (failed(errmes)) return up();
        const std::string fm = trim(flfm(i));
        if (fm == "h" && old) {
          // The opener asks, and in error-recovery mode offers another name when it cannot open.
          std::string name;
          ovcvnm.flag = 'n';
          opfile(unit, status, "header", name, opened, errmes);
          if (failed(errmes)) return up();
          afn(i, 1) = pad(trim(name), 512);
          if (!opened) return fail("E-Unable to open original data file");
        } else if (fm == "h") {
          // A new file's name is checked before the file is made, so it is asked with the
          // opener's question and opened only after the check; a failed opening is offered
          // again as the opener does.
          for (;;) {
            std::string name;
            ask_name(name);
            if (failed(errmes)) return up();
            afn(i, 1) = name;
            conflict(i, name);
            if (failed(errmes)) return;
            ovoutputs::claim(name, "file", errmes);
            if (failed(errmes)) return up();
            ovcvnm.flag = 'n';
            opflpn(unit, trim(name), status, "header", opened, errmes);
            if (failed(errmes)) return up();
            if (opened) break;
            std::int32_t again = 0;
            ovdfnm(again, errmes);
            if (failed(errmes)) return up();
            if (again == 0) return fail("E-Unable to open original data file");
          }
        } else if (fm == "t" || fm == "g") {
          bool terminal = false;
          for (;;) {
            ovto1(" Please input the full name %s", "(including suffix) of this file, or", 0, errmes);
            if (failed(errmes)) return up();
            ovto("  enter a carriage-return to make this the terminal.", errmes);
            if (failed(errmes)) return up();
            std::string line;
            ovincs(line, errmes);
            if (failed(errmes)) return up();
            afn(i, 1) = pad(line, 512);
            // An empty answer means the terminal. No file is opened, afn(i, 1) stays blank, and
            // the rest of the round, with its states and report, is passed over.
            if (blank(line)) {
              terminal = true;
              break;
            }
            if (!old) {
              conflict(i, line);
              if (failed(errmes)) return;
              ovoutputs::claim(line, "file", errmes);
              if (failed(errmes)) return up();
            }
            opflpn(unit, trim(line), status, "formatted", opened, errmes);
            if (failed(errmes)) return up();
            if (opened) break;
            ovto(R"(\n Unable to open this.)", errmes);
            if (failed(errmes)) return up();
            // The answer in again decides: 0 ends the run with an error, any other value repeats
            // the question.
            std::int32_t again = 0;
            ovdfnm(again, errmes);
            if (failed(errmes)) return up();
            if (!again) return fail("E-File not opened");
          }
          if (terminal) continue;
        } else {
          continue;
        }
        if (old) afnorig1[static_cast<std::size_t>(i)] = trim(afn(i, 1));
      }
      // The file was opened under another name. Later reads take that name from afn and fltempcopy
      // marks the file, while checks and messages go on using the name in afnorig1.
      if (old && ovcvnm.flag == 'y') {
        afn(i, 1) = pad(trim(ovcvnm.openedname), 512);
        fltempcopy(i) = "y";
        std::string d;
        // A copy is handed over, so that nothing done to the argument can change rdun itself.
        std::int32_t u = rdun;
        ovuni2("nottempc", u, d, errmes);
        if (failed(errmes)) return up();
      }
      if (old) {
        // Old files are compared by the name that was given, not by the one that was opened, since
        // the given name is what a new file could replace.
        conflict(i, afnorig1[static_cast<std::size_t>(i)]);
        if (failed(errmes)) return;
      }
      afs(i, 1) = old ? "r" : "w";
      // From here on the name is kept as an input, so that an output of the run does not replace
      // the file. The release at the top of this loop is the other half of this.
      if (old) ovinputs::keep(afnorig1[static_cast<std::size_t>(i)], "a data file", lname(i));
      if (old && cmfused && rptopen && afnorig1[static_cast<std::size_t>(i)].empty())
        return raise_internal(me, "E-AFNOrig1 is blank", errmes);
      report(i, trim(flfm(i)) == "h" ? "HA" : "text", old ? "input" : "output", unit,
             old && cmfused ? afnorig1[static_cast<std::size_t>(i)] : std::string());
      if (failed(errmes)) return up();
      // An old file stays open on rdun with lfnord telling which one it is. It is closed when the
      // next file is handled or after the loop.
      if (old) {
        lfnord = i;
        continue;
      }
      // Form "g" gets its opening text before the creation record, so this call must come before
      // wrcref.
      if (trim(flfm(i)) == "g") {
        txtbgf("top", wrun, errmes);
        if (failed(errmes)) return up();
      }
      wrcref(wrun, progid, trim(flfm(i)) == "h" ? "header" : "print", errmes);
      if (failed(errmes)) return up();
      if (trim(flfm(i)) == "h")
        clnwhf(wrun, "keep", errmes);
      else
        clseq(wrun, "keep", errmes);
      if (failed(errmes)) return up();
      // State "d" follows "w" once the new file has its first records and is closed.
      afs(i, 1) = "d";
    }
    // The last old file is still open when the loop ends. Closing it leaves rdun free and lfnord
    // at 0 for what comes next.
    if (lfnord > 0) {
      clseq(rdun, "keep", errmes);
      afs(lfnord, 1) = "k";
      lfnord = 0;
      if (failed(errmes)) return up();
    }
  }

  // 4. What follows.
  if (!hasupd) {
    // Nothing is ever updated, so a later subinterval reads its header-array data from the
    // original files: without these names its first read would find no file.
    if (pgdsim)
      for (std::int32_t i = 1; i <= numfl; ++i)
        if (flsm(i) != 0 && typ(i) == "old" && trim(flfm(i)) == "h") {
          afn(i, 8) = afn(i, 1);
          afn(i, 9) = afn(i, 1);
        }
    return step7();
  }

  // Every name an input or output data file of the run has, and the Command file: no updated or
  // intermediate version may be made under one of them.
  auto originals = [&]() {
    std::vector<std::pair<std::string, std::int32_t>> r;  // name, logical file (0: none)
    for (std::int32_t j = 1; j <= numfl; ++j)
      if (!afnorig1[static_cast<std::size_t>(j)].empty()) r.emplace_back(afnorig1[static_cast<std::size_t>(j)], j);
    // These names belong to no known logical file, so they carry 0, and messages then show the
    // file name itself.
    for (const auto& n : bcvnames) r.emplace_back(n, 0);
    return r;
  };
  auto new_files = [&]() {
    std::vector<std::pair<std::string, std::int32_t>> r;
    // A new file without a name, such as one sent to the terminal, has nothing to compare and is
    // left out.
    for (std::int32_t j = 1; j <= numfl; ++j)
      if (typ(j) == "new" && !blank(afn(j, 1))) r.emplace_back(trim(afn(j, 1)), j);
    return r;
  };

  // 5. Updated files.
  if (doud) {
    if (cmfused) {
      for (;;) {
        std::int32_t stno = 0;
        cm.next("updated file", stno, errmes);
        if (failed(errmes)) return up();
        if (stno == 0) break;
        std::int32_t i = 0;
        // The keyword has two words here, so the logical name is word 2, "=" is word 3 and the
        // file name is word 4.
        if (!named_file(stno, 2, i)) return;
        if (typ(i) == "new") {
          cm.report(stno);
          ovto2(R"(\n \%\% Logical file '%t' is a NEW file so must not)",
                R"(\n  produce updated version of it.)", lname(i), "", 0, 0, errmes);
          if (failed(errmes)) return up();
          return fail("E-Do not update NEW file");
        }
        if (!blank(afn(i, 2))) {
          cm.report(stno);
          ovto1(R"(\n \%\% Name of updated version of file '%t')" R"(\n  has been specified twice on the Command file.)",
                lname(i), 0, errmes);
          if (failed(errmes)) return up();
          return fail("E-Updated file name specified twice");
        }
        cm.expect("=", stno, 3, errmes);
        if (failed(errmes)) return up();
        std::string name;
        cm.word(stno, 4, name, errmes);
        if (failed(errmes)) return up();
        // The ";" must follow the name directly. A name with an unquoted blank would make two
        // words, and the second would be found here instead of the ";".
        cm.expect(";", stno, 5, errmes);
        if (failed(errmes)) return up();
        replace_cmf(hasroot, root, name, errmes);
        if (failed(errmes)) return up();
        afn(i, 2) = pad(trim(name), 512);
        // The name is accepted, explained as not needed and then cleared, so that the later checks
        // do not compare against a file that will not be made.
        if (trim(fludst(i)) != "y" && typ(i) != "wuv") {
          ovto2(R"(\n \%\% For information only. Nothing read from logical file)",
                R"( '%t' is\n  updated so an updated version of %s.)", lname(i),
                "this file will not be produced", 0, 0, errmes);
          if (failed(errmes)) return up();
          ovto2(R"( [Thus a statement of the form)", R"(\n  "updated file %t = ... ;"\n is not needed %s.])",
                lname(i), "in your Command file", 0, 0, errmes);
          if (failed(errmes)) return up();
          afn(i, 2) = std::string(512, ' ');
        }
      }
    }
    if (termupd) {
      tstlei(numfl + 1, mmnfl, "E 1 110", errmes);
      if (failed(errmes)) return up();
    }
    // The slots follow the logical files. With numfl = 3 and both kinds of extra data, the
    // terminal slot is 4 and the formula slot 5; without terminal data the formula slot is 4. A
    // value of 0 matches no slot, as s starts at 1.
    const std::int32_t termslot = termupd ? numfl + 1 : 0;
    const std::int32_t nslots = numfl + (termupd ? 1 : 0) + (fiupd ? 1 : 0);
    const std::int32_t fislot = fiupd ? nslots : 0;
    bool termlooked = false, filooked = false;
    for (std::int32_t s = 1; s <= nslots; ++s) {
      // Usually one round for each slot. redo asks for another round when a name was refused and
      // the user can still be asked, and a break out of this loop goes on to the next slot.
      for (bool redo = true; redo;) {
        redo = false;
        const bool fi = s == fislot;
        // The formula data keeps its name in fiupnam and not in afn, so its slot number, which may
        // lie past the checked rows, is not used as an index there.
        std::string* name = fi ? &fiupnam : &afn(s, 2);
        if (s <= numfl) {
          if (!(flsm(s) != 0 && (typ(s) == "old" || typ(s) == "wuv") &&
                (trim(fludst(s)) == "y" || typ(s) == "wuv")))
            break;
          heading(R"(\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t')", s, 50);
          if (failed(errmes)) return up();
          if (cmfused) {
            if (blank(afn(s, 2))) {
              ovto1(R"(\n \%\% No name has been given to )" R"(updated data file with logical name '%t'.)",
                    lname(s), 0, errmes);
              if (failed(errmes)) return up();
              ovto2(R"( (Put a statement of the form)",
                    R"(\n  "updated file %t = <file_name> ;"\n in your Command file.))", lname(s), "", 0,
                    0, errmes);
              if (failed(errmes)) return up();
              return fail("E-One updated data file not named");
            }
            kgcfn(mmnfl, afn, s, 2, errmes);
            if (failed(errmes)) return up();
          }
        } else if (s == termslot) {
          // Row numfl + 1 of fludst says whether any terminal data is updated. If not, the slot
          // makes no file, and a name given for it is only remarked on and cleared.
          const bool upd = trim(fludst(numfl + 1)) == "y";
          if (upd) {
            ovto1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)", "  READ INITIALLY FROM THE TERMINAL", 0, errmes);
            if (failed(errmes)) return up();
          }
          if (cmfused) {
            bool found = false;
            if (!termlooked) {
              std::string v;
              cm.value("updated terminal data =", v, found, errmes);
              if (failed(errmes)) return up();
              termlooked = true;
              if (found) {
                replace_cmf(hasroot, root, v, errmes);
                if (failed(errmes)) return up();
                afn(s, 2) = pad(trim(v), 512);
              }
            }
            found = !blank(afn(s, 2));
            if (upd && !found) {
              ovto1(R"(\n \%\% No name has been given to the )" R"(file to hold updated versions of\n%s.)",
                    "   data read initially from the terminal.", 0, errmes);
              if (failed(errmes)) return up();
              ovto2(R"( (Put a statement of the form)",
                    R"(\n  "updated terminal data = <file_name> ;"\n in your Command file.))", "", "", 0,
                    0, errmes);
              if (failed(errmes)) return up();
              return fail("E-Updated terminal data file not named");
            }
            if (upd) {
              kgcfn(mmnfl, afn, s, 2, errmes);
              if (failed(errmes)) return up();
            } else if (found) {
              ovto2(R"(\n \%\% For information only. Nothing read from the terminal)",
                    R"( is updated\n  so an updated version of %s.)", "terminal data will not be produced",
                    "", 0, 0, errmes);
              if (failed(errmes)) return up();
              ovto1(R"( [Thus a statement of the form)" R"(\n  "updated terminal data = <file_name> ;"\n %s.])",
                    "is not needed in your Command file", 0, errmes);
              if (failed(errmes)) return up();
              afn(s, 2) = std::string(512, ' ');
            }
          }
          if (!upd) break;
        } else if (fi) {
          ovto1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)", "  SET INITIALLY VIA FORMULA(INITIAL)s", 0, errmes);
          if (failed(errmes)) return up();
          if (cmfused && !filooked) {
            bool found = false;
            std::string v;
            cm.value("updated formula initial data =", v, found, errmes);
            if (failed(errmes)) return up();
            filooked = true;
            if (found) {
              replace_cmf(hasroot, root, v, errmes);
              if (failed(errmes)) return up();
              fiupnam = pad(trim(v), 512);
            } else if (kgdatafiles::doraverazpass1) {
              // The first pass may go without the statement. Root "run1" gives "run1-suifil.ud0",
              // and with no root the name is "OVXXX.ud0".
              fiupnam = pad(hasroot ? root + "-suifil.ud0" : std::string(stem0) + ".ud0", 512);
            } else {
              ovto1(R"(\n \%\% No name has been given to the )" R"(file to hold updated versions of\n%s.)",
                    "   data set initially via FORMULA(INITIAL)s.", 0, errmes);
              if (failed(errmes)) return up();
              ovto1(R"( (Put a statement of the form)"
                    R"(\n  "updated formula initial data = <file_name> ;"\n in your Command file.))",
                    "", 0, errmes);
              if (failed(errmes)) return up();
              return fail("E-Updated formula initial data file not named");
            }
          }
        }
        // The names are settled by now, and a servant leaves the making of the files to the
        // master.
        if (isslave) break;
        const std::string form = fi ? "header" : s == termslot ? "formatted"
                                 : trim(flfm(s)) == "h"       ? "header"
                                 : trim(flfm(s)) == "t"       ? "formatted"
                                                              : "";
        // Forms other than "h" and "t" get no updated file, so the slot ends here.
        if (form.empty()) break;
        if (!cmfused) {
          ask_name(*name);
          if (failed(errmes)) return up();
        }
        // The name must not be that of an input file, nor that of a new file of the run.
        auto refuse = [&](std::string_view text2, std::string_view name2, std::int32_t j,
                          std::string_view err) -> bool {
          ovto1(R"(\n \%\% Names for %s)" R"(\n  not be the same as for any original data file.)",
                "updated data files must", 0, errmes);
          if (failed(errmes)) { up(); return false; }
          ovtog('t', 0, R"( But you have used the same name "%t"\n  for updated logical file "%t")",
                text2, R"(\x)", trim(*name), s <= numfl ? lname(s) : " ",
                j > 0 ? lname(j) : std::string(name2), 0, 0, 0.0f, 0.0f, errmes);
          if (failed(errmes)) { up(); return false; }
          // True means that the user is to be asked again and the caller sets redo; false means
          // that errmes holds the error and the caller must return.
          if (recmode) {
            ovto(" Please enter your answer again.", errmes);
            if (failed(errmes)) { up(); return false; }
            return true;
          }
          ovto1(R"( Please re-run the program and choose a different \n%s)",
                "  name for the updated data file.", 0, errmes);
          if (failed(errmes)) { up(); return false; }
          fail(err);
          return false;
        };
        for (const auto& [n, j] : originals())
          if (kg_same_file(*name, n, casesens)) {
            if (refuse(R"( as for\n  original logical file "%t".)", n, j,
                       "E-Update file name same as orig file name")) {
              redo = true;
              break;
            }
            return;
          }
        // redo has to be tested after each of these loops, as the break inside leaves only the
        // loop over names and the refused name would go on to be claimed.
        if (redo) continue;
        for (const auto& [n, j] : new_files())
          if (kg_same_file(*name, n, casesens)) {
            if (refuse(R"( as for\n  new logical file "%t".)", n, j,
                       "E-Updated file name same as new file name")) {
              redo = true;
              break;
            }
            return;
          }
        if (redo) continue;
        if (cmfused && kg_same_file(*name, cmfname, casesens)) {
          if (refuse(R"( as for\n  the Command file "%t".)", cmfname, 0,
                     "E-Update file name same as orig file name")) {
            redo = true;
            continue;
          }
          return;
        }
        // Not the name of another kind of new file of the run, once the checks above have
        // compared it with the data files (two updated files are compared below).
        ovoutputs::claim(*name, fi ? "updated formula initial data" : s == termslot ? "updated terminal data" : "updated file",
                         errmes);
        if (failed(errmes)) return up();
        std::int32_t opened = 0;
        // Opened now to show that the file can be made, long before there are results to put in
        // it.
        opflpn(wrun, trim(*name), "new", form, opened, errmes);
        if (failed(errmes)) return up();
        if (!opened) return fail("E-Unable to open updated data file");
        if (!fi || fiupdrpt) {
          report(s, (fi || (s <= numfl && trim(flfm(s)) == "h")) ? "HA" : "text", "updated", wrun,
                 std::string());
          if (failed(errmes)) return up();
        }
        if (!fi) afs(s, 2) = "w";
        // The files of the logical names are kept, empty. Those of the terminal and formula slots,
        // whose numbers exceed numfl, were made only as a test and are removed.
        clseq(wrun, s > numfl ? "delete" : "keep", errmes);
        if (failed(errmes)) return up();
        if (fi) break;
        afs(s, 2) = "n";
        // Records that this run has made the updated file and that nothing is in it yet.
        if (s <= numfl && static_cast<std::size_t>(s) < kgdatafiles::updated_made_empty.size())
          kgdatafiles::updated_made_empty[static_cast<std::size_t>(s)] = true;
        // Comparing with the earlier slots is enough, as each pair is then met once. Slot 3 is
        // compared with 1 and 2, and the formula slot has left the loop above.
        for (std::int32_t j = 1; j < s; ++j)
          if (kg_same_file(afn(s, 2), afn(j, 2), casesens)) {
            ovto1(R"(\n \%\% Names for %s)" R"(\n  be different for different logical files.)",
                  "updated data files must", 0, errmes);
            if (failed(errmes)) return up();
            ovtog('t', 0, R"( But you have used the same name '%t'\n  for logical files '%t')",
                  " and '%t'.", R"(\x)", trim(afn(s, 2)), lname(j), lname(s), 0, 0, 0.0f, 0.0f, errmes);
            if (failed(errmes)) return up();
            if (recmode) {
              ovto(" Please enter your answer again.", errmes);
              if (failed(errmes)) return up();
              redo = true;
              break;
            }
            ovto1(" Please re-run the program and choose %s", "different names for one of these.", 0, errmes);
            if (failed(errmes)) return up();
            return fail("E-Update file name problem");
          }
      }
    }
  }

  // 6. Intermediate versions.
  if (pgdsim) {
    ovsefo(0, errmes);
    if (failed(errmes)) return up();
    // The first text file in use whose data may be updated, or 0. It makes the extra slot
    // necessary and may also supply its default name.
    std::int32_t txtidx = 0;
    for (std::int32_t i = 1; i <= numfl && txtidx == 0; ++i)
      if (flsm(i) != 0 && trim(flfm(i)) == "t" && (typ(i) == "old" || typ(i) == "wuv")) txtidx = i;
    // An empty list of step numbers counts as one step.
    const std::int32_t mstsl1 = mstsl.empty() ? 1 : mstsl[0];
    const bool extraslot =
        txtidx > 0 ||
        (extraupd && (nmstsl > 1 || termupd || fiupd ||
                      (stepupd && (lower(trim(method)) == "gragg" || dvcomp::NUMCP > 0)) || mstsl1 > 1));
    if (extraslot) {
      tstlei(numfl + 1, mmnfl, "E 1 430", errmes);
      if (failed(errmes)) return up();
    }
    std::string extrastem;
    if (cmfused) {
      for (;;) {
        // Same word positions as in the updated file statement: the logical name is word 2 and the
        // stem is word 4. The stem waits in version 3 until the suffixes are added.
        std::int32_t stno = 0;
        cm.next("intermediate file", stno, errmes);
        if (failed(errmes)) return up();
        if (stno == 0) break;
        std::int32_t i = 0;
        if (!named_file(stno, 2, i)) return;
        if (!blank(afn(i, 3))) {
          cm.report(stno);
          ovto1(R"(\n \%\% Name of intermediate version of file '%t')"
                R"(\n  has been specified twice on the Command file.)",
                lname(i), 0, errmes);
          if (failed(errmes)) return up();
          return fail("E-Intermediate file name specified twice");
        }
        std::string name;
        cm.word(stno, 4, name, errmes);
        if (failed(errmes)) return up();
        replace_cmf(hasroot, root, name, errmes);
        if (failed(errmes)) return up();
        afn(i, 3) = pad(trim(name), 512);
      }
      if (extraslot) {
        bool found = false;
        std::string v;
        cm.value("intermediate extra data =", v, found, errmes);
        if (failed(errmes)) return up();
        if (found) {
          replace_cmf(hasroot, root, v, errmes);
          if (failed(errmes)) return up();
          extrastem = trim(v);
        }
      }
    }
    const std::int32_t nslots = numfl + (extraslot ? 1 : 0);
    // A single one-step calculation needs no intermediate data only when it is one pass: Gragg's
    // method adds a last pass, whose update starts from the data the first pass wrote, and the
    // approximate run of a model with complementarities takes its own number of steps and
    // redoes a step in which a state changes, each pass updating from the data the one before
    // it wrote.
    const bool single =
        nmstsl == 1 && mstsl1 == 1 && lower(trim(method)) != "gragg" && dvcomp::NUMCP == 0;
    for (std::int32_t i = 1; i <= nslots; ++i) {
      const bool extra = i == numfl + 1;
      if (!extra) {
        if (!(flsm(i) != 0 && (typ(i) == "old" || typ(i) == "wuv") && trim(flfm(i)) == "h" && !single))
          continue;
        if (trim(fludst(i)) != "y" && typ(i) != "wuv") {
          if (bcvstart && (autoacc || nsubint > 1)) {
            ovto2(R"(\n \%\% Nothing on data file with logical name '%t' is %s.)",
                  R"(\n Consequently, at present you cannot carry out this)", lname(i), "updated", 0, 0, errmes);
            if (failed(errmes)) return up();
            ovto2(R"(  simulation starting from existing Equations and BCV files.)",
                  R"(\n Please re-run this starting from the original data\n%s)",
                  "  files (rather than from the Equations/BCV files).", "", 0, 0, errmes);
            if (failed(errmes)) return up();
            return fail("E-Must start from original data");
          }
          // Nothing on this file is updated, so its original serves as the later subinterval
          // versions, and no temporary file is made for it.
          afn(i, 8) = afn(i, 1);
          afn(i, 9) = afn(i, 1);
          continue;
        }
      }
      // b. Default stem from the updated name.
      std::string defstem;
      // The extra slot is needed, but not on account of terminal, formula or text data, so there
      // is no updated file whose name could give a default.
      const bool onlyextra = extra && !termupd && !fiupd && txtidx == 0;
      if (doud && !onlyextra) {
        std::string src;
        // The extra slot takes the terminal file's name first, then that of the formula data, and
        // last that of the first text file.
        if (extra && !termupd)
          src = fiupd ? fiupnam : afn(txtidx, 2);
        else
          src = afn(i, 2);
        std::string ne;
        const std::int32_t len = nlfnam(src, 0, ne);
        // The stem is the updated name without its last suflen characters: with suflen 4,
        // "sets.upd" gives "sets". A name no longer than that gives no default.
        if (len > suflen) defstem = src.substr(0, static_cast<std::size_t>(len - suflen));
      }
      std::string given_stem = extra ? extrastem : trim(afn(i, 3));
      for (bool again = true; again;) {
        again = false;
        std::string stem;
        if (!cmfused) {
          ovto(R"(\n Name of file to use for intermediate updated versions)", errmes);
          if (failed(errmes)) return up();
          if (extra)
            ovto("   of extra data. (No suffix is necessary.)", errmes);
          else
            ovto1("   of data file with logical name '%t'.", lname(i), 0, errmes);
          if (failed(errmes)) return up();
          if (!defstem.empty()) {
            ovto(" Enter carriage-return to use the name:", errmes);
            if (failed(errmes)) return up();
            ovto1("   '%t'", defstem, 0, errmes);
            if (failed(errmes)) return up();
          }
          std::string line;
          for (;;) {
            ovincs(line, errmes);
            if (failed(errmes)) return up();
            // Leaves with an answer, with an empty line when a default exists, or when asking
            // again is not possible; an empty stem is then filled in below.
            if (!blank(line) || !defstem.empty() || !recmode) break;
            // No default to fall back on: ask again.
            ovto(" Please enter your answer again.", errmes);
            if (failed(errmes)) return up();
          }
          if (blank(line)) {
            stem = defstem;
            if (stem.empty()) given_stem.clear();
          } else {
            stem = trim(line);
          }
          if (stem.empty()) given_stem.clear();
        } else {
          stem = given_stem;
        }
        // Order of the fallbacks: the default from the updated name, then one made from the
        // Command file root, then a fixed one. Root "run1" and slot 3 give "run1-OVXXX3".
        if (stem.empty()) {
          if (!defstem.empty()) {
            stem = defstem;
          } else if (hasroot) {
            stem = root + "-" + std::string(stem0) + std::to_string(i);
          } else if (extra) {
            stem = stem0;
          } else {
            // The digits replace the end of the five-letter stem: slot 12 gives "OVX12". With more
            // than four digits no letter would be left, and that is refused.
            const std::string digits = std::to_string(i);
            if (digits.size() > 4) return raise_internal(me, "E-LCHINT too large", errmes);
            stem = std::string(stem0.substr(0, 5 - digits.size())) + digits;
          }
        }
        // The stem is shortened and not the full name, so that the suffix, which tells the
        // versions apart, still fits within 512 characters.
        if (stem.size() + static_cast<std::size_t>(suflen) > 512)
          stem.resize(512 - static_cast<std::size_t>(suflen));
        for (std::int32_t v = 3; v <= 9; ++v) afn(i, v) = pad(stem + suffix[static_cast<std::size_t>(v)], 512);
        auto redo_or_fail = [&](std::string_view err) -> bool {
          if (recmode) {
            ovto(" Please enter your answer again.", errmes);
            if (failed(errmes)) { up(); return false; }
            again = true;
            return true;
          }
          fail(err);
          return false;
        };
        // Comparing version 5 alone is enough, because all versions of a slot share one stem and
        // the suffix for a version is the same in every slot.
        for (std::int32_t j = 1; j < i; ++j)
          if (kg_same_file(afn(j, 5), afn(i, 5), casesens)) {
            const std::string n5 = trim(afn(i, 5));
            // The suffix is taken off for the message, leaving at least one character.
            const std::string shown = n5.substr(0, std::max<std::size_t>(1, n5.size() - std::min<std::size_t>(n5.size(), suflen)));
            ovto1(R"(\n \%\% Names excluding suffix for %s)" R"(\n  be different for different logical files.)",
                  "updated data files must", 0, errmes);
            if (failed(errmes)) return up();
            ovtog('t', 0, R"( But you have used the same name excluding )",
                  R"(suffix '%t'\n  for logical files '%t')", " and '%t'.", shown, lname(j), lname(i), 0,
                  0, 0.0f, 0.0f, errmes);
            if (failed(errmes)) return up();
            if (!recmode) {
              ovto1(" Please re-run the program and choose %s", "different names for one of these.", 0, errmes);
              if (failed(errmes)) return up();
            }
            if (!redo_or_fail("E-Intermediate file name problem")) return;
            break;
          }
        if (again) continue;

        // Tells which versions this run will write. With nmstsl = 2, one subinterval, no stepupd
        // and no automatic accuracy, a logical file gets 5 and 6; nmstsl = 3 adds 7, and nsubint =
        // 3 adds 8 and 9.
        auto made = [&](std::int32_t v) {
          switch (v) {
            case 3:
            case 4: return stepupd;
            case 5: return nmstsl >= 2 || extra;
            case 6: return nmstsl >= 2;
            case 7: return nmstsl == 3;
            case 8: return autoacc || nsubint >= 2 || (extra && kgdatafiles::doraverazpass1);
            default:
              return autoacc || nsubint >= 3 || (extra && kgdatafiles::doraverazpass1 && nsubint >= 2);
          }
        };
        for (std::int32_t v = 3; v <= 9 && !again; ++v) {
          if (!made(v)) continue;
          // A servant makes only the version of its own calculation: number 2 gives version 6.
          if (isslave && v != 4 + kgdatafiles::thisslavekmstsl) continue;
          kgcfn(mmnfl, afn, i, v, errmes);
          if (failed(errmes)) return up();
          // A version is made and removed: its name must not be that of any file of the run.
          std::vector<std::pair<std::string, std::string>> others;  // name, what it is
          for (const auto& [n, j] : originals()) others.emplace_back(n, j > 0 ? lname(j) : n);
          for (const auto& [n, j] : new_files()) others.emplace_back(n, lname(j));
          // Takes in the updated name of the terminal slot as well, and the min keeps the index
          // within the table when it has no such row.
          for (std::int32_t j = 1; j <= std::min(mmnfl, numfl + 1); ++j)
            if (!blank(afn(j, 2))) others.emplace_back(trim(afn(j, 2)), lname(j));
          if (fiupd && !blank(fiupnam)) others.emplace_back(trim(fiupnam), " ");
          if (cmfused && !cmfname.empty()) others.emplace_back(cmfname, "Command file");
          for (const auto& [n, what] : others)
            if (kg_same_file(afn(i, v), n, casesens)) {
              ovto1(R"(\n \%\% Names for %s)" R"(\n  not be the same as for any data file.)",
                    "intermediate files must", 0, errmes);
              if (failed(errmes)) return up();
              ovto2(R"( But you have used the same name "%t")", R"(\n  as for file "%t".)",
                    trim(afn(i, v)), what, 0, 0, errmes);
              if (failed(errmes)) return up();
              if (!recmode) {
                ovto1(R"( Please re-run the program and choose a different \n%s)",
                      "  name for the intermediate file.", 0, errmes);
                if (failed(errmes)) return up();
              }
              if (!redo_or_fail("E-Intermediate file name same as data file name")) return;
              break;
            }
          if (again) break;
          std::int32_t opened = 0;
          // A trial opening, to learn now whether this name can be written. The file is deleted
          // again below.
          opflpn(wrun, trim(afn(i, v)), "new", "unformatted", opened, errmes);
          if (failed(errmes)) return up();
          if (!opened) {
            ovto1(R"(\n Unable to open one of the intermediate %s)", "update files.", 0, errmes);
            if (failed(errmes)) return up();
            std::int32_t retry = 0;
            ovdfnm(retry, errmes);
            if (failed(errmes)) return up();
            if (!retry) return fail("E-File not opened");
            // Goes back to choosing the stem for this slot, so all of its versions are named and
            // tested afresh.
            again = true;
            break;
          }
          // Debug option 174: report the temporary update files used.
          if (kgdatafiles::debug174) {
            if (extra)
              ovto1(R"(Will be using extra temp update file\n   %t)", trim(afn(i, v)), 0, errmes);
            else
              ovto2(R"(Associated with logical file "%t",)", R"(  will be using temp update file\n   %t)",
                    lname(i), trim(afn(i, v)), 0, 0, errmes);
            if (failed(errmes)) return up();
          }
          // "w" holds only while the trial file is open; "n" after the delete says that the
          // version has a name but no data yet.
          afs(i, v) = "w";
          clseq(wrun, "delete", errmes);
          afs(i, v) = "n";
          if (failed(errmes)) return up();
        }
      }
    }
    // Counterpart of the ovsefo call at the start of this step, made once the last trial opening
    // is over.
    ovsefo(1, errmes);
    if (failed(errmes)) return up();
  }
  step7();
}
