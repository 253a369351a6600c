#include "platform/com/tests/module/TestCounter.h"

#include "platform/com/ComServer.h"

namespace {

class CTestCounter final : public ITestCounter {
 public:
  CTestCounter() { tw::com::LockModule(); }
  ~CTestCounter() { tw::com::UnlockModule(); }
  IUnknown* GetControllingUnknown() { return this; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITestCounter) {
      *object = static_cast<ITestCounter*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  int Increment() override { return ++m_count; }

 private:
  ULONG m_refs = 0;
  int m_count = 0;
};

}  // namespace

TW_COM_SERVER(CTestCounter, CLSID_TestCounter, "CTestCounter")
