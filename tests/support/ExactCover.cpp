/*
 * Implements the exact-cover helpers with dancing links. A grid becomes 1024 constraint columns
 * and one row per allowed (cell, symbol) pair, and a given cell adds only its own symbol's row.
 * The public functions reject a wrong length or a symbol repeated in a unit before building a Dlx.
 * Counting stops at a limit and keeps the first solution met.
 */
#include "ExactCover.h"

#include <vector>

namespace tavelo::testing {

namespace {

// A symbol's position gives 0..15. Any other character, such as '0' or '.', gives -1 and counts as
// empty.
constexpr char kSymbols[] = "123456789ABCDEFG";

int SymbolIndex(char c) {
  for (int k = 0; k < 16; ++k)
    if (kSymbols[k] == c) return k;
  return -1;
}

// Dancing links over 1024 constraints (cell filled, row-symbol, column-symbol, region-symbol)
// and 4096 candidate rows (cell, symbol).
class Dlx {
 public:
  // Node 0 is the root and nodes 1..1024 head columns 0..1023, so a column's header id is
  // column+1. Each new header is linked at the end of the circular header list.
  explicit Dlx(const std::string& grid) {
    const int columns = 1024;
    nodes_.reserve(1 + columns + 4096 * 4);
    nodes_.push_back(Node{});  // root
    for (int c = 0; c < columns; ++c) {
      Node n;
      n.left = c;
      n.right = 0;
      n.up = n.down = c + 1;
      n.column = c + 1;
      nodes_[c].right = c + 1;
      nodes_[0].left = c + 1;
      nodes_.push_back(n);
      size_.push_back(0);
    }
    // Puts the root's slot in front so that size_ is indexed by header node id.
    size_.insert(size_.begin(), 0);
    for (int cell = 0; cell < 256; ++cell) {
      const int given = SymbolIndex(grid[cell]);
      for (int k = 0; k < 16; ++k) {
        if (given >= 0 && given != k) continue;
        // For example, cell 37 is at r=2, c=5, b=1. Its symbol k=3 becomes row 595, covering
        // columns 37, 291, 595 and 787.
        const int r = cell / 16, c = cell % 16, b = 4 * (r / 4) + c / 4;
        addRow(cell * 16 + k, {cell, 256 + r * 16 + k, 512 + c * 16 + k, 768 + b * 16 + k});
      }
    }
  }

  // A limit of 2 is enough to tell a unique solution from several.
  int count(int limit) {
    limit_ = limit;
    found_ = 0;
    search();
    return found_;
  }
  const std::string& first() const { return firstSolution_; }

 private:
  struct Node {
    int left = 0, right = 0, up = 0, down = 0, column = 0, row = 0;
  };

  // Each node goes to the bottom of its column, just above the header, and onto the end of a
  // circular row list that starts at the row's first node.
  void addRow(int row, std::initializer_list<int> cols) {
    int first = -1;
    for (int col : cols) {
      const int header = col + 1;
      Node n;
      n.column = header;
      n.row = row;
      n.down = header;
      n.up = nodes_[header].up;
      const int id = static_cast<int>(nodes_.size());
      nodes_[nodes_[header].up].down = id;
      nodes_[header].up = id;
      ++size_[header];
      if (first < 0) {
        n.left = n.right = id;
        first = id;
      } else {
        n.right = first;
        n.left = nodes_[first].left;
        nodes_[nodes_[first].left].right = id;
        nodes_[first].left = id;
      }
      nodes_.push_back(n);
    }
  }

