// Module mslave: the state of both roles of a master-servant run (who is a servant, which
// multi-step calculations servants do, their job handles) and the name of every file the two
// sides share in a servant directory. Arrays indexed by a calculation number run from 1 to 3;
// every name is a blank-padded text of 512 characters.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>

#include "utilities/array.h"

namespace mslave {

inline constexpr std::size_t namelen = 512;

namespace detail {
inline OvArray<std::string, 1> names3() {
  OvArray<std::string, 1> a(3);
  for (int i = 1; i <= 3; ++i) a(i) = std::string(namelen, ' ');
  return a;
}
inline std::string blankname() { return std::string(namelen, ' '); }
}  // namespace detail

// Roles and assignment.
inline std::int32_t isslave = 0;
inline std::int32_t ismaster = 0;
inline std::int32_t numberslaves = 0;
inline std::int32_t maxnumberslaves = 0;
inline OvArray<std::int32_t, 1> dokmstslbyslave(3);
inline OvArray<std::int32_t, 1> doingkmstslbyslave(3);
inline OvArray<std::int32_t, 1> slavekmstsl(3);
inline std::int32_t thisslavekmstsl = 0;
inline std::int32_t thisslaveksint = 0;
inline std::int32_t thisslaveksinta = 0;
inline OvArray<std::int32_t, 1> slavethreadhandle(3);
inline OvArray<std::int32_t, 1> slaveprocesshandle(3);
inline std::int32_t masterusesovisjobdone = 1;
inline std::string mastercmffile = detail::blankname();

// The master's record of the servant directories it made in this run: only those are removed
// at its end.
inline OvArray<std::int32_t, 1> slaveworkdirmade(3);

// quilma's older release: its Slave Output file holds "MSTS" alone, under an older long name.
inline std::int32_t olderslaveoutput = ovrelease::older_release ? 1 : 0;

// Short names.
inline const std::string slavekgmnzworkshortname = "ovxxx.w5k";
inline std::string slaveswkshortname = detail::blankname();
inline std::string slavepwkshortname = detail::blankname();
inline std::string slavesbtshortname = detail::blankname();
inline std::string slavebcvshortname = detail::blankname();
inline std::string slaveiwkshortname = detail::blankname();
inline std::string slaveensshortname = detail::blankname();
inline std::string slavepnsshortname = detail::blankname();

// The file in a servant directory that takes the servant's standard output and error.
inline const std::string slaveconsoleshortname = "servant-console.ms0";

// Master side, per calculation.
inline OvArray<std::string, 1> slaveworkdir = detail::names3();
inline OvArray<std::string, 1> slavesetinfofile = detail::names3();
inline OvArray<std::string, 1> slaveslcinfofile = detail::names3();
inline OvArray<std::string, 1> slaveoutputfile = detail::names3();
inline OvArray<std::string, 1> slavejobinfofile = detail::names3();
inline OvArray<std::string, 1> slavelogfile = detail::names3();
inline OvArray<std::string, 1> slavecmffile = detail::names3();
inline OvArray<std::string, 1> slavexsfile = detail::names3();
inline OvArray<std::string, 1> slavextfile = detail::names3();
inline OvArray<std::string, 1> slaveswkfile = detail::names3();
inline OvArray<std::string, 1> slavepwkfile = detail::names3();
inline OvArray<std::string, 1> slavesbtfile = detail::names3();
inline OvArray<std::string, 1> slavebcvfile = detail::names3();
inline OvArray<std::string, 1> slaveiwkfile = detail::names3();
inline OvArray<std::string, 1> slavepnsfile = detail::names3();
inline OvArray<std::string, 1> slaveensfile = detail::names3();
inline OvArray<std::string, 1> slavestopfile = detail::names3();
inline OvArray<std::string, 1> masterstopfile = detail::names3();
inline OvArray<std::string, 1> slavefinishedfile = detail::names3();
inline OvArray<std::string, 1> slaverunningfile = detail::names3();
inline OvArray<std::string, 1> slaveconsolefile = detail::names3();

// Servant side.
inline std::string thisslaveworkdir = detail::blankname();
inline std::string thisslavesetinfofile = detail::blankname();
inline std::string thisslaveslcinfofile = detail::blankname();
inline std::string thisslaveoutputfile = detail::blankname();
inline std::string thisslavejobinfofile = detail::blankname();
inline std::string thisslavelogfile = detail::blankname();
inline std::string thisslavecmffile = detail::blankname();
inline std::string thisslavexsfile = detail::blankname();
inline std::string thisslavextfile = detail::blankname();
inline std::string thisslaveswkfile = detail::blankname();
inline std::string thisslavepwkfile = detail::blankname();
inline std::string thisslavesbtfile = detail::blankname();
inline std::string thisslavebcvfile = detail::blankname();
inline std::string thisslaveiwkfile = detail::blankname();
inline std::string thisslavepnsfile = detail::blankname();
inline std::string thisslaveensfile = detail::blankname();
inline std::string thisslave_slavestopfile = detail::blankname();
inline std::string thisslave_masterstopfile = detail::blankname();
inline std::string thisslavefinishedfile = detail::blankname();
inline std::string thisslaverunningfile = detail::blankname();

// The pause of the master's polls. No program sets it; tests put a shorter one here so that the
// 2-second and 1-second polls take milliseconds; empty means ovjobs::ovsleep.
inline void (*sleephook)(std::int32_t milliseconds) = nullptr;

}  // namespace mslave
