// Help on the basic options: reading a help request, the help pages with their separator
// headings, and the pause between pages.
#include <string>
#include <vector>

#include "utilities/text_settings.h"
#include "manual/manref.h"
#include "messages/help_pages.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/fixed_text.h"

namespace ovhelp {

// The width of 79 matches the length the constructor gives the page lines.
bool HelpPage::heading(std::string_view code, std::string_view title, std::string& errmes) {
  ovbhm(code, title, 79, lines_, errmes);
  return !failed(errmes);
}

// Replaces the whole line, so a second call for the same n discards the first text. n must be from
// 1 to 24, as the index is not checked.
void HelpPage::text(int n, std::string_view t, int indent) {
  lines_[static_cast<std::size_t>(n - 1)] = pad(std::string(static_cast<std::size_t>(indent), ' ') + std::string(t), 79);
}

// Lays the reference out in two local lines and copies them to the page after the call succeeds,
// so a failure leaves the page as it was. Since line n+1 is filled too, n can be at most 23.
bool HelpPage::reference(int n, std::string_view key, std::string_view reftext, int indent1,
                         int indent2, std::string& errmes) {
  std::string l1(79, ' '), l2(79, ' ');
  std::int32_t u1 = 0, u2 = 0;
  ovmanref::manrefr2l(key, reftext, 67, indent1, l1, u1, indent2, l2, u2, errmes);
  if (failed(errmes)) return false;
  lines_[static_cast<std::size_t>(n - 1)] = pad(l1, 79);
  lines_[static_cast<std::size_t>(n)] = pad(l2, 79);
  return true;
}

// Passes the full page size along with the range to print, so count may be less than 24. Blank
// lines within count are printed and serve as spacing.
bool HelpPage::print(int count, std::string& errmes) {
  ovtoac('t', 0, static_cast<std::int32_t>(lines_.size()), lines_, 1, count, errmes);
  return !failed(errmes);
}

}  // namespace ovhelp

namespace {

struct Topic {
  std::string_view code;
  std::string_view title;
  int count;
  std::string_view key;
  std::string_view ref;
  int refline;  // first line of the reference, 0 when none
  std::vector<std::pair<int, std::string_view>> body;
};

// The table is built once, on the first call. Its order is the order of the pages when all help is
// asked for, and each code must be three upper-case characters to match the result of upper3.
const std::vector<Topic>& topics() {
  static const std::vector<Topic> t = {
      {"BAT", "Run in batch", 15, "ovd1.5.3", "[See Section 5.3 of OVD-1]", 13,
       {{4, "If you are running in any mode where it is not possible to"},
        {5, "make corrections to invalid input, choose option BAT."},
        {7, "After encountering invalid input, the program will give an"},
        {8, "error message and then stop."},
        {10, "If you select option STI, SIF or ASI then BAT is selected"},
        {11, "as well."}}},
      {"BPR", "Brief Prompts", 12, "ovd1.5.4", "[See Section 5.4 in OVD-1]", 10,
       {{4, "If you choose option BPR, the prompts for input are shorter"},
        {5, "than the full prompts given by default."},
        {7, "Choose BPR once you are familiar with the program and"},
        {8, "its questions."}}},
      {"LOG", "Output to a log file", 18, "ovd1.5.3.3", "[See section 5.3.3 of OVD-1.]", 17,
       {{4, "If you choose the option LOG, you will be asked"},
        {5, "the name of the LOG file to be created."},
        {7, "The program will record in the  LOG file all output"},
        {8, "to the screen."},
        {10, "If you are running the program interactively, output will"},
        {11, "go to both the log file and the screen."},
        {13, "If you are running the program from a Stored-input file,"},
        {14, "you can choose whether or not there is screen output as"},
        {15, "well as to the log file."}}},
      {"STI", "Take inputs from a Stored-input file", 14, "ovd1.5.3", "[See section 5.3 of OVD-1.]",
       13,
       {{4, "The program takes all its inputs from a Stored-input"},
        {5, "file. This is a text file containing input responses in"},
        {6, "just the order and format that they would be given if the"},
        {7, "program was running interactively."},
        {9, "The program will run to completion (provided the data"},
        {10, "on the file are correct) and only returns control to the"},
        {11, "terminal once it has finished running."}}},
      {"SIF", "Store inputs on a file", 15, "ovd1.5.3", " [See section 5.3 of OVD-1.]", 13,
       {{4, "If you choose option SIF, you will be asked the name of a"},
        {5, "new file. All the inputs you give from then on are stored"},
        {6, "on that file, in the order and format you give them."},
        {8, "The file can later be used as a Stored-input file (option"},
        {9, "STI) to repeat the run without typing the inputs again."},
        {11, "If you select option SIF then BAT is selected as well."}}},
      {"ASI", "Add to a Stored-Input file", 17, "ovd1.5.3", "[See section 5.3 of OVD-1.]", 15,
       {{4, "If a Stored-input file ends before the program has all"},
        {5, "its inputs, choose option ASI and name that file. The"},
        {6, "program takes its inputs from the file and, when the file"},
        {7, "ends, asks for the rest at the terminal."},
        {9, "The inputs you then type are added to the end of the"},
        {10, "file, so that it becomes a complete Stored-input file."},
        {12, "ASI cannot be used together with option SIF; choosing it"},
        {13, "stops storing inputs on a separate file."}}},
      {"WHS", "Write Header arrays in Sparse format", 14, "", "", 0,
       {{4, "By default, real arrays written to Header Array files are"},
        {5, "written in sparse format when that takes less space than"},
        {6, "the full format (option WHS is selected)."},
        {8, "If you deselect WHS by entering -WHS, real arrays are"},
        {9, "always written in full format. This may be needed if the"},
        {10, "files are to be read by older programs which cannot read"},
        {11, "the sparse format."}}},
      {"SH2", "Set when to write Version 2 header arrays", 12, "", "", 0,
       {{4, "Option SH2 asks when this program writes Version 2 header"},
        {5, "arrays: never (N), always (A) or only when they are needed"},
        {6, "(Y, the default), for example when an array is too large"},
        {7, "for the older format."},
        {9, "Older programs may not be able to read Version 2 arrays."}}},
      {"RH2", "Report when this program writes Version 2 header arrays", 12, "", "", 0,
       {{4, "Option RH2 reports when this program writes Version 2"},
        {5, "header arrays: never, always or only when they are needed."},
        {7, "Use option SH2 to change this setting."}}},
  };
  return t;
}

// Pads first so that a short option still yields three characters, then cuts, so an option counts
// by its first three characters: "batch" becomes "BAT".
std::string upper3(std::string_view s) { return upper_case(pad(s, 3).substr(0, 3)); }

}  // namespace

