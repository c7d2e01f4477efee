// SPDX-License-Identifier: MIT
#include "files/address_list_lines.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/code_page.h"
#include "core/text_encoding.h"
#include "files/address_block.h"
#include "files/label_line_fit.h"

namespace vt {

namespace {

// Parses the --lines template and turns one record's fields into the text of one label. A template
// is parsed, then resolved against a CSV header or as line numbers, and then holdPlacedFields()
// renumbers it to the fields a record really holds; labelOf() indexes the record by those last
// numbers, so the order matters. For each record, the texts come from the template, the address
// block or the fields in order, LabelLineFit fits them to the label, and toLabelLine() replaces
// and cuts what cannot be printed. What was changed on the way is added up in the caller's
// ListCounts.
constexpr std::size_t HighestLineNumber = 99999;

// The result points into `text` and lives no longer than it. Text of blanks alone returns early,
// as substr() throws on a start of npos.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(trimmed(a), trimmed(b), {}, lowerCaseLetter, lowerCaseLetter);
}

std::string quotedName(std::string_view name) {
  return "'" + printableText(name) + "'";
}

// from_chars takes no leading blank or sign, and the check of `end` refuses a number with
// something after it, such as "2x"; "01" is 1. Zero is refused because resolveLineNumbers()
// subtracts one, which would wrap around.
std::optional<std::size_t> lineNumber(std::string_view name) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || number == 0 ||
      number > HighestLineNumber)
    return std::nullopt;
  return number;
}

// A template's placeholders, one after the other, for resolving them.
template <typename Step>
std::string eachPlaceholder(LineTemplate& lines, Step step) {
  // The first problem ends the walk, so the placeholders before it are resolved by then and those
  // after it are not.
  for (LinePattern& line : lines.lines)
    for (LinePiece& piece : line)
      if (piece.placeholder)
        if (std::string problem = step(piece); !problem.empty()) return problem;
  return {};
}

// A placed field stays on its label line.
void appendOnOneLine(std::string& out, std::string_view field) {
  // Only the part appended here is changed; what the line held before it stays as it is.
  const std::size_t from = out.size();
  out.append(field);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\n', ' ');
}

std::vector<std::string> linesByTemplate(const std::vector<std::string>& fields,
                                         const LineTemplate& lines) {
  std::vector<std::string> out;
  out.reserve(lines.lines.size());
  for (const LinePattern& pattern : lines.lines) {
    std::string& text = out.emplace_back();
    for (const LinePiece& piece : pattern) {
      // A short row can have fewer fields than the template places. A missing one adds nothing
      // while the text around it stays: "{zip} {city}" without a city gives the zip and a blank.
      if (!piece.placeholder)
        text += piece.text;
      else if (piece.field < fields.size())
        appendOnOneLine(text, fields[piece.field]);
    }
  }
  return out;
}

void addFieldsInOrder(LabelLineFit& fit, const std::vector<std::string>& fields,
                      bool keepEmptyLines) {
  for (const std::string& field : fields) {
    // Only a field that is blank as a whole is kept as an empty line; blank lines inside a field
    // of several lines are left out below in either case.
    if (keepEmptyLines && trimmed(field).empty()) {
      fit.add({});  // a field's own line, kept empty
      continue;
    }
    // Without a further line break `end` is the field's size, so `from` ends one past it and stops
    // the loop: "a\nb" gives 0 to 1, then 2 to 3, then `from` is 4.
    for (std::size_t from = 0; from <= field.size();) {
      std::size_t end = field.find('\n', from);
      if (end == std::string::npos) end = field.size();
      const std::string_view line(field.data() + from, end - from);
      if (!trimmed(line).empty()) fit.add(line);
      from = end + 1;
    }
  }
}

