/*
 * Writes and reads the run summary block that follows a key file's records. encode_run_summary
 * builds the body with the put_ helpers and picks the lowest version that can carry the summary's
 * content. It then frames the body with tag, version and size, and ends it with a CRC-32 over
 * everything before it. decode_run_summary checks that frame first, then reads the whole body
 * through body_reader, whose failure is sticky and yields zeros, so reading always runs to the
 * end. Only then are layout, enum ranges and the meaning of the fields judged, in a fixed order
 * that decides which message is reported.
 */
#include "keyfile/run_summary.h"

#include <zlib.h>

#include <cassert>
#include <cmath>

#include "expr/limits.h"
#include "keyfile/key_format.h"

namespace gepfit {
namespace {

// Tag, version and size before the body; the CRC after it.
constexpr std::size_t k_lead_size = 16;
// With the 16 lead bytes (8 tag, 4 version, 4 size), these 4 make 20, the fewest bytes
// decode_run_summary accepts before it looks at the body.
constexpr std::size_t k_crc_size = 4;

// Starting crc32 from 0 gives the CRC of these bytes alone; encoder and decoder both apply it to
// everything from the tag up to the CRC field.
std::uint32_t crc_of(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uInt>(bytes.size())));
}

// A text is its int32 byte count and the raw bytes with no terminator, which body_reader::text
// reads back the same way.
void put_text(std::string& out, std::string_view text) {
  put_int32(out, static_cast<std::int32_t>(text.size()));
  out.append(text);
}

// The order here must match body_reader::record; the record's length is not written, because the
// reader derives it from the text.
void put_record(std::string& out, const scaled_gene& record) {
  put_double(out, record.intercept);
  put_double(out, record.slope);
  put_text(out, record.gene);
  put_double(out, record.rsquare);
}

// A count, then 8 bytes per value: {1.5, 2.0} takes 4 + 2 * 8 = 20 bytes.
void put_doubles(std::string& out, const std::vector<double>& values) {
  put_int32(out, static_cast<std::int32_t>(values.size()));
  for (double value : values) put_double(out, value);
}

// Mirrors read_linear_model field for field: gene count, each gene's symbols and constants, then
// coefficients and R-square.
void put_linear_model(std::string& out, const linear_model& model) {
  put_int32(out, static_cast<std::int32_t>(model.genes.size()));
  for (const constant_gene& gene : model.genes) {
    put_text(out, gene.symbols);
    put_doubles(out, gene.constants);
  }
  put_doubles(out, model.coefficients);
  put_double(out, model.rsquare);
}

void put_target_function(std::string& out, const target_function& f) {
  put_int32(out, static_cast<std::int32_t>(f.kind));
  put_int32(out, static_cast<std::int32_t>(f.powers.size()));
  for (const int p : f.powers) put_int32(out, p);
}

// max_iter is the only 64-bit field; the order of both loops is the layout read_parameters
// expects.
void put_parameters(std::string& out, const run_parameters& p) {
  put_int32(out, p.seed);
  put_int32(out, p.max_vars);
  put_u64(out, static_cast<std::uint64_t>(p.max_iter));
  for (std::int32_t value : {p.max_rows, p.head_length, p.popsize, p.npass}) {
    put_int32(out, value);
  }
  for (double value :
       {p.cutoff, p.r2_target, p.mutation, p.crossover, p.inversion}) {
    put_double(out, value);
  }
  put_int32(out, p.nrows);
}

// Reads the body's fields, remembering the first that runs past its end.
class body_reader {
 public:
  explicit body_reader(std::string_view body) : in_(body) {}

  bool ok() const { return ok_; }
  std::size_t left() const { return in_.left(); }

  // After the first overrun ok_ stays false, so this and every later read return 0, and the caller
  // needs to check ok() only once at the end.
  std::int32_t int32() { return has(4) ? in_.int32() : 0; }
  std::uint64_t u64() { return has(8) ? in_.u64() : 0; }
  double real() { return has(8) ? in_.real() : 0; }

  // count(1) allows a length only if that many bytes are left, so take never runs past the body;
  // when the length is refused, the text is empty.
  std::string text() {
    const std::int32_t size = count(1);
    if (!ok_) return {};
    return std::string(in_.take(static_cast<std::size_t>(size)));
  }

  // count(8) bounds the vector by the bytes left, so 24 bytes left allow at most 3 doubles,
  // however large the stored count is.
  std::vector<double> doubles() {
    std::vector<double> values(static_cast<std::size_t>(count(8)));
    for (double& value : values) value = real();
    return values;
  }

