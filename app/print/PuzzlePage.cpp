/*
 * Draws puzzle boards with a QPainter onto a paged device such as a printer or PDF writer.
 * DrawPages splits each page into a grid of equal areas, starts a new page every perPage boards,
 * writes the title at the top of each page, and hands each area to DrawGrid. DrawGrid fits a
 * square 16 x 16 grid between an optional heading and caption, then draws the values and grid
 * lines. SetUpA4 only sets the device's page layout. DrawPages expects the painter to be active on
 * the device already.
 */
#include "PuzzlePage.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>

namespace tavelo::print {

namespace {

// Passes the size explicitly, so the conversion does not stop at the first zero byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The fonts are embedded in the PDF (as a subset): any sans-serif the machine has.
QFont PageFont(double pixelSize, bool bold) {
  // If this family is missing, the SansSerif style hint lets Qt choose another sans-serif font.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Truncates to whole pixels and never goes below 1: a size of 0.4 becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
  font.setBold(bold);
  return font;
}

}  // namespace

void DrawGrid(QPainter& painter, const QRectF& area, const PrintPage& grid) {
  // Room is reserved only for text that is present: 7% of the height for the heading and 5% for
  // the caption.
  const double headingHeight = grid.heading.empty() ? 0 : area.height() * 0.07;
  const double captionHeight = grid.caption.empty() ? 0 : area.height() * 0.05;
  // The grid is the largest square that fits. For an area of 400 x 600 with both texts, the height
  // left is 600 - 42 - 30 = 528, so the side is 400.
  const double side = std::min(area.width(), area.height() - headingHeight - captionHeight);
  const double left = area.left() + (area.width() - side) / 2;
  const double top = area.top() + headingHeight;
  const double cell = side / 16;
  painter.save();
  painter.setPen(Qt::black);
  if (!grid.heading.empty()) {
    painter.setFont(PageFont(std::min(headingHeight * 0.55, cell * 0.8), true));
    painter.drawText(QRectF(left, area.top(), side, headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(grid.heading));
  }
  const QFont given = PageFont(cell * 0.6, true);
  const QFont found = PageFont(cell * 0.6, false);
  for (int i = 0; i < 256; ++i) {
    // A cell with a given is still drawn bold and black even when values also holds a character
    // for it. Cells with neither are left blank.
    const char value = grid.values[i] ? grid.values[i] : grid.givens[i];
    if (!value) continue;
    const bool isGiven = grid.givens[i] != 0;
    painter.setFont(isGiven ? given : found);
    painter.setPen(isGiven ? QColor(Qt::black) : QColor(0, 60, 170));
    // Index i maps to column i % 16 and row i / 16: cell 17 sits in column 1, row 1.
    painter.drawText(QRectF(left + (i % 16) * cell, top + (i / 16) * cell, cell, cell),
                     Qt::AlignCenter, QString(QLatin1Char(value)));
  }
  for (int k = 0; k <= 16; ++k) {
    QPen pen(Qt::black);
    pen.setWidthF(k % 4 == 0 ? side * 0.005 : side * 0.0012);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(left + k * cell, top), QPointF(left + k * cell, top + side));
    painter.drawLine(QPointF(left, top + k * cell), QPointF(left + side, top + k * cell));
  }
  if (!grid.caption.empty()) {
    painter.setPen(Qt::darkGray);
    painter.setFont(PageFont(std::min(captionHeight * 0.5, cell * 0.5), false));
    painter.drawText(QRectF(left, top + side, side, captionHeight), Qt::AlignRight | Qt::AlignVCenter,
                     Q(grid.caption));
  }
  painter.restore();
}

void DrawPages(QPagedPaintDevice& device, QPainter& painter, const std::vector<PrintPage>& grids,
               int perPage, const std::string& title) {
  // perPage 1 gives 1 x 1, 2 gives 1 column of 2, 4 gives 2 x 2, and 6 gives 2 columns of 3.
  const int cols = perPage >= 4 ? 2 : 1;
  const int rows = perPage == 1 ? 1 : perPage == 6 ? 3 : 2;
  const QRectF page(0, 0, device.width(), device.height());
  const double titleHeight = title.empty() ? 0 : page.height() * 0.04;
  const double gap = page.width() * 0.04;
  const double w = (page.width() - gap * (cols - 1)) / cols;
  const double h = (page.height() - titleHeight - gap * (rows - 1)) / rows;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    // A slot of 0 begins a page. The first page is the device's current one, so newPage is called
    // only from the second page on.
    const int slot = static_cast<int>(i % static_cast<std::size_t>(perPage));
    if (slot == 0) {
      if (i > 0) device.newPage();
      if (!title.empty()) {
        painter.setPen(Qt::black);
        painter.setFont(PageFont(titleHeight * 0.6, true));
        painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                         Q(title));
      }
    }
    // Slots fill row by row. With 4 per page, slot 3 lands in column 1, row 1.
    const QRectF area(page.left() + (slot % cols) * (w + gap),
                      page.top() + titleHeight + (slot / cols) * (h + gap), w, h);
    DrawGrid(painter, area, grids[i]);
  }
}

void SetUpA4(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}

}  // namespace tavelo::print