std::vector<std::string> labelTexts(const std::vector<std::string>& fields, const LabelRules& rules,
                                    int64_t recordLine, ListCounts& counts) {
  LabelLineFit fit(rules.keepEmptyLines);
  // The template wins over the address block when both are set.
  if (rules.lines) {
    for (const std::string& line : linesByTemplate(fields, *rules.lines)) fit.add(line);
  } else if (rules.block) {
    const AddressParts parts = addressPartsOf(fields, *rules.block);
    for (const std::string& line : addressBlock(parts, rules.homeCountry)) fit.add(line);
  } else {
    addFieldsInOrder(fit, fields, rules.keepEmptyLines);
  }
  counts.joinedLines += fit.joined();
  counts.droppedLines += fit.dropped();
  if (fit.joined() + fit.dropped() > 0) counts.overfullIn.note(recordLine);
  return fit.lines();
}

}  // namespace

// One pass over the text: literal characters gather until a placeholder, a '|' or the end closes
// them into a piece. "{zip} {city}" becomes three pieces, the middle one a blank. There is at
// least one line, even for empty text, so lines.back() is valid throughout.
Parsed<LineTemplate> parseLineTemplate(std::string_view text) {
  LineTemplate parsed;
  std::vector<LinePattern>& lines = parsed.lines;
  lines.emplace_back();
  std::string literal;
  auto endLiteral = [&] {
    if (!literal.empty()) lines.back().push_back({std::exchange(literal, {}), false, 0});
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // Doubled braces are tested before a placeholder's opening, or "{{" would be taken for one.
    // Pairs are taken from the left: "{{{x}" is a '{' followed by the placeholder x.
    if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
      literal += c;
      ++at;
    } else if (c == '|') {
      endLiteral();
      lines.emplace_back();
    } else if (c == '{') {
      // The search stops at any brace or '|', so "{a|b}" and "{a{b}" are problems and a name
      // cannot hold these characters.
      const std::size_t close = text.find_first_of("{}|", at + 1);
      if (close == std::string_view::npos || text[close] != '}')
        return Problem{"a '{' has no '}' to close it"};
      const std::string_view name = trimmed(text.substr(at + 1, close - at - 1));
      if (name.empty()) return Problem{"'{}' names nothing"};
      endLiteral();
      lines.back().push_back({std::string(name), true, 0});
      // Left on the '}', which the loop's own step then passes.
      at = close;
    } else {
      literal += c;  // a lone '}' too
    }
  }
  endLiteral();
  // Checked after the whole text so that the message can give the full number. A '|' at the end
  // opens one more, empty line: "a|b|" is three.
  if (lines.size() > MessageLineCount)
    return Problem{std::to_string(lines.size()) + " lines given; a label has " +
                   std::to_string(MessageLineCount)};
  return parsed;
}

std::string resolveColumnNames(LineTemplate& lines, const std::vector<std::string>& header) {
  return eachPlaceholder(lines, [&header](LinePiece& piece) -> std::string {
    const auto column = std::find_if(header.begin(), header.end(), [&piece](const auto& name) {
      return sameName(name, piece.text);
    });
    if (column != header.end()) {
      piece.field = static_cast<std::size_t>(column - header.begin());
      return {};
    }
    std::string columns;
    for (const std::string& name : header)
      columns += (columns.empty() ? "" : ", ") + quotedName(trimmed(name));
    return "--lines names the column " + quotedName(piece.text) +
           ", which the list does not have; its columns are " + columns;
  });
}

std::string resolveLineNumbers(LineTemplate& lines) {
  return eachPlaceholder(lines, [](LinePiece& piece) -> std::string {
    const std::optional<std::size_t> number = lineNumber(piece.text);
    if (!number)
      return "a plain-text record's lines are named by number, {1} for its first line; " +
             quotedName(piece.text) + " is not one";
    // {1} is field 0.
    piece.field = *number - 1;
    return {};
  });
}

