#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "Widgets.h"

namespace tavelo::qt {

namespace {

// A hint shows as soon as the pointer rests on a control (it stays six seconds: each control's
// hint duration).
class TaveloStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

bool LoadQtFrench(QApplication& app) {
  // The program speaks French whatever the desktop's language: Qt's own dialogs, questions and
  // buttons too, and the dates and numbers they show.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_fr"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

void SetUpApplication(QApplication& app) {
  LoadQtFrench(app);
  QCoreApplication::setOrganizationName(QStringLiteral("Tavelo"));
  QCoreApplication::setApplicationName(QStringLiteral("Tavelo"));
  QCoreApplication::setApplicationVersion(QStringLiteral("2.2"));
  app.setStyle(new TaveloStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  // The desktop's icon theme, else the program's own copy of the icon.
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("tavelo"), QIcon(DataPicture("tavelo.png"))));
#ifdef TAVELO_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(TAVELO_APP_ID));
#endif
}

}  // namespace tavelo::qt