// Takes the first word of line as the option, and asks at the terminal until there is one. The
// line is overwritten by each answer. all is set to 1 for "?" but never cleared here, so the
// caller must set it to 0 first.
void ovibop(std::string& line, std::int32_t maxlen, std::string& opt, std::int32_t& isbop,
            std::int32_t& all, std::string& errmes) {
  for (;;) {
    std::int32_t found = 0, b = 0, e = 0;
    ovgnwl(line, 1, found, b, e, errmes);
    if (failed(errmes)) return peret("OVIBOP", errmes);
    if (found) {
      // b and e are positions counted from 1, both inside the word: b = 3 and e = 5 give substr(2,
      // 3).
      const std::string word = line.substr(static_cast<std::size_t>(b - 1), static_cast<std::size_t>(e - b + 1));
      // The length of opt on entry is taken as its field width and kept; an empty opt gets maxlen
      // instead.
      const std::size_t field = opt.empty() ? static_cast<std::size_t>(maxlen) : opt.size();
      if (word == "?") {
        all = 1;
        opt = std::string(field, ' ');
      } else {
        opt = pad(word.substr(0, std::min<std::size_t>(word.size(), static_cast<std::size_t>(maxlen))), field);
      }
      ovbop(opt, isbop, errmes);
      if (failed(errmes)) return peret("OVIBOP", errmes);
      return;
    }
    // No word was found. The answer read here becomes the new line and the loop searches it again,
    // so a blank answer brings the prompt back.
    ovto("Please enter help option", errmes);
    if (failed(errmes)) return peret("OVIBOP", errmes);
    line = std::string(70, ' ');
    ovincs(line, errmes);
    if (failed(errmes)) return peret("OVIBOP", errmes);
    line = lower_case(line);
  }
}

