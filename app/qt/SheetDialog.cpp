/*
 * Shows a Sheet in a modal dialog. SheetHtml turns the sheet's intro, headed sections, lines and
 * optional table into escaped HTML for a QTextBrowser. ShowSheetDialog returns once the player
 * closes the dialog.
 */
#include "SheetDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "WindowParts.h"

namespace tavelo::qt {

namespace {

QString Html(const std::string& text) {
  // Every text of the sheet is escaped, so a < or & in a figure shows as itself instead of being
  // read as markup.
  return Q(text).toHtmlEscaped();
}

QString SheetHtml(const Sheet& sheet) {
  QString html;
  if (!sheet.intro.empty()) html += QStringLiteral("<p>%1</p>").arg(Html(sheet.intro));
  for (const Sheet::Section& section : sheet.sections) {
    html += QStringLiteral("<h3>%1</h3>").arg(Html(section.heading));
    for (const std::string& line : section.lines) html += Html(line) + QStringLiteral("<br>");
    // A section with no columns or no rows gets only its heading and lines, with no empty table.
    if (section.columns.empty() || section.rows.empty()) continue;
    html += QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
        "style=\"margin-top: 6px; border-collapse: collapse\"><tr>");
    for (const std::string& column : section.columns)
      html += QStringLiteral("<th>%1</th>").arg(Html(column));
    html += QStringLiteral("</tr>");
    for (const auto& row : section.rows) {
      html += QStringLiteral("<tr>");
      // The first cell of each row stays left-aligned as the row's label and the others are
      // centred; each row is written with as many cells as it has.
      for (std::size_t k = 0; k < row.size(); ++k)
        html += QString::fromLatin1(k == 0 ? "<td>%1</td>" : "<td align=\"center\">%1</td>")
                    .arg(Html(row[k]));
      html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
  }
  return html;
}

}  // namespace

void ShowSheetDialog(QWidget& window, const Sheet& sheet) {
  QDialog dialog(&window);
  dialog.setObjectName(QStringLiteral("sheet"));
  dialog.setWindowTitle(Q(sheet.title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QTextBrowser(&dialog);
  text->setObjectName(QStringLiteral("sheetText"));
  text->setHtml(SheetHtml(sheet));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
  // The Close button has the reject role, and Escape also rejects, so both end exec().
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(620, 520);
  // exec() blocks until the dialog closes; the dialog lives on the stack, and its child widgets go
  // with it on return.
  dialog.exec();
}

}  // namespace tavelo::qt