  // A count of items of at least `item_size` bytes each, which the bytes
  // left must be able to hold; 0 when they cannot.
  std::int32_t count(std::size_t item_size) {
    const std::int32_t n = int32();
    // Dividing the bytes left avoids multiplying n by the item size; e.g. n = 5 with 12 bytes left
    // and item size 4 gives 12 / 4 = 3 < 5, so the count fails and 0 is returned. A negative n
    // fails too.
    ok_ =
        ok_ && n >= 0 && in_.left() / item_size >= static_cast<std::size_t>(n);
    return ok_ ? n : 0;
  }

  scaled_gene record() {
    scaled_gene r;
    r.intercept = real();
    r.slope = real();
    r.gene = text();
    r.length = static_cast<std::int32_t>(r.gene.size());
    r.rsquare = real();
    return r;
  }

 private:
  bool has(std::size_t n) {
    ok_ = ok_ && in_.left() >= n;
    return ok_;
  }

  field_reader in_;
  bool ok_ = true;
};

// A gene takes at least its text's length and its constants' count.
constexpr std::size_t k_min_gene_size = 8;

// Each gene holds at least two int32 counts (text length and constants), which bounds the gene
// count by the bytes left; the limit k_max_model_genes is enforced only later, by
// linear_model_error.
linear_model read_linear_model(body_reader& in) {
  linear_model model;
  model.genes.resize(static_cast<std::size_t>(in.count(k_min_gene_size)));
  for (constant_gene& gene : model.genes) {
    gene.symbols = in.text();
    gene.constants = in.doubles();
  }
  model.coefficients = in.doubles();
  model.rsquare = in.real();
  return model;
}

// A function of the target; nothing when its kind or exponents are none
// that a search tries.
std::optional<target_function> read_target_function(body_reader& in) {
  // Every exponent is read before the kind is judged, so the body is consumed in full even when
  // the function is refused.
  const std::int32_t kind = in.int32();
  const std::int32_t count = in.count(4);
  std::vector<int> powers(static_cast<std::size_t>(count));
  for (int& p : powers) p = in.int32();
  // The range test comes before the cast, so no out-of-range value is ever turned into a
  // target_transform.
  if (kind < 0 || kind > k_last_target_transform) return std::nullopt;
  target_function f(static_cast<target_transform>(kind));
  const bool product = f.kind == target_transform::per_power;
  // Only per_power carries exponents and needs at least one, at most k_max_variables; per_power
  // with count 0 is refused, as is any other kind with count 2.
  if (product != (count > 0) || count > k_max_variables) return std::nullopt;
  for (const int p : powers) {
    if (p < -k_max_target_power || p > k_max_target_power) return std::nullopt;
  }
  f.powers = std::move(powers);
  return f;
}

// "1 gene", "2 genes".
std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Why an extended model that was read whole cannot be one, or "".
std::string linear_model_error(const linear_model& model) {
  if (model.genes.size() > static_cast<std::size_t>(k_max_model_genes)) {
    return "its extended model has " + counted(model.genes.size(), "gene") +
           ", more than the " + std::to_string(k_max_model_genes) +
           " a model combines";
  }
  // For example, 3 genes with 3 coefficients give "its extended model has 3 coefficients for 3
  // genes".
  if (model.coefficients.size() != model.genes.size() + 1) {
    return "its extended model has " +
           counted(model.coefficients.size(), "coefficient") + " for " +
           counted(model.genes.size(), "gene");
  }
  for (std::size_t i = 0; i < model.genes.size(); ++i) {
    const constant_gene& gene = model.genes[i];
    // The constants the symbols call for must equal the values stored; the message numbers genes
    // from 1.
    const auto symbols = static_cast<std::size_t>(count_constants(
        gene.symbols.data(), static_cast<int>(gene.symbols.size())));
    if (symbols != gene.constants.size()) {
      return "its extended model's gene " + std::to_string(i + 1) + " holds " +
             counted(symbols, "constant") + " but comes with " +
             counted(gene.constants.size(), "value");
    }
  }
  return "";
}

run_parameters read_parameters(body_reader& in) {
  run_parameters p;
  p.seed = in.int32();
  p.max_vars = in.int32();
  // Written as unsigned 64-bit; the cast brings it back to the signed field.
  p.max_iter = static_cast<std::int64_t>(in.u64());
  for (std::int32_t* value :
       {&p.max_rows, &p.head_length, &p.popsize, &p.npass}) {
    *value = in.int32();
  }
  for (double* value :
       {&p.cutoff, &p.r2_target, &p.mutation, &p.crossover, &p.inversion}) {
    *value = in.real();
  }
  p.nrows = in.int32();
  return p;
}

