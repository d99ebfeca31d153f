/*
 * Builds the "Réglages" form from a SettingsForm, reads it back into one, and on OK checks and
 * saves only what changed. The constructor fills each widget from the form it is given. form()
 * starts from the kept copy shown_ and overwrites only what the widgets hold. accept() compares
 * the two through CheckSettingsChanges before anything is written, and on a refusal the dialog
 * stays open on the field at fault.
 */
#include "SettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavelo::qt {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The theme's items, in the order of Preferences::Theme.
const char* const kThemeItems[] = {"Comme le bureau", "Clair", "Sombre"};

}  // namespace

SettingsDialog::SettingsDialog(const SettingsForm& form, const QString& reason, QWidget* parent)
    : QDialog(parent), shown_(form) {
  setObjectName(QStringLiteral("reglages"));
  setWindowTitle(QString::fromUtf8("Réglages"));
  auto* layout = new QVBoxLayout(this);
  if (!reason.isEmpty()) {
    auto* why = new QLabel(reason, this);
    why->setObjectName(QStringLiteral("raison"));
    why->setWordWrap(true);
    // The reason can be selected with the mouse, so it can be copied.
    why->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = why->font();
    bold.setBold(true);
    why->setFont(bold);
    layout->addWidget(why);
  }
  auto* fields = new QFormLayout;
  // Each line edit gets an object name, and its placeholder shows while the field is empty.
  auto edit = [&](const char* name, const std::string& value, const char* placeholder) {
    auto* e = new QLineEdit(Q(value), this);
    e->setObjectName(QString::fromLatin1(name));
    e->setPlaceholderText(QString::fromUtf8(placeholder));
    return e;
  };
  site_ = edit("site", form.site, "https://nom.du.site");
  site_->setMinimumWidth(280);
  thanks_ = edit("thanks", form.thanks, "https://nom.du.site/merci");
  // The timeouts stay text here, as the form holds them; whether they are numbers is left to
  // CheckSettingsChanges.
  connectTimeout_ = edit("connect_timeout", form.connectTimeout, "10");
  timeout_ = edit("timeout", form.timeout, "30");
  layout_ = new QComboBox(this);
  layout_->setObjectName(QStringLiteral("candidate_layout"));
  layout_->addItem(QString::fromUtf8("En carré 4 × 4 (chacun à sa place)"));
  layout_->addItem(QStringLiteral("En ligne"));
  // Item 0 is the square and item 1 the line: form() reads candidateGrid back as index == 0, so
  // the items must keep this order.
  layout_->setCurrentIndex(form.prefs.candidateGrid ? 0 : 1);
  autoClean_ = new QCheckBox(
      QString::fromUtf8("Retirer un symbole placé des crayons de sa ligne, colonne et région"),
      this);
  autoClean_->setObjectName(QStringLiteral("auto_clean"));
  autoClean_->setChecked(form.prefs.autoClean);
  theme_ = new QComboBox(this);
  theme_->setObjectName(QStringLiteral("theme"));
  for (const char* item : kThemeItems) theme_->addItem(QString::fromUtf8(item));
  theme_->setCurrentIndex(static_cast<int>(form.prefs.theme));
  zoom_ = new QSpinBox(this);
  zoom_->setObjectName(QStringLiteral("zoom"));
  // QSpinBox clamps the value to this range, so an out-of-range zoom in the form shows as the
  // nearest bound.
  zoom_->setRange(kMinZoomPercent, kMaxZoomPercent);
  zoom_->setSingleStep(10);
  zoom_->setSuffix(QStringLiteral(" %"));
  zoom_->setValue(form.prefs.zoomPercent);

  // The & marks the mnemonic letter: QFormLayout makes the label the field's buddy, so Alt with
  // that letter focuses the field.
  fields->addRow(QString::fromUtf8("Site de &téléchargement :"), site_);
  fields->addRow(QString::fromUtf8("Page de &remerciement :"), thanks_);
  fields->addRow(QString::fromUtf8("Délai de &connexion (secondes) :"), connectTimeout_);
  fields->addRow(QString::fromUtf8("Délai d'une re&quête (secondes) :"), timeout_);
  fields->addRow(QString::fromUtf8("&Candidats :"), layout_);
  // The checkbox carries its own text, so its row has no label.
  fields->addRow(QString(), autoClean_);
  fields->addRow(QString::fromUtf8("T&hème :"), theme_);
  fields->addRow(QString::fromUtf8("&Zoom de la grille :"), zoom_);
  layout->addLayout(fields);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  // accept is virtual, so this connection reaches SettingsDialog::accept and its checks, not only
  // QDialog's.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

SettingsForm SettingsDialog::form() const {
  // Starting from shown_ keeps what the form carries beyond the fields, exactly as it was given.
  SettingsForm f = shown_;
  f.site = site_->text().toStdString();
  f.thanks = thanks_->text().toStdString();
  f.connectTimeout = connectTimeout_->text().toStdString();
  f.timeout = timeout_->text().toStdString();
  f.prefs.candidateGrid = layout_->currentIndex() == 0;
  f.prefs.autoClean = autoClean_->isChecked();
  // currentIndex is -1 when nothing is selected; std::max turns that into the enum's first value
  // rather than casting -1.
  f.prefs.theme = static_cast<Preferences::Theme>(std::max(0, theme_->currentIndex()));
  f.prefs.zoomPercent = zoom_->value();
  return f;
}

void SettingsDialog::focusField(SettingsField field) {
  QLineEdit* e = nullptr;
  switch (field) {
    case SettingsField::Site:
      e = site_;
      break;
    case SettingsField::Thanks:
      e = thanks_;
      break;
    case SettingsField::ConnectTimeout:
      e = connectTimeout_;
      break;
    case SettingsField::Timeout:
      e = timeout_;
      break;
    case SettingsField::None:
      return;
  }
  e->setFocus(Qt::OtherFocusReason);
  // Selecting the whole text lets the user's typing replace the refused value.
  e->selectAll();
}

void SettingsDialog::accept() {
  // Comparing against what was shown puts only the changed fields in check.values.
  const FormCheck check = CheckSettingsChanges(shown_, form());
  std::string error = check.error;
  if (error.empty()) {
    std::string why;
    // When nothing changed, the dialog closes without writing; otherwise it closes only if the
    // save succeeds.
    if (check.values.empty() || SaveSettingValues(check.values, &why)) {
      QDialog::accept();
      return;
    }
    error = "Les réglages n'ont pas été enregistrés : " + why + ".";
  }
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8("Réglages"), Q(error), QMessageBox::Ok,
                  this);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
  // QDialog::accept is not called on this path, so the dialog stays open, with the focus on the
  // field the check named.
  focusField(check.field);
}

}  // namespace tavelo::qt
