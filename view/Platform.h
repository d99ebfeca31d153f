#pragma once
#include <string_view>

namespace tavelo {

// What the logic needs of the machine besides the screen: the time of day, a pause, and the
// desktop's "open" action for a local file or a web address.
class Platform {
 public:
  virtual ~Platform() = default;
  // Now, in days since local midnight: a difference of two readings is a duration, also
  // across midnight and past a whole day.
  virtual double timeOfDay() const = 0;
  // Blocks the program for ms milliseconds.
  virtual void sleepMs(int ms) = 0;
  // Opens a local file or an address with the desktop's default handler: false when the
  // desktop could not (no opener, or the opener reports that nothing could open the target).
  virtual bool openExternal(std::string_view target) = 0;
};

// The real machine: the local time of day when first asked, then a steady count from there
// (never set back by midnight, a change of the system's time or of daylight saving time), a
// real sleep, and xdg-open started without a shell. An
// opener still running after a moment is taken to have handed the target over (some run the
// browser in the foreground); one that ends at once says by its exit status whether it could.
class SystemPlatform final : public Platform {
 public:
  double timeOfDay() const override;
  void sleepMs(int ms) override;
  bool openExternal(std::string_view target) override;
};

// One SystemPlatform for the whole process.
Platform& DefaultPlatform();

}  // namespace tavelo
