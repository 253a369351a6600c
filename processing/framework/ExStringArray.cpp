/*
 * Moves string lists, integer lists and ranges between memory and two stored forms: XML nodes and
 * the binary archive. The XML methods return the first non-zero result and stop there, while the
 * archive readers throw when a length or count exceeds what the file still holds. ReadSetupString
 * and ReadSetupCount make that check before reserving memory, and ReadArchive builds on both.
 * ReadSetupRange goes further and replaces a range only after the one read has passed its checks.
 */
#include "processing/framework/ExStringArray.h"

#include "platform/mfc/Archive.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

// Items are file names: read whole, since a name cut short names another file.
constexpr unsigned kValueSize = 4097;

// A position at or past the end gives 0, since the unsigned subtraction would otherwise wrap to a
// huge number.
uint64_t BytesLeft(CArchive& archive) {
  CFile* file = archive.GetFile();
  const uint64_t length = file->GetLength();
  const uint64_t position = file->GetPosition();
  return position < length ? length - position : 0;
}

[[noreturn]] void Broken(CArchive& archive) {
  AfxThrowArchiveException(CArchiveException::endOfFile, archive.GetFile()->GetFilePath());
}

// The length that follows a first byte of 0xFF: a word, or 0xFFFF and a double word.
DWORD ReadLongLength(CArchive& archive, WORD word) {
  if (word != 0xFFFF) return word;
  DWORD n = 0;
  archive >> n;
  return n;
}

// Short lengths take one byte: 5 is stored as 05. A length of 300 is 0xFF followed by the word
// 300, and longer ones add 0xFFFF and a double word.
DWORD ReadLength(CArchive& archive) {
  BYTE b = 0;
  archive >> b;
  if (b != 0xFF) return b;
  WORD w = 0;
  archive >> w;
  return ReadLongLength(archive, w);
}

}  // namespace

// Only the strings are assigned; m_nGrowBy keeps the value this array already had.
CExStringArray& CExStringArray::operator=(const CExStringArray& other) {
  if (this != &other) std::vector<std::string>::operator=(other);
  return *this;
}

CExStringArray& CExStringArray::operator=(const std::vector<std::string>& strings) {
  std::vector<std::string>::operator=(strings);
  return *this;
}

// The old items survive a missing or negative size, because clear() comes after those checks. A
// failure at a later item leaves the items read before it.
LONG CExStringArray::ReadXML(CInputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  int size = 0;
  LONG result = node->GetIntAttribute("size", &size);
  if (result != 0) return result;
  int growBy = -1;
  // GrowBy is optional: when it cannot be read, the current value stays and reading goes on.
  if (node->GetIntAttribute("GrowBy", &growBy) == 0) m_nGrowBy = growBy;
  if (size < 0) return TWLXML::XML_E_FAIL;
  clear();
  for (int i = 0; i < size; ++i) {
    CInputNode* item = nullptr;
    result = node->GetChild("ArrayItem", &item, i, "index");
    if (result != 0 || item == nullptr) return result != 0 ? result : TWLXML::XML_E_NO_ELEMENT;
    // Holds 4096 characters and the terminating zero; push_back then copies up to the first zero.
    std::vector<char> value(kValueSize, '\0');
    result = item->GetStringAttribute("value", value.data(), kValueSize);
    if (result != 0) return result;
    push_back(value.data());
  }
  return 0;
}

LONG CExStringArray::WriteXML(COutputNode* node) {
  LONG result = node->PutIntAttribute("size", static_cast<int>(size()));
  if (result == 0) result = node->PutIntAttribute("GrowBy", m_nGrowBy);
  // The result is part of the loop condition, so no item is written after a failure.
  for (std::size_t i = 0; result == 0 && i < size(); ++i) {
    COutputNode* item = nullptr;
    result = node->PutChild("ArrayItem", &item, static_cast<int>(i), "index");
    if (result == 0) result = item->PutStringAttribute("value", (*this)[i].c_str());
  }
  return result;
}

void CExStringArray::ReadArchive(CArchive& archive) {
  // Every string takes at least its one length byte, so a count above the bytes left cannot be
  // genuine and is refused before reserve() acts on it.
  const DWORD count = ReadSetupCount(archive, 1);
  clear();
  reserve(count);
  for (DWORD i = 0; i < count; ++i) push_back(ReadSetupString(archive));
}

LONG CRangeXML::ReadXML(CInputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  int value = 0, high = 0, low = 0, initial = 0;
  LONG result = node->GetIntAttribute("value", &value);
  if (result == 0) result = node->GetIntAttribute("high", &high);
  if (result == 0) result = node->GetIntAttribute("low", &low);
  if (result == 0) result = node->GetIntAttribute("initialValue", &initial);
  if (result != 0) return result;
  // The constructor takes initial, low, high, unlike the order of the attributes. The value is set
  // afterwards because the assignment replaces the whole range.
  m_range = CRange<int>(initial, low, high);
  m_range.SetValue(value);
  return 0;
}

