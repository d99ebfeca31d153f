#pragma once
#include <string>

namespace tavelo {

// The French text of a system error (an errno value), for the messages the user reads. The C
// library's own texts are English unless its French catalogue is installed, which a plain
// machine does not have: the errors a user meets when reading and writing files are named
// here, any other by its number.
std::string SystemErrorText(int error);

}  // namespace tavelo
