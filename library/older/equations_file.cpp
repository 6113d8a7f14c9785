/*
 * Runs a fixed question-and-answer dialogue whose answers go straight into the caller's variables.
 * The file is opened first, so no model details are asked for when that fails. Each message or
 * read is followed by a test of errmes, and the first failure ends the dialogue with the later
 * outputs untouched.
 */
#include "older/equations_file.h"

#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/file_names.h"
#include "utilities/prompted_names.h"

void klopeq(std::int32_t unit, std::string_view suffix, std::string& filename,
            std::int32_t& namelen, std::string& modelname, std::int32_t& version,
            std::string& modelid, std::string& errmes) {
  constexpr std::string_view me = "KLOPEQ";
  ovto1(R"(\n  THE EQUATIONS FILE TO BE CREATED\n%s)", "  --------------------------------", 0,
        errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::int32_t opened = 0;
  opapps(unit, "new", "unformatted", suffix, filename, opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The open can end without an error status and still not have opened the file, so the flag is
  // tested separately.
  if (opened == 0) return raise_error(me, "E-UNABLE TO OPEN THE NEW EQUATIONS FILE", errmes);
  namelen = nlfnam(filename, 0, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto(R"(\n Type in the name of the model.)", errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovincs(modelname, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto(R"(\n Type in the VERSION number for the model.)", errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovinnt(version, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto1(" Version is %i.", " ", version, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto(R"(\n Type in the MODEL IDENTIFIER for this version of the model.)", errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovincs(modelid, errmes);
  if (failed(errmes)) return peret(me, errmes);
}
