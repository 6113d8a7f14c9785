// Release, compiler and operating-system identification: the release text and integer, the
// compiler code kept in the run-control string, and the banner lines that show them.
#include <array>
#include <cstdio>
#include <string>

#include "messages/messages.h"
#include "messages/aux_identity.h"
#include "messages/run.h"
#include "platform/system.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"

namespace {

// The release and compiler are those the Auxiliary files are checked against.
#if ORVANTA_OLDER_RELEASE
constexpr std::int32_t release_integer = auxid::older_release_integer;
// Month and year of this release.
constexpr std::string_view release_date = "July 2011";
#else
// relinf cuts the decimal digits of this number by position into groups of two, one and three, so
// it needs six digits. As an example of the split, 123456 would be shown as 12.3.456.
constexpr std::int32_t release_integer = auxid::release_integer;
// Month and year of this release.
constexpr std::string_view release_date = "December 2026";
#endif
// The compiler this build reports as its own.
constexpr std::string_view build_compiler = auxid::compiler_name.substr(0, 4);

// The code is the two-character form held in the run-control string; the name is the readable
// form, at most six characters, which is the room ovccmp demands of its caller.
struct CompilerEntry {
  std::string_view code;
  std::string_view name;
};
// Searched in both directions, by name in ovscmp and by code in ovccmp, and the first match wins,
// so both columns must stay free of duplicates. ovscmp compares whole names with a build name cut
// to four characters, so a six-character name such as GFUnix can be found by its code but not by
// that search.
constexpr std::array<CompilerEntry, 10> compilers = {{{"L9", "LF90"},
                                                      {"L5", "LF95"},
                                                      {"I3", "IF32"},
                                                      {"I6", "IF64"},
                                                      {"4I", "IF64IT"},
                                                      {"UN", "Unix"},
                                                      {"??", "??"},
                                                      {"GU", "GFUnix"},
                                                      {"G3", "GF32"},
                                                      {"G6", "GF64"}}};

std::string compiler_version_text() {
#ifdef __VERSION__
  std::string v = __VERSION__;
#else
  std::string v = "unknown";
#endif
  // The pointer size of this build selects the platform text: four bytes give the i386 form, any
  // other size the x86_64 form.
  return v + (sizeof(void*) == 4 ? " (GNU Compiler Collection) i386-linux-gnu"
                   : " (GNU Compiler Collection) x86_64-linux-gnu");
}

// The length of out on entry decides the form of the result: an empty text takes the value at its
// natural length, any other keeps its size. Callers wanting a fixed field therefore pass a string
// of blanks, not an empty one.
void copy_out(std::string& out, std::string_view text) {
  if (out.empty()) {
    out = std::string(text);
  } else {
    out = pad(text, out.size());
  }
}


}  // namespace

void relinf(std::string& text, std::string& /*errmes*/) {
  // Every call records the release integer in the run data as well, so asking for the text has
  // this side effect.
  ovruni(ovruniw::release) = release_integer;
  const std::string d = std::to_string(release_integer);
  // substr throws when its start lies beyond the end of the string, so a number of fewer than
  // three digits would not get past this line.
  const std::string number = d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 3);
  const std::string rel =
      "<ORVANTA Release " + number + "   " + trim(release_date) + ">";
  copy_out(text, rel);
}

// Writes the identification, a fixed sentence and the release text in that order, and stops at the
// first write that fails.
void echprv(std::string_view identification, std::string& errmes) {
  ovto1(R"(\n%t)", pad(identification, 70), 0, errmes);
  if (failed(errmes)) return peret("ECHPRV", errmes);
  ovto1("  This program accesses some of the routines in the %s", "ORVANTA software release", 0,
        errmes);
  if (failed(errmes)) return peret("ECHPRV", errmes);
  // The 70 blanks make relinf pad the release text to the same width as the identification above.
  std::string rel(70, ' ');
  relinf(rel, errmes);
  ovto1(R"(%t\n)", rel, 0, errmes);
  if (failed(errmes)) return peret("ECHPRV", errmes);
}

