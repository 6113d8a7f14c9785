// Placeholder definitions so that the library links while the message routines are written.
// Each definition is removed as its real implementation lands.
#include <cstdio>
#include "messages/messages.h"
#include "platform/system.h"

// Writes a blank line, the routine and the message straight to the console, with no length limit
// and no log routing.
void peretm(std::string_view name, std::string_view errmes) {
  platform::console_write("");
  platform::console_write("  (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")");
  platform::console_write("  (" + std::string(errmes) + ")");
}
void peret(std::string_view name) { platform::console_write("  (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")"); }
// Writes no banner and sets no flag, so an internal error shows only its traceback lines.
void ovpger(std::int32_t, const std::string&) {}
// The code becomes the status unchanged: "EAB12" stays "EAB12", and an empty code leaves an empty
// status, which counts as success.
void dcdev(std::string_view errval, std::string& errmes) { errmes = std::string(errval); }
// A mismatch only sets the status; no line is written, and equal values leave errmes as it was.
void tsteqi(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes) { if (i1 != i2) dcdev(errval, errmes); }
void tstlei(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes) { if (i1 > i2) dcdev(errval, errmes); }
// Lengths count in this comparison, so "AB" and "AB " are unequal.
void tsteqc(std::string_view c1, std::string_view c2, std::string_view errval, std::string& errmes) { if (c1 != c2) dcdev(errval, errmes); }
// Equal values pass: need 10 with current 10 leaves the status alone.
void incpar(std::int32_t need, std::int32_t current, std::string_view, std::string& errmes) { if (current < need) errmes = "E-Parameter value problem"; }
// Kind, unit and spacing are ignored, so lines meant for a file also go to the console.
void ovtowe(char, std::int32_t, char, std::string_view line) { platform::console_write(line); }
// The ovto routines all end here. The first three texts are joined as they stand, so marks such as
// %t and \n are printed literally and the values never appear. The status is not touched.
void ovtog(char, std::int32_t, std::string_view s1, std::string_view s2, std::string_view s3, std::string_view,
           std::string_view, std::string_view, std::int32_t, std::int32_t, float, float, std::string&) {
  platform::console_write(std::string(s1) + std::string(s2) + std::string(s3));
}
void ovto(std::string_view msg, std::string& e) { ovtog('t', 0, msg, "", "", "", "", "", 0, 0, 0, 0, e); }
void ovto1(std::string_view msg, std::string_view, std::int32_t, std::string& e) { ovto(msg, e); }
// Both message parts land on one console line, and the values to be filled in are dropped.
void ovto2(std::string_view m1, std::string_view m2, std::string_view, std::string_view, std::int32_t, std::int32_t, std::string& e) { ovtog('t', 0, m1, m2, "", "", "", "", 0, 0, 0, 0, e); }
void ovto2r(std::string_view m1, std::string_view m2, std::string_view, std::string_view, float, float, std::string& e) { ovtog('t', 0, m1, m2, "", "", "", "", 0, 0, 0, 0, e); }
void ovto2rb(std::string_view m1, std::string_view m2, float, float, std::string& e) { ovtog('t', 0, m1, m2, "", "", "", "", 0, 0, 0, 0, e); }
void ovto2i(std::string_view m1, std::string_view m2, std::int32_t, std::int32_t, std::string& e) { ovtog('t', 0, m1, m2, "", "", "", "", 0, 0, 0, 0, e); }
void ovto2c(std::string_view m1, std::string_view m2, std::string_view, std::string_view, std::string& e) { ovtog('t', 0, m1, m2, "", "", "", "", 0, 0, 0, 0, e); }
void ovtol(std::string_view text, bool, std::string& e) { ovto(text, e); }
void ovtow(char, std::int32_t, char, std::string_view line, std::string&) { platform::console_write(line); }
// Gives 80 for every unit, so a caller can lay out lines without a real terminal.
void ovwide(std::int32_t, std::int32_t& width, std::string&) { width = 80; }
// Like the other fixed-text routines below, except ovefer, this replaces whatever the status held
// with a text that failed() recognises.
void ovaerr(std::int32_t, std::string& e) { e = "E-Insufficient memory"; }
void ovderr(std::int32_t, std::string& e) { e = "E-Deallocation error"; }
void ovrerr(std::int32_t, std::int32_t, std::string& e) { e = "E-Read error"; }
// The file position does not change and no error is reported; ovrew behaves the same.
void ovbsp(std::int32_t, std::int32_t, std::string&) {}
void ovrew(std::int32_t, std::string&) {}
void ovwerr(std::int32_t, std::int32_t, std::string& e) { e = "E-WRITE ERROR"; }
void oviwer(std::int32_t, std::string& e) { e = "E-Internal write error"; }
// An earlier failure is kept: "E-Read error" stays, while a blank status or a warning is replaced.
void ovefer(std::int32_t, std::int32_t, std::string& e) { if (!failed(e)) e = "E-ENDFILE error"; }
void oveofe(std::int32_t, std::string& e) { e = "E--END OF FILE DURING READ"; }
void ovtios(std::int32_t) {}
