#include "foundation/contracts.h"

#include "platform/platform.h"

namespace qblx {

Str ContractMessage(const Contract& contract) {
  return Str(contract.description) + u": Line " + NumberText(contract.check) +
         u": Contract violated " + contract.expression + u" is false";
}

void ContractFailed(Platform& platform, const Contract& contract) {
  platform.MessageBox(kContractTitle, ContractMessage(contract), BoxIcon::None, BoxButtons::Ok);
}

void ReportTranslationError(Platform& platform, StrView message) {
  platform.MessageBox(kTranslationErrorTitle, message, BoxIcon::Error, BoxButtons::Ok);
}

}  // namespace qblx
