#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QTranslator>

#include "Theme.h"
#include "Widgets.h"

namespace tavelo::qt {

namespace {

// A hint shows as soon as the pointer rests on a control (it stays six seconds: each control's
// hint duration). The boxes and round buttons are drawn here, outline and mark at 3:1 at least
// against what is behind them: the style's own derive their outline from the window's colour,
// faint on the cream panels and near black on dark grey, the mode chosen out of sight.
class TaveloStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) {
      drawIndicator(element == PE_IndicatorRadioButton, *option, *painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  static void drawIndicator(bool round, const QStyleOption& option, QPainter& painter) {
    const bool enabled = option.state & State_Enabled;
    const bool dark = DarkTheme();
    const QColor outline = !enabled ? QColor(140, 140, 144)
                           : dark   ? QColor(200, 200, 206)
                                    : QColor(105, 105, 110);
    const QColor mark = !enabled ? QColor(140, 140, 144)
                        : dark   ? QColor(150, 190, 255)
                                 : QColor(0, 80, 190);
    const QColor fill = dark ? option.palette.color(QPalette::Base) : QColor(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal pen = std::max<qreal>(1.0, option.rect.height() / 11.0);
    const QRectF box = QRectF(option.rect).adjusted(pen / 2 + 0.5, pen / 2 + 0.5, -pen / 2 - 0.5,
                                                     -pen / 2 - 0.5);
    painter.setPen(QPen(outline, pen));
    painter.setBrush(fill);
    if (round) {
      painter.drawEllipse(box);
      if (option.state & State_On) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        const qreal r = box.width() * 0.27;
        painter.drawEllipse(box.center(), r, r);
      }
    } else {
      painter.drawRoundedRect(box, pen, pen);
      if (option.state & (State_On | State_NoChange)) {
        painter.setPen(QPen(mark, pen * 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QRectF in = box.adjusted(box.width() * 0.22, box.height() * 0.22,
                                       -box.width() * 0.22, -box.height() * 0.22);
        if (option.state & State_NoChange) {
          painter.drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y()));
        } else {
          QPainterPath tick;
          tick.moveTo(in.left(), in.center().y());
          tick.lineTo(in.left() + in.width() * 0.38, in.bottom());
          tick.lineTo(in.right(), in.top());
          painter.drawPath(tick);
        }
      }
    }
    painter.restore();
  }
};

// Qt 6 asks for some words of its file dialog under names its French catalogue (the one Debian
// 12 ships, written for Qt 5's names) does not know: "Folder", "Drive", "Shortcut" and "Unknown"
// under QAbstractFileIconProvider, which the catalogue has under QFileDialog. This translator
// asks the catalogue under the old name.
class RenamedContexts final : public QTranslator {
 public:
  RenamedContexts(const QTranslator& catalogue, QObject* parent)
      : QTranslator(parent), catalogue_(catalogue) {}
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    return catalogue_.translate("QFileDialog", source, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& catalogue_;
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
  QCoreApplication::installTranslator(new RenamedContexts(*translator, &app));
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
