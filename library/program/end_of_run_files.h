// What the end-of-run report is told of the memory work files and of a master's servants, on
// every end of a run: note_end_of_run_files.
#pragma once

// Hands the use flags, units and open flags of the memory work files, the condensation work
// file's name and the master's servant calculations to the end-of-run report (kgendfiles).
void note_end_of_run_files();
