#include "program/command_words.h"

#include <array>
#include <vector>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/kgdebg.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/run_variables.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "multistep/multistep_state.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

constexpr const char* kNone = R"(\x)";
constexpr std::int32_t kOtherWordsRoom = 15;

void own(FailureKind& kind, std::string_view text, std::string& errmes) {
  kind = FailureKind::own;
  errmes = std::string(text.substr(0, 70));
}

void internal(FailureKind& kind, std::string_view text, std::string& errmes) {
  kind = FailureKind::internal;
  errmes = std::string(text.substr(0, 70));
}

// The first reading: what each word is, before any name is matched.
CommandWord first_reading(const std::string& word, std::string& errmes) {
  CommandWord w;
  w.word = word;
  if (word.empty() || word[0] != '-') return w;
  w.isoption = 1;
  w.name = word.substr(1);
  const auto eq = word.find('=');
  if (eq == std::string::npos) return w;
  w.hasvalue = 1;
  w.name = word.substr(1, eq - 1);
  kltrcs(w.name, "lower", errmes);
  if (failed(errmes)) return w;
  w.value = word.substr(eq + 1);
  bool isint = false;
  std::int32_t v = 0;
  ovctip(w.value, isint, v, errmes);
  if (failed(errmes)) return w;
  w.isinteger = isint ? 1 : 0;
  w.intvalue = w.isinteger != 0 ? v : -1;
  return w;
}

// The servant option: the digit names the multi-step calculation the servant does, the value its
// directory, whose Command file it then reads.
void servant_start(const CommandWord& w, FailureKind& kind, std::string& errmes) {
  const char digit = w.name.size() >= 8 ? w.name[7] : ' ';
  if (digit != '1' && digit != '2' && digit != '3')
    return own(kind, "E-Unexpected -servantx on command line", errmes);
  // The run becomes a servant only once the word is complete.
  if (w.hasvalue == 0) return own(kind, R"(E-Expect "=" after -servantx on command line)", errmes);
  mslave::thisslavekmstsl = digit - '0';
  mslave::isslave = 1;
  mslave::thisslaveworkdir = pad(w.value, 512);
  kind = FailureKind::passed_up;
  mslave::slaveshortnames(errmes);
  if (failed(errmes)) return;
  ovflfn(trim(mslave::thisslaveworkdir), "servant-running.ms0", mslave::thisslaverunningfile,
         errmes);
  if (failed(errmes)) return;
  mslave::writeslaverunningfile(errmes);
  if (failed(errmes)) return;
  std::string when;
  ovtdc(when, errmes);
  if (failed(errmes)) return;
  ovto1(" [Servant Running file created %t.]", trim(when), 0, errmes);
  if (failed(errmes)) return;
  mslave::thisslavefilenames(errmes);
  if (failed(errmes)) return;
  ovbas1::cmfcml = 1;
  ovbas1::cmdfil = pad(trim(mslave::thisslavecmffile), 512);
  ovsrec(0, errmes);
}

// An integer option: its value must be a string of digits.
bool integer_value(const CommandWord& w, std::string_view text, FailureKind& kind,
                   std::string& errmes) {
  if (w.isinteger != 0) return true;
  own(kind, text, errmes);
  return false;
}

