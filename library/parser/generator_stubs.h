// Entry points only the code generator has work for: klcdfa, klcdsc, klsaor, klscvi, klsel,
// klsesc, klsgnl, klsgnt, klsgsc, klsme, klsse, klssnm, klincp, kltmo (klttk9 is with the token
// writers). Each reports that it should not have been called here and fails; the arguments
// stand only where this library has a caller.
#pragma once

#include <cstdint>
#include <string>

void klcdfa(std::string& errmes);
void klcdsc(std::string& errmes);
void klsaor(std::string& errmes);
void klscvi(std::string& errmes);
void klsel(std::string& errmes);
// Skips a "![[!" ... "!]]!" comment of a model-definition file.
void klsesc(std::int32_t reader, bool extra, std::string& errmes);
// Reads the next line of a model-definition file.
void klsgnl(std::int32_t reader, std::string& line, std::int32_t& length, std::int32_t& lineno,
            bool& atend, std::string& errmes);
void klsgnt(std::string& errmes);
// Skips a "!" ... "!" comment of a model-definition file.
void klsgsc(std::int32_t reader, bool& atend, bool& atline, char& ch, bool extra,
            std::string& errmes);
// The generator's own error lists.
void klsme(std::int32_t lineno, std::int32_t pos, std::string& errmes);
void klsse(std::int32_t lineno, std::int32_t pos, std::string& errmes);
void klssnm(std::string& errmes);
void klincp(std::string& errmes);
void kltmo(std::string& errmes);
