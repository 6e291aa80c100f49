// The plug-in's two exports.
#include "plugins/readers/aramis2sig2/aramis2sig.h"

TAVO_READER_PLUGIN(Orvanda::aramis2sig, Orvanda::aramis2sig::Fill)