// The second reading of one option: the option table, first match wins.
void match_option(const CommandWord& w, ProgramCommandLine& cl, FailureKind& kind,
                  std::string& errmes, bool older) {
  const std::string& n = w.name;
  auto is = [&](const char* s) { return n == s; };
  // The older release has no Command-file parameters, no new Command file and no face sizes:
  // those words are unexpected there.
  const bool newer = !older;
  if (newer && n.size() == 2 && n[0] == 'p' && n[1] >= '0' && n[1] <= '9') {
    const auto k = static_cast<std::size_t>(n[1] - '0');
    const auto len = static_cast<std::int32_t>(trim(w.word).size());
    if (len < 4) return internal(kind, "E-bad value for LenCMFParam", errmes);
    kgbas1::cmfparam[k] = w.value;
    kgbas1::cmfparamset[k] = 1;
    kgbas1::lencmfparam[k] = len - 4;
    kind = FailureKind::passed_up;
    ovtog('t', 0, R"(Set CMFParam(%i)="%t")", kNone, kNone, w.value, "", "",
          static_cast<std::int32_t>(k), 0, 0.0f, 0.0f, errmes);
    return;
  }
  if (newer && is("newcmf")) {
    kgbas1::newcmfsetcommandline = 1;
    kgbas1::newcmfnamecommandline = pad(w.value, 512);
    kind = FailureKind::passed_up;
    return ovto1(R"(NewCMFNameCommandLine="%t")", w.value, 0, errmes);
  }
  if (is("si")) {
    if (!integer_value(w, "E-si string not a positive integer", kind, errmes)) return;
    cl.si = 1;
    cl.sivalue = w.intvalue;
    return;
  }
  if (is("meth")) {
    cl.meth = 1;
    cl.methvalue = pad(w.value, 6).substr(0, 6);
    return;
  }
  if (is("shm")) { cl.shm = 1; return; }
  if (is("nrp")) { cl.nrp = 1; return; }
  if (is("aa")) { cl.aa = 1; return; }
  if (is("ap")) {
    bool isreal = false;
    float x = 0.0f;
    std::string local;
    ovchtr(trim(w.value), isreal, x, local);
    if (!isreal || failed(local)) return own(kind, "E-ap string not a positive integer", errmes);
    cl.ap = 1;
    cl.apvalue = x;
    return;
  }
  if (is("af")) {
    if (!integer_value(w, "E-af string not a positive integer", kind, errmes)) return;
    cl.af = 1;
    cl.afvalue = w.intvalue;
    return;
  }
  if (is("ac")) {
    cl.ac = 1;
    cl.acvalue = pad(w.value, 10).substr(0, 10);
    return;
  }
  struct Face {
    const char* name;
    bool* set;
    std::int32_t* value;
    const char* notice;
  };
  const Face faces[] = {
      {"minvf", &kgbas1::MINVFACESETCOMMANDLINE, &kgbas1::MINVFACEINTCOMMANDLINE,
       " [Set MinVFaceInt=%i on command line]"},
      {"mindf", &kgbas1::MINDFACESETCOMMANDLINE, &kgbas1::MINDFACEINTCOMMANDLINE,
       " [Set MinDFaceInt=%i on command line]"},
      {"minoallvf", &kgbas1::MINOALLVFACESETCOMMANDLINE, &kgbas1::MINOALLVFACEINTCOMMANDLINE,
       " [Set MinOALLVFaceInt=%i on command line]"},
      {"minoalldf", &kgbas1::MINOALLDFACESETCOMMANDLINE, &kgbas1::MINOALLDFACEINTCOMMANDLINE,
       " [Set MinOALLDFaceInt=%i on command line]"},
  };
  for (const Face& f : faces) {
    if (older || !is(f.name)) continue;
    *f.set = true;
    *f.value = w.intvalue;
    kind = FailureKind::passed_up;
    return ovto1(f.notice, "", w.intvalue, errmes);
  }
  if (n.compare(0, 6, "aaflsi") == 0) {
    if (!integer_value(w, "E-aaflsi string not a positive integer", kind, errmes)) return;
    if (is("aaflsi")) {
      cl.aaflsi = 1;
      cl.aaflsivalue = w.intvalue;
    } else if (is("aaflsia")) {
      cl.aaflsia = 1;
      cl.aaflsiavalue = w.intvalue;
    } else {
      return own(kind, "E-Unexpected AAFLSI word:" + (older ? n.substr(0, 45) : n), errmes);
    }
    return;
  }
  if (is("aafllast")) {
    cl.aafllast = 1;
    return;
  }
  if (is("csifludexsi")) {
    if (!integer_value(w, "E-csifludexsi string not a positive integer", kind, errmes)) return;
    cl.csifludexsiset = 1;
    cl.csifludexsi = w.intvalue;
    kind = FailureKind::passed_up;
    return ovto1(" [CSIFLUDEXSI set to %i (command line)]", "", w.intvalue, errmes);
  }
  if (is("csiflud")) {
    std::array<std::int32_t, 20> list{};
    std::int32_t count = 0;
    bool allvalid = false;
    std::string local;
    ovpli(trim(w.value), 20, count, list, allvalid, local);
    if (failed(local) || !allvalid || count != 2)
      return own(kind, R"(E-Expect two integers after "-csiflud=")", errmes);
    cl.csiflud = 1;
    cl.csifludksint = list[0];
    cl.csifludkmstsl = list[1];
    kind = FailureKind::passed_up;
    return ovtog('t', 0, " [CSIFLUD set to KSINT=%i, KMSTSL=%i (command line)]", kNone, kNone,
                 "", "", "", list[0], list[1], 0.0f, 0.0f, errmes);
  }
  if (is("tr")) { cl.tr = 1; return; }
  if (is("m28")) { cl.m28 = 1; return; }
  if (is("nosim")) { cl.nosim = 1; return; }
  if (is("nps")) { cl.nps = 1; return; }
  if (is("udc")) { cl.udc = 1; return; }
  if (is("steps")) {
    cl.steps = 1;
    cl.stepsvalue = pad(w.value, 40).substr(0, 40);
    return;
  }
  if (is("msc")) {
    cl.msc = 1;
    cl.mscvalue = pad(w.value, 6).substr(0, 6);
    return;
  }
  if (is("deb")) {
    if (!integer_value(w, "E-deb string not a positive integer", kind, errmes)) return;
    if (w.intvalue < 1 || w.intvalue > kgdebg::NDEBG)
      return own(kind, R"(E-"-deb=" value out of range)", errmes);
    kgdebg::DEBG(w.intvalue) = 1;
    kind = FailureKind::passed_up;
    return ovto1("[DEBG(%i) set (from command line)]", "", w.intvalue, errmes);
  }
  if (is("serv1") || is("serv2")) {
    cl.serv = 1;
    cl.servnumber = n[4] - '0';
    return;
  }
  if (is("likeserv1")) {
    cl.likeserv1 = 1;
    return;
  }
  if (is("likeserv2")) {
    cl.likeserv2 = 1;
    return;
  }
  if (n.compare(0, 7, "servant") == 0) return servant_start(w, kind, errmes);
  own(kind, "E-Unexpected option on command line: " + (older ? n.substr(0, 33) : n), errmes);
}

}  // namespace

