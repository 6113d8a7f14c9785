// Prompted numbers and choices. A bad answer is shown with a "?" under the offending position
// and an explanation; in recovery mode the question is asked again, otherwise the run ends.
#include "messages/prompts.h"

#include <charconv>
#include <string>
#include <vector>

#include "utilities/real_words.h"
#include "utilities/text_settings.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

// Reads integers and reals, either typed at the terminal (unit 0) or from a text file, into evenly
// spaced elements of an array. read_list does the work for both types: style "ov" splits lines
// into words and reports a bad one with a marker, while style "ft" hands over to free_format. The
// functions below it narrow this down step by step, from a list to a single number and then to one
// within limits, each repeating the question as long as recovery mode allows. ansck does the same
// for a one-letter choice.
constexpr std::size_t max_line = 500;

// Holds the wording that differs by type, so that read_list is written once. The general template
// has no body, so using read_list with another type fails to compile until it is given a Kind of
// its own.
template <typename T>
struct Kind;

template <>
struct Kind<std::int32_t> {
  // Passed to the error routines, so an error inside the shared read_list is reported under the
  // name of the public routine that was called.
  static constexpr const char* name = "OVINI2";
  static constexpr const char* found_text = " integers but found (at least) ";
  static constexpr const char* one_again = R"(\n Please input the integer again.)";
  static constexpr const char* many_again = R"(\n Please input the %i integers again.)";
  static constexpr const char* text_file = R"(\n (Reading integer data from a text file.))";
  static constexpr const char* bad_comma = "Expecting an integer.";
};

template <>
struct Kind<float> {
  static constexpr const char* name = "OVINRA";
  static constexpr const char* found_text = " real numbers but found (at least) ";
  static constexpr const char* one_again = R"(\n Please input the number again.)";
  static constexpr const char* many_again = R"(\n Please input the %i numbers again.)";
  static constexpr const char* text_file = R"(\n (Reading real data from a text file.))";
  static constexpr const char* bad_comma = "Expecting one or more real numbers.";
};

// One value word, v or n*v. ok false: message and marker say what is wrong.
struct Word {
  bool ok = false;
  // Number of copies, 1 for a word without a star.
  std::int32_t n = 1;
  std::string message;
  std::size_t marker = 0;  // position in the line, from 1
};

// Splits n*v and converts both parts. For "3*7" starting at position 5 the star has index 1, so n
// is 3 and the value starts at 5 + 1 + 1 = 7, where a bad value would be marked. When a conversion
// routine itself fails, the result has ok false and no message, so the caller must test errmes
// first.
Word read_word(std::string_view w, std::size_t ws, std::int32_t& value, std::string& errmes) {
  Word r;
  const std::size_t star = w.find('*');
  std::string_view vtext = w;
  std::size_t vstart = ws;
  if (star != std::string_view::npos) {
    if (star == 0) {
      r.message = "Expecting (a positive) integer.";
      r.marker = ws;
      return r;
    }
    // A count with no value is refused here, with the marker on the star, whereas free_format
    // takes r* as null values.
    if (star + 1 == w.size()) {
      r.message = "Expecting an integer.";
      r.marker = ws + w.size() - 1;
      return r;
    }
    bool isint = false;
    std::int32_t n = 0;
    ovctip(w.substr(0, star), isint, n, errmes);
    if (failed(errmes)) return r;
    // A count of 0 or less would let the total in read_list stand still or go back.
    if (!isint || n <= 0) {
      r.message = "Expecting (a positive) integer.";
      r.marker = ws;
      return r;
    }
    r.n = n;
    vtext = w.substr(star + 1);
    vstart = ws + star + 1;
  }
  bool isint = false;
  ovctai(vtext, isint, value, errmes);
  if (failed(errmes)) return r;
  if (!isint) {
    r.message = "Expecting an integer.";
    r.marker = vstart;
    return r;
  }
  r.ok = true;
  return r;
}

