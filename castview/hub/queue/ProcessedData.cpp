#include "castview/hub/queue/ProcessedData.h"

#include <algorithm>

namespace CV2004 {

CProcessedData::CProcessedData(int count) : m_nCount(count) { Allocate(count); }

CProcessedData::CProcessedData(const CProcessedData& other)
    : m_nCount(other.m_nCount), m_dwFlags(other.m_dwFlags) {
  Allocate(m_nCount);
  if (other.m_pValues && m_nCount > 0) std::copy_n(other.m_pValues, m_nCount, m_pValues);
}

CProcessedData::~CProcessedData() { delete[] m_pValues; }

void CProcessedData::Allocate(int count) {
  delete[] m_pValues;
  m_pValues = new double[static_cast<std::size_t>(Capacity(count))];
}

CProcessedData& CProcessedData::operator=(const CProcessedData& other) {
  if (*this == other) return *this;
  if (!m_pValues || m_nCount != other.m_nCount) {
    m_nCount = other.m_nCount;
    Allocate(m_nCount);
  }
  if (other.m_pValues && m_nCount > 0) std::copy_n(other.m_pValues, m_nCount, m_pValues);
  m_dwFlags = other.m_dwFlags;
  return *this;
}

bool CProcessedData::operator==(const CProcessedData& other) const {
  if (m_dwFlags != other.m_dwFlags || m_nCount != other.m_nCount) return false;
  if (m_pValues == other.m_pValues) return true;
  if (!m_pValues || !other.m_pValues) return false;
  return std::equal(m_pValues, m_pValues + std::max(m_nCount, 0), other.m_pValues);
}

double* CProcessedData::SetCount(int count) {
  if (!m_pValues || (count > kMinimumCapacity && count > m_nCount)) Allocate(count);
  m_nCount = count;
  return m_pValues;
}

void CProcessedData::FillWithMissingValue() {
  if (m_pValues) std::fill_n(m_pValues, Capacity(m_nCount), kMissingValue);
}

}  // namespace CV2004
