// Files whose names are typed at a prompt (or given by the program), with a default suffix and a
// default name; and copying a text file's lines onto a unit.
#include "utilities/prompted_names.h"

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"
#include "utilities/strings_errors.h"


// Each round of the loop takes a name (the given one or a typed answer), fits suffix and length,
// and tries the open through opsfpn. Success returns with opened at 1. A failed try is an error
// for an essential file or outside recovery mode; otherwise a given name returns with opened at 0,
// and a typed one leads to ovdfnm, which asks whether to go round again. Callers must therefore
// test opened as well as errmes.
void opsfl(std::int32_t iunit, std::int32_t usegiven, std::string_view givenname,
           std::string_view status, std::string_view type, std::int32_t hassuffix,
           std::string_view suffix, std::int32_t hasdefault, std::string_view defname,
           std::int32_t recl, std::int32_t& reclused, std::string& name, std::int32_t& namelen,
           std::int32_t essential, std::int32_t& opened, std::string& errmes) {
  // The entry length must be taken before name is overwritten, since it limits every name built
  // below and is the width name is padded to on return.
  const std::size_t declared = name.empty() ? 512 : name.size();
  name.assign(declared, ' ');
  namelen = 1;
  opened = 0;
  bool offer_default = hasdefault != 0;
  std::int32_t f = 0;
  // f is the suffix length without trailing blanks and stays 0 when no suffix is wanted, which
  // makes suf empty. A blank suffix that was asked for is an internal error.
  if (hassuffix != 0) {
    f = klsll(suffix);
    if (f == 0) return raise_internal("OPSFL", "E-Invalid SUFFIX", errmes);
  }
  const std::string suf(suffix.substr(0, static_cast<std::size_t>(f)));

  for (;;) {
    std::string e;
    std::string answer;
    bool default_used = false;
    bool answered = true;
    if (usegiven != 0) {
      const std::int32_t l = klsll(givenname);
      if (l > 512) return raise_internal("OPSFL", "E-NAMEXS too short", errmes);
      // A given name of length 0 or 1 is taken as its first character, and an empty one becomes a
      // single blank, so the answer is never empty here.
      answer = l <= 1 ? std::string(givenname.substr(0, 1)) : std::string(givenname.substr(0, l));
      if (answer.empty()) answer.assign(1, ' ');
    } else {
      if (hassuffix != 0) {
        ovto(R"(\n Input the full name (excluding suffix) of this file.)", e);
        ovto2("  (The suffix '%s' will be ", "appended automatically to your input.)", suf, "", 0, 0,
              e);
      } else {
        ovto(R"(\n Input the full name (INCLUDING suffix) of this file.)", e);
      }
      if (offer_default) {
        const std::int32_t d = klsll(defname);
        if (d == 0) return raise_internal("OPSFL", "E-Unexpected DEFNM", errmes);
        // The default must fit together with its suffix, since it is offered as a name that can be
        // used whole.
        if (hassuffix != 0 && declared < static_cast<std::size_t>(f + d))
          return raise_internal("OPSFL", "E-DEFNM plus SUFFIX too long", errmes);
        ovto1(R"(   Enter a CARRIAGE-RETURN to use the name \b   '%t'.)", defname.substr(0, d), 0, e);
        ovfileservices::read_answer(answer, errmes);
        if (failed(errmes)) return peret("OPSFL", errmes);
        // Only while a default is on offer does a blank answer mean something; it then stands for
        // the default name.
        if (trim(answer).empty()) {
          answer = std::string(defname.substr(0, d));
          default_used = true;
        }
      } else {
        ovfileservices::read_answer(answer, errmes);
        if (failed(errmes)) return peret("OPSFL", errmes);
        // With no default to fall back on, a blank start is turned down without trying an open,
        // but the round still passes through the essential and recovery tests below.
        if (answer.empty() || answer[0] == ' ') {
          ovto(" Filenames should not begin with a blank character.", e);
          answered = false;
        }
      }
    }

    if (answered) {
      if (usegiven == 0 && answer.size() > 512) answer.resize(512);
      const std::int32_t h = klsll(answer);
      std::string built;
      bool ends_with_suffix = false;
      // A suffix the user wrote anyway is recognised so that it is not added twice: for "data.har"
      // and ".har", h is 8 and f is 4, so the four characters from index 4 are compared.
      if (hassuffix != 0 && h >= f) iccheq(answer.substr(h - f, f), suf, ends_with_suffix, errmes);
      if (hassuffix != 0 && ends_with_suffix && (usegiven != 0 || static_cast<std::size_t>(h) <= declared)) {
        built = answer.substr(0, h);
      } else if (hassuffix != 0 && usegiven != 0) {
        if (declared < static_cast<std::size_t>(h + f))
          return raise_internal("OPSFL", "E-NAME plus SUFFIX too long", errmes);
        built = answer.substr(0, h) + suf;
      } else if (hassuffix != 0) {
        // A typed name too long for the caller's field is cut so that the suffix still fits.
        const std::size_t room = declared - std::min<std::size_t>(declared, f);
        // With declared 12 and suffix ".har", room is 8, so a typed "longfilename" becomes
        // "longfile.har". A suffix already typed is left out of the stem first, or the cut name
        // could carry part of it before the whole one.
        const std::size_t stem = ends_with_suffix ? static_cast<std::size_t>(h - f) : h;
        built = room < 1 ? suf : answer.substr(0, std::min(stem, room)) + suf;
      } else {
        // At least one character is kept, so a blank name goes on as one blank. A typed name is
        // cut to the caller's width, while a given name that is too long is an internal error.
        std::size_t g = static_cast<std::size_t>(h < 1 ? 1 : h);
        if (usegiven == 0) g = std::min(g, declared);
        else if (declared < g)
          return raise_internal("OPSFL", "E-NAME too long", errmes);
        built = pad(answer, g).substr(0, g);
      }
      const auto g = static_cast<std::int32_t>(built.size());
      name = pad(built, declared);
      namelen = g;
      const std::int32_t t = klsll(name);
      if (!(t == g || (t == 1 && trim(name).empty())))
        return raise_internal("OPSFL", "E-Unexpected NLFNAM value", errmes);
      opsfpn(iunit, built, status, type, recl, reclused, opened, errmes);
      if (failed(errmes)) return peret("OPSFL", errmes);
      if (opened == 1) return;
    }

    // This test comes before the recovery test, so an essential file gets one try only, even when
    // the user could have been asked again.
    if (essential != 0) {
      return raise_error("OPSFL", "E-Unable to open an essential file", errmes);
    }
    // The mode is read with its own error string, so that a warning left in errmes by the open
    // survives; a failure to read it counts as no recovery.
    std::string rec;
    const bool recovery = ovfileservices::recovery_mode(rec);
    if (!recovery || failed(rec)) {
      return raise_error("OPSFL", "E-Unexpected input in non-recovery mode", errmes);
    }
    // Trying the same given name again would only repeat the loop, so the caller gets opened at 0
    // and no error raised here.
    if (usegiven != 0) return;
    std::int32_t again = 0;
    std::string keep = errmes;  // a warning from the open is not an answer
    // The warning is set aside so that ovdfnm starts without it. It is put back only if the user
    // declines another try and errmes is still empty.
    if (warned(errmes)) errmes.clear();
    ovdfnm(again, errmes);
    if (failed(errmes)) return peret("OPSFL", errmes);
    if (again == 0) {
      if (errmes.empty()) errmes = keep;
      return;
    }
    // A default that could not be opened is not offered again, so from the next round a name has
    // to be typed.
    if (default_used) offer_default = false;
  }
}