// ovctmr deals with the repeat count itself. Its own message is replaced by a fixed one, and its
// position, which counts from 1 within the word, is shifted to the line: a word at 10 with mpos 3
// is marked at 12.
Word read_word(std::string_view w, std::size_t ws, float& value, std::string& errmes) {
  Word r;
  std::int32_t ok = 0, nrep = 1, mpos = 1;
  std::string msg;
  ovctmr(w, ok, nrep, value, msg, mpos, errmes);
  if (failed(errmes)) return r;
  if (!ok) {
    r.message = "Expecting one or more real numbers.";
    r.marker = ws + static_cast<std::size_t>(mpos) - 1;
    return r;
  }
  r.n = nrep;
  r.ok = true;
  return r;
}

bool convert(std::string_view text, std::int32_t& v) {
  std::string t(text);
  // from_chars does not accept a leading plus sign.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up, otherwise "12x" would pass as 12.
  return res.ec == std::errc() && res.ptr == t.data() + t.size();
}
bool convert(std::string_view text, float& v) {
  std::string t(text);
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

// Style "ft": one free-format (list-directed) read of NUM values from the text file, as a
// formatted READ(unit,*) takes them. Values are separated by blanks, tabs or one comma, and run
// on over as many lines as needed, a line end counting as a blank (so a comma that opens a line
// still belongs to the value before it); r*v stands for r copies of v, r* for r null values; a null
// value (nothing between two commas, or r*) leaves its element unchanged; a "/" ends the read
// and leaves the remaining elements unchanged; the rest of the last line read is skipped.
// Returns 0, -1 at the end of the file, or 1 for a value that is not of the type.
template <typename T>
int free_format(std::int32_t iunit, std::span<T> arr, std::int32_t istart, std::int32_t num,
                std::int32_t istride) {
  // Counts elements dealt with, whether stored or skipped as null. With num 0 the loop is not
  // entered and no line is read.
  std::int32_t k = 0;
  bool after_value = false;
  while (k < num) {
    std::string line, iomsg;
    const int st = platform::unit_read_line(iunit, line, iomsg);
    if (st == platform::iostat_eof) return -1;
    if (st != 0) return 1;
    std::size_t p = 0;
    while (k < num && p < line.size()) {
      const char c = line[p];
      if (c == ' ' || c == '\t') {
        ++p;
        continue;
      }
      if (c == '/') return 0;
      if (c == ',') {
        // In "5,,7" the first comma closes the 5 and the second finds no value before it, so
        // element 2 is passed over and 7 goes to element 3.
        if (!after_value) ++k;  // null value
        after_value = false;
        ++p;
        continue;
      }
      // A slash also ends a word, so "5/" stores the 5 before the read stops.
      std::size_t e = p;
      while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != ',' &&
             line[e] != '/')
        ++e;
      const std::string_view w = std::string_view(line).substr(p, e - p);
      p = e;
      after_value = true;
      std::int32_t rep = 1;
      std::string_view vtext = w;
      const std::size_t star = w.find('*');
      if (star != std::string_view::npos) {
        if (!convert(w.substr(0, star), rep) || rep <= 0) return 1;
        vtext = w.substr(star + 1);
      }
      T v{};
      const bool null_value = vtext.empty();
      if (!null_value && !convert(vtext, v)) return 1;
      // Copies beyond num are dropped without an error: 4*0 with two elements left stores two
      // zeros.
      for (std::int32_t j = 0; j < rep && k < num; ++j, ++k)
        if (!null_value) arr[static_cast<std::size_t>(istart - 1 + k * istride)] = v;
    }
  }
  return 0;
}

// The marker line: tabs of the line copied before the marker so that it lines up.
std::string marker_line(const std::string& line, std::size_t marker) {
  std::string m(marker, ' ');
  for (std::size_t k = 0; k + 1 < marker && k < line.size(); ++k)
    if (line[k] == '\t') m[k] = '\t';
  m[marker - 1] = '?';
  return m;
}