// Each version widens the ends it may name: version 1 up to screening (6), version 2 up to
// stagnated (7), later versions up to time_limit (8); end 8 in a version 2 block is refused.
bool known_end(std::int32_t value, std::uint32_t version) {
  const run_end last = version == k_summary_version_1   ? run_end::screening
                       : version == k_summary_version_2 ? run_end::stagnated
                                                        : run_end::time_limit;
  return value >= static_cast<std::int32_t>(run_end::target_reached) &&
         value <= static_cast<std::int32_t>(last);
}

// Version 1 knows models up to screening (3); later versions also know extended (4).
bool known_model(std::int32_t value, std::uint32_t version) {
  const final_model last = version == k_summary_version_1
                               ? final_model::screening
                               : final_model::extended;
  return value >= static_cast<std::int32_t>(final_model::none) &&
         value <= static_cast<std::int32_t>(last);
}

run_summary_result failure(std::string message) {
  return {std::nullopt, std::move(message)};
}

// The most names a header can give: the target and every column a run may
// read, with room for files with more columns than it uses.
constexpr std::int32_t k_max_names = 1 << 20;

}  // namespace

void encode_run_summary(const run_summary& s, std::string& out) {
  const bool extended = s.model_kind == final_model::extended;
  // These preconditions are checked only by assert, which NDEBUG builds drop.
  assert(s.extended.has_value() == extended);
  assert(!s.found_as || extended);
  assert(s.validation_rows == 0 || extended);
  assert(s.units.empty() || s.units.size() == s.names.size());
  // The first true test wins: a summary with units is always version 6, even for a classic run,
  // and an extended model with found_as but no units or validation rows is version 4.
  const std::uint32_t version =
      !s.units.empty()               ? k_summary_version_6
      : !extended && s.search.empty() ? k_summary_version_1
      : s.validation_rows > 0        ? k_summary_version_5
      : s.found_as                   ? k_summary_version_4
      : s.end == run_end::time_limit ? k_summary_version_3
                                     : k_summary_version_2;
  std::string body;
  put_int32(body, static_cast<std::int32_t>(s.end));
  put_int32(body, static_cast<std::int32_t>(s.model_kind));
  put_record(body, s.model);
  put_text(body, s.functions1);
  put_text(body, s.functions2);
  put_int32(body, static_cast<std::int32_t>(s.names.size()));
  for (const std::string& name : s.names) put_text(body, name);
  put_text(body, s.version);
  put_parameters(body, s.parameters);
  // A version 1 body ends after the parameters, matching what older writers produce.
  if (version != k_summary_version_1) {
    put_text(body, s.search);
    if (extended) put_linear_model(body, *s.extended);
  }
  // Version 4 has no presence flag; it is chosen only when found_as is set, so the dereference has
  // a value.
  if (version == k_summary_version_4) put_target_function(body, *s.found_as);
  // From version 5 on, a 0 or 1 flag comes before the optional function, so a summary without one
  // can still record validation rows.
  if (version >= k_summary_version_5) {
    put_int32(body, s.found_as ? 1 : 0);
    if (s.found_as) put_target_function(body, *s.found_as);
    put_int32(body, s.validation_rows);
    put_double(body, s.validation_rsquare);
  }
  if (version == k_summary_version_6) {
    put_int32(body, static_cast<std::int32_t>(s.units.size()));
    for (const std::string& unit : s.units) put_text(body, unit);
  }

  // start marks where this block begins, so the CRC covers only the block even when out already
  // holds the records.
  const std::size_t start = out.size();
  out.append(k_summary_tag);
  put_u32(out, version);
  put_u32(out, static_cast<std::uint32_t>(body.size()));
  out.append(body);
  put_u32(out, crc_of(std::string_view(out).substr(start)));
}

