/*
 * Moves a unit from one version of a logical file to another and checks beforehand that the
 * version has a name. Opening for reading runs the check first and then the switch, and the switch
 * closes what the unit holds before it opens the new name. The caller's open-file number and the
 * state table afs are changed along the way, so both follow what the unit really holds.
 */
#include "statements/file_opening.h"

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"

void kgcfn(std::int32_t mmnfl, const TableArray<std::string, 2>& afn, std::int32_t lfno,
           std::int32_t v, std::string& errmes) {
  if (lfno < 1 || lfno > mmnfl) return raise_internal("KGCFN", "E-ARG1 problem", errmes);
  if (v < 1 || v > 9) return raise_internal("KGCFN", "E-ARG2 problem", errmes);
  if (trim(afn(lfno, v)).empty()) {
    // The detail line has its own status string, so a failure to print it cannot hide the error
    // raised next.
    std::string e;
    ovto2i(R"(\n [AFN(%i,%i) is blank.])", R"(\x)", lfno, v, e);
    return raise_internal("KGCFN", "E-AFN problem", errmes);
  }
}

void kgcofl(std::string_view name, std::int32_t iunit, std::int32_t& openfile,
            std::string_view openform, std::string_view action, std::string_view form,
            std::int32_t lfno, std::int32_t v, std::int32_t mmnfl, TableArray<std::string, 2>& afs,
            std::int32_t recl, std::string& errmes) {
  (void)mmnfl;
  const bool reading = action == "r";
  if (!reading && action != "w") return raise_internal("KGCOFL", "E-Unexpected type", errmes);
  const bool header = form == "h";
  if (!header && form != "t") return raise_internal("KGCOFL", "E-Unexpected form", errmes);

  if (openfile != 0) {
    std::string closing;
    // The closing routine depends on openform, the form of the file being closed, and not on form,
    // which describes the file about to be opened.
    if (!reading && openform == "h")
      clnwhf(iunit, "keep", closing);
    else
      clseq(iunit, "keep", closing);
    afs(openfile, v).assign(1, 'k');
    // Cleared before the closing status is looked at, so a failed close does not leave the number
    // of a file that is no longer to be used.
    openfile = 0;
    if (failed(closing)) {
      errmes = closing;
      return peret("KGCOFL", errmes);
    }
  }

  const std::string_view status = reading ? "OLD" : "WRO";
  std::int32_t opened = 0;
  if (header) {
    opflpn(iunit, name, status, "HEADER", opened, errmes);
    if (failed(errmes)) return peret("KGCOFL", errmes);
  } else {
    if (recl != 0) return raise_internal("KGCOFL", "E-Expect RECL=0", errmes);
    std::int32_t used = 0;
    opsfpn(iunit, name, status, "formatted", recl, used, opened, errmes);
    if (failed(errmes)) return peret("KGCOFL", errmes);
    if (opened != 0 && used != recl)
      return raise_internal("KGCOFL", "E-ACREC differs from RECL", errmes);
  }
  if (opened == 0) return raise_error("KGCOFL", "E-New file not opened", errmes);

  openfile = lfno;
  afs(lfno, v).assign(1, action[0]);
  // A file opened for writing is moved to its end so that what it holds stays. Any message of
  // endseq is cleared in favour of the one raised here.
  if (!reading) {
    std::int32_t positioned = 0;
    endseq(iunit, header ? "header" : "formatted", positioned, errmes);
    if (failed(errmes) || positioned == 0) {
      errmes.clear();
      return raise_error("KGCOFL", "E-Could not go to end of file", errmes);
    }
  }
}

void open_element_file_for_reading(std::int32_t elfn, std::int32_t mmnfl,
                                   const TableArray<std::string, 2>& afn,
                                   TableArray<std::string, 2>& afs, std::int32_t& lfnord,
                                   std::int32_t rdfsno, std::int32_t rdun, std::string& errmes) {
  kgcfn(mmnfl, afn, elfn, rdfsno, errmes);
  if (failed(errmes)) return;
  kgcofl(afn(elfn, rdfsno), rdun, lfnord, " ", "r", "h", elfn, rdfsno, mmnfl, afs, 0, errmes);
}
