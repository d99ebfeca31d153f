// The window's dialogs: boxes, files, lists, printing, the clipboard, the program's own page
// viewer and the settings.
#include "Dialogs.h"

#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "PageViewer.h"
#include "SettingsDialog.h"
#include "WindowParts.h"
#include "files/SettingsForm.h"
#include "app/print/PuzzlePage.h"

namespace tavelo::qt {

namespace {

// The file list in the program's language: QFileSystemModel writes sizes and dates in the
// desktop's language (QLocale::system()), whatever the program's.
class FrenchFileList final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
      const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
      const QModelIndex source = mapToSource(index);
      if (files && source.isValid()) {
        if (index.column() == 3)
          return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (!files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Room in a title bar beside the title: up to four buttons (a menu, minimise, maximise,
// close), the frame's margins, and a little air.
constexpr int kTitleBarRoom = 4 * 24 + 2 * 16 + 24;

// A box at least as wide as its title needs in the frame the desktop draws (a window manager
// cuts a title it has no room for to "T…"). QMessageBox sets its own size when shown; an
// empty item of that width in its layout is what it cannot go under.
void LeaveRoomForTheTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont bold = box.font();
  bold.setBold(true);
  const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

WindowDialogs::WindowDialogs(QWidget& window, std::function<bool()> closing,
                             std::function<void(const std::string&)> outsideLink)
    : window_(window), closing_(std::move(closing)), outsideLink_(std::move(outsideLink)) {}

void WindowDialogs::showMessage(std::string_view text) {
  if (closing_()) return;  // the player asked to close: no box holds the window open
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavelo"), Q(text), QMessageBox::Ok,
                  &window_);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // an address given to copy
  LeaveRoomForTheTitle(box);
  box.exec();
}

void WindowDialogs::showHtmlPage(std::string_view file) {
  // A window of its own beside the board, gone with the main window.
  if (!pageViewer_) pageViewer_ = new PageViewer(&window_, outsideLink_);
  pageViewer_->showPage(Q(file));
}

bool WindowDialogs::askYesNo(std::string_view text, std::string_view caption) {
  if (closing_()) return false;
  QMessageBox box(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No,
                  &window_);
  LeaveRoomForTheTitle(box);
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
  // Qt's own dialog, in French whatever the desktop's language (the desktop's would speak its
  // own), with sizes and dates written the French way.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new FrenchFileList(&dialog));
  // Room for the French column titles and dates ("Dernière modification").
  QSize size = dialog.sizeHint().expandedTo(QSize(760, 460));
  if (const QScreen* screen = window_.screen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(size);
  if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const QFontMetrics metrics(list->font());
    const QString widest = std::max(
        list->model()->headerData(3, Qt::Horizontal).toString(),
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
        [&](const QString& a, const QString& b) {
          return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    list->header()->resizeSection(3, metrics.horizontalAdvance(widest) + 32);
  }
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
  // As wide as its longest line (a grid's level and rating make long ones), within the screen.
  const QMargins margins = layout->contentsMargins();
  const int lines = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                    list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 8;
  int width = std::max(420, lines + margins.left() + margins.right());
  if (const QScreen* screen = window_.screen())
    width = std::min(width, screen->availableGeometry().width() * 9 / 10);
  dialog.resize(width, 320);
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
