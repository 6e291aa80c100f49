// The plug-in's two exports.
#include "plugins/readers/mbi2sig2/mbi2sig.h"

TAVO_READER_PLUGIN(Orvanda::mbi2sig, Orvanda::mbi2sig::Fill)
