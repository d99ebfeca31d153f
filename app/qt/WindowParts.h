#pragma once
// What the rooms of the window share: text between the logic's UTF-8 and Qt, the design's
// fonts, and the guard of a control set by the logic.
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace tavelo::qt {

inline QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string S(const QString& s) {
  return s.toStdString();
}

// The design names its fonts after faces that Linux lacks (see DesignLayout.cpp).
void InstallDesignFonts();
QFont DesignFont(const char* family, int pixels, bool bold = false);

// Sets a control from the program's logic: the control's own signals are blocked, and the
// window's guard keeps any other event it would cause from running a handler.
class FromLogic {
 public:
  explicit FromLogic(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~FromLogic() { flag_ = previous_; }
  FromLogic(const FromLogic&) = delete;
  FromLogic& operator=(const FromLogic&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace tavelo::qt
