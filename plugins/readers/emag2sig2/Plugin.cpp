// The plug-in's two exports.
#include "plugins/readers/emag2sig2/emag2sig.h"

TAVO_READER_PLUGIN(Orvanda::emag2sig, Orvanda::emag2sig::Fill)
