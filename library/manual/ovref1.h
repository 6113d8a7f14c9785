// The built-in table of manual references: getnhelpid, gethelpdate, setmanref_id,
// setmanref_sectionno, setmanref_text. The source is written by the build from
// manual_references.txt beside this header.
#pragma once

#include <cstdint>
#include <string>

#include "utilities/array.h"

// The table's row count.
void getnhelpid(std::int32_t& n);
// The table's date as yyyymmdd.
void gethelpdate(std::int32_t& d);
// Each fills rows 1 to the table's row count of its column (identifiers of 20, section numbers
// of 12, titles of 70 characters, blank-padded) and nothing else; n is not read.
void setmanref_id(OvArray<std::string, 1>& ids, std::int32_t n);
void setmanref_sectionno(OvArray<std::string, 1>& secs, std::int32_t n);
void setmanref_text(OvArray<std::string, 1>& texts, std::int32_t n);
