// Opening files on units: word checks, conversion of old binary files of the other record
// layout, four tries, checks by inquiry, the write-and-delete test of new files, the unit's
// flags, the echo of openings and the report of a file that could not be opened.
#include "utilities/opening.h"

#include <string>

#include "messages/messages.h"
#include "platform/file_locks.h"
#include "platform/file_system.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/opening_services.h"
#include "utilities/pending_log.h"
#include "utilities/fixed_text.h"
#include "utilities/layout_conversion.h"
#include "utilities/run_inputs.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"
#include "utilities/strings_errors.h"


namespace {

// eq starts false, so a comparison that leaves it alone counts as no match. What iccheq reports
// goes to a temporary quiet_status and is dropped.
bool word_is(std::string_view arg, std::string_view word) {
  bool eq = false;
  iccheq(arg, word, eq, quiet_status{});
  return eq;
}

// old_ and wro need an existing file: old_ is opened for reading, wro for reading and writing.
// new_ and nwk take the same path throughout, and bad stands for any other word.
enum class Status { old_, new_, wro, nwk, bad };
Status status_of(std::string_view s) {
  if (word_is(s, "old")) return Status::old_;
  if (word_is(s, "new")) return Status::new_;
  if (word_is(s, "wro")) return Status::wro;
  if (word_is(s, "nwk")) return Status::nwk;
  return Status::bad;
}

platform::FileForm form_of(bool formatted) {
  return formatted ? platform::FileForm::formatted : platform::FileForm::unformatted;
}

// The status ("old" or "new") and form ("formatted" or "unformatted") words of a direct-access
// open; false when either is another word.
bool direct_words(std::string_view status, std::string_view form, bool& oldf, bool& formatted) {
  oldf = word_is(status, "old");
  formatted = word_is(form, "formatted");
  return (oldf || word_is(status, "new")) && (formatted || word_is(form, "unformatted"));
}

// Outcome of one step of a pass.
enum class Step { ok, failed, failed_open };

// Written for failure code 1 of an existing file and code 2 of a new one, where the file seems to
// be held by someone else.
void in_use_lines(std::string& e) {
  ovto1(R"( [If so, you will need to close the file in \n%s.])",
        "  that application before proceeding here", 0, e);
  ovto1(R"( Alternatively, perhaps the file is owned by another \n%s.)", "  user, or is read only", 0,
        e);
}

// Written for failure code 0, when no step found a narrower reason. A failed main open usually
// lands here, since it sets no code of its own.
void general_lines(std::string& e) {
  ovto2(" This may be because this file does not exist, or",
        R"(\n  because this is not a legal file name,\n%s\n%s)",
        "  or an existing version of this file may be in use",
        "  in another application. [If so, you will need to", 0, 0, e);
  ovto1(R"(  close the file in that application before\n%s])", "  proceeding here.", 0, e);
  ovto1(R"( Alternatively, perhaps the file is owned by another \n%s.)", "  user, or is read only", 0,
        e);
}

// The notice goes out with a throwaway status, so trouble in writing it does not stop the opening.
void deleted_line(const std::string& name) {
  ovto1(R"(\n  (Existing file \b'%s'\b has been deleted.))", name, 0, quiet_status{});
}

// Removes a symbolic link by its name: what it leads to is never opened, so never replaced.
bool remove_link(const std::string& name) {
  // A reported success is not enough: the name must also be gone afterwards, since the caller goes
  // on to create a file under it.
  return platform::remove_name(name) && !platform::name_present(name);
}

}  // namespace

bool refuse_replacing(const std::string& name, std::string_view routine, std::string& errmes) {
  const platform::NameKind kind = platform::name_kind(name);
  // A free name has nothing to lose, so it is accepted before any other question is asked.
  if (kind == platform::NameKind::none) return false;
  const std::string role = ovinputs::role_of(name);
  // An empty role means the run does not read the file. Ordinary files and links then pass, and a
  // kind of other is refused. A file with a role is refused whatever its kind.
  if (role.empty() && kind != platform::NameKind::other) return false;
  std::string e;
  ovto1(R"(\n \%\% UNABLE TO CREATE NEW FILE \b'%t'.)", name, 0, e);
  if (!role.empty()) {
    ovto1(" This run reads that file (%t), so it is not replaced.", role, 0, e);
    raise_error(routine, "E-New file would replace a file this run reads", errmes);
  } else {
    ovto2(" A file of that name exists but is not an ordinary file",
          R"(\n (it may be a directory, a device or a pipe), so it is not replaced.)", "", "", 0, 0, e);
    raise_error(routine, "E-New file would replace a file that is not ordinary", errmes);
  }
  // True means errmes is already set, so a caller has to return without touching the name.
  return true;
}

