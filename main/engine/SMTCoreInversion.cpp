// The worker's default inversion: one run of the numerical core, its three results copied out.
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/SMTThread.h"

namespace Tavo {

void SMTThread::CoreInversion(std::int8_t ANorm, std::int32_t AQualityType, const SMTInputData& AInput,
                              std::atomic<std::int32_t>* AProgress, FaultSolution& AFull,
                              FaultSolution& ATraceNull, FaultSolution& ADoubleCouple)
{
    InvertMomentTensor(static_cast<std::uint8_t>(ANorm), AQualityType, AInput, AProgress);
    AFull = GetCoreSolution(KindFull);
    ATraceNull = GetCoreSolution(KindTraceNull);
    ADoubleCouple = GetCoreSolution(KindDoubleCouple);
}

} // namespace Tavo
