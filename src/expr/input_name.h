#ifndef GEPFIT_EXPR_INPUT_NAME_H_
#define GEPFIT_EXPR_INPUT_NAME_H_

#include <string>
#include <string_view>
#include <vector>

namespace gepfit {

// The names of a model's inputs, in one place: the name a variable has
// without a header, the rule a name must keep to survive a key file and
// every reader of it, and how a listing writes a name that is no plain
// identifier.

// The name a listing gives variable k (from 0): its name in `names` (the
// data file header's names of the inputs, target left out) when it has
// one there, else its letter a to z for the first 26, else x27, x28, ...
// (its place counted from 1), never a symbol or an unprintable byte.
std::string input_name(int k, const std::vector<std::string>& names = {});

// Why a list of names cannot name a model's columns.
enum class name_fault {
  none,
  empty,         // a name of no character
  control_byte,  // a byte below a space, or DEL: it could break a line
  repeated,      // two inputs of one name would print alike
};

struct name_verdict {
  name_fault fault = name_fault::none;
  int index = -1;  // the name at fault, from 0
  int first = -1;  // repeated: the earlier name it repeats
  int byte = -1;   // control_byte: the byte's code

  bool ok() const { return fault == name_fault::none; }
  friend bool operator==(const name_verdict&, const name_verdict&) = default;
};

// Whether `c` is a control byte: below a space, or DEL.
bool is_control_byte(char c);

// The first control byte of `text`, or -1.
int first_control_byte(std::string_view text);

// The first fault of the input names `names`, in their order: each name
// is checked alone, then against the names before it.
name_verdict check_names(const std::vector<std::string>& names);

// The first fault of the header fields `fields` of a data file, the
// target's first: a key file keeps every field, so none may hold a control
// byte, and the `ninputs` fields after the target name the inputs, so
// they follow check_names. The target and columns past the inputs may
// repeat a name.
name_verdict check_header(const std::vector<std::string>& fields, int ninputs);

// Whether `name` is a letter or '_' followed by letters, digits and '_',
// all ASCII: the one kind of name that every listing and language writes
// bare.
bool is_plain_identifier(std::string_view name);

// How the consoles write a name in a formula or a list: a plain identifier
// as itself, any other name between double quotes, '"' and '\' escaped by
// a backslash and a control byte as \xHH ("a+b"^2, "T (K)"). So are "inf"
// and "nan", the words a formula writes for numbers.
std::string console_name(std::string_view name);

// Names for `total` variables, the inputs named by `inputs` first: each
// later variable (an appended one, a model's output) is named input_name
// gives it, unless an input or an earlier variable already has that name;
// then a number is added (d1, d2, ..., x27_1, ...) until it is free. No two
// names are equal, and every added name is a plain identifier.
std::vector<std::string> variable_names(const std::vector<std::string>& inputs,
                                        int total);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_INPUT_NAME_H_
