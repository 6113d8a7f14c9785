// Full path names, short names, suffix replacement, temporary names in the current directory and
// the lines that report a file's name.
#include "utilities/file_names.h"
#include "utilities/pending_log.h"


#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/constants.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"
#include "utilities/format_edit.h"

namespace {

// Builds, splits and reports file names, treating blanks at the end of a name as padding. A
// relative name is resolved by full_path, which moves its leading parts onto the directory round
// by round; ovflpn supplies the system kind of the build and ovflpn_for the separator and the
// checks on the outcome. Most output names go back through put_field, which respects the caller's
// field length. Temporary names are claimed through the opening services, and the reporting
// routines prefer a name held in the pending log to the one the platform gives for a unit.
constexpr std::size_t max_name = 512;

// A string reused between calls is no longer empty the second time, so the second result is fitted
// to the length of the first. Clear it to get the natural length again.
void put_field(std::string& out, std::string_view text) {
  if (out.empty()) out = std::string(text);
  else out = pad(text, out.size());
}

// A negative n counts as zero, since the cast would otherwise turn it into a huge length. An n
// beyond the end gives the whole text.
std::string first(std::string_view s, std::int32_t n) {
  return std::string(s.substr(0, static_cast<std::size_t>(n < 0 ? 0 : n)));
}

// One step of building a full name: D and R are the directory and the rest of the relative name
// (as 512-character fields are: only their trimmed lengths matter). Loops instead of calling
// itself, each round standing for one such call.
void full_path(std::string_view opsys, char sep, std::string d, std::string r,
               std::string& result, std::int32_t& toolong, std::string& errmes) {
  const bool windows = trim(opsys) == "windows";
  // With "/home/a" and "../b/c.txt" on unix, the first round leaves "/home" and "b/c.txt", the
  // second "/home/b" and "c.txt", and the third joins them to "/home/b/c.txt". Each repeat
  // shortens d, takes something off r or removes the slashes that caused it, so the loop ends.
  for (;;) {
    const std::int32_t ld = klsll(d), lr = klsll(r);
    // One trailing separator goes per round, so that the joins below can add exactly one. The root
    // "/" becomes empty, and joining "x" to it gives "/x".
    if (ld >= 1 && static_cast<std::size_t>(ld) <= d.size() && d[ld - 1] == sep) {
      d = first(d, ld - 1);
      continue;
    }
    if (trim(opsys) != "windows" && trim(opsys) != "unix") {
      errmes = "E-Unexpected operating system: " + pad(opsys, 7);
      ovpger(0, errmes);
      return;
    }
    // A blank stands in for a missing character, so a name of one or no characters can be tested
    // without reading past its end.
    const char c1 = r.size() > 0 ? r[0] : ' ';
    const char c2 = r.size() > 1 ? r[1] : ' ';
    std::string full;
    bool done = false;
    if (windows) {
      if (c1 == sep) {
        // The name starts at the root but lacks a drive, so the first two characters of the
        // directory supply it: "C:\work" with "\tmp\x" gives "C:\tmp\x".
        full = first(d, 2) + first(r, lr);
        done = true;
      } else if (c2 == ':') {
        full = first(r, lr);
        done = true;
      }
    } else if (c1 == sep) {
      full = first(r, lr);
      done = true;
    }
    // Only a dot followed by the separator, or two dots followed by it, is resolved. Other parts
    // starting with a dot, such as ".profile", are refused, also when they come up after leading
    // directories have been moved to d.
    if (!done && c1 == '.') {
      std::string failure;
      if (c2 == sep) {
        r = r.size() > 2 ? r.substr(2) : std::string();
        continue;
      }
      if (c2 == '.' && r.size() > 2 && r[2] == sep) {
        // Going up one level cuts d at its last separator: "/a/b" becomes "/a", and "/a" becomes
        // empty. A directory without a separator has no level to go up to and is an error.
        const std::size_t at = first(d, ld).rfind(sep);
        if (at != std::string::npos) {
          d = d.substr(0, at);
          r = r.substr(3);
          continue;
        }
        failure = std::string("E-Expect ") + sep + " in DirectoryName here";
      } else {
        failure = "E-Unexpected RelativeName starting with .";
      }
      const std::string dt = first(d, ld), rt = first(r, lr);
      // On Windows a dot case may have failed only because it was written with slashes, so both
      // names are converted and tried again. No slash is left afterwards, so a second failure goes
      // on to the message.
      if (windows && (dt.find('/') != std::string::npos || rt.find('/') != std::string::npos)) {
        d = dt;
        r = rt;
        for (char& c : d) if (c == '/') c = '\\';
        for (char& c : r) if (c == '/') c = '\\';
        continue;
      }
      std::string local;
      ovto2(R"(\n Making full path name. Illegal combination:)",
            R"(\n DirectoryName="%t", \n RelativeName="%t"\n)", dt, rt, 0, 0, local);
      errmes = failure;
      ovpger(0, errmes);
      return;
    }
    if (!done) {
      const std::size_t at = first(r, lr).find(sep);
      if (at == std::string::npos) {
        full = first(d, ld) + sep + first(r, lr);
      } else {
        const std::string newd = first(d, ld) + sep + r.substr(0, at);
        // The directory is checked as it grows. toolong carries the length back while errmes stays
        // untouched, so the caller has to test both.
        if (newd.size() > max_name) {
          toolong = static_cast<std::int32_t>(newd.size());
          return;
        }
        d = newd;
        r = r.substr(at + 1);
        continue;
      }
    }
    if (full.size() > max_name) {
      toolong = static_cast<std::int32_t>(full.size());
      return;
    }
    result = full;
    return;
  }
}

}  // namespace