void opnofh(std::string_view filename, std::int32_t namelen, std::int32_t iostat,
            std::string& errmes) {
  // Gives advice for one case alone, compiler code LF90 with status 141, and raises an error
  // there. For any other pair errmes is left as it was and the caller goes on with its own report.
  const std::string compiler = trim(ovfileservices::compiler_code(errmes));
  if (failed(errmes)) return peret("OPNOFH", errmes);
  if (compiler != "LF90" || iostat != 141) return;
  // A negative namelen gives an empty name. Cast directly, it would turn into a huge unsigned
  // count and substr would take the whole text.
  const std::string name(filename.substr(0, static_cast<std::size_t>(namelen < 0 ? 0 : namelen)));
  std::string e;
  ovto1(R"(\%\% Unable to open file %s)", name, 0, e);
  ovto2(R"( Not enough file handles (IOSTAT = %i, %t))", "", compiler, "", iostat, 0, e);
  ovto(R"(\n\%\% You need to add the statement)", e);
  ovto(" FILES=70", e);
  ovto("    (no spaces) in a CONFIG file.", e);
  ovto(" If running Windows NT or 2000, put this", e);
  ovto("    statement in the file CONFIG.NT (usually found in", e);
  ovto(R"(    C:\\WINNT\\SYSTEM32), reboot and try running again.)", e);
  ovto(" If running Windows 3.1, 95 or 98, put the FILES", e);
  ovto(R"(   statement in CONFIG.SYS (usually found in C:\\),)", e);
  ovto("   reboot and try running again.", e);
  raise_error("OPNOFH", "E - Not enough file handles", errmes);
}

