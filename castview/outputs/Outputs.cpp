#include "castview/outputs/Outputs.h"

#include <memory>

namespace CV2004 {

namespace {
std::unique_ptr<CNmeaDataManager>& NmeaInstance() {
  static std::unique_ptr<CNmeaDataManager> instance;
  return instance;
}
}  // namespace

CNmeaDataManager* CNmeaDataManager::GetInstance() {
  std::unique_ptr<CNmeaDataManager>& instance = NmeaInstance();
  if (!instance) {
    std::unique_ptr<CNmeaDataManager> made(new CNmeaDataManager);
    if (!made->FinalConstruct()) return nullptr;
    instance = std::move(made);
  }
  return instance.get();
}

void CNmeaDataManager::DeleteInstance() { NmeaInstance().reset(); }

}  // namespace CV2004
