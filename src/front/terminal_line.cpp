#include "front/terminal_line.h"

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

}  // namespace gepfit
