#include "Cli.h"
#include "Options.h"

#include "files/FileHandlers.h"
#include "files/Notation.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "files/OutsideInput.h"
#include "files/SystemError.h"

namespace tavelo::cli {

namespace {

// Standard output written by the tool itself rather than by the C library, which forgets why a
// write failed: the first failure's errno is kept, and what follows is dropped at once. Buffered
// as the C library would: by lines on a terminal, by the system's block size elsewhere.
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer() : lines_(::isatty(STDOUT_FILENO) == 1) {
    struct stat st {};
    const bool sized = ::fstat(STDOUT_FILENO, &st) == 0 && st.st_blksize > 0;
    buffer_.resize(sized ? static_cast<std::size_t>(st.st_blksize) : BUFSIZ);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (lines_ && traits_type::to_char_type(c) == '\n' && !drain()) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (error_) return 0;
    std::streamsize done = 0;
    while (done < n) {
      if (pptr() == epptr() && !drain()) return done;
      const std::streamsize room = std::min<std::streamsize>(n - done, epptr() - pptr());
      std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
      pbump(static_cast<int>(room));
      done += room;
    }
    if (lines_ && std::memchr(s, '\n', static_cast<std::size_t>(n)) && !drain()) return 0;
    return n;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  // Writes the buffer out; false, with the reason kept, when the system refuses it.
  bool drain() {
    const char* at = pbase();
    const char* const end = pptr();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    while (!error_ && at < end) {
      const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(end - at));
      if (n > 0) {
        at += n;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // An output left non-blocking by whoever opened it: wait until it takes more.
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&out, 1, -1) < 0 && errno != EINTR) error_ = errno;
      } else {
        error_ = n < 0 ? errno : EIO;
      }
    }
    return !error_;
  }

  std::vector<char> buffer_;
  bool lines_;
  // Written by the thread that prints, read by any that asks whether to go on.
  std::atomic<int> error_{0};
};

StandardOutputBuffer* gOutput = nullptr;

// std::cout on the buffer while a command runs, and back on the C library's afterwards, so that
// nothing writes through a buffer that is gone.
class OutputRedirect {
 public:
  explicit OutputRedirect(StandardOutputBuffer& buffer) : old_(std::cout.rdbuf(&buffer)) {
    gOutput = &buffer;
  }
  ~OutputRedirect() {
    std::cout.rdbuf(old_);
    std::cout.clear();
    gOutput = nullptr;
  }

 private:
  std::streambuf* old_;
};

}  // namespace

bool StandardOutputFailed() { return gOutput && gOutput->error() != 0; }

void FlushStandardOutput() {
  if (gOutput) gOutput->pubsync();
}

int RunGuarded(const std::function<int()>& body) {
  StandardOutputBuffer buffer;
  int status = kExitOk;
  {
    OutputRedirect redirect(buffer);
    try {
      status = body();
    } catch (const UsageError& e) {
      std::cerr << "tavelo-cli : " << e.message << '\n';
      status = kExitUsage;
    } catch (const HelpRequest& help) {
      std::cout << help.text;
      status = kExitOk;
    }
    buffer.pubsync();
  }
  if (const int error = buffer.error()) {
    std::cerr << "tavelo-cli : écriture impossible sur la sortie standard : "
              << SystemErrorText(error) << '\n';
    if (status == kExitOk) status = kExitFailed;
  }
  return status;
}

void SayFewerThreads(int threads, int asked, std::string_view goesOn) {
  static std::atomic<bool> said{false};
  if (threads >= asked || said.exchange(true)) return;
  std::cerr << "tavelo-cli : le système n'a laissé lancer que " << threads
            << (threads > 1 ? " fils" : " fil") << " d'exécution sur " << asked << " (--jobs) ; "
            << goesOn << '\n';
}

int WriteFailed(const std::string& path, const std::string& error) {
  std::cerr << "tavelo-cli : " << ShownOutsideText(path, 400) << " : " << error << '\n';
  return kExitFailed;
}

