// Checks of the economic environment.
#include "closure/environment_checks.h"

#include <cstdlib>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace {

// Finds the first untaken statement beginning with keyword and leaves it untaken.
std::int32_t look(std::string_view keyword, std::string& errmes) {
  std::int32_t st = 0;
  cmgnck(keyword, st, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm,
         errmes);
  return st;
}

// The sign of cmst carries the taken mark and its size the start position, so abs clears the mark
// without losing the position. It does no harm to a statement that is already untaken.
void untake(std::int32_t st) {
  auto& s = ovcm::cmst[static_cast<std::size_t>(st - 1)];
  s = std::abs(s);
}

std::string statement_text(std::int32_t st) {
  // Start and end are 1-based and both inclusive: 5 and 9 give substr(4, 5). The abs is needed
  // because the statement may be marked as taken while its text is read.
  const std::int32_t s = std::abs(ovcm::cmst[static_cast<std::size_t>(st - 1)]);
  const std::int32_t e = ovcm::cmen[static_cast<std::size_t>(st - 1)];
  return ovcm::cmch.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
}

// The k-th word of statement st counted from 0; empty when there is none.
std::string word_of(std::int32_t st, std::int32_t k) {
  std::string w;
  std::int32_t pos = 0;
  std::string e;
  // The error goes to a local string, so a failed lookup looks like a missing word and ends the
  // caller's scan instead of failing the run.
  cmgnwc(w, st, 1, pos, k, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, e);
  return failed(e) ? std::string() : trim(w);
}

// Takes every statement beginning with keyword and then gives them all back.
template <class F>
void each_statement(std::string_view keyword, std::string& errmes, F&& f) {
  std::vector<std::int32_t> taken;
  for (;;) {
    const std::int32_t st = look(keyword, errmes);
    if (failed(errmes) || st == 0) break;
    // Recorded before f runs, so the statement is given back even when f ends the search. The loop
    // below is reached on an error too.
    taken.push_back(st);
    if (!f(st)) break;
  }
  for (auto st : taken) untake(st);
}

}  // namespace

// Sets three flags: a closure statement is present, shocks are present, and the shocks need data.
// Without a closure statement all three stay 0, even if there are shock statements.
void kgclos(std::int32_t& closure, std::int32_t& shocks, std::int32_t& needdata,
            std::string& errmes) {
  closure = shocks = needdata = 0;
  bool any = false;
  for (const char* k : {"exogenous", "endogenous", "modify", "rest", "swap", "use", "take"}) {
    const std::int32_t st = look(k, errmes);
    if (failed(errmes)) return peret("KGCLOS");
    if (st > 0) {
      untake(st);
      any = true;
      break;
    }
  }
  if (!any) return;
  closure = 1;
  // One of these statements settles both remaining flags, so the shock statements need not be
  // read.
  for (const char* k : {"final_level", "tfinal_level", "change", "achange", "tchange",
                        "percent_change", "apercent_change", "tpercent_change"}) {
    const std::int32_t st = look(k, errmes);
    if (failed(errmes)) return peret("KGCLOS");
    if (st > 0) {
      untake(st);
      needdata = shocks = 1;
      return;
    }
  }
  each_statement("shock", errmes, [&](std::int32_t st) {
    const std::string text = lower_case(statement_text(st));
    // Starting at 4 keeps i - 4 from going below zero. In "shock x = rate% 5" the percent sign is
    // at index 14 and characters 10 to 13 are "rate".
    for (std::size_t i = 4; i < text.size(); ++i)
      if (text[i] == '%' && text.compare(i - 4, 4, "rate") == 0) needdata = 1;
    return needdata == 0;
  });
  if (failed(errmes)) return peret("KGCLOS");
  bool anyshock = false;
  for (const char* k : {"shock", "ashock", "tshock"}) {
    const std::int32_t st = look(k, errmes);
    if (failed(errmes)) return peret("KGCLOS");
    if (st > 0) {
      untake(st);
      anyshock = true;
    }
  }
  if (!anyshock) return;
  shocks = 1;
  for (const char* k : {"shock", "ashock", "tshock"}) {
    // needdata may already be 1 from the rate% search or an earlier keyword, and nothing later can
    // change it back.
    if (needdata != 0) break;
    each_statement(k, errmes, [&](std::int32_t st) {
      std::int32_t i = 0;
      // Stops at the first "=" or ";" or at the end of the words. A statement without "=" is
      // passed over and the search goes on.
      std::string w;
      while (!(w = word_of(st, i)).empty() && w != "=" && w != ";") ++i;
      if (w != "=") return true;
      const std::string after = lower_case(word_of(st, i + 1));
      // In "shock x = select from coefficient" the "=" is word 2, so "select" is word 3 and
      // "coefficient" is word 5, which is i + 3.
      if (after == "coefficient" || (after == "select" && lower_case(word_of(st, i + 3)) == "coefficient"))
        needdata = 1;
      return needdata == 0;
    });
    if (failed(errmes)) return peret("KGCLOS");
  }
}