// Joins the two steps: ovibop finds the option and ovbhop prints its help. An unknown option gives
// a message and a normal return, with no error set.
void ovhop(std::string& line, std::int32_t maxlen, std::string& opt, std::string& errmes) {
  std::int32_t isbop = 0, all = 0;
  ovibop(line, maxlen, opt, isbop, all, errmes);
  if (failed(errmes)) return peret("OVHOP", errmes);
  if (!all && !isbop) {
    // The option is passed as a value for %t and not built into the format, so a percent sign or
    // backslash typed by the user is not read as a placeholder or escape.
    ovto1(" Either '%t' is not an option or no help is available yet.", trim(opt), 0, errmes);
    if (failed(errmes)) return peret("OVHOP", errmes);
    return;
  }
  ovbhop(opt, all, errmes);
  if (failed(errmes)) return peret("OVHOP", errmes);
}

// Prints the page of one option, or every page in table order when all is set. A code without a
// topic prints just the closing line.
void ovbhop(std::string_view opt, std::int32_t all, std::string& errmes) {
  const std::string code = upper3(opt);
  for (const Topic& t : topics()) {
    if (!all && code != t.code) continue;
    // A new page for each topic, so no text of the previous one is left on lines this topic does
    // not fill.
    ovhelp::HelpPage page;
    if (!page.heading(t.code, t.title, errmes)) return peret("OVBHOP", errmes);
    for (const auto& [n, text] : t.body) page.text(n, text, 11);
    // A refline of 0 marks a topic without a manual reference, whose key and text are empty.
    if (t.refline > 0 && !page.reference(t.refline, t.key, t.ref, 11, 12, errmes))
      return peret("OVBHOP", errmes);
    if (!page.print(t.count, errmes)) return peret("OVBHOP", errmes);
    // A single page needs no pause. With all set, the pause follows each page, the last one
    // included, and a stop request still leads to the closing line below.
    if (!all) break;
    std::int32_t stop = 0;
    ovbbm(stop, errmes);
    if (failed(errmes)) return peret("OVBHOP", errmes);
    if (stop) break;
  }
  // The raw literal passes \n as a backslash and a letter, the form the message formatter reads as
  // an escape, and not as a newline character.
  ovto(R"(\n End of help - Returned to main menu\n)", errmes);
  if (failed(errmes)) return peret("OVBHOP", errmes);
}

// Builds the separator block: a blank line, a rule of "=" with the code and title laid over it,
// and another blank line. Lines after the third are left alone.
void ovbhm(std::string_view code, std::string_view title, std::int32_t width,
           std::vector<std::string>& lines, std::string& /*errmes*/) {
  // Lines already present set the length to pad to, while width sets the length of the rule. With
  // an empty page both come from width.
  const std::size_t w = lines.empty() ? static_cast<std::size_t>(width) : lines[0].size();
  while (lines.size() < 3) lines.emplace_back(w, ' ');
  lines[0] = std::string(w, ' ');
  lines[2] = std::string(w, ' ');
  std::string l2 = " " + std::string(static_cast<std::size_t>(width > 1 ? width - 1 : 0), '=');
  l2 = pad(l2, w);
  const std::string label = " " + trim(code) + "  " + trim(title) + " ";
  // The label starts in column 15, or in column 5 when it is too long for that. For BAT it has 19
  // characters, and 19 + 15 = 34 is below 79, so it covers columns 15 to 33. At width 79 a label
  // of 64 characters or more starts in column 5.
  const std::size_t col = label.size() + 15 < static_cast<std::size_t>(width) ? 15 : 5;
  // The second condition cuts a label that would run past the end of the line.
  for (std::size_t k = 0; k < label.size() && col - 1 + k < w; ++k) l2[col - 1 + k] = label[k];
  lines[1] = l2;
}

// Pauses between pages and sets stop from the answer. Each output call is skipped once one has
// failed, so a single test after them reports the first failure.
void ovbbm(std::int32_t& stop, std::string& errmes) {
  ovto(" ", errmes);
  if (!failed(errmes)) ovto1("%t", " " + std::string(77, '='), 0, errmes);
  if (!failed(errmes)) ovto(" ", errmes);
  if (!failed(errmes)) ovto(" Enter <Carriage Return> to continue HELP information, or", errmes);
  if (!failed(errmes)) ovto(" any other key to stop HELP information.", errmes);
  if (failed(errmes)) return peret("OVBBM", errmes);
  std::string answer(70, ' ');
  ovincs(answer, errmes);
  if (failed(errmes)) return peret("OVBBM", errmes);
  // Just the first character decides: an empty answer, or one starting with a blank, continues,
  // and anything else stops.
  stop = (!answer.empty() && answer[0] != ' ') ? 1 : 0;
}
