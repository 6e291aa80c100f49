// The plug-in's two exports.
#include "plugins/readers/asc2sig2/asc2sig.h"

TAVO_READER_PLUGIN(Orvanda::asc2sig, Orvanda::asc2sig::Fill)