// Makes up to four tries, each of one pass for old and two for the other words. For wro, pass 1
// shows that the file can be opened for writing and closes it again. For new and nwk, pass 1
// creates the file, writes to it and deletes it, and pass 2 creates the one that stays. It ends
// with opened 1 and the unit connected, or with opened 0 and what is known of the failure in oseq.
void opseq2(std::int32_t iunit, std::string_view filename, std::string_view status_word,
            std::string_view form_word, std::int32_t recl, std::int32_t& reclused,
            std::int32_t& opened, std::int32_t, std::string& errmes) {
  // Cleared before any return, because opsfpn reads the record after a failure and must not see
  // the codes of an earlier file.
  oseq = OseqRecord{};
  opened = 0;
  reclused = 0;
  const Status status = status_of(status_word);
  const bool formatted = word_is(form_word, "formatted");
  if (status == Status::bad || (!formatted && !word_is(form_word, "unformatted")))
    return raise_internal("OPSEQ2", "E-Unexpected STATUS or FORM", errmes);
  const std::int32_t len = nlfnam(filename, 0, errmes);
  // A name of length 0 ends here with opened 0 and code 0, which opsfpn reports in its general
  // wording.
  if (len == 0) return;
  const std::string given(filename.substr(0, static_cast<std::size_t>(len)));

  // A width is set just for formatted files with a positive recl. In the other cases reclused
  // stays 0 and the unit's width is not touched.
  if (formatted && recl > 0) {
    std::int32_t mxrecl = 0;
    ovbnf1("mxrecl", mxrecl, errmes);
    if (failed(errmes)) return peret("OPSEQ2", errmes);
    const std::int32_t r = recl < mxrecl ? recl : mxrecl;
    // The limit is applied first and the floor of 80 second, so the floor wins. With mxrecl 132, a
    // recl of 200 gives 132 and a recl of 50 gives 80.
    reclused = r < 80 ? 80 : r;
    std::int32_t u = iunit;
    // The width word stops at three digits: 132 gives w132, while 2000 gives w999 although
    // reclused still says 2000.
    ovunit(r > 999 ? "w999" : "w" + std::to_string(reclused), u, errmes);
    if (failed(errmes)) return peret("OPSEQ2", errmes);
  }

  const bool old_kind = status == Status::old_ || status == Status::wro;
  // Has to come before the passes, because they delete what stands under the name. It tests the
  // name the caller gave, even when the file will first be made beside it.
  if (!old_kind && refuse_replacing(given, "OPSEQ2", errmes)) return;
  // A LOG named before the run's inputs are known leaves what stands under its name alone: it
  // is made beside it, and takes the name once the name is checked.
  const bool held = !old_kind && ovpendinglog::deferring() && platform::name_present(given);
  // From here the passes work on name. The given one is needed again only when a held file is
  // handed to the pending log.
  const std::string name = held ? ovpendinglog::beside(given) : given;
  const int passes = status == Status::old_ ? 1 : 2;
  int open_status = 0;

  // The status goes to open_status and the message to the shared iomsgstring. Most other steps use
  // the local iomsg, so closing the unit later does not overwrite the text of the last main open.
  auto open_main = [&](platform::FileStatus st, bool readonly) {
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = st;
    rq.form = form_of(formatted);
    rq.action = readonly ? platform::FileAction::read : platform::FileAction::readwrite;
    open_status = platform::unit_open(iunit, rq, ovbas1::iomsgstring);
    return open_status == 0;
  };
  // An inquiry that cannot be made ends the pass at once, and the open with it.
  struct InquiryFailed {
    int iostat;
  };
  // Throws instead of returning a code, because exists and is_open are used inside conditions that
  // have no room for a third answer. The try loop catches it.
  auto inquire = [&] {
    const auto q = platform::inquire_name(name);
    if (q.iostat != 0) throw InquiryFailed{q.iostat};
    return q;
  };
  auto exists = [&] { return inquire().exists; };
  auto is_open = [&] { return inquire().connected; };
  std::string iomsg;

  // Runs one pass. A failing step leaves its reason in oseq.omess; failed_open says in addition
  // that open_status holds a status worth reporting, while failed says there is none.
  auto run_pass = [&](int pass) -> Step {
    if (old_kind) {
      if (!exists()) {
        oseq.omess = 4;
        return Step::failed;
      }
      if (status == Status::old_ && !formatted) {
        // Only old binary files are checked for their record layout. Codes 21 and 22 both mean the
        // wrong layout, and the pass stops before the file is opened.
        ovlahtbf(name, oseq.omess, errmes);
        if (failed(errmes)) return Step::failed;
        if (oseq.omess == 21 || oseq.omess == 22) return Step::failed;
      }
      if (!open_main(platform::FileStatus::old_file, status == Status::old_)) return Step::failed_open;
      // A successful open is cross-checked by inquiry. If the name does not show as connected, the
      // file is treated as in use elsewhere.
      if (!is_open()) {
        oseq.omess = 1;
        return Step::failed;
      }
      if (pass == passes) {
        // The last pass hands the file over at its start. open_status is reused so that a failing
        // rewind is reported with its own status.
        open_status = platform::unit_rewind(iunit, iomsg);
        if (open_status != 0) {
          oseq.omess = 1;
          return Step::failed_open;
        }
      }
      if (status == Status::wro && pass == 1) {
        // Closes without deleting, which frees the unit so that pass 2 can open the same file
        // again and leave it open.
        open_status = platform::unit_close(iunit, false, iomsg);
        if (open_status != 0) {
          oseq.omess = 1;
          return Step::failed_open;
        }
      }
      return Step::ok;
    }
    // "new" and "nwk": an existing file is deleted first.
    if (platform::name_kind(name) == platform::NameKind::link) {
      if (!remove_link(name)) {
        oseq.omess = 2;
        return Step::failed;
      }
      deleted_line(name);
    } else if (exists()) {
      // A file another run holds open is not ours to replace (one this run holds is open on
      // one of its units, and goes the usual way).
      if (!is_open() && platform::held_by_another_run(name)) {
        oseq.omess = 2;
        return Step::failed;
      }
      // An ordinary file is deleted through the unit: opened as an old file, then closed with the
      // delete flag set.
      platform::OpenRequest del;
      del.name = name;
      del.status = platform::FileStatus::old_file;
      del.form = form_of(formatted);
      del.action = platform::FileAction::read;
      // The result is not looked at here; the inquiry on the next line decides. If the file is not
      // connected, the other form is tried, since the existing file may have been written as text
      // where a binary one is wanted, or the reverse.
      platform::unit_open(iunit, del, iomsg);
      if (!is_open()) {
        del.form = form_of(!formatted);
        if (platform::unit_open(iunit, del, iomsg) != 0 || !is_open()) {
          oseq.omess = 2;
          return Step::failed;
        }
      }
      // A close that reports success while the name still exists counts as a failed deletion,
      // because creating the new file would then clash with it.
      if (platform::unit_close(iunit, true, iomsg) != 0 || exists()) {
        oseq.omess = 2;
        return Step::failed;
      }
      deleted_line(name);
    }
    if (!open_main(platform::FileStatus::new_file, false)) return Step::failed_open;
    // The new file must both exist and be connected. If not, code 0 is given, as nothing more
    // exact is known.
    if (!exists() || !is_open()) {
      oseq.omess = 0;
      return Step::failed;
    }
    // Pass 1 is a trial: a short text is written and the file deleted, so a place where writing is
    // refused shows up now and not at the caller's first write. Code 3 covers a failed write,
    // close or deletion.
    if (pass == 1) {
      static constexpr std::string_view probe = "OPSEQ2";
      const int w = formatted
                        ? platform::unit_write_line(iunit, probe, iomsg)
                        : platform::unit_write_record(
                              iunit,
                              std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(probe.data()), probe.size()),
                              iomsg);
      if (w != 0 || platform::unit_close(iunit, true, iomsg) != 0 || exists()) {
        oseq.omess = 3;
        return Step::failed;
      }
    }
    return Step::ok;
  };

  Step last = Step::failed;
  for (int thistry = 1; thistry <= 4; ++thistry) {
    // Reset for each try, so the code reported at the end belongs to the last try and not to an
    // earlier one.
    oseq.omess = 0;
    last = Step::ok;
    try {
      // The first step that is not ok ends the try, and the next try starts again from pass 1.
      for (int pass = 1; pass <= passes && last == Step::ok; ++pass) last = run_pass(pass);
    } catch (const InquiryFailed& f) {
      // A failed inquiry gets no further tries. The unit is released, and iostatinquire 1 makes
      // opsfpn word its report as an inquiry error.
      platform::unit_close(iunit, false, iomsg);
      oseq.iostat = f.iostat;
      oseq.iostatset = 1;
      oseq.iostatinquire = 1;
      opnofh(name, len, f.iostat, errmes);
      if (failed(errmes)) return peret("OPSEQ2", errmes);
      return;
    }
    // An error text set during a pass is a real error, not a file that would not open, so it also
    // ends the tries.
    if (failed(errmes)) {
      platform::unit_close(iunit, false, iomsg);
      return peret("OPSEQ2", errmes);
    }
    if (last == Step::ok) {
      if (thistry > 1) {
        ovto1(R"( [OPSEQ2. Success with ThisTry=%i. File="%t"])", name, thistry, quiet_status{});
      }
      opened = 1;
      // The unit is connected to the file made beside the given name; the pending log now takes
      // charge of both names.
      if (held) ovpendinglog::hold(given, name, iunit);
      return;
    }
    // Waits between tries, in case another program lets go of the file. There are at most three
    // waits, as nothing follows the fourth try.
    if (thistry < 4) ovfileservices::pause(20);
  }
  // Not opened: nothing stays connected to the unit.
  platform::unit_close(iunit, false, iomsg);
  // A status is recorded only if the last try ended in an open, rewind or close that gave one. For
  // other failures omess alone carries the reason.
  if (last == Step::failed_open) {
    oseq.iostat = open_status;
    oseq.iostatset = 1;
    oseq.iostatinquire = 0;
    opnofh(name, len, open_status, errmes);
    if (failed(errmes)) return peret("OPSEQ2", errmes);
  }
}

