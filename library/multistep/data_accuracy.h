// Accuracy summaries of the updated data after the extrapolation: the counts of all the
// subinterval's updated data, of the file being written and of the updated formula-initial
// file, and the summaries printed at the end of a file and of the update (DataAccuracy).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct AccuracyCounts {
  std::array<std::int32_t, 18> codes{};
  std::array<std::int32_t, 18> minfig{};
  std::array<std::int32_t, 21> figs{};
  void clear(std::int32_t machf);
  void add(std::int32_t code, std::int32_t fig);
  bool any_figures() const;
};

class DataAccuracy {
 public:
  // At the start of the update; nmstsl the number of multi-step calculations.
  void start_update(std::int32_t nmstsl, std::string& errmes);
  void start_file() { file_.clear(machf_); }          // "sf" record
  void start_formula_initial() { fi_.clear(machf_); }  // the formula-initial file opened
  void count(std::int32_t code, std::int32_t fig, bool to_formula_initial);
  // "ef" record: wrfn 1..numfl a logical file (lname its logical name), numfl+1 extra data.
  void file_summary(std::int32_t wrfn, std::int32_t numfl, std::string_view lname,
                    std::int32_t ksint, std::int32_t nsubint, std::string& errmes);
  // "dn" record: the formula-initial summary (when that file was written in the last
  // subinterval), the all-data summary, and the all-data counts for automatic accuracy.
  void finish(bool formula_initial_written, std::int32_t ksint, std::int32_t nsubint,
              std::span<std::int32_t> codes_out, std::span<std::int32_t> figs_out,
              std::string& errmes);
  // Under debug option 84 the "sf" record only fills the code texts.
  void code_texts(std::vector<std::string>& texts, std::string& errmes);
  std::int32_t printed() const { return printed_; }

 private:
  void table(const AccuracyCounts& c, bool store, std::string_view form, std::string& errmes);
  std::int32_t nmstsl_ = 0, machf_ = 6, printed_ = 0;
  AccuracyCounts all_, file_, fi_;
};
