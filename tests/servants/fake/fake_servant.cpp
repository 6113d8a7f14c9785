// A stand-in servant for the servant tests. It takes the command line a master gives a servant
// (-servantN=DIR, then -aa and -tr) and writes every word after the first to its log; the test
// drives it through its environment, which the master's launch hands on:
//   ORVANTA_FAKE_MODE   nomarker  never writes its running marker
//                   finish    writes its log and finished marker, then a last log line
//                   outrange  reports an out-of-range stop
//                   fatal     reports a fatal stop with its own error text
//                   crash     dies by a signal after its running marker
//                   listen    works until told to stop (or the delay is over)
//                   stubborn  ignores stop files
//   ORVANTA_FAKE_DELAY  how long it works in milliseconds (default 50)
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "messages/runcontrol.h"
#include "platform/system.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "servants/servant_protocol.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

void log_line(const std::string& line) {
  std::ofstream log(trim(mslave::thisslavelogfile), std::ios::app);
  log << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const char* modeenv = std::getenv("ORVANTA_FAKE_MODE");
  const char* delayenv = std::getenv("ORVANTA_FAKE_DELAY");
  const std::string mode = modeenv != nullptr ? modeenv : "finish";
  const long delay = delayenv != nullptr ? std::atol(delayenv) : 50;
  std::string words;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    words += (k > 1 ? " " : "") + a;
    if (a.rfind("-servant", 0) == 0 && a.size() > 10 && a[9] == '=') {
      mslave::thisslavekmstsl = a[8] - '0';
      mslave::thisslaveworkdir = pad(a.substr(10), mslave::namelen);
    }
  }
  std::string& rc = ovrun::OVRCON;
  rc.assign(128, 'n');
  rc[0] = 'r';
  std::string e;
  std::int32_t u = 0;
  ovunit("begin", u, e);
  mslave::isslave = 1;
  mslave::thisslavefilenames(e);
  if (!e.empty()) return 3;
  if (mode == "nomarker") {
    platform::sleep_milliseconds(delay);
    return 0;
  }
  mslave::writeslaverunningfile(e);
  if (!e.empty()) return 3;
  log_line("servant " + std::to_string(mslave::thisslavekmstsl) + " started in mode " + mode);
  log_line("command line: " + words);
  if (mode == "crash") {
    platform::sleep_milliseconds(delay);
    std::raise(SIGKILL);
  }
  if (mode == "listen" || mode == "stubborn") {
    for (long t = 0; t < delay; t += 5) {
      std::int32_t stop = 0;
      if (mode == "listen") mslave::kgslst(stop, e);
      if (stop != 0) break;
      platform::sleep_milliseconds(5);
    }
  } else {
    platform::sleep_milliseconds(delay);
  }
  int status = 0;
  if (mode == "outrange") {
    mslave::kgcmsf("outrange", e);
  } else if (mode == "fatal") {
    e = "E-Fake servant failure";
    mslave::kgcmsf("fatal", e);
    status = 1;
  }
  log_line("a long line " + std::string(300, 'x') + " end of the long line   ");
  log_line("");
  log_line("after the empty line   ");
  mslave::writeslavefinishedfile(e);
  // The last lines of a servant's log follow its finished marker.
  platform::sleep_milliseconds(30);
  log_line("servant last line");
  return status;
}
