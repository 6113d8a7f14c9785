// The display, terminal and text-file options: a second options screen reached with DTO.
#include <string>
#include <vector>

#include "messages/help_pages.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/run.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

struct Option {
  std::string_view code, text;
};
constexpr Option screen[9] = {
    {"DWS", "Displays, terminal writes at all steps of a multi-step sim"},
    {"TWC", "Terminal writes in column order"},
    {"DPW", "Change page width of display file"},
    {"DPL", "Change page length of display file"},
    {"DDC", "Change number of figures after decimal point in displays"},
    {"DPN", "New page in display files only if needed"},
    {"D1C", "In display files, show 1-dimensional array as a column"},
    {"DOI", R"(In display files, omit "identical" row messages)"},
    {"NEL", "No element labels on ROW_ORDER or COL_ORDER text files"},
};

struct Topic {
  std::string_view code, title;
  int count;
  int refline;
  std::vector<std::pair<int, std::string_view>> body;
};

const std::vector<Topic>& topics() {
  static const std::vector<Topic> t = {
      {"DPW", "Change page width of display file", 6, 0,
       {{4, " Option DPW changes the page width in DISPLAY files."},
        {5, "  The width can vary from 70 to 200 characters."}}},
      {"DPL", "Change page length of display file", 6, 0,
       {{4, " Option DPL changes the page length in DISPLAY files."},
        {5, "  The length can be greater than or equal to 20 lines."}}},
      {"DDC", "Change number of figures after decimal point in displays", 8, 0,
       {{4, " Option DDC changes the number of figures after the"},
        {5, "  decimal point in DISPLAY files."},
        {7, " The number can be between 0 and 10."}}},
      {"DWS", "Do displays and terminal writes at all steps", 14, 0,
       {{4, " By default, DISPLAY statements and WRITE statements to"},
        {5, "  the terminal are carried out only at the first step of"},
        {6, "  a multi-step simulation."},
        {8, " Select DWS to carry them out at all steps."},
        {10, " With a LOG file, this helps you to trace the values of"},
        {11, "  a coefficient during the steps."}}},
      // The older release names the chapter in the text instead of a reference line.
      ovrelease::older_release
          ? Topic{"TWC", "Terminal writes in column order", 11, 0,
                  {{4, " By default, arrays written to the terminal are written"},
                   {5, "  in row order."},
                   {7, " Select TWC to write them in column order instead. Column"},
                   {8, "  order is the col_order of the ORVANTA documentation"},
                   {9, "  in Chapter 6 of OVD-4."}}}
          : Topic{"TWC", "Terminal writes in column order", 11, 10,
                  {{4, " By default, arrays written to the terminal are written"},
                   {5, "  in row order."},
                   {7, " Select TWC to write them in column order instead. Column"},
                   {8, "  order is the col_order of the ORVANTA documentation."}}},
      {"DPN", "New page in display files only if needed", 13, 0,
       {{4, " By default, option DPN is selected."},
        {5, " This means that a page break in inserted in the"},
        {6, " Display file only when needed."},
        {8, " If you want a new page begun each time a different"},
        {9, " coefficient is displayed, remove option DPN by"},
        {10, R"( entering "-DPN" at the options screen.)"},
        {12, " [The default changed with Release 7.0."},
        {13, "  Before Release 7.0, DPN was not the default.]"}}},
      {"D1C", "In display files, show 1-dimensional array as a column", 9, 0,
       {{4, " By default, a one-dimensional array is shown in DISPLAY"},
        {5, "  files as a row (across the page)."},
        {7, " Select D1C to show it as a column (down the page)."}}},
      {"DOI", R"(In display files, omit "identical" row messages)", 9, 0,
       {{4, " By default, if two or more rows in a displayed matrix are"},
        {5, " equal, the entries in the second and subsequent rows are"},
        {6, R"( not shown but a message indicating how many "identical" rows)"},
        {7, " is given."},
        {8, " If option DOI is selected, all values are shown and these"},
        {9, R"(  "identical" rows messages are suppressed.)"}}},
      {"NEL", "No element labels on ROW_ORDER or COL_ORDER text files", 11, 0,
       {{4, " ROW_ORDER and COL_ORDER text files normally show element"},
        {5, "  names (or numbers when names are not available) to give"},
        {6, "  the position of each number."},
        {8, " Select NEL to leave them out. Only that output is"},
        {9, "  affected."}}},
  };
  return t;
}

