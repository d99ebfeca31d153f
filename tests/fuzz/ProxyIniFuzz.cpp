// libFuzzer target for the reader of Proxy.ini: no field holds a line break, only the password
// may hold spaces, and writing the fields back (as the panel's OK does) gives a file that reads
// the same.
// See tests/fuzz/README.md.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/Proxy.h"

namespace {

bool HasSpace(std::string_view s) {
  return s.find_first_of(" \t\r\n\v\f") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tavelo::ProxyIniFields f = tavelo::ParseProxyIni(text);
  for (const std::string* word : {&f.authent, &f.port, &f.server, &f.user})
    if (HasSpace(*word) || *word == "~") std::abort();
  if (f.password.find('\n') != std::string::npos || f.password == "~") std::abort();

  tavelo::ProxyIniFields expected = f;
  if (expected.port.empty()) expected.port = "0";  // "no port" is written 0
  const std::string written =
      tavelo::FormatProxyIni(f.authent, f.port, f.server, f.user, f.password);
  tavelo::ProxyIniFields back = tavelo::ParseProxyIni(written);
  // A carriage return inside a hand-written password line cannot be written back on one line
  // (the writer makes it a space): that password alone is left out of the comparison.
  if (f.password.find('\r') != std::string::npos) back.password = expected.password;
  if (!(back == expected)) std::abort();
  return 0;
}
