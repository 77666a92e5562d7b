#include "data/line_reader.h"

#include <stdio.h>  // getline

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace gepfit {

line_reader::~line_reader() { std::free(buffer_); }

bool line_reader::next(std::string& line) {
  errno = 0;
  ssize_t read = getline(&buffer_, &capacity_, in_);
  // A line too long to hold is no end of the data.
  if (read < 0 && errno == ENOMEM) throw std::bad_alloc();
  if (read < 0) return false;
  line.assign(buffer_, strnlen(buffer_, static_cast<std::size_t>(read)));
  const bool newline = !line.empty() && line.back() == '\n';
  const std::size_t end = line.size() - (newline ? 1 : 0);
  if (end > 0 && line[end - 1] == '\r') line.erase(end - 1, 1);
  return true;
}

}  // namespace gepfit
