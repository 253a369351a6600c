/*
 * Reruns the modal loop on a form that outlives it, locking the owner meanwhile.
 */
#include "classic/portalk/common/ModalForm.h"

namespace classic {

INT_PTR CModalForm::RunModalOver(CWnd& owner) {
  tw::mfc::ModalOwnerLock lock(owner.m_hWnd);
  // Cleared on each run, so an earlier run's result cannot come back.
  m_nModalResult = -1;
  m_bModalContinue = true;
  tw::mfc::ShowAndRunModal(*this);
  m_bModalContinue = false;
  lock.Release();
  return m_nModalResult;
}

}  // namespace classic
