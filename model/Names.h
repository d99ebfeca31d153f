#pragma once
#include <string>

#include "Grid.h"

namespace tavelo {

// How the program's texts name the places of the board, numbered from 1: a column "C5", a row
// "L12", a region "R3", a cell "C5 L12" (column first). The few texts worded otherwise (the
// cell's hint, "C3L5" in the generator's announcements, "en région 3") keep their own form.
inline std::string ColumnName(int column) { return "C" + std::to_string(column + 1); }
inline std::string RowName(int row) { return "L" + std::to_string(row + 1); }
// `region` counts from 0, like the units of UnitCell.
inline std::string RegionName(int region) { return "R" + std::to_string(region + 1); }
inline std::string UnitName(UnitKind kind, int unit) {
  switch (kind) {
    case UnitKind::Row: return RowName(unit);
    case UnitKind::Column: return ColumnName(unit);
    case UnitKind::Region: return RegionName(unit);
  }
  return {};
}
inline std::string CellName(const Cell& c) { return ColumnName(c.column) + " " + RowName(c.row); }

}  // namespace tavelo
