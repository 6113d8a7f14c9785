#include "servants/servant_files.h"

#include "cmdfile/kgdebg.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "solve/lhs_store.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/fs_commands.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace mslave {

namespace {

std::string suffix_of(std::string_view codeword, std::string& errmes) {
  std::string suf;
  std::int32_t len = 0;
  ovsuf(codeword, suf, len, errmes);
  return trim(suf);
}

std::string joined(std::string_view dir, std::string_view shortname, std::string& errmes) {
  std::string full(namelen, ' ');
  ovflfn(trim(dir), trim(shortname), full, errmes);
  return pad(trim(full), namelen);
}

bool exists(std::string_view name, std::string& errmes) {
  std::int32_t e = 0;
  ovflexst(trim(name), e, errmes);
  return e != 0;
}

}  // namespace

void slavesleep(std::int32_t milliseconds) {
  if (sleephook != nullptr)
    sleephook(milliseconds);
  else
    ovjobs::ovsleep(milliseconds);
}

void slaveshortnames(std::string& errmes) {
  const std::string stem = "servant-output";
  std::string* targets[] = {&slaveswkshortname, &slavepwkshortname, &slavesbtshortname,
                            &slavebcvshortname, &slaveiwkshortname};
  const char* codes[] = {"swk", "pwk", "sbt", "bcv", "iwk"};
  for (int k = 0; k < 5; ++k) {
    const std::string suf = suffix_of(codes[k], errmes);
    if (failed(errmes)) return peret("SlaveShortNames", errmes);
    *targets[k] = pad(stem + suf, namelen);
  }
  slaveensshortname = pad(stem + ".en0", namelen);
  slavepnsshortname = pad(stem + ".pn0", namelen);
}

void masterslavefilenames(std::string_view /*caller*/, std::string_view slnfile,
                          std::string& errmes) {
  // The job-status query answers from the process itself on every system here, so only the
  // debug option turns it off.
  // Debug option 204: the master does not ask the job status of its servants.
  if (kgdebg::DEBG(204) != 0) masterusesovisjobdone = 0;
  slaveshortnames(errmes);
  if (failed(errmes)) return peret("MasterSlaveFileNames", errmes);
  std::string shortname(namelen, ' ');
  ovshfn(slnfile, shortname, errmes);
  if (failed(errmes)) return peret("MasterSlaveFileNames", errmes);
  std::string stem = trim(shortname);
  const std::string slnsuf = suffix_of("sln", errmes);
  if (failed(errmes)) return peret("MasterSlaveFileNames", errmes);
  // The suffix's length comes off whatever the name ends with.
  stem = stem.size() > slnsuf.size() ? stem.substr(0, stem.size() - slnsuf.size()) : "";
  for (std::int32_t i = 1; i <= 3; ++i) {
    std::string dir = pad(stem + "-ms" + std::to_string(i), namelen);
    ovrcst(dir, " ", "@", errmes);
    if (failed(errmes)) return peret("MasterSlaveFileNames", errmes);
    slaveworkdir(i) = dir;
    struct Row {
      OvArray<std::string, 1>* var;
      std::string shortname;
    };
    const Row rows[] = {
        {&slavesetinfofile, "servant-set.ms0"},    {&slaveslcinfofile, "servant-slc.ms0"},
        {&slaveoutputfile, "servant-output"},      {&slavejobinfofile, "servant-job.ms0"},
        {&slavelogfile, "servant-log.ms0"},        {&slavecmffile, "servant-cmf.cmf"},
        {&slavexsfile, "servant-xs"},              {&slavextfile, "servant-xt"},
        {&slaveswkfile, slaveswkshortname},        {&slavepwkfile, slavepwkshortname},
        {&slavesbtfile, slavesbtshortname},        {&slavebcvfile, slavebcvshortname},
        {&slaveiwkfile, slaveiwkshortname},        {&slavepnsfile, slavepnsshortname},
        {&slaveensfile, slaveensshortname},        {&slavestopfile, "servant-stop"},
        {&masterstopfile, "master-stop"},          {&slavefinishedfile, "servant-finished.ms0"},
        {&slaverunningfile, "servant-running.ms0"}, {&slaveconsolefile, slaveconsoleshortname},
    };
    for (const auto& r : rows) {
      (*r.var)(i) = joined(dir, r.shortname, errmes);
      if (failed(errmes)) return peret("MasterSlaveFileNames", errmes);
    }
  }
}

