#ifndef GEPFIT_PYTHON_TEXT_SINK_H_
#define GEPFIT_PYTHON_TEXT_SINK_H_

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gepfit {

// A FILE* that collects what is written to it in memory, so that code
// which reports on a stream can hand its words to Python instead.
class text_sink {
 public:
  text_sink() : file_(open_memstream(&buffer_, &size_)) {}
  text_sink(const text_sink&) = delete;
  text_sink& operator=(const text_sink&) = delete;
  ~text_sink() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(buffer_);
  }

  std::FILE* get() const { return file_; }

  std::string text() {
    if (file_ == nullptr) return "";
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_TEXT_SINK_H_