  // Unlinks the header, then removes from their other columns every row that meets this column.
  // Uncover walks up and left, the reverse order, so every link is restored exactly.
  void cover(int c) {
    nodes_[nodes_[c].right].left = nodes_[c].left;
    nodes_[nodes_[c].left].right = nodes_[c].right;
    for (int i = nodes_[c].down; i != c; i = nodes_[i].down) {
      for (int j = nodes_[i].right; j != i; j = nodes_[j].right) {
        nodes_[nodes_[j].down].up = nodes_[j].up;
        nodes_[nodes_[j].up].down = nodes_[j].down;
        --size_[nodes_[j].column];
      }
    }
  }
  void uncover(int c) {
    for (int i = nodes_[c].up; i != c; i = nodes_[i].up) {
      for (int j = nodes_[i].left; j != i; j = nodes_[j].left) {
        ++size_[nodes_[j].column];
        nodes_[nodes_[j].down].up = j;
        nodes_[nodes_[j].up].down = j;
      }
    }
    nodes_[nodes_[c].right].left = c;
    nodes_[nodes_[c].left].right = c;
  }

  // An empty header list means every constraint is met. Only the first solution is written out,
  // but found_ counts all of them up to the limit. The column with the fewest rows is tried, and a
  // column with none is a dead end.
  void search() {
    if (nodes_[0].right == 0) {
      if (found_++ == 0) {
        firstSolution_.assign(256, '0');
        for (int row : partial_) firstSolution_[row / 16] = kSymbols[row % 16];
      }
      return;
    }
    int best = nodes_[0].right;
    for (int c = nodes_[best].right; c != 0; c = nodes_[c].right)
      if (size_[c] < size_[best]) best = c;
    if (size_[best] == 0) return;
    cover(best);
    for (int r = nodes_[best].down; r != best && found_ < limit_; r = nodes_[r].down) {
      partial_.push_back(nodes_[r].row);
      for (int j = nodes_[r].right; j != r; j = nodes_[j].right) cover(nodes_[j].column);
      search();
      for (int j = nodes_[r].left; j != r; j = nodes_[j].left) uncover(nodes_[j].column);
      partial_.pop_back();
    }
    uncover(best);
  }

  std::vector<Node> nodes_;
  std::vector<int> size_;
  std::vector<int> partial_;
  int limit_ = 2;
  int found_ = 0;
  std::string firstSolution_;
};

// Kinds 0, 1 and 2 are rows, columns and regions. For region u=5 and pos=6, the cell is 16*5+4+2 =
// 86. A bit mask records the symbols already seen in the unit.
bool GivensConsistent(const std::string& grid) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int u = 0; u < 16; ++u) {
      unsigned seen = 0;
      for (int pos = 0; pos < 16; ++pos) {
        int cell = kind == 0 ? 16 * u + pos
                 : kind == 1 ? 16 * pos + u
                             : 16 * (4 * (u / 4) + pos / 4) + 4 * (u % 4) + pos % 4;
        const int k = SymbolIndex(grid[cell]);
        if (k < 0) continue;
        if (seen & (1u << k)) return false;
        seen |= 1u << k;
      }
    }
  }
  return true;
}

}  // namespace

int CountSolutions(const std::string& grid, int limit) {
  if (grid.size() != 256 || !GivensConsistent(grid)) return 0;
  Dlx dlx(grid);
  return dlx.count(limit);
}

std::optional<std::string> FirstSolution(const std::string& grid) {
  if (grid.size() != 256 || !GivensConsistent(grid)) return std::nullopt;
  Dlx dlx(grid);
  if (dlx.count(1) == 0) return std::nullopt;
  return dlx.first();
}

// Every character must be a symbol, so any empty cell makes this false.
bool IsValidSolution(const std::string& grid) {
  if (grid.size() != 256) return false;
  for (char c : grid)
    if (SymbolIndex(c) < 0) return false;
  return GivensConsistent(grid);
}

// Empty puzzle cells may hold anything in the grid.
bool KeepsGivens(const std::string& puzzle, const std::string& grid) {
  if (puzzle.size() != 256 || grid.size() != 256) return false;
  for (int i = 0; i < 256; ++i)
    if (SymbolIndex(puzzle[i]) >= 0 && puzzle[i] != grid[i]) return false;
  return true;
}

}  // namespace tavelo::testing