// Compares variable count, then names without regard to case, then component counts, and describes
// the first difference. A misfit is not an error here: answer becomes "no", errmes stays clear,
// and the caller decides whether to stop.
void compat(std::string_view /*model*/, std::int32_t /*version*/, std::int32_t numcvc,
            NamesIn names, std::span<const std::int32_t> ncomp, std::int32_t, std::int32_t,
            std::int32_t nfile, NamesIn filenames, std::span<const std::int32_t> filencomp,
            std::string_view source, std::string_view filename, std::int32_t,
            std::string& answer, std::string& errmes) {
  if (source != "Equations" && source != "current model")
    return raise_internal("COMPAT", "E-unexpected EQSSUF: " + std::string(source), errmes);
  int mismatch = 0;
  std::int32_t at = 0;
  // The counts must agree before the loop, which uses one index for both sets of tables.
  if (nfile != numcvc) {
    mismatch = 1;
  } else {
    for (std::int32_t v = 1; v <= numcvc && mismatch == 0; ++v) {
      if (lower_case(names(v)) != lower_case(filenames(v))) {
        mismatch = 2;
      } else if (ncomp[static_cast<std::size_t>(v - 1)] != filencomp[static_cast<std::size_t>(v - 1)]) {
        mismatch = 3;
      }
      // Also runs on the pass that finds a difference, so at names the variable to report: a wrong
      // name at the third variable leaves at = 3.
      at = v;
    }
  }
  if (mismatch == 0) {
    answer = "ok";
    return;
  }
  answer = "no";
  ovto(R"(\n  \%\% ERROR reading old economic environment.)", errmes);
  if (!failed(errmes))
    ovto1(" Some information on the old file '%t' is incompatible with", filename, 0, errmes);
  if (!failed(errmes)) ovto(" the corresponding information in the current model.", errmes);
  if (failed(errmes)) return peret("COMPAT");
  if (mismatch == 1) {
    ovto2i(R"( The environment read from the file indicates there are\n   %i vector variables\n but the current model has\n   %i vector variables)",
           R"(\x)", nfile, numcvc, errmes);
  } else if (mismatch == 2) {
    ovto2(R"( The environment read from the file indicates that\n   variable number %i has name '%t')",
          R"(\n but in the current model\n   variable number %i has name '%t'.)",
          trim(filenames(at)), trim(names(at)), at, at, errmes);
  } else {
    ovtog('t', 0, R"( The environment read from the file indicates that\n   variable '%t' has length %i)",
          R"(\n but in the current model\n   variable '%t' has length %i.)", R"(\x)",
          trim(filenames(at)), trim(names(at)), " ", filencomp[static_cast<std::size_t>(at - 1)],
          ncomp[static_cast<std::size_t>(at - 1)], 0.0f, 0.0f, errmes);
  }
  if (failed(errmes)) return peret("COMPAT");
}

// Prints the conflict but does not fail, so the caller must test conflict as well as errmes.
void cmusck(std::int32_t& conflict, std::string_view statement, std::string& errmes) {
  conflict = 0;
  for (const char* k : {"exogenous", "endogenous", "swap"}) {
    const std::int32_t st = look(k, errmes);
    if (failed(errmes)) return peret("CMUSCK");
    if (st > 0) {
      untake(st);
      // No break here: the search goes through all three keywords and gives back what each one
      // finds.
      conflict = 1;
    }
  }
  if (conflict == 0) return;
  ovto(R"( \%\% Error in command file syntax  )", errmes);
  if (!failed(errmes))
    ovto2(" '%t' cannot be used with statements: ",
          R"(\n  'exogenous...' 'endogenous...' 'swap...')", statement, " ", 0, 0, errmes);
  if (!failed(errmes))
    ovto2(R"( To modify a existing closure, the statement is :\n )", " 'modify closure from .....'",
          " ", " ", 0, 0, errmes);
  if (failed(errmes)) return peret("CMUSCK");
}
