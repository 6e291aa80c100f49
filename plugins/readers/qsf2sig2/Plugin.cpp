// The plug-in's two exports.
#include "plugins/readers/qsf2sig2/qsf.h"

TAVO_READER_PLUGIN(Orvanda::qsf, Orvanda::qsf::Fill)
