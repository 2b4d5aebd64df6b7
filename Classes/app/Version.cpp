// The version text lives in the header; this unit keeps the class's one source pair whole.
#include "app/Version.h"

static_assert(sizeof(Version*) > 0, "Version is a holder of constants");