namespace ovfilenames {
void ovflpn_for(std::string_view opsys, std::string_view dirname, std::string_view relname,
                std::string& fullname, std::string& errmes) {
  std::int32_t sepcode = 0;
  ovconstants::ovbnf1_for(opsys, "dirsep", sepcode, errmes);
  if (failed(errmes)) return peret("OVFLPN", errmes);
  std::string result;
  std::int32_t toolong = 0;
  full_path(opsys, static_cast<char>(sepcode), std::string(dirname), std::string(relname), result,
            toolong, errmes);
  if (failed(errmes)) return peretm("OVFLPN", errmes);
  if (toolong > 0) {
    // The field is blanked at its own length, so that no earlier name remains in it after the
    // failure. The length reported below is the first one to pass the limit, which may belong to a
    // leading part and not the full name.
    fullname.assign(fullname.size(), ' ');
    std::string local;
    ovtog('t', 0, "Length %i of output name is %t %i.", R"(\x)", R"(\x)",
          "larger than the allowed maximum of", "", "", toolong, static_cast<std::int32_t>(max_name),
          0.0f, 0.0f, local);
    return raise_error("OVFLPN", "E-Output name too long", errmes);
  }
  put_field(fullname, trim(result));
}
}  // namespace ovfilenames

void ovflpn(std::string_view dirname, std::string_view relname, std::string& fullname,
            std::string& errmes) {
  std::string opsys;
  ovwopsys(opsys, errmes);
  if (failed(errmes)) return peret("OVFLPN", errmes);
  ovfilenames::ovflpn_for(opsys, dirname, relname, fullname, errmes);
}

void ovflfn(std::string_view dirname, std::string_view relname, std::string& fullname,
            std::string& errmes) {
  ovflpn(dirname, relname, fullname, errmes);
  if (failed(errmes)) return peret("OVFLFN", errmes);
}

void ovshfn(std::string_view filename, std::string& shortname, std::string& errmes) {
  std::int32_t sep = 0;
  ovbnf1("dirsep", sep, errmes);
  if (failed(errmes)) return peret("OVSHFN", errmes);
  const std::size_t at = filename.rfind(static_cast<char>(sep));
  // Without a separator the whole name is the short name; a name ending in the separator gives a
  // blank one.
  put_field(shortname, at == std::string_view::npos ? filename : filename.substr(at + 1));
}

