#pragma once
#include <QDialog>

#include "files/SettingsForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tavelo::qt {

// "Réglages": the settings file's values in a form. OK checks them (files/SettingsForm) and
// writes the fields the user changed, and nothing else; a value refused is said in a box, the
// dialog stays open on its field and nothing is written.
class SettingsDialog final : public QDialog {
 public:
  // `reason`, when not empty, is said above the fields (why the dialog opened by itself).
  SettingsDialog(const SettingsForm& form, const QString& reason, QWidget* parent);

  // What the fields hold; what the form had beyond the fields (the preferences the window keeps
  // elsewhere, as "Techniques avancées") as the dialog was given it.
  SettingsForm form() const;
  // Puts the focus on a field.
  void focusField(SettingsField field);

  void accept() override;

 private:
  const SettingsForm shown_;
  QLineEdit* site_;
  QLineEdit* thanks_;
  QLineEdit* connectTimeout_;
  QLineEdit* timeout_;
  QComboBox* layout_;
  QCheckBox* autoClean_;
  QComboBox* theme_;
  QSpinBox* zoom_;
};

}  // namespace tavelo::qt
