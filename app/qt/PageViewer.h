#pragma once
#include <QString>
#include <QTextBrowser>
#include <functional>
#include <string>

namespace tavelo::qt {

// The program's own page viewer, for the guide and the pages beside it when no browser opens
// them: a window of its own, on the screen whole, that follows the pages' links (an outside
// address goes to `outsideLink`). Qt's HTML is a small part of a browser's: the pages' figures
// are made blocks of their own, a picture wider than the window is shown at the window's width,
// and a link to a picture shows that picture on a page of its own with a way back.
class PageViewer final : public QTextBrowser {
 public:
  PageViewer(QWidget* parent, std::function<void(const std::string&)> outsideLink);

  // Shows a page (a local file), the window raised.
  void showPage(const QString& file);

  // A page's HTML as the viewer shows it: figures, their captions and the page's sections made
  // the blocks Qt knows.
  static QString ForTheViewer(const QString& html);

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void follow(const QUrl& link);
  // Every picture at its own width, or the window's when it is wider.
  void fitPictures();
  // The window, frame included, inside the screen's free area.
  void keepOnScreen();

  std::function<void(const std::string&)> outsideLink_;
  int fittedWidth_ = -1;
  bool placed_ = false;  // put on the screen whole since it was last shown
};

}  // namespace tavelo::qt