void read_program_options(ProgramCommandLine& cl, FailureKind& kind, std::string& errmes, bool older_release) {
  kind = FailureKind::passed_up;
  if (ovbas1::logcml != 0) {
    cl.templog = 0;
    cl.logoption = 1;
  } else if (ovbas1::loncml != 0) {
    // The older main program ends its temporary log for -lon as for -log.
    if (older_release) cl.templog = 0;
    cl.logoption = 1;
  }
  // The main program keeps the other words in a table of 15: a library that allows more would
  // overrun it.
  if (ovbas1::pgmaxotherwordscommandline > kOtherWordsRoom)
    return internal(kind, "E-LocalDimOtherWords too small", errmes);
  const std::int32_t count = ovbas1::pgnumotherwordscommandline;
  if (count <= 0) return;
  auto word = [](std::int32_t i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const auto len = static_cast<std::size_t>(ovbas1::lenpgotherwordscmdline[k]);
    return ovbas1::pgotherwordscommandline[k].substr(0, len);
  };
  if (ovbas1::cmfcml == 0) {
    std::string first = word(1);
    kltrcs(first, "lower", errmes);
    if (failed(errmes)) return;
    if (first.compare(0, 8, "-servant") != 0)
      return own(kind, R"(E-Options on command line allowed only if also have "-cmf")", errmes);
  }
  std::vector<CommandWord> words;
  for (std::int32_t i = 1; i <= count; ++i) {
    words.push_back(first_reading(word(i), errmes));
    if (failed(errmes)) return;
  }
  for (const CommandWord& w : words) {
    if (w.isoption == 0) continue;
    match_option(w, cl, kind, errmes, older_release);
    if (failed(errmes)) return;
    kind = FailureKind::passed_up;
  }
  std::vector<std::string> left;
  for (const CommandWord& w : words)
    if (w.isoption == 0) left.push_back(w.word);
  for (std::size_t k = 0; k < left.size(); ++k) {
    ovbas1::pgotherwordscommandline[k] = pad(left[k], 512);
    ovbas1::lenpgotherwordscmdline[k] = static_cast<std::int32_t>(left[k].size());
  }
  if (left.empty()) return;
  if (mslave::isslave != 0 && left.size() == 2 && left[0] == "2>") return;
  own(kind, "E-Found unknown options on command line", errmes);
}

void pivot_reuse_notices(std::string& errmes) {
  // Debug option 47: reports on the pivot-reuse strategy.
  if (kgdebg::DEBG(47) == 0) return;
  const bool d148 = kgdebg::DEBG(148) != 0, d100 = kgdebg::DEBG(100) != 0;
  if (d148 && d100)
    return ovto(" ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **", errmes);
  if (!d148 && !d100) return ovto(" ** [Now using Release 10 reuse of pivots strategy.] **", errmes);
}

KgSimulationCommandLine simulation_command_line(const ProgramCommandLine& cl) {
  KgSimulationCommandLine s;
  s.meth = cl.meth != 0;
  s.methvalue = cl.methvalue;
  s.steps = cl.steps != 0;
  s.stepsvalue = cl.stepsvalue;
  s.msc = cl.msc != 0;
  s.mscvalue = cl.mscvalue;
  s.si = cl.si != 0;
  s.sivalue = cl.sivalue;
  s.aa = cl.aa != 0;
  s.af = cl.af != 0;
  s.afvalue = cl.afvalue;
  s.ap = cl.ap != 0;
  s.apvalue = cl.apvalue;
  s.ac = cl.ac != 0;
  s.acvalue = cl.acvalue;
  s.udc = cl.udc != 0;
  return s;
}