// Prompts for a full name with no suffix, no default and essential off, so a user who gives up
// leaves opened at 0 without an error raised for it.
void opfile(std::int32_t iunit, std::string_view status, std::string_view type, std::string& name,
            std::int32_t& opened, std::string& errmes) {
  std::int32_t reclused = 0, namelen = 0;
  opsfl(iunit, 0, " ", status, type, 0, " ", 0, " ", 0, reclused, name, namelen, 0, opened,
        errmes);
  if (failed(errmes)) return peret("OPFILE", errmes);
}

// Uses the given name with the suffix added when it is lacking, and never prompts, so there is a
// single try at opening.
void opflps(std::int32_t iunit, std::string_view status, std::string_view type,
            std::string_view givenname, std::string_view suffix, std::string& name,
            std::int32_t& opened, std::string& errmes) {
  std::int32_t reclused = 0, namelen = 0;
  opsfl(iunit, 1, givenname, status, type, 1, suffix, 0, " ", 0, reclused, name, namelen, 0,
        opened, errmes);
  if (failed(errmes)) return peret("OPFLPS", errmes);
}

// Prompts for a name without its suffix, offers no default, and lets opsfl append the suffix.
void opapps(std::int32_t iunit, std::string_view status, std::string_view type,
            std::string_view suffix, std::string& name, std::int32_t& opened, std::string& errmes) {
  std::int32_t reclused = 0, namelen = 0;
  opsfl(iunit, 0, " ", status, type, 1, suffix, 0, " ", 0, reclused, name, namelen, 0, opened,
        errmes);
  if (failed(errmes)) return peret("OPAPPS", errmes);
}

