/*
 * Serializes a chain of scaled genes into key file bytes and writes them out. encode_keyfile puts
 * the header, then one record per link for `npass` links, then an optional run summary block;
 * write_keyfile encodes and hands the bytes to write_output.
 */
#include "keyfile/key_file.h"

#include "keyfile/output_file.h"

namespace gepfit {

std::string encode_keyfile(std::int32_t initial_nvars,
                           std::int32_t npass,
                           const key_link* first,
                           std::string* problem,
                           const run_summary* summary) {
  std::string bytes;
  put_int32(bytes, initial_nvars);
  put_int32(bytes, npass);
  const key_link* link = first;
  for (std::int32_t k = 0; k < npass; ++k, link = link->next.get()) {
    // A chain shorter than npass leaves the header announcing more records than follow, which the
    // reader refuses.
    if (link == nullptr) {
      if (problem != nullptr) *problem = "npass and keychain do not match";
      break;
    }
    const scaled_gene& key = link->key;
    put_double(bytes, key.intercept);
    put_double(bytes, key.slope);
    put_int32(bytes, key.length);
    // Exactly `length` symbols with no terminator, since the reader takes them by the length field
    // alone.
    bytes.append(key.gene, 0, static_cast<std::size_t>(key.length));
    put_double(bytes, key.rsquare);
  }
  if (summary != nullptr) encode_run_summary(*summary, bytes);
  return bytes;
}

bool write_keyfile(const std::string& path,
                   std::int32_t initial_nvars,
                   std::int32_t npass,
                   const key_link* first,
                   std::string* problem,
                   const run_summary* summary) {
  const std::string bytes =
      encode_keyfile(initial_nvars, npass, first, problem, summary);
  return write_output(path, bytes, special_output::written_in_place).ok();
}

}  // namespace gepfit