LONG CRangeXML::WriteXML(COutputNode* node) {
  LONG result = node->PutIntAttribute("value", m_range.GetValue());
  if (result == 0) result = node->PutIntAttribute("high", m_range.GetHigh());
  if (result == 0) result = node->PutIntAttribute("low", m_range.GetLow());
  if (result == 0) result = node->PutIntAttribute("initialValue", m_range.GetInitialValue());
  return result;
}

// The four 32-bit fields must stay in the order StoreRangeArchive writes them: value, low, high,
// initial.
void ReadRangeArchive(CArchive& archive, CRange<int>& range) {
  int32_t value = 0, low = 0, high = 0, initial = 0;
  archive >> value >> low >> high >> initial;
  range = CRange<int>(initial, low, high);
  range.SetValue(value);
}

// The number of items comes from m_count, not from the file. Values read before a failure have
// already replaced the old ones.
LONG CIntListXML::ReadXML(CInputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  for (int i = 0; i < m_count; ++i) {
    CInputNode* item = nullptr;
    LONG result = node->GetChild("ArrayItem", &item, i, "index");
    if (result == 0 && item == nullptr) result = TWLXML::XML_E_NO_ELEMENT;
    if (result == 0) result = item->GetIntAttribute("value", &m_values[i]);
    if (result != 0) return result;
  }
  return 0;
}

LONG CIntListXML::WriteXML(COutputNode* node) {
  for (int i = 0; i < m_count; ++i) {
    COutputNode* item = nullptr;
    LONG result = node->PutChild("ArrayItem", &item, i, "index");
    if (result == 0) result = item->PutIntAttribute("value", m_values[i]);
    if (result != 0) return result;
  }
  return 0;
}

std::string ReadSetupString(CArchive& archive) {
  BYTE b = 0;
  archive >> b;
  DWORD n = b;
  bool wide = false;
  if (b == 0xFF) {
    WORD w = 0;
    archive >> w;
    // 0xFFFE in the word marks wide text and is not a length; the real length follows in the same
    // prefix form.
    if (w == 0xFFFE) {
      // Text of 16-bit characters: its own length follows.
      wide = true;
      n = ReadLength(archive);
    } else {
      n = ReadLongLength(archive, w);
    }
  }
  // Computed in 64 bits, since doubling a length of 0x80000000 in 32 bits would give 0 and pass
  // the check below.
  const uint64_t bytes = wide ? uint64_t{n} * 2 : n;
  if (bytes > BytesLeft(archive)) Broken(archive);
  std::string text;
  text.reserve(n);
  if (!wide) {
    text.resize(n);
    if (n > 0) archive.Read(text.data(), n);
    return text;
  }
  for (DWORD i = 0; i < n; ++i) {
    WORD c = 0;
    archive >> c;
    // Characters outside the 8-bit set become "?", as the conversion to the
    // program's code page makes them.
    text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  return text;
}

// The caller gives the smallest size an item can have: with 100 bytes left and a minimum of 4, a
// count of 25 passes and 26 throws.
DWORD ReadSetupCount(CArchive& archive, DWORD minItemBytes) {
  const DWORD count = archive.ReadCount();
  if (uint64_t{count} * minItemBytes > BytesLeft(archive)) Broken(archive);
  return count;
}

void StoreRangeArchive(CArchive& archive, const CRange<int>& range) {
  archive << static_cast<int32_t>(range.GetValue()) << static_cast<int32_t>(range.GetLow())
          << static_cast<int32_t>(range.GetHigh()) << static_cast<int32_t>(range.GetInitialValue());
}

// The range read may be narrower than the program's own but not wider: against 0 to 10, limits of
// 2 to 8 pass and 0 to 12 fail.
bool RangeWithin(const CRange<int>& read, const CRange<int>& own) {
  return read.GetLow() >= own.GetLow() && read.GetHigh() <= own.GetHigh() && read.IsValid(read.GetInitialValue());
}

void ReadSetupRange(CInputNode* node, const char* key, CRange<int>& range) {
  // Reading goes into a copy, so a failed or too wide range leaves the caller's untouched.
  CRange<int> read = range;
  CRangeXML reader(read);
  LONG result = node->ReadChildObject(key, &reader);
  // A missing element is no error: the range keeps its present state and nothing is reported.
  if (result == TWLXML::XML_E_NO_ELEMENT) return;
  if (result == 0 && !RangeWithin(read, range)) result = TWLXML::XML_E_FAIL;
  CXMLErrorHandler::Get().Report(result, 1, key);
  if (result == 0) range = read;
}