// Checks the request, then reads by style. got is 1 only when the read finished. It can be 0 with
// errmes still clear, at the end of input or after bad data in a file, so callers must test both.
template <typename T>
void read_list(std::int32_t iunit, std::string_view style, std::int32_t idim, std::span<T> arr,
               std::int32_t istart, std::int32_t num, std::int32_t istride, std::int32_t& got,
               std::string& errmes) {
  using K = Kind<T>;
  got = 0;
  const std::string st = trim(style);
  if (st != "ov" && st != "ft") {
    return raise_internal(K::name, "E-Unexpected STYLE", errmes);
  }
  if (st == "ft" && iunit == 0) {
    return raise_internal(K::name, "E-Bad terminal STYLE", errmes);
  }
  tstlei(1, istart, "E 1 110", errmes);
  if (failed(errmes)) return peret(K::name);
  tstlei(0, num, "E 1 120", errmes);
  if (failed(errmes)) return peret(K::name);
  tstlei(istart + num - 1, idim, "E 1 130", errmes);
  if (failed(errmes)) return peret(K::name);
  // The last element used is istart + (num - 1) * istride: start 2, three values and stride 4 need
  // 10 elements. The test against idim above leaves the stride out, so this is the one that keeps
  // the stores inside the array. The sum is done in 64 bits so that it cannot overflow.
  if (static_cast<std::int64_t>(arr.size()) < static_cast<std::int64_t>(istart) - 1 +
                                                   static_cast<std::int64_t>(num > 0 ? num - 1 : 0) *
                                                       istride +
                                                   (num > 0 ? 1 : 0)) {
    return raise_internal(K::name, "E-Array too short for the values", errmes);
  }

  if (st == "ft") {
    const int r = free_format(iunit, arr, istart, num, istride);
    // Takes the outcome of the message call, so errmes stays as it was and the failure shows only
    // as got 0.
    std::string local;
    if (r == 1) {
      ovtog('t', 0, R"(\n  There was an error reading %s)", R"(\x)", R"(\x)",
            "data from a text file.", " ", " ", 0, 0, 0.0f, 0.0f, local);
      return;
    }
    if (r == -1) {
      ovtog('t', 0, R"(\n  End of file reached unexpectedly while reading %s)", R"(\x)", R"(\x)",
            "data from a text file.", " ", " ", 0, 0, 0.0f, 0.0f, local);
      return;
    }
    got = 1;
    return;
  }

  std::int32_t rec = 0;
  for (;;) {  // one attempt
    // Each attempt starts again from the first element, and values stored by a refused attempt
    // stay in the array until they are overwritten.
    std::int32_t k = 0;
    std::string message;
    std::size_t marker = 0;
    std::string line;
    std::string word_alone;
    bool long_line = false;
    for (;;) {
      // Tested only between lines, so surplus words on the last line are still counted. With num
      // 2, "1 2 3" ends with k at 3 and is refused. With num 0 it succeeds without reading.
      if (k == num) {
        got = 1;
        return;
      }
      if (k > num) {
        message = "Expecting " + std::to_string(num) + K::found_text + std::to_string(k) + ".";
        break;
      }
      line.clear();
      std::int32_t gotline = 0;
      ovinc2(iunit, line, gotline, errmes);
      if (failed(errmes)) return peret(K::name);
      // No line could be had: got stays 0 and no error is raised here.
      if (gotline == 0) return;
      // The report on a long line takes 51 characters from index 459, which needs a length of at
      // least 510.
      if (line.size() < 510) line.resize(510, ' ');
      if (trim(line).size() > max_line) {
        long_line = true;
        break;
      }
      std::size_t pos = 1;
      // Reset for each line, so a comma that opens a line is refused here although free_format
      // accepts it.
      bool after_value = false;
      for (;;) {
        std::int32_t found = 0, ws = 0, we = 0;
        ovgnw2(line, static_cast<std::int32_t>(pos), 1, ",", found, ws, we, errmes);
        if (failed(errmes)) return peret(K::name);
        if (!found) break;
        const std::string_view w =
            std::string_view(line).substr(static_cast<std::size_t>(ws - 1),
                                          static_cast<std::size_t>(we - ws + 1));
        // ws and we count from 1 and are both inclusive, so the search goes on just after the
        // word.
        pos = static_cast<std::size_t>(we) + 1;
        word_alone = std::string(w);
        if (w == ",") {
          // One comma may follow a value, also at the end of a line. In "1,,2" the second comma is
          // refused and marked.
          if (after_value) {
            after_value = false;
            continue;
          }
          message = K::bad_comma;
          marker = static_cast<std::size_t>(ws);
          break;
        }
        T value{};
        const Word r = read_word(w, static_cast<std::size_t>(ws), value, errmes);
        if (failed(errmes)) return peret(K::name);
        if (!r.ok) {
          message = r.message;
          marker = r.marker;
          break;
        }
        // The bound on k + j keeps surplus copies out of the array, while k still grows by the
        // full count so that the excess is noticed: 4*7 for three values gives k 4.
        for (std::int32_t j = 0; j < r.n && k + j < num; ++j)
          arr[static_cast<std::size_t>(istart - 1 + (k + j) * istride)] = value;
        k += r.n;
        // Left on the last character of the latest word, which is where the mark goes if there
        // turn out to be too many values.
        marker = static_cast<std::size_t>(we);
        after_value = true;
      }
      if (!message.empty()) break;
    }

    if (long_line) {
      if (iunit != 0) {
        ovto(K::text_file, errmes);
        if (failed(errmes)) return peret(K::name);
      }
      ovto1(R"( \%\% Line is too long. Line length should not exceed %i.)", " ",
            static_cast<std::int32_t>(max_line), errmes);
      if (failed(errmes)) return peret(K::name);
      ovto1(R"( Positions 1 to 70 in this line are \n '%s'\x)", line.substr(0, 70), 0, errmes);
      if (failed(errmes)) return peret(K::name);
      ovtog('t', 0, R"( Positions %i to %i in this line are \n '%s')", R"(\x)", R"(\x)",
            line.substr(459, 51), " ", " ", 460, 510, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(K::name);
    } else {
      const std::size_t l = static_cast<std::size_t>(trimmed_length(line));
      if (iunit != 0 && (marker > 78 || l > 79)) {
        // The word that holds the marker, with the marker under its last character.
        std::string w = word_alone;
        if (w.empty()) w = line.substr(marker - 1, 1);
        ovto1("%t", w, 0, errmes);
        if (failed(errmes)) return peret(K::name);
        ovto1("%t", std::string(w.size() - 1, ' ') + "?", 0, errmes);
      } else {
        ovto1(R"(\n%t)", line.substr(0, l), 0, errmes);
        if (failed(errmes)) return peret(K::name);
        ovto1("%t", marker_line(line, marker), 0, errmes);
      }
      if (failed(errmes)) return peret(K::name);
      ovto1("%t", message, 0, errmes);
      if (failed(errmes)) return peret(K::name);
    }

    // Asked once, at the first bad answer, and remembered for the later attempts.
    if (rec == 0) {
      ovrec(rec, errmes);
      if (failed(errmes)) return peret(K::name);
    }
    if (!rec) {
      return raise_error(K::name, "E-Unexpected input in non-recovery mode", errmes);
    }
    // A file cannot be asked again, so in recovery mode the caller just gets got 0 after the
    // explanation.
    if (iunit != 0) return;
    if (num == 1)
      ovto(K::one_again, errmes);
    else
      ovto1(K::many_again, " ", num, errmes);
    if (failed(errmes)) return peret(K::name);
  }
}

}  // namespace