void thisslavefilenames(std::string& errmes) {
  slaveshortnames(errmes);
  if (failed(errmes)) return peret("SlaveShortNames", errmes);
  const std::string dir = trim(thisslaveworkdir);
  struct Row {
    std::string* var;
    std::string shortname;
  };
  const Row rows[] = {
      {&thisslaverunningfile, "servant-running.ms0"}, {&thisslavefinishedfile, "servant-finished.ms0"},
      {&thisslavesetinfofile, "servant-set.ms0"},     {&thisslaveslcinfofile, "servant-slc.ms0"},
      {&thisslaveoutputfile, "servant-output"},       {&thisslavejobinfofile, "servant-job.ms0"},
      {&thisslavelogfile, "servant-log.ms0"},         {&thisslavecmffile, "servant-cmf.cmf"},
      {&thisslavexsfile, "servant-xs"},               {&thisslavextfile, "servant-xt"},
      {&thisslaveswkfile, slaveswkshortname},         {&thisslavepwkfile, slavepwkshortname},
      {&thisslavesbtfile, slavesbtshortname},         {&thisslavebcvfile, slavebcvshortname},
      {&thisslaveiwkfile, slaveiwkshortname},         {&thisslavepnsfile, slavepnsshortname},
      {&thisslaveensfile, slaveensshortname},         {&thisslave_slavestopfile, "servant-stop"},
      {&thisslave_masterstopfile, "master-stop"},
  };
  for (const auto& r : rows) {
    *r.var = joined(dir, r.shortname, errmes);
    if (failed(errmes)) return peret("SlaveShortNames", errmes);
  }
  ovbas1::kgmnzworkfile = trim(joined(dir, slavekgmnzworkshortname, errmes));
  if (failed(errmes)) return peret("SlaveShortNames", errmes);
}

void mastermakeslaveworkdir(std::int32_t i, std::string& errmes) {
  const std::string dir = trim(slaveworkdir(i));
  const bool existed = platform::path_exists(dir);
  ovmkdir(dir, errmes);
  if (failed(errmes)) return peret("MasterMakeSlaveWorkDir", errmes);
  // A directory that was there already is used but never removed by this run.
  if (!existed) slaveworkdirmade(i) = 1;
}

void masterdeleteslaveworkfiles(std::int32_t i) {
  if (slaveworkdirmade(i) == 0) return;
  std::string message;
  if (platform::remove_directory(trim(slaveworkdir(i)), message) == 0) slaveworkdirmade(i) = 0;
}

int writeonerecordfile(std::string_view name, std::string_view record, std::string& errmes) {
  const std::string target = trim(name);
  const std::string temporary = target + ".tmp";
  std::string local;
  std::int32_t unit = 0;
  std::string desc = "MARKER";
  ovuni2("new", unit, desc, local);
  if (failed(local)) return 1;
  std::int32_t opened = 0;
  opflpn(unit, temporary, "new", "formatted", opened, local);
  if (failed(local) || opened == 0) {
    std::string e;
    ovunit("end", unit, e);
    return 1;
  }
  std::string iomsg;
  const int w = platform::unit_write_line(unit, record, iomsg);
  if (w != 0) {
    ovwerr(unit, w, iomsg, errmes);
    std::string e;
    clseq(unit, "delete", e);
    ovunit("end", unit, e);
    return 2;
  }
  clseq(unit, "keep", local);
  ovunit("end", unit, local);
  std::string message;
  if (failed(local) || platform::rename_path(temporary, target, message) != 0) {
    std::string e;
    ovd1fl(temporary, 0, e);
    return 1;
  }
  return 0;
}

void writeslaverunningfile(std::string& errmes) {
  const int r = writeonerecordfile(thisslaverunningfile, "Running", errmes);
  if (r == 1) return raise_error("WriteSlaveRunningFile", "E-Could not open Servant Running file",
                                 errmes);
  if (r == 2) return peret("WriteSlaveRunningFile", errmes);
}

void writeslavefinishedfile(std::string& errmes) {
  // Called on the fatal exit too: an earlier failure in errmes is kept.
  const bool earlier = failed(errmes);
  std::string own;
  const int r = writeonerecordfile(thisslavefinishedfile, "Finished", earlier ? own : errmes);
  if (r == 1 && !earlier)
    return raise_error("WriteSlaveFinishFile", "E-Could not open Servant Finished file", errmes);
  if (r == 2 && !earlier) return peret("WriteSlaveFinishFile", errmes);
}

void isslavejobrunning(std::int32_t i, std::int32_t& running, std::string& errmes) {
  running = exists(slaverunningfile(i), errmes) ? 1 : 0;
  if (failed(errmes)) return peret("IsSlaveJobRunning", errmes);
}

void ovisslavejobfinished(std::int32_t i, std::int32_t& finished, std::string& errmes) {
  finished = 0;
  const bool marker = exists(slavefinishedfile(i), errmes);
  if (failed(errmes)) return peret("OVIsSlaveJobFinished", errmes);
  // Debug option 143: a servant is finished when its job is done, not when its marker file exists.
  if (kgdebg::DEBG(143) == 0) {
    finished = marker ? 1 : 0;
    return;
  }
  // Under the option the ended process decides, but one that ended without its marker crashed
  // and has not finished.
  std::int32_t done = 0;
  ovjobs::ovisjobdone(slavethreadhandle(i), slaveprocesshandle(i), 300, done);
  finished = (done == 1 && marker) ? 1 : 0;
}

}  // namespace mslave
