// Code records of the extra statements on the EXS file: klcd3t (a WRITE or DISPLAY), klcdst (a
// set), klcdss (a subset relation), klcdtr (a header transfer), and the kind and end records that frame them
// (exs_kind_record, exs_end_record).
//
// Every record is written in one write and begins with four blanks; each statement's group
// opens with a kind record. The layouts are those of the action records of the Auxiliary
// Statement file, so subsystem 7 reads both with the same readers (tables/aux_records.h). The
// table entries come from the model's set, subset and transfer tables (dvinc5).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The four blanks and the 2-character kind, written for routine me, whose name a failed write
// puts in the traceback.
void exs_kind_record(std::string_view me, std::int32_t exsunit, std::string_view kind,
                     std::string& errmes);
// The end of the compiled statements: the kind "dn".
void exs_end_record(std::string_view me, std::int32_t exsunit, std::string& errmes);

// Set setno; raveraz is the statement's RaveRaz flag ("y" or "n").
void klcdst(std::int32_t exsunit, std::int32_t setno, std::string_view raveraz,
            std::string& errmes);
// Subset statement ssno; sstp "e" by elements, "n" element numbers read from file elfile at
// header elheader, "C" the relation of a simple complement.
void klcdss(std::int32_t exsunit, std::int32_t ssno, std::string_view raveraz,
            std::string_view sstp, std::int32_t elfile, std::string_view elheader,
            std::string& errmes);
// Transfer trno of the transfer table.
void klcdtr(std::int32_t exsunit, std::int32_t trno, std::string& errmes);

// The WRITE ("wr") or DISPLAY ("ds") whose tokens are cells first..last of rec, statement number
// stno of the ordered statement list; raveraz its RaveRaz flag, wrinfo and dsinfo its
// information text (80 characters). Subset chains are searched among subset statements 1..nss.
// dsvalue, from the Auxiliary Statement file's header, serves only statement kinds other than
// WRITE and DISPLAY.
void klcd3t(std::int32_t stno, std::int32_t exsunit, std::string_view stcode,
            std::int32_t dsvalue, std::span<const std::string> rec, std::int32_t first,
            std::int32_t last, std::string_view raveraz, std::string_view wrinfo,
            std::string_view dsinfo, std::int32_t nss, std::string& errmes);