void ovchsf(std::string_view filename, std::string_view oldsuffix, std::string_view newsuffix,
            std::string& newname, std::string& errmes) {
  const std::int32_t l1 = klsll(filename), l2 = klsll(oldsuffix);
  // The number of characters kept: "model.har" with old suffix ".har" gives 9 - 4 = 5, so "model"
  // is joined to the new suffix. A negative k must be caught before the cast in substr, which
  // would throw. A blank old suffix matches every name, and the new one is then simply added.
  const std::int32_t k = l1 - l2;
  if (k < 0 || filename.substr(static_cast<std::size_t>(k), static_cast<std::size_t>(l2)) !=
                   oldsuffix.substr(0, static_cast<std::size_t>(l2))) {
    return raise_error("OVCHSF", "E-OrigFileName does not end with OrigFileSuffix", errmes);
  }
  put_field(newname, first(filename, k) + std::string(newsuffix));
}

void ovcfe(std::string_view filename, std::string_view suffix, std::string& newname,
           std::string& errmes) {
  std::int32_t found = 0, pos = 0;
  ovfplc(filename, ".", found, pos, errmes);
  std::int32_t sep = 0;
  ovbnf1("dirsep", sep, errmes);
  if (failed(errmes)) return peret("OVCFE", errmes);
  // A dot in a directory's name does not start the file's suffix.
  const std::size_t lastsep = filename.rfind(static_cast<char>(sep));
  // pos counts from 1 and lastsep from 0, hence the + 1. In "/a.b/c" the dot is at 3 and the
  // separator at 5, so the suffix is added to the whole name; in "/a/c.x" they are 5 and 3, so the
  // stem is "/a/c".
  const bool suffixdot =
      found == 1 && (lastsep == std::string_view::npos || static_cast<std::size_t>(pos) > lastsep + 1);
  const std::string stem = suffixdot ? trim(first(filename, pos - 1)) : trim(filename);
  const std::string result = stem + trim(suffix);
  // Unlike put_field alone, a field that is too short is reported as an error, though it still
  // receives the part that fits.
  if (!newname.empty() && newname.size() < result.size()) {
    newname = result.substr(0, newname.size());
    return raise_internal("OVCFE", "E-NEWFN not long enough", errmes);
  }
  put_field(newname, result);
}

// Gives the last occurrence, counted from 1, or 0 when there is none.
void ovfplc(std::string_view s, std::string_view sub, std::int32_t& found, std::int32_t& pos,
            std::string&) {
  found = 0;
  pos = 0;
  // An empty sub would match at every position and be reported one past the end of s.
  if (s.empty() || sub.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sub, from);
    if (at == std::string_view::npos) return;
    found = 1;
    pos = static_cast<std::int32_t>(at) + 1;
    // Moving on by one character, not by the length of sub, lets overlapping matches count: "aa"
    // in "aaa" is found at 2.
    from = at + 1;
  }
}

std::int32_t nlfnam(std::string_view filename, std::int32_t, std::string&) {
  return klsll(filename);
}

void ovtmn2(std::string_view suffix, std::string_view avoid, std::string& tmpname,
            std::string& errmes) {
  const std::size_t field = tmpname.empty() ? 5 + suffix.size() : tmpname.size();
  const std::string fallback = pad("ovxxx" + std::string(suffix), field);
  for (int n = 1; n <= 99; ++n) {
    std::string digits = std::to_string(n);
    // The number replaces the last letters of the stem, so its length stays five: 7 gives "ovxx7"
    // and 42 gives "ovx42", each followed by the suffix.
    std::string name = pad(std::string("ovxxx").substr(0, 5 - digits.size()) + digits +
                               std::string(suffix),
                           field);
    bool same = false;
    iccheq(name, avoid, same, errmes);
    if (failed(errmes)) return peret("OVTMN2", errmes);
    if (same) continue;
    const std::string path = trim(name);
    if (platform::inquire_name(path).exists) continue;
    // The existence test only skips names known to be taken; the claim decides. If it fails for
    // want of a unit, further numbers would not help and the search stops; otherwise the next
    // number is tried.
    const ovfileservices::NameClaim claim = ovfileservices::claim_new_name(path);
    if (claim.no_unit) break;
    if (claim.made) {
      tmpname = name;
      return;
    }
  }
  // No error is raised when the search ends without a claim. The caller gets "ovxxx" with the
  // suffix, a name that has not been claimed.
  tmpname = fallback;
}

