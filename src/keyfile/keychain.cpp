/*
 * Builds and frees the keychain, a singly linked list in which first_ owns every link and last_
 * points at the tail, so append links each copied record in constant time.
 */
#include "keyfile/keychain.h"

#include <cstring>

namespace gepfit {

std::unique_ptr<key_link> new_key(const scaled_gene& record) {
  auto link = std::make_unique<key_link>();
  link->key.intercept = record.intercept;
  link->key.slope = record.slope;
  // The text ends at its first NUL, as a terminated buffer would.
  link->key.gene = std::string(record.gene.c_str());
  link->key.length = static_cast<std::int32_t>(link->key.gene.size());
  link->key.rsquare = record.rsquare;
  return link;
}

// Each step moves the next link out before the assignment destroys the current one, so each link
// dies with an empty next and a long chain never nests destructor calls.
void free_keychain(std::unique_ptr<key_link> first) {
  while (first) first = std::move(first->next);
}

void keychain::append(const scaled_gene& record) {
  std::unique_ptr<key_link> link = new_key(record);
  key_link* added = link.get();
  if (last_ != nullptr) {
    last_->next = std::move(link);
  } else {
    first_ = std::move(link);
  }
  last_ = added;
}

}  // namespace gepfit
