#include "cli/terminal_line.h"

#include <sys/stat.h>
#include <unistd.h>

namespace gepfit {

void terminal_line::draw(const std::string& text, clock::time_point now) {
  // \r returns to the line's start, ESC [K clears what a longer line left.
  std::fprintf(terminal_, "\r%s\033[K", text.c_str());
  std::fflush(terminal_);
  last_draw_ = now;
  drawn_ = true;
}

void terminal_line::erase() {
  if (!drawn_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  drawn_ = false;
}

std::FILE* shared_terminal() {
  const int out = fileno(stdout);
  const int err = fileno(stderr);
  if (!isatty(out) || !isatty(err)) return nullptr;
  struct stat a, b;
  if (fstat(out, &a) != 0 || fstat(err, &b) != 0) return nullptr;
  const bool same =
      a.st_rdev == b.st_rdev && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
  return same ? stderr : nullptr;
}

}  // namespace gepfit
