/*
 * Keeps the window filter setup and moves it between memory, the XML file, the older binary file
 * and the library's record. The variable list and the filter list are parallel: entry i of one
 * belongs to entry i of the other. Both readers therefore fill local lists first and assign the
 * two together, with refused filters reset to defaults, so the rules of the dialogs hold for files
 * as well.
 */
#include "processing/modules/kernelsmooth/KernelsmoothPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

// Both tables are indexed by the filter type, the number that setup files store. A new filter
// needs the same position in both, and moving an entry would change what saved files mean.
const char* const kTexts[kFilterTypeCount] = {"None", "Boxcar", "Cosine", "Gaussian", "Median", "Triangle"};
const char* const kXmlNames[kFilterTypeCount] = {"NO_FILTER", "BOXCAR", "COSINE", "GAUSSIAN", "MEDIAN", "TRIANGLE"};

// One entry of "FilterParamArray"; the defaults where an element is missing.
LONG ReadParam(CInputNode* item, CKernelsmoothParam& param) {
  param = CKernelsmoothParam();
  // The first failure ends the chain: without a WindowSize element the type stays as read, while
  // the window, half width and offset keep their defaults.
  LONG result = item->GetChildIntAttribute("FilterType", &param.FilterType, "value");
  if (result == 0) result = item->GetChildIntAttribute("WindowSize", &param.WindowSize, "value");
  if (result == 0) result = item->GetChildDoubleAttribute("HalfWidth", &param.HalfWidth, "value");
  if (result == 0) result = item->GetChildDoubleAttribute("Offset", &param.Offset, "value");
  return result;
}

LONG WriteParam(COutputNode* item, const CKernelsmoothParam& param) {
  COutputNode* type = nullptr;
  LONG result = item->PutChild("FilterType", &type);
  if (result == 0) result = type->PutIntAttribute("value", param.FilterType);
  // The name makes the file readable to people; ReadParam goes by the number alone.
  if (result == 0) result = type->PutStringAttribute("name", FilterTypeXmlName(param.FilterType));
  if (result == 0) result = item->PutChildWithIntAttribute("WindowSize", param.WindowSize, "value");
  if (result == 0) result = item->PutChildWithDoubleAttribute("HalfWidth", param.HalfWidth, "value");
  if (result == 0) result = item->PutChildWithDoubleAttribute("Offset", param.Offset, "value");
  return result;
}

}  // namespace

// A type outside the table, such as -1, gives an empty text and not a null pointer, so the result
// can be put straight into a std::string.
const char* FilterTypeText(int type) { return type >= 0 && type < kFilterTypeCount ? kTexts[type] : ""; }
const char* FilterTypeXmlName(int type) { return type >= 0 && type < kFilterTypeCount ? kXmlNames[type] : ""; }

bool operator==(const CKernelsmoothParam& a, const CKernelsmoothParam& b) {
  return a.FilterType == b.FilterType && a.WindowSize == b.WindowSize && a.HalfWidth == b.HalfWidth &&
         a.Offset == b.Offset;
}

void CKernelsmoothPsu::SetDefaultData() {
  m_ExcludeMarkedBad = 1;
  // The two lists are emptied together to stay parallel.
  m_CalcArray.Empty();
  m_FilterParamArray.clear();
}

