#pragma once
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PageViewer.h"
#include "model/Preferences.h"
#include "view/Screen.h"

class QWidget;

namespace tavelo::qt {

// The window's dialogs: its boxes, the file dialogs, a list to choose from, printing, the
// clipboard, the program's own page viewer and the settings. Each opens over the window.
class WindowDialogs {
 public:
  // `closing` says the player asked to close the window: no box then holds it open.
  // `outsideLink` opens an address of the page viewer that is no page of the guide.
  WindowDialogs(QWidget& window, std::function<bool()> closing,
                std::function<void(const std::string&)> outsideLink);

  void showMessage(std::string_view text);
  bool askYesNo(std::string_view text, std::string_view caption);
  std::optional<std::string> askFileName(std::string_view filter, bool save);
  std::optional<int> askChoice(std::string_view title, std::string_view prompt,
                               const std::vector<std::string>& items);
  bool printPage(const PrintPage& page, const std::string& pdfPath);
  std::string clipboardText() const;
  void setClipboard(std::string_view text, std::string_view preformatted);
  void showHtmlPage(std::string_view file);
  // The program's own page viewer, once it has been shown.
  QTextBrowser* pageViewer() const { return pageViewer_; }
  // "Réglages" over these preferences: what was saved, nullopt when cancelled. Opened by a
  // download without a site: `reason` above the fields, the site's field first.
  std::optional<Preferences> editSettings(const Preferences& shown, std::string_view reason,
                                          bool atSite);

  // "Tavelo|*tvl16" as Qt writes a filter: "Tavelo (*tvl16)".
  static QString QtFilter(std::string_view filter);

 private:
  QWidget& window_;
  std::function<bool()> closing_;
  std::function<void(const std::string&)> outsideLink_;
  QPointer<PageViewer> pageViewer_;
};

}  // namespace tavelo::qt
