// A stand-in for a plug-in: throws the family's exceptions from inside a dlopen'ed module.
#include "main/core/OrvException.h"

using namespace Orvanda;

extern "C" void ThrowByKind(int AKind) {
    switch (AKind) {
    case 0: throw OrvEWrongOperation("module: wrong operation");
    case 1: throw OrvEOutOfRange();
    case 2: throw OrvEIOError("module: cannot read");
    default: throw OrvException("module: base");
    }
}