Session::Session(bool json_) : json(json_) {
  if (!json) {
    screen.onLog = [](std::string_view line) { std::cout << line << '\n'; };
    screen.onMessage = [](std::string_view text) {
      std::cout << "\n[ " << text << " ]\n\n";
    };
  }
}

std::string GridAsText(const Program& p) {
  std::string text;
  for (int i = 0; i < kCells; ++i) {
    const char v = p.grand.WorkGrid[i].value;
    text += v ? v : '.';
    if (i % 16 == 15) text += '\n';
  }
  return text;
}

std::string GridAsLine(const Program& p) { return GridLine(p.grand.WorkGrid); }

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void Session::printResult(std::ostream& out, const Outcome& outcome) const {
  if (!json) {
    out << GridAsText(program);
    return;
  }
  out << jsonResult(outcome) << '\n';
}

std::string Session::jsonResult(const Outcome& outcome, int number) const {
  auto list = [&](const std::vector<std::string>& items) {
    std::string r = "[";
    for (std::size_t i = 0; i < items.size(); ++i) r += (i ? "," : "") + JsonString(items[i]);
    return r + "]";
  };
  std::string techniques = "[";
  for (std::size_t i = 0; i < outcome.techniques.size(); ++i)
    techniques += std::string(i ? "," : "") + (outcome.techniques[i] ? "true" : "false");
  techniques += "]";
  std::string out = "{";
  if (number > 0) out += "\"number\":" + std::to_string(number) + ",";
  out += "\"log\":" + list(screen.log) + ",\"messages\":" + list(screen.messages) +
         ",\"grid\":" + JsonString(GridAsLine(program)) +
         ",\"level\":" + std::to_string(outcome.level) + ",\"techniques\":" + techniques +
         ",\"guess\":" + (outcome.guessed ? "true" : "false") + "}";
  return out;
}

GridArgument ParseGridText(const std::string& content, const std::string& where) {
  // One token of 256 characters is the line form; anything else is read as a grid file.
  std::istringstream tokens(content);
  std::string first, second;
  tokens >> first >> second;
  if (second.empty() && first.size() == 256) {
    const GridRead read = ParseGridLine(first);
    if (!read.cells) throw UsageError{where + " : " + read.error};
    return {*read.cells, std::nullopt, false};
  }
  GameRead read = ParseGameFile(content);
  if (!read.grid.cells) throw UsageError{where + " : " + read.grid.error};
  return {*read.grid.cells, std::move(read.game), read.damagedSection};
}