void ovini2(std::int32_t iunit, std::string_view style, std::int32_t idim,
            std::span<std::int32_t> iarr, std::int32_t istart, std::int32_t num,
            std::int32_t istride, std::int32_t& got, std::string& errmes) {
  read_list(iunit, style, idim, iarr, istart, num, istride, got, errmes);
}

void ovinra(std::int32_t iunit, std::string_view style, std::int32_t idim,
            std::span<float> rarr, std::int32_t istart, std::int32_t num, std::int32_t istride,
            std::int32_t& got, std::string& errmes) {
  read_list(iunit, style, idim, rarr, istart, num, istride, got, errmes);
}

// Terminal only. Turns got 0 into an error, so callers need to test nothing but errmes.
void ovinia(std::int32_t idim, std::span<std::int32_t> iarr, std::int32_t istart,
            std::int32_t num, std::int32_t istride, std::string& errmes) {
  std::int32_t got = 0;
  ovini2(0, "ov", idim, iarr, istart, num, istride, got, errmes);
  if (failed(errmes)) return peret("OVINIA");
  if (got == 0) {
    raise_internal("OVINIA", "E-DONEOK problem", errmes);
  }
}

// ival changes only on success; after a failure it still has the value it came with.
void ovinnt(std::int32_t& ival, std::string& errmes) {
  std::int32_t one[1] = {ival};
  ovinia(1, one, 1, 1, 1, errmes);
  if (failed(errmes)) return peret("OVINNT");
  ival = one[0];
}