void opseq(std::int32_t iunit, std::string_view filename, std::string_view status,
           std::string_view form, std::int32_t recl, std::int32_t& reclused,
           std::int32_t& opened, std::string& errmes) {
  opseq2(iunit, filename, status, form, recl, reclused, opened, 0, errmes);
  if (failed(errmes)) return peret("OPSEQ", errmes);
}

// Checks the words, swaps in a converted copy if an old binary file needs one, and opens through
// opseq. A success goes on to the unit's flags, the echo and the creation information; a failure
// ends in a report built from oseq, with opened 0.
void opsfpn(std::int32_t iunit, std::string_view filename, std::string_view status_word,
            std::string_view type, std::int32_t recl, std::int32_t& reclused,
            std::int32_t& opened, std::string& errmes) {
  oseq.omess = 0;
  opened = 0;
  reclused = 0;
  const Status status = status_of(status_word);
  const bool header = word_is(type, "header"), formatted = word_is(type, "formatted"),
             unformatted = word_is(type, "unformatted"), print = word_is(type, "print");
  if (status == Status::bad || !(header || formatted || unformatted || print))
    return raise_internal("OPSFPN",
                    "E-UNEXPECTED STATUS: " + std::string(status_word) + " OR TYPE: " +
                        std::string(type),
                    errmes);
  if (print && (status == Status::old_ || status == Status::wro))
    return raise_internal("OPSFPN", "E-PRINT FILES CANNOT BE OLD FILES", errmes);
  // Names are kept in texts of 512 characters here and in ovcvnm, so a longer one would be cut.
  if (trim(filename).size() > 512) return raise_internal("OPSFPN", "E-CONVNM not long enough", errmes);

  std::int32_t converted = 0;
  std::string toopen(filename);
  // Conversion concerns existing binary files opened for reading. When converted is 1, the copy is
  // opened in place of the caller's file.
  if ((header || unformatted) && status == Status::old_) {
    std::string convname(512, ' ');
    ovcvbf(filename, converted, convname, errmes);
    if (failed(errmes)) return peret("OPSFPN", errmes);
    if (converted == 1) toopen = trim(convname);
  }
  // Filled in before the opening, so the record is current even when the opening fails. Both names
  // are padded to 512 characters.
  ovcvnm.flag = converted == 1 ? 'y' : 'n';
  ovcvnm.openedname = pad(toopen, 512);
  ovcvnm.givenname = pad(filename, 512);

  // To opseq a header file is simply unformatted and a print file formatted; the difference
  // matters again only after the opening.
  opseq(iunit, toopen, status_word, header || unformatted ? "unformatted" : "formatted", recl,
        reclused, opened, errmes);
  if (failed(errmes)) return peret("OPSFPN", errmes);

  if (opened == 1) {
    if (converted == 1) {
      std::int32_t u = iunit;
      std::string flag(1, ' ');
      // Marks the unit as holding a temporary copy, then asks for the mark back. Anything but y is
      // an internal error.
      ovuni2("tempcopy", u, flag, errmes);
      if (failed(errmes)) return peret("OPSFPN", errmes);
      ovuni2("tempc?", u, flag, errmes);
      if (failed(errmes)) return peret("OPSFPN", errmes);
      if (flag != "y") return raise_internal("OPSFPN", "E-Expect UNDESC=y but found UNDESC=" + flag, errmes);
    }
    // Cleared for every type first, because the unit may still carry the header mark of a file it
    // held before.
    ovbas1::setovishafile(iunit, 0, errmes);
    if (failed(errmes)) return peret("OPSFPN", errmes);
    if (header) {
      ovbas1::setovishafile(iunit, 1, errmes);
      if (failed(errmes)) return peret("OPSFPN", errmes);
    }
    const bool echo = ovfileservices::echo_openings(errmes);
    if (failed(errmes)) return peret("OPSFPN", errmes);
    const bool echoci = ovfileservices::echo_creation(errmes);
    if (failed(errmes)) return peret("OPSFPN", errmes);
    if (echo) {
      const std::string word = header ? "header" : unformatted ? "binary" : formatted ? "text" : "print";
      std::string text = status == Status::old_ ? "Opened, as " + word + ", existing file"
                         : status == Status::wro ? "Opened, for writing, " + word + " file"
                                                 : "Opened new " + word + " file";
      oviefn(0, iunit, text, errmes);
      if (failed(errmes)) return peret("OPSFPN", errmes);
    }
    // New files are finished here. An old file goes on to its creation information, and a wro file
    // just to the rewind below, if it is a header file.
    if (status == Status::new_ || status == Status::nwk) return;
    if (status == Status::old_) {
      if (ovopening::read_creation == nullptr)
        return raise_internal("OPSFPN", "E-No reader of Creation Information (hook ovopening::read_creation)", errmes);
      // The reader gets its own error text, so a file it cannot read ends as a warning with opened
      // 0 and the program can go on.
      std::string local;
      ovopening::read_creation(iunit, type, echo && echoci ? 1 : 0, 0, local);
      if (failed(local)) {
        errmes = "W-Problem reading Creation Information";
        ovfileservices::count_warning();
        opened = 0;
        std::string e;
        ovto1(R"(\n  \%\% WARNING. Problem in reading the %s.)", "Creation Information from this file.",
              0, e);
        if (header) ovto("    (Is this file really a Header Array file?)", e);
        ovto(" Despite that, continue executing the program.", e);
        // Reported as not opened, so nothing stays connected (a converted copy goes too).
        std::string c;
        // Errors from the closing go to c and are dropped, so the warning in errmes stays what the
        // caller sees.
        clfile(iunit, "keep", c);
        ovbas1::setovishafile(iunit, 0, c);
        return;
      }
    }
    if (header) {
      std::string rew = failed(errmes) ? errmes : std::string();
      // Hands a header file over at its start, wherever the reading of its creation information
      // left it.
      ovrew(iunit, rew);
      if (failed(rew)) {
        errmes = rew;
        return peret("OPSFPN", errmes);
      }
    }
    return;
  }

  // Not opened: tell the user why.
  std::string e;
  // The report names the caller's file, not a converted copy, which the user would not recognise.
  const std::string given(filename);
  if (status == Status::new_ || status == Status::nwk) {
    ovto1(R"(\n \%\% UNABLE TO CREATE NEW FILE \b'%t'.)", given, 0, e);
    // Creation can fail with codes 0, 2 and 3; another code here means that the steps and this
    // list no longer agree. A new code in run_pass needs its own case.
    switch (oseq.omess) {
      case 2:
        ovto2(" It seems that the file already exists but cannot %s.",
              R"( Maybe the existing version of this file is\n%s)", "be deleted",
              "   in use in another application.", 0, 0, e);
        in_use_lines(e);
        break;
      case 3:
        ovto1(R"( Unable to write to new file \n%s)", given, 0, e);
        ovto1(R"( Is this file open in another application or\n%s)",
              " is writing not permitted in this directory?", 0, e);
        break;
      case 0:
        general_lines(e);
        break;
      default:
        return raise_internal("OPSFPN", "E-Expect OMESS=0. new/nwk cases", errmes);
    }
  } else {
    ovto1(R"(\n \%\% UNABLE TO OPEN EXISTING FILE \b'%t'.)", given, 0, e);
    // The codes for existing files are 0, 1, 4, 21 and 22. Here too a code without a case is an
    // internal error.
    switch (oseq.omess) {
      case 1:
        ovto1(" It seems that the file may be in use in %s.", "another application", 0, e);
        in_use_lines(e);
        break;
      case 4:
        ovto("  It seems that the file does not exist.", e);
        break;
      case 21:
        ovto2("This file is a Fujitsu binary file. You need to %t",
              R"(\n to a Lahey binary file before this program %t.)", "convert it", "read it", 0, 0, e);
        break;
      case 22:
        ovto2("This file is a Lahey binary file. You need to %t",
              R"(\n to a Fujitsu binary file before this program %t.)", "convert it", "read it", 0, 0,
              e);
        break;
      case 0:
        general_lines(e);
        break;
      default:
        ovto1(" [OMESS=%i]", "", oseq.omess, e);
        return raise_internal("OPSFPN", "E-Expect OMESS=0. old/wro cases", errmes);
    }
  }
  // The number is added only when opseq2 recorded a status; a file found missing, for instance,
  // has none.
  if (oseq.iostatset == 1) {
    ovtios(oseq.iostat);
    if (oseq.iostatinquire == 1) ovto1("     [IOSTAT value is %i, an Inquire error.]", "", oseq.iostat, e);
    else ovto1("     [IOSTAT value is %i.]", "", oseq.iostat, e);
  }
}

