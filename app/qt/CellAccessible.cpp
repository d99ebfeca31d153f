/*
 * Gives screen readers access to the board and the window's controls. A factory installed with
 * QAccessible wraps each CellWidget in CellAccessible, which reads the cell's name and value from
 * the program state through the owning MainWindow. MakeAccessible also names controls that have no
 * useful caption and links some labels to their combo boxes. SwitchPane moves focus between the
 * board and the front tab. CellShownChanged sends a name-change event whenever a cell's display
 * changes.
 */
#include "CellAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>

#include "CellWidget.h"
#include "MainWindow.h"
#include "board/BoardView.h"
#include "board/PencilMarks.h"

namespace tavelo::qt {

namespace {

// Reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

class CellAccessible final : public QAccessibleWidget {
 public:
  explicit CellAccessible(CellWidget* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

  QString text(QAccessible::Text t) const override {
    const auto& cell = static_cast<const CellWidget&>(*widget());
    // If the cell is not yet inside a MainWindow, Name and Value fall back to the base class's
    // text.
    auto* window = dynamic_cast<MainWindow*>(cell.window());
    switch (t) {
      case QAccessible::Name:
        if (!window) break;
        return Q(CellSpokenText(window->program(), cell.index()));
      case QAccessible::Value:
        if (!window) break;
        return Q(CellContentText(window->program(), cell.index()));
      case QAccessible::Description:
        // Collapses line breaks and runs of spaces so the hint is read as one line.
        return Q(CellHint(cell.index())).simplified();
      default:
        break;
    }
    return QAccessibleWidget::text(t);
  }
};

// Returning null for any other object lets Qt fall back to its other factories.
QAccessibleInterface* CellFactory(const QString&, QObject* object) {
  if (auto* cell = dynamic_cast<CellWidget*>(object)) return new CellAccessible(cell);
  return nullptr;
}

// Controls whose caption says nothing, or that show a picture.
struct ControlName {
  Ctl control;
  const char* name;
};
// Controls that this window does not provide are skipped when the names are applied.
constexpr ControlName kNames[] = {
    {Ctl::Efface, "Nouvelle grille"},
    {Ctl::Ouvre, "Charger une grille"},
    {Ctl::Sauve, "Enregistrer l'état de la grille"},
    {Ctl::SpeedButton1, "Mode d'emploi"},
    {Ctl::Annuler, "Annuler"},
    {Ctl::Retablir, "Rétablir"},
    {Ctl::Indice, "Indice"},
    {Ctl::Label2, "Envoyer un petit mot"},
    {Ctl::Choix, "Mode"},
    {Ctl::CC, "Voir les"},
    {Ctl::Image2, "Page de remerciements"},
    {Ctl::Image3, "Image"},
    {Ctl::Fond, "Grille"},
    {Ctl::Memo, "Explications"},
    {Ctl::SiteLogo, "Télécharger une grille"},
    {Ctl::Niveau, "Niveau de difficulté"},
    {Ctl::Numero, "Dernières grilles téléchargées"},
    {Ctl::Symetrie, "Symétrie"},
    {Ctl::Depart, "Départ du chronomètre"},
    {Ctl::Temps, "Chronomètre"},
};

}  // namespace

void MakeAccessible(MainWindow& window) {
  // The static initialiser runs only once per process, so calling this for several windows
  // installs the factory once.
  static const bool installed = [] {
    QAccessible::installFactory(CellFactory);
    return true;
  }();
  (void)installed;
  for (const ControlName& n : kNames)
    if (QWidget* w = window.widget(n.control)) w->setAccessibleName(QString::fromUtf8(n.name));
  // A combo box speaks its current item: its caption beside it names it.
  for (auto* label : window.findChildren<QLabel*>()) {
    // Labels are matched on their exact caption. The buddy is what makes a reader name the combo
    // box after its label.
    if (label->text() == QStringLiteral("Voir les")) label->setBuddy(window.widget(Ctl::CC));
    if (label->text() == QString::fromUtf8("Niveau de difficulté"))
      label->setBuddy(window.widget(Ctl::Niveau));
    if (label->text() == QString::fromUtf8("Dernières grilles téléchargées"))
      label->setBuddy(window.widget(Ctl::Numero));
  }
}

void SwitchPane(MainWindow& window) {
  QWidget* focus = QApplication::focusWidget();
  // The cells are children of the frame, so this tests whether focus is on the board.
  if (focus && window.widget(Ctl::Fond)->isAncestorOf(focus)) {
    // To the tabs: the first control of the page in front that takes the focus.
    QWidget* page = window.menu()->currentWidget();
    // The first child in findChildren order that takes tab focus and is visible and enabled
    // receives the focus.
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled()) {
        w->setFocus(Qt::ShortcutFocusReason);
        return;
      }
    }
    // If no such control exists, the tab bar itself gets the focus.
    window.menu()->tabBar()->setFocus(Qt::ShortcutFocusReason);
  } else {
    // A CurrentCell outside 0 to kCells - 1, such as -1, sends focus to cell 0.
    const int current = window.program().state.CurrentCell;
    window.cell(current >= 0 && current < kCells ? current : 0)->setFocus();
  }
}

void CellShownChanged(CellWidget& cell) {
  // When no assistive tool is listening, the event is not built at all.
  if (!QAccessible::isActive()) return;
  QAccessibleEvent name(&cell, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
}

}  // namespace tavelo::qt