void ovinrl(float& rval, std::string& errmes) {
  float one[1] = {rval};
  std::int32_t got = 0;
  ovinra(0, "ov", 1, one, 1, 1, 1, got, errmes);
  if (failed(errmes)) return peret("OVINRL");
  // ovinra can return without values and without an error, which would otherwise pass the old rval
  // off as an answer.
  if (got == 0) {
    return raise_internal("OVINRL", "E-DONEOK error", errmes);
  }
  rval = one[0];
}

// Repeats until the answer is at least imin, and sets ival only then. Outside recovery mode the
// first low answer is an error.
void ovinim(std::int32_t& ival, std::int32_t imin, std::string& errmes) {
  for (;;) {
    std::int32_t v = 0;
    ovinnt(v, errmes);
    if (failed(errmes)) return peret("OVINIM");
    if (v >= imin) {
      ival = v;
      return;
    }
    ovto1(R"(\n Your response must be greater than or equal to %i.)", " ", imin, errmes);
    if (failed(errmes)) return peret("OVINIM");
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("OVINIM");
    if (!rec) {
      return raise_error("OVINIM", "E-Unexpected input in non-recovery mode", errmes);
    }
    ovto(" Please enter your response again.", errmes);
    if (failed(errmes)) return peret("OVINIM");
  }
}

// Both limits are allowed answers. They are checked first because with imin above imax no answer
// could be accepted and the question would be repeated for ever.
void ovbet(std::int32_t imin, std::int32_t imax, std::int32_t& ival, std::string& errmes) {
  tstlei(imin, imax, "E 1 110", errmes);
  if (failed(errmes)) return peret("OVBET ");
  for (;;) {
    std::int32_t v = 0;
    ovinnt(v, errmes);
    if (failed(errmes)) return peret("OVBET ");
    if (v < imin) {
      ovto2(R"(\n Your input %i is lower than expected.)", R"(\n  It must be at least %i.)", " ",
            " ", v, imin, errmes);
    } else if (v > imax) {
      ovto2(R"(\n Your input %i is larger than expected.)", R"(\n  It must not be more than %i.)",
            " ", " ", v, imax, errmes);
    } else {
      ival = v;
      return;
    }
    // Covers the message of either branch above.
    if (failed(errmes)) return peret("OVBET ");
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("OVBET ");
    if (!rec) {
      return raise_error("OVBET ", "E-INVALID INPUT IN NON-RECOVERY MODE", errmes);
    }
    ovto2(R"(\n Please input the integer again.)", R"(\n  (It must be between %i and %i.))", " ",
          " ", imin, imax, errmes);
    if (failed(errmes)) return peret("OVBET ");
  }
}

// Only the first character of the line counts, and an empty line stands for a blank, which is
// accepted if choices holds one.
void ansck(char& ans, std::string_view choices, std::string& errmes) {
  for (;;) {
    std::string line;
    ovincs(line, errmes);
    if (failed(errmes)) return peret("ANSCK ");
    const char c = line.empty() ? ' ' : line[0];
    // The character as typed is tried before its changed form, so a list holding both cases of a
    // letter keeps them apart.
    if (choices.find(c) != std::string_view::npos) {
      ans = c;
      return;
    }
    char swapped = c;
    chcs1(c, swapped, errmes);
    if (failed(errmes)) return peret("ANSCK ");
    if (choices.find(swapped) != std::string_view::npos) {
      ans = swapped;
      return;
    }
    ovto1(" Your choice '%t' is not one of those expected.", std::string(1, c), 0, errmes);
    if (failed(errmes)) return peret("ANSCK ");
    // Each choice takes 3 characters, so the list stays within 60; a longer set is not printed.
    if (choices.size() <= 20) {
      ovto(" Your choice must be one of the following:", errmes);
      if (failed(errmes)) return peret("ANSCK ");
      std::string list;
      for (char ch : choices) list += std::string("  ") + ch;
      ovto1("%t", list, 0, errmes);
      if (failed(errmes)) return peret("ANSCK ");
    }
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("ANSCK ");
    if (!rec) {
      return raise_error("ANSCK ", "E-Unexpected choice in batch", errmes);
    }
    ovto("Please enter your choice again.", errmes);
    if (failed(errmes)) return peret("ANSCK ");
  }
}
