// Runs the help button and the picture look-up as the program it is placed beside would, and
// prints what came of it, one line each: "opened PATH", "message TEXT", "picture NAME WxH PATH".
// The package test puts it into an unpacked tree, next to the installed programs.

#include <iostream>

#include "app/shell/Help.h"
#include "app/shell/JpegImage.h"
#include "tests/support/TestProgram.h"

int main() {
  tavelo::testing::TestProgram t;
  tavelo::SpeedButton1Click(t.p);
  for (const std::string& target : t.platform.opened) std::cout << "opened " << target << '\n';
  for (const std::string& text : t.screen.messages) std::cout << "message " << text << '\n';
  for (const char* name : {"Image2.jpg", "Image3.jpg", "SiteLogo.jpg"}) {
    const std::string path = tavelo::FindDataFile(std::string("pictures/") + name);
    const auto image = tavelo::LoadJpeg(path);
    if (image)
      std::cout << "picture " << name << ' ' << image->width << 'x' << image->height << ' ' << path
                << '\n';
  }
  return 0;
}
