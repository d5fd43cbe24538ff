// Reading a pasted number: the clipboard holds what people write, with
// thousands grouped, currency signs and no-break spaces, while the display
// holds only what the calculator writes.

#include "core/pasted_number.h"

#include <cstddef>
#include <vector>

namespace tobrin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to code points; a malformed sequence becomes U+FFFD and sets
// `malformed`.
std::vector<char32_t> CodePoints(std::string_view text, bool& malformed) {
  std::vector<char32_t> points;
  points.reserve(text.size());
  malformed = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t point = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      point = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = lead <= 0xEF ? 2 : -1;
      point = lead & 0x0F;
    } else if (lead >= 0xC2) {
      extra = 1;
      point = lead & 0x1F;
    } else if (lead >= 0x80) {
      extra = -1;
    }
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points past U+10FFFF are malformed too.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    ok = ok && point >= least[extra < 0 ? 0 : extra] && !(point >= 0xD800 && point <= 0xDFFF) &&
         point <= 0x10FFFF;
    if (ok) {
      points.push_back(point);
      i += 1 + static_cast<std::size_t>(extra);
    } else {
      points.push_back(kReplacement);
      malformed = true;
      ++i;
    }
  }
  return points;
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The spaces that group thousands in print: a space, a no-break space and
// the narrow no-break space that French and others write.
bool IsGroupingSpace(char32_t c) { return c == ' ' || c == 0x00A0 || c == 0x202F; }

