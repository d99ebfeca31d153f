#pragma once
// Puzzle pages drawn with QPainter, for the printer, the PDF export and the booklets of the
// command line: one drawing for all three.

#include <string>
#include <vector>

#include "view/Screen.h"

class QPainter;
class QPagedPaintDevice;
class QRectF;

namespace tavelo::print {

// One board in its area: the heading above, the grid as large as fits, the caption below;
// givens in bold black, other values in blue.
void DrawGrid(QPainter& painter, const QRectF& area, const PrintPage& grid);

// Pages of `perPage` boards each (1, 2, 4 or 6: one, one above the other, two by two, two by
// three), the title at the top of every page. The painter is active on the device; the first
// board goes on the current page, and new pages are started as needed.
void DrawPages(QPagedPaintDevice& device, QPainter& painter, const std::vector<PrintPage>& grids,
               int perPage, const std::string& title);

// A4 portrait, margins of 12 mm, the document's title and creator.
void SetUpA4(QPagedPaintDevice& device);

}  // namespace tavelo::print
