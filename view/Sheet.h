#pragma once
#include <string>
#include <vector>

namespace tavelo {

// A page of figures for the player to read (the statistics): a title, a line under it, then
// sections, each with a heading, lines of text and a table.
struct Sheet {
  struct Section {
    std::string heading;
    std::vector<std::string> lines;
    std::vector<std::string> columns;  // the table's heading; none: no table
    std::vector<std::vector<std::string>> rows;
    friend bool operator==(const Section&, const Section&) = default;
  };
  std::string title;
  std::string intro;
  std::vector<Section> sections;
  friend bool operator==(const Sheet&, const Sheet&) = default;
};

}  // namespace tavelo