// A confirmation in a 70-character field, with a number straight after the text.
std::string with_number(std::string_view text, std::int32_t v, std::string& errmes) {
  std::string digits(12, ' ');
  std::int32_t n = 0;
  ovpitc(v, digits, n, errmes);
  return pad(std::string(text) + trim(digits.substr(0, static_cast<std::size_t>(std::max(n, 0)))), 70);
}

}  // namespace

void kgdxo1(std::int32_t dws, std::int32_t twc, std::int32_t dpwchanged, std::int32_t dplchanged,
            std::int32_t ddcchanged, std::int32_t dpn, std::int32_t d1c, std::int32_t doi,
            std::int32_t nel, std::string& errmes) {
  ovto2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, errmes);
  if (!failed(errmes))
    ovto2(R"(\n\n%s%s OPTIONS)", R"(\x)", std::string(14, ' '), "DISPLAY/TERMINAL/TEXT FILE", 0,
          0, errmes);
  if (!failed(errmes))
    ovto1(R"(%s ( --> indicates those in effect )\n\n)", std::string(13, ' '), 0, errmes);
  if (failed(errmes)) return peret("KGDXO1", errmes);
  const std::int32_t flags[9] = {dws, twc, dpwchanged, dplchanged, ddcchanged, dpn, d1c, doi, nel};
  for (int k = 0; k < 9; ++k) {
    const std::string l = std::string(4, ' ') + (flags[k] ? "-->" : "   ") + " " +
                          std::string(screen[k].code) + " " + std::string(screen[k].text);
    ovto1("%t", pad(l, 79), 0, errmes);
    if (failed(errmes)) return peret("KGDXO1", errmes);
  }
  ovto1(R"(\n  Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0, errmes);
  if (!failed(errmes))
    ovto1("  Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, errmes);
  if (!failed(errmes))
    ovto1("  Redisplay options  : /     %s", "      Return to other Options : Carriage return", 0,
          errmes);
  if (failed(errmes)) return peret("KGDXO1", errmes);
}

void kgcxo1(std::int32_t bat, char stist, std::int32_t& dws, std::int32_t& twc,
            std::int32_t& dplchanged, std::int32_t& pagelength, std::int32_t defpagelength,
            std::int32_t& dpwchanged, std::int32_t& pagewidth, std::int32_t defpagewidth,
            std::int32_t& ddcchanged, std::int32_t& decimals, std::int32_t defdecimals,
            std::int32_t& dpn, std::int32_t& d1c, std::int32_t& doi, std::int32_t& nel,
            std::string& errmes) {
  bool draw = true;
  for (;;) {
    if (draw) {
      kgdxo1(dws, twc, dpwchanged, dplchanged, ddcchanged, dpn, d1c, doi, nel, errmes);
      if (failed(errmes)) return peret("KGCXO1", errmes);
      draw = false;
    }
    ovto(R"(\nYour selection >)", errmes);
    if (failed(errmes)) return peret("KGCXO1", errmes);
    std::string entry(70, ' ');
    ovincs(entry, errmes);
    if (failed(errmes)) return peret("KGCXO1", errmes);
    entry = lower_case(pad(entry, 70));
    if (trim(entry).empty()) return;
    if (entry[0] == '/') {
      draw = true;
      continue;
    }
    if (entry[0] == '?') {
      kghxo1(entry.substr(1), errmes);
      if (failed(errmes)) return peret("KGCXO1", errmes);
      continue;
    }
    const bool off = entry[0] == '-';
    const std::string code = entry.substr(off ? 1 : 0, 3);
    std::string confirm;
    auto flag = [&](std::int32_t& f, std::string_view yes, std::string_view no) {
      f = off ? 0 : 1;
      confirm = std::string(off ? no : yes);
    };
    if (code == "dws") {
      flag(dws, "Doing displays and terminal writes at all steps",
           "Not doing displays and terminal writes at all steps");
    } else if (code == "twc") {
      flag(twc, "Terminal writes will be in column order", "Terminal writes will be in row order");
    } else if (code == "dpn") {
      flag(dpn, "Will start a new page on display file only when needed",
           "Each coefficient displayed will start on a new page");
    } else if (code == "d1c") {
      flag(d1c, "Any one dimensional array will be displayed as a column",
           "Any one dimensional array will be displayed as a row");
    } else if (code == "doi") {
      flag(doi, R"("Identical" messages will be not be given in displays)",
           R"("Identical" messages will be given in displays)");
    } else if (code == "nel") {
      flag(nel, "Element labels will be not written onROW_ORDER or COL_ORDER text files",
           "Element labels will be written onROW_ORDER or COL_ORDER text files.");
    } else if (code == "dpw" || code == "dpl" || code == "ddc") {
      std::int32_t& value = code == "dpw" ? pagewidth : code == "dpl" ? pagelength : decimals;
      std::int32_t& changed = code == "dpw" ? dpwchanged : code == "dpl" ? dplchanged : ddcchanged;
      const std::int32_t def =
          code == "dpw" ? defpagewidth : code == "dpl" ? defpagelength : defdecimals;
      if (off) {
        value = def;
        changed = 0;
        confirm = with_number(
            code == "dpw"   ? "Resetting display page width to its default value of "
            : code == "dpl" ? "Resetting display page length to its default value of "
                            : "Resetting number of figures after decimal point in displays to ",
            def, errmes);
      } else {
        std::int32_t v = value;
        if (code == "dpw") {
          ovto2(R"(\n Please enter new page width (between 70 and 200).)",
                R"(\n  (Current value is %i.))", " ", " ", value, 0, errmes);
          if (!failed(errmes)) ovbet(70, 200, v, errmes);
        } else if (code == "dpl") {
          ovto2(R"(\n Please enter new page length (at least 20).)", R"(\n  (Current value is %i.))",
                " ", " ", value, 0, errmes);
          if (!failed(errmes)) ovinim(v, 20, errmes);
        } else {
          ovto2(R"(\n Please enter number of figures after the %s)", R"(\n  (Current value is %i.))",
                "decimal place (between 0 and 10).", " ", value, 0, errmes);
          if (!failed(errmes)) ovbet(0, 10, v, errmes);
        }
        if (failed(errmes)) return peret("KGCXO1", errmes);
        value = v;
        changed = 1;
        confirm = with_number(
            code == "dpw"   ? "Display page width changed to "
            : code == "dpl" ? "Display page length changed to "
                            : "Resetting number of figures after decimal point indisplays to ",
            v, errmes);
      }
      if (failed(errmes)) return peret("KGCXO1", errmes);
    } else {
      ovto(R"(\n Invalid option code)", errmes);
      if (failed(errmes)) return peret("KGCXO1", errmes);
      if (!bat && stist == 'n') continue;
      raise_error("KGCXO1", "E-Unexpected input in non-recovery mode", errmes);
      return;
    }
    ovto1("%t", pad(confirm, 70), 0, errmes);
    if (failed(errmes)) return peret("KGCXO1", errmes);
  }
}

void kghxo1(std::string_view text, std::string& errmes) {
  std::string line(text);
  std::string opt(3, ' ');
  std::int32_t isbop = 0, all = 0;
  ovibop(line, 3, opt, isbop, all, errmes);
  if (failed(errmes)) return peret("KGHXO1", errmes);
  const std::string code = upper_case(trim(opt));
  if (!all) {
    bool ok = false;
    for (const Option& o : screen) ok = ok || code == o.code;
    if (!ok) {
      ovto1(" Either '%t' is not an option or help is not available yet.", trim(opt), 0, errmes);
      if (failed(errmes)) return peret("KGHXO1", errmes);
      return;
    }
  }
  for (const Topic& t : topics()) {
    if (!all && code != t.code) continue;
    ovhelp::HelpPage page;
    if (!page.heading(t.code, t.title, errmes)) return peret("KGHXO1", errmes);
    for (const auto& [n, s] : t.body) page.text(n, s, 10);
    if (t.refline > 0 &&
        !page.reference(t.refline, "ovd4.6", "[See Chapter 6 of OVD-4.]", 11, 12, errmes))
      return peret("KGHXO1", errmes);
    if (!page.print(t.count, errmes)) return peret("KGHXO1", errmes);
    if (!all) return;
    std::int32_t stop = 0;
    ovbbm(stop, errmes);
    if (failed(errmes)) return peret("KGHXO1", errmes);
    if (stop) return;
  }
}
