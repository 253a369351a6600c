/*
 * Picks a sensor caption and coefficient texts out of a .con file purely by position.
 * ReadConCoefficients loads the whole file, walks it once with CConItems, cuts the chosen items
 * through ConFields and picks their fields by number with Fields. The walk only goes forward, so
 * items must be taken in file order. A refusal fills the message and leaves the values empty, but
 * a caption already set from item 11 stays in the result.
 */
#include "classic/portalkaf/main/ConCoefficients.h"

#include <optional>

#include "classic/portalk/common/Conversions.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/SystemError.h"

namespace portalkaf {

namespace {

// The file's items in order.
class CConItems {
 public:
  explicit CConItems(std::string contents) : text_(std::move(contents)) {}
  // The next item; false at the end of the file.
  bool Next(std::string* item) {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    if (at_ >= text_.size()) return false;
    // Just one separator is consumed, so an empty item still counts towards the position: "a,,b"
    // gives "a", "" and "b". Blanks before a separator remain at the item's end.
    const std::size_t end = text_.find_first_of(",\r\n", at_);
    *item = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
    at_ = end == std::string::npos ? text_.size() : end + 1;
    // A CR LF ends one line.
    if (end != std::string::npos && text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return true;
  }
  // Takes `count` items; false when the file ends before.
  bool Skip(int count) {
    std::string dropped;
    for (int i = 0; i < count; ++i)
      if (!Next(&dropped)) return false;
    return true;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Fields `numbers` (from 1, as the file's description counts them) of `item`; nothing when one is missing.
std::optional<std::vector<std::string>> Fields(const std::string& item, std::initializer_list<int> numbers) {
  const std::vector<std::string> fields = ConFields(item);
  std::vector<std::string> picked;
  for (int n : numbers) {
    // The highest number decides how long the item must be: {1, 6, 7} needs at least seven fields,
    // or nothing at all is returned.
    if (n < 1 || static_cast<std::size_t>(n) > fields.size()) return std::nullopt;
    picked.push_back(fields[static_cast<std::size_t>(n - 1)]);
  }
  return picked;
}

std::string NotOfKind(const std::string& path, ECoefficientSet set) {
  return path + (set == ECoefficientSet::kTwl69Or72 ? "is not an TWL69 or TWL72 configuration file"
                                                    : "is not a TWL 2plus configuration file");
}

}  // namespace

std::vector<std::string> ConFields(const std::string& item) {
  // One pass: each pair of blanks becomes one blank.
  std::string joined;
  for (std::size_t i = 0; i < item.size(); ++i) {
    joined.push_back(item[i]);
    // The blank kept is not paired again, so a run is halved, not reduced to one: five blanks
    // become three and then leave two empty fields.
    if (item[i] == ' ' && i + 1 < item.size() && item[i + 1] == ' ') ++i;
  }
  return classic::Split(joined, ' ');
}

SConCoefficients ReadConCoefficients(const std::string& path, ECoefficientSet set, const std::string& ctdType) {
  SConCoefficients result;
  const std::optional<std::string> contents = tw::os::ReadWholeFile(path);
  if (!contents) {
    result.message = "Error reading " + path + ": " + tw::os::SystemErrorText(GetLastError());
    return result;
  }
  CConItems items(*contents);
  std::string sensor, item12, item13, item14;
  if (!items.Skip(10) || !items.Next(&sensor)) {
    result.message = NotOfKind(path, set);
    return result;
  }
  result.caption = "Pressure sensor " + sensor + " coefficients";
  if (!items.Next(&item12) || !items.Next(&item13)) {
    result.message = NotOfKind(path, set);
    return result;
  }
  if (set == ECoefficientSet::kTwl2plus) {
    const auto t = Fields(item12, {1, 2, 3, 4});
    const auto c = Fields(item13, {1, 2, 3});
    // Item 14 is read only for this set; for the other one the walk still stands just after item
    // 13, which the count of 25 further down relies on.
    const auto d = items.Next(&item14) ? Fields(item14, {1, 6, 7}) : std::nullopt;
    if (!t || !c || !d) {
      result.message = NotOfKind(path, set);
      return result;
    }
    result.values = *t;
    result.values.insert(result.values.end(), c->begin(), c->end());
    result.values.insert(result.values.end(), d->begin(), d->end());
    return result;
  }
  // A0, A1 and A2 stand in fields 2, 1 and 4.
  const auto a = Fields(item13, {2, 1, 4});
  std::string item39;
  // Thirteen items are taken by now, so skipping 25 passes items 14 to 38 and the next one is item
  // 39.
  const bool reached = items.Skip(25) && items.Next(&item39);
  const auto code = reached ? Fields(item39, {4}) : std::nullopt;
  // The text must be numeric before NumberOf converts it; a short item 13 is also refused here,
  // before the code is looked at.
  if (!a || !code || !classic::IsNumeric(code->front())) {
    result.message = NotOfKind(path, set);
    return result;
  }
  const double c = classic::NumberOf(code->front());
  if (c != 137 && c != 139) {
    result.message = NotOfKind(path, set);
  } else if (c == 137 && ctdType != "TWL69") {
    // Named after the model the file is for.
    result.message = "This .con file is not for an TWL 69, please select another";
  } else if (c == 139 && ctdType != "TWL72") {
    result.message = "This .con file is not for an TWL 72, please select another";
  } else {
    result.values = *a;
  }
  return result;
}

}  // namespace portalkaf
