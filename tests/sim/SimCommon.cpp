#include "SimCommon.h"