// Needs resolved placeholders: with fields 4, 1 and 4 it returns {1, 4} and the placeholders
// become 1, 0 and 1. To be called once for a template, as a second call would return the places
// {0, 1} instead of the list's own field numbers.
std::vector<std::size_t> holdPlacedFields(LineTemplate& lines) {
  std::vector<std::size_t> placed;
  for (const LinePattern& line : lines.lines)
    for (const LinePiece& piece : line)
      if (piece.placeholder) placed.push_back(piece.field);
  std::ranges::sort(placed);
  placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
  // Each field looked up was put into `placed` above, so lower_bound() finds exactly it.
  for (LinePattern& line : lines.lines)
    for (LinePiece& piece : line)
      if (piece.placeholder)
        piece.field = static_cast<std::size_t>(std::ranges::lower_bound(placed, piece.field) -
                                               placed.begin());
  return placed;
}

void RecordLines::note(int64_t line) {
  if (first.size() < Named) first.push_back(line);
  ++count;
}

LabelLine toLabelLine(std::string_view utf8) {
  LabelLine line;
  // Most addresses are plain ASCII, a character a byte.
  const auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), printable);
  // The width is applied before anything is replaced, so the counts cover only what is printed. In
  // plain ASCII bytes and characters are the same and substr() will do.
  const std::string_view kept =
      ascii ? utf8.substr(0, MessageWidth) : firstCharacters(utf8, MessageWidth);
  line.text.reserve(kept.size());
  // Each round copies a run of printable ASCII at once, then handles the one character that
  // stopped it. The loop relies on next.length being at least 1 for an invalid byte too, or it
  // would not move on.
  for (std::size_t at = 0; at < kept.size();) {
    const auto run =
        std::find_if_not(kept.begin() + static_cast<std::ptrdiff_t>(at), kept.end(), printable);
    const auto runEnd = static_cast<std::size_t>(run - kept.begin());
    line.text.append(kept.substr(at, runEnd - at));
    at = runEnd;
    if (at == kept.size()) break;
    const Utf8Character next = decodeUtf8(kept.substr(at));
    // A list in another encoding (Latin-1's ü) is not short of characters: it is misread.
    const bool control =
        next.valid && (next.character < 0x20 || (next.character >= 0x7F && next.character <= 0x9F));
    // Control characters are those below 0x20 and from 0x7F to 0x9F, so a tab is printed as "?"
    // too. One that takes two bytes, such as U+0085, gives a single "?".
    if (!next.valid || control)
      line.text += '?';
    else
      line.text.append(kept.substr(at, next.length));
    (next.valid ? line.replaced : line.notUtf8) += !next.valid || control ? 1 : 0;
    at += next.length;
  }
  // Blanks are single bytes in UTF-8, so what is left can be judged byte by byte.
  line.cut = utf8.find_first_not_of(" \t", kept.size()) != std::string_view::npos;
  return line;
}

LabelLines labelOf(const std::vector<std::string>& fields, const LabelRules& rules,
                   int64_t recordLine, ListCounts& counts) {
  const std::vector<std::string> texts = labelTexts(fields, rules, recordLine, counts);
  LabelLines label;
  int64_t cut = 0, replaced = 0, notUtf8 = 0;
  // Lines of the label without a text stay as LabelLines creates them.
  for (std::size_t n = 0; n < texts.size() && n < label.size(); ++n) {
    LabelLine line = toLabelLine(texts[n]);
    cut += line.cut ? 1 : 0;
    replaced += line.replaced;
    notUtf8 += line.notUtf8;
    label[n] = std::move(line.text);
  }
  // A record is named once, however many of its lines were changed.
  counts.cutLines += cut;
  counts.replacedCharacters += replaced;
  counts.notUtf8Bytes += notUtf8;
  // The totals count lines, characters and bytes, these notes count records: two cut lines in one
  // record add 2 to cutLines but 1 to cutIn.
  if (cut > 0) counts.cutIn.note(recordLine);
  if (replaced > 0) counts.replacedIn.note(recordLine);
  if (notUtf8 > 0) counts.notUtf8In.note(recordLine);
  ++counts.labels;
  return label;
}

}  // namespace vt