bool IsBlank(char32_t c) {
  return IsGroupingSpace(c) || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "$", the cent, pound, currency and yen signs, and the Currency Symbols
// block (euro, rupee, ...).
bool IsCurrencySign(char32_t c) {
  return c == '$' || (c >= 0x00A2 && c <= 0x00A5) || (c >= 0x20A0 && c <= 0x20CF);
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Reads one number from points[i...], appending its plain form to `out`.
class PastedReader {
 public:
  PastedReader(const std::vector<char32_t>& points, char separator)
      : p_(points),
        separator_(static_cast<unsigned char>(separator)),
        grouping_(separator == ','   ? U'.'
                  : separator == '.' ? U','
                                     : 0) {}

  std::optional<std::string> Read() {
    std::size_t end = p_.size();
    if (i_ < end && p_[i_] == 0xFEFF) ++i_;  // a byte-order mark
    while (i_ < end && IsBlank(p_[i_])) ++i_;
    while (end > i_ && IsBlank(p_[end - 1])) --end;
    end_ = end;

    // A spreadsheet's negative amounts: in parentheses, "(1.234,56)", or
    // with the minus after them, "1234,56-". The number inside has no sign
    // of its own.
    bool negative = false;
    bool minusAfter = false;
    if (end_ - i_ >= 2 && p_[i_] == '(' && p_[end_ - 1] == ')') {
      negative = true;
      ++i_;
      --end_;
    } else if (end_ - i_ >= 2 && (p_[end_ - 1] == '-' || p_[end_ - 1] == 0x2212)) {
      negative = minusAfter = true;
      --end_;
    }
    if (negative) {
      while (At(IsBlank)) ++i_;
      while (end_ > i_ && IsBlank(p_[end_ - 1])) --end_;
      out_ = "-";
    }

    bool sign = Sign();
    if (negative && sign) return std::nullopt;  // "(-5)", "-5-": two signs
    bool currency = false;
    if (At(IsCurrencySign)) {
      currency = true;
      ++i_;
      while (At(IsGroupingSpace)) ++i_;
      if (!sign) {
        sign = Sign();
        if (negative && sign) return std::nullopt;
      }
    }
    if (!Mantissa() || !Exponent()) return std::nullopt;
    // "1E5-" may be "1E-5" mistyped: no guess at a sign after an exponent.
    if (minusAfter && out_.find('E') != std::string::npos) return std::nullopt;
    if (!currency) {
      std::size_t k = i_;
      while (k < end_ && IsGroupingSpace(p_[k])) ++k;
      if (k < end_ && IsCurrencySign(p_[k])) i_ = k + 1;
    }
    if (i_ != end_) return std::nullopt;
    return out_;
  }

 private:
  template <class Test>
  bool At(Test test) const {
    return i_ < end_ && test(p_[i_]);
  }
  bool AtChar(char32_t c) const { return i_ < end_ && p_[i_] == c; }

  bool Sign() {
    // U+2212 is the minus sign of typeset text.
    if (AtChar('-') || AtChar(0x2212)) {
      out_ += '-';
    } else if (!AtChar('+')) {
      return false;
    }
    ++i_;
    return true;
  }

  std::size_t Digits() {
    const std::size_t start = i_;
    while (At(IsDigit)) out_ += static_cast<char>(p_[i_++]);
    return i_ - start;
  }

  // Whether a group of three digits starts at `at` and ends the run there.
  bool GroupAt(std::size_t at) const {
    return at + 3 <= end_ && IsDigit(p_[at]) && IsDigit(p_[at + 1]) && IsDigit(p_[at + 2]) &&
           (at + 3 == end_ || !IsDigit(p_[at + 3]));
  }

  bool IsGroupMark(char32_t c) const { return IsGroupingSpace(c) || (grouping_ && c == grouping_); }

  bool IsPoint(char32_t c) const { return c == separator_ || (c == '.' && grouping_ != U'.'); }

  bool Mantissa() {
    std::size_t digits = Digits();
    // Grouped: one to three digits, then groups of three after one mark.
    if (digits > 0 && i_ < end_ && IsGroupMark(p_[i_]) && GroupAt(i_ + 1)) {
      if (digits > 3) return false;
      const char32_t mark = p_[i_];
      while (AtChar(mark) && GroupAt(i_ + 1)) {
        ++i_;
        digits += Digits();
      }
    }
    // A mark of the locale's grouping that did not group: "12.5" under ",".
    if (grouping_ && AtChar(grouping_)) return false;
    if (At([this](char32_t c) { return IsPoint(c); })) {
      ++i_;
      out_ += '.';
      digits += Digits();
    }
    return digits > 0;
  }

  bool Exponent() {
    if (!AtChar('E') && !AtChar('e')) return true;
    ++i_;
    out_ += 'E';
    Sign();
    return Digits() > 0;
  }

  const std::vector<char32_t>& p_;
  const char32_t separator_;
  const char32_t grouping_;  // 0: none but the spaces
  std::size_t i_ = 0;
  std::size_t end_ = 0;
  std::string out_;
};

}  // namespace

std::optional<std::string> ReadPastedNumber(std::string_view text, char separator) {
  bool malformed = false;
  const std::vector<char32_t> points = CodePoints(text, malformed);
  if (malformed) return std::nullopt;
  return PastedReader(points, separator).Read();
}

std::string QuotedForMessage(std::string_view text, std::size_t longest) {
  bool malformed = false;
  const std::vector<char32_t> points = CodePoints(text, malformed);
  std::string quoted = "\"";
  for (std::size_t i = 0; i < points.size() && i < longest; ++i) {
    AppendUtf8(quoted, IsControl(points[i]) ? U' ' : points[i]);
  }
  if (points.size() > longest) quoted += "\xE2\x80\xA6";  // …
  return quoted + "\"";
}

PasteHint WhyNotOneNumber(std::string_view text, char separator) {
  using Kind = PasteHint::Kind;
  // The other of the two marks people use, whose locales group by ours.
  const char other = separator == '.' ? ',' : '.';
  if (auto number = ReadPastedNumber(text, other)) return {Kind::kOtherLocale, *number};
  // A percentage sign at the end, with blanks around it as people write it.
  std::string_view rest = text;
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\n' ||
                           rest.back() == '\r')) {
    rest.remove_suffix(1);
  }
  if (rest.ends_with('%')) {
    rest.remove_suffix(1);
    for (const char mark : {separator, other}) {
      if (auto number = ReadPastedNumber(rest, mark)) return {Kind::kPercentage, *number};
    }
  }
  return {};
}

}  // namespace tobrin