void CKernelsmoothPsu::ReadDataXML(CInputNode* node) {
  ReadSetupValue(node, "ExcludeMarkedBad", m_ExcludeMarkedBad);
  CCalcArray list;
  const LONG listResult = ReadCalcArrayXML(node, "CalcArray", list);
  CXMLErrorHandler::Get().Report(listResult, 3, "CalcArray");
  // Without a usable variable list the filters cannot be matched to anything, so the setup keeps
  // its present variables and filters; the bad-scan choice has been read by then.
  if (listResult != 0) return;
  std::vector<CKernelsmoothParam> params(static_cast<std::size_t>(list.GetSize()));
  CInputNode* array = nullptr;
  LONG result = node->GetChild("FilterParamArray", &array);
  if (result != 0 && list.GetSize() == 0) result = 0;  // nothing to read for no variables
  int size = 0;
  // No filter element and no error: the variables are taken, each with a default filter.
  if (result == 0 && array == nullptr) {
    m_CalcArray = list;
    m_FilterParamArray = params;
    return;
  }
  if (result == 0) result = array->GetIntAttribute("size", &size);
  // Filters are matched by position, so three variables with two filters cannot be paired: none is
  // read and all three get defaults.
  if (result == 0 && size != list.GetSize()) result = TWLXML::XML_E_FAIL;
  // The first bad entry ends the loop. If entry 2 of 4 is refused, entries 0 and 1 keep their
  // filters and entries 2 and 3 have defaults.
  for (int i = 0; result == 0 && i < list.GetSize(); ++i) {
    CInputNode* item = nullptr;
    result = array->GetChild("ArrayItem", &item, i, "index");
    if (result == 0) result = ReadParam(item, params[static_cast<std::size_t>(i)]);
    // A filter that the dialogs would refuse does not come in from a file either.
    if (result == 0 && !KernelsmoothParamRefusal(params[static_cast<std::size_t>(i)]).empty()) {
      params[static_cast<std::size_t>(i)] = CKernelsmoothParam();
      result = TWLXML::XML_E_FAIL;
    }
  }
  CXMLErrorHandler::Get().Report(result, 1, "FilterParamArray");
  if (result != 0) {
    // An entry whose reading broke off halfway has skipped the check in the loop and may hold a
    // type with unsuitable defaults, so all of them are checked once more.
    for (CKernelsmoothParam& param : params)
      if (!KernelsmoothParamRefusal(param).empty()) param = CKernelsmoothParam();
  }
  // Also reached after an error in the filters, so the variable list survives a damaged filter
  // array.
  m_CalcArray = list;
  m_FilterParamArray = params;
}

LONG CKernelsmoothPsu::WriteDataXML(COutputNode* node) {
  LONG result = node->PutChildWithIntAttribute("ExcludeMarkedBad", m_ExcludeMarkedBad, "value");
  if (result == 0) result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  COutputNode* array = nullptr;
  if (result == 0) result = node->PutChild("FilterParamArray", &array);
  if (result == 0) result = array->PutIntAttribute("size", m_CalcArray.GetSize());
  for (int i = 0; result == 0 && i < m_CalcArray.GetSize(); ++i) {
    COutputNode* item = nullptr;
    result = array->PutChild("ArrayItem", &item, i, "index");
    const std::size_t k = static_cast<std::size_t>(i);
    // Variables beyond the end of the filter list are written with a default filter, so the number
    // of entries matches the size attribute, which the reader insists on.
    if (result == 0) result = WriteParam(item, k < m_FilterParamArray.size() ? m_FilterParamArray[k] : CKernelsmoothParam());
  }
  return result;
}

void CKernelsmoothPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, exclude = 0;
  // The binary file has no names, so this order is the format: version, bad-scan choice, variable
  // list, then type, window, half width and offset for each variable.
  archive >> version >> exclude;
  CCalcArray list;
  list.Serialize(archive);
  std::vector<CKernelsmoothParam> params(static_cast<std::size_t>(list.GetSize()));
  for (CKernelsmoothParam& param : params) {
    // Reading through int32_t fixes the width at four bytes, whatever type the fields have.
    int32_t type = 0, window = 0;
    archive >> type >> window >> param.HalfWidth >> param.Offset;
    param.FilterType = type;
    param.WindowSize = window;
  }
  // Everything was read: only now does the setup change; a refused filter is none.
  for (CKernelsmoothParam& param : params)
    if (!KernelsmoothParamRefusal(param).empty()) param = CKernelsmoothParam();
  // CArchive throws when the file ends too soon, so a truncated file never gets this far.
  m_ExcludeMarkedBad = exclude;
  m_CalcArray = list;
  m_FilterParamArray = params;
}

bool CKernelsmoothPsu::DataEquals(const CKernelsmoothPsu& o) const {
  // The vector comparison checks the lengths and then uses the operator above, so any difference
  // in a number counts as a change.
  return m_ExcludeMarkedBad == o.m_ExcludeMarkedBad && m_CalcArray.IsEqual(o.m_CalcArray) &&
         m_FilterParamArray == o.m_FilterParamArray;
}

void CKernelsmoothPsu::FillRecord(SKernelsmoothData& record) const {
  record.m_bExcludeBadScans = m_ExcludeMarkedBad;
  // The library gets both lists in the same order, so filter i applies to column i.
  record.m_CalcArray.Assign(m_CalcArray);
  record.m_FilterParams = m_FilterParamArray;
}
