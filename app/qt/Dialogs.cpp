// The window's dialogs: boxes, files, lists, printing, the clipboard, the program's own page
// viewer and the settings.
#include "Dialogs.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "SettingsDialog.h"
#include "WindowParts.h"
#include "files/SettingsForm.h"
#include "app/print/PuzzlePage.h"

namespace tavelo::qt {

WindowDialogs::WindowDialogs(QWidget& window, std::function<bool()> closing,
                             std::function<void(const std::string&)> outsideLink)
    : window_(window), closing_(std::move(closing)), outsideLink_(std::move(outsideLink)) {}

void WindowDialogs::showMessage(std::string_view text) {
  if (closing_()) return;  // the player asked to close: no box holds the window open
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavelo"), Q(text), QMessageBox::Ok,
                  &window_);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // an address given to copy
  box.exec();
}

void WindowDialogs::showHtmlPage(std::string_view file) {
  if (!pageViewer_) {
    // A window of its own beside the board, gone with the main window.
    pageViewer_ = new QTextBrowser(&window_);
    pageViewer_->setWindowFlag(Qt::Window);
    pageViewer_->setWindowTitle(QStringLiteral("Mode d'emploi - Tavelo"));
    pageViewer_->resize(820, 640);
    pageViewer_->setOpenLinks(false);
    // Named after the page it shows (the guide, the contact page).
    QObject::connect(pageViewer_, &QTextBrowser::sourceChanged, pageViewer_, [this] {
      const QString title = pageViewer_->documentTitle();
      pageViewer_->setWindowTitle(title.isEmpty() ? QStringLiteral("Mode d'emploi - Tavelo")
                                                  : title);
    });
    auto follow = [this](const QUrl& link) {
      const QUrl target = pageViewer_->source().resolved(link);
      if (target.isLocalFile()) {
        // The guide's own parts and the pages beside it, pictures included.
        pageViewer_->setSource(target);
      } else {
        outsideLink_(S(target.toString()));
      }
    };
    QObject::connect(pageViewer_, &QTextBrowser::anchorClicked, pageViewer_, follow);
  }
  pageViewer_->setSource(QUrl::fromLocalFile(Q(file)));
  pageViewer_->show();
  pageViewer_->raise();
  pageViewer_->activateWindow();
}

bool WindowDialogs::askYesNo(std::string_view text, std::string_view caption) {
  if (closing_()) return false;
  QMessageBox box(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No,
                  &window_);
  return box.exec() == QMessageBox::Yes;
}

QString WindowDialogs::QtFilter(std::string_view filter) {
  // "Name|pattern|Name|pattern" gives "Name (pattern);;Name (pattern)".
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(
        parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> WindowDialogs::askFileName(std::string_view filter, bool save) {
  if (closing_()) return std::nullopt;
  // The dialogs open in the folder used last, kept between runs.
  QSettings settings(QStringLiteral("Tavelo"), QStringLiteral("Tavelo"));
  // A folder deleted or unmounted since then gives way to the nearest one still there.
  QString folder = settings.value(QStringLiteral("dossier")).toString();
  while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).absolutePath();
    folder = parent == folder ? QString() : parent;
  }
  QFileDialog dialog(&window_, QString(), folder, QtFilter(filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  settings.setValue(QStringLiteral("dossier"), QFileInfo(path).absolutePath());
  return QFile::encodeName(path).toStdString();
}

std::optional<int> WindowDialogs::askChoice(std::string_view title, std::string_view prompt,
                                            const std::vector<std::string>& items) {
  if (closing_()) return std::nullopt;
  QDialog dialog(&window_);
  dialog.setObjectName(QStringLiteral("choix"));
  dialog.setWindowTitle(Q(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(Q(prompt), &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  for (const std::string& item : items) list->addItem(Q(item));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  dialog.resize(420, 320);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

bool WindowDialogs::printPage(const PrintPage& page, const std::string& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  print::SetUpA4(printer);
  printer.setDocName(QStringLiteral("Tavelo"));
  printer.setCreator(QStringLiteral("Tavelo"));
  if (pdfPath.empty()) {
    QPrintDialog dialog(&printer, &window_);
    dialog.setWindowTitle(QStringLiteral("Imprimer la grille"));
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdfPath)));
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  print::DrawPages(printer, painter, {page}, 1, "");
  return painter.end();
}

std::string WindowDialogs::clipboardText() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void WindowDialogs::setClipboard(std::string_view text, std::string_view preformatted) {
  auto* data = new QMimeData;
  data->setText(Q(text));
  if (!preformatted.empty())
    data->setHtml(QStringLiteral("<pre>%1</pre>").arg(Q(preformatted).toHtmlEscaped()));
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<Preferences> WindowDialogs::editSettings(const Preferences& shown,
                                                      std::string_view reason, bool atSite) {
  SettingsForm form = FormOf(ReadSettingsFile());
  form.prefs = shown;  // what the window shows now, the zoom included
  const QString why = Q(reason).trimmed();
  SettingsDialog dialog(form, why, &window_);
  // Opened for the site: its field first.
  if (atSite) dialog.focusField(SettingsField::Site);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.form().prefs;
}

}  // namespace tavelo::qt