void ovscmp(std::string& errmes) {
  for (const auto& c : compilers) {
    if (c.name == build_compiler) {
      // The code has exactly two characters, so the run-control string keeps its length and the
      // fields after offset 28 stay in place. The string must already hold at least 28 characters
      // for that to be true.
      ovrun::OVRCON.replace(26, 2, c.code);
      return;
    }
  }
  raise_internal("OVSCMP", "E-Unknown compiler:" + pad(build_compiler, 6), errmes);
}

// Reads back the two characters that ovscmp writes. It can also be called while an error already
// stands: it still looks up the name, but raises nothing of its own, so the first error is kept.
void ovccmp(std::string& name, std::string& errmes) {
  const bool prior_fatal = failed(errmes);
  if (name.empty()) name = std::string(6, ' ');
  // With an earlier error standing, a short name is accepted and filled as far as it goes, instead
  // of being refused.
  if (name.size() < 6 && !prior_fatal) {
    raise_internal("OVCCMP", "E-CMPILE not long enough", errmes);
    return;
  }
  const std::string code = ovrun::OVRCON.substr(26, 2);
  for (const auto& c : compilers) {
    if (c.code == code) {
      name = pad(c.name, name.size());
      return;
    }
  }
  if (!prior_fatal) raise_internal("OVCCMP", "E-Unknown compiler:" + code, errmes);
}

void ovccver(std::string& text, std::string& /*errmes*/) { copy_out(text, compiler_version_text()); }

void oveopsys(std::string& errmes) {
  // Seven blanks are room for the longest of the expected answers, "windows".
  std::string kind(7, ' ');
  ovwopsys(kind, errmes);
  if (failed(errmes)) return peret("OVEOPSYS", errmes);
  const std::string k = trim(kind);
  if (k == "unix") {
    ovto(" Operating system is Unix", errmes);
    if (failed(errmes)) return peret("OVEOPSYS", errmes);
    return;
  }
  if (k == "windows") {
    std::int32_t id = 0, major = 0, minor = 0, build = 0, found = 0;
    ovjobs::ovosversion(id, major, minor, build, found);
    // A version that can't be determined is not an error; the line about the system is simply left
    // out.
    if (!found) return;
    std::string name;
    if (id == 2 && major == 3 && minor == 51) name = "Windows NT 3.51";
    else if (id == 2 && major == 4 && minor == 0) name = "Windows NT 4.0";
    else if (id == 2 && major == 5 && minor == 0) name = "Windows 2000";
    else if (id == 2 && major == 5 && minor == 1) name = "Windows XP";
    else if (id == 2 && major == 5 && minor == 2) name = "Windows Server 2003";
    else if (id == 2 && major == 6 && minor == 0) name = "Windows Vista";
    else if (id == 2 && major == 6 && minor == 1) name = "Windows 7";
    else if (id == 2 && major == 6 && minor == 2) name = "Windows 8";
    else if (id == 2 && major == 6 && minor == 3) name = "Windows 8.1";
    else if (id == 2 && major == 6 && minor > 3) name = "a successor to Windows 8.1";
    else if (id == 1 && major == 4 && minor == 0) name = "Windows 95";
    else if (id == 1 && major == 4 && minor == 10) name = "Windows 98";
    else if (id == 1 && major == 4 && minor == 90) name = "Windows Me";
    // A combination outside the list, such as id 2 with major 5 and minor 3, leaves the name empty
    // and ends without a line and without an error.
    if (name.empty()) return;
    ovto1(" Operating system is %t", name, 0, errmes);
    if (failed(errmes)) return peret("OVEOPSYS", errmes);
    return;
  }
  raise_internal("OVEOPSYS", "E-Unexpected OpSystem:" + pad(kind, 7), errmes);
}

void ov_echo_omp_info(std::string& errmes) {
  // The platform counts the threads of the default team inside a parallel region.
  ovto1(" OPENMP number of threads: %i", " ", platform::openmp_threads(), errmes);
  if (failed(errmes)) return peret("ov_echo_omp_info", errmes);
}