run_summary_result decode_run_summary(std::string_view bytes) {
  if (!bytes.starts_with(k_summary_tag)) {
    return failure("it does not begin with the tag of a run summary");
  }
  // The 20 bytes are the lead and CRC around an empty body; anything shorter cannot hold the
  // fields read next.
  if (bytes.size() < k_lead_size + k_crc_size) {
    return failure("it is cut short: " + std::to_string(bytes.size()) +
                   " bytes, fewer than the " +
                   std::to_string(k_lead_size + k_crc_size) +
                   " of the shortest summary");
  }
  field_reader lead(bytes.substr(k_summary_tag.size()));
  const auto version = static_cast<std::uint32_t>(lead.int32());
  const auto size = static_cast<std::uint32_t>(lead.int32());
  if (version < k_summary_version_1 || version > k_summary_version_6) {
    return failure("its version " + std::to_string(version) +
                   " is not one of the versions 1 to 6 this program reads");
  }
  // Requiring exactly lead + body + CRC also refuses any bytes after the block.
  if (size != bytes.size() - k_lead_size - k_crc_size) {
    return failure("it announces " + std::to_string(size) +
                   " bytes of content but holds " +
                   std::to_string(bytes.size() - k_lead_size - k_crc_size));
  }
  field_reader tail(bytes.substr(bytes.size() - k_crc_size));
  const auto stored = static_cast<std::uint32_t>(tail.int32());
  if (stored != crc_of(bytes.substr(0, bytes.size() - k_crc_size))) {
    return failure("its checksum does not match its bytes");
  }

  // The reader sees only the announced body, so the CRC bytes can never be read as fields.
  body_reader in(bytes.substr(k_lead_size, size));
  run_summary s;
  const std::int32_t end = in.int32();
  const std::int32_t kind = in.int32();
  s.model = in.record();
  s.functions1 = in.text();
  s.functions2 = in.text();
  const std::int32_t nnames = in.int32();
  // The loop stops at the first failed read and at k_max_names, so a huge stored count cannot
  // drive it on; the count itself is judged with the layout below.
  for (std::int32_t i = 0; in.ok() && i < nnames && i < k_max_names; ++i) {
    s.names.push_back(in.text());
  }
  // A data file whose header ends in CR LF left the CR on its last name.
  if (!s.names.empty() && s.names.back().ends_with('\r')) {
    s.names.back().pop_back();
  }
  s.version = in.text();
  s.parameters = read_parameters(in);
  // Taken from the unchecked kind; an unknown kind is refused later by known_model.
  const bool extended =
      kind == static_cast<std::int32_t>(final_model::extended);
  if (version != k_summary_version_1) {
    s.search = in.text();
    if (extended) s.extended = read_linear_model(in);
  }
  // These flags only record findings; they are reported after the layout check, so a damaged body
  // is reported as bad layout first.
  bool function_known = true;
  bool validation_known = true;
  if (version == k_summary_version_4) {
    s.found_as = read_target_function(in);
    function_known = s.found_as.has_value() && extended;
  }
  if (version >= k_summary_version_5) {
    // A flag other than 0 or 1 reads no function and makes validation_known false.
    const std::int32_t has_function = in.int32();
    if (has_function == 1) {
      s.found_as = read_target_function(in);
      function_known = s.found_as.has_value() && extended;
    }
    s.validation_rows = in.int32();
    s.validation_rsquare = in.real();
    // Version 6 may hold no rows left out, and then no score.
    const bool none_left_out = version == k_summary_version_6 &&
                               s.validation_rows == 0 &&
                               s.validation_rsquare == 0.0;
    // With an extended model, version 5 needs at least one row; version 6 also accepts 0 rows with
    // a 0.0 score for any model; a NaN score is always refused.
    validation_known = (has_function == 0 || has_function == 1) &&
                       !std::isnan(s.validation_rsquare) &&
                       (none_left_out || (extended && s.validation_rows > 0));
  }
  bool units_known = true;
  if (version == k_summary_version_6) {
    // Each unit takes at least its 4-byte length, which bounds the count by the bytes left.
    const std::int32_t nunits = in.count(4);
    for (std::int32_t i = 0; i < nunits; ++i) s.units.push_back(in.text());
    // Version 6 is written only when units exist, so 0 units is refused; so are 2 units for 3
    // names.
    units_known = nunits > 0 && static_cast<std::size_t>(nunits) ==
                                    s.names.size();
  }
  // A body with bytes left over after the last field is refused as well as one that ran short.
  if (!in.ok() || nnames < 0 || nnames > k_max_names || in.left() != 0) {
    return failure("its content does not have the layout of version " +
                   std::to_string(version));
  }
  // Checked in this order, so a block with several faults reports the first one found here.
  if (!known_end(end, version) || !known_model(kind, version)) {
    return failure("it names an unknown end of the run or kind of model");
  }
  if (!validation_known) {
    return failure("it holds a score on rows left out of the search that no "
                   "extended run writes");
  }
  if (!units_known) {
    return failure("it holds units that are not one for each name");
  }
  if (!function_known) {
    return failure(
        "it names a function of the target that no extended search tries");
  }
  if (s.extended) {
    if (std::string wrong = linear_model_error(*s.extended); !wrong.empty()) {
      return failure(std::move(wrong));
    }
  }
  // The casts come only after known_end and known_model have accepted the values.
  s.end = static_cast<run_end>(end);
  s.model_kind = static_cast<final_model>(kind);
  return {std::move(s), ""};
}

}  // namespace gepfit