void ovtmpn(std::string_view suffix, std::string& tmpname, std::string& errmes) {
  ovtmn2(suffix, " ", tmpname, errmes);
  if (failed(errmes)) return peret("OVTMPN", errmes);
}

void ovfnrp(std::string_view label, std::int32_t iunit, std::string& errmes) {
  const bool quiet = failed(errmes);
  const bool stopping = ovfileservices::stop_in_progress();
  bool open = false;
  std::int32_t rptunit = 0;
  // When errmes already holds a failure on entry, the work is done on a copy, so the report line
  // is still attempted and the original failure is kept.
  std::string local = quiet ? errmes : std::string();
  ovfileservices::report_file(open, rptunit, local);
  if (failed(local) && !quiet) {
    // During a stop, a failure to find the report file is dropped so that it does not raise a new
    // error.
    if (stopping) return;
    errmes = local;
    return peret("OVFNRP", errmes);
  }
  if (!open) return;
  // Asking the file layer for the name of a unit cannot fail; an unconnected unit has a blank name.
  const std::string held = ovpendinglog::name_of(iunit);
  std::string line = std::string(label) + " = " + trim((held.empty() ? platform::unit_name(iunit) : held).substr(0, 512));
  if (line.size() > 612) line.resize(612);
  ovtowe('f', rptunit, 'a', trim(line));
}

void oviefn(std::int32_t outunit, std::int32_t fileunit, std::string_view msg,
            std::string& errmes) {
  // With a failure already in errmes, the lines below are written directly through ovtowe and a
  // missing name is passed over silently, so no second error is raised.
  const bool fatal = failed(errmes);
  std::string name = platform::unit_connected(fileunit) ? platform::unit_name(fileunit) : "";
  if (const std::string held = ovpendinglog::name_of(fileunit); !held.empty() && !name.empty()) name = held;
  if (name.size() > 522) name.resize(522);
  name = trim(name);
  if (name.empty()) {
    if (fatal) return;
    ovtowe('t', 0, 'x', "");
    ovtowe('t', 0, 'a', "   ** INQUIRE ERROR on unit number " + edit_i(fileunit, 6) + ".");
    ovtowe('t', 0, 'a', "      (IOSTAT value is " + edit_i(0, 6) + ".)");
    ovtios(0);
    return raise_error("OVIEFN", "E-INQUIRE ERROR", errmes);
  }
  const std::size_t lm = msg.size(), ln = name.size();
  std::string local;
  if (outunit == 0) {
    // The brackets, quotes, blank and full stop add 6 characters, so 71 keeps the line within 77.
    // The form for a file adds 8, and its test allows two fewer, giving the same 77.
    if (lm + ln <= 71) {
      ovtowe('u', 0, 'x', "(" + std::string(msg) + " '" + name + "'.)");
      return;
    }
    ovtowe('u', 0, 'x', "(" + std::string(msg));
    const std::string second = " '" + name + "'.)";
    if (fatal) ovtowe('u', 0, 'x', second);
    else ovto1(" %t", second, 0, local);
    return;
  }
  if (lm + ln + 2 <= 71) {
    ovtowe('u', outunit, 'x', "! (" + std::string(msg) + " '" + name + "'.)");
    return;
  }
  // The second line needs its own exclamation mark, so that both halves carry the same mark in the
  // output file.
  ovtowe('u', outunit, 'x', "! (" + std::string(msg));
  const std::string second = "! '" + name + "'.)";
  if (fatal) ovtowe('u', outunit, 'x', second);
  else ovtog('f', outunit, " %t", R"(\x)", R"(\x)", second, "", "", 0, 0, 0.0f, 0.0f, local);
}