namespace {

bool IsGridFileName(const std::string& name) {
  constexpr std::string_view ext = ".tvl16";
  return name.size() >= ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// At most limit + 1 bytes: anything longer is refused as too large without being read whole.
std::string ReadBounded(std::istream& in, std::size_t limit) {
  std::string content(limit + 1, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  return content;
}

// The text of a grid argument, read with its bound, and what to call it in messages.
struct ArgumentText {
  std::string where;
  std::string content;
  bool gridFile = false;  // a ".tvl16" file: read as this tool always read it
};

ArgumentText ReadArgumentText(const std::string& argument, std::size_t limit) {
  ArgumentText text;
  text.where = argument;
  if (argument == "-") {
    text.where = "entrée standard";
    text.content = ReadBounded(std::cin, limit);
    if (text.content.size() > limit)
      throw UsageError{"entrée standard : bien trop longue pour une grille"};
  } else if (const SmallFileStatus status = ReadSmallFile(argument, limit, &text.content);
             status != SmallFileStatus::Missing) {
    // Opened without blocking: a FIFO or a folder is refused, never waited on.
    if (status != SmallFileStatus::Ok)
      throw UsageError{ShownOutsideText(argument) + " : " + SmallFileProblem(status)};
    text.where = ShownOutsideText(argument);
    text.gridFile = IsGridFileName(argument);
    if (text.gridFile && text.content.size() > kMaxGridTextSize)
      throw UsageError{text.where + " : fichier bien trop grand"};
  } else if (argument.size() >= 256) {
    text.where = "grille";
    text.content = argument;
  } else {
    throw UsageError{ShownOutsideText(argument) + " : fichier introuvable ou illisible"};
  }
  return text;
}

void SayAmbiguous(const ArgumentText& text, const NotationRead& read) {
  if (read.ambiguous)
    std::cerr << "tavelo-cli : " << text.where << " : lu en notation « "
              << AlphabetName(read.notation.alphabet) << " », lisible aussi en notation « "
              << AlphabetName(read.otherAlphabet) << " »\n";
}

}  // namespace

GridArgument ReadGameArgument(const std::string& argument) {
  const ArgumentText text = ReadArgumentText(argument, kMaxGridTextSize);
  if (text.gridFile) return ParseGridText(text.content, text.where);
  const NotationRead read = ReadNotation(text.content, kMaxGridTextSize);
  if (read.grids.empty()) {
    if (text.content.size() <= kMaxGridTextSize) {
      try {
        return ParseGridText(text.content, text.where);
      } catch (const UsageError&) {
        // The notation reader's reason is the clearer one.
      }
    }
    throw UsageError{text.where + " : " + read.error};
  }
  SayAmbiguous(text, read);
  if (read.grids.size() > 1)
    throw UsageError{text.where + " : " + std::to_string(read.grids.size()) +
                     " grilles ; --all les lit toutes"};
  return {read.grids.front(), std::nullopt, false};
}

void ForEachGameArgument(const std::string& argument,
                         const std::function<void(const GridArgument&)>& each) {
  // What the grids would print once standard output has failed is lost: they stop coming.
  if (StandardOutputFailed()) return;
  const ArgumentText text = ReadArgumentText(argument, kMaxCollectionSize);
  if (text.gridFile) {
    each(ParseGridText(text.content, text.where));
    return;
  }
  // The text is checked whole before the first grid is handed over, so that a damaged line
  // refuses the collection before anything is printed.
  GridArgument grid;
  const NotationRead read = ScanNotation(
      text.content, kMaxCollectionSize,
      [&](const NotationRead& checked) {
        SayAmbiguous(text, checked);
        return true;
      },
      [&](const GridSymbols& cells, const GridSymbols*) {
        grid.cells = cells;
        each(grid);
        return !StandardOutputFailed();
      });
  if (read.error.empty()) return;
  if (text.content.size() <= kMaxGridTextSize) {
    std::optional<GridArgument> asGridFile;
    try {
      asGridFile = ParseGridText(text.content, text.where);
    } catch (const UsageError&) {
      // The notation reader's reason is the clearer one.
    }
    if (asGridFile) {
      each(*asGridFile);
      return;
    }
  }
  throw UsageError{text.where + " : " + read.error};
}

std::vector<GridArgument> ReadGameArguments(const std::string& argument) {
  std::vector<GridArgument> grids;
  ForEachGameArgument(argument, [&](const GridArgument& g) { grids.push_back(g); });
  return grids;
}

std::vector<GridSymbols> ReadGridArguments(const std::string& argument) {
  std::vector<GridSymbols> cells;
  ForEachGameArgument(argument, [&](const GridArgument& g) { cells.push_back(g.cells); });
  return cells;
}

GridSymbols ReadGridArgument(const std::string& argument) {
  return ReadGameArgument(argument).cells;
}

void LoadArgument(Program& p, const GridArgument& grid) {
  if (grid.game) {
    RestoreGame(p, *grid.game);
    return;
  }
  if (grid.damagedSection) std::cerr << "tavelo-cli : " << kMsgDamagedGame << '\n';
  LoadGrid(p, grid.cells);
}

}  // namespace tavelo::cli