// Passes a recl of 0, so no line width is set, and drops the reclused that comes back.
void opflpn(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view type, std::int32_t& opened, std::string& errmes) {
  std::int32_t reclused = 0;
  opsfpn(iunit, filename, status, type, 0, reclused, opened, errmes);
  if (failed(errmes)) return peret("OPFLPN", errmes);
}

// Makes a single try, without the trial write or the pauses of opseq2. It does not fill oseq; a
// failure shows as opened 0 and a line with the status.
void opdir(std::int32_t iunit, std::string_view filename, std::string_view status,
           std::string_view form, std::int32_t nchar, std::int32_t nint, std::int32_t nreal,
           std::int32_t& opened, std::string& errmes) {
  opened = 0;
  bool oldf = false, formatted = false;
  if (!direct_words(status, form, oldf, formatted)) {
    return raise_error("OPDIR", "E-Unexpected STATUS or FORM", errmes);
  }
  // A formatted record is nchar long. An unformatted one adds 4 for each integer and real: nchar
  // 12, nint 3 and nreal 5 give 12 + 4 * 8 = 44. The sum is made in 64 bits, as 600 million
  // integers would already pass the 32-bit range.
  const std::int64_t recl = formatted ? nchar
                                      : static_cast<std::int64_t>(nchar) +
                                            4 * (static_cast<std::int64_t>(nint) + nreal);
  const std::int32_t len = nlfnam(filename, 0, errmes);
  int st = 0;
  std::string iomsg;
  if (len > 0) {
    const std::string name(filename.substr(0, static_cast<std::size_t>(len)));
    platform::OpenRequest rq;
    rq.name = name;
    rq.access = platform::FileAccess::direct;
    rq.form = form_of(formatted);
    rq.recl = recl;
    if (oldf) {
      rq.status = platform::FileStatus::old_file;
      rq.action = platform::FileAction::read;
    } else {
      // Asked before the probe below, which deletes the existing file.
      if (refuse_replacing(name, "OPDIR", errmes)) return;
      platform::OpenRequest probe;
      probe.name = name;
      probe.status = platform::FileStatus::old_file;
      probe.action = platform::FileAction::read;
      if (platform::name_kind(name) == platform::NameKind::link) {
        // A link that cannot be removed is not reported here; the name is still taken, and the
        // open below has to deal with it.
        if (remove_link(name)) deleted_line(name);
      } else if (!platform::inquire_name(name).connected && platform::held_by_another_run(name)) {
        // Held open by another run: left alone, so the new file cannot be made.
      } else if (platform::unit_open(iunit, probe, iomsg) == 0) {
        // The probe was opened just to be closed with the delete flag, which removes the old file
        // and frees the unit for the new one.
        platform::unit_close(iunit, true, iomsg);
        deleted_line(name);
      }
      rq.status = platform::FileStatus::new_file;
    }
    st = platform::unit_open(iunit, rq, ovbas1::iomsgstring);
    if (st == 0) {
      opened = 1;
      return;
    }
  } else {
    st = platform::iostat_not_allowed;  // no name to open
  }
  // Reached when the open failed or there was no name. opnofh raises an error just for its one
  // case; otherwise errmes is left alone and the status is written.
  opnofh(filename, len, st, errmes);
  if (failed(errmes)) return peret("OPDIR", errmes);
  ovto1("     (IOSTAT value is %i.)", "", st, quiet_status{});
}

