// The checking of the extra statements (kgpeac) and its pieces: kgpebg (the two scratch files opened), kgpefl
// (a FILE statement), klsps (a RaveRaz bracket) and kgpend (the end of checking: the INF file
// deleted, the EXS file ended and rewound, or the run stopped when a statement had an error).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/parser_state.h"

// The EXS file on a new unit and the INF file on infunit, named after the Command file (its
// name without ".cmf") or given temporary names.
void kgpebg(std::int32_t& exsunit, bool& exsopen, std::int32_t infunit, bool& infopen,
            std::string& errmes);
void kgpefl(const StatementContext& ctx, std::string& errmes);
// eof is set when the statement's text ended early.
void klsps(std::int32_t& eof, const StatementContext& ctx, std::string& errmes);
void kgpend(std::int32_t exsunit, bool codewritten, std::int32_t infunit, bool& infopen,
            std::string& errmes);


// Checks and compiles the extra statements of the Command file held in memory (ovcm): each
// enters the ordered statement list and the tables and writes its code records on the EXS file,
// which is left open (exsopen) and, when code was written and no statement had an error, ended
// and rewound. Any error in a statement stops the run at the end of checking. dsvalue is the
// Auxiliary Statement file's count of displays, handed on to the WRITE and DISPLAY records.
void kgpeac(std::int32_t& exsunit, bool& exsopen, bool& codewritten, bool extraok,
            std::int32_t dsvalue, std::int32_t elunit, std::string& errmes);