// again becomes 1 only when another name is wanted. Outside recovery mode the question is not put
// and an error is raised instead.
void ovdfnm(std::int32_t& again, std::string& errmes) {
  again = 0;
  const bool recovery = ovfileservices::recovery_mode(errmes);
  if (failed(errmes)) return peret("OVDFNM", errmes);
  if (!recovery) {
    return raise_error("OVDFNM", "E-Unexpected input in non-recovery mode", errmes);
  }
  std::string e;
  ovto(R"(\n Do you wish to enter a different file name?    [Y/n])", e);
  char answer = ' ';
  ovfileservices::choose(answer, " yn", errmes);
  if (failed(errmes)) return peret("OVDFNM", errmes);
  // A blank answer counts as yes, in line with the capital Y in the prompt.
  if (answer == 'y' || answer == ' ') {
    again = 1;
    return;
  }
  ovto("  (Not attempting again to open the file.)", e);
}

// Copies the lines of an existing text file to outunit through a unit obtained for the purpose.
// outunit must already be open for writing, and it is left open.
void ovaptf(std::int32_t outunit, std::string_view filename, std::string& errmes) {
  std::int32_t unit = 0;
  std::string desc = "TXTFIL";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return peret("OVAPTF", errmes);
  std::int32_t opened = 0;
  opflpn(unit, filename, "old", "formatted", opened, errmes);
  if (failed(errmes)) return peret("OVAPTF", errmes);
  if (opened == 0) {
    // The spare unit is given back before the error is raised, with its own status ignored so that
    // the failed open is what gets reported.
    ovunit("end", unit, quiet_status{});
    return raise_error("OVAPTF", "E-Unable to open old text file", errmes);
  }
  ovrew(unit, errmes);
  if (failed(errmes)) return peret("OVAPTF", errmes);
  std::string line, iomsg;
  for (;;) {
    const int r = platform::unit_read_line(unit, line, iomsg);
    if (r == platform::iostat_eof) break;
    if (r != 0) {
      ovrerr(unit, r, iomsg, errmes);
      return peretm("OVAPTF", errmes);
    }
    // Lines are cut at 256 characters and written without trailing blanks, so "AB" followed by
    // three blanks goes out as "AB".
    if (line.size() > 256) line.resize(256);
    const std::string padded = pad(line, 256);
    const std::string out = padded.substr(0, static_cast<std::size_t>(klsll(padded)));
    const int w = platform::unit_write_line(outunit, out, iomsg);
    if (w != 0) {
      ovwerr(outunit, w, iomsg, errmes);
      return peretm("OVAPTF", errmes);
    }
  }
  // The close comes before the unit is given back, so the number is not offered for reuse while
  // the file is still connected.
  clseq(unit, "keep", errmes);
  if (failed(errmes)) return peret("OVAPTF", errmes);
  ovunit("end", unit, errmes);
  if (failed(errmes)) return peret("OVAPTF", errmes);
}
