/*
 * Reads the value of a statement of the form "keyword = value ;" and checks it as a word, integer,
 * real, option letter or yes/no. cmpsc does the search and the checks; cmpsoc asks it for a word
 * and compares the first letter, and cmpyn asks cmpsoc for "y" or "n". A search marks the
 * statement it finds by making its start in cmst negative, so a statement read once is not found
 * again until its start is made positive. ovreps stands apart and fills placeholders in a text.
 */
#include "cmdfile/statement_values.h"

#include <algorithm>
#include <cstdlib>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/words.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

void cmpsc(std::string_view keywrd, char exval, std::int32_t valueword, std::int32_t& found,
           std::string& cval, std::int32_t& ival, float& rval, std::int32_t mmcmch,
           std::string_view cmch, std::int32_t mmcm, std::vector<std::int32_t>& cmst,
           const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes) {
  // The caller's length of cval sets the field. The outputs are reset here, so an absent statement
  // gives found 0, -1 for both numbers and a blank word.
  const std::size_t field = cval.empty() ? 512 : cval.size();
  cval.assign(field, ' ');
  ival = -1;
  rval = -1.0f;
  found = 0;
  const std::string key = trim(keywrd);
  // The first turn reads the value and the second looks for a repeat. The loop ends because cmgnck
  // marks what it finds and so moves on to a later statement or gives 0.
  for (;;) {
    std::int32_t stno = 0;
    cmgnck(keywrd, stno, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (failed(errmes)) return peret("CMPSC", errmes);
    if (stno == 0) return;
    const std::int32_t start = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
    auto sep = [&](std::int32_t pos) {
      cmsep("sm", stno, pos, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    };
    if (found != 0) {
      sep(start);
      if (!failed(errmes))
        ovto2(R"(\%\% Found more than one command beginning with \n '%t')",
              R"(\n This should not happen.)", key, " ", 0, 0, errmes);
      if (failed(errmes)) return peret("CMPSC", errmes);
      return raise_error("CMPSC", "E-Repeated command not allowed here", errmes);
    }
    found = 1;
    std::string word(512, ' ');
    std::int32_t next = 0;
    // cmgnwc counts words from 0 and valueword counts from 1. For word 5 of "start with MMNZ = 500
    // ;" it is asked for word 4 and gives "500".
    cmgnwc(word, stno, 1, next, valueword - 1, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    if (failed(errmes)) return peret("CMPSC", errmes);
    const std::string w = trim(word);
    // Position for the error marker: past the keyword and one blank. A statement starting at 100
    // with the 17 characters of "start with MMNZ =" gives 118, the first character of the value if
    // single blanks part the words.
    const std::int32_t at = start + static_cast<std::int32_t>(key.size()) + 1;
    auto refuse = [&](std::string_view fmt, std::string_view text) {
      sep(at);
      if (!failed(errmes)) ovto2(fmt, R"(\x)", key, " ", 0, 0, errmes);
      if (failed(errmes)) return peret("CMPSC", errmes);
      raise_error("CMPSC", text, errmes);
    };
    if (exval == 'c') {
      if (w == ";")
        return refuse(R"(Expected word after \b"%t".)", "E-Expected word in Command file statement");
      // Padded or cut to the caller's field; a field of 512 holds any word of a Command file.
      cval = pad(w, field);
    } else if (exval == 'i') {
      bool isint = false, toobig = false;
      std::string reason(128, ' ');
      std::int32_t v = -1;
      ovctip2(w, isint, toobig, reason, v, errmes);
      if (failed(errmes)) return peret("CMPSC", errmes);
      // Tested before isint, so that a number out of range gets the reason from ovctip2 and not
      // the message that an integer was expected.
      if (toobig) {
        sep(at);
        if (!failed(errmes))
          ovto2(R"(  After "%t", %t.)", R"(\x)", key, trim(reason), 0, 0, errmes);
        if (!failed(errmes)) {
          if (ovcm::olderrelease != 0)
            ovto("    [See section 4.1.1 of OVD-9.]", errmes);
          else
            ovmanref::manreftt("ovd9.4.1.1", "[See section 4.1.1 of OVD-9.]", errmes);
        }
        if (failed(errmes)) return peret("CMPSC", errmes);
        return raise_error("CMPSC", "E-Integer is too large", errmes);
      }
      if (!isint)
        return refuse(R"(Expected integer after \b"%t".)",
                      "E-Expected integer in Command file statement");
      ival = v;
    } else if (exval == 'r') {
      bool isreal = false;
      float v = 0.0f;
      ovchtr(w, isreal, v, errmes);
      if (failed(errmes)) return peret("CMPSC", errmes);
      if (!isreal)
        return refuse(R"(Expected real number after \b"%t".)",
                      "E-Expected real number in Command file statement");
      rval = v;
    } else {
      return raise_internal("CMPSC", "E-Unexpected EXVAL", errmes);
    }
    // The word after the value must be ";". Counted from 0 its number is valueword, so a value of
    // two words fails here.
    cmexwd(";", 1, next, valueword, stno, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    if (failed(errmes)) return peret("CMPSC", errmes);
  }
}

void cmpsoc(std::string_view keywrd, std::int32_t valueword, std::string_view letters,
            std::int32_t& found, char& option, std::int32_t mmcmch, std::string_view cmch,
            std::int32_t mmcm, std::vector<std::int32_t>& cmst,
            const std::vector<std::int32_t>& cmen, std::int32_t ncm, std::string& errmes) {
  std::string value(512, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(keywrd, 'c', valueword, found, value, ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm,
        errmes);
  if (failed(errmes)) return peret("CMPSOC", errmes);
  if (found == 0) return;
  // The first letter decides, in either case: with letters "yn" the value "Yes" gives Y and y, and
  // option gets "y" as spelt in letters. The rest of the word is not checked.
  const char first = value[0];
  char swapped = first;
  chcs1(first, swapped, errmes);
  if (failed(errmes)) return peret("CMPSOC", errmes);
  for (char l : letters) {
    if (l == first || l == swapped) {
      option = l;
      return;
    }
  }
  const std::string v = trim(value);
  ovto2(R"(\n \%\% Unexpected word number %i "%t" in Command file)",
        R"(\n    statement beginning "%t".)", v, trim(keywrd), valueword, 0, errmes);
  if (!failed(errmes)) {
    if (ovcm::olderrelease != 0) {
      ovto1(" [Please check the allowed options for this %t.]", "statement in OVD-3", 0, errmes);
    } else {
      ovmanref::manreftt("ovd3.18", "[See OVD-3 for allowed options for this statement.]", errmes);
      if (!failed(errmes)) ovmanref::manreftt("ovd3.14", "[See chapter 14 of OVD-3]", errmes);
    }
  }
  if (failed(errmes)) return peret("CMPSOC", errmes);
  raise_error("CMPSOC", "E-Unexpected option " + v + " in Command file statement", errmes);
}

void cmpyn(std::string_view keywrd, std::int32_t& yn, std::string_view yestext,
           std::string_view notext, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
           std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
           std::int32_t ncm, std::string& errmes) {
  const std::string key = trim(keywrd);
  // Word number of the value for a keyword given without "=" and with single blanks: m words have
  // m - 1 blanks, then come "=" and the value, which is word m + 2. "scale equations" has 1 blank,
  // so its value is word 4.
  const auto valueword = static_cast<std::int32_t>(std::count(key.begin(), key.end(), ' ')) + 3;
  std::int32_t found = 0;
  char ch = ' ';
  cmpsoc(keywrd, valueword, "yn", found, ch, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret("CMPYN", errmes);
  if (found == 0) return;
  std::string text;
  if (ch == 'y') {
    yn = 1;
    text = trim(yestext);
  } else if (ch == 'n') {
    yn = 0;
    text = trim(notext);
    if (text.empty()) {
      // With no text for "no", one is made from the yes text with the case of its first letter
      // changed: "Using MA48" becomes "Not using MA48".
      std::string y = trim(yestext);
      if (!y.empty()) {
        char c = y[0];
        chcs1(y[0], c, errmes);
        if (failed(errmes)) return peret("CMPYN", errmes);
        y[0] = c;
      }
      text = ("Not " + y).substr(0, 256);
    }
  } else {
    return raise_internal("CMPYN", "E-Unexpected CH", errmes);
  }
  ovto1(R"(\n (%t.))", text.empty() ? std::string(" ") : text, 0, errmes);
  if (failed(errmes)) return peret("CMPYN", errmes);
}

void ovreps(std::string_view name, std::int32_t allowed, std::string_view replacement,
            std::string& text, std::string& errmes) {
  ovomq(text, errmes);
  if (failed(errmes)) return peret("OVREPS", errmes);
  if (text.find('<') == std::string::npos) return;
  if (klsll(text) > 1024) return raise_internal("OVREPS", "E-NEWSTR not long enough", errmes);
  const std::string rep = trim(replacement);
  const std::size_t len = text.size();
  std::string out;
  std::size_t i = 0;
  while (i < len) {
    bool here = false;
    // The closing ">" must stand right after as many characters as name has. For "cmf" and a "<"
    // at 0 that is index 4; otherwise the "<" is copied like other characters.
    if (text[i] == '<' && i + 1 + name.size() < len &&
        text[i + 1 + name.size()] == '>') {
      iccheq(std::string_view(text).substr(i + 1, name.size()), name, here, errmes);
      if (failed(errmes)) return peret("OVREPS", errmes);
    }
    if (here) {
      // Checked once a placeholder is met, so a text without one passes even when replacement is
      // not allowed.
      if (allowed == 0) {
        if (name == "cmf") {
          ovto1(R"(\n \%\% You are not allowed to use "<cmf>" as a %s)", "replacement string in your",
                0, errmes);
          if (!failed(errmes))
            ovto(R"(\n  Command file since its name does not end with ".cmf"\n)", errmes);
          if (failed(errmes)) return peret("OVREPS", errmes);
          return raise_error("OVREPS", "E-<cmf> replacement not allowed here", errmes);
        }
        return raise_error("OVREPS", "E-REPOK is false", errmes);
      }
      // The size is checked before out grows. Blanks at the end of text are copied too and count
      // towards the 1024.
      incpar(static_cast<std::int32_t>(out.size() + rep.size()), 1024, "SIZE OF NEWSTR IN OVREPS",
             errmes);
      if (failed(errmes)) return peret("OVREPS", errmes);
      out += rep;
      // Steps over the name and both brackets. The replacement itself is not scanned, so a
      // placeholder inside it would stay.
      i += name.size() + 2;
      continue;
    }
    incpar(static_cast<std::int32_t>(out.size() + 1), 1024, "SIZE OF NEWSTR IN OVREPS", errmes);
    if (failed(errmes)) return peret("OVREPS", errmes);
    out += text[i];
    ++i;
  }
  // text keeps its length: "<cmf>.log" with "run1" becomes "run1.log" and one blank, and a result
  // longer than the field is cut.
  text = pad(out, len);
}

// The short forms pass the tables of ovcm, so they mark statements in the run's own cmst.
void cmpsc(std::string_view keywrd, char exval, std::int32_t valueword, std::int32_t& found,
           std::string& cval, std::int32_t& ival, float& rval, std::string& errmes) {
  cmpsc(keywrd, exval, valueword, found, cval, ival, rval, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm,
        ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
}
void cmpsoc(std::string_view keywrd, std::int32_t valueword, std::string_view letters,
            std::int32_t& found, char& option, std::string& errmes) {
  cmpsoc(keywrd, valueword, letters, found, option, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm,
         ovcm::cmst, ovcm::cmen, ovcm::ncm, errmes);
}
void cmpyn(std::string_view keywrd, std::int32_t& yn, std::string_view yestext,
           std::string_view notext, std::string& errmes) {
  cmpyn(keywrd, yn, yestext, notext, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen,
        ovcm::ncm, errmes);
}
