// What the fixtures of the table, data-file and result-file tests share: the message settings of
// an ordinary run of a 64-bit program, and binary units of the unit table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headerarray/headerarray.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"

namespace test_support {

// Compiler code of the build (64 or 32 bits), header-array echo off, no translation or conversion of
// record layouts, no echo of file openings or of creation information.
inline void ordinary_run_settings() {
  ovrun::OVRCON.replace(26, 2, sizeof(void*) == 4 ? "G3" : "G6");
  std::string e;
  ovseha("off", e);
  ovstlf(0, e);
  ovsclf(0, 0, e);
  ovsefo(0, e);
  ovseci(0, e);
}

// A binary unit of the unit table connected to the named file, flagged as a header-array unit
// when ha is set.
inline std::int32_t open_binary_unit(const std::string& name, bool fresh, bool ha = true) {
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  ovbas1::setovishafile(u, ha ? 1 : 0, e);
  return u;
}

}  // namespace test_support
