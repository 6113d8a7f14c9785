// The build-time writer of the manual-reference table and of ovmanual.htm: read_table,
// write_source, write_index.
#pragma once

#include <string>
#include <vector>

namespace manual_gen {

// One row of the table: its number, topic identifier, section number and title.
struct Row {
  long number = 0;
  std::string id, sec, title;
};

// The table's date (yyyymmdd), its row count and the rows it fills, in order.
struct Table {
  long date = 0;
  long count = 0;
  std::vector<Row> rows;
};

// Reads and checks the data file; a data file that is not sound ends the program with a message
// naming its line, before anything is written.
Table read_table(const std::string& name);
// The C++ source of the built-in table.
void write_source(const Table& t, const std::string& name);
// The local manual index: the readable topic list and the fixed-format index block.
void write_index(const Table& t, const std::string& name);

}  // namespace manual_gen
