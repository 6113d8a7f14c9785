// Accuracy summaries of the updated data: counted per component as each array is extrapolated,
// printed per updated file and, when there was more than one summary, over all the data.
#include "multistep/data_accuracy.h"

#include <algorithm>

#include "messages/messages.h"
#include "multistep/accuracy_report.h"
#include "utilities/constants.h"

// Counts how well the three calculations agree for the updated data and prints the summaries.
// DataAccuracy adds a component's code and figures to the overall tally and to that of either the
// current file or the formula-initial file. start_update must come first, because it fetches
// machf_, which the clearing and the tables use. Each summary printed for a file raises printed_,
// from which finish decides whether an overall table is worth printing. With other than three
// calculations nothing is counted or printed.
void AccuracyCounts::clear(std::int32_t machf) {
  codes.fill(0);
  minfig.fill(machf);
  figs.fill(0);
}

// Codes outside 1 to 18 are dropped whole. Code 3 with 5 figures raises codes[2] and figs[5] and
// may lower minfig[2]. Figures outside 0 to LMMFIG still count under their code.
void AccuracyCounts::add(std::int32_t code, std::int32_t fig) {
  if (code < 1 || code > 18) return;
  codes[static_cast<std::size_t>(code - 1)] += 1;
  minfig[static_cast<std::size_t>(code - 1)] = std::min(minfig[static_cast<std::size_t>(code - 1)], fig);
  if (fig >= 0 && fig <= LMMFIG) figs[static_cast<std::size_t>(fig)] += 1;
}

bool AccuracyCounts::any_figures() const {
  return std::any_of(figs.begin(), figs.end(), [](std::int32_t n) { return n > 0; });
}

void DataAccuracy::start_update(std::int32_t nmstsl, std::string& errmes) {
  nmstsl_ = nmstsl;
  printed_ = 0;
  ovbnf1("machf", machf_, errmes);
  all_.clear(machf_);
  file_.clear(machf_);
  fi_.clear(machf_);
}

void DataAccuracy::count(std::int32_t code, std::int32_t fig, bool to_formula_initial) {
  if (nmstsl_ != 3) return;
  all_.add(code, fig);
  (to_formula_initial ? fi_ : file_).add(code, fig);
}

// The store flag is handed to kgwexs as 1 or 0; texts and levs are scratch arrays here.
void DataAccuracy::table(const AccuracyCounts& c, bool store, std::string_view form,
                         std::string& errmes) {
  std::vector<std::string> texts(18);
  std::vector<std::int32_t> levs(static_cast<std::size_t>(LMMFIG + 1), 0);
  kgwexs('t', 0, machf_, 0, 1, LMMRES, c.codes, c.minfig, texts, LMMFIG, c.figs, 0, levs,
         store ? 1 : 0, form, errmes);
}

void DataAccuracy::file_summary(std::int32_t wrfn, std::int32_t numfl, std::string_view lname,
                                std::int32_t ksint, std::int32_t nsubint, std::string& errmes) {
  if (nmstsl_ != 3 || !file_.any_figures()) return;
  if (wrfn >= 1 && wrfn <= numfl)
    ovto1(R"(\n NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE %t\n)", lname, 0, errmes);
  else
    ovto2(R"(\n NEXT SUMMARY IS FOR UPDATED DATA READ FROM TERMINAL %s)",
          R"(\n  INITIALISED VIA FORMULA(INITIAL)s (not %s))", "and/or", "written elsewhere", 0,
          0, errmes);
  if (failed(errmes)) return peret("KGUDEX");
  // The store flag is set for just the first table printed in the first of a single subinterval.
  table(file_, printed_ == 0 && ksint == 1 && nsubint == 1, "d", errmes);
  if (failed(errmes)) return peret("KGUDEX");
  ++printed_;
}

void DataAccuracy::finish(bool formula_initial_written, std::int32_t ksint,
                          std::int32_t nsubint, std::span<std::int32_t> codes_out,
                          std::span<std::int32_t> figs_out, std::string& errmes) {
  if (nmstsl_ == 3 && formula_initial_written && ksint == nsubint && fi_.any_figures()) {
    ovto1(R"(\n NEXT SUMMARY IS FOR %s\n)", "UPDATED FORMULA INITIAL DATA FILE", 0, errmes);
    if (failed(errmes)) return peret("KGUDEX");
    table(fi_, printed_ == 0 && ksint == 1 && nsubint == 1, "d", errmes);
    if (failed(errmes)) return peret("KGUDEX");
    ++printed_;
  }
  // One earlier summary would already show the same data, so the overall one needs at least two.
  if (nmstsl_ == 3 && printed_ > 1) {
    ovto(R"(\n NEXT SUMMARY IS FOR ALL UPDATED DATA\n)", errmes);
    if (failed(errmes)) return peret("KGUDEX");
    table(all_, ksint == 1 && nsubint == 1, "od", errmes);
    if (failed(errmes)) return peret("KGUDEX");
  }
  // The counts are copied out even when nothing was printed; a shorter output span limits the
  // copy.
  for (std::size_t k = 0; k < 18 && k < codes_out.size(); ++k) codes_out[k] = all_.codes[k];
  for (std::int32_t i = 0; i <= machf_ && static_cast<std::size_t>(i) < figs_out.size(); ++i)
    figs_out[static_cast<std::size_t>(i)] = all_.figs[static_cast<std::size_t>(i)];
}

// Calls the same routine as table, but keeps the texts it fills for the caller.
void DataAccuracy::code_texts(std::vector<std::string>& texts, std::string& errmes) {
  texts.resize(18);
  std::vector<std::int32_t> levs(static_cast<std::size_t>(LMMFIG + 1), 0);
  kgwexs('t', 0, machf_, 0, 0, LMMRES, all_.codes, all_.minfig, texts, LMMFIG, all_.figs, 0, levs,
         0, " ", errmes);
}