void opdpfn(std::int32_t iunit, std::string_view filename, std::string_view status,
            std::string_view form, std::int32_t nchar, std::int32_t nint, std::int32_t nreal,
            std::int32_t& opened, std::string& errmes) {
  opened = 0;
  bool oldf = false, formatted = false;
  // The words are checked here as well as in opdir, so that a wrong one is reported under this
  // routine's name.
  if (!direct_words(status, form, oldf, formatted)) {
    return raise_error("OPDPFN", "E-UNEXPECTED STATUS OR TYPE", errmes);
  }
  opdir(iunit, filename, status, formatted ? "formatted" : "unformatted", nchar, nint, nreal,
        opened, errmes);
  if (failed(errmes)) return peret("OPDPFN", errmes);
  if (opened == 1) {
    const bool echo = ovfileservices::echo_openings(errmes);
    if (failed(errmes)) return peret("OPDPFN", errmes);
    if (echo) {
      oviefn(0, iunit, oldf ? "Opened existing file" : "Opened new file", errmes);
      if (failed(errmes)) return peret("OPDPFN", errmes);
    }
    return;
  }
  // opdir has already written the status, so this adds the file's name and the likely reasons and
  // leaves errmes as it is.
  std::string e;
  ovto1(R"(\n **UNABLE TO OPEN FILE \b'%t'. )", filename, 0, e);
  ovto2(R"(\n This may be because this file does not exist, or)",
        R"(\n  because this is not a legal file name, or\n%s)", "   for one of several other reasons.",
        "", 0, 0, e);
}
