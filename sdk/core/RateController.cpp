#include "sdk/core/RateController.h"

#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

void RateController::SetIsRated(bool rated) {
    sRated = rated;
    KelvaraUtils::Log(std::string("rated ") + (rated ? "1" : "0"));
}

}  // namespace KelvaraSDK
