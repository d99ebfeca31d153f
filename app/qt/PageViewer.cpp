#include "PageViewer.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace tavelo::qt {

namespace {

const QString kDefaultTitle = QStringLiteral("Mode d'emploi - Tavelo");
// The link of a picture's page back to the page it was shown from.
const QUrl kBack(QStringLiteral("tavelo:retour"));
// Where a picture's own size is kept beside its format, once it is known.
constexpr int kOwnWidth = QTextFormat::UserProperty + 1;
constexpr int kOwnHeight = QTextFormat::UserProperty + 2;

bool IsPicture(const QUrl& url) {
  const QString suffix = QFileInfo(url.path()).suffix().toLower();
  return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
         suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif");
}

QImage PictureOf(const QVariant& resource) {
  if (resource.canConvert<QImage>()) return resource.value<QImage>();
  if (resource.canConvert<QPixmap>()) return resource.value<QPixmap>().toImage();
  if (resource.userType() == QMetaType::QByteArray) return QImage::fromData(resource.toByteArray());
  return {};
}

}  // namespace

PageViewer::PageViewer(QWidget* parent, std::function<void(const std::string&)> outsideLink)
    : QTextBrowser(parent), outsideLink_(std::move(outsideLink)) {
  setWindowFlag(Qt::Window);
  setWindowTitle(kDefaultTitle);
  setOpenLinks(false);
  // What the pages' own style gives their figures, which Qt does not know.
  document()->setDefaultStyleSheet(
      QStringLiteral("div.figure { margin-top: 12px; margin-bottom: 4px; text-align: center; }"
                     "p.legende { font-style: italic; text-align: center; margin-bottom: 12px; }"));
  QSize size(820, 640);
  // Room for a frame the desktop has not drawn yet; the window's place is checked once shown.
  if (const QScreen* s = screen())
    size = size.boundedTo(s->availableGeometry().size() - QSize(16, 48));
  resize(size);
  // Named after the page it shows (the guide, the contact page).
  connect(this, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = documentTitle();
    setWindowTitle(title.isEmpty() ? kDefaultTitle : title);
    fittedWidth_ = -1;
    fitPictures();
  });
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
}

void PageViewer::showPage(const QString& file) {
  setSource(QUrl::fromLocalFile(file));
  show();
  raise();
  activateWindow();
}

QString PageViewer::ForTheViewer(const QString& html) {
  QString out = html;
  using RE = QRegularExpression;
  static const RE figure(QStringLiteral("<figure\\b"), RE::CaseInsensitiveOption);
  static const RE figureEnd(QStringLiteral("</figure\\s*>"), RE::CaseInsensitiveOption);
  static const RE caption(QStringLiteral("<figcaption\\b"), RE::CaseInsensitiveOption);
  static const RE captionEnd(QStringLiteral("</figcaption\\s*>"), RE::CaseInsensitiveOption);
  static const RE section(QStringLiteral("<(/?)(?:header|main|nav|footer|section|article)\\b"),
                          RE::CaseInsensitiveOption);
  out.replace(figure, QStringLiteral("<div class=\"figure\""));
  out.replace(figureEnd, QStringLiteral("</div>"));
  out.replace(caption, QStringLiteral("<p class=\"legende\""));
  out.replace(captionEnd, QStringLiteral("</p>"));
  out.replace(section, QStringLiteral("<\\1div"));
  return out;
}

QVariant PageViewer::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::HtmlResource && IsPicture(name)) {
    // A link to a picture: the picture on a page of its own (its bytes are no page).
    const QString file = QFileInfo(name.path()).fileName().toHtmlEscaped();
    return QStringLiteral(
               "<html><head><title>%1 - Tavelo</title></head><body>"
               "<p><a href=\"%2\">Retour</a></p>"
               "<div class=\"figure\"><img src=\"%1\"></div></body></html>")
        .arg(file, kBack.toString());
  }
  QVariant data = QTextBrowser::loadResource(type, name);
  if (type == QTextDocument::HtmlResource && data.userType() == QMetaType::QByteArray)
    return ForTheViewer(QString::fromUtf8(data.toByteArray()));
  return data;
}

void PageViewer::follow(const QUrl& link) {
  if (link == kBack) {
    backward();
    return;
  }
  const QUrl target = source().resolved(link);
  if (target.isLocalFile()) {
    // The guide's own parts and the pages beside it, pictures included.
    setSource(target);
  } else if (outsideLink_) {
    outsideLink_(target.toString().toStdString());
  }
}

void PageViewer::fitPictures() {
  QTextDocument* doc = document();
  const int available = viewport()->width() - 2 * static_cast<int>(doc->documentMargin()) - 8;
  if (available <= 0 || available == fittedWidth_) return;
  fittedWidth_ = available;
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  std::vector<Picture> pictures;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().isImageFormat())
        pictures.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
  QTextCursor cursor(doc);
  for (Picture& p : pictures) {
    QTextImageFormat& image = p.format;
    if (!image.hasProperty(kOwnWidth)) {
      // The size the page asks for, else the picture's own.
      QSizeF own(image.width(), image.height());
      if (own.width() <= 0 || own.height() <= 0) {
        QImage picture = PictureOf(doc->resource(QTextDocument::ImageResource, QUrl(image.name())));
        if (picture.isNull())
          picture = PictureOf(
              doc->resource(QTextDocument::ImageResource, source().resolved(QUrl(image.name()))));
        if (picture.isNull() || picture.width() <= 0) continue;
        if (own.width() > 0) {
          own.setHeight(picture.height() * own.width() / picture.width());
        } else {
          own = picture.size();
        }
      }
      image.setProperty(kOwnWidth, own.width());
      image.setProperty(kOwnHeight, own.height());
    }
    const double ownWidth = image.doubleProperty(kOwnWidth);
    const double width = std::min<double>(ownWidth, available);
    image.setWidth(width);
    image.setHeight(image.doubleProperty(kOwnHeight) * width / ownWidth);
    cursor.setPosition(p.position);
    cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(image);
  }
  // Qt lays out again only around what changed, and loses the text between the tables that
  // follow: the whole page is laid out again.
  if (!pictures.empty()) doc->markContentsDirty(0, doc->characterCount());
}

void PageViewer::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  fitPictures();
}

void PageViewer::showEvent(QShowEvent* event) {
  QTextBrowser::showEvent(event);
  placed_ = false;
  if (QWindow* handle = windowHandle()) {
    handle->removeEventFilter(this);
    handle->installEventFilter(this);
    if (handle->isExposed()) {
      placed_ = true;
      keepOnScreen();
    }
  }
}

bool PageViewer::eventFilter(QObject* watched, QEvent* event) {
  // Once the desktop has placed the window and drawn its frame.
  if (!placed_ && watched == windowHandle() && event->type() == QEvent::Expose &&
      windowHandle()->isExposed()) {
    placed_ = true;
    keepOnScreen();
  }
  return QTextBrowser::eventFilter(watched, event);
}

void PageViewer::keepOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect room = s->availableGeometry();
  const QRect frame = frameGeometry();
  const QSize margins = frame.size() - size();
  const QSize inside = size().boundedTo(room.size() - margins);
  if (inside != size()) resize(inside);
  const QSize outer = inside + margins;
  const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - outer.width()));
  const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - outer.height()));
  if (QPoint(x, y) != frame.topLeft()) move(x, y);
}

}  // namespace tavelo::qt
